/*
 * Checks the peripheral type catalogue against a hand-written table. It covers which codes each
 * edition's output and input lists offer, the size and order of those lists, the English captions,
 * the CC2530 limits and the pull-type items. Codes reduces a built combo list to plain codes so it
 * can be compared with Offers, and Editions pairs each edition constant with the letter Offers
 * uses for it. Lists are built with the English lookup and an empty collation argument, except
 * where a test injects its own comparator.
 */
#include "EngineTestSupport.h"

#include "config/PeripheralCatalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// Maps each combo item to its code and writes -1 for an item that carries no code, so a codeless
// entry shows up as a value no catalogue code can take.
std::vector<int> Codes(const std::vector<TComboItem>& list)
{
    std::vector<int> codes;
    for (const TComboItem& item : list)
        codes.push_back(int(item.Code.value_or(-1)));
    return codes;
}

// Which editions' output and input lists offer each code: R regular, L LED, F Flower, K Keypad.
struct TOffer {
    int Code;
    // Letters of the editions whose output list offers the code; an empty string means no output
    // list offers it.
    const char* Out;
    // Same letters for the input lists; code 6, for example, is offered as an output everywhere
    // but as an input nowhere.
    const char* In;
};

// One row per code, in code order from 0 to 61; the first test requires the row count to equal
// PeripheralTypeCount, so a new catalogue code needs a new row here.
const TOffer Offers[] {
    { 0, "RLFK", "RLFK" },
    { 1, "RLFK", "RLFK" },
    { 2, "RLFK", "RLFK" },
    { 3, "RLFK", "RLFK" },
    { 4, "RLFK", "RLFK" },
    { 5, "R", "R" },
    { 6, "RLFK", "" },
    { 7, "RFK", "RFK" },
    { 8, "RL", "" },
    { 9, "", "" },
    { 10, "RLFK", "RLFK" },
    { 11, "R", "R" },
    { 12, "R", "" },
    { 13, "R", "" },
    { 14, "RL", "" },
    { 15, "RLFK", "RLFK" },
    { 16, "L", "" },
    { 17, "RL", "R" },
    { 18, "RL", "R" },
    { 19, "RFK", "RFK" },
    { 20, "L", "" },
    { 21, "R", "R" },
    { 22, "R", "R" },
    { 23, "RFK", "RFK" },
    { 24, "R", "R" },
    { 25, "RL", "" },
    { 26, "R", "" },
    { 27, "R", "R" },
    { 28, "R", "R" },
    { 29, "R", "R" },
    { 30, "R", "R" },
    { 31, "RLFK", "RLFK" },
    { 32, "RLFK", "RLFK" },
    { 33, "RL", "" },
    { 34, "RL", "" },
    { 35, "R", "" },
    { 36, "", "" },
    { 37, "", "" },
    { 38, "R", "R" },
    { 39, "R", "R" },
    { 40, "RL", "" },
    { 41, "RLFK", "RLFK" },
    { 42, "R", "R" },
    { 43, "R", "R" },
    { 44, "R", "R" },
    { 45, "R", "R" },
    { 46, "R", "" },
    { 47, "R", "" },
    { 48, "RLFK", "" },
    { 49, "", "" },
    { 50, "R", "R" },
    { 51, "R", "R" },
    { 52, "F", "" },
    { 53, "", "" },
    { 54, "", "" },
    { 55, "R", "" },
    { 56, "R", "" },
    { 57, "R", "R" },
    { 58, "R", "R" },
    { 59, "R", "R" },
    { 60, "K", "" },
    { 61, "R", "R" },
};

// Letter for each edition constant, matching the letters used in Offers; the list tests loop over
// these four pairs.
const std::pair<uint8_t, char> Editions[] { { EditionRegular, 'R' }, { EditionLed, 'L' }, { EditionFlower, 'F' },
    { EditionKeypad, 'K' } };

} // namespace

TEST(PeripheralCatalogue, SixtyTwoCodesOfWhichSixAreNeverOffered)
{
    ASSERT_EQ(std::size(Offers), size_t(PeripheralTypeCount));
    std::set<int> unoffered;
    // Scans every byte value; a code counts as unoffered only when it has no caption template on
    // both the regular and the LED edition.
    for (int code = 0; code < 256; ++code)
        if (PeripheralCaptionTemplate(uint8_t(code), EditionRegular).empty()
            && PeripheralCaptionTemplate(uint8_t(code), EditionLed).empty())
            unoffered.insert(code);
    for (int code : { 9, 36, 37, 49, 53, 54 })
        EXPECT_TRUE(unoffered.count(code)) << code;
    // 256 byte values minus the 62 catalogue codes leave 194 codes beyond the catalogue, and the
    // six unoffered catalogue codes above bring the total to 200.
    EXPECT_EQ(unoffered.size(), size_t(256 - 62 + 6));
}

TEST(PeripheralCatalogue, ListsOfferWhatTheCatalogueSays)
{
    for (auto [edition, letter] : Editions)
        for (bool forInputs : { false, true }) {
            SCOPED_TRACE(std::string(1, letter) + (forInputs ? " in" : " out"));
            std::set<int> want;
            for (const TOffer& o : Offers)
                if (std::string(forInputs ? o.In : o.Out).find(letter) != std::string::npos)
                    want.insert(o.Code);
            std::vector<int> got = Codes(BuildTypeList(forInputs, EnglishLookup(), {}, edition));
            EXPECT_EQ(std::set<int>(got.begin(), got.end()), want);
            // Turning the list into a set hides duplicates, so the raw vector size must match as
            // well.
            EXPECT_EQ(got.size(), want.size()) << "a code is listed twice";
            // Whatever the edition or direction, code 0 comes first.
            EXPECT_EQ(got.front(), 0);
        }
}

TEST(PeripheralCatalogue, ListSizesPerEdition)
{
    struct TCase {
        uint8_t Edition;
        size_t Out;
        size_t In;
    } cases[] { { EditionRegular, 52, 36 }, { EditionLed, 22, 10 }, { EditionFlower, 16, 13 },
        { EditionKeypad, 16, 13 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Edition));
        EXPECT_EQ(BuildTypeList(false, EnglishLookup(), {}, c.Edition).size(), c.Out);
        EXPECT_EQ(BuildTypeList(true, EnglishLookup(), {}, c.Edition).size(), c.In);
    }
}

TEST(PeripheralCatalogue, OtherEditionsKeepInsertionOrder)
{
    struct TCase {
        uint8_t Edition;
        bool ForInputs;
        std::vector<int> Order;
    } cases[] {
        { EditionLed, false, { 0, 1, 2, 15, 3, 4, 10, 31, 32, 41, 6, 8, 25, 40, 14, 33, 48, 16, 17, 20, 34, 18 } },
        { EditionLed, true, { 0, 1, 2, 15, 3, 4, 10, 31, 32, 41 } },
        { EditionFlower, false, { 0, 1, 2, 15, 3, 4, 10, 31, 32, 41, 7, 19, 23, 48, 6, 52 } },
        { EditionFlower, true, { 0, 1, 2, 15, 3, 4, 10, 31, 32, 41, 7, 19, 23 } },
        { EditionKeypad, false, { 0, 1, 2, 15, 3, 4, 10, 31, 32, 41, 7, 19, 23, 48, 6, 60 } },
        { EditionKeypad, true, { 0, 1, 2, 15, 3, 4, 10, 31, 32, 41, 7, 19, 23 } },
    };
    // Lists other than the regular one are not sorted by caption, so the whole sequence is
    // compared; code 15, for instance, sits between 2 and 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Edition));
        EXPECT_EQ(Codes(BuildTypeList(c.ForInputs, EnglishLookup(), {}, c.Edition)), c.Order);
    }
}

TEST(PeripheralCatalogue, RegularListsAreSortedWithGpioFirst)
{
    for (bool forInputs : { false, true }) {
        std::vector<TComboItem> list = BuildTypeList(forInputs, EnglishLookup(), {}, EditionRegular);
        EXPECT_EQ(list.front().Caption, "GPIO");
        // Starts at index 2 because item 0 is GPIO, placed ahead of the sort, so caption order is
        // only required from item 1 onward.
        for (size_t i = 2; i < list.size(); ++i)
            EXPECT_LE(CompareCaptionsNoCase(list[i - 1].Caption, list[i].Caption), 0) << list[i].Caption;
        // "ACS712,ACS758 (current)" sorts before "ADC ..."; GPIO is moved back in front of both.
        if (!forInputs) {
            EXPECT_EQ(list[1].Code, 14);
        }
    }
    // The injected collation decides the order; GPIO stays first whatever it says.
    auto reversed = [](const std::string& a, const std::string& b) { return -CompareCaptionsNoCase(a, b); };
    // With the comparator negated, the caption that sorts last in normal order must come right
    // after GPIO.
    std::vector<TComboItem> list = BuildTypeList(true, EnglishLookup(), reversed, EditionRegular);
    EXPECT_EQ(list.front().Code, 0);
    EXPECT_EQ(list[1].Caption, "Waterius");
}

TEST(PeripheralCatalogue, EnglishCaptions)
{
    struct TCase {
        int Code;
        uint8_t Edition;
        const char* Caption;
    } cases[] {
        { 1, EditionRegular, "ADC (accurate, max 1.15V)" },
        { 15, EditionRegular, "ADC (raw value, max 3.3V)" },
        { 12, EditionRegular, "Bistable relay On" },
        { 14, EditionRegular, "ACS712,ACS758 (current)" },
        { 17, EditionRegular, "Display: Static data" },
        { 17, EditionLed, "LED strip pattern" },
        { 18, EditionRegular, "Display: Value" },
        { 18, EditionLed, "LED strip remote configuration" },
        { 34, EditionRegular, "MODBUS RTU" },
        { 34, EditionLed, "LED strip pattern shortcut" },
        { 23, EditionFlower, "Temperature sensor (I2C)" },
        { 25, EditionRegular, "PWM (Hardware, 128 kHz)" },
        { 26, EditionRegular, "PWM (Software, 5 kHz)" },
        { 41, EditionKeypad, "Uptime (sec)" },
        { 45, EditionRegular, "Ultrasonic distance sensor (HC-SR04)" },
        { 59, EditionRegular, "PM1006,PMS1000,PMS3000,PMS5000 (UART)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        // Codes 17, 18 and 34 have one caption on the LED edition and another on the regular one,
        // so the caption depends on the edition argument as well as the code.
        EXPECT_EQ(PeripheralCaption(uint8_t(c.Code), EnglishLookup(), c.Edition), c.Caption);
    }
}

TEST(PeripheralCatalogue, Cc2530LimitsAndPullCodes)
{
    std::set<int> router;
    std::set<int> any;
    for (int code = 0; code < 256; ++code) {
        // Every byte value is scanned; codes outside both expected sets must carry neither limit.
        TCc2530Limit limit = PeripheralCc2530Limit(uint8_t(code));
        if (limit == TCc2530Limit::Router)
            router.insert(code);
        if (limit == TCc2530Limit::Any)
            any.insert(code);
    }
    EXPECT_EQ(router, (std::set<int> { 24, 39, 45, 46, 47, 58, 59 }));
    EXPECT_EQ(any, (std::set<int> { 17, 18, 50, 51, 55, 56, 61 }));

    std::vector<TComboItem> pulls = PullTypeItems();
    // Items come in display order, not numeric order, so code 3 is second.
    EXPECT_EQ(Codes(pulls), (std::vector<int> { 0, 3, 1, 2 }));
    EXPECT_EQ(pulls[1].Caption, "External pull-down");
}
