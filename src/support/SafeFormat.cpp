#include "support/SafeFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>

namespace {

struct TSpec {
    bool LeftAlign{false};
    std::optional<int> Width;
    std::optional<int> Precision;
    char Type{0};
};

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string IntegerText(int64_t value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string UnsignedText(uint64_t value, int base)
{
    char buffer[72];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, base);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Negative values are shown as their 32-bit pattern when they fit in 32 bits, as the
// message texts were written for 32-bit integers.
uint64_t AsUnsigned(int64_t value)
{
    if (value < 0 && value >= INT32_MIN)
        return static_cast<uint32_t>(static_cast<int32_t>(value));
    return static_cast<uint64_t>(value);
}

std::string FloatText(double value, std::chars_format form, std::optional<int> precision)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    char buffer[512];
    auto result = precision ? std::to_chars(buffer, buffer + sizeof(buffer), value, form, *precision)
                            : std::to_chars(buffer, buffer + sizeof(buffer), value, form);
    if (result.ec != std::errc())
        return "?";
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e')
            c = 'E';
    }
    return text;
}

std::string GroupThousands(const std::string& text)
{
    size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    size_t end = text.find('.');
    if (end == std::string::npos)
        end = text.size();
    std::string result = text.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        if (i > start && (end - i) % 3 == 0)
            result += ',';
        result += text[i];
    }
    result += text.substr(end);
    return result;
}

std::string PadDigits(std::string digits, std::optional<int> precision)
{
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
        digits.erase(0, 1);
    if (precision && static_cast<int>(digits.size()) < *precision && *precision < 1024)
        digits.insert(0, static_cast<size_t>(*precision) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string ArgumentText(const TFormatArg& arg, const TSpec& spec)
{
    const auto& value = arg.Value();
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (spec.Type == 's' && spec.Precision && *spec.Precision >= 0
            && static_cast<size_t>(*spec.Precision) < text->size())
            return text->substr(0, static_cast<size_t>(*spec.Precision));
        return *text;
    }
    if (const auto* number = std::get_if<double>(&value)) {
        switch (spec.Type) {
        case 'e':
            return FloatText(*number, std::chars_format::scientific,
                             std::max(0, spec.Precision.value_or(15) - 1));
        case 'f':
        case 'm':
            return FloatText(*number, std::chars_format::fixed, std::min(spec.Precision.value_or(2), 300));
        case 'n':
            return GroupThousands(
                FloatText(*number, std::chars_format::fixed, std::min(spec.Precision.value_or(2), 300)));
        case 'g':
            return spec.Precision ? FloatText(*number, std::chars_format::general, std::max(1, *spec.Precision))
                                  : FloatText(*number, std::chars_format::general, std::nullopt);
        default:
            return FloatText(*number, std::chars_format::general, std::nullopt);
        }
    }
    int64_t integer = std::get<int64_t>(value);
    switch (spec.Type) {
    case 'd':
        return PadDigits(IntegerText(integer), spec.Precision);
    case 'u':
        return PadDigits(UnsignedText(AsUnsigned(integer), 10), spec.Precision);
    case 'x':
        return PadDigits(UnsignedText(AsUnsigned(integer), 16), spec.Precision);
    case 'p':
        return PadDigits(UnsignedText(AsUnsigned(integer), 16), 8);
    case 'e':
    case 'f':
    case 'g':
    case 'm':
    case 'n': {
        TFormatArg asFloat(static_cast<double>(integer));
        return ArgumentText(asFloat, spec);
    }
    default:
        return IntegerText(integer);
    }
}

// Reads a decimal number or "*" (taken from the arguments). False when "*" finds no
// integer argument.
bool ReadNumber(std::string_view format, size_t& pos, const TFormatArgs& args, size_t& nextArg,
                std::optional<int>& number)
{
    if (pos < format.size() && format[pos] == '*') {
        ++pos;
        if (nextArg >= args.size())
            return false;
        const auto* value = std::get_if<int64_t>(&args[nextArg].Value());
        if (!value)
            return false;
        ++nextArg;
        number = static_cast<int>(std::clamp<int64_t>(*value, -1024, 1024));
        return true;
    }
    if (pos < format.size() && IsDigit(format[pos])) {
        int value = 0;
        while (pos < format.size() && IsDigit(format[pos])) {
            if (value < 100000)
                value = value * 10 + (format[pos] - '0');
            ++pos;
        }
        number = value;
    }
    return true;
}

} // namespace

std::string SafeFormat(std::string_view format, const TFormatArgs& args)
{
    std::string result;
    result.reserve(format.size() + 16);
    size_t nextArg = 0;
    size_t pos = 0;
    while (pos < format.size()) {
        char c = format[pos];
        if (c != '%') {
            result += c;
            ++pos;
            continue;
        }
        size_t start = pos++;
        if (pos < format.size() && format[pos] == '%') {
            result += '%';
            ++pos;
            continue;
        }
        TSpec spec;
        bool ok = true;
        size_t argIndex = nextArg;
        // An explicit index "n:" moves the argument position.
        std::optional<int> first;
        size_t afterIndex = pos;
        size_t indexArg = nextArg;
        ok = ReadNumber(format, afterIndex, args, indexArg, first);
        if (ok && first && afterIndex < format.size() && format[afterIndex] == ':') {
            nextArg = static_cast<size_t>(std::max(0, *first));
            pos = afterIndex + 1;
        }
        if (pos < format.size() && format[pos] == '-') {
            spec.LeftAlign = true;
            ++pos;
        }
        ok = ok && ReadNumber(format, pos, args, nextArg, spec.Width);
        if (ok && pos < format.size() && format[pos] == '.') {
            ++pos;
            spec.Precision = 0;
            ok = ReadNumber(format, pos, args, nextArg, spec.Precision);
        }
        argIndex = nextArg;
        if (!ok || pos >= format.size()) {
            result.append(format.substr(start, pos - start));
            continue;
        }
        spec.Type = LowerAscii(format[pos]);
        ++pos;
        static constexpr std::string_view KnownTypes = "duxsfegnmp";
        if (KnownTypes.find(spec.Type) == std::string_view::npos || argIndex >= args.size()) {
            // Unknown placeholder or no argument left for it: keep it as written.
            result.append(format.substr(start, pos - start));
            continue;
        }
        nextArg = argIndex + 1;
        std::string text = ArgumentText(args[argIndex], spec);
        if (spec.Width && *spec.Width > static_cast<int>(text.size()) && *spec.Width < 4096) {
            std::string padding(static_cast<size_t>(*spec.Width) - text.size(), ' ');
            text = spec.LeftAlign ? text + padding : padding + text;
        }
        result += text;
    }
    return result;
}
