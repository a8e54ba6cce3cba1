#ifndef BRENN_TESTS_SUPPORT_LANGUAGEFILEFUZZCHECK_H
#define BRENN_TESTS_SUPPORT_LANGUAGEFILEFUZZCHECK_H

#include "support/LanguageFileParser.h"
#include "support/TranslationText.h"
#include "support/WtranslLanguagesList.h"

#include <string>
#include <string_view>
#include <vector>

// Parses one language file for the pair EN -> DE in every save mode's way and looks texts up;
// returns what went wrong, empty when all is well. Shared by the unit test and the libFuzzer
// entry.
inline std::string CheckLanguageFileInput(std::string_view bytes)
{
    TWtranslLanguagesList dictionaries;
    TLanguageSettings settings;
    std::vector<std::string> unused;
    const int stored = ParseLanguageText(bytes, "EN", "DE", dictionaries, settings, &unused);
    if (stored < 0)
        return "negative pair count";
    if (dictionaries.Size() > static_cast<size_t>(stored))
        return "more dictionary entries than pairs stored";
    if (settings.Encoding > 3 || settings.BiDiMode > 3 || settings.SaveMode > 4 || settings.FileMode > 2)
        return "a directive left a setting out of range";
    dictionaries.LookupTranslation(std::string(bytes));
    for (const std::string& text : unused)
        dictionaries.LookupTranslation(text);
    // Texts of the file as lookups and translations meet.
    const std::string text(bytes.substr(0, 256));
    const TEscapedText escaped = EscapeTranslationText(text);
    UnescapeTranslation(escaped.Escaped, escaped.HasControls, escaped.HasAccelerator);
    UnescapeTranslation(text, true, false);
    TrimBelow33(text);
    DecodeCodePage(text, settings.CodePage);
    ParseLocaleNumber(text);
    return {};
}

#endif
