"""Checks every deCONZ device description file (DDF) of a host-check folder.

    python3 check_deconz.py <folder with cases.json (and cases_deconz.json)>

Each DDF must parse as JSON and have the shape deCONZ loads: the schema, manufacturer name,
model ID, product, sleeper flag and status, and sub-devices each with a type, a REST API
path, a unique-ID template (no two alike) and items; no placeholder may be left, and the sub-device
types the case expects must be there. Every read, parse and write of an item names a cluster
and attribute the device has under the wire format of data/converters/README.md, on the
sub-device's own endpoint, where the case's device (built from its pin rows by that wire
format, device_model.py) presents that cluster; an item name deCONZ does not know (and so
drops at load) must be named in the README among what deCONZ does not show; a button sub-device parses its clicks into state/buttonevent.
Every analog value the case's device offers (its "deconzValues", as the export walk hands them to
the generator) has an item of its name on its endpoint; a second value of a name its endpoint
already has may be left out only where the README says so among what deCONZ does not show.
Every failure names the case, the sub-device and item, and what is wrong.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import device_model  # noqa: E402
from device_model import device_layout, use_readme  # noqa: E402

PLACEHOLDERS = ["_endpoint_", "_endpoint_hex_", "_cluster_", "_cluster_hex_", "_attr_", "_attr_hex_", "_desc_",
                "_items_", "_sleep_", "_model_", "_manufacturer_", "_description_", "_exposes_"]
STATUSES = {"Gold", "Silver", "Bronze"}
REST_APIS = {"/lights", "/sensors"}
ITEM_NAME = re.compile(r"^(attr|state|config|cap)/[a-z0-9_/]+$", re.IGNORECASE)
HEX = re.compile(r"^0x[0-9A-F]+$")


def wire_attributes():
    """{cluster id: attribute ids} the device offers to hosts, by the cluster ids the README
    states (device_model.use_readme)."""
    w = device_model.W
    return {
        w.ON_OFF: {0x0000},  # on/off
        w.LEVEL_CONTROL: {0x0000},  # current level
        w.ANALOG_INPUT: {0x001C, 0x0055},  # description, present value (single)
        w.MULTISTATE_INPUT: {0x0055},  # clicks
        w.ILLUMINANCE: {0x0000},
        w.TEMPERATURE: {0x0000},
        w.PRESSURE: {0x0000},
        w.HUMIDITY: {0x0000},
    }


# The state items deCONZ knows (its resource item table); it drops any other item of a DDF
# when it loads the file, so the README must name every such item among what deCONZ does
# not show.
DECONZ_STATE_ITEMS = set("""
action airquality airquality_bis airqualityppb airqualityppb_bis alarm alert all_on angle any_on armstate battery
bri buttonevent carbonmonoxide charging colormode consumption consumption_2 ct current current_P1 current_P2
current_P3 dark daylight deviceruntime effect errorcode eventduration expectedeventduration expectedrotation
filterruntime fire flag floortemperature gpd_frame_counter gpd_last_pair gesture gradient heating hue humidity
humidity_bis lastcheckin lastset lastupdated lift lightlevel localtime lockstate lowbattery lux measured_value
moisture mountingmodeactive music_sync on open open_bis orientation_x orientation_y orientation_z pm2_5 panel power
presence presenceevent pressure pressure_bis production reachable replacefilter rotaryevent sat seconds_remaining
spectral_x spectral_y spectral_z speed status sunrise sunset tampered temperature temperature_bis test tilt
tiltangle utc valve vibration vibrationstrength voltage water water_bis windowopen x y
""".split())


def readme_dropped_items(path):
    """The item names the README's deCONZ section lists (`state/name`, or a range
    `state/val1` … `state/val5`) as a test: name -> listed."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    section = text[text.find("## deCONZ"):]
    names = set(re.findall(r"`state/([a-z0-9_]+)`", section))
    ranges = [(a, int(b), int(c)) for a, b, a2, c in
              re.findall(r"`state/([a-z_]+)(\d+)`\s*…\s*`state/([a-z_]+)(\d+)`", section) if a == a2]
    return lambda name: name in names or any(
        re.fullmatch(re.escape(prefix) + r"\d+", name) and low <= int(name[len(prefix):]) <= high
        for prefix, low, high in ranges)


def check_dropped_items(ddf, listed, errors):
    for n, sub in enumerate(ddf.get("subdevices", [])):
        for item in sub.get("items", []) if isinstance(sub, dict) else []:
            name = item.get("name", "") if isinstance(item, dict) else ""
            if name.startswith("state/") and name[6:] not in DECONZ_STATE_ITEMS and not listed(name[6:]):
                errors.append("subdevice %d item %s: deCONZ drops it when it loads the file, and the README does "
                              "not name it among what deCONZ does not show" % (n + 1, name))


# The README's words, among what deCONZ does not show, for the values a file leaves out: an
# endpoint's analog values share one sub-device, which holds one item of a name.
LEFT_OUT_RULE = "a second analog value of a name its endpoint already has"


def readme_says_left_out(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return LEFT_OUT_RULE in " ".join(text[text.find("## deCONZ"):].split())


def check_values(ddf, case, left_out_said, errors):
    """Every analog value of the device has an item of its name on its endpoint, a repeated
    name at least one, and more only where the README says the others are left out."""
    items = {}
    for sub in ddf.get("subdevices", []):
        uuid = sub.get("uuid") if isinstance(sub, dict) else None
        if not isinstance(uuid, list) or len(uuid) < 2 or not HEX.match(str(uuid[1])):
            continue
        for item in sub.get("items", []):
            name = item.get("name", "") if isinstance(item, dict) else ""
            key = (int(uuid[1], 16), name)
            items[key] = items.get(key, 0) + 1
    wanted = {}
    for ep, name in case.get("deconzValues", []):
        key = (ep, "state/" + name)
        wanted[key] = wanted.get(key, 0) + 1
    for (ep, name), count in sorted(wanted.items()):
        have = items.get((ep, name), 0)
        if have == 0:
            errors.append("analog value %s of endpoint %d has no item" % (name, ep))
        elif have < count and not left_out_said:
            errors.append("%d analog values %s of endpoint %d have %d item(s): the others are left out, and the "
                          "README does not say so among what deCONZ does not show" % (count, name, ep, have))


# Button clicks as the device sends them (MultistateInput present value) and the deCONZ
# button events they must become: 1 single, 2 double, 3 triple, 4 hold, 0 release.
CLICK_EVENTS = {1: 2, 2: 4, 3: 5, 4: 1, 0: 3}


def check_access(item, where, endpoint, layout, errors):
    for key in ("read", "parse", "write"):
        rule = item.get(key)
        if not isinstance(rule, dict) or rule.get("fn") == "none":
            continue
        try:
            cluster, attr = int(rule["cl"], 16), int(rule["at"], 16)
        except (KeyError, ValueError, TypeError):
            errors.append("%s %s %r names no cluster and attribute" % (where, key, rule))
            continue
        if attr not in wire_attributes().get(cluster, set()):
            errors.append("%s %s reads cluster 0x%04X attribute 0x%04X, which the device does not offer"
                          % (where, key, cluster, attr))
        if endpoint is not None and rule.get("ep") != endpoint:
            errors.append("%s %s is on endpoint %r, the sub-device on %d" % (where, key, rule.get("ep"), endpoint))
        present = layout.get(rule.get("ep"))
        if present is None or cluster not in present[0] + present[1]:
            errors.append("%s %s reads cluster 0x%04X on endpoint %r, which the device does not have there"
                          % (where, key, cluster, rule.get("ep")))


def check_button(sub, where, endpoint, errors):
    item = next((i for i in sub.get("items", []) if isinstance(i, dict) and i.get("name") == "state/buttonevent"), None)
    parse = item.get("parse") if item else None
    if not isinstance(parse, dict) or parse.get("cl") != "0x0012" or parse.get("at") != "0x0055":
        errors.append("%s does not parse its clicks (MultistateInput 0x0055) into state/buttonevent" % where)
        return
    expression = str(parse.get("eval", "")).replace("Item.val =", "", 1).replace("Attr.val", "click")
    for click, event in CLICK_EVENTS.items():
        try:
            got = eval(expression, {}, {"click": click})  # noqa: S307 - the expression is the template's own
        except Exception as err:  # noqa: BLE001
            errors.append("%s buttonevent eval %r fails: %s" % (where, parse.get("eval"), err))
            return
        if got != endpoint * 1000 + event:
            errors.append("%s click %d gives buttonevent %r, expected %d" % (where, click, got, endpoint * 1000 + event))


def check_subdevice(sub, where, layout, errors):
    if not isinstance(sub, dict):
        errors.append("%s is not an object" % where)
        return
    for key in ("type", "restapi", "uuid", "items"):
        if key not in sub:
            errors.append("%s has no '%s'" % (where, key))
    if not str(sub.get("type", "")).startswith("$TYPE_"):
        errors.append("%s type %r is not a $TYPE_ name" % (where, sub.get("type")))
    if sub.get("restapi") not in REST_APIS:
        errors.append("%s restapi %r is not one of %s" % (where, sub.get("restapi"), sorted(REST_APIS)))
    uuid = sub.get("uuid")
    if (not isinstance(uuid, list) or len(uuid) not in (2, 3) or uuid[0] != "$address.ext"
            or not all(isinstance(x, str) and HEX.match(x) for x in uuid[1:])):
        errors.append("%s uuid %r is not [\"$address.ext\", endpoint(, cluster)]" % (where, uuid))
    items = sub.get("items")
    if not isinstance(items, list) or not items:
        errors.append("%s has no items" % where)
        return
    endpoint = int(uuid[1], 16) if isinstance(uuid, list) and len(uuid) > 1 and HEX.match(str(uuid[1])) else None
    for item in items:
        name = item.get("name") if isinstance(item, dict) else None
        if not isinstance(name, str) or not ITEM_NAME.match(name):
            errors.append("%s has an item without a valid name: %r" % (where, item))
        else:
            check_access(item, "%s item %s" % (where, name), endpoint, layout, errors)
    if sub.get("type") == "$TYPE_SWITCH" and endpoint is not None:
        check_button(sub, where, endpoint, errors)
    if not any(isinstance(i, dict) and str(i.get("name", "")).startswith("state/") for i in items):
        errors.append("%s has no state item" % where)


def check_case(folder, case, listed, left_out_said):
    path = os.path.join(folder, case["name"] + ".json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    errors = ["placeholder %s is left in the file" % p for p in PLACEHOLDERS if p in text]
    try:
        ddf = json.loads(text)
    except ValueError as err:
        return errors + ["is not JSON: %s" % err]
    if not isinstance(ddf, dict):
        return errors + ["is not a JSON object"]
    expected = {
        "schema": "devcap1.schema.json",
        "manufacturername": case["manufacturer"],
        "modelid": case["model"],
        "sleeper": case["battery"],
    }
    for key, value in expected.items():
        if ddf.get(key) != value:
            errors.append("%s is %r, expected %r" % (key, ddf.get(key), value))
    if not isinstance(ddf.get("product"), str) or not ddf.get("product"):
        errors.append("product is missing or empty")
    if ddf.get("status") not in STATUSES:
        errors.append("status %r is not one of %s" % (ddf.get("status"), sorted(STATUSES)))
    subdevices = ddf.get("subdevices")
    if not isinstance(subdevices, list):
        return errors + ["subdevices is not a list"]
    # Items must stay within the clusters the device presents on their endpoint (device_model.py).
    layout = device_layout(case)
    for n, sub in enumerate(subdevices):
        check_subdevice(sub, "subdevice %d" % (n + 1), layout, errors)
    # deCONZ keeps one resource per unique ID: sub-devices that share one would be merged or lost.
    seen = set()
    for n, sub in enumerate(subdevices):
        uuid = sub.get("uuid") if isinstance(sub, dict) else None
        if isinstance(uuid, list):
            if tuple(map(str, uuid)) in seen:
                errors.append("subdevice %d uuid %r is used by an earlier sub-device" % (n + 1, uuid))
            seen.add(tuple(map(str, uuid)))
    check_dropped_items(ddf, listed, errors)
    check_values(ddf, case, left_out_said, errors)
    types = {sub.get("type") for sub in subdevices if isinstance(sub, dict)}
    for wanted in case["deconzTypes"]:
        if wanted not in types:
            errors.append("expected sub-device %s is missing (has: %s)" % (wanted, ", ".join(sorted(map(str, types)))))
    for unwanted in case.get("behaviour", {}).get("absent", {}).get("deconz", []):
        if unwanted in types:
            errors.append("sub-device %s is there, but the device has no such value" % unwanted)
    return errors


def main():
    folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    readme = os.path.join(folder, "README.md")
    try:
        use_readme(readme)
    except (OSError, ValueError) as err:
        print("FAIL README.md: %s" % err)
        return 1
    listed = readme_dropped_items(readme)
    left_out_said = readme_says_left_out(readme)
    cases = []
    for name in ("cases.json", "cases_deconz.json"):  # all hosts' cases, then deCONZ's own
        path = os.path.join(folder, name)
        if name == "cases.json" or os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                cases += json.load(f)
    failed = 0
    for case in cases:
        errors = check_case(folder, case, listed, left_out_said)
        for error in errors:
            print("FAIL %s: %s" % (case["name"], error))
        failed += bool(errors)
    print("%d of %d deCONZ DDFs pass" % (len(cases) - failed, len(cases)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
