/*
 * Locale-independent conversions between float texts and numbers, plus bit-level helpers for
 * single-precision fields. Parsing normalises the separator and then uses from_chars, while
 * IsFloatTextStart checks partial input as it is typed. FormatFloatGeneral writes with to_chars.
 * The bit casts, NearestSingle with SingleHolds, and TruncToUint32 convert between doubles, floats
 * and 32-bit words.
 */
#include "config/NumberText.h"

#include "support/StrUtils.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

double StrToFloatAnySep(const std::string& text, double fallback)
{
    // " 1,5 " becomes "1.5" before parsing.
    const std::string t = ReplaceChar(TrimBlanks(text), ',', '.');
    size_t start = 0;
    if (!t.empty() && (t[0] == '+' || t[0] == '-'))
        start = 1;
    // Digits or a separator must follow: from_chars would also take "inf" and "nan".
    if (start >= t.size() || !((t[start] >= '0' && t[start] <= '9') || t[start] == '.'))
        return fallback;
    double value = 0;
    // from_chars does not accept a leading '+', so it is skipped, while '-' is passed on; "+2"
    // parses from "2".
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // A too-large magnitude sets an error code, and trailing text such as "1.5x" leaves ptr short
    // of end; either gives the fallback.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return fallback;
    return value;
}

bool IsFloatTextStart(const std::string& text)
{
    size_t i = 0;
    auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > start;
    };
    auto sign = [&] {
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
    };
    sign();
    // The mantissa counts as present with digits on either side of the separator, so "." alone
    // passes but allows no exponent.
    bool mantissa = digits();
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        if (digits())
            mantissa = true;
    }
    // An exponent is taken only after a digit; in ".e" the 'e' is left unread and the result is
    // false.
    if (mantissa && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        sign();
        digits();
    }
    // The whole text must be consumed, so "" gives true and "1 " gives false.
    return i == text.size();
}

std::string FormatFloatGeneral(double value)
{
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, ptr);
}

float FloatFromBits(uint32_t bits)
{
    float value;
    // memcpy reinterprets the bits without breaking aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float NearestSingle(double value)
{
    if (SingleHolds(value))
        return float(value);
    // NaN is handled by SingleHolds and converts directly; only finite out-of-range values clamp,
    // by sign.
    return value > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
}

bool SingleHolds(double value)
{
    return std::isnan(value) || std::fabs(value) <= double(std::numeric_limits<float>::max());
}

uint32_t FloatToBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint32_t TruncToUint32(double value)
{
    if (std::isnan(value))
        return 0;
    double t = std::trunc(value);
    int64_t whole;
    // The double is clamped before the int64 cast, because converting an out-of-range double is
    // undefined; the literal rounds to 2^63.
    if (t >= 9223372036854775807.0)
        whole = INT64_MAX;
    else if (t <= -9223372036854775808.0)
        whole = INT64_MIN;
    else
        whole = int64_t(t);
    // The int64 wraps modulo 2^64 and then only the low 32 bits are kept: 4294967297.9 gives
    // 4294967297 and then 1.
    return uint32_t(uint64_t(whole));
}
