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
# The AC values take the scale of their ac_* multiplier and divisor.
ZORV_ELECTRICAL_SCALE_OF = {"rms_voltage": "ac_voltage", "rms_current": "ac_current", "active_power": "ac_power"}


class ZorvElectricalMeasurementCluster(CustomCluster, ElectricalMeasurement):
    """ElectricalMeasurement with the firmware's fixed scale; each reported value is also
    passed, scaled, to the attribute of the same id of the endpoint's value cluster, where
    the entities read it."""

    cluster_id = ElectricalMeasurement.cluster_id
    _CONSTANT_ATTRIBUTES = {
        ElectricalMeasurement.attributes_by_name[name + suffix].id: value
        for name, scale in ZORV_ELECTRICAL_SCALE.items()
        for suffix, value in (("_multiplier", scale[0]), ("_divisor", scale[1]))
    }

    def _update_attribute(self, attrid, value):
        super()._update_attribute(attrid, value)
        attribute = self.attributes.get(attrid)
        name = attribute.name if attribute is not None else ""
        multiplier, divisor = ZORV_ELECTRICAL_SCALE.get(ZORV_ELECTRICAL_SCALE_OF.get(name, name), (1, 1))
        for cluster in self.endpoint.in_clusters.values():
            if isinstance(cluster, ZorvElectricalMeasurementReplaceCluster) and attrid in cluster.zorv_sensors:
                cluster.update_attribute(attrid, float(value) * multiplier / divisor)


class ZorvElectricalMeasurementReplaceCluster(ZorvValueCluster):
    """Electrical Measurement: base of the per-endpoint electricity value clusters."""

    name = "Electrical Measurement"
    ep_attribute = CLUSTER_NAME_ZORV_ELECTRICAL_MEASUREMENT_VALUE2


class ZorvMetering(CustomCluster, Metering):
    """Metering with the firmware's fixed unit: the summation counts Wh, which ZHA shows in
    kWh by the multiplier and divisor it reads from the cluster."""

    cluster_id = Metering.cluster_id
    _CONSTANT_ATTRIBUTES = {
        Metering.attributes_by_name["unit_of_measure"].id: 0,  # kWh
        Metering.attributes_by_name["multiplier"].id: 1,
        Metering.attributes_by_name["divisor"].id: 1000,
        # Three digits after the point, leading zeros suppressed.
        Metering.attributes_by_name["summation_formatting"].id: 0b1_0111_011,
    }
