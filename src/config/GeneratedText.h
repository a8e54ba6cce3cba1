#ifndef BRENN_CONFIG_GENERATEDTEXT_H
#define BRENN_CONFIG_GENERATEDTEXT_H

#include <cstdint>
#include <span>
#include <string>

// Numbers and record texts as the firmware build writes them into its output files:
// independent of the user's locale.

// Upper-case hex digits of `value`, left-padded with "0" to `digits`. Never fails.
std::string UpperHexText(uint32_t value, int digits);
// An address as "0x" and eight upper-case hex digits: "0x00057FA8". Never fails.
std::string AddressHexText(uint32_t address);

// Decimal digits of `value` with a leading "-" when negative. Never fails.
std::string DecimalText(int64_t value);

// Single-byte characters of a firmware record (Latin-1) as UTF-8. Never fails.
std::string Latin1ToUtf8(std::span<const uint8_t> bytes);

#endif
