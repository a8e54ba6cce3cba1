/*
 * Checks ParseInteger against a table of decimal, 0x and $ hex texts with signs and surrounding
 * blanks: 64-bit hex patterns wrap to negative, while overflow, bare prefixes, inner blanks or
 * stray characters give nullopt.
 */
#include "support/Integer.h"

#include <gtest/gtest.h>

namespace {

struct TIntCase {
    const char* text;
    std::optional<int64_t> want;
};

const TIntCase kIntCases[] = {
    {"31", 31},
    {"  31  ", 31},
    {"-7", -7},
    {"+7", 7},
    {"0x1F", 31},
    {"0X1f", 31},
    {"$1F", 31},
    {"-$10", -16},
    {"$FFFFFFFF", 0xFFFFFFFFll},
    {"$FFFFFFFFFFFFFFFF", -1},
    {"9223372036854775807", INT64_MAX},
    {"-9223372036854775808", INT64_MIN},
    {"9223372036854775808", std::nullopt},
    {"$10000000000000000", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"1 2", std::nullopt},
    {"12a", std::nullopt},
    {"1.5", std::nullopt},
};

TEST(ParseInteger, Table)
{
    for (const auto& c : kIntCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseInteger(c.text), c.want);
    }
}

TEST(ParseInteger, Wrapped32)
{
    EXPECT_EQ(ParseInt32Wrapped("$FFFFFFFF"), -1);
    // 4294967297 is 2^32 + 1, so keeping only the low 32 bits leaves 1.
    EXPECT_EQ(ParseInt32Wrapped("4294967297"), 1);
    EXPECT_EQ(ParseInt32Wrapped("x"), std::nullopt);
    EXPECT_EQ(ParseIntegerOr("junk", 5), 5);
}

} // namespace
