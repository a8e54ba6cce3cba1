#ifndef BRENN_CONFIG_EXTENDEDCONFIG_H
#define BRENN_CONFIG_EXTENDEDCONFIG_H

#include <array>
#include <cstdint>
#include <span>

// The 29-byte extended configuration (identity and build stamp, CC26xx
// templates only), as bytes with named offsets, little-endian.
class TExtendedConfig
{
public:
    static constexpr int Size = 29;

    static constexpr int ManufacturerId = 0; // u16
    static constexpr int ImageType = 2; // u16: chip index
    static constexpr int FileVersion = 4; // u32
    static constexpr int BuildTime = 8; // u32: seconds since 2000-01-01 00:00 local time
    static constexpr int LedPin = 12; // u8, 0xFF when none
    static constexpr int FlashMosi = 13; // u8, 0xFF when unused
    static constexpr int FlashMiso = 14;
    static constexpr int FlashClk = 15;
    static constexpr int FlashCs = 16;
    static constexpr int Reserved = 17; // 12 zero bytes

    std::span<uint8_t, Size> Bytes() { return FBytes; }
    std::span<const uint8_t, Size> Bytes() const { return FBytes; }

    // Offsets are the named constants above; the buffer is not range-checked.
    uint8_t U8(int offset) const { return FBytes[size_t(offset)]; }
    uint16_t U16(int offset) const { return uint16_t(FBytes[size_t(offset)] | FBytes[size_t(offset) + 1] << 8); }
    uint32_t U32(int offset) const
    {
        return uint32_t(FBytes[size_t(offset)]) | uint32_t(FBytes[size_t(offset) + 1]) << 8
            | uint32_t(FBytes[size_t(offset) + 2]) << 16 | uint32_t(FBytes[size_t(offset) + 3]) << 24;
    }
    void SetU8(int offset, uint8_t value) { FBytes[size_t(offset)] = value; }
    void SetU16(int offset, uint16_t value)
    {
        FBytes[size_t(offset)] = uint8_t(value);
        FBytes[size_t(offset) + 1] = uint8_t(value >> 8);
    }
    void SetU32(int offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            FBytes[size_t(offset + i)] = uint8_t(value >> (8 * i));
    }

    bool operator==(const TExtendedConfig&) const = default;

private:
    std::array<uint8_t, Size> FBytes {};
};

#endif
