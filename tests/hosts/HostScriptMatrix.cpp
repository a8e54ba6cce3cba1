// Writes the host scripts of a matrix of configurations, for the host checks.
//
//   hosts_matrix <template root> <output folder>
//
// The template root holds the folders zigbee2mqtt, deconz and zha. For every
// peripheral type each edition offers (output and input rows), alone and beside
// others on devices of many rows, and for a table of variants (GPIO roles, UART
// modes, sensor models, light channel groups), the program fills a fake form,
// builds the three scripts through the export assembly and writes them with
// "cases.json", which names each case's files, its pin rows (from which the
// checks build the device) and what the checks must find in them; cases for the deCONZ
// check alone are listed in "cases_deconz.json" instead. Exit status 1
// when a script cannot be built or a type of the catalogue is in no case alone or
// in no case beside others.

#include "config/EditorValue.h"
#include "config/EngineTestSupport.h"
#include "config/PeripheralCatalogue.h"
#include "config/Pins.h"
#include "config/Predicates.h"
#include "config/Tables.h"
#include "scripts/DeconzExposePrepare.h"
#include "scripts/ExportScripts.h"
#include "scripts/ExportWalk.h"
#include "scripts/ScriptText.h"
#include "support/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <map>
#include <iostream>
#include <set>
#include <tuple>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// The boards and device types the cases run on.
enum class TBoard { Cc2530Router, Cc26xxRouter, Cc2530EndDevice, Cc26xxPsm, Cc26xxRouterNoFlash };

TExposeContext ContextOf(TBoard board, uint8_t edition)
{
    TExposeContext ctx;
    ctx.Edition = edition;
    switch (board) {
    case TBoard::Cc2530Router:
        break;
    case TBoard::Cc26xxRouter:
        ctx.ChipIndex = 9;
        ctx.FlashPinIndex = { 0, 1, 2, 3 };
        break;
    case TBoard::Cc2530EndDevice:
        ctx.DeviceType = 1;
        break;
    case TBoard::Cc26xxPsm:
        ctx.ChipIndex = 9;
        ctx.FlashPinIndex = { 0, 1, 2, 3 };
        ctx.DeviceType = 3;
        break;
    case TBoard::Cc26xxRouterNoFlash: // no external flash: no OTA client
        ctx.ChipIndex = 9;
        break;
    }
    return ctx;
}

// The board an edition's cases run on: the edition decides the device types offered.
TBoard BoardOf(uint8_t edition)
{
    switch (edition) {
    case 2:
        return TBoard::Cc2530EndDevice;
    case 3:
    case 4:
        return TBoard::Cc26xxPsm;
    default:
        return TBoard::Cc26xxRouter;
    }
}

const char* const CaseEditionNames[] = { "", "regular", "led", "flower", "keypad" };

// What a case's scripts must contain, beyond the shape every script is checked for.
struct TExpect {
    std::vector<std::string> Z2MProperties; // expose properties, e.g. "contact_l1"
    std::vector<std::string> ZhaClasses; // replacement cluster classes on the case's endpoints
    std::vector<std::string> DeconzTypes; // sub-device types
    // What the hosts must do with the device's reports and set commands, as a JSON object:
    // "reports": [{"ep", "cluster", "attrs": [[id, type, value]], "z2m": {property: value},
    // "z2mUnits": {property: unit, "" for none}, "z2mDescriptions": {property: text},
    // "zha": [[class, attribute id, value]]}], "zhaReports" (as "reports", followed by the ZHA
    // check only), "zhaShown": [[class, ep, attribute id, value
    // ZHA shows after its multiplier and divisor, unit]],
    // "sets": [{"property", "value", "ep", "what", "cluster", "payload"}],
    // "zhaDeviceTypes": {endpoint: type}, "absent": {"z2m": [...], "zha": [...], "deconz": [...]}.
    std::string Behaviour { "{}" };
};

struct TCase {
    std::string Name;
    uint8_t Edition { 1 };
    TBoard Board { TBoard::Cc2530Router };
    std::function<void(TFakeConfigForm&)> Fill;
    TExpect Expect;
    // The identity typed into the window; empty: "brenn." + the case's name and the common maker.
    std::string Model {};
    std::string Manufacturer {};
    // Only the deCONZ file is written, and the case is listed in "cases_deconz.json" for the
    // deCONZ check alone.
    bool DeconzOnly { false };
};

void SetParam(TFakeConfigForm& form, int row, int n, const std::string& text)
{
    auto editor = form.Editor(row, n);
    if (!editor) {
        TEditorState e;
        e.Kind = TEditorKind::Text;
        e.DataType = 9;
        e.Row = uint8_t(row);
        e.ParamNo = uint8_t(n);
        form.PutEditor(e);
    }
    SetRowParam(form, row, n, text);
    // Text editors hold what they are given; combos keep the code's item.
    if (form.Editor(row, n)->Kind == TEditorKind::Text) {
        TEditorState e = *form.Editor(row, n);
        e.Text = text;
        form.SetEditor(row, n, e);
    }
}

// Chooses the item with `caption` in combo editor n of `row`.
void SetParamCaption(TFakeConfigForm& form, int row, int n, const std::string& caption)
{
    auto editor = form.Editor(row, n);
    if (!editor)
        return;
    TEditorState e = *editor;
    for (size_t i = 0; i < e.Items.size(); ++i)
        if (e.Items[i].Caption == caption) {
            e.ItemIndex = int32_t(i);
            e.Text = caption;
            form.SetEditor(row, n, e);
            return;
        }
    std::cerr << "row " << row << " editor " << n << " has no item '" << caption << "':";
    for (const auto& item : e.Items)
        std::cerr << " '" << item.Caption << "'";
    std::cerr << "\n";
    std::exit(2);
}

void SetRole(TFakeConfigForm& form, int row, const std::string& value)
{
    for (int n = 1; n <= 7; ++n) {
        auto editor = form.Editor(row, n);
        if (editor && editor->HelpContext == 99) {
            SetRowParam(form, row, n, value);
            return;
        }
    }
}

std::function<void(TFakeConfigForm&)> OneRow(
    int row, uint8_t type, uint8_t edition, std::function<void(TFakeConfigForm&)> more = {})
{
    return [=](TFakeConfigForm& form) {
        PutRow(form, row, type, edition, "P0" + std::to_string(row % 8));
        if (more)
            more(form);
    };
}

// Regular-edition rows 1, 2, ... of `types` (at most seven), each on the pin of its number, then `more`.
std::function<void(TFakeConfigForm&)> Rows(std::vector<uint8_t> types, std::function<void(TFakeConfigForm&)> more = {})
{
    return [=](TFakeConfigForm& form) {
        for (size_t i = 0; i < types.size(); ++i)
            OneRow(int(i) + 1, types[i], 1)(form);
        if (more)
            more(form);
    };
}

// Every type each edition offers, on an output row (endpoint 1) and an input row (17, endpoint 1).
void AddCatalogueCases(std::vector<TCase>& cases)
{
    for (uint8_t edition = 1; edition <= 4; ++edition)
        for (bool inputs : { false, true }) {
            std::set<int> seen;
            for (const TComboItem& item : BuildTypeList(inputs, EnglishLookup(), {}, edition)) {
                if (!item.Code || !seen.insert(int(*item.Code)).second)
                    continue;
                const uint8_t type = uint8_t(*item.Code);
                TCase c;
                c.Name = std::string(CaseEditionNames[edition]) + (inputs ? "_in_" : "_out_") + std::to_string(type);
                c.Edition = edition;
                c.Board = BoardOf(edition);
                c.Fill = OneRow(inputs ? 17 : 1, type, edition);
                cases.push_back(c);
            }
        }
}

// The types of one edition's type list (outputs or inputs), each once, in the list's order.
std::vector<uint8_t> TypesOf(uint8_t edition, bool inputs)
{
    std::vector<uint8_t> types;
    std::set<int> seen;
    for (const TComboItem& item : BuildTypeList(inputs, EnglishLookup(), {}, edition))
        if (item.Code && seen.insert(int(*item.Code)).second)
            types.push_back(uint8_t(*item.Code));
    return types;
}

// Every type each edition offers beside others: the output types take rows 1..8 and the
// input types rows 25..32 (endpoints 9..16) of as many devices as they need, each type in
// the first device with room, so that each type
// shares its device with types of every kind, on an endpoint of its own.
void AddMixedCases(std::vector<TCase>& cases)
{
    struct TDevice {
        std::vector<uint8_t> Outs, Ins;
    };
    for (uint8_t edition = 1; edition <= 4; ++edition) {
        std::vector<TDevice> devices;
        for (bool inputs : { false, true })
            for (uint8_t type : TypesOf(edition, inputs)) {
                auto fits = [&](const TDevice& d) { return (inputs ? d.Ins : d.Outs).size() < 8; };
                auto it = std::find_if(devices.begin(), devices.end(), fits);
                if (it == devices.end())
                    it = devices.insert(devices.end(), TDevice {});
                (inputs ? it->Ins : it->Outs).push_back(type);
            }
        // A type left alone gets company: an ADC voltage, which every edition offers.
        for (TDevice& d : devices)
            if (d.Outs.size() + d.Ins.size() < 2)
                (d.Outs.empty() ? d.Outs : d.Ins).push_back(1);
        for (size_t d = 0; d < devices.size(); ++d) {
            TCase c;
            c.Name = std::string(CaseEditionNames[edition]) + "_mixed_" + std::to_string(d + 1);
            c.Edition = edition;
            c.Board = BoardOf(edition);
            c.Fill = [=, device = devices[d]](TFakeConfigForm& form) {
                for (size_t i = 0; i < device.Outs.size(); ++i)
                    PutRow(form, int(i) + 1, device.Outs[i], edition, "P0" + std::to_string(i));
                for (size_t i = 0; i < device.Ins.size(); ++i)
                    PutRow(form, int(i) + 25, device.Ins[i], edition, "P1" + std::to_string(i));
            };
            cases.push_back(c);
        }
    }
}

const char* const BinaryNames[10] = { "contact", "gas", "noise_detected", "occupancy", "presence", "smoke", "sos",
    "tamper", "vibration", "water_leak" };
const char* const ZhaBinaryClasses[10] = { "ZorvIasContact", "ZorvIasGas", "ZorvIasNoiseDetected", "ZorvIasOccupancy",
    "ZorvIasPresence", "ZorvIasSmoke", "ZorvIasSos", "ZorvIasTamper", "ZorvIasVibration", "ZorvIasWaterLeak" };
const char* const DeconzBinaryTypes[10] = { "$TYPE_OPEN_CLOSE_SENSOR", "$TYPE_ALARM_SENSOR", "$TYPE_PRESENCE_SENSOR",
    "$TYPE_PRESENCE_SENSOR", "$TYPE_PRESENCE_SENSOR", "$TYPE_ALARM_SENSOR", "$TYPE_ALARM_SENSOR",
    "$TYPE_PRESENCE_SENSOR", "$TYPE_VIBRATION_SENSOR", "$TYPE_WATER_LEAK_SENSOR" };

// Variants the catalogue cases do not reach, each with what the hosts must show.
void AddVariantCases(std::vector<TCase>& cases)
{
    cases.push_back(
        { "var_gpio_switch", 1, TBoard::Cc2530Router, OneRow(1, 0, 1, [](TFakeConfigForm& f) { SetRole(f, 1, "0"); }),
            { { "state_l1" }, { "OnOff" }, { "$TYPE_ON_OFF_OUTPUT" } } });
    for (int kind = 1; kind <= 10; ++kind) {
        TCase c;
        c.Name = "var_gpio_" + std::string(BinaryNames[kind - 1]);
        c.Board = TBoard::Cc2530Router;
        c.Fill = OneRow(3, 0, 1, [kind](TFakeConfigForm& f) { SetRole(f, 3, std::to_string(kind)); });
        c.Expect = { { std::string(BinaryNames[kind - 1]) + "_l3" }, { "ZorvOnOffContact", ZhaBinaryClasses[kind - 1] },
            { DeconzBinaryTypes[kind - 1] } };
        cases.push_back(c);
    }
    cases.push_back({ "var_button_input", 1, TBoard::Cc2530Router, OneRow(18, 0, 1),
        { { "action", "switch_type_l2", "switch_actions_l2" }, { "ZorvMultistateInput", "OnOffConfiguration" },
            { "$TYPE_SWITCH" } } });
    cases.push_back({ "var_button_linked", 1, TBoard::Cc26xxRouter,
        [](TFakeConfigForm& f) {
            PutRow(f, 2, 12, 1, "P02");
            PutRow(f, 18, 0, 1, "P03");
            f.SetChecked("chkLink18", true);
        },
        { { "action", "state_l2" }, { "OnOffConfiguration", "OnOff" }, { "$TYPE_ON_OFF_OUTPUT" } } });
    cases.push_back({ "var_temperature_bme280", 1, TBoard::Cc26xxRouter,
        OneRow(4, 19, 1, [](TFakeConfigForm& f) { SetParam(f, 4, 2, "2"); }),
        { { "temperature_l4" }, {}, { "$TYPE_TEMPERATURE_SENSOR" } } });
    cases.push_back({ "var_adc_voltage", 1, TBoard::Cc2530Router, OneRow(2, 1, 1),
        { { "voltage_l2" }, { "ZorvElectricalMeasurementCluster", "ZorvElMeasEp2" }, {} } });
    cases.push_back({ "var_counter", 1, TBoard::Cc2530Router, OneRow(5, 11, 1),
        { { "l5" }, { "ZorvAnalogInput", "ZorvAnalogInputEp5" }, { "$TYPE_CONSUMPTION_SENSOR" } } });
    cases.push_back({ "var_pzem", 1, TBoard::Cc26xxRouter, OneRow(1, 30, 1),
        { { "current_l1", "voltage_l1", "power_l1", "energy_l1", "power_factor_l1" },
            { "ZorvElectricalMeasurementCluster", "ZorvElMeasEp1", "ZorvMetering" }, { "$TYPE_CONSUMPTION_SENSOR" } } });
    cases.push_back({ "var_sps30", 1, TBoard::Cc2530Router, OneRow(6, 27, 1),
        { { "mcpm1_l6", "ncpm10_l6", "psize_l6" }, { "ZorvAnalogInputEp6" }, { "$TYPE_CONSUMPTION_SENSOR" } } });
    cases.push_back({ "var_pms5000st", 1, TBoard::Cc26xxRouter,
        OneRow(2, 59, 1, [](TFakeConfigForm& f) { SetParamCaption(f, 2, 1, "PMS5000ST"); }),
        { { "mcpm1_l2", "temperature_l2", "humidity_l2" },
            { "ZorvAnalogInputEp2", "TemperatureMeasurement", "RelativeHumidity" },
            { "$TYPE_TEMPERATURE_SENSOR", "$TYPE_HUMIDITY_SENSOR" } } });
    cases.push_back(
        { "var_tvoc", 1, TBoard::Cc2530Router, OneRow(3, 24, 1, [](TFakeConfigForm& f) { SetParam(f, 3, 2, "1"); }),
            { { "co2_l3", "val1_l3" }, { "CarbonDioxideConcentration", "ZorvAnalogInputEp3" }, {} } });
    for (int mode = 0; mode <= 3; ++mode)
        for (int access : { 0, 3 }) {
            TCase c;
            c.Name = "var_uart_mode" + std::to_string(mode) + "_access" + std::to_string(access);
            c.Board = TBoard::Cc26xxRouter;
            c.Fill = OneRow(7, 58, 1, [mode, access](TFakeConfigForm& f) {
                SetParam(f, 7, 1, std::to_string(mode));
                SetParam(f, 7, 2, std::to_string(access));
                SetParam(f, 7, 3, "62");
            });
            static const std::vector<std::string> properties[4][2] = { { { "contact_l7" }, { "state_l7" } },
                { { "temperature_l7" }, { "temperature_l7" } },
                { { "state_l7", "brightness_l7" }, { "state_l7", "brightness_l7" } }, { { "action" }, { "action" } } };
            c.Expect.Z2MProperties = properties[mode][access ? 1 : 0];
            cases.push_back(c);
        }
    // The UART's data cluster has no replacement class: ZHA must keep the standard one.
    cases.push_back(
        { "var_uart", 1, TBoard::Cc2530Router, OneRow(2, 5, 1), { { "action" }, { "MultistateValue" }, {} } });
    cases.push_back({ "var_modbus_five", 1, TBoard::Cc2530Router,
        OneRow(4, 34, 1, [](TFakeConfigForm& f) { SetParam(f, 4, 6, "5"); }),
        { { "val1_l4", "val5_l4" }, { "ZorvAnalogInputEp4" }, { "$TYPE_CONSUMPTION_SENSOR" } } });
    cases.push_back({ "var_schedule_rtc", 1, TBoard::Cc26xxRouter, Rows({ 46, 47 }),
        { { "timeText_l1", "schedule_l2", "on_time_l2", "state_l2" }, {}, {} } });
    cases.push_back({ "var_scd40_hx711", 1, TBoard::Cc26xxRouter, Rows({ 51, 55 }),
        { { "co2_l1", "command_l1", "set_pressure_l1", "scale_factor_l2", "state_l2" },
            { "CarbonDioxideConcentration" }, { "$TYPE_TEMPERATURE_SENSOR", "$TYPE_HUMIDITY_SENSOR" } } });
    // A CO2 sensor with commands after another UART row: its commands' cluster is its own.
    cases.push_back({ "var_uart_s8", 1, TBoard::Cc26xxRouter, Rows({ 5, 22 }),
        { { "co2_l2", "action" }, { "MultistateValue", "CarbonDioxideConcentration" }, {} } });
    cases.push_back({ "var_dimmer", 1, TBoard::Cc2530Router, OneRow(3, 25, 1),
        { { "state_l3", "brightness_l3" }, { "LevelControl" }, { "$TYPE_DIMMABLE_LIGHT" } } });
    // Keypad edition: a row group of 4 pins on endpoint 13 and a column group of 3 pins
    // mark endpoints 13..24 as keys; those from 16 on become button inputs.
    cases.push_back({ "var_keypad", 4, TBoard::Cc26xxPsm,
        [](TFakeConfigForm& f) {
            PutRow(f, 13, 60, 4, "P13");
            SetParam(f, 13, 1, "0");
            for (int n = 2; n <= 4; ++n)
                SetParam(f, 13, n, "P2" + std::to_string(n - 2));
            PutRow(f, 14, 60, 4, "P14");
            SetParam(f, 14, 1, "1");
            for (int n = 2; n <= 3; ++n)
                SetParam(f, 14, n, "P1" + std::to_string(n - 2));
        },
        { { "action" }, { "ZorvMultistateInput" }, { "$TYPE_SWITCH" } } });
    // LED edition light channels: Red, Green and Blue become one colour light,
    // White and White (warm) one colour-temperature light.
    cases.push_back({ "var_led_rgb", 2, TBoard::Cc2530EndDevice,
        [](TFakeConfigForm& f) {
            for (int r = 1; r <= 3; ++r) {
                PutRow(f, r, 25, 2, "P0" + std::to_string(r));
                SetRole(f, r, std::to_string(r + 1));
            }
        },
        { { "state_l1", "brightness_l1", "color_temp_l1" }, { "Color", "LightLink" },
            { "$TYPE_EXTENDED_COLOR_LIGHT" } } });
    cases.push_back({ "var_led_cct", 2, TBoard::Cc2530EndDevice,
        [](TFakeConfigForm& f) {
            PutRow(f, 4, 25, 2, "P04");
            SetRole(f, 4, "1");
            PutRow(f, 5, 25, 2, "P05");
            SetRole(f, 5, "5");
        },
        { { "state_l4", "color_temp_l4" }, { "ZorvColorTemp" }, { "$TYPE_COLOR_TEMPERATURE_LIGHT" } } });
}

// Cases whose reports and set commands the checks follow through the hosts, and the
// behaviour each of them must show. Values are those the device sends under the wire
// format of data/converters/README.md; the checks build the device itself from the case's rows
// by the same wire format, never from the scripts.
void AddBehaviourCases(std::vector<TCase>& cases)
{
    auto find = [&](const std::string& name) -> TCase& {
        for (TCase& c : cases)
            if (c.Name == name)
                return c;
        std::cerr << "no case " << name << "\n";
        std::exit(2);
    };
    find("var_gpio_switch").Expect.Behaviour = R"({"reports": [
        {"ep": 1, "cluster": 6, "attrs": [[0, "bool", 1]], "z2m": {"state_l1": "ON"}, "zha": [["OnOff", 0, 1]]}],
      "sets": [{"property": "state_l1", "value": "ON", "ep": 1, "what": "command", "cluster": "genOnOff",
        "command": "on"}],
      "zhaDeviceTypes": {"1": 2}})";
    find("var_gpio_contact").Expect.Behaviour = R"({"reports": [
        {"ep": 3, "cluster": 6, "attrs": [[0, "bool", 1]], "z2m": {"contact_l3": true},
         "zha": [["ZorvIasContact", 2, 1]]}]})";
    find("var_button_input").Expect.Behaviour = R"({"reports": [
        {"ep": 2, "cluster": 18, "attrs": [[85, "uint16", 2]], "z2m": {"action": "double"}, "zhaEvents": ["double"],
         "zha": []}]})";
    find("var_counter").Expect.Behaviour = R"({"reports": [
        {"ep": 5, "cluster": 12, "attrs": [[85, "single", 1234]], "z2m": {"l5": 1234},
         "zha": [["ZorvAnalogInputEp5", 0, 1234]]}],
      "sets": [{"property": "l5", "value": 7, "ep": 5, "what": "write", "cluster": "genAnalogInput",
        "payload": {"presentValue": 7}}]})";
    find("var_modbus_five").Expect.Behaviour = R"({"reports": [
        {"ep": 4, "cluster": 12, "attrs": [[85, "single", 42.5], [28, "string", "val3"]], "z2m": {"val3_l4": 42.5},
         "zha": [["ZorvAnalogInputEp4", 2, 42.5]]},
        {"ep": 4, "cluster": 12, "attrs": [[28, "string", "val5"], [85, "single", -3]], "z2m": {"val5_l4": -3},
         "zha": [["ZorvAnalogInputEp4", 4, -3]]}]})";
    find("var_sps30").Expect.Behaviour = R"({"reports": [
        {"ep": 6, "cluster": 12, "attrs": [[28, "string", "mcpm2"], [85, "single", 12.5]], "z2m": {"mcpm2_l6": 12.5},
         "zha": [["ZorvAnalogInputEp6", 1, 12.5]]}]})";
    find("var_tvoc").Expect.Behaviour = R"({"reports": [
        {"ep": 3, "cluster": 12, "attrs": [[28, "string", "val1"], [85, "single", 300]], "z2m": {"val1_l3": 300},
         "zha": [["ZorvAnalogInputEp3", 0, 300]]}]})";
    find("var_pms5000st").Expect.Behaviour = R"({"reports": [
        {"ep": 2, "cluster": 1026, "attrs": [[0, "int16", 2150]], "z2m": {"temperature_l2": 21.5},
         "zha": [["TemperatureMeasurement", 0, 2150]]},
        {"ep": 2, "cluster": 12, "attrs": [[28, "string", "mcpm10"], [85, "single", 8]], "z2m": {"mcpm10_l2": 8},
         "zha": [["ZorvAnalogInputEp2", 2, 8]]}]})";
    find("var_dimmer").Expect.Behaviour = R"({"reports": [
        {"ep": 3, "cluster": 8, "attrs": [[0, "uint8", 100]], "z2m": {"brightness_l3": 100},
         "zha": [["LevelControl", 0, 100]]}],
      "sets": [{"property": "brightness_l3", "value": 100, "ep": 3, "what": "command", "cluster": "genLevelCtrl",
        "command": "moveToLevelWithOnOff", "payload": {"level": 100}}],
      "zhaDeviceTypes": {"3": 257}})";
    find("var_led_rgb").Expect.Behaviour = R"({
      "zhaDeviceTypes": {"1": 258}})";
    find("var_led_cct").Expect.Behaviour = R"({"zhaDeviceTypes": {"4": 268}})";
    find("var_adc_voltage").Expect.Behaviour = R"({"reports": [
        {"ep": 2, "cluster": 2820, "attrs": [[256, "int16", 330]], "z2m": {"voltage_l2": 3.3},
         "zha": [["ZorvElMeasEp2", 256, 3.3]]}]})";
    find("var_pzem").Expect.Behaviour = R"({"reports": [
        {"ep": 1, "cluster": 2820, "attrs": [[1285, "uint16", 23012], [1288, "uint16", 1500]],
         "z2m": {"voltage_l1": 230.12, "current_l1": 1.5},
         "zha": [["ZorvElMeasEp1", 1285, 230.12], ["ZorvElMeasEp1", 1288, 1.5]]}],
      "zhaReports": [{"ep": 1, "cluster": 1794, "attrs": [[0, "uint48", 1500]], "zha": [["Metering", 0, 1500]]}],
      "zhaShown": [["Metering", 1, 0, 1.5, "kWh"]]})";
    find("var_keypad").Expect.Behaviour = R"({"reports": [
        {"ep": 20, "cluster": 18, "attrs": [[85, "uint16", 1]], "z2m": {"action": "single"}, "zhaEvents": ["single"],
         "zha": []}]})";
    find("var_uart").Expect.Behaviour = R"({"reports": [
        {"ep": 2, "cluster": 20, "attrs": [[28, "string", "hello"]], "z2m": {"action": "hello"}, "zha": []}]})";
    // An endpoint's only value, whatever name its description gives it: the hosts name such a
    // value differently (Zigbee2MQTT "temperature", ZHA "value").
    find("var_uart_mode1_access3").Expect.Behaviour = R"({"reports": [
        {"ep": 7, "cluster": 12, "attrs": [[85, "single", 23.5]], "z2m": {"temperature_l7": 23.5},
         "zha": [["ZorvAnalogInputEp7", 0, 23.5]]},
        {"ep": 7, "cluster": 12, "attrs": [[28, "string", "temperature"], [85, "single", 24.5]],
         "z2m": {"temperature_l7": 24.5}, "zha": [["ZorvAnalogInputEp7", 0, 24.5]]},
        {"ep": 7, "cluster": 12, "attrs": [[28, "string", "value"], [85, "single", 25.5]],
         "z2m": {"temperature_l7": 25.5}, "zha": [["ZorvAnalogInputEp7", 0, 25.5]]}]})";

    cases.push_back({ "var_ds18b20", 1, TBoard::Cc2530Router, OneRow(2, 7, 1),
        { { "temperature_l2" }, { "TemperatureMeasurement" }, {},
            R"({
              "reports": [{"ep": 2, "cluster": 12, "attrs": [[85, "single", 21.5]], "z2m": {"temperature_l2": 21.5},
                "zha": [["TemperatureMeasurement", 0, 2150]]}]})" } });
    cases.push_back({ "var_uart_energy_wh", 1, TBoard::Cc26xxRouter,
        OneRow(7, 58, 1, [](TFakeConfigForm& f) {
            SetParam(f, 7, 1, "1");
            SetParam(f, 7, 2, "3");
            SetParam(f, 7, 3, "16");
        }),
        { { "energy_l7" }, { "ZorvAnalogInputEp7" }, {},
            R"({
              "reports": [{"ep": 7, "cluster": 12, "attrs": [[85, "single", 1500]], "z2m": {"energy_l7": 1.5},
                "z2mUnits": {"energy_l7": "kWh"}, "zha": [["ZorvAnalogInputEp7", 0, 1500]]}],
              "sets": [{"property": "energy_l7", "value": 2, "ep": 7, "what": "write", "cluster": "genAnalogInput",
                "payload": {"presentValue": 2000}}]})" } });
    // A current sensor: the current comes from ElectricalMeasurement, the endpoint's only analog
    // value (its calibration) from AnalogInput, which need not name it.
    cases.push_back({ "var_acs712", 1, TBoard::Cc2530Router, OneRow(3, 14, 1),
        { { "current_l3", "l3" }, { "ZorvAnalogInputEp3", "ZorvElMeasEp3" }, {},
            R"({"reports": [
              {"ep": 3, "cluster": 2820, "attrs": [[1288, "uint16", 1500]], "z2m": {"current_l3": 1.5},
               "zha": [["ZorvElMeasEp3", 1288, 1.5]]},
              {"ep": 3, "cluster": 12, "attrs": [[85, "single", 5]], "z2m": {"l3": 5},
               "zha": [["ZorvAnalogInputEp3", 0, 5]]}]})" } });
    // Temperature/humidity models: what each measures, not the flag byte, decides the values.
    const std::string humidity = R"(,
        {"ep": 4, "cluster": 1029, "attrs": [[0, "uint16", 4550]], "z2m": {"humidity_l4": 45.5},
         "zha": [["RelativeHumidity", 0, 4550]]})";
    const std::string pressure = R"(,
        {"ep": 4, "cluster": 1027, "attrs": [[0, "int16", 1013]], "z2m": {"pressure_l4": 1013},
         "zha": [["PressureMeasurement", 0, 1013]]})";
    auto behaviour = [](const std::string& reports, const std::string& more) {
        return R"({"reports": [
        {"ep": 4, "cluster": 1026, "attrs": [[0, "int16", 2150]], "z2m": {"temperature_l4": 21.5},
         "zha": [["TemperatureMeasurement", 0, 2150]]})" + reports + "]" + more + "}";
    };
    cases.push_back({ "var_temperature_bmx280", 1, TBoard::Cc26xxRouter,
        OneRow(4, 23, 1, [](TFakeConfigForm& f) { SetParamCaption(f, 4, 2, "BMx280"); }),
        { { "temperature_l4", "humidity_l4", "pressure_l4" },
            { "TemperatureMeasurement", "RelativeHumidity", "PressureMeasurement" },
            { "$TYPE_TEMPERATURE_SENSOR", "$TYPE_HUMIDITY_SENSOR", "$TYPE_PRESSURE_SENSOR" },
            behaviour(humidity + pressure, "") } });
    cases.push_back({ "var_temperature_sht30", 1, TBoard::Cc26xxRouter,
        OneRow(4, 23, 1, [](TFakeConfigForm& f) { SetParamCaption(f, 4, 2, "SHT30"); }),
        { { "temperature_l4", "humidity_l4" }, { "TemperatureMeasurement", "RelativeHumidity" },
            { "$TYPE_TEMPERATURE_SENSOR", "$TYPE_HUMIDITY_SENSOR" },
            behaviour(humidity, R"(, "absent": {"z2m": ["pressure_l4"], "zha": ["PressureMeasurement"],
                "deconz": ["$TYPE_PRESSURE_SENSOR"]})") } });
    cases.push_back({ "var_temperature_tmp102", 1, TBoard::Cc26xxRouter,
        OneRow(4, 23, 1, [](TFakeConfigForm& f) { SetParamCaption(f, 4, 2, "TMP102"); }),
        { { "temperature_l4" }, { "TemperatureMeasurement" }, { "$TYPE_TEMPERATURE_SENSOR" },
            behaviour("", R"(, "absent": {"z2m": ["pressure_l4", "humidity_l4"],
                "zha": ["PressureMeasurement", "RelativeHumidity"],
                "deconz": ["$TYPE_PRESSURE_SENSOR", "$TYPE_HUMIDITY_SENSOR"]})") } });
    // Sixteen relays on a CC26xx router: every endpoint a switch of its own.
    cases.push_back({ "var_sixteen_relays", 1, TBoard::Cc26xxRouter,
        [](TFakeConfigForm& f) {
            for (int r = 1; r <= 16; ++r)
                PutRow(f, r, 12, 1, "P" + std::to_string(r / 8) + std::to_string(r % 8));
        },
        { { "state_l1", "state_l16" }, { "OnOff" }, { "$TYPE_ON_OFF_OUTPUT" },
            R"({"reports": [{"ep": 16, "cluster": 6, "attrs": [[0, "bool", 1]], "z2m": {"state_l16": "ON"},
                "zha": [["OnOff", 0, 1]]}],
              "sets": [{"property": "state_l16", "value": "OFF", "ep": 16, "what": "command", "cluster": "genOnOff",
                "command": "off"}],
              "zhaDeviceTypes": {"1": 2, "16": 2}})" } });
}

// Zigbee2MQTT: devices with several rows whose values, settings and converters could meet.
// Values follow the wire format of data/converters/README.md. "z2mReports" are reports only the
// Zigbee2MQTT check follows (the same form as "reports"), for attribute types the other checks
// do not encode.
void AddZigbee2MqttCases(std::vector<TCase>& cases)
{
    // LED edition: a colour light (Red, Green, Blue on 1..3), a plain dimmer (4) and a
    // colour-temperature light (White, White (warm) on 5 and 6): each light keeps its own values.
    cases.push_back({ "z2m_three_lights", 2, TBoard::Cc2530EndDevice,
        [](TFakeConfigForm& f) {
            for (int r = 1; r <= 6; ++r)
                PutRow(f, r, 25, 2, "P0" + std::to_string(r));
            for (int r = 1; r <= 3; ++r)
                SetRole(f, r, std::to_string(r + 1));
            SetRole(f, 4, "0");
            SetRole(f, 5, "1");
            SetRole(f, 6, "5");
        },
        { { "state_l1", "brightness_l1", "color_temp_l1", "color_l1", "state_l4", "brightness_l4", "state_l5",
              "brightness_l5", "color_temp_l5" },
            {}, {},
            R"({"reports": [
              {"ep": 1, "cluster": 768, "attrs": [[7, "uint16", 250]], "z2m": {"color_temp_l1": 250}},
              {"ep": 5, "cluster": 768, "attrs": [[7, "uint16", 370]], "z2m": {"color_temp_l5": 370}},
              {"ep": 4, "cluster": 8, "attrs": [[0, "uint8", 100]], "z2m": {"brightness_l4": 100}}],
              "absent": {"z2m": ["color_temp"]}})" } });
    // A relay, a light sensor and an energy meter: the meter's energy and the illuminance carry
    // their endpoint and unit in every Zigbee2MQTT version.
    cases.push_back({ "z2m_relay_light_meter", 1, TBoard::Cc26xxRouter, Rows({ 12, 31, 30 }),
        { { "state_l1", "illuminance_l2", "energy_l3", "voltage_l3", "power_factor_l3" }, {}, {},
            R"({"reports": [
              {"ep": 2, "cluster": 1024, "attrs": [[0, "uint16", 30001]], "z2m": {"illuminance_l2": 1000},
               "z2mUnits": {"illuminance_l2": "lx"}},
              {"ep": 3, "cluster": 2820, "attrs": [[1285, "uint16", 23012]], "z2m": {"voltage_l3": 230.12}}],
              "z2mReports": [
              {"ep": 3, "cluster": 1794, "attrs": [[0, "uint48", 12345]], "z2m": {"energy_l3": 12.345},
               "z2mUnits": {"energy_l3": "kWh"}},
              {"ep": 3, "cluster": 2820, "attrs": [[1296, "int8", 95]], "z2m": {"power_factor_l3": 95},
               "z2mUnits": {"power_factor_l3": "%"}}],
              "absent": {"z2m": ["energy", "illuminance"]}})" } });
    // Four CO2 sensors on one device, each under its own endpoint.
    cases.push_back({ "z2m_four_co2", 1, TBoard::Cc26xxRouter,
        Rows({ 22, 51, 24, 21 }, [](TFakeConfigForm& f) { SetParam(f, 3, 2, "1"); }),
        { { "co2_l1", "co2_l2", "co2_l3", "co2_l4" }, {}, {},
            R"({"reports": [
              {"ep": 1, "cluster": 1037, "attrs": [[0, "single", 0.0005]], "z2m": {"co2_l1": 500}},
              {"ep": 2, "cluster": 1037, "attrs": [[0, "single", 0.0012]], "z2m": {"co2_l2": 1200}},
              {"ep": 3, "cluster": 1037, "attrs": [[0, "single", 0.0008]], "z2m": {"co2_l3": 800}},
              {"ep": 4, "cluster": 1037, "attrs": [[0, "single", 0.00125]], "z2m": {"co2_l4": 1250}}],
              "absent": {"z2m": ["co2"]}})" } });
    // An on/off row ahead of a schedule row: the schedule's on time still reaches the schedule.
    cases.push_back({ "z2m_relay_schedule", 1, TBoard::Cc26xxRouter, Rows({ 12, 47 }),
        { { "state_l1", "schedule_l2", "on_time_l2" }, {}, {},
            R"({"sets": [
              {"property": "on_time_l2", "value": 5, "ep": 2, "what": "write", "cluster": "genOnOff",
               "payload": {"onTime": 50}},
              {"property": "state_l1", "value": "ON", "ep": 1, "what": "command", "cluster": "genOnOff",
               "command": "on"}]})" } });
    // A counter ahead of a weight sensor and a CO2 sensor: their settings go to AnalogValue, the
    // counter's value to AnalogInput, and the settings the device reports back are shown.
    cases.push_back({ "z2m_counter_hx711_scd40", 1, TBoard::Cc26xxRouter, Rows({ 11, 55, 51 }),
        { { "l1", "l2", "scale_factor_l2", "state_l2", "co2_l3", "set_pressure_l3", "set_temp_offset_l3" }, {}, {},
            R"({"reports": [
              {"ep": 2, "cluster": 14, "attrs": [[85, "single", 420.5]], "z2m": {"scale_factor_l2": 420.5}},
              {"ep": 2, "cluster": 12, "attrs": [[85, "single", 1.25]], "z2m": {"l2": 1.25}},
              {"ep": 3, "cluster": 14, "attrs": [[85, "single", 1013], [106, "single", 2.5]],
               "z2m": {"set_pressure_l3": 1013, "set_temp_offset_l3": 2.5}}],
              "sets": [
              {"property": "scale_factor_l2", "value": 420.5, "ep": 2, "what": "write", "cluster": "genAnalogValue",
               "payload": {"presentValue": 420.5}},
              {"property": "set_pressure_l3", "value": 1013, "ep": 3, "what": "write", "cluster": "genAnalogValue",
               "payload": {"presentValue": 1013}},
              {"property": "set_temp_offset_l3", "value": 2.5, "ep": 3, "what": "write",
               "cluster": "genAnalogValue", "payload": {"resolution": 2.5}},
              {"property": "l1", "value": 7, "ep": 1, "what": "write", "cluster": "genAnalogInput",
               "payload": {"presentValue": 7}}]})" } });
    // Particulate sensors that measure neither temperature nor humidity show neither.
    cases.push_back({ "z2m_pm1006", 1, TBoard::Cc26xxRouter,
        OneRow(2, 59, 1, [](TFakeConfigForm& f) { SetParamCaption(f, 2, 1, "PM1006"); }),
        { { "mcpm2_l2", "ncpm0_l2" }, {}, {},
            R"({"reports": [
              {"ep": 2, "cluster": 12, "attrs": [[28, "string", "mcpm2"], [85, "single", 12]], "z2m": {"mcpm2_l2": 12}}],
              "absent": {"z2m": ["temperature_l2", "humidity_l2", "mcpm1_l2", "ncpm1_l2"],
                "deconz": ["$TYPE_TEMPERATURE_SENSOR", "$TYPE_HUMIDITY_SENSOR"]}})" } });
    cases.push_back({ "z2m_pms5000s", 1, TBoard::Cc26xxRouter,
        OneRow(2, 59, 1, [](TFakeConfigForm& f) { SetParamCaption(f, 2, 1, "PMS5000S"); }),
        { { "mcpm1_l2", "mcpm10_l2", "ncpm10_l2" }, {}, {},
            R"({"absent": {"z2m": ["temperature_l2", "humidity_l2"],
                "deconz": ["$TYPE_TEMPERATURE_SENSOR", "$TYPE_HUMIDITY_SENSOR"]}})" } });
}

// ---- Mixes of several rows of one kind and of rows beside every UART mode: each value keeps its
// endpoint, each host shows what the README says it shows. ----

// The bind command of a button input (editor 1 of its row carries the code).
void SetBind(TFakeConfigForm& form, int row, int code)
{
    TEditorState e;
    if (auto editor = form.Editor(row, 1))
        e = *editor;
    else {
        e.Kind = TEditorKind::Text;
        e.Row = uint8_t(row);
        e.ParamNo = 1;
    }
    e.HelpContext = code;
    if (form.Editor(row, 1))
        form.SetEditor(row, 1, e);
    else
        form.PutEditor(e);
}

void AddMixCases(std::vector<TCase>& cases)
{
    // Two CO2 sensors of different models, the chip's own temperature, a DS18B20 in both modes, a
    // BME280 and a counter: every temperature under its own endpoint, from the cluster it arrives on.
    cases.push_back({ "mix_co2_temperatures", 1, TBoard::Cc26xxRouter,
        Rows({ 21, 51, 3, 7, 7, 23, 11 },
            [](TFakeConfigForm& f) {
                SetParam(f, 5, 2, "1");
                SetParamCaption(f, 6, 2, "BMx280");
            }),
        { { "co2_l1", "co2_l2", "temperature_l1", "temperature_l2", "humidity_l2", "temperature_l3", "temperature_l4",
              "temperature_l5", "temperature_l6", "humidity_l6", "pressure_l6", "l7" },
            { "CarbonDioxideConcentration", "TemperatureMeasurement", "ZorvAnalogInputEp7" },
            { "$TYPE_TEMPERATURE_SENSOR", "$TYPE_HUMIDITY_SENSOR", "$TYPE_PRESSURE_SENSOR" },
            R"({"reports": [
              {"ep": 1, "cluster": 1037, "attrs": [[0, "single", 0.0005]], "z2m": {"co2_l1": 500},
               "zha": [["CarbonDioxideConcentration", 0, 0.0005]]},
              {"ep": 2, "cluster": 1037, "attrs": [[0, "single", 0.0012]], "z2m": {"co2_l2": 1200},
               "zha": [["CarbonDioxideConcentration", 0, 0.0012]]},
              {"ep": 1, "cluster": 1026, "attrs": [[0, "int16", 2150]], "z2m": {"temperature_l1": 21.5},
               "zha": [["TemperatureMeasurement", 0, 2150]]},
              {"ep": 2, "cluster": 1026, "attrs": [[0, "int16", 2250]], "z2m": {"temperature_l2": 22.5},
               "zha": [["TemperatureMeasurement", 0, 2250]]},
              {"ep": 3, "cluster": 1026, "attrs": [[0, "int16", 3512]], "z2m": {"temperature_l3": 35.12},
               "z2mUnits": {"temperature_l3": "°C"}, "zha": [["TemperatureMeasurement", 0, 3512]]},
              {"ep": 4, "cluster": 12, "attrs": [[85, "single", 19.5]], "z2m": {"temperature_l4": 19.5},
               "zha": [["TemperatureMeasurement", 0, 1950]]},
              {"ep": 5, "cluster": 1026, "attrs": [[0, "int16", 1999]], "z2m": {"temperature_l5": 19.99},
               "zha": [["TemperatureMeasurement", 0, 1999]]},
              {"ep": 6, "cluster": 1029, "attrs": [[0, "uint16", 4550]], "z2m": {"humidity_l6": 45.5},
               "zha": [["RelativeHumidity", 0, 4550]]},
              {"ep": 7, "cluster": 12, "attrs": [[85, "single", 42]], "z2m": {"l7": 42},
               "zha": [["ZorvAnalogInputEp7", 0, 42]]}],
              "absent": {"z2m": ["co2", "temperature", "cpu_temperature_l3"]}})" } });
    // An output row and the input row of its endpoint whose values have one name: a counter on
    // each of endpoint 3, the uptime on each of endpoint 4. The device reports both values of a
    // name alike, so no host can tell them apart; the deCONZ file keeps the first.
    cases.push_back({ "mix_values_sharing_an_endpoint", 1, TBoard::Cc26xxRouter,
        [](TFakeConfigForm& f) {
            PutRow(f, 3, 11, 1, "P03");
            PutRow(f, 19, 11, 1, "P13");
            PutRow(f, 4, 41, 1, "P04");
            PutRow(f, 20, 41, 1, "P14");
        },
        {}, {}, {}, true });
    // Two energy meters and a DC meter: each one's energy, voltage and power under its endpoint, in
    // kWh, V and W in every host that shows them.
    cases.push_back({ "mix_meters", 1, TBoard::Cc26xxRouter, Rows({ 30, 42, 28 }),
        { { "energy_l1", "energy_l2", "voltage_l1", "voltage_l2", "power_factor_l1", "power_factor_l2", "current_l3",
              "voltage_l3", "power_l3" },
            { "ZorvMetering", "ZorvElMeasEp1", "ZorvElMeasEp2", "ZorvElMeasEp3" }, {},
            R"({"reports": [
              {"ep": 2, "cluster": 2820, "attrs": [[1285, "uint16", 23012]], "z2m": {"voltage_l2": 230.12},
               "zha": [["ZorvElMeasEp2", 1285, 230.12]]},
              {"ep": 3, "cluster": 2820, "attrs": [[256, "int16", 500], [262, "int16", 125]],
               "z2m": {"voltage_l3": 5, "power_l3": 12.5},
               "zha": [["ZorvElMeasEp3", 256, 5], ["ZorvElMeasEp3", 262, 12.5]]}],
              "z2mReports": [
              {"ep": 1, "cluster": 1794, "attrs": [[0, "uint48", 1500]], "z2m": {"energy_l1": 1.5},
               "z2mUnits": {"energy_l1": "kWh"}},
              {"ep": 2, "cluster": 1794, "attrs": [[0, "uint48", 2500]], "z2m": {"energy_l2": 2.5},
               "z2mUnits": {"energy_l2": "kWh"}}],
              "zhaReports": [{"ep": 1, "cluster": 1794, "attrs": [[0, "uint48", 1500]], "zha": [["Metering", 0, 1500]]},
              {"ep": 2, "cluster": 1794, "attrs": [[0, "uint48", 2500]], "zha": [["Metering", 0, 2500]]}],
              "zhaShown": [["Metering", 1, 0, 1.5, "kWh"], ["Metering", 2, 0, 2.5, "kWh"]],
              "absent": {"z2m": ["energy", "voltage", "power"]}})" } });
    // Two scales: each one's weight, scale factor and tare switch on its own endpoint.
    cases.push_back({ "mix_two_hx711", 1, TBoard::Cc26xxRouter, Rows({ 55, 55 }),
        { { "l1", "l2", "scale_factor_l1", "scale_factor_l2", "state_l1", "state_l2" },
            { "ZorvAnalogInputEp1", "ZorvAnalogInputEp2" }, {},
            R"({"reports": [
              {"ep": 2, "cluster": 14, "attrs": [[85, "single", 420.5]], "z2m": {"scale_factor_l2": 420.5}},
              {"ep": 1, "cluster": 12, "attrs": [[85, "single", 1.25]], "z2m": {"l1": 1.25},
               "zha": [["ZorvAnalogInputEp1", 0, 1.25]]},
              {"ep": 2, "cluster": 12, "attrs": [[85, "single", 2.5]], "z2m": {"l2": 2.5},
               "zha": [["ZorvAnalogInputEp2", 0, 2.5]]}],
              "sets": [
              {"property": "scale_factor_l1", "value": 100, "ep": 1, "what": "write", "cluster": "genAnalogValue",
               "payload": {"presentValue": 100}},
              {"property": "state_l2", "value": "ON", "ep": 2, "what": "command", "cluster": "genOnOff",
               "command": "on"}]})" } });
    // Every kind of level output of the regular edition on one device: each a dimmable light.
    cases.push_back({ "mix_dimmers", 1, TBoard::Cc26xxRouter,
        Rows({ 25, 26, 40, 56, 58 },
            [](TFakeConfigForm& f) {
                SetParam(f, 5, 1, "2");
                SetParam(f, 5, 2, "3");
            }),
        { { "state_l1", "brightness_l1", "brightness_l2", "brightness_l3", "brightness_l4", "state_l5",
              "brightness_l5" },
            { "LevelControl" }, { "$TYPE_DIMMABLE_LIGHT" },
            R"({"reports": [
              {"ep": 5, "cluster": 8, "attrs": [[0, "uint8", 77]], "z2m": {"brightness_l5": 77},
               "zha": [["LevelControl", 0, 77]]},
              {"ep": 2, "cluster": 8, "attrs": [[0, "uint8", 100]], "z2m": {"brightness_l2": 100},
               "zha": [["LevelControl", 0, 100]]}],
              "sets": [{"property": "brightness_l4", "value": 100, "ep": 4, "what": "command",
                "cluster": "genLevelCtrl", "command": "moveToLevelWithOnOff", "payload": {"level": 100}},
              {"property": "state_l3", "value": "OFF", "ep": 3, "what": "command", "cluster": "genOnOff",
               "command": "off"}],
              "zhaDeviceTypes": {"1": 257, "2": 257, "3": 257, "4": 257, "5": 257}})" } });
    // Buttons with every kind of bind command, one beside a relay on its endpoint, one linked to its
    // relay: clicks as actions and triggers, and no button shown as a sensor of another kind.
    cases.push_back({ "mix_buttons", 1, TBoard::Cc26xxRouter,
        [](TFakeConfigForm& f) {
            PutRow(f, 1, 12, 1, "P01");
            PutRow(f, 17, 0, 1, "P11");
            PutRow(f, 18, 0, 1, "P12");
            SetBind(f, 18, 2);
            PutRow(f, 19, 0, 1, "P13");
            SetBind(f, 19, 6);
            PutRow(f, 4, 12, 1, "P04");
            PutRow(f, 20, 0, 1, "P14");
            f.SetChecked("chkLink20", true);
            PutRow(f, 21, 0, 1, "P15");
            SetBind(f, 21, 32);
            PutRow(f, 22, 0, 1, "P16");
            SetBind(f, 22, 13);
            PutRow(f, 23, 0, 1, "P17");
            SetBind(f, 23, 1);
        },
        { { "action", "state_l1", "state_l4", "switch_type_l1", "switch_type_l2", "switch_actions_l7" },
            { "ZorvMultistateInput", "OnOffConfiguration", "OnOff" }, { "$TYPE_SWITCH", "$TYPE_ON_OFF_OUTPUT" },
            R"({"reports": [
              {"ep": 1, "cluster": 18, "attrs": [[85, "uint16", 1]], "z2m": {"action": "single"},
               "zhaEvents": ["single"], "zha": []},
              {"ep": 7, "cluster": 18, "attrs": [[85, "uint16", 4]], "z2m": {"action": "hold"}, "zhaEvents": ["hold"],
               "zha": []},
              {"ep": 1, "cluster": 6, "attrs": [[0, "bool", 1]], "z2m": {"state_l1": "ON"}, "zha": [["OnOff", 0, 1]]}],
              "sets": [{"property": "state_l4", "value": "ON", "ep": 4, "what": "command", "cluster": "genOnOff",
                "command": "on"}],
              "zhaDeviceTypes": {"1": 6, "7": 6}})" } });
    // A battery device of the regular edition: battery, a counter, a contact, a button, a light sensor.
    cases.push_back({ "mix_battery", 1, TBoard::Cc26xxPsm,
        [](TFakeConfigForm& f) {
            PutRow(f, 1, 39, 1, "P01");
            PutRow(f, 2, 7, 1, "P02");
            SetParam(f, 2, 2, "1");
            PutRow(f, 3, 0, 1, "P03");
            SetRole(f, 3, "1");
            PutRow(f, 20, 0, 1, "P14");
            PutRow(f, 5, 31, 1, "P05");
        },
        { { "battery", "voltage", "l1", "temperature_l2", "contact_l3", "action", "illuminance_l5" },
            { "ZorvAnalogInputEp1", "ZorvIasContact", "ZorvMultistateInput" },
            { "$TYPE_TEMPERATURE_SENSOR", "$TYPE_OPEN_CLOSE_SENSOR", "$TYPE_SWITCH", "$TYPE_LIGHT_LEVEL_SENSOR" },
            R"({"reports": [
              {"ep": 1, "cluster": 1, "attrs": [[33, "uint8", 150], [32, "uint8", 30]],
               "z2m": {"battery": 75, "voltage": 3000}, "z2mUnits": {"voltage": "mV"},
               "zha": [["PowerConfiguration", 33, 150], ["PowerConfiguration", 32, 30]]},
              {"ep": 5, "cluster": 1024, "attrs": [[0, "uint16", 30001]], "z2m": {"illuminance_l5": 1000},
               "z2mUnits": {"illuminance_l5": "lx"}, "z2mDescriptions": {"illuminance_l5": "Measured illuminance"},
               "zha": [["IlluminanceMeasurement", 0, 30001]]},
              {"ep": 3, "cluster": 6, "attrs": [[0, "bool", 1]], "z2m": {"contact_l3": true},
               "zha": [["ZorvIasContact", 2, 1]]},
              {"ep": 1, "cluster": 12, "attrs": [[85, "single", 12]], "z2m": {"l1": 12},
               "zha": [["ZorvAnalogInputEp1", 0, 12]]}]})" } });
    // Two particulate sensors, two UART sensor values of different units and MODBUS registers on
    // one device: each value named by its endpoint and description, in its unit.
    cases.push_back({ "mix_uart_values", 1, TBoard::Cc26xxRouter,
        Rows({ 27, 59, 58, 58, 34 },
            [](TFakeConfigForm& f) {
                SetParamCaption(f, 2, 1, "PMS5000ST");
                SetParam(f, 3, 1, "1");
                SetParam(f, 3, 2, "1");
                SetParam(f, 3, 3, "62");
                SetParam(f, 4, 1, "1");
                SetParam(f, 4, 2, "1");
                SetParam(f, 4, 3, "16");
                SetParam(f, 5, 6, "2");
            }),
        { { "mcpm2_l1", "mcpm2_l2", "temperature_l2", "temperature_l3", "energy_l4", "val1_l5", "val2_l5" },
            { "ZorvAnalogInputEp1", "ZorvAnalogInputEp2", "ZorvAnalogInputEp4", "ZorvAnalogInputEp5" }, {},
            R"({"reports": [
              {"ep": 1, "cluster": 12, "attrs": [[28, "string", "mcpm2"], [85, "single", 12.5]],
               "z2m": {"mcpm2_l1": 12.5},
               "zha": [["ZorvAnalogInputEp1", 1, 12.5]]},
              {"ep": 2, "cluster": 12, "attrs": [[28, "string", "mcpm2"], [85, "single", 7]], "z2m": {"mcpm2_l2": 7},
               "zha": [["ZorvAnalogInputEp2", 1, 7]]},
              {"ep": 2, "cluster": 1026, "attrs": [[0, "int16", 2150]], "z2m": {"temperature_l2": 21.5},
               "zha": [["TemperatureMeasurement", 0, 2150]]},
              {"ep": 3, "cluster": 12, "attrs": [[85, "single", 23.5]], "z2m": {"temperature_l3": 23.5},
               "zha": [["ZorvAnalogInputEp3", 0, 23.5]]},
              {"ep": 4, "cluster": 12, "attrs": [[85, "single", 1500]], "z2m": {"energy_l4": 1.5},
               "z2mUnits": {"energy_l4": "kWh"}, "zha": [["ZorvAnalogInputEp4", 0, 1500]]},
              {"ep": 5, "cluster": 12, "attrs": [[28, "string", "val2"], [85, "single", -4]], "z2m": {"val2_l5": -4},
               "zha": [["ZorvAnalogInputEp5", 1, -4]]}],
              "absent": {"z2m": ["val3_l5", "energy", "temperature"]}})" } });
    // Two schedules after a relay: each one's schedule, on time and state go to its own endpoint.
    cases.push_back({ "mix_schedules", 1, TBoard::Cc26xxRouter, Rows({ 12, 47, 47 }),
        { { "state_l1", "schedule_l2", "schedule_l3", "on_time_l2", "on_time_l3", "state_l2", "state_l3" },
            { "BinaryValue", "OnOff" }, { "$TYPE_ON_OFF_OUTPUT" },
            R"({"reports": [
              {"ep": 3, "cluster": 17, "attrs": [[28, "string", "0 */5 * * * *"]],
               "z2m": {"schedule_l3": "0 */5 * * * *"}},
              {"ep": 2, "cluster": 6, "attrs": [[0, "bool", 1]], "z2m": {"state_l2": true}, "zha": [["OnOff", 0, 1]]}],
              "sets": [
              {"property": "on_time_l3", "value": 5, "ep": 3, "what": "write", "cluster": "genOnOff",
               "payload": {"onTime": 50}},
              {"property": "schedule_l2", "value": "0 */2 * * * *", "ep": 2, "what": "write",
               "cluster": "genBinaryValue", "payload": {"description": "0 */2 * * * *"}},
              {"property": "state_l1", "value": "ON", "ep": 1, "what": "command", "cluster": "genOnOff",
               "command": "on"}]})" } });
    // Every UART sensor mode beside a relay, a CO2 sensor on the UART, a button and a counter.
    struct TUartMix {
        const char* Name;
        const char* Mode;
        const char* Access;
        const char* Unit;
        std::vector<std::string> Properties;
        const char* Behaviour;
    };
    const TUartMix uartMixes[] = {
        { "mix_uart_contact", "0", "0", "62", { "contact_l2" },
            R"({"reports": [{"ep": 2, "cluster": 6, "attrs": [[0, "bool", 1]], "z2m": {"contact_l2": true},
                "zha": [["ZorvIasContact", 2, 1]]}]})" },
        { "mix_uart_switch", "0", "3", "62", { "state_l2" },
            R"({"reports": [{"ep": 2, "cluster": 6, "attrs": [[0, "bool", 1]], "z2m": {"state_l2": "ON"},
                "zha": [["OnOff", 0, 1]]}],
              "sets": [{"property": "state_l2", "value": "ON", "ep": 2, "what": "command", "cluster": "genOnOff",
                "command": "on"}]})" },
        { "mix_uart_value", "1", "3", "62", { "temperature_l2" },
            R"({"reports": [{"ep": 2, "cluster": 12, "attrs": [[85, "single", 23.5]], "z2m": {"temperature_l2": 23.5},
                "zha": [["ZorvAnalogInputEp2", 0, 23.5]]}],
              "sets": [{"property": "temperature_l2", "value": 20, "ep": 2, "what": "write",
                "cluster": "genAnalogInput", "payload": {"presentValue": 20}}]})" },
        // A unit shown without its symbol: a plain number under the endpoint's name.
        { "mix_uart_power_factor", "1", "1", "15", { "l2" },
            R"({"reports": [{"ep": 2, "cluster": 12, "attrs": [[85, "single", 0.95]], "z2m": {"l2": 0.95},
                "z2mUnits": {"l2": ""}, "zha": [["ZorvAnalogInputEp2", 0, 0.95]]}],
              "absent": {"z2m": ["power_factor_l2"]}})" },
        { "mix_uart_level", "2", "3", "62", { "state_l2", "brightness_l2" },
            R"({"reports": [{"ep": 2, "cluster": 8, "attrs": [[0, "uint8", 50]], "z2m": {"brightness_l2": 50},
                "zha": [["LevelControl", 0, 50]]}],
              "zhaDeviceTypes": {"2": 257}})" },
        { "mix_uart_clicks", "3", "3", "62", {},
            R"({"reports": [{"ep": 2, "cluster": 18, "attrs": [[85, "uint16", 3]], "z2m": {"action": "triple"},
                "zhaEvents": ["triple"], "zha": []}]})" },
    };
    for (const TUartMix& m : uartMixes) {
        TCase c;
        c.Name = m.Name;
        c.Board = TBoard::Cc26xxRouter;
        c.Fill = [m](TFakeConfigForm& f) {
            PutRow(f, 1, 12, 1, "P01");
            PutRow(f, 2, 58, 1, "P02");
            SetParam(f, 2, 1, m.Mode);
            SetParam(f, 2, 2, m.Access);
            SetParam(f, 2, 3, m.Unit);
            PutRow(f, 3, 21, 1, "P03");
            PutRow(f, 20, 0, 1, "P14");
            PutRow(f, 5, 11, 1, "P05");
        };
        c.Expect.Z2MProperties = m.Properties;
        for (const char* p : { "state_l1", "co2_l3", "temperature_l3", "action", "l5" })
            c.Expect.Z2MProperties.push_back(p);
        c.Expect.ZhaClasses = { "MultistateValue", "CarbonDioxideConcentration", "ZorvAnalogInputEp5" };
        c.Expect.Behaviour = m.Behaviour;
        cases.push_back(c);
    }
    // Keypad edition: keys beside a light sensor, a temperature sensor, the RF level and a button.
    cases.push_back({ "mix_keypad", 4, TBoard::Cc26xxPsm,
        [](TFakeConfigForm& f) {
            PutRow(f, 1, 31, 4, "P01");
            PutRow(f, 2, 19, 4, "P02");
            PutRow(f, 3, 48, 4, "P03");
            PutRow(f, 17, 0, 4, "P07");
            PutRow(f, 13, 60, 4, "P13");
            SetParam(f, 13, 1, "0");
            for (int n = 2; n <= 4; ++n)
                SetParam(f, 13, n, "P2" + std::to_string(n - 2));
            PutRow(f, 14, 60, 4, "P14");
            SetParam(f, 14, 1, "1");
            for (int n = 2; n <= 3; ++n)
                SetParam(f, 14, n, "P1" + std::to_string(n - 2));
        },
        { { "battery", "illuminance_l1", "temperature_l2", "l3", "action" }, { "ZorvMultistateInput" },
            { "$TYPE_SWITCH", "$TYPE_LIGHT_LEVEL_SENSOR", "$TYPE_TEMPERATURE_SENSOR" },
            R"({"reports": [
              {"ep": 22, "cluster": 18, "attrs": [[85, "uint16", 2]], "z2m": {"action": "double"},
               "zhaEvents": ["double"], "zha": []},
              {"ep": 1, "cluster": 18, "attrs": [[85, "uint16", 1]], "z2m": {"action": "single"},
               "zhaEvents": ["single"], "zha": []},
              {"ep": 1, "cluster": 1024, "attrs": [[0, "uint16", 10001]], "z2m": {"illuminance_l1": 10},
               "zha": [["IlluminanceMeasurement", 0, 10001]]},
              {"ep": 2, "cluster": 1026, "attrs": [[0, "int16", 2150]], "z2m": {"temperature_l2": 21.5},
               "zha": [["TemperatureMeasurement", 0, 2150]]}]})" } });
    // LED edition: two colour lights apart, a strip, its pattern, brightness, shortcut and remote
    // configuration rows, a plain dimmer, a current sensor and a light sensor.
    cases.push_back({ "mix_led", 2, TBoard::Cc2530EndDevice,
        [](TFakeConfigForm& f) {
            for (int r = 1; r <= 3; ++r) {
                PutRow(f, r, 25, 2, "P0" + std::to_string(r));
                SetRole(f, r, std::to_string(r + 1));
            }
            PutRow(f, 4, 16, 2, "P04");
            for (int r = 5; r <= 7; ++r) {
                PutRow(f, r, 40, 2, "P1" + std::to_string(r - 5));
                SetRole(f, r, std::to_string(r - 3));
            }
            PutRow(f, 8, 17, 2, "P13");
            PutRow(f, 9, 20, 2, "P14");
            PutRow(f, 10, 34, 2, "P15");
            PutRow(f, 11, 18, 2, "P16");
            PutRow(f, 12, 25, 2, "P17");
            SetRole(f, 12, "0");
            PutRow(f, 13, 14, 2, "P20");
            PutRow(f, 14, 31, 2, "P21");
        },
        { { "state_l1", "color_l1", "brightness_l5", "color_l5", "state_l4", "state_l8", "state_l9", "state_l10", "l11",
              "brightness_l12", "current_l13", "illuminance_l14" },
            { "Color", "LightLink" }, { "$TYPE_EXTENDED_COLOR_LIGHT", "$TYPE_DIMMABLE_LIGHT" },
            R"({"reports": [
              {"ep": 5, "cluster": 768, "attrs": [[7, "uint16", 300]], "z2m": {"color_temp_l5": 300}},
              {"ep": 1, "cluster": 768, "attrs": [[3, "uint16", 20000], [4, "uint16", 21000]],
               "z2m": {"color_l1": {"x": 0.3052, "y": 0.3204}}},
              {"ep": 12, "cluster": 8, "attrs": [[0, "uint8", 100]], "z2m": {"brightness_l12": 100},
               "zha": [["LevelControl", 0, 100]]},
              {"ep": 13, "cluster": 2820, "attrs": [[1288, "uint16", 1500]], "z2m": {"current_l13": 1.5},
               "zha": [["ZorvElMeasEp13", 1288, 1.5]]}],
              "zhaDeviceTypes": {"1": 258, "5": 258, "12": 257}})" } });
}

// ---- Boards and identities: battery and end devices, devices whose first row is an input,
// model IDs and manufacturer names with quotes, backslashes and letters beyond ASCII. Each
// script must still load in its host and match the device by what the device reports. ----
void AddBoardIdentityCases(std::vector<TCase>& cases)
{
    // A battery-powered Flower device: battery and voltage on endpoint 1, a button on an input
    // row before any output, a light sensor and a DS18B20, and a button on the last input row.
    cases.push_back({ "rd_flower_battery", 3, TBoard::Cc26xxPsm,
        [](TFakeConfigForm& f) {
            PutRow(f, 18, 0, 3, "P12");
            PutRow(f, 5, 31, 3, "P05");
            PutRow(f, 7, 7, 3, "P07");
            PutRow(f, 32, 0, 3, "P13");
        },
        { { "battery", "voltage", "action", "illuminance_l5", "temperature_l7" },
            { "ZorvMultistateInput", "TemperatureMeasurement" }, { "$TYPE_SWITCH", "$TYPE_LIGHT_LEVEL_SENSOR" },
            R"({"reports": [
              {"ep": 1, "cluster": 1, "attrs": [[33, "uint8", 200], [32, "uint8", 29]],
               "z2m": {"battery": 100, "voltage": 2900},
               "zha": [["PowerConfiguration", 33, 200], ["PowerConfiguration", 32, 29]]},
              {"ep": 16, "cluster": 18, "attrs": [[85, "uint16", 3]], "z2m": {"action": "triple"},
               "zhaEvents": ["triple"], "zha": []},
              {"ep": 2, "cluster": 18, "attrs": [[85, "uint16", 0]], "z2m": {"action": "release"},
               "zhaEvents": ["release"], "zha": []},
              {"ep": 7, "cluster": 12, "attrs": [[85, "single", 19.5]], "z2m": {"temperature_l7": 19.5},
               "zha": [["TemperatureMeasurement", 0, 1950]]}],
              "zhaDeviceTypes": {"2": 6, "16": 6}})" } });
    // A CC2530 end device (no battery, no OTA) whose first row is an input: a button on endpoint 3
    // beside a relay on endpoint 2.
    cases.push_back({ "rd_end_device_input_first", 1, TBoard::Cc2530EndDevice,
        [](TFakeConfigForm& f) {
            PutRow(f, 19, 0, 1, "P13");
            PutRow(f, 2, 12, 1, "P02");
        },
        { { "action", "state_l2", "switch_type_l3" }, { "ZorvMultistateInput", "OnOffConfiguration" },
            { "$TYPE_SWITCH", "$TYPE_ON_OFF_OUTPUT" },
            R"({"reports": [
              {"ep": 3, "cluster": 18, "attrs": [[85, "uint16", 1]], "z2m": {"action": "single"},
               "zhaEvents": ["single"], "zha": []},
              {"ep": 2, "cluster": 6, "attrs": [[0, "bool", 0]], "z2m": {"state_l2": "OFF"}, "zha": [["OnOff", 0, 0]]}],
              "sets": [{"property": "state_l2", "value": "ON", "ep": 2, "what": "command", "cluster": "genOnOff",
                "command": "on"}],
              "zhaDeviceTypes": {"2": 2, "3": 6},
              "absent": {"z2m": ["battery", "voltage"]}})" } });
    // Quotes of every kind, a backtick and a backslash in both names, on a CC26xx router.
    cases.push_back({ "rd_quoted_identity", 1, TBoard::Cc26xxRouter,
        [](TFakeConfigForm& f) {
            PutRow(f, 17, 0, 1, "P11");
            PutRow(f, 4, 12, 1, "P04");
        },
        { { "action", "state_l4" }, { "ZorvMultistateInput", "OnOff" }, { "$TYPE_SWITCH", "$TYPE_ON_OFF_OUTPUT" },
            R"({"reports": [
              {"ep": 4, "cluster": 6, "attrs": [[0, "bool", 1]], "z2m": {"state_l4": "ON"}, "zha": [["OnOff", 0, 1]]}],
              "sets": [{"property": "state_l4", "value": "OFF", "ep": 4, "what": "command", "cluster": "genOnOff",
                "command": "off"}]})" },
        "rd\"q'`x\\y", "Brenn \"Q\" \\ 'x'" });
    // A CC26xx router without external flash (so without the OTA client) whose first row is an input.
    cases.push_back({ "rd_cc26xx_no_flash", 1, TBoard::Cc26xxRouterNoFlash,
        [](TFakeConfigForm& f) {
            PutRow(f, 17, 0, 1, "P11");
            PutRow(f, 6, 12, 1, "P06");
        },
        { { "action", "state_l6" }, { "ZorvMultistateInput", "OnOff" }, { "$TYPE_SWITCH", "$TYPE_ON_OFF_OUTPUT" },
            R"({"reports": [
              {"ep": 1, "cluster": 18, "attrs": [[85, "uint16", 4]], "z2m": {"action": "hold"}, "zhaEvents": ["hold"],
               "zha": []}],
              "zhaDeviceTypes": {"1": 6, "6": 2}})" } });
    // Letters beyond ASCII in both names (the window's text is UTF-8), on a CC2530 router.
    cases.push_back({ "rd_latin_identity", 1, TBoard::Cc2530Router,
        [](TFakeConfigForm& f) {
            PutRow(f, 3, 12, 1, "P03");
            PutRow(f, 20, 0, 1, "P14");
        },
        { { "state_l3", "action" }, { "OnOff", "ZorvMultistateInput" }, { "$TYPE_ON_OFF_OUTPUT", "$TYPE_SWITCH" },
            R"({"reports": [
              {"ep": 3, "cluster": 6, "attrs": [[0, "bool", 1]], "z2m": {"state_l3": "ON"}, "zha": [["OnOff", 0, 1]]}]})" },
        "rd.caf\xC3\xA9", "Brenn Z\xC3\xBCrich" });
}

// The manufacturer name every case reports.
const std::string Manufacturer = "Brenn Hosts";

std::string JsonString(const std::string& text)
{
    return "\"" + EscapeJson(text) + "\"";
}

std::string JsonList(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + JsonString(items[i]);
    return out + "]";
}

// One active pin row as the device sees it, for the checks to build the device from the
// wire format: {"row", "type", "role", "params": {n: value}, "shown": {n: text shown},
// "bind", "linked"}.
struct TRowFacts {
    int Row;
    uint8_t Type;
    std::string Json;
};

std::vector<TRowFacts> RowFacts(const TFakeConfigForm& form, uint8_t edition)
{
    std::vector<TRowFacts> rows;
    for (int row = 1; row <= 32; ++row) {
        uint8_t pin = 0;
        if (!GetRowPinCode(form, row, pin))
            continue;
        const uint8_t type = GetRowType(form, row);
        std::string params, shown;
        for (int n = 1; n <= 7; ++n) {
            const auto editor = form.Editor(row, n);
            if (!editor)
                continue;
            const std::string key = "\"" + std::to_string(n) + "\": ";
            params += (params.empty() ? "" : ", ") + key + JsonString(GetEditorValue(*editor, false));
            shown += (shown.empty() ? "" : ", ") + key + JsonString(GetEditorValue(*editor, true));
        }
        std::string roleText, role;
        if (row <= 16)
            GetRoleEditorValue(form, row, roleText, role);
        const auto editor1 = form.Editor(row, 1);
        const int bind = row > 16 && type == 0 && editor1 ? (editor1->HelpContext & 0xFF) : 0;
        uint8_t outPin = 0;
        const bool linked = row > 16 && type == 0 && GetRowPinCode(form, row - 16, outPin)
            && IsOutputType(GetRowType(form, row - 16), edition) && form.Checked(RowName("chkLink", row));
        rows.push_back({ row, type,
            "{\"row\": " + std::to_string(row) + ", \"type\": " + std::to_string(type) + ", \"role\": "
                + JsonString(role) + ", \"params\": {" + params + "}, \"shown\": {" + shown
                + "}, \"bind\": " + std::to_string(bind) + ", \"linked\": " + (linked ? "true" : "false") + "}" });
    }
    return rows;
}

// The analog values the deCONZ walk hands to its generator, as [endpoint, item name] pairs in
// the order they come: what the device offers, for the check to find each one in the file or
// among what the README says is left out.
class TDeconzValueRecorder : public TDeconzExposePrepare
{
public:
    using TDeconzExposePrepare::TDeconzExposePrepare;

    // See base class for documentation.
    void AddAnalogValue(int ep, const std::string& access, const std::string& name, const std::string& description,
        const std::string& unit) override
    {
        Values += (Values.empty() ? "" : ", ") + std::string("[") + std::to_string(ep) + ", "
            + JsonString(AnalogItemName(name)) + "]";
        TDeconzExposePrepare::AddAnalogValue(ep, access, name, description, unit);
    }

    std::string Values;
};

std::string DeconzValues(const TConfigForm& form, const TExposeContext& context, const TMsgLookup& msg)
{
    TDeconzValueRecorder recorder(context);
    TExposeData data;
    data.Generator = &recorder;
    BuildDeconzPins(data, form, false, msg);
    BuildDeconzPins(data, form, true, msg);
    return "[" + recorder.Values + "]";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: hosts_matrix <template root> <output folder>\n";
        return 2;
    }
    const std::string root = fs::path(argv[1]).string() + "/";
    const fs::path outDir = argv[2];
    std::error_code ec;
    fs::remove_all(outDir, ec);
    fs::create_directories(outDir);

    std::vector<TCase> cases;
    AddCatalogueCases(cases);
    AddMixedCases(cases);
    AddVariantCases(cases);
    AddBehaviourCases(cases);
    AddZigbee2MqttCases(cases);
    AddMixCases(cases);
    AddBoardIdentityCases(cases);

    const TMsgLookup msg = EnglishLookup();
    // (edition, input row, type) of rows alone on their device and beside others.
    std::set<std::tuple<int, bool, int>> alone, beside;
    // The manifest entries of all hosts' cases and of the deCONZ-only cases.
    std::vector<std::string> entries, deconzEntries;
    int failures = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const TCase& c = cases[i];
        CurrentEdition = c.Edition;
        const TExposeContext context = ContextOf(c.Board, c.Edition);
        TFakeConfigForm form;
        form.FChipIndex = context.ChipIndex;
        form.FDeviceType = context.DeviceType;
        form.FOutputCount = 16;
        form.FInputCount = 16;
        const std::string model = c.Model.empty() ? "brenn." + c.Name : c.Model;
        const std::string manufacturer = c.Manufacturer.empty() ? Manufacturer : c.Manufacturer;
        form.SetChecked("chkModelId", true);
        form.SetText("edtModelId", model);
        form.SetChecked("chkManufacturerName", true);
        form.SetText("edtManufacturerName", manufacturer);
        c.Fill(form);
        const std::vector<TRowFacts> rows = RowFacts(form, c.Edition);
        std::string rowsJson;
        for (const TRowFacts& r : rows) {
            rowsJson += (rowsJson.empty() ? "" : ",\n     ") + r.Json;
            (rows.size() == 1 ? alone : beside).insert({ c.Edition, r.Row > 16, r.Type });
        }

        struct THost {
            const char* Folder;
            const char* Ext;
            decltype(&BuildZ2MScript) Build;
        };
        const THost hosts[] = { { "zigbee2mqtt", ".js", &BuildZ2MScript }, { "zha", ".py", &BuildZhaScript },
            { "deconz", ".json", &BuildDeconzScript } };
        for (const THost& host : hosts) {
            if (c.DeconzOnly && host.Build != &BuildDeconzScript)
                continue;
            std::string text;
            if (auto error = host.Build(form, context, root + host.Folder + "/", msg, text)) {
                std::cerr << c.Name << ": " << host.Folder << " script not built: " << error->Key << " "
                          << error->ReasonKey << " " << error->Path << "\n";
                ++failures;
                continue;
            }
            if (!WriteFileAtomically((outDir / (c.Name + host.Ext)).string(), text)) {
                std::cerr << c.Name << ": cannot write " << (outDir / (c.Name + host.Ext)) << "\n";
                ++failures;
            }
        }

        (c.DeconzOnly ? deconzEntries : entries).push_back("  {\"name\": " + JsonString(c.Name) + ", \"model\": " + JsonString(model)
            + ", \"manufacturer\": " + JsonString(manufacturer) + ", \"edition\": " + std::to_string(c.Edition)
            + ", \"battery\": " + (context.DeviceType == 3 ? "true" : "false")
            + ", \"ota\": "
            + (IsChipCC26xx(context.ChipIndex)
                        && std::all_of(context.FlashPinIndex.begin(), context.FlashPinIndex.end(),
                            [](int index) { return index >= 0; })
                    ? "true"
                    : "false")
            + ", \"greenPower\": " + (IsChipCC26xx(context.ChipIndex) && context.DeviceType == 0 ? "true" : "false")
            + ",\n   \"z2mProperties\": " + JsonList(c.Expect.Z2MProperties) + ",\n   \"zhaClasses\": "
            + JsonList(c.Expect.ZhaClasses) + ",\n   \"deconzTypes\": " + JsonList(c.Expect.DeconzTypes)
            + ",\n   \"deconzValues\": " + DeconzValues(form, context, msg) + ",\n   \"rows\": [" + rowsJson + "]"
            + ",\n   \"behaviour\": " + c.Expect.Behaviour + "}");
    }
    // Every type of every edition's lists, on an output and an input row where the list offers
    // it, is checked alone and beside others.
    for (uint8_t edition = 1; edition <= 4; ++edition)
        for (bool inputs : { false, true })
            for (uint8_t type : TypesOf(edition, inputs))
                for (const auto* seen : { &alone, &beside })
                    if (!seen->count({ edition, inputs, type })) {
                        std::cerr << CaseEditionNames[edition] << (inputs ? " input" : " output") << " type "
                                  << int(type) << " is in no case " << (seen == &alone ? "alone" : "beside others")
                                  << "\n";
                        ++failures;
                    }
    for (const auto& [file, list] : { std::pair { "cases.json", &entries }, { "cases_deconz.json", &deconzEntries } }) {
        std::string manifest = "[\n";
        for (size_t i = 0; i < list->size(); ++i)
            manifest += (*list)[i] + (i + 1 < list->size() ? ",\n" : "\n");
        manifest += "]\n";
        if (!WriteFileAtomically((outDir / file).string(), manifest)) {
            std::cerr << "cannot write " << file << "\n";
            return 1;
        }
    }
    // The wire format the checks build the devices by, beside the scripts it is checked with.
    fs::copy_file(fs::path(root) / "README.md", outDir / "README.md", fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::cerr << "cannot copy README.md: " << ec.message() << "\n";
        return 1;
    }
    std::cout << cases.size() << " cases written to " << outDir.string() << "\n";
    return failures ? 1 : 0;
}
