#ifndef BRENN_SUPPORT_UTILS_H
#define BRENN_SUPPORT_UTILS_H

#include <cstddef>
#include <string>
#include <string_view>

// One field of a delimited text (see ExtractToken).
struct TToken {
    std::string Text; // the field, trimmed when asked
    size_t Length { 0 }; // the field's length before trimming
    std::ptrdiff_t Position { -1 }; // 1-based start of the field; -1 when there is no such field
};

// Field `index` (1-based) of `text` split at the case-sensitive `delimiter`; the last
// field runs to the end of the text. With `trim` the field loses the bytes below 33 at
// both ends. An index below 1, or a text with fewer fields, gives an empty token at
// position -1.
TToken ExtractToken(std::string_view text, std::string_view delimiter, int index, bool trim);

// `text` made safe as a file name: the forbidden characters are replaced by
// `replacement`, or removed when it is NUL. `windowsOnly` forbids only the nine
// characters Windows rejects (" * / : < > ? \ |); otherwise ' + ; = [ ] are forbidden
// too. A result that begins with COM or LPT, or is CON, AUX, PRN or NUL (any case),
// gets "_" in front. Never fails.
std::string MakeValidFileName(std::string_view text, bool windowsOnly, char replacement);

// Full path of the running program; "" when the system cannot tell.
std::string GetModulePath();

// Folder of the running program with a trailing "/"; "" when the system cannot tell.
std::string GetModuleFolder();

enum class TLocaleItem {
    Iso639LanguageName, // "de"
    Iso3166CountryName, // "DE"
};

// The item of the user's default locale (LC_ALL, LC_MESSAGES, then LANG); "" when no
// locale is set, for the "C" and "POSIX" locales, or when the locale has no such part.
std::string GetLocaleString(TLocaleItem item);

// `text` without a leading `c` and then without a trailing `c` (each at most once).
// Never fails; a text that is only `c` becomes empty.
std::string StripEnclosingChar(std::string_view text, char c);

#endif
