"""Loads every ZHA quirk of a host-check folder with zigpy and checks that it matches its device.

    /usr/bin/python3 check_zha.py <folder with cases.json>

Run by Debian's interpreter, which has Debian's python3-zigpy. First, the README (copied
beside cases.json by the matrix) must state each cluster with the id zigpy gives it; the
device model takes its cluster ids from there. Then, for each case: the quirk compiles and
imports; a fake device is built from the case's pin rows by the wire format of
data/converters/README.md (device_model.py), never from the quirk. zigpy's quirk registry
must return the quirk for that device, with the replacement clusters the case expects;
dimmable and colour outputs must get light device types and plain on/off outputs a device
type of their own. The reports a case lists go as ZCL attribute-report frames through the
device's message handling, and the value must land in the attribute cache of the cluster
that carries it. The value clusters, triggers, binary inputs and buttons work as written;
ZHA's discovery rules (below) make one binary sensor and nothing else of an input set up as
a binary sensor and no binary sensor of any other row, and values ZHA scales by a cluster's
multiplier and divisor show in the unit the case names. Every failure names the case, the
endpoint or row and the value that went wrong.
"""
import asyncio
import importlib.util
import json
import os
import re
import struct
import sys
import traceback
import types
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from device_model import (  # noqa: E402
    binary_input_endpoints, device_layout, readme_clusters, reported_text, use_readme)

import zigpy.device
import zigpy.profiles
import zigpy.profiles.zha
import zigpy.quirks
import zigpy.types as t
from zigpy.zcl.clusters import general, homeautomation, lighting, measurement, security, smartenergy
from zigpy.zcl.clusters.general import AnalogInput, LevelControl, MultistateInput, OnOff
from zigpy.zcl.clusters.measurement import OccupancySensing
from zigpy.zcl.clusters.security import IasZone

GREEN_POWER_PROFILE = 0xA1E0
GREEN_POWER_PROXY_BASIC = 0x0061
GREEN_POWER_PROXY_CLUSTER = 0x0021

try:
    import zigpy.profiles.zgp  # noqa: F401
except ImportError:
    # Debian's zigpy (0.53) predates zigpy.profiles.zgp, which quirks of CC26xx routers
    # import for their Green Power proxy endpoint. This stand-in holds only the two
    # names those quirks use, with the values Zigbee assigns to Green Power (profile 0xA1E0).
    zgp = types.ModuleType("zigpy.profiles.zgp")
    zgp.PROFILE_ID = GREEN_POWER_PROFILE

    class _DeviceType:
        PROXY_BASIC = GREEN_POWER_PROXY_BASIC

    zgp.DeviceType = _DeviceType
    sys.modules["zigpy.profiles.zgp"] = zgp
    zigpy.profiles.zgp = zgp

LIGHT_TYPES = {
    zigpy.profiles.zha.DeviceType.DIMMABLE_LIGHT,
    zigpy.profiles.zha.DeviceType.COLOR_DIMMABLE_LIGHT,
    zigpy.profiles.zha.DeviceType.EXTENDED_COLOR_LIGHT,
    zigpy.profiles.zha.DeviceType.COLOR_TEMPERATURE_LIGHT,
}


ZCL_TYPES = {
    "bool": lambda v: bytes([0x10, 1 if v else 0]),
    "uint8": lambda v: bytes([0x20]) + struct.pack("<B", v),
    "uint16": lambda v: bytes([0x21]) + struct.pack("<H", v),
    "uint48": lambda v: bytes([0x25]) + struct.pack("<Q", v)[:6],
    "int16": lambda v: bytes([0x29]) + struct.pack("<h", v),
    "single": lambda v: bytes([0x39]) + struct.pack("<f", v),
    "string": lambda v: bytes([0x42, len(v.encode())]) + v.encode(),
}


def report_frame(attrs, sequence):
    """A ZCL Report Attributes frame, server to client, without default response."""
    frame = bytes([0x18, sequence & 0xFF, 0x0A])
    for attr_id, kind, value in attrs:
        frame += struct.pack("<H", attr_id) + ZCL_TYPES[kind](value)
    return frame


def has_class(cluster, name):
    return any(cls.__name__ == name for cls in type(cluster).__mro__)


def check_reports(quirk, behaviour, errors):
    """Each report of the case, as a frame through the device, lands where the entity reads it."""
    for n, report in enumerate(behaviour.get("reports", []) + behaviour.get("zhaReports", [])):
        ep_id = report["ep"]
        what = "report %s of cluster 0x%04X on endpoint %d" % (report["attrs"], report["cluster"], ep_id)
        FOLLOWED["reports"] += 1
        endpoint = quirk.endpoints.get(ep_id)
        events = []
        listener = mock.MagicMock()
        listener.zha_send_event = lambda command, args: events.append(command)
        for cluster in list(endpoint.in_clusters.values()) + list(endpoint.out_clusters.values()) if endpoint else []:
            cluster.add_listener(listener)
        quirk.handle_message(zigpy.profiles.zha.PROFILE_ID, report["cluster"], ep_id, 1,
                             report_frame(report["attrs"], n + 1))
        if "zhaEvents" in report and events != report["zhaEvents"]:
            errors.append("%s: sends the events %s, expected %s" % (what, events, report["zhaEvents"]))
        for name, attr_id, value in report.get("zha", []):
            clusters = [c for c in endpoint.in_clusters.values() if has_class(c, name)] if endpoint else []
            if not clusters:
                errors.append("%s: endpoint has no cluster %s" % (what, name))
                continue
            got = clusters[0]._attr_cache.get(attr_id)
            if got is None or abs(float(got) - value) > 1e-3 * max(1, abs(value)):
                errors.append("%s: %s attribute 0x%04X is %r, expected %r" % (what, name, attr_id, got, value))


# How many values and reports the checks followed through the quirks, for the summary line.
FOLLOWED = {"reports": 0, "analog values": 0}


def check_every_analog_value(quirk, errors):
    """Every value of every per-endpoint analog value cluster, reported as the device reports
    it (with its name in the description when the endpoint carries several), lands in it."""
    sequence = 200
    for ep_id, ep in quirk.endpoints.items():
        if ep_id == 0:
            continue
        values = [(c, attr_id, info) for c in ep.in_clusters.values()
                  if has_class(c, "ZorvAnalogInputReplaceCluster") for attr_id, info in c.zorv_sensors.items()]
        for n, (cluster, attr_id, info) in enumerate(values):
            value = 10.5 + n
            attrs = [[0x0055, "single", value]]
            if len(values) > 1:
                attrs.append([0x001C, "string", info.value_id])
            sequence += 1
            quirk.handle_message(zigpy.profiles.zha.PROFILE_ID, AnalogInput.cluster_id, ep_id, 1,
                                 report_frame(attrs, sequence))
            FOLLOWED["analog values"] += 1
            got = cluster._attr_cache.get(attr_id)
            if got is None or abs(float(got) - value) > 1e-3:
                errors.append("endpoint %d: the reported value %s = %r does not reach %s attribute 0x%04X (has %r)"
                              % (ep_id, info.value_id, value, type(cluster).__name__, attr_id, got))


def check_device_types(quirk, behaviour, errors):
    """Lights for LevelControl and Color, an own type for plain on/off outputs."""
    for ep_id, ep in quirk.endpoints.items():
        if ep_id == 0 or ep_id == 242:
            continue
        inputs = list(ep.in_clusters.values())
        if any(isinstance(c, LevelControl) for c in inputs) and ep.device_type not in LIGHT_TYPES:
            errors.append("endpoint %d has LevelControl but device type 0x%04X, which ZHA does not make a light"
                          % (ep_id, ep.device_type))
        plain = [c for c in inputs if isinstance(c, OnOff) and not has_class(c, "ZorvOnOffContact")]
        if plain and ep.device_type == 0xFFFF:
            errors.append("endpoint %d has an on/off output but device type 0xFFFF" % ep_id)
    for ep_id, wanted in behaviour.get("zhaDeviceTypes", {}).items():
        ep = quirk.endpoints.get(int(ep_id))
        got = ep.device_type if ep else None
        if got != wanted:
            errors.append("endpoint %s has device type %r, expected 0x%04X" % (ep_id, got, wanted))


def signature_difference(signature, device):
    """What the quirk's signature and the device differ in, per endpoint, for the report."""
    wanted = signature.get("endpoints", {})
    found = {ep_id: ep for ep_id, ep in device.endpoints.items() if ep_id}
    parts = []
    for ep_id in sorted(set(wanted) | set(found)):
        if ep_id not in wanted:
            parts.append("endpoint %d is not in the signature" % ep_id)
            continue
        if ep_id not in found:
            parts.append("the signature's endpoint %d is not on the device" % ep_id)
            continue
        for key, clusters in (("input_clusters", found[ep_id].in_clusters), ("output_clusters", found[ep_id].out_clusters)):
            listed = set(wanted[ep_id].get(key, []))
            if listed != set(clusters):
                parts.append("endpoint %d %s: signature lacks %s, lists %s beyond the device" % (
                    ep_id, key, ["0x%04X" % c for c in sorted(set(clusters) - listed)],
                    ["0x%04X" % c for c in sorted(listed - set(clusters))]))
    return "; ".join(parts) or "model or manufacturer"


# ZHA's entity discovery (homeassistant/components/zha/core/discovery.py, registries.py), as far
# as the quirk's replacement decides it:
# - SINGLE_INPUT_CLUSTER_DEVICE_CLASS: an input cluster that no entity claims becomes an entity of
#   the platform its id maps to: OnOff a switch, MultistateInput a sensor, AnalogOutput a number,
#   Fan a fan. A light device type claims OnOff, LevelControl and Color for its light.
# - SINGLE_OUTPUT_CLUSTER_DEVICE_CLASS: an OnOff output cluster becomes an "Opening" binary sensor,
#   unless the endpoint's device type is one of REMOTE_DEVICE_TYPES.
# - IasZone and OccupancySensing input clusters each become a binary sensor (multi-match entities).
SINGLE_INPUT_CLUSTER_PLATFORM = {0x000D: "number", 0x0012: "sensor", 0x0006: "switch", 0x0202: "fan"}
BINARY_SENSOR_INPUT_CLUSTERS = {0x0500, 0x0406}
REMOTE_DEVICE_TYPES = {
    zigpy.profiles.zha.DeviceType.COLOR_CONTROLLER, zigpy.profiles.zha.DeviceType.COLOR_DIMMER_SWITCH,
    zigpy.profiles.zha.DeviceType.COLOR_SCENE_CONTROLLER, zigpy.profiles.zha.DeviceType.DIMMER_SWITCH,
    zigpy.profiles.zha.DeviceType.LEVEL_CONTROL_SWITCH, zigpy.profiles.zha.DeviceType.NON_COLOR_CONTROLLER,
    zigpy.profiles.zha.DeviceType.NON_COLOR_SCENE_CONTROLLER, zigpy.profiles.zha.DeviceType.ON_OFF_SWITCH,
    zigpy.profiles.zha.DeviceType.ON_OFF_LIGHT_SWITCH, zigpy.profiles.zha.DeviceType.REMOTE_CONTROL,
    zigpy.profiles.zha.DeviceType.SCENE_SELECTOR,
}


def zha_entities(ep):
    """The platforms of the entities ZHA makes of one replacement endpoint, by the rules above."""
    entities = []
    light = ep.device_type in LIGHT_TYPES
    for cluster_id in ep.in_clusters:
        if light and cluster_id in (OnOff.cluster_id, LevelControl.cluster_id, 0x0300):
            continue
        if cluster_id in SINGLE_INPUT_CLUSTER_PLATFORM:
            entities.append(SINGLE_INPUT_CLUSTER_PLATFORM[cluster_id])
        elif cluster_id in BINARY_SENSOR_INPUT_CLUSTERS:
            entities.append("binary_sensor")
    if light:
        entities.append("light")
    if OnOff.cluster_id in ep.out_clusters and ep.device_type not in REMOTE_DEVICE_TYPES:
        entities.append("binary_sensor")
    return sorted(entities)


def check_binary_inputs(quirk, case, errors):
    """An input set up as a binary sensor shows as one binary sensor and nothing else; no other
    endpoint shows one (a button's or an output's OnOff client cluster is no opening sensor)."""
    binary = binary_input_endpoints(case)
    for ep_id in sorted(binary):
        ep = quirk.endpoints.get(ep_id)
        entities = zha_entities(ep) if ep else []
        if entities != ["binary_sensor"]:
            errors.append("binary input on endpoint %d: ZHA makes %s of it, expected one binary_sensor"
                          % (ep_id, entities))
    for ep_id, ep in sorted(quirk.endpoints.items()):
        if ep_id in binary or ep_id in (0, 242):
            continue
        entities = zha_entities(ep)
        if "binary_sensor" in entities:
            errors.append("endpoint %d (device type 0x%04X): ZHA makes %s of it, a binary sensor of a row that "
                          "is no binary input" % (ep_id, ep.device_type, entities))


# Zigbee's Metering units of measure (unit_of_measure 0x0300) as ZHA shows them.
METERING_UNITS = {0: "kWh", 1: "m³", 2: "ft³", 3: "ccf"}


def check_shown(quirk, behaviour, errors):
    """Values ZHA scales by the cluster's own multiplier and divisor, as it reads them."""
    for name, ep_id, attr_id, shown, unit in behaviour.get("zhaShown", []):
        endpoint = quirk.endpoints.get(ep_id)
        clusters = [c for c in endpoint.in_clusters.values() if has_class(c, name)] if endpoint else []
        if not clusters:
            errors.append("endpoint %s has no cluster %s" % (ep_id, name))
            continue
        cluster = clusters[0]
        raw = cluster._attr_cache.get(attr_id)
        if raw is None:
            errors.append("%s attribute 0x%04X on endpoint %s holds no reported value" % (name, attr_id, ep_id))
            continue
        # ZHA reads these when it sets the device up, and scales every value by them.
        names = ["multiplier", "divisor", "unit_of_measure"]
        try:
            # Answered by the quirk where it supplies them; this device has no radio to ask.
            success, _ = asyncio.run(cluster.read_attributes(names, allow_cache=False))
        except Exception:  # noqa: BLE001 - nothing supplied: ZHA would find no multiplier or divisor
            success = {}
        multiplier, divisor = success.get("multiplier", 1), success.get("divisor", 1)
        got = raw * multiplier / divisor if divisor else None
        got_unit = METERING_UNITS.get(success.get("unit_of_measure"))
        if got is None or abs(got - shown) > 1e-6 * max(1, abs(shown)) or got_unit != unit:
            errors.append("%s attribute 0x%04X = %r on endpoint %s shows as %r %s (multiplier %r, divisor %r),"
                          " expected %r %s" % (name, attr_id, raw, ep_id, got, got_unit, multiplier, divisor,
                                               shown, unit))


def fake_device(case, index):
    """The device as the firmware presents it: the endpoints and clusters that the wire format
    of data/converters/README.md gives the case's pin rows (device_model.py)."""
    device = zigpy.device.Device(mock.MagicMock(), t.EUI64.convert("00:12:4b:00:00:00:%02x:%02x" % (
        index >> 8, index & 0xFF)), index + 1)
    device.manufacturer = reported_text(case["manufacturer"])
    device.model = reported_text(case["model"])
    for ep_id, (inputs, outputs) in device_layout(case).items():
        ep = device.add_endpoint(ep_id)
        ep.profile_id = zigpy.profiles.zha.PROFILE_ID
        ep.device_type = 0xFFFF
        for cluster_id in inputs:
            ep.add_input_cluster(cluster_id)
        for cluster_id in outputs:
            ep.add_output_cluster(cluster_id)
    if case["greenPower"]:
        # The Green Power proxy endpoint of a CC26xx router, which the firmware adds itself.
        ep = device.add_endpoint(242)
        ep.profile_id = GREEN_POWER_PROFILE
        ep.device_type = GREEN_POWER_PROXY_BASIC
        ep.add_output_cluster(GREEN_POWER_PROXY_CLUSTER)
    return device


def load_quirk(path, name):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    compile(text, path, "exec")
    spec = importlib.util.spec_from_file_location("brenn_quirk_" + re.sub(r"\W", "_", name), path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return text, module


def check_behaviour(quirk, module, errors):
    """The clusters the templates add do what the quirk promises."""
    for ep_id, ep in quirk.endpoints.items():
        if ep_id == 0:
            continue
        for cluster in ep.in_clusters.values():
            cls = type(cluster)
            if hasattr(cls, "zorv_sensors"):
                if set(cls.zorv_sensors) != set(cls.attributes):
                    errors.append("%s on endpoint %d: presented values %s but attributes %s" % (
                        cls.__name__, ep_id, sorted(cls.zorv_sensors), sorted(cls.attributes)))
        for cluster in list(ep.in_clusters.values()) + list(ep.out_clusters.values()):
            cls = type(cluster)
            if cls.__name__ == "ZorvOnOffContact":
                states = [c for c in ep.in_clusters.values() if hasattr(c, "zorv_set_state")]
                if not states:
                    errors.append("endpoint %d: ZorvOnOffContact without a binary state cluster" % ep_id)
                cluster._update_attribute(OnOff.attributes_by_name["on_off"].id, t.Bool.true)
                for state in states:
                    if isinstance(state, IasZone):
                        status = state._attr_cache.get(IasZone.attributes_by_name["zone_status"].id)
                        if not status or not status & IasZone.ZoneStatus.Alarm_1:
                            errors.append("endpoint %d: input on does not raise the zone alarm" % ep_id)
                    elif isinstance(state, OccupancySensing):
                        if state._attr_cache.get(OccupancySensing.attributes_by_name["occupancy"].id) != 1:
                            errors.append("endpoint %d: input on does not report occupancy" % ep_id)
                    else:
                        errors.append("endpoint %d: %s is neither a zone nor occupancy" % (ep_id, type(state).__name__))
            if cls.__name__ == "ZorvMultistateInput":
                events = []
                listener = mock.MagicMock()
                listener.zha_send_event = lambda command, args: events.append(command)
                cluster.add_listener(listener)
                cluster._update_attribute(MultistateInput.attributes_by_name["present_value"].id, 2)
                if events != [module.COMMAND_DOUBLE]:
                    errors.append("endpoint %d: a double click sends %s" % (ep_id, events))
    triggers = getattr(quirk, "device_automation_triggers", {}) or {}
    for (kind, subtype), trigger in triggers.items():
        ep_id = trigger.get(module.ENDPOINT_ID)
        if ep_id not in quirk.endpoints:
            errors.append("trigger %s %s names endpoint %s, which the quirk lacks" % (kind, subtype, ep_id))
        if trigger.get(module.COMMAND) not in module.ZORV_CLICKS.values():
            errors.append("trigger %s %s has command %s, which no click sends" % (
                kind, subtype, trigger.get(module.COMMAND)))


def check_case(folder, case, index):
    path = os.path.join(folder, case["name"] + ".py")
    try:
        text, module = load_quirk(path, case["name"])
    except Exception as err:  # noqa: BLE001 - any failure to load is the finding
        return ["does not load: %s: %s" % (type(err).__name__, err)]
    device = fake_device(case, index)
    quirk = zigpy.quirks.get_device(device)
    if not isinstance(quirk, module.ZorvDevice):
        return ["zigpy's quirk registry does not return the quirk for the device the firmware presents: %s"
                % signature_difference(module.ZorvDevice.signature, device)]
    errors = []
    classes = {type(c).__name__ for ep_id, ep in quirk.endpoints.items() if ep_id
               for c in list(ep.in_clusters.values()) + list(ep.out_clusters.values())}
    for name in case["zhaClasses"]:
        if name not in classes:
            errors.append("expected replacement cluster %s is missing (has: %s)" % (name, ", ".join(sorted(classes))))
    behaviour = case.get("behaviour", {})
    for name in behaviour.get("absent", {}).get("zha", []):
        if name in classes:
            errors.append("replacement cluster %s is there, but the device has no such value" % name)
    try:
        check_behaviour(quirk, module, errors)
        check_device_types(quirk, behaviour, errors)
        check_reports(quirk, behaviour, errors)
        check_every_analog_value(quirk, errors)
        check_binary_inputs(quirk, case, errors)
        check_shown(quirk, behaviour, errors)
    except Exception:  # noqa: BLE001
        errors.append("behaviour check fails: " + traceback.format_exc().strip().splitlines()[-1])
    return errors


# The README's names for the clusters it states, and zigpy's clusters of those names.
ZIGPY_CLUSTERS = {
    "Basic": general.Basic, "PowerConfiguration": general.PowerConfiguration, "OTA": general.Ota,
    "Scenes": general.Scenes, "Zone": security.IasZone, "OnOff": general.OnOff, "LevelControl": general.LevelControl,
    "Color": lighting.Color, "AnalogInput": general.AnalogInput, "MultistateInput": general.MultistateInput,
    "OnOffSwitchConfiguration": general.OnOffConfiguration, "MultistateValue": general.MultistateValue,
    "BinaryValue": general.BinaryValue, "Time": general.Time, "AnalogValue": general.AnalogValue,
    "Temperature": measurement.TemperatureMeasurement, "RelativeHumidity": measurement.RelativeHumidity,
    "Pressure": measurement.PressureMeasurement, "Illuminance": measurement.IlluminanceMeasurement,
    "CO2": measurement.CarbonDioxideConcentration, "CO": measurement.CarbonMonoxideConcentration,
    "PM2.5": measurement.PM25, "ElectricalMeasurement": homeautomation.ElectricalMeasurement,
    "Metering": smartenergy.Metering,
}


def check_readme(path):
    """The README states each cluster with the id zigpy (and Zigbee) gives it."""
    stated = readme_clusters(path)
    errors = []
    for name, cluster in ZIGPY_CLUSTERS.items():
        if name not in stated:
            errors.append("README states no id for %s" % name)
        elif stated[name] != cluster.cluster_id:
            errors.append("README states %s 0x%04X, zigpy's %s is 0x%04X" % (
                name, stated[name], cluster.__name__, cluster.cluster_id))
    return errors


def main():
    folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    readme = os.path.join(folder, "README.md")
    readme_errors = check_readme(readme)
    for error in readme_errors:
        print("FAIL README.md: %s" % error)
    try:
        use_readme(readme)
    except (OSError, ValueError) as err:
        print("FAIL README.md: %s" % err)
        return 1
    failed = 0
    with open(os.path.join(folder, "cases.json"), encoding="utf-8") as f:
        cases = json.load(f)
    for index, case in enumerate(cases):
        errors = check_case(folder, case, index)
        for error in errors:
            print("FAIL %s: %s" % (case["name"], error))
        failed += bool(errors)
    print("%d of %d ZHA quirks pass (%d listed reports and %d analog values followed to their clusters)"
          % (len(cases) - failed, len(cases), FOLLOWED["reports"], FOLLOWED["analog values"]))
    return 1 if failed or readme_errors else 0


if __name__ == "__main__":
    sys.exit(main())
