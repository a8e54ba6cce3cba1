# Analog values: the device reports them through the standard AnalogInput cluster of the
# value's endpoint (present value, single precision; the value's name in the description
# when the endpoint carries several). ZorvAnalogInput passes each value on to the
# per-endpoint value cluster that names it, where the entities read it.


class ZorvAnalogInput(ZorvAnalogReports):
    """The device's analog value cluster."""

    cluster_id = AnalogInput.cluster_id
    name = "Zorv Analog Input"
    ep_attribute = "zorv_analog_input"


class ZorvAnalogInputReplaceCluster(ZorvValueCluster):
    """Generic Analog Value: base of the per-endpoint analog value clusters."""

    name = "Generic Analog Value"
    ep_attribute = CLUSTER_NAME_ZORV_ANALOG_INPUT_VALUE2
