#include "support/StrUtils.h"
#include "support/FastStrings.h"

#include <gtest/gtest.h>

namespace
{

using TLines = std::vector<std::string>;

struct TFindCase {
    const char* pattern;
    const char* text;
    std::ptrdiff_t start;
    size_t want;
};

const TFindCase kFindFromCases[] = {
    { "ab", "xxabxxab", 4, 7 }, { "ab", "xxabxxab", 0, 3 }, { "ab", "xxabxxab", -5, 3 }, { "ab", "xxabxxab", 3, 3 },
    { "ab", "xxabxxab", 8, 0 }, // only one byte left
    { "ab", "xxabxxab", 9, 0 }, { "ab", "ab", 1, 1 }, { "abc", "ab", 1, 0 }, { "", "ab", 1, 0 },
    { "AB", "xxabxxab", 1, 0 }, // case-sensitive
    { "aab", "aaab", 1, 2 }, // restart after a partial match
    { "abab", "abaabab", 1, 4 }, { "b", "aaaab", 1, 5 }, // last byte of the text
};

TEST(FindTextFrom, Table)
{
    for (const auto& c : kFindFromCases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.text + " from " + std::to_string(c.start));
        EXPECT_EQ(FindTextFrom(c.pattern, c.text, c.start), c.want);
    }
}

TEST(FindForward, AgreesWithNaiveSearchOnEveryStart)
{
    // Horspool shifts are easy to get wrong; compare with std::string::find everywhere.
    const std::string text = "abracadabra-ABRACADABRA-aabbaabbabab";
    for (const std::string pattern : { "a", "ab", "abra", "bab", "abab", "aabb", "ra-A", "zz", "ABRA" }) {
        for (size_t start = 1; start <= text.size(); ++start) {
            const size_t naive = text.find(pattern, start - 1);
            const size_t want = naive == std::string::npos ? 0 : naive + 1;
            ASSERT_EQ(FindForward(text, pattern, start), want) << pattern << " from " << start;
            const size_t lastNaive = text.rfind(pattern, start - 1);
            ASSERT_EQ(FindBackward(text, pattern, start), lastNaive == std::string::npos ? 0 : lastNaive + 1)
                << pattern << " back from " << start;
        }
    }
}

TEST(FindText, CaseAndDirection)
{
    EXPECT_EQ(FindForwardNoCase("xxAbxxab", "aB", 1), 3u);
    EXPECT_EQ(FindForwardNoCase("xxAbxxab", "aB", 4), 7u);
    EXPECT_EQ(FindBackward("xxabxxab", "ab", 0), 7u);
    EXPECT_EQ(FindBackward("xxabxxab", "ab", 6), 3u);
    EXPECT_EQ(FindBackward("xxabxxab", "ab", 7), 7u);
    EXPECT_EQ(FindBackward("xxabxxab", "ab", 100), 7u); // too near the end: from the last position
    EXPECT_EQ(FindBackwardNoCase("xxABxxab", "Ab", 5), 3u);
    EXPECT_EQ(FindBackward("ab", "abc", 0), 0u);
    EXPECT_EQ(FindText("AB", "xxabxxAB", true, false, 1), 3u);
    EXPECT_EQ(FindText("AB", "xxabxxAB", true, true, 1), 7u);
    EXPECT_EQ(FindText("ab", "xxabxxAB", false, false, 0), 7u);
    EXPECT_EQ(FindText("ab", "xxabxxAB", false, true, 0), 3u);
    // Bytes above 0x7F (UTF-8) are not folded.
    EXPECT_EQ(FindForwardNoCase("\xC3\xA4", "\xC3\x84", 1), 0u);
}

struct TReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    bool caseSensitive;
    const char* want;
};

const TReplaceCase kReplaceCases[] = {
    { "aaaa", "aa", "b", true, "bb" }, // matches do not overlap
    { "aaa", "aa", "b", true, "ba" },
    { "AbaB", "ab", "x", false, "xx" },
    { "AbaB", "ab", "x", true, "AbaB" },
    { "a.b.c", ".", "", true, "abc" },
    { "a.b.c", ".", "--", true, "a--b--c" },
    { "", "a", "b", true, "" },
    { "abc", "", "x", true, "abc" }, // an empty search text leaves the text
    { "abc", "abcd", "x", true, "abc" },
    { "_NAME_ _NAMEX_", "_NAME_", "v", true, "v _NAMEX_" },
    { "xyz", "xyz", "", true, "" },
};

TEST(ReplaceAllText, Table)
{
    for (const auto& c : kReplaceCases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.find);
        EXPECT_EQ(ReplaceAllText(c.text, c.find, c.replacement, c.caseSensitive), c.want);
    }
    EXPECT_EQ(ReplaceText("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(ReplaceTextNoCase("AbaB", "ab", "x"), "xx");
}

TEST(ReplaceAllText, GrowsToMillionBytes)
{
    const std::string text(1000, 'a');
    const std::string replacement(1000, 'z');
    const std::string result = ReplaceText(text, "a", replacement);
    EXPECT_EQ(result.size(), 1000000u);
    EXPECT_EQ(result.find_first_not_of('z'), std::string::npos);
}

TEST(CharOperations, ReplaceAndRemove)
{
    EXPECT_EQ(ReplaceChar("a-b-c", '-', '+'), "a+b+c");
    EXPECT_EQ(ReplaceChars("a-b_c d", "-_ ", '.'), "a.b.c.d");
    EXPECT_EQ(ReplaceChars("a-b", "", '.'), "a-b");
    EXPECT_EQ(RemoveChar("a-b-c", '-'), "abc");
    EXPECT_EQ(RemoveChars("a-b_c d", "-_ "), "abcd");
    EXPECT_EQ(RemoveChars("a-b", ""), "a-b");
    EXPECT_EQ(RemoveChars("\xC3\xA4x", "\xA4"), "\xC3x"); // byte-wise: a set byte goes wherever it is
}

struct TSplitCase {
    const char* text;
    TLines want;
};

const TSplitCase kSplitCharCases[] = {
    { "a|b|c", { "a", "b", "c" } }, { "a||b", { "a", "", "b" } },
    { "a|b|", { "a", "b" } }, // a final break adds no empty line
    { "|a", { "", "a" } }, { "", {} }, { "|", { "" } },
    { "a\r\nb|c", { "a", "b", "c" } }, // line ends inside the text break lines too
    { "a\nb\rc", { "a", "b", "c" } }, { "a\n\rb", { "a", "", "b" } }, // LF then CR is two breaks
};

TEST(SplitByChar, Table)
{
    for (const auto& c : kSplitCharCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitByChar(c.text, '|'), c.want);
    }
}

TEST(SplitLines, LineEnds)
{
    EXPECT_EQ(SplitLines("a\r\nb\nc\r\r\n"), (TLines { "a", "b", "c", "" }));
    EXPECT_EQ(SplitLines("a\rb"), (TLines { "a", "b" }));
    EXPECT_EQ(SplitLines("\n"), (TLines { "" }));
    EXPECT_EQ(SplitLines(""), TLines {});
}

TEST(SplitByString, Table)
{
    EXPECT_EQ(SplitByString("a, b, c", ", "), (TLines { "a", "b", "c" }));
    EXPECT_EQ(SplitByString("a::b:c", "::"), (TLines { "a", "b:c" }));
    EXPECT_EQ(SplitByString("a::::b", "::"), (TLines { "a", "", "b" }));
    EXPECT_EQ(SplitByString("a\nb", ""), (TLines { "a", "b" }));
}

struct TJoinCase {
    TLines lines;
    bool skipEmpty;
    const char* want;
};

const TJoinCase kJoinCases[] = {
    { { "a", "", "b" }, false, "a,,b" },
    { { "a", "", "b" }, true, "a,b" },
    { { "", "a", "" }, true, "a" },
    { { "", "a", "" }, false, ",a," },
    { {}, false, "" },
    { { "", "" }, true, "" },
    { { "x" }, false, "x" },
};

TEST(JoinStrings, Table)
{
    for (const auto& c : kJoinCases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(JoinStrings(c.lines, ",", c.skipEmpty), c.want);
    }
    EXPECT_EQ(JoinStrings({ "a", "b" }, "\r\n", false), "a\r\nb");
}

TEST(TrimAndCase, Ascii)
{
    EXPECT_EQ(TrimBlanks(" \t\x01 a b \r\n"), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
    // The view form points into its input.
    const std::string padded = "\t x y \x7F\x1F";
    const std::string_view trimmed = TrimBlanksView(padded);
    EXPECT_EQ(trimmed, "x y \x7F");
    EXPECT_EQ(trimmed.data(), padded.data() + 2);
    EXPECT_EQ(TrimBlanksView(" \r\n"), "");
    EXPECT_EQ(UpperCaseAscii("abz\xC3\xA4"), "ABZ\xC3\xA4");
    EXPECT_EQ(LowerCaseAscii("ABZ\xC3\x84"), "abz\xC3\x84");
}

} // namespace
