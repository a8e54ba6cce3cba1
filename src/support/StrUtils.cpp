#include "support/StrUtils.h"

#include "support/FastStrings.h"

#include <bitset>

namespace
{

std::bitset<256> MakeCharSet(std::string_view chars)
{
    std::bitset<256> set;
    for (char c : chars)
        set.set(static_cast<unsigned char>(c));
    return set;
}

bool InSet(const std::bitset<256>& set, char c)
{
    return set.test(static_cast<unsigned char>(c));
}

} // namespace

size_t FindTextFrom(std::string_view pattern, std::string_view text, std::ptrdiff_t start)
{
    return FindForward(text, pattern, start < 1 ? 1 : static_cast<size_t>(start));
}

std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement)
{
    return ReplaceAllText(text, find, replacement, true);
}

std::string ReplaceTextNoCase(std::string_view text, std::string_view find, std::string_view replacement)
{
    return ReplaceAllText(text, find, replacement, false);
}

std::string ReplaceChar(std::string_view text, char c, char newChar)
{
    std::string result(text);
    for (char& x : result)
        if (x == c)
            x = newChar;
    return result;
}

std::string ReplaceChars(std::string_view text, std::string_view chars, char newChar)
{
    const auto set = MakeCharSet(chars);
    std::string result(text);
    for (char& x : result)
        if (InSet(set, x))
            x = newChar;
    return result;
}

std::string RemoveChar(std::string_view text, char c)
{
    std::string result;
    result.reserve(text.size());
    for (char x : text)
        if (x != c)
            result += x;
    return result;
}

std::string RemoveChars(std::string_view text, std::string_view chars)
{
    const auto set = MakeCharSet(chars);
    std::string result;
    result.reserve(text.size());
    for (char x : text)
        if (!InSet(set, x))
            result += x;
    return result;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        lines.emplace_back(text.substr(start, i - start));
        if (i < text.size() && text[i] == '\r')
            ++i;
        if (i < text.size() && text[i] == '\n')
            ++i;
    }
    return lines;
}

std::vector<std::string> SplitByChar(std::string_view text, char c)
{
    return SplitLines(ReplaceChar(text, c, '\r'));
}

std::vector<std::string> SplitByString(std::string_view text, std::string_view delimiter)
{
    return SplitLines(ReplaceText(text, delimiter, "\r"));
}

std::string JoinStrings(const std::vector<std::string>& lines, std::string_view delimiter, bool skipEmpty)
{
    std::string result;
    bool first = true;
    for (const auto& line : lines) {
        if (skipEmpty && line.empty())
            continue;
        if (!first)
            result += delimiter;
        result += line;
        first = false;
    }
    return result;
}

std::string TrimBlanks(std::string_view text)
{
    return std::string(TrimBlanksView(text));
}

std::string_view TrimBlanksView(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) < 33)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) < 33)
        text.remove_suffix(1);
    return text;
}

std::string UpperCaseAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = UpperCaseByte(c);
    return result;
}

std::string LowerCaseAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}
