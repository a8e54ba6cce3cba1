"""ZHA quirk for a Zorv firmware device, written by Brenn.

Copy this file into the folder that ZHA reads custom quirks from (custom_quirks_path)
and restart Home Assistant. It needs zigpy only.
"""
# Device: _manufacturer_ _model_ (manufacturer code _manufacturer_id_hex_)
# _description_
from collections import namedtuple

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
_requirements_

ZORV_MANUFACTURER_CODE = _manufacturer_id_

# The firmware reports device type 0xFFFF on every endpoint, whatever the endpoint does;
# the signature has to say the same. ZHA then picks the entities by cluster.
ZORV_DEVICE_TYPE_GENERIC = 0xFFFF
ZORV_DEVICE_TYPE_ON_OFF_OUTPUT = 0xFFFF
ZORV_DEVICE_TYPE_REMOTE_CONTROL = 0xFFFF
ZORV_DEVICE_TYPE_LEVEL_CONTROLLABLE_OUTPUT = 0xFFFF
ZORV_DEVICE_TYPE_DIMMABLE_LIGHT = 0xFFFF
ZORV_DEVICE_TYPE_COLORED_DIMMABLE_LIGHT = 0xFFFF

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

_includes_

_converters_

class ZorvDevice(CustomDevice):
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
