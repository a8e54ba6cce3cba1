/*
 * Tests the byte, number and parameter-text helpers that the configuration code uses to turn form
 * text into stored bytes and back. The cases are tables run under SCOPED_TRACE, so each failure
 * names its input text. They cover hex byte strings, UART setting text, float text in either
 * decimal separator, unsigned truncation, channel lists as bit masks, key-value maps and parameter
 * type names. Edge cases such as empty, malformed, out-of-range and non-finite inputs are given as
 * data.
 */
#include "config/ByteUtils.h"
#include "config/NumberText.h"
#include "config/ParamEncoding.h"
#include "config/UartSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ByteUtils, ParseHexBytes)
{
    // Ok is the expected return value; Bytes is the expected vector afterwards, which is empty
    // whenever parsing fails.
    struct TCase {
        const char* Text;
        bool Ok;
        std::vector<uint8_t> Bytes;
    } cases[] {
        { "28-FF-64-1E-0F-16-03-8C", true, { 0x28, 0xFF, 0x64, 0x1E, 0x0F, 0x16, 0x03, 0x8C } },
        { "0102", true, { 0x01, 0x02 } },
        { "0x1A 2b", true, { 0x01, 0xA2 } }, // every "x" goes, not just a "0x" prefix
        { "ABC", true, { 0xAB } }, // a trailing single digit is ignored
        { "G1-22", true, { 0x00, 0x22 } }, // an unparsable pair gives 0
        { "A", false, {} },
        { "", false, {} },
        { " - - ", false, {} },
    };
    // The vector starts with junk, which shows that the output is replaced rather than appended
    // to, and is cleared on failure. Separators are dropped before pairing: "0x1A 2b" becomes
    // "01A2b", giving 01 and A2 and ignoring the trailing b.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        std::vector<uint8_t> bytes { 9, 9 };
        EXPECT_EQ(ParseHexBytes(c.Text, bytes), c.Ok);
        EXPECT_EQ(bytes, c.Bytes);
    }
}

TEST(ByteUtils, FormatHexBytesTakesTheLastBytesInMemoryOrder)
{
    // The value's bytes are taken in memory order (28, FF, 64, 1E here) and the last count of them
    // is kept, so a count of 2 gives 64-1E. A count of 9 is capped at the four bytes that exist.
    EXPECT_EQ(FormatHexBytes(0x1E64FF28, 4), "28-FF-64-1E");
    EXPECT_EQ(FormatHexBytes(0x1E64FF28, 2), "64-1E");
    EXPECT_EQ(FormatHexBytes(0x1E64FF28, 1), "1E");
    EXPECT_EQ(FormatHexBytes(0x0000000A, 4), "0A-00-00-00");
    EXPECT_EQ(FormatHexBytes(0x12345678, 9), "78-56-34-12");
}

TEST(ByteUtils, ReverseAndRightAlignedCopy)
{
    uint8_t buffer[4] { 1, 2, 3, 4 };
    // Only the first three bytes are reversed; the fourth stays in place, and a length of 1
    // changes nothing.
    ReverseBytes(buffer, 3);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t> { 3, 2, 1, 4 }));
    ReverseBytes(buffer, 1);
    EXPECT_EQ(buffer[0], 3);

    uint8_t dest[4] { 0xEE, 0xEE, 0xEE, 0xEE };
    // Leading bytes the source does not reach keep their old value. A source longer than the
    // destination contributes only its last bytes.
    CopyBytesRightAligned(dest, { 1, 2 }, 4);
    EXPECT_EQ(std::vector<uint8_t>(dest, dest + 4), (std::vector<uint8_t> { 0xEE, 0xEE, 1, 2 }));
    CopyBytesRightAligned(dest, { 1, 2, 3, 4, 5, 6 }, 4);
    EXPECT_EQ(std::vector<uint8_t>(dest, dest + 4), (std::vector<uint8_t> { 3, 4, 5, 6 }));
}

TEST(UartSettings, ParseAndFormat)
{
    struct TCase {
        const char* Text;
        uint8_t Byte;
    } cases[] {
        { "19200 8E2", 0x29 },
        { "9600 8N1", 0x00 },
        { "115200 8O1", 0x14 },
        { "57600 7N2", 0x23 },
        { "115200", 0 },
        { "4800 8N1", 0 },
        { "9600 8N", 0 },
        { "9600 8N11", 0 },
        { "", 0 },
        { "38400 8x2", 0x22 },
    };
    // Wrong baud rates, incomplete or overlong frame text and empty text all give 0, the same byte
    // as "9600 8N1".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParseUartSettings(c.Text), c.Byte);
    }
    EXPECT_EQ(FormatUartSettings(0x29), "19200 8E2");
    EXPECT_EQ(FormatUartSettings(0x14), "115200 8O1");
}

TEST(UartSettings, FormatClampsIndexesFromFirmwareBytes)
{
    // Baud index 7 and parity index 3 have no table entry: the last one is used.
    EXPECT_EQ(FormatUartSettings(0x07), "115200 8N1");
    EXPECT_EQ(FormatUartSettings(0x18), "9600 8O1");
    EXPECT_EQ(FormatUartSettings(0xFF), "115200 8O2");
}

TEST(UartSettings, OptionListRunsBaudThenParityThenStopBits)
{
    // Stop bits vary fastest, then parity (N, E, O), then baud: 29 separators mean 30 entries,
    // five rates times three parities times two stop bit counts.
    std::string list = BuildUartOptionList();
    EXPECT_EQ(list.substr(0, 26), "9600 8N1|9600 8N2|9600 8E1");
    EXPECT_EQ(list.substr(list.size() - 10), "115200 8O2");
    EXPECT_EQ(std::count(list.begin(), list.end(), '|'), 29);
    // Every byte the parser can produce must format to an entry of the list.
    for (uint8_t b : { 0x00, 0x29, 0x14, 0x33 })
        EXPECT_NE(list.find(FormatUartSettings(b)), std::string::npos);
}

TEST(NumberText, StrToFloatAnySep)
{
    struct TCase {
        const char* Text;
        double Want;
    } cases[] {
        { "20.15", 20.15 },
        { "20,15", 20.15 },
        { " -0.5 ", -0.5 },
        { "+3", 3 },
        { "1e3", 1000 },
        { ".5", 0.5 },
        { "abc", -7 },
        { "", -7 },
        { "1.2.3", -7 },
        { "inf", -7 },
        { "nan", -7 },
        { "1e999", -7 },
    };
    // -7 is the fallback passed in. Anything that is not one finite number, including infinity,
    // NaN and an overflowing exponent, returns it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_DOUBLE_EQ(StrToFloatAnySep(c.Text, -7), c.Want);
    }
}

// What a float editor lets a user type: a number, or the start of one.
TEST(NumberText, FloatTextStart)
{
    const struct {
        const char* Text;
        bool Want;
    } cases[] {
        { "", true },
        { "-", true },
        { "+", true },
        { "12", true },
        { "1,", true },
        { ",5", true },
        { "-.", true },
        { "1.5e", true },
        { "1.5E-", true },
        { "1e+20", true },
        { "20,15", true },
        { "e5", false },
        { ".e", false },
        { "1.2.3", false },
        { "1,2.3", false },
        { "7x", false },
        { "abc", false },
        { " 1", false },
        { "1 ", false },
        { "inf", false },
        { "nan", false },
        { "--1", false },
        { "1e5e", false },
        { "1e5.", false },
    };
    // Partial numbers such as "-", "1.5e" or "1.5E-" are accepted while typing. Spaces, a second
    // separator, a second exponent and letters other than the exponent are rejected.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(IsFloatTextStart(c.Text), c.Want);
    }
}

TEST(NumberText, GeneralFormatWithFifteenDigits)
{
    // Fifteen significant digits expose the float's binary rounding; shorter exact values keep no
    // trailing zeros.
    EXPECT_EQ(FormatFloatGeneral(double(20.15f)), "20.1499996185303");
    EXPECT_EQ(FormatFloatGeneral(1.5), "1.5");
    EXPECT_EQ(FormatFloatGeneral(0), "0");
    EXPECT_EQ(FormatFloatGeneral(-2500), "-2500");
}

TEST(NumberText, TruncToUint32NeverOverflows)
{
    // The cases pin the conversion down for every input: fractions are cut off, -1.5 wraps to all
    // ones, 2^32+5 wraps to 5, huge magnitudes saturate at all ones or 0, and NaN gives 0.
    EXPECT_EQ(TruncToUint32(2015.7), 2015u);
    EXPECT_EQ(TruncToUint32(-1.5), 0xFFFFFFFFu);
    EXPECT_EQ(TruncToUint32(4294967296.0 + 5), 5u);
    EXPECT_EQ(TruncToUint32(1e30), 0xFFFFFFFFu);
    EXPECT_EQ(TruncToUint32(-1e30), 0u);
    EXPECT_EQ(TruncToUint32(std::numeric_limits<double>::quiet_NaN()), 0u);
}

TEST(EngineHelpers, ListToMaskAndBack)
{
    // Channel numbers start at 1, so 1, 3 and 16 set bits 0, 2 and 15 (0x8005). Commas and
    // semicolons both separate. Numbers outside 1 to the limit and non-numeric entries are
    // dropped.
    EXPECT_EQ(ListToMask("1,3;16", 16), 0x8005u);
    EXPECT_EQ(ListToMask("0, 17, x, 2", 16), 0x0002u);
    EXPECT_EQ(ListToMask("32", 32), 0x80000000u);
    EXPECT_EQ(ListToMask("33,9", 8), 0u);
    EXPECT_EQ(ListToMask("", 16), 0u);
    EXPECT_EQ(MaskToList(0x8005, 16), "1,3,16");
    // The width limit also applies when formatting: with 8 channels, bit 15 is left out.
    EXPECT_EQ(MaskToList(0x8005, 8), "1,3");
    EXPECT_EQ(MaskToList(0, 16), "");
    std::string all = MaskToList(0xFFFFFFFF, 99); // never shifts by 32 or more
    EXPECT_EQ(all.substr(all.size() - 6), ",31,32");
    EXPECT_EQ(ListToMask(all, 32), 0xFFFFFFFFu);
}

TEST(EngineHelpers, MapLookupBothWays)
{
    // The last flag swaps the lookup direction from key-to-value to value-to-key. A miss returns
    // the given default.
    EXPECT_EQ(MapLookup("2=3", "2", "d", false), "3");
    EXPECT_EQ(MapLookup("2=3", "3", "d", true), "2");
    EXPECT_EQ(MapLookup("2=3", "3", "d", false), "d");
    // Entries split at the first '=', so the value may itself contain '='. Matching is
    // case-sensitive, as the "A=1" case shows.
    EXPECT_EQ(MapLookup("a,b=c=d,e=f", "b", "", false), "c=d");
    EXPECT_EQ(MapLookup("A=1", "a", "none", false), "none");
    EXPECT_EQ(MapLookup("", "x", "none", true), "none");
}

TEST(EngineHelpers, ParamTypeIndexIsExact)
{
    // Only exact, case-sensitive names are found; anything else, including the empty name, gives
    // 0.
    EXPECT_EQ(ParamTypeIndex("uint8"), 1);
    EXPECT_EQ(ParamTypeIndex("color"), 11);
    EXPECT_EQ(ParamTypeIndex("UINT8"), 0);
    EXPECT_EQ(ParamTypeIndex(""), 0);
    EXPECT_EQ(ParamTypeIndex("byte"), 0);
}
