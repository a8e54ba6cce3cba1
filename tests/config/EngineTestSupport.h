#ifndef BRENN_TESTS_CONFIG_ENGINETESTSUPPORT_H
#define BRENN_TESTS_CONFIG_ENGINETESTSUPPORT_H

#include "config/FakeConfigForm.h"
#include "config/ParamEditorTable.h"
#include "config/PeripheralCatalogue.h"

#include <map>
#include <string>
#include <vector>

// English message texts of the keys the catalogue and the editor table use.
inline const std::map<std::string, std::string>& EnglishMessages()
{
    static const std::map<std::string, std::string> texts {
        { "SensADC", "ADC" },
        { "SensADC1", "accurate, max 1.15V" },
        { "SensADC2", "max 3.3V" },
        { "SensADC3", "raw value, max 3.3V" },
        { "SensTEMP", "Internal temperature" },
        { "SensBATT", "Source voltage" },
        { "SensUART", "UART" },
        { "SensUART2", "UART sensor" },
        { "SensEXT_SENSOR_EN", "External sensor power control" },
        { "SensEXT_WAKEUP", "External wake-up" },
        { "SensPULSE_GEN", "Pulse generator" },
        { "SensPULSE_SWITCH", "Pulse switch" },
        { "SensCOUNTER", "Counter" },
        { "SensBISTABLE", "Bistable relay" },
        { "TxtOn", "On" },
        { "TxtOff", "Off" },
        { "TxtCurrent", "current" },
        { "SensLedStrip", "LED strip" },
        { "SensLedPatt", "LED strip pattern" },
        { "SensLedBright", "LED strip brightness" },
        { "SensLedShortcut", "LED strip pattern shortcut" },
        { "SensLedConfig", "LED strip remote configuration" },
        { "SensDisplay", "Display" },
        { "SensValue", "Value" },
        { "SensStaticData", "Static data" },
        { "SensTemp1", "Temperature sensor (1-wire)" },
        { "SensTemp2", "Temperature sensor" },
        { "SensPWM", "PWM" },
        { "SensPWM1", "Software" },
        { "SensPWM2", "Hardware" },
        { "SensGROUP_SWITCH", "Group switch" },
        { "SensRotEnc", "Rotary encoder" },
        { "SensUsDist", "Ultrasonic distance sensor" },
        { "SensRTC", "RTC clock" },
        { "SensCron", "Cron scheduler" },
        { "SensRfLevel", "RF signal level" },
        { "SensFlower", "Soil moisture sensor" },
        { "SensKeypad", "Keypad" },
        { "SensUptime", "Uptime" },
        { "U_Sec", "sec" },
        { "U_kHz", "kHz" },
        { "U_Hz", "Hz" },
        { "U_MS", "ms" },
        { "U_A", "A" },
        { "U_V", "V" },
        { "U_Min", "min" },
        { "U_lux", "lux" },
        { "U_Ohm", "Ohm" },
        { "U_meter", "meters" },
        { "TxtRole", "Role" },
        { "TxtRoleTypes",
            "Generic|Contact|Gas|Noise detected|Occupancy|Presence|Smoke|SOS|Tamper|Vibration|Water leak" },
        { "TxtGen", "Generic" },
        { "TxtLight", "Light" },
        { "TxtWhite", "White" },
        { "TxtRed", "Red" },
        { "TxtGreen", "Green" },
        { "TxtBlue", "Blue" },
        { "TxtWhiteWarm", "White (warm)" },
        { "TxtSF", "Scale factor" },
        { "TxtShift", "Shift" },
        { "TxtUART", "UART" },
        { "TxtPacketEnd", "Packet end" },
        { "TxtNone", "None" },
        { "TxtUartCustom", "Custom (dec)" },
        { "TxtByte", "Byte" },
        { "TxtAddr", "Address (dec)" },
        { "TxtRestoreOff2", "Last|Off|On|Physical switch state" },
        { "TxtImpulse", "Impulse" },
        { "TxtAccessRights", "Reporting|Read|Write|Read/Write" },
        { "SensPCA9685", "Direct LED connection|External N-type driver|External P-type driver" },
        { "TxtText", "Text" },
        { "TxtImage", "Image" },
        { "TxtAnyValue", "Any value" },
        { "TxtRegH", "Holding registers" },
        { "TxtRegI", "Input registers" },
        { "TxtMinimum", "Minimum" },
        { "TxtMaximum", "Maximum" },
    };
    return texts;
}

// Looks a key up in EnglishMessages; an unknown key reads as itself.
inline TMsgLookup EnglishLookup()
{
    return [](const std::string& key) {
        auto it = EnglishMessages().find(key);
        return it == EnglishMessages().end() ? key : it->second;
    };
}

// The pin names of a CC2530 board as the pin combos list them.
inline std::vector<std::string> Cc2530PinNames()
{
    std::vector<std::string> names;
    for (int port = 0; port < 3; ++port)
        for (int bit = 0; bit < (port == 2 ? 5 : 8); ++bit)
            names.push_back("P" + std::to_string(port) + std::to_string(bit));
    return names;
}

inline TParamEditorContext EngineContext(uint8_t edition)
{
    return { EnglishLookup(), {}, Cc2530PinNames(), edition };
}

// Makes pin row `row` an enabled row on pin `pin` of peripheral type `type`
// with the editors the window builds for it (all at their defaults).
inline void PutRow(TFakeConfigForm& form, int row, uint8_t type, uint8_t edition, const std::string& pin = "P05")
{
    form.SetChecked(RowName("chkOut", row), true);
    form.SetItems(RowName("comboOut", row), { { pin, {} } });
    form.SetItemIndex(RowName("comboOut", row), 0);
    std::vector<TComboItem> types = BuildTypeList(row > 16, EnglishLookup(), {}, edition);
    bool listed = false;
    for (const TComboItem& item : types)
        listed = listed || item.Code == type;
    if (!listed)
        types.push_back({ "type " + std::to_string(type), type });
    form.SetItems(RowName("comboOutType", row), types);
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].Code == type)
            form.SetItemIndex(RowName("comboOutType", row), int(i));
    form.BuildParamEditors(row, type, EngineContext(edition));
}

#endif
