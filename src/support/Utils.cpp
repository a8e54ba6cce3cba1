#include "support/Utils.h"

#include "support/StrUtils.h"

#include <cstdlib>
#include <filesystem>

TToken ExtractToken(std::string_view text, std::string_view delimiter, int index, bool trim)
{
    TToken token;
    if (index < 1)
        return token;
    size_t start = 1;
    for (int field = 1; field < index; ++field) {
        const size_t found = FindTextFrom(delimiter, text, static_cast<std::ptrdiff_t>(start));
        if (found == 0)
            return token;
        start = found + delimiter.size();
    }
    const size_t end = FindTextFrom(delimiter, text, static_cast<std::ptrdiff_t>(start));
    const size_t stop = end == 0 ? text.size() + 1 : end;
    const std::string_view field = start <= text.size() ? text.substr(start - 1, stop - start) : std::string_view();
    token.Position = static_cast<std::ptrdiff_t>(start);
    token.Length = field.size();
    token.Text = trim ? TrimBlanks(field) : std::string(field);
    return token;
}

std::string MakeValidFileName(std::string_view text, bool windowsOnly, char replacement)
{
    const std::string_view forbidden = windowsOnly ? "\"*/:<>?\\|" : "\"'*+/:;<=>?[\\]|";
    std::string result
        = replacement == '\0' ? RemoveChars(text, forbidden) : ReplaceChars(text, forbidden, replacement);
    const std::string upper = UpperCaseAscii(result);
    if (upper.starts_with("COM") || upper.starts_with("LPT") || upper == "CON" || upper == "AUX" || upper == "PRN"
        || upper == "NUL")
        result.insert(0, "_");
    return result;
}

std::string GetModulePath()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string GetModuleFolder()
{
    const std::string path = GetModulePath();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string GetLocaleString(TLocaleItem item)
{
    std::string name;
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    const size_t underscore = name.find('_');
    if (item == TLocaleItem::Iso639LanguageName)
        return name.substr(0, underscore);
    return underscore == std::string::npos ? std::string() : name.substr(underscore + 1);
}

std::string StripEnclosingChar(std::string_view text, char c)
{
    if (!text.empty() && text.front() == c)
        text.remove_prefix(1);
    if (!text.empty() && text.back() == c)
        text.remove_suffix(1);
    return std::string(text);
}
