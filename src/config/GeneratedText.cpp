/*
 * Formats numbers and Latin-1 record text as locale-independent strings for the firmware build's
 * output files.
 */
#include "config/GeneratedText.h"

#include <charconv>

std::string UpperHexText(uint32_t value, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    // A do-while emits at least one digit, so 0 gives "0"; a value longer than `digits` is kept
    // whole, never cut.
    do {
        text.insert(text.begin(), hex[value & 15]);
        value >>= 4;
    } while (value != 0);
    if (int(text.size()) < digits)
        text.insert(0, size_t(digits) - text.size(), '0');
    return text;
}

std::string AddressHexText(uint32_t address)
{
    return "0x" + UpperHexText(address, 8);
}

std::string DecimalText(int64_t value)
{
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string Latin1ToUtf8(std::span<const uint8_t> bytes)
{
    std::string text;
    for (uint8_t b : bytes) {
        if (b < 0x80) {
            text += char(b);
        } else {
            // Bytes from 0x80 become two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
            text += char(0xC0 | b >> 6);
            text += char(0x80 | (b & 0x3F));
        }
    }
    return text;
}
