#include "scripts/ScriptText.h"
#include "scripts/ScriptTextFuzzCheck.h"
#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

TEST(ScriptText, FormatFloat3)
{
    const std::pair<double, const char*> cases[] = {
        { 20, "20.0" },
        { -40.125, "-40.125" },
        { 0.5, "0.5" },
        { 100, "100.0" },
        { 0, "0.0" },
        { 1.23456, "1.235" },
        { -0.0001, "0.0" },
        { 123456.7, "123456.7" },
        { -999, "-999.0" },
        { 0.1, "0.1" },
        // Halves round away from zero, as the pattern does, also where the binary value is exact.
        { 0.0625, "0.063" },
        { -0.0625, "-0.063" },
        { 1.0005, "1.001" },
        { 9.9996, "10.0" },
        { 1e21, "1000000000000000000000.0" },
    };
    for (const auto& [value, want] : cases) {
        SCOPED_TRACE(want);
        EXPECT_EQ(FormatFloat3(value), want);
    }
}

// What the hosts read of an identity text: the record's single-byte characters, decoded as
// UTF-8 with a replacement character for each maximal invalid part.
TEST(ScriptText, IdentityAsHostsReadIt)
{
    const std::pair<const char*, const char*> cases[] = {
        { "rd\"q'`x\\y\t", "rd\"q'`x\\y\t" },
        { "rd.caf\xC3\xA9", "rd.caf\xEF\xBF\xBD" },
        { "Z\xC3\xBCrich", "Z\xEF\xBF\xBDrich" },
        // Two Latin-1 characters whose bytes make one UTF-8 sequence.
        { "\xC3\x83\xC2\xA9", "\xC3\xA9" },
        // Beyond Latin-1: the record holds "?".
        { "1\xE2\x82\xAC", "1?" },
        // E0 80 80, ED A0 80 (a surrogate) and F4 90 80 80 (beyond U+10FFFF): one each byte.
        { "\xC3\xA0\xC2\x80\xC2\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "\xC3\xAD\xC2\xA0\xC2\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
        // A sequence cut by the end is one replacement; a good one after a bad lead survives.
        { "\xC3\xB0\xC2\x9F\xC2\x98", "\xEF\xBF\xBD" },
        { "a\xC3\x83", "a\xEF\xBF\xBD" },
        { "\xC3\x83\xC3\x83\xC2\xA9", "\xEF\xBF\xBD\xC3\xA9" },
        { "", "" },
    };
    for (const auto& [typed, read] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(IdentityAsHostsReadIt(typed), read);
    }
}

TEST(ScriptText, Hex)
{
    EXPECT_EQ(HexPrefixed(3, 2), "0x03");
    EXPECT_EQ(HexPrefixed(0xFC0A, 4), "0xFC0A");
    EXPECT_EQ(HexUpper(0xCBF43926, 8), "CBF43926");
    EXPECT_EQ(HexUpper(0x1234, 2), "1234");
}

TEST(ScriptText, FillPlaceholdersLongerFirstAndOnePass)
{
    struct TCase {
        const char* Text;
        std::vector<TPlaceholder> Values;
        const char* Want;
    };
    const TCase cases[] = {
        // The longer name wins whatever order the caller gives.
        { "_endpoint_ _endpoint_hex_", { { "_endpoint_", "3" }, { "_endpoint_hex_", "0x03" } }, "3 0x03" },
        { "_manufacturer_id_hex_/_manufacturer_id_/_manufacturer_",
            { { "_manufacturer_", "Acme" }, { "_manufacturer_id_", "4660" }, { "_manufacturer_id_hex_", "0x1234" } },
            "0x1234/4660/Acme" },
        // Inserted text is not scanned again.
        { "model: _model_; exposes: _exposes_", { { "_model_", "x_exposes_y" }, { "_exposes_", "[e]" } },
            "model: x_exposes_y; exposes: [e]" },
        { "_a__a_", { { "_a_", "_a_" } }, "_a__a_" },
        { "no placeholders", { { "_x_", "y" } }, "no placeholders" },
        { "_x_", { { "", "ignored" }, { "_x_", "" } }, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(FillPlaceholders(c.Text, c.Values), c.Want);
    }
}

TEST(ScriptText, Escapes)
{
    struct TCase {
        const char* Text;
        const char* Js;
        const char* Json;
        const char* Python;
    };
    const TCase cases[] = {
        { "Plain text: 25 %, a-b/c", "Plain text: 25 %, a-b/c", "Plain text: 25 %, a-b/c", "Plain text: 25 %, a-b/c" },
        { "it's", "it\\'s", "it's", "it\\'s" },
        { "say \"hi\"", "say \\\"hi\\\"", "say \\\"hi\\\"", "say \\\"hi\\\"" },
        { "a\\b", "a\\\\b", "a\\\\b", "a\\\\b" },
        { "l1\r\nl2", "l1\\r\\nl2", "l1\\r\\nl2", "l1\\r\\nl2" },
        { "\x01", "\\u0001", "\\u0001", "\\x01" },
        { "Gr\xC3\xBC\xC3\x9F"
          "e",
            "Gr\xC3\xBC\xC3\x9F"
            "e",
            "Gr\xC3\xBC\xC3\x9F"
            "e",
            "Gr\xC3\xBC\xC3\x9F"
            "e" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(EscapeJs(c.Text), c.Js);
        EXPECT_EQ(EscapeJson(c.Text), c.Json);
        EXPECT_EQ(EscapePython(c.Text), c.Python);
    }
}

TEST(ScriptText, SplitTrimStrip)
{
    EXPECT_EQ(SplitText("a|b||c", "|"), (std::vector<std::string> { "a", "b", "", "c" }));
    EXPECT_EQ(SplitText("", "|"), (std::vector<std::string> { "" }));
    EXPECT_EQ(StripTrailing("item,\r\n , ", "\t\n\r ,"), "item");
    EXPECT_EQ(StripTrailing(",,", ","), "");
}

TEST(ScriptText, LoadTemplateText)
{
    const TTempFolder dir("brenn-template-text-");
    const std::pair<std::string, std::string> cases[] = {
        { std::string("\xEF\xBB\xBF") + "a\nb", "a\r\nb\r\n" }, // the mark goes, every line gets CR LF
        { "a\r\n\rb\r\n", "a\r\n\r\nb\r\n" },
        { "x\xEF\xBB\xBF", "x\xEF\xBB\xBF\r\n" }, // only a leading mark is dropped
        { "", "" },
    };
    for (const auto& [bytes, want] : cases) {
        SCOPED_TRACE(want);
        const std::string file = dir.FilePath("t.js");
        WriteFileAtomically(file, bytes);
        EXPECT_EQ(LoadTemplateText(file), want);
    }
    EXPECT_EQ(LoadTemplateText(dir.FilePath("missing.js")), std::nullopt);
    EXPECT_EQ(LoadTemplateText(dir.Path()), std::nullopt);
}

// Templates and values found by fuzzing, and random ones: filling keeps what it must.
TEST(ScriptText, FillPlaceholdersOddInputs)
{
    using namespace std::string_literals;
    const std::pair<const char*, std::string> cases[] = {
        { "empty template", "\0_a_\0x"s },
        { "empty name", "abc\0\0value"s },
        { "name longer than the text", "ab\0abc\0x"s },
        { "value holds the name", "_a__a_\0_a_\0_a__a_"s },
    };
    for (const auto& [name, input] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CheckFillPlaceholdersInput(input), "");
    }
    std::mt19937 random(99);
    const char alphabet[] = { '_', 'a', 'b', '\0', '\0', 'x', '\r', '\n' };
    for (int i = 0; i < 500; ++i) {
        std::string input(random() % 40, '\0');
        for (char& c : input)
            c = alphabet[random() % std::size(alphabet)];
        ASSERT_EQ(CheckFillPlaceholdersInput(input), "") << i;
    }
}
