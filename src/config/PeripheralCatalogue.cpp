/*
 * Maps peripheral type codes to caption templates and CC2530 limits, and builds the type combo
 * lists that each edition offers. A table indexed by type code supplies the captions, with an
 * LED-edition alternative for a few codes. Fixed code groups decide which types go into an
 * edition's input or output list, and in what order. BuildTypeList seeds a GPIO item and lets
 * FillInputTypeList append the rest. Only editions other than Flower, Keypad and LED get their
 * list sorted by caption, after which the code-0 item is moved back to the front.
 */
#include "config/PeripheralCatalogue.h"

#include <algorithm>

namespace
{

// One catalogue row; its position in the table is the type code it describes.
struct TCatalogueEntry {
    const char* Caption; // regular meaning; nullptr: not offered
    const char* LedCaption; // LED edition meaning when it differs
    TCc2530Limit Limit;
};

using L = TCc2530Limit;

// Indexed by type code 0..61; rows with a null caption produce an empty caption template.
const std::array<TCatalogueEntry, PeripheralTypeCount> Catalogue { {
    /* 0 */ { "GPIO", nullptr, L::None },
    /* 1 */ { "{SensADC} ({SensADC1})", nullptr, L::None },
    /* 2 */ { "{SensADC} ({SensADC2})", nullptr, L::None },
    /* 3 */ { "{SensTEMP}", nullptr, L::None },
    /* 4 */ { "{SensBATT}", nullptr, L::None },
    /* 5 */ { "{SensUART}", nullptr, L::None },
    /* 6 */ { "{SensEXT_SENSOR_EN}", nullptr, L::None },
    /* 7 */ { "DS18B20", nullptr, L::None },
    /* 8 */ { "{SensPULSE_GEN}", nullptr, L::None },
    /* 9 */ { nullptr, nullptr, L::None },
    /* 10 */ { "I2C SCL/SPI CLK", nullptr, L::None },
    /* 11 */ { "{SensCOUNTER}", nullptr, L::None },
    /* 12 */ { "{SensBISTABLE} {TxtOn}", nullptr, L::None },
    /* 13 */ { "{SensBISTABLE} {TxtOff}", nullptr, L::None },
    /* 14 */ { "ACS712,ACS758 ({TxtCurrent})", nullptr, L::None },
    /* 15 */ { "{SensADC} ({SensADC3})", nullptr, L::None },
    /* 16 */ { "{SensLedStrip}", nullptr, L::None },
    /* 17 */ { "{SensDisplay}: {SensStaticData}", "{SensLedPatt}", L::Any },
    /* 18 */ { "{SensDisplay}: {SensValue}", "{SensLedConfig}", L::Any },
    /* 19 */ { "{SensTemp1}", nullptr, L::None },
    /* 20 */ { "{SensLedBright}", nullptr, L::None },
    /* 21 */ { "MHZ 19", nullptr, L::None },
    /* 22 */ { "SenseAir S8", nullptr, L::None },
    /* 23 */ { "{SensTemp2} (I2C)", nullptr, L::None },
    /* 24 */ { "TVOC (I2C)", nullptr, L::Router },
    /* 25 */ { "{SensPWM} ({SensPWM2}, 128 {U_kHz})", nullptr, L::None },
    /* 26 */ { "{SensPWM} ({SensPWM1}, 5 {U_kHz})", nullptr, L::None },
    /* 27 */ { "Sensirion SPS30 (UART)", nullptr, L::None },
    /* 28 */ { "TI INA219", nullptr, L::None },
    /* 29 */ { "TI INA3221", nullptr, L::None },
    /* 30 */ { "PZEM-004T V3", nullptr, L::None },
    /* 31 */ { "BH1750", nullptr, L::None },
    /* 32 */ { "{SensEXT_WAKEUP}", nullptr, L::None },
    /* 33 */ { "{SensGROUP_SWITCH}", nullptr, L::None },
    /* 34 */ { "MODBUS RTU", "{SensLedShortcut}", L::None },
    /* 35 */ { "{SensPULSE_SWITCH}", nullptr, L::None },
    /* 36 */ { nullptr, nullptr, L::None },
    /* 37 */ { nullptr, nullptr, L::None },
    /* 38 */ { "PCF8583", nullptr, L::None },
    /* 39 */ { "Waterius", nullptr, L::Router },
    /* 40 */ { "PCA9685", nullptr, L::None },
    /* 41 */ { "{SensUptime} ({U_Sec})", nullptr, L::None },
    /* 42 */ { "HLW 8032", nullptr, L::None },
    /* 43 */ { "{SensRotEnc}", nullptr, L::None },
    /* 44 */ { "{SensUsDist} (UART)", nullptr, L::None },
    /* 45 */ { "{SensUsDist} (HC-SR04)", nullptr, L::Router },
    /* 46 */ { "{SensRTC}", nullptr, L::Router },
    /* 47 */ { "{SensCron}", nullptr, L::Router },
    /* 48 */ { "{SensRfLevel}", nullptr, L::None },
    /* 49 */ { nullptr, nullptr, L::None },
    /* 50 */ { "MAX31855,MAX31865 (SPI)", nullptr, L::Any },
    /* 51 */ { "SCD40/41 (I2C SDA)", nullptr, L::Any },
    /* 52 */ { "{SensFlower}", nullptr, L::None },
    /* 53 */ { nullptr, nullptr, L::None },
    /* 54 */ { nullptr, nullptr, L::None },
    /* 55 */ { "HX711", nullptr, L::Any },
    /* 56 */ { "X9C100", nullptr, L::Any },
    /* 57 */ { "TI INA226", nullptr, L::None },
    /* 58 */ { "{SensUART2}", nullptr, L::Router },
    /* 59 */ { "PM1006,PMS1000,PMS3000,PMS5000 (UART)", nullptr, L::Router },
    /* 60 */ { "{SensKeypad}", nullptr, L::None },
    /* 61 */ { "{SensDisplay}", nullptr, L::Any },
} };

// Offered by every edition in both lists.
constexpr uint8_t CommonTypes[] { 1, 2, 15, 3, 4, 10, 31, 32, 41 };
// Flower and Keypad, both lists.
constexpr uint8_t FlowerKeypadTypes[] { 7, 19, 23 };
// Flower and Keypad, output list, before the edition's own sensor.
constexpr uint8_t FlowerKeypadOutputTypes[] { 48, 6 };
// Regular and LED, output list.
constexpr uint8_t RegularLedOutputTypes[] { 6, 8, 25, 40, 14, 33, 48 };
// LED, output list.
constexpr uint8_t LedOutputTypes[] { 16, 17, 20, 34, 18 };
// Regular, both lists.
constexpr uint8_t RegularTypes[] { 43, 5, 58, 7, 19, 23, 51, 50, 24, 61, 18, 17, 11, 28, 57, 29, 21, 22, 27, 59, 30, 42,
    38, 39, 45, 44 };
// Regular, output list.
constexpr uint8_t RegularOutputTypes[] { 12, 13, 35, 26, 34, 55, 56, 46, 47 };

} // namespace

std::string PeripheralCaptionTemplate(uint8_t code, uint8_t edition)
{
    // Codes past the table and codes that are not offered both give an empty template, so a caller
    // cannot tell them apart from the result.
    if (code >= PeripheralTypeCount || !Catalogue[code].Caption)
        return "";
    const TCatalogueEntry& entry = Catalogue[code];
    // The LED edition prefers the LED caption: code 17 gives "{SensLedPatt}" under LED and
    // "{SensDisplay}: {SensStaticData}" elsewhere, while code 16 has no LED caption and keeps its
    // regular one.
    return (edition == EditionLed && entry.LedCaption) ? entry.LedCaption : entry.Caption;
}

std::string PeripheralCaption(uint8_t code, const TMsgLookup& msg, uint8_t edition)
{
    return ExpandMessageTemplate(PeripheralCaptionTemplate(code, edition), msg);
}

TCc2530Limit PeripheralCc2530Limit(uint8_t code)
{
    // Codes outside the table count as having no limit.
    return code < PeripheralTypeCount ? Catalogue[code].Limit : TCc2530Limit::None;
}

void FillInputTypeList(std::vector<TComboItem>& list, bool forInputs, const TMsgLookup& msg,
    const TCaptionCompare& compare, uint8_t edition)
{
    // Appends items in array order; the list may already hold items, and the sort below reorders
    // those too.
    auto add = [&](const auto& codes) {
        for (uint8_t code : codes)
            list.push_back({ PeripheralCaption(code, msg, edition), code });
    };
    add(CommonTypes);
    // Flower and Keypad lists keep insertion order: a Flower output list gets
    // 1,2,15,3,4,10,31,32,41,7,19,23,48,6,52 after the caller's items.
    if (edition == EditionFlower || edition == EditionKeypad) {
        add(FlowerKeypadTypes);
        if (!forInputs) {
            add(FlowerKeypadOutputTypes);
            // Adds the edition's own sensor, 52 for Flower and 60 for Keypad.
            list.push_back({ PeripheralCaption(edition == EditionFlower ? 52 : 60, msg, edition),
                edition == EditionFlower ? 52 : 60 });
        }
        return;
    }
    if (!forInputs)
        add(RegularLedOutputTypes);
    // LED lists are also returned unsorted.
    if (edition == EditionLed) {
        if (!forInputs)
            add(LedOutputTypes);
        return;
    }
    // Any other edition gets the regular groups, and this is the only path that sorts.
    add(RegularTypes);
    if (!forInputs)
        add(RegularOutputTypes);
    // An empty comparer falls back to comparing captions without regard to case.
    TCaptionCompare cmp = compare ? compare : TCaptionCompare(CompareCaptionsNoCase);
    // Being stable, the sort keeps items with equal captions in insertion order.
    std::stable_sort(list.begin(), list.end(),
        [&](const TComboItem& a, const TComboItem& b) { return cmp(a.Caption, b.Caption) < 0; });
    auto gpio = std::find_if(list.begin(), list.end(), [](const TComboItem& i) { return i.Code == 0; });
    // Moves only the first code-0 item to the front and leaves the rest in sorted order.
    if (gpio != list.end())
        std::rotate(list.begin(), gpio, gpio + 1);
}

std::vector<TComboItem> BuildTypeList(
    bool forInputs, const TMsgLookup& msg, const TCaptionCompare& compare, uint8_t edition)
{
    // The seed makes GPIO lead every list: unsorted lists never move it, and sorted ones rotate it
    // back to the front.
    std::vector<TComboItem> list { { "GPIO", 0 } };
    FillInputTypeList(list, forInputs, msg, compare, edition);
    return list;
}

std::vector<TComboItem> PullTypeItems()
{
    // Display order differs from code order, so the stored pull code is each item's number, not
    // its position.
    return { { "External pull-up", 0 }, { "External pull-down", 3 }, { "Pull-up", 1 }, { "Pull-down", 2 } };
}
