/*
 * Text helpers the script generators build their output with. They cover a one-pass placeholder
 * filler (ReplaceAll is its single-pair case), hexadecimal and three-decimal number text, and
 * escaping for JavaScript, JSON and Python string literals. They also repair identity bytes into
 * valid UTF-8, split text, and load template files with CR LF line ends. The functions keep no
 * state; only ControlEscape is shared, by the JavaScript and JSON escapers.
 */
#include "scripts/ScriptText.h"

#include "config/GeneratedText.h"
#include "config/SingleByteText.h"
#include "support/FileUtils.h"
#include "support/StrUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>

std::string FillPlaceholders(const std::string& text, const std::vector<TPlaceholder>& placeholders)
{
    // Only non-empty names are kept, since an empty name would match at every position and advance
    // i by zero, so the scan would never end.
    std::vector<const TPlaceholder*> ordered;
    for (const auto& p : placeholders)
        if (!p.first.empty())
            ordered.push_back(&p);
    // Longer names first, stable so that equal names keep the caller's order.
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const TPlaceholder* a, const TPlaceholder* b) { return a->first.size() > b->first.size(); });
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const TPlaceholder* hit = nullptr;
        // The first match in longest-first order is the longest at i; e.g. with "_ep_" and
        // "_ep_hex_" on "_ep_hex_1", "_ep_hex_" is taken and the scan resumes at "1".
        for (const auto* p : ordered)
            if (text.compare(i, p->first.size(), p->first) == 0) {
                hit = p;
                break;
            }
        if (hit) {
            out += hit->second;
            i += hit->first.size();
        } else {
            // No placeholder starts here, so one character is copied as is.
            out += text[i++];
        }
    }
    return out;
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    return FillPlaceholders(text, { { from, to } });
}

std::string HexUpper(uint32_t value, int digits)
{
    return UpperHexText(value, digits);
}

std::string HexPrefixed(uint32_t value, int digits)
{
    return "0x" + HexUpper(value, digits);
}

std::string FormatFloat3(double value)
{
    if (!std::isfinite(value))
        return "0.0";
    // The shortest decimal text that reads back as the value, rounded by its digits:
    // a half at the fourth decimal goes away from zero, as the pattern does.
    std::array<char, 400> buf {};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return "0.0";
    std::string s(buf.data(), r.ptr);
    const bool negative = !s.empty() && s[0] == '-';
    if (negative)
        s.erase(0, 1);
    const size_t dot = s.find('.');
    std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    const bool up = frac.size() > 3 && frac[3] >= '5';
    frac.resize(3, '0');
    std::string digits = s.substr(0, dot) + frac;
    if (up) {
        // Carry through trailing nines: 9.9995 has digits "9999", every nine becomes 0, i reaches
        // 0 and a leading 1 gives "10000", read as "10" and "000", so "10.0".
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(0, "1");
        else
            ++digits[i - 1];
    }
    frac = digits.substr(digits.size() - 3);
    // Trailing zeros of the three decimals are removed but one always stays, so 20 becomes "20.0".
    while (frac.size() > 1 && frac.back() == '0')
        frac.pop_back();
    std::string out = digits.substr(0, digits.size() - 3) + "." + frac;
    // The sign is dropped when rounding leaves zero: -0.0004 gives "0.0", not "-0.0".
    if (negative && out != "0.0")
        out.insert(0, "-");
    return out;
}

// find_last_not_of gives npos when every character is in chars, hence the empty result; an empty
// chars leaves the text unchanged.
std::string StripTrailing(const std::string& text, const std::string& chars)
{
    size_t end = text.find_last_not_of(chars);
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

namespace
{

std::string ControlEscape(unsigned char c)
{
    switch (c) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return "\\u" + HexUpper(c, 4);
    }
}

} // namespace

std::string EscapeJs(const std::string& text)
{
    std::string out;
    // The backtick is escaped as well, so the result can also sit in a template literal; bytes
    // from 0x80 up pass through unchanged.
    for (unsigned char c : text) {
        if (c == '\\' || c == '\'' || c == '"' || c == '`')
            out += '\\', out += char(c);
        else if (c < 0x20 || c == 0x7F)
            out += ControlEscape(c);
        else
            out += char(c);
    }
    return out;
}

std::string EscapeJson(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        // Only bytes below 0x20 are escaped, as JSON requires; DEL and bytes from 0x80 up pass
        // through.
        if (c == '\\' || c == '"')
            out += '\\', out += char(c);
        else if (c < 0x20)
            out += ControlEscape(c);
        else
            out += char(c);
    }
    return out;
}

std::string EscapePython(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        // Other control bytes and DEL become two-digit \x escapes, e.g. 0x07 becomes "\x07".
        if (c == '\\' || c == '\'' || c == '"')
            out += '\\', out += char(c);
        else if (c < 0x20 || c == 0x7F)
            out += c == '\n' ? std::string("\\n")
                : c == '\r'  ? std::string("\\r")
                : c == '\t'  ? std::string("\\t")
                             : "\\x" + HexUpper(c, 2);
        else
            out += char(c);
    }
    return out;
}

// Walks the bytes of ToSingleByteText(typed): ASCII bytes are copied, a valid sequence is copied
// whole, and each failed part becomes the three bytes EF BF BD.
std::string IdentityAsHostsReadIt(const std::string& typed)
{
    const std::string bytes = ToSingleByteText(typed);
    const char* const replacement = "\xEF\xBF\xBD";
    std::string out;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out += char(lead);
            ++i;
            continue;
        }
        // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF keep length 0, so the loop below is skipped, n stays
        // 1 and that single byte is replaced.
        size_t length = 0; // a byte that starts no sequence
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
        const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        size_t n = 1;
        // A byte out of range ends the part without being consumed and is read again as a new
        // lead: E0 80 gives one U+FFFD for E0, then one for 80. A sequence cut off at the end,
        // such as a final E2 82, gives one U+FFFD for both bytes.
        while (length && n < length && i + n < bytes.size()) {
            const auto c = static_cast<unsigned char>(bytes[i + n]);
            if (n == 1 ? c < low || c > high : (c & 0xC0) != 0x80)
                break;
            ++n;
        }
        out += n == length ? bytes.substr(i, n) : replacement;
        i += n;
    }
    return out;
}

// "a||b" split at "|" gives "a", "", "b", and a separator at the end gives a trailing empty item;
// an empty separator would be found at every start without moving on, hence the single-item
// result.
std::vector<std::string> SplitText(const std::string& text, const std::string& separator)
{
    std::vector<std::string> items;
    if (separator.empty())
        return { text };
    size_t start = 0;
    for (;;) {
        size_t pos = text.find(separator, start);
        if (pos == std::string::npos) {
            items.push_back(text.substr(start));
            return items;
        }
        items.push_back(text.substr(start, pos - start));
        start = pos + separator.size();
    }
}

std::optional<std::string> LoadTemplateText(const std::string& path)
{
    std::error_code ec;
    // The error_code overload makes a missing or inaccessible path give nullopt instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::optional<std::string> raw = ReadFileBytes(path);
    if (!raw)
        return std::nullopt;
    std::string_view bytes(*raw);
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    std::string text;
    // Every line from SplitLines gets CR LF appended, the last one included, so the loaded text
    // ends with a line break.
    for (const auto& line : SplitLines(bytes))
        text += line + CrLf;
    return text;
}
