/*
 * Computes checksums and CRCs of 8 to 32 bits, chosen by index into a catalogue of named parameter
 * sets. CrcCalc handles the three plain sums itself and sends every other index to TableCrc.
 * TableCrc fetches a 256-entry lookup table, built on first use in MSB-first or reflected order as
 * the entry says, and runs the bytes through it. It then applies the final XOR and the optional
 * byte swap. CrcCalcAppend adds the result to the data, and CrcOfString uses the "crc32" entry.
 */
#include "scripts/CrcUtils.h"

#include <memory>

// The position in this array is the index callers pass: CrcCalc hard-codes 0, 1 and 10 for the
// sums and CrcOfString uses 34, so reordering entries changes results. The code reads each entry
// through Width (in bytes), Poly, PolyNormal, Reflected, Init, XorOut and Swap.
const std::array<TCRCDesc, CrcCount> CrcCatalogue { {
    { "crc8-sum", 1, 0, 1, 0, 0, 0, 0, 0 },
    { "crc8-xor", 1, 0, 1, 0, 0, 0, 0, 0 },
    { "crc8", 1, 0x07, 1, 0, 0x00, 0x00, 0, 0xF4 },
    { "crc8-darc", 1, 0x39, 1, 1, 0x00, 0x00, 0, 0x15 },
    { "crc8-i-code", 1, 0x1D, 1, 0, 0xFD, 0x00, 0, 0x7E },
    { "crc8-itu", 1, 0x07, 1, 0, 0x55, 0x55, 0, 0xA1 },
    { "crc8-maxim", 1, 0x31, 1, 1, 0x00, 0x00, 0, 0xA1 },
    { "crc8-maxim-ff", 1, 0x31, 1, 0, 0xFF, 0x00, 0, 0xF7 },
    { "crc8-rohc", 1, 0x07, 1, 1, 0xFF, 0x00, 0, 0xD0 },
    { "crc8-wcdma", 1, 0x9B, 1, 1, 0x00, 0x00, 0, 0x25 },
    { "crc16-sum", 2, 0, 1, 1, 0, 0, 0, 0 },
    { "crc16", 2, 0x8005, 1, 1, 0x0000, 0x0000, 0, 0xBB3D },
    { "crc16-buypass", 2, 0x8005, 1, 0, 0x0000, 0x0000, 0, 0xFEE8 },
    { "crc16-dds-110", 2, 0x8005, 1, 0, 0x800D, 0x0000, 0, 0x9ECF },
    { "crc16-dect", 2, 0x0589, 1, 0, 0x0001, 0x0001, 0, 0x007E },
    { "crc16-dnp", 2, 0x3D65, 1, 1, 0xFFFF, 0xFFFF, 1, 0x82EA },
    { "crc16-en-13757", 2, 0x3D65, 1, 0, 0xFFFF, 0xFFFF, 0, 0xC2B7 },
    { "crc16-genibus", 2, 0x1021, 1, 0, 0x0000, 0xFFFF, 0, 0xD64E },
    { "crc16-maxim", 2, 0x8005, 1, 1, 0xFFFF, 0xFFFF, 0, 0x44C2 },
    { "crc16-mcrf4xx", 2, 0x1021, 1, 1, 0xFFFF, 0x0000, 0, 0x6F91 },
    { "crc16-riello", 2, 0x1021, 1, 1, 0x554D, 0x0000, 0, 0x63D0 },
    { "crc16-t10-dif", 2, 0x8BB7, 1, 0, 0x0000, 0x0000, 0, 0xD0DB },
    { "crc16-teledisk", 2, 0xA097, 1, 0, 0x0000, 0x0000, 0, 0x0FB3 },
    { "crc16-usb", 2, 0x8005, 1, 1, 0x0000, 0xFFFF, 0, 0xB4C8 },
    { "crc16-ccitt-1D0F", 2, 0x1021, 1, 0, 0x1D0F, 0x0000, 0, 0xE5CC },
    { "crc16-ccitt-FFFF", 2, 0x1021, 1, 0, 0xFFFF, 0x0000, 0, 0x29B1 },
    { "x25", 2, 0x1021, 1, 1, 0x0000, 0xFFFF, 0, 0x906E },
    { "xmodem", 2, 0x1021, 1, 0, 0x0000, 0x0000, 0, 0x31C3 },
    { "modbus", 2, 0x8005, 1, 1, 0xFFFF, 0x0000, 0, 0x4B37 },
    { "kermit", 2, 0x8408, 0, 1, 0x0000, 0x0000, 1, 0x8921 },
    { "kermit-FFFF", 2, 0x8408, 0, 1, 0xFFFF, 0x0000, 1, 0 },
    { "crc24", 3, 0x864CFB, 1, 0, 0xB704CE, 0x000000, 0, 0x21CF02 },
    { "crc24-flexray-a", 3, 0x5D6DCB, 1, 0, 0xFEDCBA, 0x000000, 0, 0x7979BD },
    { "crc24-flexray-b", 3, 0x5D6DCB, 1, 0, 0xABCDEF, 0x000000, 0, 0x1F23B8 },
    { "crc32", 4, 0x04C11DB7, 1, 1, 0x00000000, 0xFFFFFFFF, 0, 0xCBF43926 },
    { "crc32-bzip2", 4, 0x04C11DB7, 1, 0, 0x00000000, 0xFFFFFFFF, 0, 0xFC891918 },
    { "crc32c", 4, 0x1EDC6F41, 1, 1, 0x00000000, 0xFFFFFFFF, 0, 0xE3069283 },
    { "crc32d", 4, 0xA833982B, 1, 1, 0x00000000, 0xFFFFFFFF, 0, 0x87315576 },
    { "crc32-mpeg", 4, 0x04C11DB7, 1, 0, 0xFFFFFFFF, 0x00000000, 0, 0x0376E6E7 },
    { "posix", 4, 0x04C11DB7, 1, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0x765E7680 },
    { "crc32q", 4, 0x814141AB, 1, 0, 0x00000000, 0x00000000, 0, 0x3010BF7F },
    { "jamcrc", 4, 0x04C11DB7, 1, 1, 0xFFFFFFFF, 0x00000000, 0, 0x340BC6D9 },
    { "xfer", 4, 0x000000AF, 1, 0, 0x00000000, 0x00000000, 0, 0xBD0BE338 },
    { "crc32a", 4, 0xEDB88320, 0, 1, 0xFFFFFFFF, 0x00000000, 0, 0x340BC6D9 },
} };

namespace
{

using TCrcTable = std::array<uint32_t, 256>;

// Built on first use of an index and kept for the life of the program; the
// generators call this from one thread only.
std::array<std::unique_ptr<TCrcTable>, CrcCount> CrcTables;

// Shifting 1u by 32 is undefined, so 32 bits is handled apart; a width of 24 gives 0xFFFFFF.
uint32_t WidthMask(int bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
}

// Mirrors the low `bits` bits. Example: ReflectBits(0x07, 8) is 0xE0.
uint32_t ReflectBits(uint32_t value, int bits)
{
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i)
        if (value & (1u << i))
            r |= 1u << (bits - 1 - i);
    return r;
}

// MSB-first table: each index byte is placed in the top byte of the register and shifted out eight
// times. The polynomial is XORed in whenever the top bit falls off.
void BuildCrcTable(const TCRCDesc& d, TCrcTable& table)
{
    const int w = d.Width * 8;
    const uint32_t mask = WidthMask(w);
    const uint32_t top = 1u << (w - 1);
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << (w - 8);
        for (int k = 0; k < 8; ++k)
            r = (r & top) ? (r << 1) ^ d.Poly : r << 1;
        table[i] = r & mask;
    }
}

// LSB-first table: the index starts in the low byte and shifts right, so the polynomial must be in
// reflected form. PolyNormal says it is given unreflected and must be mirrored over the width.
void BuildCrcTableReflected(const TCRCDesc& d, TCrcTable& table)
{
    const int w = d.Width * 8;
    const uint32_t mask = WidthMask(w);
    const uint32_t p = d.PolyNormal ? ReflectBits(d.Poly, w) : d.Poly;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i;
        for (int k = 0; k < 8; ++k)
            r = (r & 1u) ? (r >> 1) ^ p : r >> 1;
        table[i] = r & mask;
    }
}

// The index must already be below CrcCount; CrcCalc checks this before any call gets here.
const TCrcTable& TableFor(uint8_t index)
{
    auto& slot = CrcTables[index];
    if (!slot) {
        slot = std::make_unique<TCrcTable>();
        if (CrcCatalogue[index].Reflected)
            BuildCrcTableReflected(CrcCatalogue[index], *slot);
        else
            BuildCrcTable(CrcCatalogue[index], *slot);
    }
    return *slot;
}

uint32_t TableCrc(uint8_t index, const uint8_t* data, size_t length)
{
    const TCRCDesc& d = CrcCatalogue[index];
    const TCrcTable& table = TableFor(index);
    const int w = d.Width * 8;
    const uint32_t mask = WidthMask(w);
    // The register starts at Init XOR XorOut, and XorOut is applied again at the end; with XorOut
    // 0 it simply starts at Init.
    uint32_t c = d.Init ^ d.XorOut;
    // For one-byte CRCs the whole register is the table index, so each step is a single lookup for
    // either bit order.
    if (d.Width == 1) {
        c &= 0xFF;
        for (size_t i = 0; i < length; ++i)
            c = table[(c ^ data[i]) & 0xFF] & 0xFF;
    } else if (d.Reflected) {
        // Reflected: the low byte meets the data byte while the rest of the register moves down
        // one byte.
        for (size_t i = 0; i < length; ++i)
            c = table[(c & 0xFF) ^ data[i]] ^ (c >> 8);
        c &= mask;
    } else {
        // Normal: the top byte meets the data byte while the register moves up one byte; `hi`
        // drops what the shift pushes past the width.
        const uint32_t hi = mask & ~0xFFu;
        for (size_t i = 0; i < length; ++i)
            c = (table[((c >> (w - 8)) & 0xFF) ^ data[i]] ^ ((c << 8) & hi)) & mask;
        c &= mask;
    }
    // Finish: final XOR, then the optional byte reversal.
    c ^= d.XorOut;
    c &= mask;
    // Swap reverses the byte order over Width bytes. Example: 0x1234 with width 2 becomes 0x3412.
    if (d.Swap) {
        uint32_t s = 0;
        for (int b = 0; b < d.Width; ++b)
            s |= ((c >> (8 * b)) & 0xFF) << (8 * (d.Width - 1 - b));
        c = s;
    }
    return c;
}

} // namespace

uint32_t CrcCalc(uint8_t index, const uint8_t* data, size_t length)
{
    // 0xFFFFFFFF marks an index outside the catalogue or a width other than 1 to 4.
    if (index >= CrcCount)
        return 0xFFFFFFFFu;
    const TCRCDesc& d = CrcCatalogue[index];
    if (d.Width < 1 || d.Width > 4)
        return 0xFFFFFFFFu;
    uint32_t sum = 0;
    // Indices 0, 1 and 10 are the plain sums, each computed without a table: an 8-bit add, an
    // 8-bit XOR and a 16-bit add.
    switch (index) {
    case 0:
        for (size_t i = 0; i < length; ++i)
            sum = (sum + data[i]) & 0xFF;
        return sum;
    case 1:
        for (size_t i = 0; i < length; ++i)
            sum ^= data[i];
        return sum;
    case 10:
        for (size_t i = 0; i < length; ++i)
            sum = (sum + data[i]) & 0xFFFF;
        return sum;
    default:
        return TableCrc(index, data, length);
    }
}

uint32_t CrcCalcAppend(uint8_t index, std::vector<uint8_t>& data)
{
    const uint32_t c = CrcCalc(index, data.data(), data.size());
    // A rejected index appends nothing and passes the 0xFFFFFFFF on.
    if (index >= CrcCount || CrcCatalogue[index].Width < 1 || CrcCatalogue[index].Width > 4)
        return c;
    // The 16-bit sum is appended high byte first. Example: 0x1234 adds 0x12, then 0x34.
    if (index == 10) {
        data.push_back(uint8_t(c >> 8));
        data.push_back(uint8_t(c));
        return c;
    }
    // Every other result goes low byte first: 0x1234 adds 0x34, then 0x12, and a 32-bit CRC adds
    // four bytes.
    for (int b = 0; b < CrcCatalogue[index].Width; ++b)
        data.push_back(uint8_t(c >> (8 * b)));
    return c;
}

uint32_t CrcOfString(const std::string& text)
{
    // Empty text gives 0xFFFFFFFF without computing anything; other text uses catalogue entry 34,
    // "crc32".
    if (text.empty())
        return 0xFFFFFFFFu;
    return CrcCalc(34, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
