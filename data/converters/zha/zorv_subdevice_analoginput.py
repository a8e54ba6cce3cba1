# Analog values: the firmware's analog value cluster (0xFF10, laid out like AnalogInput),
# and the per-endpoint value clusters that name each value it carries.


class ZorvAnalogInput(CustomCluster, AnalogInput):
    """The firmware's analog value cluster."""

    cluster_id = 0xFF10
    name = "Zorv Analog Input"
    ep_attribute = "zorv_analog_input"


class ZorvAnalogInputReplaceCluster(ZorvValueCluster):
    """Generic Analog Value: base of the per-endpoint analog value clusters."""

    name = "Generic Analog Value"
    ep_attribute = CLUSTER_NAME_ZORV_ANALOG_INPUT_VALUE2
