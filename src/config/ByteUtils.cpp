#include "config/ByteUtils.h"

#include "support/Integer.h"

#include <algorithm>

bool ParseHexBytes(const std::string& text, std::vector<uint8_t>& bytes)
{
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != '-' && c != 'x')
            digits += c;
    bytes.clear();
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        int hi = HexDigitValue(digits[i]);
        int lo = HexDigitValue(digits[i + 1]);
        bytes.push_back(hi < 0 || lo < 0 ? 0 : uint8_t(hi << 4 | lo));
    }
    return !bytes.empty();
}

std::string FormatHexBytes(uint32_t value, int count)
{
    static const char Digits[] = "0123456789ABCDEF";
    count = std::clamp(count, 1, 4);
    std::string text;
    for (int i = 4 - count; i < 4; ++i) {
        uint8_t b = uint8_t(value >> (8 * i));
        if (!text.empty())
            text += '-';
        text += Digits[b >> 4];
        text += Digits[b & 15];
    }
    return text;
}

void ReverseBytes(uint8_t* buffer, size_t n)
{
    if (n >= 2)
        std::reverse(buffer, buffer + n);
}

void CopyBytesRightAligned(uint8_t* dest, const std::vector<uint8_t>& bytes, size_t n)
{
    size_t count = std::min(n, bytes.size());
    std::copy(bytes.end() - std::ptrdiff_t(count), bytes.end(), dest + (n - count));
}
