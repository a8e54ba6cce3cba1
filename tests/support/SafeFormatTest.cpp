#include "support/SafeFormat.h"

#include <gtest/gtest.h>

namespace {

struct TFormatCase {
    const char* Format;
    TFormatArgs Args;
    const char* Want;
};

TEST(SafeFormat, FillsPlaceholders)
{
    const TFormatCase cases[] = {
        {"You cannot add more than %d sensors.", {5}, "You cannot add more than 5 sensors."},
        {"The selected pin is used for %s", {"Output 3"}, "The selected pin is used for Output 3"},
        {"endpoint #%d, %s", {3, "x"}, "endpoint #3, x"},
        {"%x", {255}, "FF"},
        {"%.4X", {31}, "001F"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%u", {-1}, "4294967295"},
        {"%.3d", {-7}, "-007"},
        {"%5d|%-5d|", {42, 42}, "   42|42   |"},
        {"%*d", {4, 7}, "   7"},
        {"%1:s %0:s", {"a", "b"}, "b a"},
        {"%.2f", {1.5}, "1.50"},
        {"%f", {2}, "2.00"},
        {"%n", {1234567.0}, "1,234,567.00"},
        {"%.3s", {"abcdef"}, "abc"},
        {"100%%", {1}, "100%"},
        {"%g", {0.25}, "0.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Format);
        EXPECT_EQ(SafeFormat(c.Format, c.Args), c.Want);
    }
}

// Texts come from language files: a wrong or missing placeholder must never throw and
// must leave something a user can read.
TEST(SafeFormat, MismatchGivesReadableText)
{
    const TFormatCase cases[] = {
        {"no args %d here", {}, "no args %d here"},
        {"two %s and %s", {"one"}, "two one and %s"},
        {"number %d", {"text"}, "number text"},
        {"text %s", {12}, "text 12"},
        {"float as int %d", {2.5}, "float as int 2.5"},
        {"extra args", {1, 2, 3}, "extra args"},
        {"units %u|%v|%a|%A", {}, "units %u|%v|%a|%A"},
        {"unknown %v type", {1}, "unknown %v type"},
        {"trailing %", {1}, "trailing %"},
        {"cut %5", {1}, "cut %5"},
        {"%9:d", {1}, "%9:d"},
        {"%*d", {"w", 1}, "%*d"},
        {"%99999999999d", {1}, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Format);
        std::string got;
        EXPECT_NO_THROW(got = SafeFormat(c.Format, c.Args));
        EXPECT_EQ(got, c.Want);
    }
}

} // namespace

namespace {

// Language files are user data: random formats with random arguments must never throw
// or read past the text (the sanitizer build runs this too).
TEST(SafeFormat, RandomFormatsNeverFail)
{
    const std::string alphabet = "%%%-.*:0123456789dsxufegnmpDSXv ab";
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 20000; ++round) {
        std::string format;
        size_t length = next() % 12;
        for (size_t i = 0; i < length; ++i)
            format += alphabet[next() % alphabet.size()];
        TFormatArgs args;
        size_t count = next() % 4;
        for (size_t i = 0; i < count; ++i) {
            switch (next() % 3) {
            case 0:
                args.emplace_back(static_cast<int64_t>(next()) - (1 << 23));
                break;
            case 1:
                args.emplace_back(static_cast<double>(next()) / 7.0);
                break;
            default:
                args.emplace_back(std::string(next() % 5, 'z'));
            }
        }
        SCOPED_TRACE(format);
        std::string out;
        ASSERT_NO_THROW(out = SafeFormat(format, args));
        ASSERT_LT(out.size(), format.size() + 8192);
    }
}

} // namespace
