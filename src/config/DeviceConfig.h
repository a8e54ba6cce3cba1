#ifndef BRENN_CONFIG_DEVICECONFIG_H
#define BRENN_CONFIG_DEVICECONFIG_H

#include <array>
#include <cstdint>
#include <span>

// The 439-byte configuration record the firmware reads. Kept as bytes with
// named offsets (little-endian, no padding) so the layout is exactly what the
// firmware sees, whatever the compiler does with structs.
class TDeviceConfig
{
public:
    static constexpr int Size = 439;
    static constexpr int Endpoints = 16;
    static constexpr int SlotSize = 5; // u8 data type code + u32 value

    static constexpr int OutputPins = 0; // 16 x u8
    static constexpr int InputPins = 16; // 16 x u8
    static constexpr int OutputStateMask = 32; // u16
    static constexpr int InputLinkMask = 34; // u16
    static constexpr int InputHoldMask = 36; // u16
    static constexpr int InputDoubleMask = 38; // u16
    static constexpr int InputTripleMask = 40; // u16
    static constexpr int InputSwitchMask = 42; // u16
    static constexpr int LedPin = 44; // u8
    static constexpr int Flags = 45; // u16
    static constexpr int OutputFunctions = 47; // 16 x u8: type << 2 | pull
    static constexpr int InputFunctions = 63; // 16 x u8
    static constexpr int ReportInterval = 79; // u16
    static constexpr int NetworkKeyLength = 81; // u8
    static constexpr int NetworkKey = 82; // 16 x u8
    static constexpr int ManufacturerId = 98; // u16
    static constexpr int ManufacturerName = 100; // u8 length + 16 chars
    static constexpr int ModelId = 117; // u8 length + 16 chars
    static constexpr int LocationDescription = 134; // u8 length + 16 chars
    static constexpr int DateCode = 151; // u8 length + 10 chars
    static constexpr int PowerSource = 162; // u8
    static constexpr int ParamSlotA = 163; // 16 x 5
    static constexpr int ParamSlotB = 243; // 16 x 5
    static constexpr int LinkSlots = 323; // 16 x 5: role byte, u32 bind command
    static constexpr int ChipByte = 403; // u8
    static constexpr int PaTxPin = 404; // u8
    static constexpr int PaRxPin = 405; // u8
    static constexpr int PsmPollInterval = 406; // u8
    static constexpr int Reserved = 407; // 32 zero bytes

    static constexpr int IdentityTextSize = 16;
    static constexpr int DateCodeSize = 10;

    static constexpr uint16_t FlagDisablePowerReset = 0x0001;
    static constexpr uint16_t FlagWatchDog = 0x0002;
    static constexpr uint16_t FlagEndDevice = 0x0004;
    static constexpr uint16_t FlagPsmWaitCommands = 0x0010;
    static constexpr uint16_t FlagDisableReportConfig = 0x0020;
    static constexpr int FlagLedModeShift = 6; // bits 6..7
    static constexpr uint16_t FlagLedModeMask = 0x00C0;
    static constexpr uint16_t Flag16Channels = 0x0100;
    static constexpr uint16_t FlagDisablePeriodicOnOff = 0x0200;

    // Offset of endpoint `index`'s slot in a slot array (ParamSlotA, ParamSlotB or LinkSlots).
    static constexpr int Slot(int array, int index) { return array + index * SlotSize; }

    // All bytes zero.
    TDeviceConfig() = default;
    // Bytes 81..162 from the identity defaults, every other byte zero.
    static TDeviceConfig WithDefaults();

    std::span<uint8_t, Size> Bytes() { return FBytes; }
    std::span<const uint8_t, Size> Bytes() const { return FBytes; }

    // Accessors at an offset; an access that would run past the record reads 0 or writes nothing.
    uint8_t U8(int offset) const;
    uint16_t U16(int offset) const;
    uint32_t U32(int offset) const;
    void SetU8(int offset, uint8_t value);
    void SetU16(int offset, uint16_t value);
    void SetU32(int offset, uint32_t value);

    bool operator==(const TDeviceConfig&) const = default;

private:
    std::array<uint8_t, Size> FBytes {};
};

#endif
