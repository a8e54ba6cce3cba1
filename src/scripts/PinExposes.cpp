/*
 * Maps one active pin row, by its type code, to the generator calls of the chosen host and to the
 * compact description lines kept in data.Description. BuildPinExposes sets the generator's
 * endpoint, adds a UART for UART types, then runs the case of the type, reading row parameters,
 * the edition and data.HostKind. AppendDescriptionItem and AppendEngUnitItem format each
 * description line. The description and the generator calls are built side by side, and some cases
 * add only one of them.
 */
#include "scripts/PinExposes.h"

#include "config/EditorValue.h"
#include "config/Predicates.h"
#include "config/Tables.h"
#include "scripts/CustomExposePrepare.h"
#include "scripts/ScriptText.h"
#include "scripts/SensorMeasures.h"
#include "scripts/UnitLookup.h"
#include "support/Integer.h"

#include <algorithm>

namespace
{

// Indexed by the binary kind 1..10 from the role editor; slot 0 is never read because kind 0
// selects the on/off output.
const char BinaryLetters[11] = { ' ', 'c', 'g', 'n', 'o', 'p', 'm', 's', 't', 'v', 'w' };

// Access codes of the custom pin type: 1, 2 and 3 have their own letters, any other value, 0
// included, gives "r".
std::string AccessLetter(int64_t access)
{
    switch (access) {
    case 1:
        return "R";
    case 2:
        return "W";
    case 3:
        return "*";
    default:
        return "r";
    }
}

// `unitRow` is 1-based and unchecked, so callers pass only rows that exist; row 15 is
// EngUnits[14].
std::string EngCaption(int unitRow)
{
    return std::string(EngUnits[size_t(unitRow - 1)].Caption);
}

struct TNamedValue {
    const char* Name;
    const char* Description;
};

} // namespace

// Example: endpoint 12, access "*", marker "*" and empty a and b give "C**". An empty a with b set
// still writes its comma, so b stays the second field: endpoint 3, "r", "1", "", "ppm" gives
// "3r1,,ppm".
void AppendDescriptionItem(std::string& description, int endpoint, const std::string& access, const std::string& marker,
    const std::string& a, const std::string& b)
{
    if (!description.empty())
        description += '\r';
    description += HexUpper(uint32_t(endpoint), 1) + access + marker;
    if (!a.empty() || !b.empty())
        description += "," + a;
    if (!b.empty())
        description += "," + b;
}

void AppendEngUnitItem(std::string& description, int endpoint, const std::string& access, int unitRow,
    const std::string& caption, const std::string& unitText)
{
    // A null row appends nothing; any other row always appends one line.
    const TEngUnit* unit = TCustomExposePrepare::EngUnitRow(unitRow);
    if (!unit)
        return;
    const std::string a = caption.empty() ? std::string(unit->Caption) : caption;
    // An explicit unit text wins even on a row marked NoSymbol; without one, such a row leaves
    // field b empty.
    const std::string b = !unitText.empty() ? unitText : unit->NoSymbol ? std::string() : std::string(unit->Symbol);
    AppendDescriptionItem(description, endpoint, access, std::string(unit->Symbol), a, b);
}

void BuildPinExposes(TExposeData& data, const TConfigForm& form, uint8_t type, uint8_t endpoint, uint8_t value,
    const std::string& text, bool inputs, uint8_t linked, uint8_t bind)
{
    TCustomExposePrepare* g = data.Generator;
    if (!g)
        return;
    const int e = endpoint;
    const uint8_t edition = g->Edition;
    std::string& d = data.Description;
    auto param = [&](int n) { return GetRowParam(form, e, n); };
    auto paramInt = [&](int n) { return ParseIntegerOr(param(n), 0); };
    const double none = TCustomExposePrepare::NotSet;

    // The output type list serves input rows too; its first item (GPIO) has no caption here.
    std::string typeCaption;
    // Only types 12, 33 and 35 use this caption; a type with no matching item leaves it empty.
    const auto items = form.Items("comboOutType1");
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].Code && *items[i].Code == type) {
            typeCaption = items[i].Caption;
            break;
        }

    // The endpoint is set before any Add call, and UART types get their UART before the type's own
    // exposes, also for types whose case adds nothing.
    g->SetEndpoint(e);
    if (IsUartType(type, edition))
        g->AddUart(e);

    switch (type) {
    // GPIO: inputs become a multistate input with the walk's link and bind; outputs with kind
    // 1..10 a binary input lettered by BinaryLetters; kind 0 or above 10 an on/off output.
    case 0:
        if (inputs) {
            g->AddInclude("zorv_exposes_input_config.js");
            g->AddMultistateInput(e, linked, true, bind);
        } else if (value >= 1 && value <= 10) {
            AppendDescriptionItem(d, e, "R", "#", std::string(1, BinaryLetters[value]), "");
            g->AddBinaryInput(e, value, text);
        } else {
            AppendDescriptionItem(d, e, "*", "*", "", "");
            g->AddOnOff(e, "On/Off output", "", true);
        }
        break;
    case 1:
    case 2:
    case 4:
        AppendEngUnitItem(d, e, "R", 5);
        // Types 1 and 2 pass 0 and 1.2 or 0 and 3.3 as the last two arguments; type 4 passes
        // NotSet for both.
        g->AddSensor(e, 17, "", false, type == 4 ? none : 0, type == 1 ? 1.2 : type == 2 ? 3.3 : none);
        break;
    case 3:
        g->AddSensor(e, 9, "cpu", false, none, none);
        break;
    case 5:
        AppendDescriptionItem(d, e, "*", "UART", "UART data", "");
        break;
    case 7: {
        const std::string p2 = param(2);
        // Parameter 2 empty or "0" reports engineering-unit row 1; any other text, even one that
        // does not parse, a sensor of kind 9.
        if (p2.empty() || p2 == "0") {
            AppendEngUnitItem(d, e, "r", 1);
            g->AddEngUnitValue(e, "r", 1, "");
        } else {
            g->AddSensor(e, 9, "", false, none, none);
        }
        break;
    }
    case 11:
    case 38:
        AppendEngUnitItem(d, e, "*", 17);
        g->AddEngUnitValue(
            e, "*", 17, "Counter value. Write zero to reset the counter or any other initial counter value");
        break;
    case 12:
    case 33:
    case 35:
        AppendDescriptionItem(d, e, "*", "*", "", "");
        g->AddOnOff(e, typeCaption, "", true);
        break;
    case 14:
        AppendEngUnitItem(d, e, "r", 4);
        g->AddInclude("zorv_exposes_acs712.js");
        g->AddSensor(e, 20, "", false, none, none);
        g->AddEngUnitValue(e, "W", 15, "Enter 0 to start zero calibration procedure");
        break;
    case 15:
        AppendDescriptionItem(d, e, "R", "", EngCaption(15), "");
        g->AddEngUnitValue(e, "R", 15, "ADC raw value");
        break;
    case 16:
    case 17:
    case 20:
        // Outside the LED edition these types add nothing beyond the endpoint and any UART.
        if (edition == 2)
            g->AddPeripheral(e, type);
        break;
    case 18:
        // Only editions other than 2 add the display value and its description line; every edition
        // adds the peripheral.
        if (edition == 2) {
            g->AddPeripheral(e, 18);
        } else {
            g->AddInclude("zorv_exposes_display.js");
            AppendEngUnitItem(d, e, "W", 15, "Set display");
            g->AddEngUnitValue(e, "W", 15, "Set display (number)");
            g->AddPeripheral(e, 18);
        }
        break;
    case 19:
    case 23:
        // Input rows get only the kind 9 sensor. On output rows parameter 2 picks the model among
        // 15 entries; humidity and pressure sensors follow its measures, and an unknown model adds
        // neither.
        g->AddSensor(e, 9, "", false, none, none);
        if (!inputs) {
            TExtSensorInfo info;
            if (FindExtSensorInfo(TempHumSensorModels, 15, int(paramInt(2)), info)) {
                const TSensorMeasures measures = TempHumModelMeasures(info.Name).value_or(TSensorMeasures {});
                if (measures.Humidity)
                    g->AddSensor(e, 10, "", false, none, none);
                if (measures.Pressure)
                    g->AddSensor(e, 11, "", false, none, none);
            }
        }
        break;
    case 21:
        g->AddInclude("zorv_exposes_senseair_calibration.js");
        g->AddEnum(e, "calibrate", "Calibration", "ZERO|SPAN");
        g->AddSensor(e, 9, "", false, none, none);
        g->AddSensor(e, 13, "", false, none, none);
        break;
    case 22:
        g->AddInclude("zorv_exposes_senseair_calibration.js");
        g->AddEnum(e, "calibrate", "Calibration", "ZERO|SPAN");
        g->AddPeripheral(e, 22);
        g->AddSensor(e, 13, "", false, none, none);
        AppendEngUnitItem(d, e, "r", 16);
        g->AddEngUnitValue(e, "r", 16, "");
        break;
    case 24:
        if (!inputs) {
            TExtSensorInfo info;
            // Only the low byte of info.Code decides: model 1 adds a kind 13 sensor and a TVOC
            // value, model 2 a VOC index, any other byte nothing.
            FindExtSensorInfo(AirQualitySensorModels, 2, int(paramInt(2)), info);
            const int modelId = int(info.Code & 0xFF);
            if (modelId == 1) {
                g->AddSensor(e, 13, "", false, none, none);
                AppendDescriptionItem(d, e, "r", "1", "TVOC", "ppm");
                g->AddAnalogValue(e, "r", "val1", "TVOC", "ppm");
            } else if (modelId == 2) {
                AppendDescriptionItem(d, e, "r", "", "VOC index", "");
                g->AddAnalogValue(e, "r", "val", "VOC index", "");
            }
        }
        break;
    case 25:
    case 26:
    case 40:
        // Light channels that reach here, whether never held or flushed as PWM rows, become a
        // level control with `value` as role.
        g->AddLevelControl(e, value, false, "");
        break;
    case 27: {
        static const TNamedValue mass[4] = { { "mcpm1", "Mass Conc. PM1" }, { "mcpm2", "MC PM2.5" },
            { "mcpm4", "MC PM4" }, { "mcpm10", "MC PM10" } };
        static const TNamedValue number[5] = { { "ncpm0", "Number Conc. PM0.5" }, { "ncpm1", "NC PM1" },
            { "ncpm2", "NC PM2.5" }, { "ncpm4", "NC PM4" }, { "ncpm10", "NC PM10" } };
        // Nine concentrations plus particle size: each adds one description line and one analog
        // value with the same name, text and unit.
        auto add = [&](const TNamedValue& v, const char* unit) {
            AppendDescriptionItem(d, e, "r", v.Name, v.Description, unit);
            g->AddAnalogValue(e, "r", v.Name, v.Description, unit);
        };
        for (const auto& v : mass)
            add(v, "ug/m3");
        for (const auto& v : number)
            add(v, "#/cm3");
        add({ "psize", "Particle size" }, "um");
        break;
    }
    case 28:
    case 29:
    case 57:
        for (int row : { 4, 5, 6 })
            AppendEngUnitItem(d, e, "r", row);
        for (int kind : { 16, 17, 18 })
            g->AddSensor(e, kind, "", false, none, none);
        break;
    case 30:
    case 42:
    case 49:
        // Type 49 drops unit row 9 and sensor 24; only type 30 gets the writable energy counter
        // value. Description order is rows 4, 5, 7, 6, beside sensors 20, 21, 22, 19.
        for (int row : { 4, 5, 7, 6 })
            AppendEngUnitItem(d, e, "r", row);
        if (type != 49)
            AppendEngUnitItem(d, e, "r", 9);
        if (type == 30)
            g->AddEngUnitValue(e, "W", 15, "Set energy counter to PZEM to");
        for (int kind : { 20, 21, 22, 19 })
            g->AddSensor(e, kind, "", false, none, none);
        if (type != 49)
            g->AddSensor(e, 24, "", false, none, none);
        break;
    case 31:
        g->AddSensor(e, 12, "", false, none, none);
        break;
    case 34:
        if (edition == 2) {
            g->AddPeripheral(e, 34);
        } else {
            // The firmware keeps the count in a byte and gets 255 for a larger count.
            const int64_t n = inputs ? 5 : std::min<int64_t>(ParseIntegerOr(param(6), 5), 255);
            if (n > 1) {
                for (int64_t i = 1; i <= n; ++i) {
                    const std::string is = std::to_string(i);
                    AppendDescriptionItem(d, e, "r", is, "MODBUS " + is, "");
                    g->AddAnalogValue(e, "r", "val" + is, "MODBUS value " + is, "");
                }
            } else {
                AppendDescriptionItem(d, e, "r", "", EngCaption(15), "");
                g->AddEngUnitValue(e, "r", 15, "MODBUS value");
            }
        }
        break;
    case 39:
        AppendEngUnitItem(d, e, "*", 17);
        g->AddEngUnitValue(e, "*", 17,
            "Counter value. Write zero or positive value to set a counter value. Write a negative value "
            "to set a wakeup interval in minutes");
        break;
    case 41:
        // The description line uses unit row 13 with row 19's caption, while the generator gets
        // row 19.
        AppendEngUnitItem(d, e, "r", 13, EngCaption(19));
        g->AddEngUnitValue(e, "r", 19, "Uptime (seconds)");
        break;
    case 43:
        // Input rows treat parameter 2 as 0; only a value of 0 or below, or text that does not
        // parse, adds the step count.
        if ((inputs ? 0 : paramInt(2)) <= 0) {
            AppendEngUnitItem(d, e, "r", 17);
            g->AddEngUnitValue(e, "r", 17, "Steps (Positive - CW, negative - CCW");
        }
        break;
    case 44:
    case 45:
        AppendEngUnitItem(d, e, "r", 11);
        g->AddEngUnitValue(e, "r", 11, "");
        break;
    case 46:
    case 47:
        g->AddPeripheral(e, type);
        break;
    case 48:
        AppendEngUnitItem(d, e, "*", 18);
        g->AddEngUnitValue(e, "*", 18, "Signal strength level (0..20)");
        break;
    case 50:
        AppendEngUnitItem(d, e, "r", 1);
        g->AddEngUnitValue(e, "r", 1, "");
        break;
    case 51:
        g->AddSensor(e, 13, "", false, none, none);
        g->AddSensor(e, 9, "", false, none, none);
        g->AddSensor(e, 10, "", false, none, none);
        g->AddInclude("zorv_exposes_scd40_calibration.js");
        g->AddEnum(e, "command", "Command", "RESET|REINIT|SELF-TEST");
        g->AddPeripheral(e, 51);
        // The writable pressure and offset values are offered to Zigbee2MQTT only.
        if (data.HostKind == 0) {
            g->AddAnalogValue(e, "*", "set_pressure", "Ambient pressure", "");
            g->AddAnalogValue(e, "*", "set_temp_offset", "Temperature offset", "");
        }
        break;
    case 52:
        // Only edition 3 adds anything, a kind 10 sensor.
        if (edition == 3)
            g->AddSensor(e, 10, "", false, none, none);
        break;
    case 55:
        AppendEngUnitItem(d, e, "r", 12);
        g->AddEngUnitValue(e, "r", 12, "");
        g->AddInclude("zorv_exposes_hx711.js");
        g->AddPeripheral(e, 55);
        // The scale factor and tare switch are offered to Zigbee2MQTT only.
        if (data.HostKind == 0) {
            g->AddAnalogValue(e, "*", "scale_factor", "Scale factor", "");
            g->AddOnOff(e, "Enable zero calibration (tare)", "state", false);
        }
        break;
    case 56:
        g->AddLevelControl(e, 0, false, "Resistance");
        break;
    case 58: {
        // Custom type: parameters 1..3 give mode, access and unit. When HandlePinCustom returns
        // true the generator has taken the row and nothing else is added, not even the
        // description; modes other than 0..3 add nothing.
        const int64_t mode = paramInt(1);
        const int64_t access = paramInt(2);
        const int64_t unit = paramInt(3);
        const std::string letter = AccessLetter(access);
        if (g->HandlePinCustom(e, int(mode), int(access), int(unit)))
            break;
        if (mode == 0) {
            // Access 0 or 1 is a binary input of kind 1; any other access an on/off output.
            if (access == 0 || access == 1) {
                AppendDescriptionItem(d, e, "R", "#", "c", "");
                g->AddBinaryInput(e, 1, text);
            } else {
                AppendDescriptionItem(d, e, "*", "*", "", "");
                g->AddOnOff(e, "On/Off output", "", true);
            }
        } else if (mode == 1) {
            // A unit of 0 or below gives no symbol but still asks for a caption; an empty caption
            // becomes "Analog value". The value's property name is that of unit row 15.
            const std::string symbol = unit > 0 ? EngUnitSymbol(int(unit), "") : "";
            std::string caption = EngUnitCaption(int(unit), "");
            if (caption.empty())
                caption = "Analog value";
            AppendDescriptionItem(d, e, letter, symbol, caption, symbol);
            // The generators compare this argument with unit symbols, so the symbol goes here.
            g->AddAnalogValue(e, letter, std::string(EngUnits[14].PropertyName), "UART", symbol);
        } else if (mode == 2) {
            g->AddLevelControl(e, 0, true, "");
        } else if (mode == 3) {
            g->AddMultistateInput(e, 0, false, 255);
        }
        break;
    }
    case 59: {
        // The model is the displayed text of editor 1. Bit i of MassMask adds mass[i] and bit i of
        // NumberMask adds number[i]: a MassMask of 5 adds PM1 and PM10. Bits beyond the tables are
        // ignored.
        const auto editor = form.Editor(e, 1);
        const std::string model = editor ? GetEditorValue(*editor, true) : "";
        const TParticulateMeasures measures = ParticulateModelMeasures(model);
        const int massMask = measures.MassMask, numberMask = measures.NumberMask;
        static const TNamedValue mass[3]
            = { { "mcpm1", "Mass Conc. PM1" }, { "mcpm2", "MC PM2.5" }, { "mcpm10", "MC PM10" } };
        static const TNamedValue number[5] = { { "ncpm0", "Number Conc. PM0.5" }, { "ncpm1", "NC PM1" },
            { "ncpm2", "NC PM2.5" }, { "ncpm4", "NC PM5" }, { "ncpm10", "NC PM10" } };
        for (int i = 0; i < 3; ++i)
            if (massMask & (1 << i)) {
                AppendDescriptionItem(d, e, "r", mass[i].Name, mass[i].Description, "ug/m3");
                g->AddAnalogValue(e, "r", mass[i].Name, mass[i].Description, "ug/m3");
            }
        for (int i = 0; i < 5; ++i)
            if (numberMask & (1 << i)) {
                AppendDescriptionItem(d, e, "r", number[i].Name, number[i].Description, "#/cm3");
                g->AddAnalogValue(e, "r", number[i].Name, number[i].Description, "#/cm3");
            }
        if (measures.Formaldehyde) {
            AppendEngUnitItem(d, e, "r", 14);
            g->AddEngUnitValue(e, "r", 14, "");
        }
        // A model without temperature or humidity still presents their standard clusters.
        g->AddSensor(e, 9, "", !measures.Temperature, none, none);
        g->AddSensor(e, 10, "", !measures.Humidity, none, none);
        break;
    }
    // Unknown types add nothing here, though the endpoint is already set and a UART may have been
    // added.
    default:
        break;
    }
}
