#include "EngineTestSupport.h"

#include "config/EditorValue.h"
#include "config/ParamEditorTable.h"

#include <gtest/gtest.h>

namespace
{

std::vector<int> Params(const std::vector<TEditorState>& states)
{
    std::vector<int> params;
    for (const TEditorState& s : states)
        params.push_back(s.ParamNo);
    return params;
}

const TEditorState& Param(const std::vector<TEditorState>& states, int n)
{
    for (const TEditorState& s : states)
        if (s.ParamNo == n)
            return s;
    throw std::runtime_error("no editor " + std::to_string(n));
}

std::vector<std::string> Captions(const TEditorState& s)
{
    std::vector<std::string> captions;
    for (const TComboItem& i : s.Items)
        captions.push_back(i.Caption);
    return captions;
}

} // namespace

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
    auto uart = BuildRowEditorStates(5, 2, EngineContext(EditionRegular));
    const TEditorState& byte = Param(uart, 3);
    EXPECT_EQ(byte.Kind, TEditorKind::Spin);
    EXPECT_EQ(byte.IntValue, 239);
    EXPECT_EQ(byte.MinValue, 0);
    EXPECT_EQ(byte.MaxValue, 256); // the uint8 spin accepts 256
    EXPECT_EQ(byte.Tag(), uint32_t(3 << 16 | 1 << 8 | 2));
    EXPECT_EQ(Param(uart, 1).Items.size(), 30u);
    EXPECT_EQ(Param(uart, 1).Text, "9600 8N1");
    EXPECT_EQ(Captions(Param(uart, 2)),
        (std::vector<std::string> { "0x0D", "0x0A", "0x03", "0x00", "None", "Custom (dec)" }));
    EXPECT_TRUE(Param(uart, 2).IndexValued);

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

    auto gpio = BuildRowEditorStates(0, 1, EngineContext(EditionRegular));
    EXPECT_EQ(gpio[0].HelpContext, RoleEditorHelpContext);
    EXPECT_EQ(gpio[0].Items.size(), 11u);
    EXPECT_EQ(GetEditorValue(gpio[0], false), "0");

    auto pca = BuildRowEditorStates(40, 1, EngineContext(EditionRegular));
    EXPECT_EQ(Param(pca, 1).IntValue, 112);
    EXPECT_EQ(Param(pca, 2).MaxValue, 15);
    EXPECT_EQ(Param(pca, 3).MinValue, 30);
    EXPECT_EQ(Param(pca, 3).MaxValue, 1530);
    EXPECT_EQ(Param(pca, 6).Items.size(), 3u);

    auto hlw = BuildRowEditorStates(42, 1, EngineContext(EditionRegular));
    EXPECT_EQ(Param(hlw, 2).Kind, TEditorKind::Float);
    EXPECT_EQ(GetEditorValue(Param(hlw, 2), false), "20.15");

    auto led = BuildRowEditorStates(34, 1, EngineContext(EditionLed));
    EXPECT_EQ(Param(led, 2).Kind, TEditorKind::Color);
    EXPECT_EQ(Param(led, 2).DataType, 11);
}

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

    auto value = BuildRowEditorStates(18, 1, EngineContext(EditionRegular));
    const TEditorState& units = Param(value, 5);
    ASSERT_EQ(units.Items.size(), 16u);
    EXPECT_EQ(units.Items[0], (TComboItem { "None", 255 }));
    EXPECT_EQ(units.Items[1], (TComboItem { "Any value", 0 }));
    EXPECT_EQ(units.Items[2], (TComboItem { "Temperature (C)", 62 }));
    EXPECT_EQ(units.Items[15], (TComboItem { "Air quality (ppm)", 96 }));

    auto keypad = BuildRowEditorStates(60, 1, EngineContext(EditionKeypad));
    EXPECT_EQ(Param(keypad, 2).Items[0].Caption, "");
    EXPECT_EQ(Param(keypad, 2).Items[1].Caption, "P00");
    EXPECT_EQ(Param(keypad, 2).Items.size(), Cc2530PinNames().size() + 1);

    auto pulse = BuildRowEditorStates(35, 1, EngineContext(EditionRegular));
    EXPECT_EQ(Captions(Param(pulse, 3)),
        (std::vector<std::string> { "Last", "Off", "On", "Physical switch state", "Last + Impulse", "Off + Impulse",
            "On + Impulse", "Physical switch state + Impulse" }));
}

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
    const TEditorState& models = Param(i2c, 2);
    EXPECT_EQ(models.Items.size(), 10u);
    EXPECT_EQ(models.Items[0], (TComboItem { "BMx280", 14 }));
    EXPECT_EQ(Param(i2c, 1).IntValue, 0x76);

    uint8_t address = 1;
    EXPECT_EQ(
        BuildSensorModelOptions(DisplayModels, 4, address, 0x40), "HD44780 (LCD)=3|SSD1306 (OLED)=4|TM1638 (7seg)=2");
    EXPECT_EQ(address, 0x27);
    EXPECT_EQ(BuildSensorModelOptions(DisplayModels, 4, address, 0x10), "");
    EXPECT_EQ(address, 0);
}

TEST(ParamEditorTable, OptionBuilders)
{
    std::string units = BuildEngUnitOptions();
    EXPECT_EQ(std::count(units.begin(), units.end(), '|'), 13);
    EXPECT_EQ(units.substr(0, 21), "Temperature (C)=62|Hu");
    std::string modbus = BuildModbusDataTypeOptions();
    EXPECT_EQ(std::count(modbus.begin(), modbus.end(), '|'), 9);
    EXPECT_EQ(modbus.rfind("Unsigned 16 bit (Big-endian)|Unsigned 16 bit (Little-endian)|Signed 16 bit", 0), 0u);
    EXPECT_EQ(modbus.substr(modbus.size() - 21), "Float (Little-endian)");

    bool codeValued = false;
    EXPECT_EQ(
        ParseOptionItems("a=1|b|c=x|", codeValued), (std::vector<TComboItem> { { "a", 1 }, { "b", 0 }, { "c", 0 } }));
    EXPECT_TRUE(codeValued);
    EXPECT_EQ(ParseOptionItems("|a", codeValued), (std::vector<TComboItem> { { "", {} }, { "a", {} } }));
    EXPECT_FALSE(codeValued);
    EXPECT_TRUE(ParseOptionItems("", codeValued).empty());
}
