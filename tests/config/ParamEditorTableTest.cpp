/*
 * Checks the per-type parameter editor table: which editors each output type gets in each edition,
 * their kinds, ranges, defaults, tags and list items, and the option-text helpers behind the
 * lists. The short tests build runtime editor states with BuildRowEditorStates and look editors up
 * by parameter number. The last test runs every type code 0 to 63 in all four editions through
 * BuildParamEditorDefs, using a message lookup that turns each key into "<Key>". It compares each
 * definition field by field with the table written out in WantedEditors, and a type with no entry
 * there must get no editors.
 */
#include "EngineTestSupport.h"

#include "config/EditorValue.h"
#include "config/ParamEditorTable.h"

#include <gtest/gtest.h>

namespace
{

// Returns the parameter numbers in the order the builder gave the editors, so a comparison checks
// both which editors exist and their order.
std::vector<int> Params(const std::vector<TEditorState>& states)
{
    std::vector<int> params;
    for (const TEditorState& s : states)
        params.push_back(s.ParamNo);
    return params;
}

// Finds the editor for parameter n. If there is none it throws runtime_error naming n, which gtest
// reports as a failure of the calling test.
const TEditorState& Param(const std::vector<TEditorState>& states, int n)
{
    for (const TEditorState& s : states)
        if (s.ParamNo == n)
            return s;
    throw std::runtime_error("no editor " + std::to_string(n));
}

// Returns only the item captions, for lists whose codes are not under test.
std::vector<std::string> Captions(const TEditorState& s)
{
    std::vector<std::string> captions;
    for (const TComboItem& i : s.Items)
        captions.push_back(i.Caption);
    return captions;
}

} // namespace

// An empty list means the type gets no editors in that edition. Types 16, 20 and 52 get editors
// only in the LED or Flower edition. Types 17 and 34 get different sets in the regular and LED
// editions.
TEST(ParamEditorTable, WhichEditorsEachTypeGets)
{
    struct TCase {
        int Type;
        uint8_t Edition;
        std::vector<int> Params;
    } cases[] {
        { 0, EditionRegular, { 7 } },
        { 1, EditionRegular, { 1, 2 } },
        { 3, EditionRegular, {} },
        { 5, EditionRegular, { 1, 2, 3 } },
        { 16, EditionRegular, {} },
        { 16, EditionLed, { 1, 2, 3, 4 } },
        { 17, EditionRegular, { 1, 2, 3, 4 } },
        { 17, EditionLed, { 1, 2 } },
        { 20, EditionRegular, {} },
        { 20, EditionLed, { 1, 2 } },
        { 25, EditionRegular, { 1, 2, 3, 4, 5, 6, 7 } },
        { 28, EditionRegular, { 1, 2 } },
        { 34, EditionRegular, { 1, 2, 3, 4, 5, 6 } },
        { 34, EditionLed, { 1, 2 } },
        { 35, EditionRegular, { 1, 2, 3, 4, 5, 6, 7 } },
        { 38, EditionRegular, { 1 } },
        { 39, EditionRegular, { 1, 2, 3 } },
        { 40, EditionRegular, { 1, 2, 3, 4, 5, 6, 7 } },
        { 41, EditionRegular, {} },
        { 45, EditionRegular, { 1 } },
        { 49, EditionRegular, { 1, 2, 3 } },
        { 52, EditionRegular, {} },
        { 52, EditionFlower, { 1, 2 } },
        { 56, EditionRegular, { 1, 4, 5, 7 } },
        { 60, EditionKeypad, { 1, 2, 3, 4, 5, 6 } },
        { 61, EditionRegular, { 1, 2, 3, 4 } },
        { 62, EditionRegular, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Type) + " edition " + std::to_string(c.Edition));
        EXPECT_EQ(Params(BuildRowEditorStates(uint8_t(c.Type), 4, EngineContext(c.Edition))), c.Params);
    }
}

TEST(ParamEditorTable, EditorKindsRangesAndTags)
{
    // The tag packs the parameter number from bit 16 up, 1 in bits 8-15, and the builder's second
    // argument (2 here) in the low byte: 3<<16 | 1<<8 | 2 is 0x30102.
    auto uart = BuildRowEditorStates(5, 2, EngineContext(EditionRegular));
    const TEditorState& byte = Param(uart, 3);
    EXPECT_EQ(byte.Kind, TEditorKind::Spin);
    EXPECT_EQ(byte.IntValue, 239);
    EXPECT_EQ(byte.MinValue, 0);
    EXPECT_EQ(byte.MaxValue, 256); // the uint8 spin accepts 256
    EXPECT_EQ(byte.Tag(), uint32_t(3 << 16 | 1 << 8 | 2));
    // The 30 items are 5 rates times 3 parities times 2 stop settings, and the default text is the
    // first of them.
    EXPECT_EQ(Param(uart, 1).Items.size(), 30u);
    EXPECT_EQ(Param(uart, 1).Text, "9600 8N1");
    EXPECT_EQ(Captions(Param(uart, 2)),
        (std::vector<std::string> { "0x0D", "0x0A", "0x03", "0x00", "None", "Custom (dec)" }));
    // The packet-end list stores the chosen item's position, not a code.
    EXPECT_TRUE(Param(uart, 2).IndexValued);

    // The frequency list has 16 entries; index 8 is the first Hz value after eight kHz values.
    // Minimum, maximum and shift all range from -1 to 255, and the maximum defaults to 255.
    auto pwm = BuildRowEditorStates(25, 1, EngineContext(EditionRegular));
    EXPECT_EQ(Param(pwm, 1).Items.size(), 16u);
    EXPECT_EQ(Param(pwm, 1).Items[8].Caption, "4 Hz");
    for (int n : { 4, 5, 6 }) {
        EXPECT_EQ(Param(pwm, n).MinValue, -1);
        EXPECT_EQ(Param(pwm, n).MaxValue, 255);
    }
    EXPECT_EQ(Param(pwm, 5).IntValue, 255);
    const TEditorState& role = Param(pwm, 7);
    EXPECT_EQ(role.HelpContext, RoleEditorHelpContext);
    EXPECT_EQ(Captions(role),
        (std::vector<std::string> {
            "Generic", "Light: White", "Light: Red", "Light: Green", "Light: Blue", "Light: White (warm)" }));

    // A GPIO row has only the role editor, with 11 roles, and its value starts at the first role,
    // 0.
    auto gpio = BuildRowEditorStates(0, 1, EngineContext(EditionRegular));
    EXPECT_EQ(gpio[0].HelpContext, RoleEditorHelpContext);
    EXPECT_EQ(gpio[0].Items.size(), 11u);
    EXPECT_EQ(GetEditorValue(gpio[0], false), "0");

    // The PCA9685 row defaults to bus address 112, with channel at most 15 and frequency from 30
    // to 1530. Its type list gets 3 items from the real message lookup, although the key table
    // shows a single key for it.
    auto pca = BuildRowEditorStates(40, 1, EngineContext(EditionRegular));
    EXPECT_EQ(Param(pca, 1).IntValue, 112);
    EXPECT_EQ(Param(pca, 2).MaxValue, 15);
    EXPECT_EQ(Param(pca, 3).MinValue, 30);
    EXPECT_EQ(Param(pca, 3).MaxValue, 1530);
    EXPECT_EQ(Param(pca, 6).Items.size(), 3u);

    // The float editor's default text keeps its decimals, 20.15.
    auto hlw = BuildRowEditorStates(42, 1, EngineContext(EditionRegular));
    EXPECT_EQ(Param(hlw, 2).Kind, TEditorKind::Float);
    EXPECT_EQ(GetEditorValue(Param(hlw, 2), false), "20.15");

    // In the LED edition, editor 2 of type 34 becomes a colour editor with data type 11.
    auto led = BuildRowEditorStates(34, 1, EngineContext(EditionLed));
    EXPECT_EQ(Param(led, 2).Kind, TEditorKind::Color);
    EXPECT_EQ(Param(led, 2).DataType, 11);
}

// A list is either code-valued, holding the chosen item's code, or index-valued, holding its
// position. The display list holds code 1 for Text, so its default value is "1". The debounce list
// is index-valued: setting "5" selects the sixth item, which reads as 5 by position and as its
// caption "1000" when GetEditorValue's second argument is true.
TEST(ParamEditorTable, ValueModesOfLists)
{
    auto display = BuildRowEditorStates(17, 1, EngineContext(EditionRegular));
    EXPECT_FALSE(Param(display, 1).IndexValued);
    EXPECT_EQ(GetEditorValue(Param(display, 1), false), "1");
    EXPECT_EQ(Param(display, 1).Items[1], (TComboItem { "Image", 2 }));

    auto counter = BuildRowEditorStates(11, 1, EngineContext(EditionRegular));
    TEditorState debounce = Param(counter, 1);
    EXPECT_TRUE(debounce.IndexValued);
    SetEditorValue(debounce, "5");
    EXPECT_EQ(GetEditorValue(debounce, false), "5");
    EXPECT_EQ(GetEditorValue(debounce, true), "1000");

    // The units list puts None (code 255) and Any value (code 0) before the 14 engineering units,
    // 16 items in all.
    auto value = BuildRowEditorStates(18, 1, EngineContext(EditionRegular));
    const TEditorState& units = Param(value, 5);
    ASSERT_EQ(units.Items.size(), 16u);
    EXPECT_EQ(units.Items[0], (TComboItem { "None", 255 }));
    EXPECT_EQ(units.Items[1], (TComboItem { "Any value", 0 }));
    EXPECT_EQ(units.Items[2], (TComboItem { "Temperature (C)", 62 }));
    EXPECT_EQ(units.Items[15], (TComboItem { "Air quality (ppm)", 96 }));

    // The keypad pin lists start with an empty item for an unused pin, followed by one item per
    // CC2530 pin name.
    auto keypad = BuildRowEditorStates(60, 1, EngineContext(EditionKeypad));
    EXPECT_EQ(Param(keypad, 2).Items[0].Caption, "");
    EXPECT_EQ(Param(keypad, 2).Items[1].Caption, "P00");
    EXPECT_EQ(Param(keypad, 2).Items.size(), Cc2530PinNames().size() + 1);

    auto pulse = BuildRowEditorStates(35, 1, EngineContext(EditionRegular));
    EXPECT_EQ(Captions(Param(pulse, 3)),
        (std::vector<std::string> { "Last", "Off", "On", "Physical switch state", "Last + Impulse", "Off + Impulse",
            "On + Impulse", "Physical switch state + Impulse" }));
}

// The one-wire models appear in caption order, each with its own code, so a model's position and
// its code differ.
TEST(ParamEditorTable, ModelListsAndDefaultAddresses)
{
    auto oneWire = BuildRowEditorStates(19, 1, EngineContext(EditionRegular));
    EXPECT_EQ(Param(oneWire, 2).Items,
        (std::vector<TComboItem> {
            { "AM2301", 4 }, { "DHT11", 1 }, { "DHT12", 2 }, { "DHT22", 3 }, { "Sonoff SI7021", 16 } }));

    auto tvoc = BuildRowEditorStates(24, 1, EngineContext(EditionRegular));
    EXPECT_EQ(Param(tvoc, 1).IntValue, 90);
    EXPECT_EQ(Param(tvoc, 2).Items, (std::vector<TComboItem> { { "CCS811", 1 }, { "SGP40", 2 } }));

    auto display = BuildRowEditorStates(61, 1, EngineContext(EditionRegular));
    EXPECT_EQ(Param(display, 1).IntValue, 39);
    EXPECT_EQ(Param(display, 2).Items[0], (TComboItem { "HD44780 (LCD)", 3 }));
    EXPECT_EQ(Param(display, 2).Items[3], (TComboItem { "TM1638 (7seg)", 2 }));

    // The I2C temperature sensor offers the models that have a bus address.
    auto i2c = BuildRowEditorStates(23, 1, EngineContext(EditionRegular));
    // The I2C temperature list has 10 models with BMx280 (code 14) first, and the address defaults
    // to 0x76.
    const TEditorState& models = Param(i2c, 2);
    EXPECT_EQ(models.Items.size(), 10u);
    EXPECT_EQ(models.Items[0], (TComboItem { "BMx280", 14 }));
    EXPECT_EQ(Param(i2c, 1).IntValue, 0x76);

    // BuildSensorModelOptions returns the matching models as caption=code text and writes a
    // default bus address into its out-parameter. With 0x40 it lists three display models, leaving
    // out TM1637, and sets 0x27. With 0x10 nothing matches, the text is empty, and the address is
    // set to 0 rather than left at 1.
    uint8_t address = 1;
    EXPECT_EQ(
        BuildSensorModelOptions(DisplayModels, 4, address, 0x40), "HD44780 (LCD)=3|SSD1306 (OLED)=4|TM1638 (7seg)=2");
    EXPECT_EQ(address, 0x27);
    EXPECT_EQ(BuildSensorModelOptions(DisplayModels, 4, address, 0x10), "");
    EXPECT_EQ(address, 0);
}

TEST(ParamEditorTable, OptionBuilders)
{
    // There are 14 units (13 separators), starting with Temperature, code 62. The MODBUS text has
    // 10 names, with big-endian before little-endian for each size.
    std::string units = BuildEngUnitOptions();
    EXPECT_EQ(std::count(units.begin(), units.end(), '|'), 13);
    EXPECT_EQ(units.substr(0, 21), "Temperature (C)=62|Hu");
    std::string modbus = BuildModbusDataTypeOptions();
    EXPECT_EQ(std::count(modbus.begin(), modbus.end(), '|'), 9);
    EXPECT_EQ(modbus.rfind("Unsigned 16 bit (Big-endian)|Unsigned 16 bit (Little-endian)|Signed 16 bit", 0), 0u);
    EXPECT_EQ(modbus.substr(modbus.size() - 21), "Float (Little-endian)");

    // ParseOptionItems splits on '|'. A part with '=' takes the number after it as its code; a
    // part without '=', or with a code that is not a number, gets 0. A trailing separator adds no
    // item, but a leading one adds an empty first item. In these cases codeValued is true only
    // when some part has '='; without one, the codes stay unset.
    bool codeValued = false;
    EXPECT_EQ(
        ParseOptionItems("a=1|b|c=x|", codeValued), (std::vector<TComboItem> { { "a", 1 }, { "b", 0 }, { "c", 0 } }));
    EXPECT_TRUE(codeValued);
    EXPECT_EQ(ParseOptionItems("|a", codeValued), (std::vector<TComboItem> { { "", {} }, { "a", {} } }));
    EXPECT_FALSE(codeValued);
    EXPECT_TRUE(ParseOptionItems("", codeValued).empty());
}

namespace
{

// Message texts as "<Key>", so that the expected captions and options show
// which keys an editor is composed of; the few list-valued keys whose items
// the builder splits get real items.
TParamEditorContext KeyContext(uint8_t edition)
{
    // Every key becomes "<key>" except TxtRestoreOff2, whose real text the builder splits into
    // list items. The context's pin list is P00, P01 and P12, which is where the Pins text below
    // comes from.
    TMsgLookup msg = [](const std::string& key) -> std::string {
        if (key == "TxtRestoreOff2")
            return "Last|Off|On|Physical switch state";
        return "<" + key + ">";
    };
    return { msg, {}, { "P00", "P01", "P12" }, edition };
}

// One expected definition: parameter number, caption, data type code, editor kind, and the values
// text, which is the default for an edit and the '|'-separated items for a list. It also holds an
// optional numeric range, a width and a help context, both 0 when absent.
struct TWantEditor {
    int Param;
    std::string Caption;
    int DataType;
    TParamEditorKind Kind;
    std::string Values;
    std::optional<std::pair<int64_t, int64_t>> Range {};
    int WidthW { 0 };
    int HelpContext { 0 };
};

// Editions lists the edition letters an entry applies to. One type may have two entries, with
// letters that do not overlap.
struct TWantType {
    int Type;
    const char* Editions; // R regular, L LED, F Flower, K Keypad
    std::vector<TWantEditor> Editors;
};

// Builds the 30 UART settings in rate, then parity, then stop-bit order, so 9600 8N1 comes first
// and 115200 8O2 last.
std::string UartOptions()
{
    std::string text;
    for (const char* baud : { "9600", "19200", "38400", "57600", "115200" })
        for (const char* parity : { "N", "E", "O" })
            for (const char* stop : { "1", "2" })
                text += std::string(text.empty() ? "" : "|") + baud + " 8" + parity + stop;
    return text;
}

// The 14 engineering units with their codes, used by the lists of types 18, 33 and 58.
const std::string Units { "Temperature (C)=62|Humidity (%)=29|Pressure (Pa)=53|Current (A)=3|Voltage (V)=5|"
                          "Power (W)=47|Energy (Wh)=16|Frequency (Hz)=27|Power factor (pf)=15|Illuminance (lx)=37|"
                          "Distance (m)=31|Weight (kg)=39|Seconds (s)=73|Air quality (ppm)=96" };
// The MODBUS data type names with no codes, so type 34's editor 5 holds a position; the codec test
// stores that position in bits 24-31 of slot B.
const std::string Modbus { "Unsigned 16 bit (Big-endian)|Unsigned 16 bit (Little-endian)|Signed 16 bit (Big-endian)|"
                           "Signed 16 bit (Little-endian)|Unsigned 32 bit (Big-endian)|Unsigned 32 bit (Little-endian)|"
                           "Signed 32 bit (Big-endian)|Signed 32 bit (Little-endian)|Float (Big-endian)|"
                           "Float (Little-endian)" };
const std::string Pins { "P00|P01|P12" };
// These captions show how the builder joins several keys into one item or caption.
const std::string LinkedIn { "<TxtLinkedIn0>|<TxtOn>/<TxtOff>" };
const std::string OffOn { "<TxtOff>|<TxtOn>" };
// The font heights carry explicit codes 0 to 3, the same as their positions.
const std::string Fonts { "5x8=0|6x12=1|10x16=2|12x24=3" };
// The transition-time caption in milliseconds, shared by types 16, 25, 26, 40 and 56.
const std::string TransTime { "<TxtTransTime> (<U_MS>)" };

constexpr auto E = TParamEditorKind::Edit;
constexpr auto L = TParamEditorKind::List;
constexpr auto F = TParamEditorKind::FittedList;

// The address editor: parameter 1, data type 3, an edit of width 5, whose default address is
// written in decimal (118 is 0x76).
TWantEditor Address(const char* value)
{
    return { 1, "<TxtAddr>", 3, E, value, {}, 5 };
}

// The role editor used by types 25, 26, 40 and 56: parameter 7, built from light-colour keys and
// carrying the role help context. Type 0 has its own role list.
TWantEditor Role()
{
    return { 7, "<TxtRole>", 1, F,
        "<TxtGen>|<TxtLight>: <TxtWhite>|<TxtLight>: <TxtRed>|<TxtLight>: <TxtGreen>|<TxtLight>: <TxtBlue>|"
        "<TxtLight>: <TxtWhiteWarm>",
        {}, 0, RoleEditorHelpContext };
}

// Scale factor and shift as float edits (data type 7), with defaults 1 and 0.
std::vector<TWantEditor> ScaleAndShift()
{
    return { { 1, "<TxtSF>", 7, E, "1" }, { 2, "<TxtShift>", 7, E, "0" } };
}

// The PWM-style types differ only in the frequency list. Minimum, maximum and shift take -1 to
// 255, and the transition time has width 6.
std::vector<TWantEditor> Pwm(const std::string& frequencies)
{
    return { { 1, "<TxtFrequency>", 3, F, frequencies }, { 2, TransTime, 2, E, "0", {}, 6 },
        { 3, "<TxtLinkedIn>", 3, L, LinkedIn }, { 4, "<TxtMinimum>", 2, E, "0", std::pair { -1, 255 } },
        { 5, "<TxtMaximum>", 2, E, "255", std::pair { -1, 255 } },
        { 6, "<TxtShift>", 2, E, "0", std::pair { -1, 255 } }, Role() };
}

// The editors of every type code, written down editor by editor from the
// per-type table; codes missing here get no editors in any edition.
std::vector<TWantType> WantedEditors()
{
    // Each entry lists its editors in the order the builder must return them, because the test
    // compares them by position.
    const std::string pinList = Pins;
    // The restore lists of types 12, 13 and 35 show real items because the lookup returns text for
    // that key. In type 35 each item appears again with " + <TxtImpulse>". The type 60 pins start
    // with an empty item.
    return {
        { 0, "RLFK", { { 7, "<TxtRole>", 1, F, "<TxtRoleTypes>", {}, 0, RoleEditorHelpContext } } },
        { 1, "RLFK", ScaleAndShift() },
        { 2, "RLFK", ScaleAndShift() },
        { 5, "RLFK",
            { { 1, "<TxtUART>", 9, L, UartOptions() },
                { 2, "<TxtPacketEnd>", 3, L, "0x0D|0x0A|0x03|0x00|<TxtNone>|<TxtUartCustom>" },
                { 3, "<TxtByte>", 1, E, "239", {}, 5 } } },
        { 6, "RLFK",
            { { 1, "<TxtWakeup> (<U_MS>)", 9, F,
                "0|100|200|300|400|500|600|700|800|900|1000|1200|1400|1600|1800|2000|2200|2400|2600|2800|3000|3500|"
                "4000|4500|5000",
                {}, 6 } } },
        { 7, "RLFK",
            { { 1, "<TxtDS18B20>", 10, E, "AA-BB-CC-DD-EE-FF-01-02", {}, 15 },
                { 2, "<TxtMode>", 3, F,
                    "<TxtDS18B20Mode0>, <TxtDS18B20Mode01>|"
                    "<TxtDS18B20Mode1>, <TxtDS18B20Mode01>|<TxtDS18B20Mode2>" } } },
        { 8, "RLFK", { { 1, "<TxtInterval> (<U_MS>)", 3, E, "10000" }, { 2, "<TxtLength> (<U_MS>)", 3, E, "10" } } },
        { 11, "RLFK",
            { { 1, "<TxtDebounceInt> (<U_MS>)", 3, F, "1|3|10|20|100|1000" },
                { 2, "<TxtInterval> (<U_Sec>)", 3, E, "0" } } },
        { 12, "RLFK",
            { { 1, "<TxtImpulse> (<U_MS>)", 3, E, "100", {}, 6 },
                { 2, "<TxtRestoreOff1>", 3, L, "Last|Off|On|Physical switch state" } } },
        { 13, "RLFK",
            { { 1, "<TxtImpulse> (<U_MS>)", 3, E, "100", {}, 6 },
                { 2, "<TxtRestoreOff1>", 3, L, "Last|Off|On|Physical switch state" } } },
        { 14, "RLFK",
            { { 1, "<TxtType>", 3, F,
                  "ACS712: 5 <U_A> (+/-)|ACS712: 20 <U_A> (+/-)|ACS712: 30 <U_A> (+/-)|ACS758: 50 <U_A> (+/-)|"
                  "ACS758: 50 <U_A> (+)|ACS758: 100 <U_A> (+/-)|ACS758: 100 <U_A> (+)|ACS758: 150 <U_A> (+/-)|"
                  "ACS758: 150 <U_A> (+)|ACS758: 200 <U_A> (+/-)|ACS758: 200 <U_A> (+)" },
                { 2, "<TxtFrequency> (<U_Hz>)", 3, F, "50|60" },
                { 3, "<TxtVoltage> (<U_V>)", 9, F, "100|110|115|120|127|220|230|240" },
                { 4, "<TxtMonitorOut>", 3, F, "<TxtUnlinked>|1|2|3|4|5|6|7|8" } } },
        { 16, "L",
            { { 1, "<TxtLedCount>", 3, E, "10", {}, 5 }, { 2, TransTime, 2, E, "0", {}, 6 },
                { 3, "<TxtLinkedIn>", 3, L, LinkedIn }, { 4, "<TxtRgbOrder>", 3, F, "GRB|RGB|RBG|GBR|BRG|BGR" } } },
        { 17, "L", { { 1, "<TxtInterval> (<U_Sec>)", 3, E, "10", {}, 5 }, { 2, "<TxtInitState>", 3, L, OffOn } } },
        { 17, "RFK",
            { { 1, "<TxtType>", 1, F, "<TxtText>=1|<TxtImage>=2" }, { 2, "X,Y", 9, E, "1,1", {}, 7 },
                { 3, "<TxtFontHeight>", 1, F, Fonts }, { 4, "<SensStaticData>", 9, E, "ABC", {}, 16 } } },
        { 18, "RLFK",
            { { 1, "X,Y", 9, E, "1,1", {}, 7 }, { 2, "<TxtWidth>,<TxtHeight>", 9, E, "8,1", {}, 7 },
                { 3, "<TxtFontHeight>", 1, F, Fonts }, { 4, "<TxtMonitorOut>", 1, E, "1", std::pair { 1, 16 }, 4 },
                { 5, "<SensValue>", 3, F, "<TxtNone>=255|<TxtAnyValue>=0|" + Units },
                { 6, "<TxtDecimals>", 1, F, "0|1|2|3" } } },
        { 19, "RLFK", { { 2, "<TxtType>", 3, F, "AM2301=4|DHT11=1|DHT12=2|DHT22=3|Sonoff SI7021=16" } } },
        { 20, "L", { { 1, "<TxtInterval> (<U_MS>)", 3, E, "10", {}, 5 }, { 2, "<TxtInitState>", 3, L, OffOn } } },
        { 21, "RLFK", { Address("1") } },
        { 22, "RLFK", { Address("254") } },
        // Which models the I2C temperature sensor offers is our choice: those with a bus address.
        { 23, "RLFK",
            { Address("118"),
                { 2, "<TxtType>", 3, F,
                    "BMx280=14|HDC1080=12|HDC2080=13|HTU21=11|SHT20=6|SHT30=7|"
                    "SHT40=8|SHTC3=9|SI7021=10|TMP102=15" } } },
        { 24, "RLFK", { Address("90"), { 2, "<TxtType>", 3, F, "CCS811=1|SGP40=2" } } },
        { 25, "RLFK",
            Pwm("1 <U_kHz>|2 <U_kHz>|4 <U_kHz>|8 <U_kHz>|16 <U_kHz>|32 <U_kHz>|64 <U_kHz>|128 <U_kHz>|4 <U_Hz>|"
                "8 <U_Hz>|15 <U_Hz>|30 <U_Hz>|60 <U_Hz>|120 <U_Hz>|240 <U_Hz>|480 <U_Hz>") },
        { 26, "RLFK", Pwm("1 <U_kHz>|2 <U_kHz>|3 <U_kHz>|5 <U_kHz>") },
        { 27, "RLFK", { { 1, "<TxtAlwaysOn>", 3, F, OffOn } } },
        { 28, "RLFK",
            { Address("64"), { 2, "<TxtResolution>", 3, F, "16<U_V>, 0.400<U_A>|32<U_V>, 1<U_A>|32<U_V>, 2<U_A>" } } },
        { 29, "RLFK", { Address("64"), { 2, "<TxtChannel>", 3, F, "<TxtAll>|1|2|1+2|3|1+3|2+3" } } },
        { 30, "RLFK", { Address("248") } },
        { 31, "RLFK", { Address("35"), { 2, "<TxtResolution>", 3, F, "1 <U_lux>|0.5 <U_lux>|4 <U_lux>" } } },
        { 33, "RLFK",
            { { 1, "<TxtOutputs>", 9, E, "2,3,4" },
                { 2, "<TxtMode>", 3, L,
                    "<TxtGSwMode0>|<TxtGSwMode1>|<TxtGSwMode2>|<TxtGSwMode3>|<TxtGSwMode4>|<TxtGSwMode5>|"
                    "<TxtGSwMode6>|<TxtGSwMode7>" },
                { 3, "<TxtMonitorOut>", 1, E, "1", std::pair { 1, 16 }, 4 },
                { 4, "<TxtAnalogValueUnit>", 3, F, "<TxtAnyValue>=0|" + Units }, { 5, "<TxtMinimum>", 7, E, "0" },
                { 6, "<TxtMaximum>", 7, E, "1" } } },
        { 34, "L",
            { { 1, "<TxtLedPattern>", 3, E, "0", {}, 5 },
                { 2, "<TxtLedColor> (black - <TxtDontUse>)", 11, E, "0", {}, 6 } } },
        { 34, "RFK",
            { { 1, "<TxtUART>", 9, L, UartOptions() }, { 2, "<TxtDevAddr>", 3, E, "1", {}, 5 },
                { 3, "<TxtFunc>", 3, L, "3 - <TxtRegH>|4 - <TxtRegI>" }, { 4, "<TxtMemOff>", 3, E, "0", {}, 7 },
                { 5, "<TxtDataType>", 3, F, Modbus }, { 6, "<TxtNumVal>", 3, E, "1", {}, 4 } } },
        { 35, "RLFK",
            { { 1, "<TxtImpulse>", 2, E, "100", {}, 6 }, { 2, "", 3, F, "<U_MS>|<U_Sec>" },
                { 3, "<TxtRestoreOff1>", 3, L,
                    "Last|Off|On|Physical switch state|Last + <TxtImpulse>|Off + <TxtImpulse>|On + <TxtImpulse>|"
                    "Physical switch state + <TxtImpulse>" },
                { 4, "<TxtAutoReset>", 3, F, "<TxtNone>|<TxtOff>|<TxtOn>|<TxtToggleC>" },
                { 5, "<TxtInterval>", 3, E, "0", {}, 6 }, { 6, "", 3, F, "<U_MS>|<U_Sec>" },
                { 7, "<TxtLinkedIn>", 3, F, "<TxtPulseSwitch0>|<TxtPulseSwitch1>|<TxtPulseSwitch2>" } } },
        { 38, "RLFK", { Address("80") } },
        { 39, "RLFK",
            { { 1, "<TxtChannel>", 3, F, "1|2" }, { 2, "<TxtInterval> (<U_Min>)", 2, E, "60", std::pair { 1, 10000 } },
                { 3, "<TxtDivisor>", 7, E, "1" } } },
        { 40, "RLFK",
            { Address("112"), { 2, "<TxtChannel>", 1, E, "0", std::pair { 0, 15 }, 4 },
                { 3, "<TxtFrequency> (<U_Hz>)", 2, E, "200", std::pair { 30, 1530 }, 3 },
                { 4, TransTime, 2, E, "0", {}, 3 }, { 5, "<TxtLinkedIn>", 3, L, LinkedIn },
                { 6, "<TxtType>", 1, L, "<SensPCA9685>" }, Role() } },
        { 42, "RLFK",
            { { 1, "<TxtType>", 1, L, "<TxtIso0>|<TxtIso1>" }, { 2, "<TxtVoltage>: <TxtSF>", 7, E, "20.15" },
                { 3, "<TxtCurrent>: <TxtSF>", 7, E, "0.96" } } },
        { 43, "RLFK",
            { { 1, "<TxtSensitivity>", 3, F, "0 - <TxtMinimum>|1|2|3|4|5|6|7|8|9 - <TxtMaximum>" },
                { 2, "<TxtOutputs>", 9, E, "" } } },
        { 44, "RLFK",
            { { 1, "<TxtInterval> (<U_Sec>)", 1, E, "0", {}, 5 },
                { 2, "<TxtType>", 1, F, "US100|URM006,URM007|JSN SR04T|MAXSONAR|JSN SR04T v2" } } },
        { 45, "RLFK", { { 1, "<TxtInterval> (<U_Sec>)", 1, E, "0", {}, 5 } } },
        { 46, "RLFK", { Address("104"), { 2, "<TxtType>", 3, F, "DS3231|DS1307" } } },
        { 47, "RLFK",
            { { 1, "<TxtOutputs>", 9, E, "2,3,4" }, { 2, "<TxtOn> (<TxtDuration>, <U_Sec>)", 3, E, "1", {}, 5 } } },
        { 48, "RLFK", { { 1, "<TxtSignalLevel>", 2, E, "20", std::pair { -1, 20 } } } },
        { 49, "RLFK",
            { { 1, "<TxtPin> (MISO)", 9, F, pinList }, { 2, "<TxtPin> (MOSI)", 9, F, pinList },
                { 3, "<TxtPin> (RESET)", 9, F, pinList } } },
        { 50, "RLFK",
            { { 1, "<TxtPin> (MISO)", 9, F, pinList }, { 2, "<TxtPin> (MOSI)", 9, F, pinList },
                { 3, "<TxtType>", 1, F, "MAX31855|MAX31865" }, { 4, "", 1, F, "PT100|PT1000" },
                { 5, "", 1, F, "<Txt2Wire>|<Txt3Wire>|<Txt4Wire>" } } },
        { 51, "RLFK",
            { Address("98"), { 2, "<TxtAltitude> (<U_meter>)", 2, E, "0", std::pair { 0, 13000 } },
                { 3, "<TxtAutoCalibration>", 3, F, OffOn } } },
        { 52, "F", ScaleAndShift() },
        { 55, "RLFK", ScaleAndShift() },
        { 56, "RLFK",
            { { 1, "<TxtPin> (<TxtUp>/<TxtDown>)", 9, F, pinList }, { 4, TransTime, 2, E, "0", {}, 6 },
                { 5, "<TxtLinkedIn>", 3, L, LinkedIn }, Role() } },
        { 57, "RLFK",
            { Address("64"),
                { 2, "<TxtResolution>", 3, F,
                    "0.1<U_Ohm>,\t1<U_A>|0.1<U_Ohm>,\t2<U_A>|0.1<U_Ohm>,\t5<U_A>|0.01<U_Ohm>,\t5<U_A>|"
                    "0.002<U_Ohm>,\t20<U_A>|0.0015<U_Ohm>,\t50<U_A>|0.00075<U_Ohm>,\t100<U_A>|"
                    "0.000375<U_Ohm>,\t200<U_A>" } } },
        { 58, "RLFK",
            { { 1, "<TxtMode>", 3, F, "<TxtOn>/<TxtOff>|<TxtAnalogValue>|<TxtLevelControl>|<TxtMultiState>" },
                { 2, "", 3, F, "<TxtAccessRights>" }, { 3, "<TxtAnalogValueUnit>", 3, F, "<TxtNone>=0|" + Units } } },
        { 59, "RLFK",
            { { 1, "<TxtType>", 3, F, "PM1006|PM1006K|PMS1003|PMS3003|PMS5000|PMS5000S|PMS5000T|PMS5000ST" },
                { 2, "<TxtAlwaysOn>", 3, F, OffOn } } },
        { 60, "RLFK",
            { { 1, "<TxtType>", 1, F, "<TxtKeypadRow>|<TxtKeypadCol>" }, { 2, "<TxtPin> (2)", 9, F, "|" + pinList },
                { 3, "<TxtPin> (3)", 9, F, "|" + pinList }, { 4, "<TxtPin> (4)", 9, F, "|" + pinList },
                { 5, "<TxtPin> (5)", 9, F, "|" + pinList }, { 6, "<TxtPin> (6)", 9, F, "|" + pinList } } },
        { 61, "RLFK",
            { Address("39"),
                { 2, "<TxtType>", 3, F, "HD44780 (LCD)=3|SSD1306 (OLED)=4|TM1637 (7seg)=1|TM1638 (7seg)=2" },
                { 3, "<TxtPin> (CS)", 9, F, pinList }, { 4, "<TxtWidth>,<TxtHeight>", 9, E, "8,1", {}, 7 } } },
    };
}

} // namespace

// Every type code from 0 to 63 is checked in all four editions. A type with no entry for an
// edition expects no editors, and because each type's letters do not overlap, at most one entry
// matches.
TEST(ParamEditorTable, EveryTypeAndEditionEditorByEditor)
{
    const std::vector<TWantType> wanted = WantedEditors();
    const std::pair<uint8_t, char> editions[] { { EditionRegular, 'R' }, { EditionLed, 'L' }, { EditionFlower, 'F' },
        { EditionKeypad, 'K' } };
    for (int type = 0; type <= 63; ++type)
        for (const auto& [edition, letter] : editions) {
            SCOPED_TRACE("type " + std::to_string(type) + " edition " + letter);
            std::vector<TWantEditor> want;
            for (const TWantType& w : wanted)
                if (w.Type == type && std::string(w.Editions).find(letter) != std::string::npos)
                    want = w.Editors;
            // ASSERT on the count ends the whole test at the first mismatch, because comparing by
            // position would otherwise index past the shorter list.
            std::vector<TParamEditorDef> got = BuildParamEditorDefs(uint8_t(type), KeyContext(edition));
            ASSERT_EQ(got.size(), want.size());
            // Definitions are compared by position, so the order of the builder's editors is part
            // of what is checked.
            for (size_t i = 0; i < got.size(); ++i) {
                SCOPED_TRACE("parameter " + std::to_string(want[i].Param));
                EXPECT_EQ(got[i].Param, want[i].Param);
                EXPECT_EQ(got[i].Caption, want[i].Caption);
                EXPECT_EQ(got[i].DataType, want[i].DataType);
                EXPECT_EQ(got[i].Kind, want[i].Kind);
                EXPECT_EQ(got[i].Values, want[i].Values);
                EXPECT_EQ(got[i].Range, want[i].Range);
                EXPECT_EQ(got[i].WidthW, want[i].WidthW);
                EXPECT_EQ(got[i].HelpContext, want[i].HelpContext);
            }
        }
}
