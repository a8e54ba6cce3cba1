"""ZHA quirk for a Zorv firmware device, written by Brenn.

Copy this file into the folder that ZHA reads custom quirks from (custom_quirks_path)
and restart Home Assistant. It needs zigpy only.
"""
# Device: _manufacturer_ _model_ (manufacturer code _manufacturer_id_hex_)
# _description_
from collections import namedtuple
import math

from zigpy.const import (
    SIG_ENDPOINTS as ENDPOINTS,
    SIG_EP_INPUT as INPUT_CLUSTERS,
    SIG_EP_OUTPUT as OUTPUT_CLUSTERS,
    SIG_EP_PROFILE as PROFILE_ID,
    SIG_EP_TYPE as DEVICE_TYPE,
    SIG_MODELS_INFO as MODELS_INFO,
)
from zigpy.profiles import zha
from zigpy.quirks import CustomCluster, CustomDevice
import zigpy.types as t
from zigpy.zcl import foundation
from zigpy.zcl.clusters.general import AnalogInput, LevelControl, OnOff
from zigpy.zcl.clusters.lighting import Color
_requirements_

ZORV_MANUFACTURER_CODE = _manufacturer_id_

# The firmware reports device type 0xFFFF on every endpoint, whatever the endpoint does;
# the signature has to say the same. The replacement's types are fixed up by ZorvDeviceBase.
ZORV_DEVICE_TYPE_GENERIC = 0xFFFF
ZORV_DEVICE_TYPE_ON_OFF_OUTPUT = 0xFFFF
ZORV_DEVICE_TYPE_REMOTE_CONTROL = 0xFFFF
ZORV_DEVICE_TYPE_LEVEL_CONTROLLABLE_OUTPUT = 0xFFFF
ZORV_DEVICE_TYPE_DIMMABLE_LIGHT = 0xFFFF
ZORV_DEVICE_TYPE_COLORED_DIMMABLE_LIGHT = 0xFFFF
# An input set up as a binary sensor reports through its OnOff client cluster. ZHA makes an
# "Opening" binary sensor of an OnOff client cluster unless the endpoint is a remote's, so
# the endpoint says it is an on/off switch and ZHA shows the input's zone or occupancy alone.
ZORV_DEVICE_TYPE_BINARY_INPUT = zha.DeviceType.ON_OFF_SWITCH
# A button's endpoint has the cluster its bind command drives as a client cluster too; as a
# remote's endpoint it shows its clicks and no "Opening" binary sensor of that OnOff cluster.
ZORV_DEVICE_TYPE_BUTTON = zha.DeviceType.REMOTE_CONTROL

# Names under which the per-endpoint value clusters appear on an endpoint.
CLUSTER_NAME_ZORV_ANALOG_INPUT_VALUE2 = "zorv_analog_input_value2"
CLUSTER_NAME_ZORV_ELECTRICAL_MEASUREMENT_VALUE2 = "zorv_electrical_measurement_value2"

# Device-automation triggers of the button inputs.
COMMAND = "command"
ENDPOINT_ID = "endpoint_id"
SHORT_PRESS = "remote_button_short_press"
DOUBLE_PRESS = "remote_button_double_press"
TRIPLE_PRESS = "remote_button_triple_press"
LONG_PRESS = "remote_button_long_press"
LONG_RELEASE = "remote_button_long_release"
COMMAND_SINGLE = "single"
COMMAND_DOUBLE = "double"
COMMAND_TRIPLE = "triple"
COMMAND_HOLD = "hold"
COMMAND_RELEASE = "release"


class SensorDeviceClass:
    """Home Assistant's sensor device classes, by their values."""

    VOLTAGE = "voltage"
    CURRENT = "current"
    POWER = "power"
    FREQUENCY = "frequency"
    POWER_FACTOR = "power_factor"
    ENERGY = "energy"
    HUMIDITY = "humidity"
    PRESSURE = "pressure"
    TEMPERATURE = "temperature"
    ILLUMINANCE = "illuminance"
    WEIGHT = "weight"
    DISTANCE = "distance"
    PM1 = "pm1"
    PM25 = "pm25"
    PM10 = "pm10"
    CO2 = "carbon_dioxide"


class SensorStateClass:
    """Home Assistant's sensor state classes, by their values."""

    MEASUREMENT = "measurement"


# How one value of a value cluster is presented: attribute id, value id, description,
# unit, device class, state class and icon.
ZorvSensorInfo = namedtuple(
    "ZorvSensorInfo", "attr_id value_id description unit device_class state_class icon"
)


class ZorvValueCluster(CustomCluster):
    """Base of the per-endpoint value clusters: gathers their zorv_sensor_* members."""

    zorv_sensors = {}

    def __init_subclass__(cls, **kwargs):
        super().__init_subclass__(**kwargs)
        cls.zorv_sensors = {
            info.attr_id: info
            for name, info in vars(cls).items()
            if name.startswith("zorv_sensor_") and isinstance(info, ZorvSensorInfo)
        }

# Values the device reports as an analog value that have a standard measurement cluster:
# the cluster and how the reported number becomes its measured value.
ZORV_MEASUREMENT_CLUSTERS = {
    "temperature": (0x0402, lambda v: int(round(v * 100))),
    "humidity": (0x0405, lambda v: int(round(v * 100))),
    "pressure": (0x0403, lambda v: int(round(v / 100))),
    "illuminance": (0x0400, lambda v: int(round(10000 * math.log10(v) + 1)) if v > 0 else 0),
}


def _zorv_value_clusters(endpoint):
    return [c for c in endpoint.in_clusters.values()
            if isinstance(c, ZorvValueCluster) and c.ep_attribute.startswith(CLUSTER_NAME_ZORV_ANALOG_INPUT_VALUE2)]


def _zorv_analog_targets(endpoint):
    """Where the endpoint's analog values go, in order: (name, cluster, attribute id, raw value
    of the number) for each value of its value clusters, then for each of its standard
    measurement clusters."""
    targets = [(info.value_id, cluster, attr_id, float)
               for cluster in _zorv_value_clusters(endpoint) for attr_id, info in cluster.zorv_sensors.items()]
    for name, (cluster_id, raw) in ZORV_MEASUREMENT_CLUSTERS.items():
        cluster = endpoint.in_clusters.get(cluster_id)
        if cluster is not None:
            targets.append((name, cluster, cluster.attributes_by_name["measured_value"].id, raw))
    return targets


def zorv_route_analog_value(endpoint, name, value):
    """Passes one reported analog value to the cluster of the endpoint that carries its entity.

    The value named `name` goes to the attribute of that name of the endpoint's value cluster,
    or to the standard measurement cluster of a temperature, humidity, pressure or illuminance
    value. Without a name, or with one the endpoint does not know while it has a single value
    (the hosts name such a value differently), it goes to the endpoint's first value.
    """
    targets = _zorv_analog_targets(endpoint)
    target = next((x for x in targets if x[0] == name), None)
    if target is None and targets and (not name or len(targets) == 1):
        target = targets[0]
    if target is not None:
        _, cluster, attr_id, raw = target
        cluster.update_attribute(attr_id, raw(value))


class ZorvAnalogReports(CustomCluster, AnalogInput):
    """The device's analog values (AnalogInput present value, single precision, on the
    value's endpoint; the value's name in the description attribute when the endpoint
    carries several), each passed on to the cluster that carries its entity."""

    cluster_id = AnalogInput.cluster_id

    def handle_cluster_general_request(self, hdr, args, *, dst_addressing=None):
        if hdr.command_id == foundation.GeneralCommand.Report_Attributes:
            # The name first, so that the value of the same report goes where it names.
            description = AnalogInput.attributes_by_name["description"].id
            args.attribute_reports.sort(key=lambda a: a.attrid != description)
        return super().handle_cluster_general_request(hdr, args, dst_addressing=dst_addressing)

    def _update_attribute(self, attrid, value):
        super()._update_attribute(attrid, value)
        if attrid == AnalogInput.attributes_by_name["present_value"].id:
            name = self._attr_cache.get(AnalogInput.attributes_by_name["description"].id) or ""
            zorv_route_analog_value(self.endpoint, str(name).split(" ")[0].split(",")[0], float(value))


_includes_

_converters_

class ZorvDeviceBase(CustomDevice):
    """Fixes up the replacement endpoints when the device class is defined.

    The firmware reports device type 0xFFFF everywhere, and the signature says the same;
    ZHA however picks lights and switches by the replacement's device type. An endpoint
    still at 0xFFFF gets the type its clusters ask for: a colour light, a dimmable light
    for LevelControl, a remote for a button, an on/off output for OnOff alone. An endpoint
    whose device reports analog values gets the cluster that passes them on.
    """

    def __init_subclass__(cls, **kwargs):
        signature = (cls.signature or {}).get(ENDPOINTS, {})
        for ep_id, ep in cls.replacement.get(ENDPOINTS, {}).items():
            inputs = ep.get(INPUT_CLUSTERS, [])
            ids = {getattr(c, "cluster_id", c) for c in inputs}
            if ep.get(DEVICE_TYPE) == 0xFFFF:
                if any(getattr(c, "__name__", "") == "ZorvColorTemp" for c in inputs):
                    ep[DEVICE_TYPE] = zha.DeviceType.COLOR_TEMPERATURE_LIGHT
                elif Color.cluster_id in ids:
                    ep[DEVICE_TYPE] = zha.DeviceType.COLOR_DIMMABLE_LIGHT
                elif LevelControl.cluster_id in ids:
                    ep[DEVICE_TYPE] = zha.DeviceType.DIMMABLE_LIGHT
                elif any(getattr(c, "__name__", "") == "ZorvMultistateInput" for c in inputs):
                    ep[DEVICE_TYPE] = ZORV_DEVICE_TYPE_BUTTON
                elif OnOff.cluster_id in ids:
                    ep[DEVICE_TYPE] = zha.DeviceType.ON_OFF_OUTPUT
            reported = AnalogInput.cluster_id in signature.get(ep_id, {}).get(INPUT_CLUSTERS, [])
            if reported and AnalogInput.cluster_id not in ids:
                ep[INPUT_CLUSTERS] = list(inputs) + [ZorvAnalogReports]
        super().__init_subclass__(**kwargs)


class ZorvDevice(ZorvDeviceBase):
    """_manufacturer_ _model_"""

    signature = {
        MODELS_INFO: [("_manufacturer_", "_model_")],
        ENDPOINTS: {
_signature_endpoints_
        },
    }

    replacement = {
        ENDPOINTS: {
_replacement_endpoints_
        },
    }

    device_automation_triggers = {
_device_automation_triggers_
    }
