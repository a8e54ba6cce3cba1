#include "support/UntranslatedRecorder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "support/FileUtils.h"
#include "support/TranslationText.h"

namespace
{

bool HasLetter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 128;
    });
}

// "app.lng.new" -> "app.lng.1.new"
std::string InsertNumber(const std::string& name, int n)
{
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name + "." + std::to_string(n);
    return name.substr(0, dot) + "." + std::to_string(n) + name.substr(dot);
}

} // namespace

bool TUntranslatedRecorder::Contains(const std::string& key) const
{
    return std::find(FEntries.begin(), FEntries.end(), key) != FEntries.end();
}

void TUntranslatedRecorder::Record(uint8_t saveMode, const std::string& text, bool found, const std::string& location)
{
    if (text.empty() || !HasLetter(text))
        return;
    const std::string key = EscapeTranslationText(text).Escaped;
    switch (saveMode) {
    case 1:
        if (!found && !Contains(key))
            FEntries.push_back(key);
        break;
    case 4:
        if (!found && !Contains(key) && !std::any_of(FEntries.begin(), FEntries.end(), [&](const std::string& e) {
                return e.rfind(key + "=", 0) == 0;
            }))
            FEntries.push_back(key + "=" + location);
        break;
    case 3: {
        if (FEntries.empty())
            FEntries.emplace_back();
        const auto it = std::find(FEntries.begin(), FEntries.end(), key);
        if (it != FEntries.end())
            FEntries.erase(it);
        break;
    }
    default:
        break;
    }
}

std::string TUntranslatedRecorder::SaveSideFile(const std::string& languageFile, uint8_t saveMode, uint8_t fileMode,
    const std::string& source, const std::string& target) const
{
    if (saveMode < 1 || saveMode > 4 || FEntries.empty())
        return "";
    const std::string base = languageFile + (saveMode == 3 ? ".unused" : ".new");
    std::string name = base;
    std::error_code ec;
    if (fileMode == 0) {
        for (int n = 1; std::filesystem::exists(name, ec); ++n)
            name = InsertNumber(base, n);
    }
    const bool existed = std::filesystem::exists(name, ec);
    std::string text;
    if (fileMode == 2 && existed)
        text = ReadFileBytes(name).value_or("");
    if (!existed) {
        text += "[Languages]\r\n$" + source + " = #1\r\n$" + target + " = #2 (Default)\r\nDefault = " + target
            + "\r\n\r\n";
    }
    std::vector<std::string> sorted = FEntries;
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& entry : sorted) {
        if (entry.empty())
            continue;
        text += source + ":>" + entry + "\r\n" + target + ":>\r\n\r\n";
    }
    text += "\r\n";
    return WriteFileAtomically(name, text) ? name : "";
}
