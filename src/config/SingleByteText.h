#ifndef BRENN_CONFIG_SINGLEBYTETEXT_H
#define BRENN_CONFIG_SINGLEBYTETEXT_H

#include <string>
#include <string_view>

// Converts UTF-8 text to the single-byte characters written into firmware
// records: Latin-1 characters keep their code, anything else (and every byte of
// a malformed sequence) becomes "?". `exact`, when given, is set to whether no
// character had to become "?". Never fails.
std::string ToSingleByteText(std::string_view utf8, bool* exact = nullptr);

#endif
