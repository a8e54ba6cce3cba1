#ifndef BRENN_SUPPORT_STOREDTEXT_H
#define BRENN_SUPPORT_STOREDTEXT_H

#include <string>

// Escaped form of a text for the settings store: "%" -> "%%", "+" and bytes outside 32..127 ->
// "%XX", a space -> "+" when it is part of the leading or the trailing run of spaces or is
// followed by another space. Trailing spaces are escaped too, because the INI engine trims values.
// Never fails.
std::string EncodeStoredText(const std::string& text);

// Inverse of EncodeStoredText. A "%" not followed by "%" or two hexadecimal digits is kept as it
// is; "+" becomes a space; raw bytes are copied. Never fails.
std::string DecodeStoredText(const std::string& stored);

#endif
