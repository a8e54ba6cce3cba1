#include "support/Integer.h"

#include "support/StrUtils.h"

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendHexByte(std::string& out, uint8_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    out += digits[value >> 4];
    out += digits[value & 15];
}

std::optional<int64_t> ParseInteger(std::string_view text)
{
    text = TrimBlanksView(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;

    if (text.front() == '$' || (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))) {
        text.remove_prefix(text.front() == '$' ? 1 : 2);
        if (text.empty() || text.size() > 16)
            return std::nullopt;
        uint64_t value = 0;
        for (char c : text) {
            int d = HexDigitValue(c);
            if (d < 0)
                return std::nullopt;
            value = value << 4 | static_cast<uint64_t>(d);
        }
        auto result = static_cast<int64_t>(value);
        return negative ? static_cast<int64_t>(0 - value) : result;
    }

    // Accumulate as a negative number so INT64_MIN parses.
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        int d = c - '0';
        if (value < (INT64_MIN + d) / 10)
            return std::nullopt;
        value = value * 10 - d;
    }
    if (negative)
        return value;
    if (value == INT64_MIN)
        return std::nullopt;
    return -value;
}

int64_t ParseIntegerOr(std::string_view text, int64_t fallback)
{
    auto value = ParseInteger(text);
    return value ? *value : fallback;
}

std::optional<int32_t> ParseInt32Wrapped(std::string_view text)
{
    auto value = ParseInteger(text);
    if (!value)
        return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*value)));
}
