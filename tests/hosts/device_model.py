"""The device a host-check case configures, as the firmware presents it to a host.

    endpoints = device_layout(case)   # {endpoint: (input cluster ids, output cluster ids)}

Built from the case's pin rows (the "rows" of cases.json: type, role, parameters) by the
wire format that data/converters/README.md states, cluster table and rules alike; never
from a generated script, so that a script that leaves out a cluster the device has (or
names one it has not) is caught by the host that loads it.
"""
import os
import re

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "converters", "README.md")


def readme_clusters(path=README):
    """{name: id} of the clusters the README's "What the device offers" section names, as
    "OnOff 0x0006" in its table or "Basic (0x0000" in its text."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start = text.find("## What the device offers")
    section = text[start:text.find("\n#", start + 1)] if start >= 0 else ""
    found = {}
    for name, hex_id in re.findall(r"([A-Z][A-Za-z0-9.]*)(?:\s+client)?\s+\(?(0x[0-9A-Fa-f]{4})\b", section.replace("*", "")):
        found.setdefault(name, int(hex_id, 16))
    return found


class WireFormat:
    """The cluster ids the device model uses, by the README's names for them."""

    NAMES = {
        "BASIC": "Basic", "POWER_CONFIGURATION": "PowerConfiguration", "ON_OFF": "OnOff",
        "ON_OFF_SWITCH_CONFIGURATION": "OnOffSwitchConfiguration", "LEVEL_CONTROL": "LevelControl",
        "TIME": "Time", "ANALOG_INPUT": "AnalogInput", "ANALOG_VALUE": "AnalogValue", "BINARY_VALUE": "BinaryValue",
        "MULTISTATE_INPUT": "MultistateInput", "MULTISTATE_VALUE": "MultistateValue", "OTA": "OTA", "COLOR": "Color",
        "ILLUMINANCE": "Illuminance", "TEMPERATURE": "Temperature", "PRESSURE": "Pressure", "HUMIDITY": "RelativeHumidity",
        "CO2": "CO2", "METERING": "Metering", "ELECTRICAL_MEASUREMENT": "ElectricalMeasurement", "SCENES": "Scenes",
        "IAS_ZONE": "Zone",
    }

    def __init__(self, path=README):
        ids = readme_clusters(path)
        missing = [name for name in self.NAMES.values() if name not in ids]
        if missing:
            raise ValueError("the README names no cluster id for %s" % ", ".join(missing))
        for key, name in self.NAMES.items():
            setattr(self, key, ids[name])


LED_EDITION, FLOWER_EDITION = 2, 3

# What the temperature/humidity models measure besides temperature (README, "Temperature and
# humidity sensors").
HUMIDITY_MODELS = {"DHT11", "DHT12", "DHT22", "AM2301", "Sonoff SI7021", "SHT20", "SHT30", "SHT40", "SHTC3",
                   "SI7021", "HTU21", "HDC1080", "HDC2080", "BMx280"}
PRESSURE_MODELS = {"BMx280"}

# Rows on the UART bus: the UART's data (MultistateValue) sits on the first of them.
UART_TYPES = {5, 21, 22, 27, 30, 42, 44, 59}
MODBUS = 34

LIGHT_CHANNEL_TYPES = {25, 26, 40}
RED, GREEN, BLUE, WHITE, WARM_WHITE = 2, 3, 4, 1, 5

PIN_NAME = re.compile(r"^(P[0-2][0-7]|DIO\d+)$")


class Layout:
    """Input (server) and output (client) clusters per endpoint."""

    def __init__(self):
        self.endpoints = {}

    def add(self, ep, inputs=(), outputs=()):
        ins, outs = self.endpoints.setdefault(ep, (set(), set()))
        ins.update(inputs)
        outs.update(outputs)

    def on_off(self, ep):
        # An on/off (relay, output, binary input, the on/off part of a dimmer or light) is the
        # OnOff server and client of its endpoint.
        self.add(ep, [W.ON_OFF], [W.ON_OFF])

    def dimmer(self, ep, analog=True):
        # A dimmer also reports its level as an analog value.
        self.on_off(ep)
        self.add(ep, [W.LEVEL_CONTROL] + ([W.ANALOG_INPUT] if analog else []))

    def light(self, ep):
        self.dimmer(ep)
        self.add(ep, [W.COLOR])

    def button(self, ep, bind=255):
        # Clicks go out from the MultistateInput client; the bind command's cluster is a client too.
        self.add(ep, [], [W.MULTISTATE_INPUT] + BIND_CLUSTERS.get(bind, []))


# What a button's bind command drives, by bind code.
BIND_CLUSTERS = {}
W = None  # the wire format's cluster ids (WireFormat), set by use_readme


def use_readme(path=README):
    """Takes the cluster ids of the wire format from the README at `path`."""
    global W
    W = WireFormat(path)
    BIND_CLUSTERS.clear()
    BIND_CLUSTERS.update({0: [W.ON_OFF], 1: [W.ON_OFF], 12: [W.ON_OFF, W.LEVEL_CONTROL], 32: [W.IAS_ZONE]})
    BIND_CLUSTERS.update({code: [W.LEVEL_CONTROL] for code in range(2, 6)})
    BIND_CLUSTERS.update({code: [W.SCENES] for code in range(6, 12)})
    BIND_CLUSTERS.update({code: [W.COLOR] for code in range(13, 16)})


use_readme()


def _int(text, default=0):
    try:
        return int(str(text).strip())
    except ValueError:
        return default


def _row_clusters(layout, row, ep, edition):
    """The clusters of one pin row on its endpoint, by its type."""
    kind, inputs = row["type"], row["row"] > 16
    params, shown = row.get("params", {}), row.get("shown", {})
    role = _int(row.get("role", ""))
    add = layout.add
    if kind == 0:
        if not inputs:
            layout.on_off(ep)  # output, or input set up as a binary sensor (role 1..10)
        elif row.get("linked"):
            add(ep, [W.ON_OFF_SWITCH_CONFIGURATION])
        else:
            add(ep, [W.ON_OFF_SWITCH_CONFIGURATION])
            layout.button(ep, row.get("bind", 0))
    elif kind in (1, 2, 4, 28, 29, 57):
        add(ep, [W.ELECTRICAL_MEASUREMENT])
    elif kind == 3:
        add(ep, [W.TEMPERATURE])
    elif kind == 7:
        add(ep, [W.ANALOG_INPUT] if params.get("2", "") in ("", "0") else [W.TEMPERATURE])
    elif kind in (11, 15, 18, 27, 38, 39, 41, 44, 45, 48, 50):
        add(ep, [W.ANALOG_INPUT])
    elif kind in (12, 33, 35):
        layout.on_off(ep)
    elif kind == 14:
        add(ep, [W.ELECTRICAL_MEASUREMENT, W.ANALOG_INPUT])
    elif kind == 16 and edition == LED_EDITION:
        layout.light(ep)
    elif kind in (17, 20) and edition == LED_EDITION:
        layout.on_off(ep)
        add(ep, [W.ANALOG_INPUT])
    elif kind in (19, 23):
        add(ep, [W.TEMPERATURE])
        model = shown.get("2", "")
        if not inputs and model in HUMIDITY_MODELS:
            add(ep, [W.HUMIDITY])
        if not inputs and model in PRESSURE_MODELS:
            add(ep, [W.PRESSURE])
    elif kind == 21:
        add(ep, [W.TEMPERATURE, W.CO2])
    elif kind == 22:
        add(ep, [W.CO2, W.ANALOG_INPUT, W.MULTISTATE_VALUE])
    elif kind == 24:
        model = shown.get("2", "")
        if not inputs and model == "CCS811":
            add(ep, [W.CO2, W.ANALOG_INPUT])
        elif not inputs and model == "SGP40":
            add(ep, [W.ANALOG_INPUT])
    elif kind in (25, 26, 40, 56):
        layout.dimmer(ep)
    elif kind == 30:
        add(ep, [W.ELECTRICAL_MEASUREMENT, W.METERING, W.ANALOG_INPUT])
    elif kind == 42:
        add(ep, [W.ELECTRICAL_MEASUREMENT, W.METERING])
    elif kind == 31:
        add(ep, [W.ILLUMINANCE])
    elif kind == MODBUS:
        if edition == LED_EDITION:
            layout.on_off(ep)
        add(ep, [W.ANALOG_INPUT])
    elif kind == 43:
        if inputs or _int(params.get("2", "")) <= 0:
            add(ep, [W.ANALOG_INPUT])
    elif kind == 46:
        add(ep, [W.TIME])
    elif kind == 47:
        layout.on_off(ep)
        add(ep, [W.BINARY_VALUE])
    elif kind == 51:
        add(ep, [W.CO2, W.TEMPERATURE, W.HUMIDITY, W.MULTISTATE_VALUE, W.ANALOG_VALUE])
    elif kind == 52 and edition == FLOWER_EDITION:
        add(ep, [W.HUMIDITY])
    elif kind == 55:
        layout.on_off(ep)
        add(ep, [W.ANALOG_INPUT, W.ANALOG_VALUE])
    elif kind == 58:
        mode = _int(params.get("1", ""))
        if mode == 0:
            layout.on_off(ep)
        elif mode == 1:
            add(ep, [W.ANALOG_INPUT])
        elif mode == 2:
            layout.dimmer(ep, analog=False)
        elif mode == 3:
            layout.button(ep)
    elif kind == 59:
        add(ep, [W.ANALOG_INPUT, W.TEMPERATURE, W.HUMIDITY])
    return role


def device_layout(case):
    """{endpoint: (input cluster ids, output cluster ids)} of the case's device."""
    layout = Layout()
    edition = case.get("edition", 1)
    endpoint1_in, endpoint1_out = [W.BASIC], [W.BASIC]
    if case.get("battery"):
        endpoint1_in.append(W.POWER_CONFIGURATION)
        endpoint1_out.append(W.POWER_CONFIGURATION)
    if case.get("ota"):
        endpoint1_out.append(W.OTA)
    layout.add(1, endpoint1_in, endpoint1_out)

    rows = sorted(case.get("rows", []), key=lambda r: r["row"])
    uart_done = False
    keypad_mask, keypad_count, keypad_start = 0, 0, 0
    for inputs in (False, True):
        held = {}
        for row in [r for r in rows if (r["row"] > 16) == inputs]:
            ep = row["row"] - 16 if inputs else row["row"]
            kind = row["type"]
            role = _int(row.get("role", ""))
            if not inputs:
                # A keypad: a row group of R pins from endpoint E and a column group of C pins
                # after it report R x C keys on endpoints E .. E + R*C - 1.
                if kind != 60:
                    keypad_count = keypad_start = 0
                else:
                    pins = 1 + sum(1 for n in range(2, 7) if PIN_NAME.match(row.get("params", {}).get(str(n), "")))
                    if _int(row.get("params", {}).get("1", "")) == 0:
                        keypad_count, keypad_start = pins, ep
                    elif keypad_count > 0:
                        for k in range(keypad_count * pins):
                            if keypad_start + k - 1 < 32:
                                keypad_mask |= 1 << (keypad_start + k - 1)
                        keypad_count = 0
            if edition == LED_EDITION and kind not in LIGHT_CHANNEL_TYPES and held:
                _flush_lights(layout, held)
            if edition == LED_EDITION and kind in LIGHT_CHANNEL_TYPES and not inputs and 1 <= role <= 5:
                held[role] = ep
                continue
            if not uart_done and (kind in UART_TYPES or (kind == MODBUS and edition != LED_EDITION)):
                uart_done = True
                layout.add(ep, [W.MULTISTATE_VALUE])
            _row_clusters(layout, row, ep, edition)
        if held:
            _flush_lights(layout, held)
    for ep in range(16, 33):
        if keypad_mask & (1 << (ep - 1)):
            layout.button(ep)
    return {ep: (sorted(ins), sorted(outs)) for ep, (ins, outs) in layout.endpoints.items()
            if ep == 1 or ins or outs}


def _flush_lights(layout, held):
    """LED-edition light channels: Red, Green and Blue make one colour light on the Red
    channel's endpoint, White and White (warm) one colour-temperature light on the White
    channel's; other channels are dimmers of their own."""
    if all(role in held for role in (RED, GREEN, BLUE)):
        layout.light(held[RED])
    elif WHITE in held and WARM_WHITE in held:
        layout.light(held[WHITE])
    else:
        for role in sorted(held):
            layout.dimmer(held[role])
    held.clear()


def binary_input_endpoints(case):
    """Endpoints whose row is an input set up as a binary sensor: a GPIO output row with a
    binary role (1..10), or a UART sensor (output or input row) in on/off mode with reporting
    or read access."""
    found = set()
    for row in case.get("rows", []):
        params = row.get("params", {})
        ep = row["row"] - 16 if row["row"] > 16 else row["row"]
        if row["type"] == 0 and row["row"] <= 16 and 1 <= _int(row.get("role", "")) <= 10:
            found.add(ep)
        if row["type"] == 58 and _int(params.get("1", "")) == 0 and _int(params.get("2", "")) in (0, 1):
            found.add(ep)
    return found


def reported_text(typed):
    """An identity text as a host reads it from the device: the record keeps single-byte
    characters (Latin-1, "?" for any other), and zigpy and zigbee-herdsman decode the ZCL
    character string as UTF-8, a replacement character for each invalid sequence."""
    return typed.encode("latin-1", errors="replace").decode("utf-8", errors="replace")


if __name__ == "__main__":
    # python3 device_model.py <cases.json>: each case's device, as {name: {endpoint: [inputs, outputs]}}.
    import json
    import sys

    with open(sys.argv[1], encoding="utf-8") as f:
        json.dump({case["name"]: device_layout(case) for case in json.load(f)}, sys.stdout)
