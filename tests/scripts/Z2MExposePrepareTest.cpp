/*
 * Tests for TZ2MExposePrepare, which turns a device's endpoint features into Zigbee2MQTT converter
 * text: fromZigbee and toZigbee converter names, expose expressions, an endpoint map, and extra
 * text blocks (requirements, includes, configure body, extra fields). Each test builds a generator
 * from a TExposeContext, calls SetEndpoint before the Add* calls for that endpoint, and then
 * compares the public fields directly instead of rendered output. Together the cases fix which
 * converters are added only once per device, how user text is escaped into single-quoted
 * JavaScript strings, and which context flags add battery, OTA or reporting-trigger entries
 * between BeginDevice and EndDevice.
 */
#include "scripts/Z2MExposePrepare.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using TList = std::vector<std::string>;

// The default context is the baseline for most tests. The "router" case below shows it yields no
// battery exposes, no OTA text and a reporting trigger.
TExposeContext Router()
{
    return TExposeContext {};
}

// Counts exact matches, so the tests can assert that a converter shared by several endpoints
// appears once and not once per endpoint.
size_t Count(const TList& list, const std::string& text)
{
    return size_t(std::count(list.begin(), list.end(), text));
}

} // namespace

TEST(Z2MExposePrepare, BeginAndEndDevice)
{
    // One row per context: the expected converter and expose lists after BeginDevice then
    // EndDevice. Ota says whether Requirements and Extra must hold the OTA lines.
    struct TCase {
        const char* Name;
        TExposeContext Context;
        TList FromZigbee;
        TList ToZigbee;
        TList Exposes;
        bool Ota;
    };
    // DeviceType 3 is expected to add the battery converter and the battery and battery_voltage
    // exposes, while keeping the trigger.
    TExposeContext psm;
    psm.DeviceType = 3;
    TExposeContext quiet;
    // With report configuration disabled, the expected ToZigbee list is empty: BeginDevice adds no
    // switch trigger.
    quiet.DisableReportCfg = true;
    TExposeContext ota;
    // A chip index together with four flash pin indexes is what this case expects to produce the
    // OTA require line and the ota field.
    ota.ChipIndex = 9;
    ota.FlashPinIndex = { 1, 2, 3, 4 };
    const TCase cases[] = {
        { "router", Router(), { "fz.ignore_basic_report" }, { "tz.zorv_switch_trigger" }, {}, false },
        { "psm", psm, { "fz.ignore_basic_report", "fz.battery" }, { "tz.zorv_switch_trigger" },
            { "e.battery()", "e.battery_voltage()" }, false },
        { "no reporting", quiet, { "fz.ignore_basic_report" }, {}, {}, false },
        { "cc26xx with flash", ota, { "fz.ignore_basic_report" }, { "tz.zorv_switch_trigger" }, {}, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TZ2MExposePrepare g(c.Context);
        g.BeginDevice();
        // EndDevice fills a caller-owned text in place. This test checks only the generator's
        // fields, so the filled text is discarded.
        std::string unused;
        g.EndDevice(unused);
        EXPECT_EQ(g.FromZigbee, c.FromZigbee);
        EXPECT_EQ(g.ToZigbee, c.ToZigbee);
        EXPECT_EQ(g.Exposes, c.Exposes);
        // Generated lines end in CRLF, and contexts without OTA must leave both Requirements and
        // Extra empty rather than holding a blank line.
        EXPECT_EQ(g.Requirements, c.Ota ? "const ota = require('zigbee-herdsman-converters/lib/ota');\r\n" : "");
        EXPECT_EQ(g.Extra, c.Ota ? "    ota: ota.zigbeeOTA,\r\n" : "");
    }
}

// Two on/off endpoints share one fz.zorv_on_off and one trigger, but each gets its own expose and
// EndpointMap entry. Endpoint N is named 'lN', so endpoint 2 maps as "l2: 2".
TEST(Z2MExposePrepare, OnOffOutputsShareConverters)
{
    TZ2MExposePrepare g(Router());
    g.BeginDevice();
    g.SetEndpoint(1);
    g.AddOnOff(1, "On/Off output", "", false);
    g.SetEndpoint(2);
    g.AddOnOff(2, "On/Off output", "", false);
    EXPECT_EQ(Count(g.FromZigbee, "fz.zorv_on_off"), 1u);
    EXPECT_EQ(Count(g.ToZigbee, "tz.zorv_switch_trigger"), 1u);
    EXPECT_EQ(g.Exposes, (TList { "e.switch().withEndpoint('l1')", "e.switch().withEndpoint('l2')" }));
    EXPECT_EQ(g.EndpointMap, (std::vector<TZ2MExposePrepare::TEntry> { { "l1: 1", 1 }, { "l2: 2", 2 } }));
}

// The description and name choose the switch form. The plain "On/Off output" text gives a bare
// switch; any other description becomes withDescription. A non-empty Name switches to
// exposes.switch().withState(name, toggle, description). An apostrophe is escaped with a
// backslash.
TEST(Z2MExposePrepare, OnOffForms)
{
    struct TCase {
        const char* Description;
        const char* Name;
        bool Toggle;
        const char* Want;
    };
    const TCase cases[] = {
        { "On/Off output", "", false, "e.switch().withEndpoint('l4')" },
        { "Pump", "", false, "e.switch().withDescription('Pump').withEndpoint('l4')" },
        { "Relay", "relay", true, "exposes.switch().withState('relay', true, 'Relay').withEndpoint('l4')" },
        { "Relay", "relay", false, "exposes.switch().withState('relay', false, 'Relay').withEndpoint('l4')" },
        { "Bob's lamp", "", false, "e.switch().withDescription('Bob\\'s lamp').withEndpoint('l4')" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Want);
        // A fresh generator per row keeps Exposes at exactly one entry. BeginDevice is skipped
        // because only the expose text is checked.
        TZ2MExposePrepare g(Router());
        g.SetEndpoint(4);
        g.AddOnOff(4, c.Description, c.Name, c.Toggle);
        ASSERT_EQ(g.Exposes.size(), 1u);
        EXPECT_EQ(g.Exposes[0], c.Want);
    }
}

// Disabling reporting removes the trigger from BeginDevice only. An on/off output or peripheral
// code 47 must still add tz.zorv_switch_trigger, and exactly once.
TEST(Z2MExposePrepare, DisabledReportingStillAddsTriggerForOutputsAndSchedules)
{
    TExposeContext quiet;
    quiet.DisableReportCfg = true;
    // Variant 0 adds the on/off output and variant 1 the peripheral, each on a new generator so
    // the counts do not carry over.
    for (int variant = 0; variant < 2; ++variant) {
        TZ2MExposePrepare g(quiet);
        g.BeginDevice();
        EXPECT_EQ(Count(g.ToZigbee, "tz.zorv_switch_trigger"), 0u);
        g.SetEndpoint(1);
        if (variant == 0)
            g.AddOnOff(1, "On/Off output", "", false);
        else
            g.AddPeripheral(1, 47);
        EXPECT_EQ(Count(g.ToZigbee, "tz.zorv_switch_trigger"), 1u) << variant;
    }
}

// Binary input type 1 is expected to give contact and type 10 water_leak. Type 11 adds nothing at
// all: no expose and no BinaryEndpoints entry. The description argument never shows in the
// exposes.
TEST(Z2MExposePrepare, BinaryInputs)
{
    TZ2MExposePrepare g(Router());
    g.SetEndpoint(3);
    g.AddBinaryInput(3, 1, "ignored");
    g.SetEndpoint(5);
    g.AddBinaryInput(5, 10, "ignored");
    g.AddBinaryInput(5, 11, "out of range");
    EXPECT_EQ(g.Exposes, (TList { "e.contact().withEndpoint('l3')", "e.water_leak().withEndpoint('l5')" }));
    // BinaryEndpoints is built as object-literal fragments, each ending in ", ", so the trailing
    // separator is expected here.
    EXPECT_EQ(g.BinaryEndpoints, "'l3': 'contact', 'l5': 'water_leak', ");
    // Both accepted inputs share one fz.zorv_on_off. The rejected type 11 adds no converter
    // either.
    EXPECT_EQ(g.FromZigbee, (TList { "fz.zorv_on_off" }));
}

// Access "W" and "*" give ea.STATE_SET and add the toZigbee converter; "R", "r" and "" stay
// read-only. The unit picks a predefined expose when no name is given: "C" gives temperature and
// "Pa" gives pressure in hPa. With an unknown or empty unit and no name, the numeric is named
// after the endpoint ('l5') and has no withEndpoint. A given name, or the "Hz" unit, gives a named
// numeric with withEndpoint.
TEST(Z2MExposePrepare, AnalogValues)
{
    struct TCase {
        const char* Access;
        const char* Name;
        const char* Description;
        const char* Unit;
        const char* Want;
        bool ToZigbee;
        // Expected Includes text. Humidity and pressure share one include file, while illuminance
        // has its own.
        const char* Includes;
    };
    const TCase cases[] = {
        { "R", "", "", "V", "e.voltage().withEndpoint('l5')", false, "" },
        { "W", "", "", "C", "e.temperature().withAccess(ea.STATE_SET).withEndpoint('l5')", true, "" },
        { "", "", "", "%", "e.humidity().withEndpoint('l5')", false, "zorv_exposes_humidity_pressure.js\r\n" },
        { "r", "", "Air", "Pa", "e.pressure().withUnit('hPa').withEndpoint('l5')", false,
            "zorv_exposes_humidity_pressure.js\r\n" },
        { "R", "", "", "lx",
            "e.illuminance().withUnit('lx').withDescription('Measured illuminance').withEndpoint('l5')", false,
            "zorv_exposes_illuminance.js\r\n" },
        { "*", "", "", "A", "e.current().withAccess(ea.STATE_SET).withEndpoint('l5')", true, "" },
        { "R", "", "", "Wh", "e.energy().withEndpoint('l5')", false, "" },
        { "R", "", "", "W", "e.power().withEndpoint('l5')", false, "" },
        { "R", "", "", "pf", "e.power_factor().withEndpoint('l5')", false, "" },
        { "W", "", "Mains", "Hz",
            "exposes.numeric('frequency', ea.STATE_SET).withDescription('Mains').withUnit('Hz').withEndpoint('l5')",
            true, "" },
        { "R", "", "", "", "exposes.numeric('l5', ea.STATE)", false, "" },
        { "R", "", "Level", "mm", "exposes.numeric('l5', ea.STATE).withDescription('Level').withUnit('mm')", false,
            "" },
        { "W", "depth", "Depth", "m",
            "exposes.numeric('depth', ea.STATE_SET).withDescription('Depth').withUnit('m').withEndpoint('l5')", true,
            "" },
        { "r", "x", "It's \"deep\"", "m",
            "exposes.numeric('x', ea.STATE).withDescription('It\\'s \\\"deep\\\"').withUnit('m').withEndpoint('l5')",
            false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Want);
        TZ2MExposePrepare g(Router());
        g.SetEndpoint(5);
        g.AddAnalogValue(5, c.Access, c.Name, c.Description, c.Unit);
        EXPECT_EQ(g.Exposes, TList { c.Want });
        // Each analog value is expected to add fz.zorv_switch_analog_input, whatever its access;
        // only writable access adds the tz converter.
        EXPECT_EQ(g.FromZigbee, TList { "fz.zorv_switch_analog_input" });
        EXPECT_EQ(Count(g.ToZigbee, "tz.zorv_switch_analog_input"), c.ToZigbee ? 1u : 0u);
        EXPECT_EQ(g.Includes, c.Includes);
    }
}

// Engineering unit codes are expected to map as follows. Code 5 gives the voltage expose. Code 17
// gives a unitless numeric captioned "Counter", or the given description in its place. Code 12
// keeps the "kg" unit.
TEST(Z2MExposePrepare, EngUnitValueUsesZigbee2MqttColumn)
{
    TZ2MExposePrepare g(Router());
    g.SetEndpoint(2);
    g.AddEngUnitValue(2, "R", 5, ""); // voltage
    g.AddEngUnitValue(2, "R", 17, ""); // counter: no Zigbee2MQTT name, no symbol
    g.AddEngUnitValue(2, "W", 17, "Pulses");
    g.AddEngUnitValue(2, "R", 12, ""); // weight: symbol kept
    // Codes 0 and 20 are expected to add no expose, which the four-entry list below confirms.
    g.AddEngUnitValue(2, "R", 0, "none");
    g.AddEngUnitValue(2, "R", 20, "none");
    EXPECT_EQ(g.Exposes,
        (TList { "e.voltage().withEndpoint('l2')", "exposes.numeric('l2', ea.STATE).withDescription('Counter')",
            "exposes.numeric('l2', ea.STATE_SET).withDescription('Pulses')",
            "exposes.numeric('l2', ea.STATE).withDescription('Weight').withUnit('kg')" }));
}

// A button and two UART calls on separate endpoints still produce one text 'action' expose. The
// second endpoint adds only its config spread. EndpointMap gains a single "action: 1" entry, and
// the config and UART converters are each added once.
TEST(Z2MExposePrepare, ButtonThenUartKeepsOneActionExpose)
{
    TZ2MExposePrepare g(Router());
    g.SetEndpoint(17);
    g.AddOnOff(17, "On/Off output", "", false);
    g.AddMultistateInput(17, 0, false, 0);
    g.SetEndpoint(18);
    g.AddMultistateInput(18, 0, true, 0);
    g.AddUart(18);
    g.AddUart(18);
    EXPECT_EQ(g.Exposes,
        (TList { "e.switch().withEndpoint('l17')",
            "exposes.text('action', ea.STATE_SET).withDescription('button clicks or data from/to UART')",
            "...zorv_on_off_config_exposes('l18')" }));
    EXPECT_EQ(g.EndpointMap.back(), (TZ2MExposePrepare::TEntry { "action: 1", 1 }));
    EXPECT_EQ(Count(g.FromZigbee, "fz.zorv_on_off_config"), 1u);
    EXPECT_EQ(Count(g.ToZigbee, "tz.zorv_switch_uart"), 1u);
}

// Reversing the order (UART first, then button) must also leave a single action expose.
TEST(Z2MExposePrepare, UartWithoutButtonAddsTextActionOnce)
{
    TZ2MExposePrepare g(Router());
    g.SetEndpoint(3);
    g.AddUart(3);
    g.AddMultistateInput(3, 0, false, 0);
    EXPECT_EQ(g.Exposes,
        TList { "exposes.text('action', ea.STATE_SET).withDescription('button clicks or data from/to UART')" });
}

// Kind selects the expose and its fromZigbee converter, for example 9 gives temperature and 13
// gives co2. A bound of -999 omits withValueMin or withValueMax. Other bounds print with at least
// one decimal, so 125 becomes 125.0 and -40.125 stays as is. The name "cpu" turns temperature into
// cpu_temperature with property 'temperature'.
TEST(Z2MExposePrepare, Sensors)
{
    struct TCase {
        int Kind;
        const char* Name;
        double Min, Max;
        const char* Want;
        const char* From;
    };
    const TCase cases[] = {
        { 9, "", -999, -999, "e.temperature().withEndpoint('l6')", "fz.temperature" },
        { 9, "cpu", -40.125, 125,
            "e.cpu_temperature().withProperty('temperature').withValueMin(-40.125).withValueMax(125.0).withEndpoint('"
            "l6')",
            "fz.temperature" },
        { 10, "", 0, 100, "e.humidity().withValueMin(0.0).withValueMax(100.0).withEndpoint('l6')", "fz.zorv_humidity" },
        { 11, "", -999, -999, "e.pressure().withUnit('hPa').withEndpoint('l6')", "fz.zorv_pressure" },
        { 12, "", -999, -999,
            "e.illuminance().withUnit('lx').withDescription('Measured illuminance').withEndpoint('l6')",
            "fz.zorv_illuminance" },
        { 13, "", -999, 100, "e.co2().withValueMax(100.0).withEndpoint('l6')", "fz.co2" },
        { 14, "", 0.5, -999, "e.co().withValueMin(0.5).withEndpoint('l6')", "fz.co" },
        { 15, "", -999, -999, "e.pm25().withEndpoint('l6')", "fz.pm25" },
        { 16, "", -999, -999, "e.current().withAccess(ea.STATE).withEndpoint('l6')", "fz.electrical_measurement" },
        { 19, "", -999, -999, "e.energy().withUnit('kWh').withAccess(ea.STATE).withEndpoint('l6')", "fz.metering" },
        { 21, "", -999, -999, "e.voltage().withAccess(ea.STATE).withEndpoint('l6')", "fz.electrical_measurement" },
        { 23, "", -999, -999,
            "exposes.numeric('frequency', ea.STATE).withUnit('Hz').withDescription('Frequency').withEndpoint('l6')",
            "fz.electrical_measurement" },
        { 24, "", -999, -999, "e.power_factor().withUnit('%').withAccess(ea.STATE).withEndpoint('l6')", "fz.electrical_measurement" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Want);
        TZ2MExposePrepare g(Router());
        g.SetEndpoint(6);
        g.AddSensor(6, c.Kind, c.Name, false, c.Min, c.Max);
        EXPECT_EQ(g.Exposes, TList { c.Want });
        EXPECT_EQ(g.FromZigbee, TList { c.From });
    }
    // Kinds 8 and 25 lie outside the mapped range and must add no expose, even without
    // SetEndpoint.
    TZ2MExposePrepare g(Router());
    g.AddSensor(6, 8, "", false, 0, 0);
    g.AddSensor(6, 25, "", false, 0, 0);
    EXPECT_TRUE(g.Exposes.empty());
}

// Dimmer, colour and colour-temperature lights add the light require line and the configure call
// once for the device. The expected converter order is fixed, starting with the analog-input
// converters the level control brings. Both colour exposes remove color_temp_startup.
TEST(Z2MExposePrepare, LightsAddConvertersAndRequirementsOnce)
{
    TZ2MExposePrepare g(Router());
    g.SetEndpoint(1);
    g.AddLevelControl(1, 0, false, "Dimmer");
    g.AddColorLight(2);
    g.AddColorTempLight(3);
    EXPECT_EQ(g.Exposes,
        (TList { "e.light_brightness().withDescription('Dimmer').withEndpoint('l1')",
            "e.light_brightness_colortemp_colorxy().removeFeature('color_temp_startup').withEndpoint('l2')",
            "e.light_brightness_colortemp().removeFeature('color_temp_startup').withEndpoint('l3')" }));
    EXPECT_EQ(g.Requirements, "const light = require('zigbee-herdsman-converters/lib/light');\r\n");
    EXPECT_EQ(g.ConfigureBody, "      await light.configure(device, coordinatorEndpoint, logger, true);\r\n");
    EXPECT_EQ(g.FromZigbee,
        (TList { "fz.zorv_switch_analog_input", "fz.brightness", "fz.zorv_on_off", "fz.color_colortemp" }));
    EXPECT_EQ(g.ToZigbee,
        (TList { "tz.on_off", "tz.zorv_switch_analog_input", "tz.zorv_switch_light_brightness",
            "tz.light_color_colortemp" }));
    EXPECT_EQ(
        g.EndpointMap, (std::vector<TZ2MExposePrepare::TEntry> { { "l1: 1", 1 }, { "l2: 2", 2 }, { "l3: 3", 3 } }));
}

// Enum items are split on '|' and trimmed, and empty items are dropped, so " off | on||auto "
// gives three items. Empty items still yield an empty array and an empty description call.
TEST(Z2MExposePrepare, EnumItemsAreTrimmedAndQuoted)
{
    TZ2MExposePrepare g(Router());
    g.SetEndpoint(7);
    g.AddEnum(7, "mode", "Mode", " off | on||auto ");
    g.AddEnum(7, "x", "", "");
    EXPECT_EQ(g.Exposes,
        (TList { "exposes.enum('mode', ea.STATE_SET, ['off', 'on', 'auto']).withEndpoint('l7').withDescription('Mode')",
            "exposes.enum('x', ea.STATE_SET, []).withEndpoint('l7').withDescription('')" }));
}

// Edition changes the result for the same peripheral code. Code 16 adds nothing in edition 1 but a
// colour light in edition 2. Code 18 in edition 2 adds an endpoint-named LED count numeric before
// the text expose. Codes 14 and 60 add nothing.
TEST(Z2MExposePrepare, Peripherals)
{
    struct TCase {
        uint8_t Edition;
        int Code;
        TList Exposes;
        const char* Includes;
    };
    const TCase cases[] = {
        { 1, 14, {}, "" },
        { 1, 16, {}, "" },
        { 2, 16, { "e.light_brightness_colorxy().withEndpoint('l2')" }, "" },
        { 2, 17, { "zorv_pattern_control('l2')" }, "zorv_exposes_led_pattern.js\r\n" },
        { 2, 20, { "exposes.switch().withState('state', false, 'Brightness auto-change').withEndpoint('l2')" }, "" },
        { 2, 34, { "zorv_pattern_shortcut('l2')" }, "zorv_exposes_led_shortcut.js\r\n" },
        { 1, 18,
            { "exposes.text('set_display_text', ea.ALL).withDescription('Set display (text)').withEndpoint('l2')" },
            "" },
        { 2, 18,
            { "exposes.numeric('l2', ea.ALL).withDescription('LED count')",
                "exposes.text('set_display_text', ea.ALL).withDescription('Set display (text)').withEndpoint('l2')" },
            "" },
        { 1, 46,
            { "exposes.text('timeText', ea.STATE).withDescription('RTC time').withEndpoint('l2')",
                "exposes.enum('timeSync', ea.SET, ['SYNC']).withDescription('Synchronize time with "
                "host').withEndpoint('l2')" },
            "zorv_exposes_time.js\r\n" },
        { 1, 47,
            { "exposes.text('schedule', ea.ALL).withDescription('Cron schedule like 0 */2 * * * *').withEndpoint('l2')",
                "exposes.numeric('on_time', ea.STATE_SET).withEndpoint('l2').withUnit('sec').withDescription('On "
                "time')",
                "exposes.text('error', ea.STATE).withDescription('Error code').withEndpoint('l2')",
                "exposes.binary('outOfService', ea.STATE, true, false).withDescription('Out of "
                "service').withEndpoint('l2')",
                "exposes.binary('state', ea.STATE, true, false).withDescription('On/off state').withEndpoint('l2')" },
            "" },
        { 1, 60, {}, "" },
    };
    for (const auto& c : cases) {
        // Edition and code together identify a row, since code 16 and code 18 appear under both
        // editions.
        SCOPED_TRACE(std::to_string(c.Edition) + "/" + std::to_string(c.Code));
        TExposeContext ctx;
        ctx.Edition = c.Edition;
        TZ2MExposePrepare g(ctx);
        g.SetEndpoint(2);
        g.AddPeripheral(2, c.Code);
        EXPECT_EQ(g.Exposes, c.Exposes);
        EXPECT_EQ(g.Includes, c.Includes);
    }
}

// Peripheral 46 adds the endpoint lookup and time-sync call once per endpoint, in the order
// endpoints first appear (12 before 3). Adding it twice on endpoint 12 repeats nothing, and the
// include and fz.zorv_time stay single.
TEST(Z2MExposePrepare, RtcConfigureLinesOncePerEndpoint)
{
    TZ2MExposePrepare g(Router());
    g.SetEndpoint(12);
    g.AddPeripheral(12, 46);
    g.AddPeripheral(12, 46);
    g.SetEndpoint(3);
    g.AddPeripheral(3, 46);
    EXPECT_EQ(g.ConfigureBody,
        "      const endpoint12 = device.getEndpoint(12);\r\n"
        "      await tz.zorv_time_sync.convertSet(endpoint12);\r\n"
        "      const endpoint3 = device.getEndpoint(3);\r\n"
        "      await tz.zorv_time_sync.convertSet(endpoint3);\r\n");
    EXPECT_EQ(g.Includes, "zorv_exposes_time.js\r\n");
    EXPECT_EQ(Count(g.FromZigbee, "fz.zorv_time"), 1u);
}
