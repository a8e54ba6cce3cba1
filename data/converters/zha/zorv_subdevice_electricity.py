# Electricity values: the firmware's ElectricalMeasurement cluster reports raw numbers in
# fixed units; the quirk supplies the multipliers and divisors, and names each value in a
# per-endpoint value cluster.
ZORV_ELECTRICAL_SCALE = {
    "dc_voltage": (1, 100),
    "dc_current": (1, 1000),
    "dc_power": (1, 10),
    "ac_voltage": (1, 100),
    "ac_current": (1, 1000),
    "ac_power": (1, 1),
}


class ZorvElectricalMeasurementCluster(CustomCluster, ElectricalMeasurement):
    """ElectricalMeasurement with the firmware's fixed scale."""

    cluster_id = ElectricalMeasurement.cluster_id
    _CONSTANT_ATTRIBUTES = {
        ElectricalMeasurement.attributes_by_name[name + suffix].id: value
        for name, scale in ZORV_ELECTRICAL_SCALE.items()
        for suffix, value in (("_multiplier", scale[0]), ("_divisor", scale[1]))
    }


class ZorvElectricalMeasurementReplaceCluster(ZorvValueCluster):
    """Electrical Measurement: base of the per-endpoint electricity value clusters."""

    name = "Electrical Measurement"
    ep_attribute = CLUSTER_NAME_ZORV_ELECTRICAL_MEASUREMENT_VALUE2
