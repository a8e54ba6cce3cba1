# Binary inputs: the firmware reports the input as an OnOff cluster; the quirk receives the
# reports through an OnOff client cluster (ZHA would make a switch of a server one) and
# passes each change on to a zone (or occupancy) cluster of the same endpoint, so that ZHA
# shows it as the kind of binary sensor the input was set up as.


class ZorvBinaryState:
    """A cluster that shows the state of the endpoint's binary input."""

    def zorv_set_state(self, on):
        raise NotImplementedError


class ZorvOnOffContact(CustomCluster, OnOff):
    """The input's on/off reports, passed on to the endpoint's binary state cluster."""

    def _update_attribute(self, attrid, value):
        super()._update_attribute(attrid, value)
        if attrid == OnOff.attributes_by_name["on_off"].id:
            for cluster in self.endpoint.in_clusters.values():
                if isinstance(cluster, ZorvBinaryState):
                    cluster.zorv_set_state(bool(value))


class ZorvIasZone(ZorvBinaryState, CustomCluster, IasZone):
    """An IAS zone whose alarm bit follows the input; the zone type is fixed per kind."""

    cluster_id = IasZone.cluster_id
    zorv_zone_type = IasZone.ZoneType.Standard_CIE

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self._update_attribute(IasZone.attributes_by_name["zone_type"].id, self.zorv_zone_type)

    def zorv_set_state(self, on):
        status = IasZone.ZoneStatus.Alarm_1 if on else IasZone.ZoneStatus(0)
        self._update_attribute(IasZone.attributes_by_name["zone_status"].id, status)


class ZorvOccupancy(ZorvBinaryState, CustomCluster, OccupancySensing):
    """Occupancy that follows the input."""

    cluster_id = OccupancySensing.cluster_id

    def zorv_set_state(self, on):
        self._update_attribute(OccupancySensing.attributes_by_name["occupancy"].id, 1 if on else 0)


class ZorvIasContact(ZorvIasZone):
    zorv_zone_type = IasZone.ZoneType.Contact_Switch


class ZorvIasGas(ZorvIasZone):
    zorv_zone_type = IasZone.ZoneType.Carbon_Monoxide_Sensor


class ZorvIasNoiseDetected(ZorvIasZone):
    zorv_zone_type = IasZone.ZoneType.Glass_Break_Sensor


class ZorvIasOccupancy(ZorvOccupancy):
    pass


class ZorvIasPresence(ZorvOccupancy):
    pass


class ZorvIasSmoke(ZorvIasZone):
    zorv_zone_type = IasZone.ZoneType.Fire_Sensor


class ZorvIasSos(ZorvIasZone):
    zorv_zone_type = IasZone.ZoneType.Personal_Emergency_Device


class ZorvIasTamper(ZorvIasZone):
    zorv_zone_type = IasZone.ZoneType.Standard_CIE


class ZorvIasVibration(ZorvIasZone):
    zorv_zone_type = IasZone.ZoneType.Vibration_Movement_Sensor


class ZorvIasWaterLeak(ZorvIasZone):
    zorv_zone_type = IasZone.ZoneType.Water_Sensor
