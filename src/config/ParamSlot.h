#ifndef BRENN_CONFIG_PARAMSLOT_H
#define BRENN_CONFIG_PARAMSLOT_H

#include <cstdint>

// One parameter slot of the configuration record: a data type byte (0 = unused,
// else 1..11) and a 32-bit word stored little-endian, 5 bytes in all.
struct TParamSlot {
    uint8_t Type { 0 };
    uint32_t Value { 0 };

    // Reads the 5 record bytes at `bytes`.
    static TParamSlot Load(const uint8_t* bytes)
    {
        return { bytes[0],
            uint32_t(bytes[1]) | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]) << 16 | uint32_t(bytes[4]) << 24 };
    }
    // Writes the 5 record bytes at `bytes`.
    void Store(uint8_t* bytes) const
    {
        bytes[0] = Type;
        for (int i = 0; i < 4; ++i)
            bytes[1 + i] = uint8_t(Value >> (8 * i));
    }
    // Value byte i (0..3, least significant first).
    uint8_t Byte(int i) const { return uint8_t(Value >> (8 * i)); }
    void SetByte(int i, uint8_t b) { Value = (Value & ~(uint32_t(0xFF) << (8 * i))) | uint32_t(b) << (8 * i); }

    bool operator==(const TParamSlot&) const = default;
};

#endif
