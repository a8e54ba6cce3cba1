#include "support/FastStrings.h"

#include <array>
#include <cstdint>

namespace
{

using TSkipTable = std::array<uint32_t, 256>;

unsigned char Fold(char c, bool caseSensitive)
{
    return static_cast<unsigned char>(caseSensitive ? c : UpperCaseByte(c));
}

// Horspool shift per byte: the distance from the byte's last occurrence (excluding
// the final pattern byte) to the pattern's end; the pattern length when absent.
TSkipTable MakeSkipTable(std::string_view pattern, bool caseSensitive)
{
    TSkipTable table;
    const auto length = static_cast<uint32_t>(pattern.size());
    table.fill(length);
    for (uint32_t k = 0; k + 1 < length; ++k)
        table[Fold(pattern[k], caseSensitive)] = length - 1 - k;
    return table;
}

// 0-based offset of the first match in text, or npos.
size_t SkipSearch(std::string_view text, std::string_view pattern, const TSkipTable& table, bool caseSensitive)
{
    const size_t n = pattern.size();
    if (n == 0 || n > text.size())
        return std::string_view::npos;
    size_t pos = n - 1; // text index aligned with the pattern's last byte
    while (pos < text.size()) {
        size_t t = pos;
        size_t p = n - 1;
        while (Fold(text[t], caseSensitive) == Fold(pattern[p], caseSensitive)) {
            if (p == 0)
                return t;
            --t;
            --p;
        }
        pos += table[Fold(text[pos], caseSensitive)];
    }
    return std::string_view::npos;
}

size_t Forward(std::string_view text, std::string_view pattern, size_t start, bool caseSensitive)
{
    if (start == 0 || pattern.empty() || pattern.size() > text.size() || start > text.size())
        return 0;
    const auto table = MakeSkipTable(pattern, caseSensitive);
    const size_t found = SkipSearch(text.substr(start - 1), pattern, table, caseSensitive);
    return found == std::string_view::npos ? 0 : found + start;
}

size_t Backward(std::string_view text, std::string_view pattern, size_t start, bool caseSensitive)
{
    const size_t n = pattern.size();
    if (n == 0 || n > text.size())
        return 0;
    const size_t last = text.size() - n + 1;
    size_t candidate = (start != 0 && start <= last) ? start : last;
    for (; candidate >= 1; --candidate) {
        const size_t base = candidate - 1;
        if (Fold(text[base], caseSensitive) != Fold(pattern[0], caseSensitive))
            continue;
        size_t k = n - 1;
        while (k >= 1 && Fold(text[base + k], caseSensitive) == Fold(pattern[k], caseSensitive))
            --k;
        if (k == 0)
            return candidate;
    }
    return 0;
}

} // namespace

char UpperCaseByte(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

size_t FindForward(std::string_view text, std::string_view pattern, size_t start)
{
    return Forward(text, pattern, start, true);
}

size_t FindForwardNoCase(std::string_view text, std::string_view pattern, size_t start)
{
    return Forward(text, pattern, start, false);
}

size_t FindBackward(std::string_view text, std::string_view pattern, size_t start)
{
    return Backward(text, pattern, start, true);
}

size_t FindBackwardNoCase(std::string_view text, std::string_view pattern, size_t start)
{
    return Backward(text, pattern, start, false);
}

size_t FindText(std::string_view pattern, std::string_view text, bool forward, bool caseSensitive, size_t start)
{
    return forward ? Forward(text, pattern, start, caseSensitive) : Backward(text, pattern, start, caseSensitive);
}

std::string ReplaceAllText(
    std::string_view text, std::string_view find, std::string_view replacement, bool caseSensitive)
{
    if (text.empty() || find.empty())
        return std::string(text);
    const auto table = MakeSkipTable(find, caseSensitive);
    std::string result;
    result.reserve(
        replacement.size() > find.size() ? text.size() / find.size() * replacement.size() + text.size() : text.size());
    size_t from = 0;
    while (text.size() - from >= find.size()) {
        const size_t found = SkipSearch(text.substr(from), find, table, caseSensitive);
        if (found == std::string_view::npos)
            break;
        result.append(text.substr(from, found));
        result.append(replacement);
        from += found + find.size();
    }
    result.append(text.substr(from));
    return result;
}
