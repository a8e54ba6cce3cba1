"""Checks every deCONZ device description file (DDF) of a host-check folder.

    python3 check_deconz.py <folder with cases.json>

Each DDF must parse as JSON and have the shape deCONZ loads: the schema, manufacturer name,
model ID, product, sleeper flag and status, and sub-devices each with a type, a REST API
path, a unique-ID template (no two alike) and items; no placeholder may be left, and the sub-device
types the case expects must be there. Every failure names the case and what is wrong.
"""
import json
import os
import re
import sys

PLACEHOLDERS = ["_endpoint_", "_endpoint_hex_", "_cluster_", "_cluster_hex_", "_attr_", "_attr_hex_", "_desc_",
                "_items_", "_sleep_", "_model_", "_manufacturer_", "_description_", "_exposes_"]
STATUSES = {"Gold", "Silver", "Bronze"}
REST_APIS = {"/lights", "/sensors"}
ITEM_NAME = re.compile(r"^(attr|state|config|cap)/[a-z0-9_/]+$", re.IGNORECASE)
HEX = re.compile(r"^0x[0-9A-F]+$")


def check_subdevice(sub, where, errors):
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
    for item in items:
        name = item.get("name") if isinstance(item, dict) else None
        if not isinstance(name, str) or not ITEM_NAME.match(name):
            errors.append("%s has an item without a valid name: %r" % (where, item))
    if not any(isinstance(i, dict) and str(i.get("name", "")).startswith("state/") for i in items):
        errors.append("%s has no state item" % where)


def check_case(folder, case):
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
    for n, sub in enumerate(subdevices):
        check_subdevice(sub, "subdevice %d" % (n + 1), errors)
    # deCONZ keeps one resource per unique ID: sub-devices that share one would be merged or lost.
    seen = set()
    for n, sub in enumerate(subdevices):
        uuid = sub.get("uuid") if isinstance(sub, dict) else None
        if isinstance(uuid, list):
            if tuple(map(str, uuid)) in seen:
                errors.append("subdevice %d uuid %r is used by an earlier sub-device" % (n + 1, uuid))
            seen.add(tuple(map(str, uuid)))
    types = {sub.get("type") for sub in subdevices if isinstance(sub, dict)}
    for wanted in case["deconzTypes"]:
        if wanted not in types:
            errors.append("expected sub-device %s is missing (has: %s)" % (wanted, ", ".join(sorted(map(str, types)))))
    return errors


def main():
    folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    with open(os.path.join(folder, "cases.json"), encoding="utf-8") as f:
        cases = json.load(f)
    failed = 0
    for case in cases:
        errors = check_case(folder, case)
        for error in errors:
            print("FAIL %s: %s" % (case["name"], error))
        failed += bool(errors)
    print("%d of %d deCONZ DDFs pass" % (len(cases) - failed, len(cases)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
