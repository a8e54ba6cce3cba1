#ifndef BRENN_SUPPORT_INTEGER_H
#define BRENN_SUPPORT_INTEGER_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Value of one hexadecimal digit (either case); -1 for any other character.
int HexDigitValue(char c);

// Appends the two upper-case hexadecimal digits of `value` to `out`. Never fails.
void AppendHexByte(std::string& out, uint8_t value);

// The one text-to-number conversion of the program. Accepts surrounding blanks
// (characters below 33), an optional sign, then decimal digits, or "$" / "0x" /
// "0X" followed by hexadecimal digits.
// Returns nullopt on empty text, junk, or a value outside int64_t. Hexadecimal
// texts up to 16 digits are read as the two's-complement bit pattern, so
// "$FFFFFFFFFFFFFFFF" is -1.
std::optional<int64_t> ParseInteger(std::string_view text);

// ParseInteger, or `fallback` when the text is not a number.
int64_t ParseIntegerOr(std::string_view text, int64_t fallback);

// ParseInteger cut to 32 bits the way the settings files store integers:
// "$FFFFFFFF" reads as -1. nullopt on junk.
std::optional<int32_t> ParseInt32Wrapped(std::string_view text);

#endif
