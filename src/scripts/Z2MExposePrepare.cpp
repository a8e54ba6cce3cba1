/*
 * Builds the pieces of a Zigbee2MQTT converter for one device as the base class's callbacks
 * arrive. Each Add call appends converter names to FromZigbee and ToZigbee and expression text to
 * Exposes, and some add lines to Requirements, ConfigureBody, Includes or the endpoint map.
 * Converter names and map entries are deduplicated with ASCII case folding, keeping the first
 * spelling and position, while most exposes are simply appended. SetEndpoint stores EndpointName
 * and EndpointSuffix, which later Add calls read, so it must come before the calls for that
 * endpoint.
 */
#include "scripts/Z2MExposePrepare.h"

#include "scripts/ScriptText.h"
#include "support/StrUtils.h"

#include <algorithm>

namespace
{

// Multistate inputs and UART share the action property: AddMultistateInput adds this list of
// clicks once, and AddUart swaps it in place for the text expose.
const char* const ActionExpose = "e.action(['single', 'double', 'triple', 'hold', 'release'])";
const char* const UartExpose
    = "exposes.text('action', ea.STATE_SET).withDescription('button clicks or data from/to UART')";

// The converters publish lux; older libraries show this preset as a raw value without a unit.
const char* const IlluminanceExpose = "e.illuminance().withUnit('lx').withDescription('Measured illuminance')";

// Indexed by binaryKind - 1, so kind 1 is "contact" and kind 4 "occupancy".
const char* const BinaryInputNames[10] = { "contact", "gas", "noise_detected", "occupancy", "presence", "smoke", "sos",
    "tamper", "vibration", "water_leak" };

// Folds only A to Z (adding 32 gives the lower-case letter); other bytes must be equal, so
// "Fz.Battery" matches "fz.battery".
bool SameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
        return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
    });
}

// EscapeJs escapes the single quote, so user text cannot close the literal early.
std::string Quoted(const std::string& text)
{
    return "'" + EscapeJs(text) + "'";
}

} // namespace

TZ2MExposePrepare::TZ2MExposePrepare(const TExposeContext& context)
    : TCustomExposePrepare(context)
{
    TemplateExt = ".js";
}

// A linear scan; the list keeps first-added order and the first spelling of each name.
void TZ2MExposePrepare::AddUnique(std::vector<std::string>& list, const std::string& text)
{
    for (const auto& item : list)
        if (SameText(item, text))
            return;
    list.push_back(text);
}

// Duplicates are found by text alone; a later entry with the same text keeps the first entry's
// object.
void TZ2MExposePrepare::AddUniqueMap(const std::string& text, int object)
{
    for (const auto& item : EndpointMap)
        if (SameText(item.first, text))
            return;
    EndpointMap.emplace_back(text, object);
}

bool TZ2MExposePrepare::HasExpose(const std::string& text) const
{
    return std::any_of(Exposes.begin(), Exposes.end(), [&](const std::string& e) { return SameText(e, text); });
}

void TZ2MExposePrepare::AddBrightnessConverters()
{
    AddUnique(FromZigbee, "fz.zorv_switch_analog_input");
    AddUnique(FromZigbee, "fz.brightness");
    AddUnique(FromZigbee, "fz.zorv_on_off");
    AddUnique(ToZigbee, "tz.on_off");
    AddUnique(ToZigbee, "tz.zorv_switch_analog_input");
    AddUnique(ToZigbee, "tz.zorv_switch_light_brightness");
}

void TZ2MExposePrepare::AddColorConverters()
{
    AddUnique(FromZigbee, "fz.color_colortemp");
    AddUnique(ToZigbee, "tz.light_color_colortemp");
    // The require line and the configure call are added once per device; both checks are substring
    // searches for "light" in the text built so far.
    if (Requirements.find("light") == std::string::npos)
        Requirements += std::string("const light = require('zigbee-herdsman-converters/lib/light');") + CrLf;
    if (ConfigureBody.find("light") == std::string::npos)
        ConfigureBody += std::string("      await light.configure(device, coordinatorEndpoint, logger, true);") + CrLf;
}

void TZ2MExposePrepare::BeginDevice()
{
    AddUnique(FromZigbee, "fz.ignore_basic_report");
    // e.battery() is added when the device starts and e.battery_voltage() in EndDevice, so the two
    // enclose every expose added in between.
    if (IsBattery) {
        Exposes.push_back("e.battery()");
        AddUnique(FromZigbee, "fz.battery");
    }
    // With bit 0 of ExposeFlags clear, the trigger converter is registered even when no on/off
    // output adds it.
    if (!(ExposeFlags & 1))
        AddUnique(ToZigbee, "tz.zorv_switch_trigger");
}

void TZ2MExposePrepare::EndDevice(std::string&)
{
    if (IsBattery)
        Exposes.push_back("e.battery_voltage()");
    // OTA support needs both the module require and the ota field placed in Extra.
    if (HasOta) {
        Requirements += std::string("const ota = require('zigbee-herdsman-converters/lib/ota');") + CrLf;
        Extra += std::string("    ota: ota.zigbeeOTA,") + CrLf;
    }
}

// For ep 3 this gives "l3", ".withEndpoint('l3')" and the map entry "l3: 3" with object 3; a
// repeated SetEndpoint(3) adds no second entry.
void TZ2MExposePrepare::SetEndpoint(int ep)
{
    TCustomExposePrepare::SetEndpoint(ep);
    EndpointName = "l" + std::to_string(ep);
    EndpointSuffix = ".withEndpoint('" + EndpointName + "')";
    AddUniqueMap(EndpointName + ": " + std::to_string(ep), ep);
}

// The endpoint comes from EndpointSuffix of the last SetEndpoint; with name "relay" and toggle
// true the expose is "exposes.switch().withState('relay', true, ...)".
void TZ2MExposePrepare::AddOnOff(int, const std::string& description, const std::string& name, bool toggle)
{
    AddUnique(FromZigbee, "fz.zorv_on_off");
    AddUnique(ToZigbee, "tz.on_off");
    AddUnique(ToZigbee, "tz.zorv_switch_trigger");
    std::string expr;
    if (!name.empty()) {
        expr = "exposes.switch().withState(" + Quoted(name) + ", " + (toggle ? "true" : "false") + ", "
            + Quoted(description) + ")";
    } else {
        expr = "e.switch()";
        // The text "On/Off output" is not attached; any other description is.
        if (description != "On/Off output")
            expr += ".withDescription(" + Quoted(description) + ")";
    }
    Exposes.push_back(expr + EndpointSuffix);
}

void TZ2MExposePrepare::AddBinaryInput(int, int binaryKind, const std::string&)
{
    // A kind outside 1 to 10 adds nothing at all, not even the converter.
    if (binaryKind < 1 || binaryKind > 10)
        return;
    const std::string name = BinaryInputNames[binaryKind - 1];
    AddUnique(FromZigbee, "fz.zorv_on_off");
    Exposes.push_back("e." + name + "()" + EndpointSuffix);
    // Builds an object body entry by entry, e.g. "'l2': 'contact', ", each entry ending with a
    // comma and a space.
    BinaryEndpoints += "'" + EndpointName + "': '" + name + "', ";
}

void TZ2MExposePrepare::AddAnalogValue(
    int, const std::string& access, const std::string& name, const std::string& description, const std::string& unit)
{
    if (unit == "%" || unit == "Pa")
        AddInclude("zorv_exposes_humidity_pressure.js");
    else if (unit == "lx")
        AddInclude("zorv_exposes_illuminance.js");
    // Only an empty access, "R" or "r" is read-only; any other text, such as "RW", gives
    // ea.STATE_SET.
    const std::string accessExpr = (access.empty() || access == "R" || access == "r") ? "ea.STATE" : "ea.STATE_SET";
    // Known units pick a preset whose description is dropped, with Pa shown in hPa; Hz and any
    // other unit build a numeric expose that carries access, description and unit.
    std::string expr;
    std::string displayUnit;
    bool keepsDescription = false;
    bool accessInExpr = false;
    bool withSuffix = true;
    if (unit == "V")
        expr = "e.voltage()";
    else if (unit == "C")
        expr = "e.temperature()";
    else if (unit == "%")
        expr = "e.humidity()";
    else if (unit == "Pa")
        expr = "e.pressure()", displayUnit = "hPa";
    else if (unit == "lx")
        expr = IlluminanceExpose;
    else if (unit == "A")
        expr = "e.current()";
    else if (unit == "Wh")
        expr = "e.energy()";
    else if (unit == "W")
        expr = "e.power()";
    else if (unit == "Hz") {
        expr = "exposes.numeric('frequency', " + accessExpr + ")";
        keepsDescription = true, displayUnit = unit, accessInExpr = true;
    } else if (unit == "pf")
        expr = "e.power_factor()";
    else {
        // Without a name the property is the endpoint name and the suffix is left off: unit "kg",
        // access "W" and description "Load" on endpoint 2 give "exposes.numeric('l2',
        // ea.STATE_SET).withDescription('Load').withUnit('kg')".
        const std::string property = name.empty() ? EndpointName : name;
        withSuffix = !name.empty();
        expr = "exposes.numeric(" + Quoted(property) + ", " + accessExpr + ")";
        keepsDescription = true, displayUnit = unit, accessInExpr = true;
    }
    if (expr.empty())
        return;
    AddUnique(FromZigbee, "fz.zorv_switch_analog_input");
    // The to-Zigbee converter is added only for "W" or "*", not for every access that yields
    // ea.STATE_SET.
    if (access == "W" || access == "*")
        AddUnique(ToZigbee, "tz.zorv_switch_analog_input");
    // Presets start read-only, so only writable ones get withAccess; numeric exposes already carry
    // the access in their constructor.
    if (!accessInExpr && accessExpr != "ea.STATE")
        expr += ".withAccess(" + accessExpr + ")";
    if (keepsDescription && !description.empty())
        expr += ".withDescription(" + Quoted(description) + ")";
    if (!displayUnit.empty())
        expr += ".withUnit(" + Quoted(displayUnit) + ")";
    if (withSuffix)
        expr += EndpointSuffix;
    Exposes.push_back(expr);
}

void TZ2MExposePrepare::AddEngUnitValue(int ep, const std::string& access, int unitRow, const std::string& description)
{
    // When the row gives no unit, nothing is added.
    const TEngUnit* unit = EngUnitRow(unitRow);
    if (!unit)
        return;
    // The caption stands in for an empty description; a unit whose symbol is not shown passes an
    // empty unit, which takes the generic numeric branch and gets no withUnit.
    AddAnalogValue(ep, access, std::string(unit->PropertyName),
        description.empty() ? std::string(unit->Caption) : description,
        unit->NoSymbol ? std::string() : std::string(unit->Symbol));
}

void TZ2MExposePrepare::AddMultistateInput(int ep, int, bool withConfig, int)
{
    // The map entry comes from ep, but the config expose below uses EndpointName from the last
    // SetEndpoint.
    AddUniqueMap("l" + std::to_string(ep) + ": " + std::to_string(ep), ep);
    AddUnique(FromZigbee, "fz.zorv_multistate_action");
    if (withConfig) {
        AddUnique(FromZigbee, "fz.zorv_on_off_config");
        AddUnique(ToZigbee, "tz.zorv_on_off_config");
    }
    // One action expose serves every multistate input, and none is added once AddUart has put the
    // text expose in its place.
    if (!HasExpose(ActionExpose) && !HasExpose(UartExpose))
        Exposes.push_back(ActionExpose);
    if (withConfig)
        Exposes.push_back("...zorv_on_off_config_exposes('" + EndpointName + "')");
}

void TZ2MExposePrepare::AddLevelControl(int, int, bool, const std::string& description)
{
    AddBrightnessConverters();
    std::string expr = "e.light_brightness()";
    if (!description.empty())
        expr += ".withDescription(" + Quoted(description) + ")";
    Exposes.push_back(expr + EndpointSuffix);
}

// The light is tied to ep directly rather than to EndpointSuffix, and color_temp_startup is
// removed from the preset's features.
void TZ2MExposePrepare::AddColorLightExpose(int ep, const std::string& lightExpose)
{
    AddUniqueMap("l" + std::to_string(ep) + ": " + std::to_string(ep), ep);
    AddBrightnessConverters();
    AddColorConverters();
    Exposes.push_back(lightExpose + ".removeFeature('color_temp_startup').withEndpoint('l" + std::to_string(ep) + "')");
}

void TZ2MExposePrepare::AddColorLight(int ep)
{
    AddColorLightExpose(ep, "e.light_brightness_colortemp_colorxy()");
}

void TZ2MExposePrepare::AddColorTempLight(int ep)
{
    AddColorLightExpose(ep, "e.light_brightness_colortemp()");
}

void TZ2MExposePrepare::AddSensor(
    int, int kind, const std::string& name, bool standardOnly, double minValue, double maxValue)
{
    struct TRow {
        const char* FromZigbee;
        const char* Expression;
        const char* Include;
        bool WithSuffix;
    };
    static const TRow rows[16] = {
        { "fz.temperature", "e.temperature()", nullptr, true },
        { "fz.zorv_humidity", "e.humidity()", "zorv_exposes_humidity_pressure.js", true },
        { "fz.zorv_pressure", "e.pressure().withUnit('hPa')", "zorv_exposes_humidity_pressure.js", true },
        { "fz.zorv_illuminance", IlluminanceExpose, "zorv_exposes_illuminance.js", true },
        { "fz.co2", "e.co2()", nullptr, true },
        { "fz.co", "e.co()", nullptr, true },
        { "fz.pm25", "e.pm25()", nullptr, true },
        { "fz.electrical_measurement", "e.current().withAccess(ea.STATE)", nullptr, true },
        { "fz.electrical_measurement", "e.voltage().withAccess(ea.STATE)", nullptr, true },
        { "fz.electrical_measurement", "e.power().withAccess(ea.STATE)", nullptr, true },
        { "fz.metering", "e.energy().withUnit('kWh').withAccess(ea.STATE)", nullptr, true },
        { "fz.electrical_measurement", "e.current().withAccess(ea.STATE)", nullptr, true },
        { "fz.electrical_measurement", "e.voltage().withAccess(ea.STATE)", nullptr, true },
        { "fz.electrical_measurement", "e.power().withAccess(ea.STATE)", nullptr, true },
        { "fz.electrical_measurement",
            "exposes.numeric('frequency', ea.STATE).withUnit('Hz').withDescription('Frequency')", nullptr, true },
        // The device reports the power factor in hundredths; only older libraries give the preset a unit.
        { "fz.electrical_measurement", "e.power_factor().withUnit('%').withAccess(ea.STATE)", nullptr, true },
    };
    // Kinds 9 to 24 map to rows 0 to 15, e.g. kind 17 to row 8, the voltage expose; other kinds
    // and standard-only sensors add nothing.
    if (standardOnly || kind < 9 || kind > 24)
        return;
    const TRow& row = rows[kind - 9];
    AddUnique(FromZigbee, row.FromZigbee);
    std::string expr = row.Expression;
    // A kind-9 sensor named "cpu" is shown as CPU temperature but still published under the
    // temperature property.
    if (kind == 9 && name == "cpu")
        expr = "e.cpu_temperature().withProperty('temperature')";
    if (row.Include)
        AddInclude(row.Include);
    // Bounds equal to NotSet are left out; others come before the endpoint suffix, e.g. -40 gives
    // ".withValueMin(-40.0)".
    if (minValue != NotSet)
        expr += ".withValueMin(" + FormatFloat3(minValue) + ")";
    if (maxValue != NotSet)
        expr += ".withValueMax(" + FormatFloat3(maxValue) + ")";
    if (row.WithSuffix)
        expr += EndpointSuffix;
    Exposes.push_back(expr);
}

void TZ2MExposePrepare::AddUart(int)
{
    // UART data always uses the fixed entry "action: 1", whatever ep is.
    AddUniqueMap("action: 1", 1);
    AddUnique(FromZigbee, "fz.zorv_switch_uart");
    AddUnique(ToZigbee, "tz.zorv_switch_uart");
    // Replacing in place keeps the action's position in Exposes, and the return skips the append
    // below.
    for (auto& e : Exposes)
        if (SameText(e, ActionExpose)) {
            e = UartExpose;
            return;
        }
    if (!HasExpose(UartExpose))
        Exposes.push_back(UartExpose);
}

void TZ2MExposePrepare::AddEnum(int, const std::string& name, const std::string& description, const std::string& items)
{
    std::string joined;
    // Items are split at "|", passed through TrimBlanks and quoted, with empty ones skipped:
    // "On|Off||Auto" gives "'On', 'Off', 'Auto'".
    for (const auto& raw : SplitText(items, "|")) {
        const std::string item = TrimBlanks(raw);
        if (item.empty())
            continue;
        if (!joined.empty())
            joined += ", ";
        joined += Quoted(item);
    }
    Exposes.push_back("exposes.enum(" + Quoted(name) + ", ea.STATE_SET, [" + joined + "])" + EndpointSuffix
        + ".withDescription(" + Quoted(description) + ")");
}

void TZ2MExposePrepare::AddInclude(const std::string& fileName)
{
    // One file name per CR LF line; a name already found as a substring of the list is not added
    // again.
    if (Includes.find(fileName) == std::string::npos)
        Includes += fileName + CrLf;
}

void TZ2MExposePrepare::AddPeripheral(int, int typeCode)
{
    // Edition 2 adds its LED and light exposes first, and the switch below runs for every edition,
    // so type 18 in edition 2 gets both the LED count and the display text expose.
    if (Edition == 2) {
        switch (typeCode) {
        case 16:
            AddUnique(FromZigbee, "fz.zorv_switch_analog_input");
            AddUnique(FromZigbee, "fz.brightness");
            AddUnique(FromZigbee, "fz.zorv_on_off");
            AddUnique(FromZigbee, "fz.color_colortemp");
            AddUnique(ToZigbee, "tz.on_off");
            AddUnique(ToZigbee, "tz.zorv_switch_analog_input");
            AddUnique(ToZigbee, "tz.zorv_switch_light_brightness");
            AddUnique(ToZigbee, "tz.light_color");
            Exposes.push_back("e.light_brightness_colorxy()" + EndpointSuffix);
            break;
        case 17:
        case 20:
        case 34:
            AddUnique(FromZigbee, "fz.zorv_switch_analog_input");
            AddUnique(FromZigbee, "fz.zorv_on_off");
            AddUnique(ToZigbee, "tz.on_off");
            AddUnique(ToZigbee, "tz.zorv_switch_analog_input");
            if (typeCode == 17) {
                AddInclude("zorv_exposes_led_pattern.js");
                Exposes.push_back("zorv_pattern_control('" + EndpointName + "')");
            } else if (typeCode == 20) {
                Exposes.push_back(
                    "exposes.switch().withState('state', false, 'Brightness auto-change')" + EndpointSuffix);
            } else {
                AddInclude("zorv_exposes_led_shortcut.js");
                Exposes.push_back("zorv_pattern_shortcut('" + EndpointName + "')");
            }
            break;
        case 18:
            // The LED count is a numeric property named after the endpoint, such as 'l4', without
            // a withEndpoint suffix.
            Exposes.push_back("exposes.numeric('" + EndpointName + "', ea.ALL).withDescription('LED count')");
            break;
        default:
            break;
        }
    }
    switch (typeCode) {
    case 14:
        AddUnique(ToZigbee, "tz.zorv_acs712_command");
        break;
    case 18:
        AddUnique(ToZigbee, "tz.zorv_set_display_value");
        AddUnique(ToZigbee, "tz.zorv_set_display_text");
        Exposes.push_back(
            "exposes.text('set_display_text', ea.ALL).withDescription('Set display (text)')" + EndpointSuffix);
        break;
    case 22:
        AddUnique(ToZigbee, "tz.zorv_senseair_calibration");
        break;
    case 46: {
        AddUnique(FromZigbee, "fz.zorv_time");
        Exposes.push_back("exposes.text('timeText', ea.STATE).withDescription('RTC time')" + EndpointSuffix);
        Exposes.push_back("exposes.enum('timeSync', ea.SET, ['SYNC']).withDescription('Synchronize time with host')"
            + EndpointSuffix);
        AddInclude("zorv_exposes_time.js");
        // The two configure lines fetch endpoint _sEpNum_ and call the zorv_time_sync converter on
        // it; _sEpNum_ becomes EndpointText, and identical lines are added only once.
        std::string lines = std::string("      const endpoint_sEpNum_ = device.getEndpoint(_sEpNum_);") + CrLf
            + "      await tz.zorv_time_sync.convertSet(endpoint_sEpNum_);" + CrLf;
        lines = ReplaceAll(lines, "_sEpNum_", EndpointText);
        if (ConfigureBody.find(lines) == std::string::npos)
            ConfigureBody += lines;
        break;
    }
    case 47:
        AddUnique(FromZigbee, "fz.zorv_schedule");
        AddUnique(ToZigbee, "tz.zorv_schedule1");
        AddUnique(ToZigbee, "tz.zorv_schedule2");
        AddUnique(ToZigbee, "tz.on_off");
        AddUnique(ToZigbee, "tz.zorv_switch_trigger");
        Exposes.push_back(
            "exposes.text('schedule', ea.ALL).withDescription('Cron schedule like 0 */2 * * * *')" + EndpointSuffix);
        Exposes.push_back("exposes.numeric('on_time', ea.STATE_SET)" + EndpointSuffix
            + ".withUnit('sec').withDescription('On time')");
        Exposes.push_back("exposes.text('error', ea.STATE).withDescription('Error code')" + EndpointSuffix);
        Exposes.push_back(
            "exposes.binary('outOfService', ea.STATE, true, false).withDescription('Out of service')" + EndpointSuffix);
        Exposes.push_back(
            "exposes.binary('state', ea.STATE, true, false).withDescription('On/off state')" + EndpointSuffix);
        break;
    case 51:
        AddUnique(ToZigbee, "tz.zorv_scd40_command");
        AddUnique(ToZigbee, "tz.zorv_scd40_set_env_value");
        break;
    case 55:
        AddUnique(ToZigbee, "tz.zorv_hx711_scale_factor");
        break;
    default:
        break;
    }
}
