#ifndef BRENN_CONFIG_BYTEUTILS_H
#define BRENN_CONFIG_BYTEUTILS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Byte-array helpers for the record fields that are entered as hex text.

// Drops every " ", "-" and "x", then reads two hex digits at a time from the front;
// an unparsable pair gives 0, a trailing single digit is ignored.
// False (and `bytes` empty) when no byte results.
bool ParseHexBytes(const std::string& text, std::vector<uint8_t>& bytes);

// The last `count` (clamped to 1..4) of the value's four little-endian bytes as
// upper-case hex pairs joined with "-": FormatHexBytes(0x1E64FF28, 4) == "28-FF-64-1E".
std::string FormatHexBytes(uint32_t value, int count);

// Reverses the first n bytes in place; nothing for n below 2.
void ReverseBytes(uint8_t* buffer, size_t n);

// Copies the last min(n, bytes.size()) bytes into the last positions of the n-byte
// `dest`; leading bytes of `dest` that receive nothing keep their value.
void CopyBytesRightAligned(uint8_t* dest, const std::vector<uint8_t>& bytes, size_t n);

#endif
