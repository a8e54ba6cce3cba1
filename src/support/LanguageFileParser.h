#ifndef BRENN_SUPPORT_LANGUAGEFILEPARSER_H
#define BRENN_SUPPORT_LANGUAGEFILEPARSER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/WtranslLanguagesList.h"

// What the header directives of a language file ask for.
struct TLanguageSettings {
    uint8_t Encoding { 0 }; // 0 none, 1 utf-8, 2 utf-16, 3 unicode
    uint8_t Charset { 1 }; // font character set; 1 = default
    uint32_t CodePage { 0 }; // code page of the 8-bit translations; 0 = the system's
    int64_t Locale { 0 }; // locale asked for by "Locale=", else the creation locale
    uint8_t BiDiMode { 0 }; // 0 left-to-right .. 3 right-to-left reading only
    uint8_t SaveMode { 0 }; // 0 none, 1 saveuntr, 2 saveall, 3 saveunused, 4 saveuntrobj
    uint8_t FileMode { 0 }; // 0 filenew, 1 filerewrite, 2 fileappend
};

// Parses one language file held in memory for the pair (source, target) into `dictionaries`
// (not cleared here); in save mode 3 every stored source text is appended to `unused`.
// Returns the number of pairs stored; malformed lines and unknown directives are ignored, and so
// is a leading UTF-8 byte-order mark.
int ParseLanguageText(std::string_view bytes, const std::string& source, const std::string& target,
    TWtranslLanguagesList& dictionaries, TLanguageSettings& settings, std::vector<std::string>* unused = nullptr);

// Clears the dictionaries, resets the settings (locale to `creationLocale`, save and file modes
// kept) and parses every existing file of the "|"-separated list. Returns the pair count of the
// last file parsed, or -1 when none of the files exists.
int ParseLanguageFiles(const std::string& languageFile, const std::string& source, const std::string& target,
    TWtranslLanguagesList& dictionaries, TLanguageSettings& settings, int64_t creationLocale,
    std::vector<std::string>* unused = nullptr);

// Converts 8-bit text of a Windows code page to UTF-8 through iconv. Code page 0 (the system's)
// keeps valid UTF-8 and reads anything else as windows-1252. Returns the input unchanged when
// the conversion is unknown or fails.
std::string DecodeCodePage(const std::string& bytes, uint32_t codePage);

// Locale number of a "Locale=" value: trimmed, lower-cased, "0x" read as "$", decimal or
// $-hexadecimal. Returns -1 for anything else.
int64_t ParseLocaleNumber(const std::string& text);

#endif
