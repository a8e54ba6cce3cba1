#ifndef BRENN_TESTS_SUPPORT_STOREDTEXTFUZZCHECK_H
#define BRENN_TESTS_SUPPORT_STOREDTEXTFUZZCHECK_H

#include "support/RegItemLine.h"
#include "support/StoredText.h"

#include <string>

// Runs one text through the settings store's text codec and item-line grammar; returns what
// went wrong, empty when all is well. Shared by the unit test and the libFuzzer entry.
inline std::string CheckStoredTextInput(const std::string& text)
{
    const std::string stored = EncodeStoredText(text);
    if (DecodeStoredText(stored) != text)
        return "stored text does not decode back";
    // The INI engine trims values: an encoded text has nothing at its ends to trim.
    if (!stored.empty()
        && (static_cast<unsigned char>(stored.front()) <= 32 || static_cast<unsigned char>(stored.back()) <= 32))
        return "stored text starts or ends with a character the INI engine trims";
    DecodeStoredText(text); // any bytes decode without failing
    if (std::optional<TRegItemLine> item = ParseRegItemLine(text)) {
        if (item->Path.empty() || item->ValueName.empty() || item->Key.empty())
            return "accepted item line with an empty part";
        if (RegIniSectionName("Brenn", item->SubPath).empty())
            return "item line without a section";
    }
    const std::string lock = RegIniLockName(text);
    for (char c : lock)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_'))
            return "lock name holds a character other than 0-9, a-z and _";
    return {};
}

#endif
