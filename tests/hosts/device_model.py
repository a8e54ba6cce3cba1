"""The device a host-check case configures, as the firmware presents it to a host.

    endpoints = device_layout(case)   # {endpoint: (input cluster ids, output cluster ids)}

Built from the case's pin rows (the "rows" of cases.json: type, role, parameters) by the
wire format that data/converters/README.md states, cluster table and rules alike; never
from a generated script, so that a script that leaves out a cluster the device has (or
names one it has not) is caught by the host that loads it.
"""
import re

BASIC = 0x0000
POWER_CONFIGURATION = 0x0001
ON_OFF = 0x0006
ON_OFF_SWITCH_CONFIGURATION = 0x0007
LEVEL_CONTROL = 0x0008
TIME = 0x000A
ANALOG_INPUT = 0x000C
ANALOG_VALUE = 0x000E
BINARY_VALUE = 0x0011
MULTISTATE_INPUT = 0x0012
MULTISTATE_VALUE = 0x0014
OTA = 0x0019
COLOR = 0x0300
ILLUMINANCE = 0x0400
TEMPERATURE = 0x0402
PRESSURE = 0x0403
HUMIDITY = 0x0405
CO2 = 0x040D
METERING = 0x0702
ELECTRICAL_MEASUREMENT = 0x0B04

# What a button's bind command drives, as the client cluster of its endpoint.
SCENES, IAS_ZONE = 0x0005, 0x0500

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
        self.add(ep, [ON_OFF], [ON_OFF])

    def dimmer(self, ep, analog=True):
        # A dimmer also reports its level as an analog value.
        self.on_off(ep)
        self.add(ep, [LEVEL_CONTROL] + ([ANALOG_INPUT] if analog else []))

    def light(self, ep):
        self.dimmer(ep)
        self.add(ep, [COLOR])

    def button(self, ep, bind=255):
        # Clicks go out from the MultistateInput client; the bind command's cluster is a client too.
        self.add(ep, [], [MULTISTATE_INPUT] + BIND_CLUSTERS.get(bind, []))


BIND_CLUSTERS = {0: [ON_OFF], 1: [ON_OFF], 12: [ON_OFF, LEVEL_CONTROL], 32: [IAS_ZONE]}
BIND_CLUSTERS.update({code: [LEVEL_CONTROL] for code in range(2, 6)})
BIND_CLUSTERS.update({code: [SCENES] for code in range(6, 12)})
BIND_CLUSTERS.update({code: [COLOR] for code in range(13, 16)})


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
            add(ep, [ON_OFF_SWITCH_CONFIGURATION])
        else:
            add(ep, [ON_OFF_SWITCH_CONFIGURATION])
            layout.button(ep, row.get("bind", 0))
    elif kind in (1, 2, 4, 28, 29, 57):
        add(ep, [ELECTRICAL_MEASUREMENT])
    elif kind == 3:
        add(ep, [TEMPERATURE])
    elif kind == 7:
        add(ep, [ANALOG_INPUT] if params.get("2", "") in ("", "0") else [TEMPERATURE])
    elif kind in (11, 15, 18, 27, 38, 39, 41, 44, 45, 48, 50):
        add(ep, [ANALOG_INPUT])
    elif kind in (12, 33, 35):
        layout.on_off(ep)
    elif kind == 14:
        add(ep, [ELECTRICAL_MEASUREMENT, ANALOG_INPUT])
    elif kind == 16 and edition == LED_EDITION:
        layout.light(ep)
    elif kind in (17, 20) and edition == LED_EDITION:
        layout.on_off(ep)
        add(ep, [ANALOG_INPUT])
    elif kind in (19, 23):
        add(ep, [TEMPERATURE])
        model = shown.get("2", "")
        if not inputs and model in HUMIDITY_MODELS:
            add(ep, [HUMIDITY])
        if not inputs and model in PRESSURE_MODELS:
            add(ep, [PRESSURE])
    elif kind == 21:
        add(ep, [TEMPERATURE, CO2])
    elif kind == 22:
        add(ep, [CO2, ANALOG_INPUT, MULTISTATE_VALUE])
    elif kind == 24:
        model = shown.get("2", "")
        if not inputs and model == "CCS811":
            add(ep, [CO2, ANALOG_INPUT])
        elif not inputs and model == "SGP40":
            add(ep, [ANALOG_INPUT])
    elif kind in (25, 26, 40, 56):
        layout.dimmer(ep)
    elif kind == 30:
        add(ep, [ELECTRICAL_MEASUREMENT, METERING, ANALOG_INPUT])
    elif kind == 42:
        add(ep, [ELECTRICAL_MEASUREMENT, METERING])
    elif kind == 31:
        add(ep, [ILLUMINANCE])
    elif kind == MODBUS:
        if edition == LED_EDITION:
            layout.on_off(ep)
        add(ep, [ANALOG_INPUT])
    elif kind == 43:
        if inputs or _int(params.get("2", "")) <= 0:
            add(ep, [ANALOG_INPUT])
    elif kind == 46:
        add(ep, [TIME])
    elif kind == 47:
        layout.on_off(ep)
        add(ep, [BINARY_VALUE])
    elif kind == 51:
        add(ep, [CO2, TEMPERATURE, HUMIDITY, MULTISTATE_VALUE, ANALOG_VALUE])
    elif kind == 52 and edition == FLOWER_EDITION:
        add(ep, [HUMIDITY])
    elif kind == 55:
        layout.on_off(ep)
        add(ep, [ANALOG_INPUT, ANALOG_VALUE])
    elif kind == 58:
        mode = _int(params.get("1", ""))
        if mode == 0:
            layout.on_off(ep)
        elif mode == 1:
            add(ep, [ANALOG_INPUT])
        elif mode == 2:
            layout.dimmer(ep, analog=False)
        elif mode == 3:
            layout.button(ep)
    elif kind == 59:
        add(ep, [ANALOG_INPUT, TEMPERATURE, HUMIDITY])
    return role


def device_layout(case):
    """{endpoint: (input cluster ids, output cluster ids)} of the case's device."""
    layout = Layout()
    edition = case.get("edition", 1)
    endpoint1_in, endpoint1_out = [BASIC], [BASIC]
    if case.get("battery"):
        endpoint1_in.append(POWER_CONFIGURATION)
        endpoint1_out.append(POWER_CONFIGURATION)
    if case.get("ota"):
        endpoint1_out.append(OTA)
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
                layout.add(ep, [MULTISTATE_VALUE])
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
    binary role (1..10), or a UART sensor in on/off mode with reporting or read access."""
    found = set()
    for row in case.get("rows", []):
        params = row.get("params", {})
        if row["row"] > 16:
            continue
        if row["type"] == 0 and 1 <= _int(row.get("role", "")) <= 10:
            found.add(row["row"])
        if row["type"] == 58 and _int(params.get("1", "")) == 0 and _int(params.get("2", "")) in (0, 1):
            found.add(row["row"])
    return found
