#ifndef BRENN_SUPPORT_LANGUAGELOCALE_H
#define BRENN_SUPPORT_LANGUAGELOCALE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The locale in force for this process, as a Windows locale id (LCID), which is what
// language files name in their "Locale=" directive. This system never formats numbers
// with it; it tells the translator and the code-page choice which language is active.
// Starts as the id of the system language (SystemLanguageName), 0x0409 when unknown.
uint32_t GetThreadLocaleId();
// Makes `lcid` the process locale.
void SetThreadLocaleId(uint32_t lcid);

// The ANSI code page a locale's 8-bit texts use; nullopt for a locale this program
// does not know.
std::optional<uint32_t> DefaultAnsiCodePage(uint32_t lcid);

// The locale id of an ISO 639 language name ("de", any letter case); nullopt when unknown.
std::optional<uint32_t> LocaleIdOfLanguage(std::string_view isoName);

// The system's interface language as a lower-case ISO 639 name ("de"), from LC_ALL,
// LC_MESSAGES or LANG; "en" for the C and POSIX locales and when none is set.
std::string SystemLanguageName();

// A locale number as language files write it: trimmed, decimal, "$" or "0x" hexadecimal.
// -1 for anything else.
int64_t ParseLocaleNumber(std::string_view text);

// The locale that a language file's header asks for: the first positive "Locale=" value
// in lines 1 to 19. An empty name means the program's own path with ".lng". The current
// locale when the file is missing, unreadable or names none.
uint32_t ReadLanguageLocale(const std::string& fileName);

// Makes the language file's locale the process locale, unless it is already in force or
// uses the same ANSI code page as the current one. Never fails.
void ApplyLanguageLocale(const std::string& fileName);

#endif
