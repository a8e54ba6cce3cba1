#include "support/RegItemLine.h"

#include "support/StrUtils.h"

std::optional<TRegItemLine> ParseRegItemLine(const std::string& line)
{
    const std::string trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed[0] == ';')
        return std::nullopt;
    size_t separator = trimmed.find(',');
    if (separator == std::string::npos)
        separator = trimmed.find(';');
    TRegItemLine item;
    if (separator == std::string::npos) {
        item.Path = trimmed;
    } else {
        item.Path = TrimBlanks(trimmed.substr(0, separator));
        std::string value = TrimBlanks(trimmed.substr(separator + 1));
        const size_t comment = value.find(';');
        if (comment != std::string::npos)
            value = TrimBlanks(value.substr(0, comment)); // a blank before the comment is no part of the name
        item.ValueName = value;
    }
    if (item.Path.empty() || item.ValueName.empty())
        return std::nullopt;
    std::string collapsed;
    for (char c : item.ValueName) {
        if (c == '\\' && !collapsed.empty() && collapsed.back() == '\\')
            continue;
        collapsed += c;
    }
    if (!collapsed.empty() && collapsed[0] == '\\')
        collapsed.erase(0, 1);
    item.ValueName = collapsed;
    const size_t last = item.ValueName.rfind('\\');
    if (last == std::string::npos) {
        item.Key = item.ValueName;
    } else {
        item.SubPath = item.ValueName.substr(0, last);
        item.Key = item.ValueName.substr(last + 1);
    }
    if (item.Key.empty())
        return std::nullopt; // the INI engine takes an empty key as "erase the whole section"
    return item;
}

std::string RegIniSectionName(const std::string& prefix, const std::string& subPath)
{
    std::string p = prefix;
    std::string s = subPath;
    if (!p.empty() && (p.back() == '/' || p.back() == '\\'))
        p.pop_back();
    else if (s.empty())
        s = "Common";
    std::string section;
    if (!p.empty() && !s.empty())
        section = p + "." + s;
    else
        section = p.empty() ? s : p;
    for (char& c : section) {
        if (c == '\\')
            c = '.';
    }
    return section;
}

std::string RegIniLockName(const std::string& iniFile)
{
    std::string name;
    name.reserve(iniFile.size());
    for (char c : iniFile) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        name += ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) ? c : '_';
    }
    return name;
}
