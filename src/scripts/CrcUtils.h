#ifndef BRENN_SCRIPTS_CRCUTILS_H
#define BRENN_SCRIPTS_CRCUTILS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One named checksum or CRC parameter set. `Init` is stored already XORed with
// `XorOut`: the register starts at Init ^ XorOut.
struct TCRCDesc {
    const char* Name;
    uint8_t Width; // bytes, 1..4
    uint32_t Poly;
    uint8_t PolyNormal; // 1: most significant bit first; 0: already reflected
    uint8_t Reflected; // 1: least significant bit first algorithm
    uint32_t Init;
    uint32_t XorOut;
    uint8_t Swap; // 1: bytes of the result reversed at the end
    uint32_t Check; // result over "123456789"; 0 where the row has none
};

inline constexpr size_t CrcCount = 44;
// Index 0 and 1 are the 8-bit sum and XOR, 10 the 16-bit sum; the others are CRCs.
extern const std::array<TCRCDesc, CrcCount> CrcCatalogue;
// The reference text of the Check column.
inline constexpr const char* CrcCheckText = "123456789";

// Checksum or CRC `index` over `length` bytes. 0xFFFFFFFF when the index is not in
// the catalogue or its row has a width outside 1..4.
uint32_t CrcCalc(uint8_t index, const uint8_t* data, size_t length);

// CrcCalc over all of `data`, then the result is appended, width bytes, least
// significant first (the 16-bit sum high byte first). 0xFFFFFFFF and nothing
// appended for an unknown index.
uint32_t CrcCalcAppend(uint8_t index, std::vector<uint8_t>& data);

// CRC-32 (catalogue row 34) of the text's bytes; 0xFFFFFFFF for an empty text.
uint32_t CrcOfString(const std::string& text);

#endif
