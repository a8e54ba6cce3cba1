#ifndef BRENN_CONFIG_UARTSETTINGS_H
#define BRENN_CONFIG_UARTSETTINGS_H

#include <cstdint>
#include <string>

// The UART settings byte: baud index in bits 0..2, parity in bits 3..4
// (0 N, 1 E, 2 O), 0x20 for two stop bits.

// "19200 8E2" gives 0x29. 0 when the baud rate is not one of the five known ones
// or the second token is not exactly three characters.
uint8_t ParseUartSettings(const std::string& text);

// 0x29 gives "19200 8E2". Baud and parity indexes beyond their tables (possible
// in bytes read from a firmware) are clamped to the last entry.
std::string FormatUartSettings(uint8_t value);

// The 30 settings "9600 8N1|9600 8N2|9600 8E1|...|115200 8O2" as option text. Never fails.
std::string BuildUartOptionList();

#endif
