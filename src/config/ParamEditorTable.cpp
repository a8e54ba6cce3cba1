/*
 * Turns a static table of editor rows, one per parameter of a peripheral type, into editor
 * definitions for a pin row and then into the states those editors start with.
 * BuildParamEditorDefs keeps the rows whose type matches and whose edition rule passes. It expands
 * their "{Key}" templates through the context's message lookup and appends option text from
 * computed sources: UART settings, MODBUS data types, engineering units, pin names and sensor or
 * display model tables. It can put an I2C address edit before them and a Role list after them.
 * MakeEditorState then turns each definition into a combo, spin, float, check, text or colour
 * state, splitting "|"-joined option text with SplitBar and ParseOptionItems. Model lists are
 * scanned in a first pass because their first sorted entry supplies the default of an address edit
 * listed before them.
 */
#include "config/ParamEditorTable.h"

#include "config/NumberText.h"
#include "config/Predicates.h"
#include "config/UartSettings.h"
#include "support/Integer.h"

#include <algorithm>

namespace
{

using K = TParamEditorKind;

// Where a list's options come from beyond its fixed text (appended to it).
enum class TSource : uint8_t {
    None,
    // Appends BuildUartOptionList's text to the row's Values.
    Uart,
    // Appends ten type and byte-order items; they hold no '=', so the stored value is the item's
    // position.
    ModbusDataTypes,
    // Appends code-valued unit items, so rows using it end their own fixed items with a bar that
    // keeps the two parts apart.
    EngUnits,
    // Appends the context's pin names joined by bars; a Values of "|" first puts an empty item
    // ahead of them.
    Pins,
    TempHumModels, // 1-wire models (flag 0x80)
    TempHumI2cModels, // models with a bus address
    AirQualityModels,
    DisplayModels,
    RestoreOffImpulse, // the restore choices, then each again "+ impulse"
    ModelAddress, // edits: the default address of the row's model list
};

// Which editions a row applies to.
enum class TEd : uint8_t { Any, LedOnly, NotLed, FlowerOnly };

// One editor of one peripheral type; BuildParamEditorDefs copies it into a TParamEditorDef after
// expanding Caption and Values and adding what Source supplies.
struct TEditorRow {
    // Peripheral type code matched against the requested type; a type may have rows under several
    // edition rules, as types 17 and 34 do.
    uint8_t Type;
    // Checked by AppliesTo against the context's edition.
    TEd Editions;
    // Parameter slot the editor fills; editors come out in table order, so each type's rows are
    // listed by ascending Param.
    uint8_t Param;
    K Kind;
    // For edits, picks the state kind in MakeEditorState: 1..6 spin, 7 float, 8 check box, 9 and
    // 10 text, 11 colour.
    uint8_t DataType;
    const char* Caption; // template: "{Key}" parts are message keys
    const char* Values; // template
    // None keeps Values as written; any other source appends to it or, for ModelAddress, replaces
    // it.
    TSource Source { TSource::None };
    uint8_t WidthW { 0 };
    int64_t Min { 1 }; // Min > Max: the data type's range
    int64_t Max { 0 };
    // Non-zero only on the Role row; copied as is.
    int32_t HelpContext { 0 };
};

// Caption shared by the transition-time edits of several types.
constexpr const char* TransTime = "{TxtTransTime} ({U_MS})";
// Two items without '=', so picking the second stores 1.
constexpr const char* LinkedIn = "{TxtLinkedIn0}|{TxtOn}/{TxtOff}";
// Off is item 0 and On item 1, so the stored index reads as a boolean.
constexpr const char* OffOn = "{TxtOff}|{TxtOn}";
// Code-valued: each font stores the number after '=', not its position in the list.
constexpr const char* Fonts = "5x8=0|6x12=1|10x16=2|12x24=3";

// A list's Values without '=' stores the chosen index: "50|60" stores 0 or 1, while
// "{TxtNone}=255|..." stores 255 for its first item. A Values that is a single key, such as
// "{TxtRestoreOff2}", gets its whole item list from the message text.
const TEditorRow EditorRows[] {
    { 0, TEd::Any, 7, K::FittedList, 1, "{TxtRole}", "{TxtRoleTypes}", TSource::None, 0, 1, 0, RoleEditorHelpContext },
    { 1, TEd::Any, 1, K::Edit, 7, "{TxtSF}", "1" },
    { 1, TEd::Any, 2, K::Edit, 7, "{TxtShift}", "0" },
    { 2, TEd::Any, 1, K::Edit, 7, "{TxtSF}", "1" },
    { 2, TEd::Any, 2, K::Edit, 7, "{TxtShift}", "0" },
    { 5, TEd::Any, 1, K::List, 9, "{TxtUART}", "", TSource::Uart },
    { 5, TEd::Any, 2, K::List, 3, "{TxtPacketEnd}", "0x0D|0x0A|0x03|0x00|{TxtNone}|{TxtUartCustom}" },
    { 5, TEd::Any, 3, K::Edit, 1, "{TxtByte}", "239", TSource::None, 5 },
    { 6, TEd::Any, 1, K::FittedList, 9, "{TxtWakeup} ({U_MS})",
        "0|100|200|300|400|500|600|700|800|900|1000|1200|1400|1600|1800|2000|2200|2400|2600|2800|3000|3500|4000|4500|"
        "5000",
        TSource::None, 6 },
    { 7, TEd::Any, 1, K::Edit, 10, "{TxtDS18B20}", "AA-BB-CC-DD-EE-FF-01-02", TSource::None, 15 },
    { 7, TEd::Any, 2, K::FittedList, 3, "{TxtMode}",
        "{TxtDS18B20Mode0}, {TxtDS18B20Mode01}|{TxtDS18B20Mode1}, {TxtDS18B20Mode01}|{TxtDS18B20Mode2}" },
    { 8, TEd::Any, 1, K::Edit, 3, "{TxtInterval} ({U_MS})", "10000" },
    { 8, TEd::Any, 2, K::Edit, 3, "{TxtLength} ({U_MS})", "10" },
    { 11, TEd::Any, 1, K::FittedList, 3, "{TxtDebounceInt} ({U_MS})", "1|3|10|20|100|1000" },
    { 11, TEd::Any, 2, K::Edit, 3, "{TxtInterval} ({U_Sec})", "0" },
    { 12, TEd::Any, 1, K::Edit, 3, "{TxtImpulse} ({U_MS})", "100", TSource::None, 6 },
    { 12, TEd::Any, 2, K::List, 3, "{TxtRestoreOff1}", "{TxtRestoreOff2}" },
    { 13, TEd::Any, 1, K::Edit, 3, "{TxtImpulse} ({U_MS})", "100", TSource::None, 6 },
    { 13, TEd::Any, 2, K::List, 3, "{TxtRestoreOff1}", "{TxtRestoreOff2}" },
    { 14, TEd::Any, 1, K::FittedList, 3, "{TxtType}",
        "ACS712: 5 {U_A} (+/-)|ACS712: 20 {U_A} (+/-)|ACS712: 30 {U_A} (+/-)|ACS758: 50 {U_A} (+/-)|"
        "ACS758: 50 {U_A} (+)|ACS758: 100 {U_A} (+/-)|ACS758: 100 {U_A} (+)|ACS758: 150 {U_A} (+/-)|"
        "ACS758: 150 {U_A} (+)|ACS758: 200 {U_A} (+/-)|ACS758: 200 {U_A} (+)" },
    { 14, TEd::Any, 2, K::FittedList, 3, "{TxtFrequency} ({U_Hz})", "50|60" },
    { 14, TEd::Any, 3, K::FittedList, 9, "{TxtVoltage} ({U_V})", "100|110|115|120|127|220|230|240" },
    { 14, TEd::Any, 4, K::FittedList, 3, "{TxtMonitorOut}", "{TxtUnlinked}|1|2|3|4|5|6|7|8" },
    { 16, TEd::LedOnly, 1, K::Edit, 3, "{TxtLedCount}", "10", TSource::None, 5 },
    { 16, TEd::LedOnly, 2, K::Edit, 2, TransTime, "0", TSource::None, 6 },
    { 16, TEd::LedOnly, 3, K::List, 3, "{TxtLinkedIn}", LinkedIn },
    { 16, TEd::LedOnly, 4, K::FittedList, 3, "{TxtRgbOrder}", "GRB|RGB|RBG|GBR|BRG|BGR" },
    { 17, TEd::LedOnly, 1, K::Edit, 3, "{TxtInterval} ({U_Sec})", "10", TSource::None, 5 },
    { 17, TEd::LedOnly, 2, K::List, 3, "{TxtInitState}", OffOn },
    { 17, TEd::NotLed, 1, K::FittedList, 1, "{TxtType}", "{TxtText}=1|{TxtImage}=2" },
    { 17, TEd::NotLed, 2, K::Edit, 9, "X,Y", "1,1", TSource::None, 7 },
    { 17, TEd::NotLed, 3, K::FittedList, 1, "{TxtFontHeight}", Fonts },
    { 17, TEd::NotLed, 4, K::Edit, 9, "{SensStaticData}", "ABC", TSource::None, 16 },
    { 18, TEd::Any, 1, K::Edit, 9, "X,Y", "1,1", TSource::None, 7 },
    { 18, TEd::Any, 2, K::Edit, 9, "{TxtWidth},{TxtHeight}", "8,1", TSource::None, 7 },
    { 18, TEd::Any, 3, K::FittedList, 1, "{TxtFontHeight}", Fonts },
    { 18, TEd::Any, 4, K::Edit, 1, "{TxtMonitorOut}", "1", TSource::None, 4, 1, 16 },
    { 18, TEd::Any, 5, K::FittedList, 3, "{SensValue}", "{TxtNone}=255|{TxtAnyValue}=0|", TSource::EngUnits },
    { 18, TEd::Any, 6, K::FittedList, 1, "{TxtDecimals}", "0|1|2|3" },
    { 19, TEd::Any, 2, K::FittedList, 3, "{TxtType}", "", TSource::TempHumModels },
    { 20, TEd::LedOnly, 1, K::Edit, 3, "{TxtInterval} ({U_MS})", "10", TSource::None, 5 },
    { 20, TEd::LedOnly, 2, K::List, 3, "{TxtInitState}", OffOn },
    { 21, TEd::Any, 1, K::Edit, 3, "{TxtAddr}", "1", TSource::None, 5 },
    { 22, TEd::Any, 1, K::Edit, 3, "{TxtAddr}", "254", TSource::None, 5 },
    { 23, TEd::Any, 1, K::Edit, 3, "{TxtAddr}", "", TSource::ModelAddress, 5 },
    { 23, TEd::Any, 2, K::FittedList, 3, "{TxtType}", "", TSource::TempHumI2cModels },
    { 24, TEd::Any, 1, K::Edit, 3, "{TxtAddr}", "", TSource::ModelAddress, 5 },
    { 24, TEd::Any, 2, K::FittedList, 3, "{TxtType}", "", TSource::AirQualityModels },
    { 25, TEd::Any, 1, K::FittedList, 3, "{TxtFrequency}",
        "1 {U_kHz}|2 {U_kHz}|4 {U_kHz}|8 {U_kHz}|16 {U_kHz}|32 {U_kHz}|64 {U_kHz}|128 {U_kHz}|"
        "4 {U_Hz}|8 {U_Hz}|15 {U_Hz}|30 {U_Hz}|60 {U_Hz}|120 {U_Hz}|240 {U_Hz}|480 {U_Hz}" },
    { 25, TEd::Any, 2, K::Edit, 2, TransTime, "0", TSource::None, 6 },
    { 25, TEd::Any, 3, K::List, 3, "{TxtLinkedIn}", LinkedIn },
    { 25, TEd::Any, 4, K::Edit, 2, "{TxtMinimum}", "0", TSource::None, 0, -1, 255 },
    { 25, TEd::Any, 5, K::Edit, 2, "{TxtMaximum}", "255", TSource::None, 0, -1, 255 },
    { 25, TEd::Any, 6, K::Edit, 2, "{TxtShift}", "0", TSource::None, 0, -1, 255 },
    { 26, TEd::Any, 1, K::FittedList, 3, "{TxtFrequency}", "1 {U_kHz}|2 {U_kHz}|3 {U_kHz}|5 {U_kHz}" },
    { 26, TEd::Any, 2, K::Edit, 2, TransTime, "0", TSource::None, 6 },
    { 26, TEd::Any, 3, K::List, 3, "{TxtLinkedIn}", LinkedIn },
    { 26, TEd::Any, 4, K::Edit, 2, "{TxtMinimum}", "0", TSource::None, 0, -1, 255 },
    { 26, TEd::Any, 5, K::Edit, 2, "{TxtMaximum}", "255", TSource::None, 0, -1, 255 },
    { 26, TEd::Any, 6, K::Edit, 2, "{TxtShift}", "0", TSource::None, 0, -1, 255 },
    { 27, TEd::Any, 1, K::FittedList, 3, "{TxtAlwaysOn}", OffOn },
    { 28, TEd::Any, 2, K::FittedList, 3, "{TxtResolution}", "16{U_V}, 0.400{U_A}|32{U_V}, 1{U_A}|32{U_V}, 2{U_A}" },
    { 29, TEd::Any, 2, K::FittedList, 3, "{TxtChannel}", "{TxtAll}|1|2|1+2|3|1+3|2+3" },
    { 30, TEd::Any, 1, K::Edit, 3, "{TxtAddr}", "248", TSource::None, 5 },
    { 31, TEd::Any, 2, K::FittedList, 3, "{TxtResolution}", "1 {U_lux}|0.5 {U_lux}|4 {U_lux}" },
    { 33, TEd::Any, 1, K::Edit, 9, "{TxtOutputs}", "2,3,4" },
    { 33, TEd::Any, 2, K::List, 3, "{TxtMode}",
        "{TxtGSwMode0}|{TxtGSwMode1}|{TxtGSwMode2}|{TxtGSwMode3}|{TxtGSwMode4}|{TxtGSwMode5}|{TxtGSwMode6}|"
        "{TxtGSwMode7}" },
    { 33, TEd::Any, 3, K::Edit, 1, "{TxtMonitorOut}", "1", TSource::None, 4, 1, 16 },
    { 33, TEd::Any, 4, K::FittedList, 3, "{TxtAnalogValueUnit}", "{TxtAnyValue}=0|", TSource::EngUnits },
    { 33, TEd::Any, 5, K::Edit, 7, "{TxtMinimum}", "0" },
    { 33, TEd::Any, 6, K::Edit, 7, "{TxtMaximum}", "1" },
    { 34, TEd::LedOnly, 1, K::Edit, 3, "{TxtLedPattern}", "0", TSource::None, 5 },
    { 34, TEd::LedOnly, 2, K::Edit, 11, "{TxtLedColor} (black - {TxtDontUse})", "0", TSource::None, 6 },
    { 34, TEd::NotLed, 1, K::List, 9, "{TxtUART}", "", TSource::Uart },
    { 34, TEd::NotLed, 2, K::Edit, 3, "{TxtDevAddr}", "1", TSource::None, 5 },
    { 34, TEd::NotLed, 3, K::List, 3, "{TxtFunc}", "3 - {TxtRegH}|4 - {TxtRegI}" },
    { 34, TEd::NotLed, 4, K::Edit, 3, "{TxtMemOff}", "0", TSource::None, 7 },
    { 34, TEd::NotLed, 5, K::FittedList, 3, "{TxtDataType}", "", TSource::ModbusDataTypes },
    { 34, TEd::NotLed, 6, K::Edit, 3, "{TxtNumVal}", "1", TSource::None, 4 },
    { 35, TEd::Any, 1, K::Edit, 2, "{TxtImpulse}", "100", TSource::None, 6 },
    { 35, TEd::Any, 2, K::FittedList, 3, "", "{U_MS}|{U_Sec}" },
    { 35, TEd::Any, 3, K::List, 3, "{TxtRestoreOff1}", "", TSource::RestoreOffImpulse },
    { 35, TEd::Any, 4, K::FittedList, 3, "{TxtAutoReset}", "{TxtNone}|{TxtOff}|{TxtOn}|{TxtToggleC}" },
    { 35, TEd::Any, 5, K::Edit, 3, "{TxtInterval}", "0", TSource::None, 6 },
    { 35, TEd::Any, 6, K::FittedList, 3, "", "{U_MS}|{U_Sec}" },
    { 35, TEd::Any, 7, K::FittedList, 3, "{TxtLinkedIn}", "{TxtPulseSwitch0}|{TxtPulseSwitch1}|{TxtPulseSwitch2}" },
    { 39, TEd::Any, 1, K::FittedList, 3, "{TxtChannel}", "1|2" },
    { 39, TEd::Any, 2, K::Edit, 2, "{TxtInterval} ({U_Min})", "60", TSource::None, 0, 1, 10000 },
    { 39, TEd::Any, 3, K::Edit, 7, "{TxtDivisor}", "1" },
    { 40, TEd::Any, 2, K::Edit, 1, "{TxtChannel}", "0", TSource::None, 4, 0, 15 },
    { 40, TEd::Any, 3, K::Edit, 2, "{TxtFrequency} ({U_Hz})", "200", TSource::None, 3, 30, 1530 },
    { 40, TEd::Any, 4, K::Edit, 2, TransTime, "0", TSource::None, 3 },
    { 40, TEd::Any, 5, K::List, 3, "{TxtLinkedIn}", LinkedIn },
    { 40, TEd::Any, 6, K::List, 1, "{TxtType}", "{SensPCA9685}" },
    { 42, TEd::Any, 1, K::List, 1, "{TxtType}", "{TxtIso0}|{TxtIso1}" },
    { 42, TEd::Any, 2, K::Edit, 7, "{TxtVoltage}: {TxtSF}", "20.15" },
    { 42, TEd::Any, 3, K::Edit, 7, "{TxtCurrent}: {TxtSF}", "0.96" },
    { 43, TEd::Any, 1, K::FittedList, 3, "{TxtSensitivity}", "0 - {TxtMinimum}|1|2|3|4|5|6|7|8|9 - {TxtMaximum}" },
    { 43, TEd::Any, 2, K::Edit, 9, "{TxtOutputs}", "" },
    { 44, TEd::Any, 1, K::Edit, 1, "{TxtInterval} ({U_Sec})", "0", TSource::None, 5 },
    { 44, TEd::Any, 2, K::FittedList, 1, "{TxtType}", "US100|URM006,URM007|JSN SR04T|MAXSONAR|JSN SR04T v2" },
    { 45, TEd::Any, 1, K::Edit, 1, "{TxtInterval} ({U_Sec})", "0", TSource::None, 5 },
    { 46, TEd::Any, 2, K::FittedList, 3, "{TxtType}", "DS3231|DS1307" },
    { 47, TEd::Any, 1, K::Edit, 9, "{TxtOutputs}", "2,3,4" },
    { 47, TEd::Any, 2, K::Edit, 3, "{TxtOn} ({TxtDuration}, {U_Sec})", "1", TSource::None, 5 },
    { 48, TEd::Any, 1, K::Edit, 2, "{TxtSignalLevel}", "20", TSource::None, 0, -1, 20 },
    { 49, TEd::Any, 1, K::FittedList, 9, "{TxtPin} (MISO)", "", TSource::Pins },
    { 49, TEd::Any, 2, K::FittedList, 9, "{TxtPin} (MOSI)", "", TSource::Pins },
    { 49, TEd::Any, 3, K::FittedList, 9, "{TxtPin} (RESET)", "", TSource::Pins },
    { 50, TEd::Any, 1, K::FittedList, 9, "{TxtPin} (MISO)", "", TSource::Pins },
    { 50, TEd::Any, 2, K::FittedList, 9, "{TxtPin} (MOSI)", "", TSource::Pins },
    { 50, TEd::Any, 3, K::FittedList, 1, "{TxtType}", "MAX31855|MAX31865" },
    { 50, TEd::Any, 4, K::FittedList, 1, "", "PT100|PT1000" },
    { 50, TEd::Any, 5, K::FittedList, 1, "", "{Txt2Wire}|{Txt3Wire}|{Txt4Wire}" },
    { 51, TEd::Any, 2, K::Edit, 2, "{TxtAltitude} ({U_meter})", "0", TSource::None, 0, 0, 13000 },
    { 51, TEd::Any, 3, K::FittedList, 3, "{TxtAutoCalibration}", OffOn },
    { 52, TEd::FlowerOnly, 1, K::Edit, 7, "{TxtSF}", "1" },
    { 52, TEd::FlowerOnly, 2, K::Edit, 7, "{TxtShift}", "0" },
    { 55, TEd::Any, 1, K::Edit, 7, "{TxtSF}", "1" },
    { 55, TEd::Any, 2, K::Edit, 7, "{TxtShift}", "0" },
    { 56, TEd::Any, 1, K::FittedList, 9, "{TxtPin} ({TxtUp}/{TxtDown})", "", TSource::Pins },
    { 56, TEd::Any, 4, K::Edit, 2, TransTime, "0", TSource::None, 6 },
    { 56, TEd::Any, 5, K::List, 3, "{TxtLinkedIn}", LinkedIn },
    { 57, TEd::Any, 2, K::FittedList, 3, "{TxtResolution}",
        "0.1{U_Ohm},\t1{U_A}|0.1{U_Ohm},\t2{U_A}|0.1{U_Ohm},\t5{U_A}|0.01{U_Ohm},\t5{U_A}|0.002{U_Ohm},\t20{U_A}|"
        "0.0015{U_Ohm},\t50{U_A}|0.00075{U_Ohm},\t100{U_A}|0.000375{U_Ohm},\t200{U_A}" },
    { 58, TEd::Any, 1, K::FittedList, 3, "{TxtMode}",
        "{TxtOn}/{TxtOff}|{TxtAnalogValue}|{TxtLevelControl}|{TxtMultiState}" },
    { 58, TEd::Any, 2, K::FittedList, 3, "", "{TxtAccessRights}" },
    { 58, TEd::Any, 3, K::FittedList, 3, "{TxtAnalogValueUnit}", "{TxtNone}=0|", TSource::EngUnits },
    { 59, TEd::Any, 1, K::FittedList, 3, "{TxtType}",
        "PM1006|PM1006K|PMS1003|PMS3003|PMS5000|PMS5000S|PMS5000T|PMS5000ST" },
    { 59, TEd::Any, 2, K::FittedList, 3, "{TxtAlwaysOn}", OffOn },
    { 60, TEd::Any, 1, K::FittedList, 1, "{TxtType}", "{TxtKeypadRow}|{TxtKeypadCol}" },
    { 60, TEd::Any, 2, K::FittedList, 9, "{TxtPin} (2)", "|", TSource::Pins },
    { 60, TEd::Any, 3, K::FittedList, 9, "{TxtPin} (3)", "|", TSource::Pins },
    { 60, TEd::Any, 4, K::FittedList, 9, "{TxtPin} (4)", "|", TSource::Pins },
    { 60, TEd::Any, 5, K::FittedList, 9, "{TxtPin} (5)", "|", TSource::Pins },
    { 60, TEd::Any, 6, K::FittedList, 9, "{TxtPin} (6)", "|", TSource::Pins },
    { 61, TEd::Any, 1, K::Edit, 3, "{TxtAddr}", "", TSource::ModelAddress, 5 },
    { 61, TEd::Any, 2, K::FittedList, 3, "{TxtType}", "", TSource::DisplayModels },
    { 61, TEd::Any, 3, K::FittedList, 9, "{TxtPin} (CS)", "", TSource::Pins },
    { 61, TEd::Any, 4, K::Edit, 9, "{TxtWidth},{TxtHeight}", "8,1", TSource::None, 7 },
};

// Decides from a row's edition rule whether it shows for the given edition; a rule value outside
// the four cases gives false.
bool AppliesTo(TEd rule, uint8_t edition)
{
    switch (rule) {
    case TEd::Any:
        return true;
    case TEd::LedOnly:
        return edition == EditionLed;
    case TEd::NotLed:
        return edition != EditionLed;
    case TEd::FlowerOnly:
        return edition == EditionFlower;
    }
    return false;
}

// Default bus address of the I2C types that get an address editor first.
std::optional<int> I2cDefaultAddress(uint8_t type)
{
    // The table rows of the types listed here begin at param 2 or later, and type 38 has none, so
    // the address edit built from this takes param 1 without clashing.
    switch (type) {
    case 28:
    case 29:
    case 57:
        return 64;
    case 31:
        return 35;
    case 38:
        return 80;
    case 40:
        return 112;
    case 46:
        return 104;
    case 51:
        return 98;
    default:
        return std::nullopt;
    }
}

// Builds a model source's option text, with 15, 2 or 4 as the last table index. The two
// temperature/humidity lists differ only in needing flag 0x80 or a bus address. For other sources
// it returns "" and leaves address untouched, so callers may pass every row.
std::string ModelOptions(TSource source, const TParamEditorContext& context, uint8_t& address)
{
    switch (source) {
    case TSource::TempHumModels:
        return BuildSensorModelOptions(TempHumSensorModels, 15, address, 0x80, context.Compare);
    case TSource::TempHumI2cModels:
        return BuildSensorModelOptions(TempHumSensorModels, 15, address, 0, context.Compare, true);
    case TSource::AirQualityModels:
        return BuildSensorModelOptions(AirQualitySensorModels, 2, address, 0, context.Compare);
    case TSource::DisplayModels:
        return BuildSensorModelOptions(DisplayModels, 4, address, 0, context.Compare);
    default:
        return "";
    }
}

// Splits at each '|', keeping inner empty items: "a||b" gives a, "", b and "a|b|" gives a, b. "|"
// gives one empty item, which the keypad pin rows use to offer a blank choice before the pins.
std::vector<std::string> SplitBar(const std::string& text)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        size_t pos = text.find('|', start);
        if (pos == std::string::npos) {
            // Like a string list's text: a final separator adds no empty item.
            if (start < text.size() || items.empty())
                items.push_back(text.substr(start));
            break;
        }
        items.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    // An empty text reaches the push with no items yet and leaves one empty item, removed here so
    // "" yields no items.
    if (text.empty())
        items.clear();
    return items;
}

} // namespace

// Types 1..3 are unsigned and 4..6 signed; the signed lower bounds mirror the upper ones, so type
// 5 gives -32767..32767 and a clamp to it never yields -32768.
std::pair<int64_t, int64_t> DefaultIntRange(uint8_t dataType)
{
    switch (dataType) {
    case 1:
        return { 0, 256 };
    case 2:
        return { 0, 65535 };
    case 3:
        return { 0, 4294967295LL };
    case 4:
        return { -127, 127 };
    case 5:
        return { -32767, 32767 };
    case 6:
        return { -2147483647LL, 2147483647LL };
    default:
        return { 0, 0 };
    }
}

// The '=' test covers the whole text, so in a code-valued list an item without '=' gets code 0 and
// each other item is split at its first '=': "A=5|B" gives (A,5),(B,0), while "A|B" gives two
// items with no code.
std::vector<TComboItem> ParseOptionItems(const std::string& options, bool& codeValued)
{
    codeValued = options.find('=') != std::string::npos;
    std::vector<TComboItem> items;
    for (const std::string& line : SplitBar(options)) {
        if (!codeValued) {
            items.push_back({ line, std::nullopt });
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            items.push_back({ line, 0 });
        else
            items.push_back({ line.substr(0, eq), ParseIntegerOr(line.substr(eq + 1), 0) });
    }
    return items;
}

// Each entry's Code holds the model in bits 0..7, the flag byte in bits 8..15 and the bus address
// in bits 16..23. Code 0x00228005 passes a 0x80 mask, lists as "Name=5" and gives address 0x22
// when sorted first. A flagMask of 0 passes every entry.
std::string BuildSensorModelOptions(std::span<const TExtSensorInfo> table, int lastIndex, uint8_t& defaultAddress,
    uint8_t flagMask, const TCaptionCompare& compare, bool busOnly)
{
    defaultAddress = 0;
    std::vector<const TExtSensorInfo*> entries;
    // Stops at lastIndex or the table's end, whichever comes first.
    for (int i = 0; i <= lastIndex && size_t(i) < table.size(); ++i) {
        const TExtSensorInfo& info = table[size_t(i)];
        // The first empty name ends the scan, so named entries after it are never listed.
        if (info.Name.empty())
            break;
        uint8_t flags = uint8_t(info.Code >> 8);
        if ((flags & flagMask) != flagMask)
            continue;
        if (busOnly && (info.Code >> 16 & 0xFF) == 0)
            continue;
        entries.push_back(&info);
    }
    TCaptionCompare cmp = compare ? compare : TCaptionCompare(CompareCaptionsNoCase);
    // A stable sort keeps table order among names the comparator ranks equal, so the default
    // address then comes from the earlier table entry.
    std::stable_sort(entries.begin(), entries.end(), [&](const TExtSensorInfo* a, const TExtSensorInfo* b) {
        return cmp(std::string(a->Name), std::string(b->Name)) < 0;
    });
    std::string text;
    for (const TExtSensorInfo* info : entries) {
        if (!text.empty())
            text += '|';
        // Only the low byte goes after '=', so the list stores the model without its flags or
        // address.
        text += std::string(info->Name) + "=" + std::to_string(info->Code & 0xFF);
    }
    // defaultAddress stays 0 when no entry qualified, which makes an address edit default to "0".
    if (!entries.empty())
        defaultAddress = uint8_t(entries.front()->Code >> 16);
    return text;
}

// The scan ends at the first unit with code 256 or more, so a smaller code listed after it in
// EngUnits is left out.
std::string BuildEngUnitOptions()
{
    std::string text;
    for (const TEngUnit& unit : EngUnits) {
        if (unit.UnitCode >= 256)
            break;
        if (!text.empty())
            text += '|';
        text += std::string(unit.Caption) + " (" + std::string(unit.Symbol) + ")=" + std::to_string(unit.UnitCode);
    }
    return text;
}

// Type-major order, so item index = type position × 2 + order position: "Signed 32 bit
// (Little-endian)" is item 7.
std::string BuildModbusDataTypeOptions()
{
    static const char* const Types[] { "Unsigned 16 bit", "Signed 16 bit", "Unsigned 32 bit", "Signed 32 bit",
        "Float" };
    static const char* const Orders[] { "Big-endian", "Little-endian" };
    std::string text;
    for (const char* type : Types)
        for (const char* order : Orders) {
            if (!text.empty())
                text += '|';
            text += std::string(type) + " (" + order + ")";
        }
    return text;
}

std::vector<TParamEditorDef> BuildParamEditorDefs(uint8_t type, const TParamEditorContext& context)
{
    std::vector<TParamEditorDef> defs;
    // Resolves "{Key}" parts through the context's message lookup, for captions, fixed option text
    // and the extra keys below.
    auto expand = [&](const char* templ) { return ExpandMessageTemplate(templ, context.Msg); };
    // The address edit is param 1, data type 3, width 5, with the default from I2cDefaultAddress,
    // and is built only for types that function knows.
    if (IsI2CType(type, context.Edition)) {
        if (std::optional<int> address = I2cDefaultAddress(type))
            defs.push_back({ 1, expand("{TxtAddr}"), 3, K::Edit, std::to_string(*address), std::nullopt, 5, 0 });
    }
    // The model list decides the address editor's default, so build it first.
    uint8_t modelAddress = 0;
    for (const TEditorRow& row : EditorRows)
        if (row.Type == type && AppliesTo(row.Editions, context.Edition))
            ModelOptions(row.Source, context, modelAddress);
    for (const TEditorRow& row : EditorRows) {
        if (row.Type != type || !AppliesTo(row.Editions, context.Edition))
            continue;
        TParamEditorDef def;
        def.Param = row.Param;
        def.Caption = expand(row.Caption);
        def.DataType = row.DataType;
        def.Kind = row.Kind;
        // Values is expanded before any source appends to it, so appended option text is never
        // treated as a template.
        def.Values = expand(row.Values);
        def.WidthW = row.WidthW;
        def.HelpContext = row.HelpContext;
        // Rows that leave Min and Max at their defaults get no Range; type 40's frequency edit
        // gets 30..1530.
        if (row.Min <= row.Max)
            def.Range = std::pair { row.Min, row.Max };
        // Receives a model list's address, which the first pass already collected.
        uint8_t unused = 0;
        switch (row.Source) {
        case TSource::None:
            break;
        case TSource::Uart:
            def.Values += BuildUartOptionList();
            break;
        case TSource::ModbusDataTypes:
            def.Values += BuildModbusDataTypeOptions();
            break;
        case TSource::EngUnits:
            def.Values += BuildEngUnitOptions();
            break;
        // No bar goes before the first pin, so Values "" lists only pins and "|" gives a leading
        // empty item; with no pin names the list is just what Values held.
        case TSource::Pins:
            for (size_t i = 0; i < context.PinNames.size(); ++i)
                def.Values += (i ? "|" : "") + context.PinNames[i];
            break;
        // Lists the base restore choices twice, the second time each followed by " + " and the
        // impulse caption: "A|B" becomes "A|B|A + Imp|B + Imp". Only captions are kept, so codes
        // after '=' in the base text are dropped and the list is index-valued.
        case TSource::RestoreOffImpulse: {
            bool codeValued = false;
            std::vector<TComboItem> base = ParseOptionItems(expand("{TxtRestoreOff2}"), codeValued);
            std::string impulse = expand("{TxtImpulse}");
            std::string text;
            for (int pass = 0; pass < 2; ++pass)
                for (const TComboItem& item : base)
                    text += (text.empty() ? "" : "|") + item.Caption + (pass ? " + " + impulse : "");
            def.Values += text;
            break;
        }
        case TSource::ModelAddress:
            // Replaces Values instead of appending. modelAddress comes from the first pass; with
            // several model rows the last one's first sorted entry wins, and it is 0 when the type
            // has none or the list is empty.
            def.Values = std::to_string(modelAddress);
            break;
        // The remaining sources are the four model lists.
        default:
            def.Values += ModelOptions(row.Source, context, unused);
            break;
        }
        defs.push_back(std::move(def));
    }
    // Level types other than 16 get a Role list last, at param 7 with data type 1 and the Role
    // help context like type 0's table row, but with light choices as its options.
    if (IsLevelType(type, context.Edition) && type != 16)
        defs.push_back({ 7, expand("{TxtRole}"), 1, K::FittedList,
            expand("{TxtGen}|{TxtLight}: {TxtWhite}|{TxtLight}: {TxtRed}|{TxtLight}: {TxtGreen}|"
                   "{TxtLight}: {TxtBlue}|{TxtLight}: {TxtWhiteWarm}"),
            std::nullopt, 0, RoleEditorHelpContext });
    return defs;
}

std::optional<TEditorState> MakeEditorState(const TParamEditorDef& def, int row)
{
    TEditorState state;
    state.DataType = def.DataType;
    state.Row = uint8_t(row);
    state.ParamNo = uint8_t(def.Param);
    state.HelpContext = def.HelpContext;
    state.Caption = def.Caption;
    // List and FittedList both become a WideCombo; the state takes no width from the definition.
    if (def.Kind != K::Edit) {
        bool codeValued = false;
        state.Kind = TEditorKind::WideCombo;
        state.Items = ParseOptionItems(def.Values, codeValued);
        // Index-valued lists store the chosen position, code-valued ones the item's code.
        state.IndexValued = !codeValued;
        // An empty option text leaves no selection (-1) and an empty shown text.
        state.ItemIndex = state.Items.empty() ? -1 : 0;
        state.Text = state.Items.empty() ? "" : state.Items[0].Caption;
        return state;
    }
    switch (def.DataType) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    // The default text is parsed and clamped into the row's range or the type's: type 40's
    // frequency default "200" stays 200 within 30..1530, a default of "0" for type 18's 1..16
    // monitor edit would show 1, and unparsable text becomes 0 before the clamp.
    case 6: {
        state.Kind = TEditorKind::Spin;
        auto [lo, hi] = def.Range.value_or(DefaultIntRange(def.DataType));
        state.MinValue = lo;
        state.MaxValue = hi;
        state.IntValue = std::clamp(ParseIntegerOr(def.Values, 0), lo, hi);
        return state;
    }
    case 7:
        state.Kind = TEditorKind::Float;
        state.FloatValue = StrToFloatAnySep(def.Values, 0);
        return state;
    case 8:
        state.Kind = TEditorKind::Check;
        // Only the exact text "1" checks the box; " 1" or "true" leave it clear.
        state.Checked = def.Values == "1";
        return state;
    case 9:
    case 10:
        state.Kind = TEditorKind::Text;
        state.Text = def.Values;
        return state;
    case 11:
        state.Kind = TEditorKind::Color;
        state.Color = uint32_t(ParseIntegerOr(def.Values, 0));
        return state;
    // Data types 0 and above 11 get no state, and BuildRowEditorStates drops those definitions.
    default:
        return std::nullopt;
    }
}

// States follow the order BuildParamEditorDefs returns; a definition without a state leaves no
// gap, so a state's position in the result need not match its param number.
std::vector<TEditorState> BuildRowEditorStates(uint8_t type, int row, const TParamEditorContext& context)
{
    std::vector<TEditorState> states;
    for (const TParamEditorDef& def : BuildParamEditorDefs(type, context))
        if (std::optional<TEditorState> state = MakeEditorState(def, row))
            states.push_back(std::move(*state));
    return states;
}
