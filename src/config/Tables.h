#ifndef BRENN_CONFIG_TABLES_H
#define BRENN_CONFIG_TABLES_H

#include <array>
#include <cstdint>
#include <string_view>

// Constant tables of the configuration model: editions, chips and their pin
// limits, device types, engineering units, SBL signature lines, external
// sensor and display models, parameter data types, OAD image identifiers,
// UART setting values and the identity defaults of the configuration record.

// Edition of this process: 1 regular, 2 LED, 3 Flower, 4 Keypad. Set once at start-up.
extern uint8_t CurrentEdition;

inline constexpr uint8_t EditionRegular = 1;
inline constexpr uint8_t EditionLed = 2;
inline constexpr uint8_t EditionFlower = 3;
inline constexpr uint8_t EditionKeypad = 4;

// Indexed 0..4; entries 0 and 1 are both empty.
inline constexpr std::array<std::string_view, 5> EditionNames { "", "", "LED", "Flower", "Keypad" };

// Firmware template name prefix of an edition; "" for the regular edition and unknown values.
std::string_view EditionTemplatePrefix(uint8_t edition);

inline constexpr int ChipCount = 12;
// The name is also the last part of a firmware template's file name.
inline constexpr std::array<std::string_view, ChipCount> ChipNames { "cc2530", "cc2530_cc2590", "cc2530_cc2591",
    "cc2530_cc2592", "cc2530_rfx2401_p12_p14", "cc2530_no_osc32khz", "cc2530_rfx2401_no_osc32khz", "cc2652r1",
    "cc2652rb", "cc2652p", "cc2652p7", "cc2651r3" };

// True for chip indices 7..11; any other index, known or not, is a CC2530.
bool IsChipCC26xx(int chipIndex);
// Negation of IsChipCC26xx.
bool IsChipCC2530(int chipIndex);
// False for unknown chip indices.
bool ChipHasPaControl(int chipIndex);
// False for unknown chip indices.
bool ChipHasPaHighGain(int chipIndex);
// Bytes of flash of a CC26xx chip: 704 KiB on the CC2652P7, 352 KiB on the others; 0 for a
// CC2530 or an unknown index.
uint32_t ChipFlashSize(int chipIndex);
// The off-chip bootloader of a CC26xx chip fills the last flash page of this size.
inline constexpr uint32_t BootloaderPageSize = 0x2000;
// The image header a CC26xx firmware starts with: its size, and where it records the address
// of the image's last byte (u32, little-endian), which the OAD image tool ends the image at.
inline constexpr uint32_t OadHeaderSize = 44;
inline constexpr uint32_t OadEndAddressOffset = 36;

inline constexpr uint8_t DeviceTypeRouter = 0;
inline constexpr uint8_t DeviceTypeEndDevice = 1;
inline constexpr uint8_t DeviceType16Channels = 2;
inline constexpr uint8_t DeviceTypePsm = 3;
inline constexpr std::array<std::string_view, 4> DeviceTypePrefixes { "", "enddev-", "16ch-", "psm-" };

struct TChipLimits {
    std::array<uint8_t, 2> Reserved { 0, 0 };
    uint8_t SensorLimit { 0 };
    std::string_view PaControlPins; // "[P07][P11]..."; "*" every pin; "" none
    std::string_view AdcPins;
    int32_t MaxHardwarePwm { 0 };
    std::string_view PwmPins; // "*" any pin
    std::string_view UartPins; // "*" any pin
    uint32_t FamilyFlags { 0 };
};

extern const std::array<TChipLimits, ChipCount> ChipLimits;
// ChipLimits with SensorLimit 16 on the CC26xx rows; used for 16-channel regular builds.
extern const std::array<TChipLimits, ChipCount> ChipLimits16ch;

struct TEngUnit {
    std::string_view Symbol;
    uint8_t NoSymbol { 0 }; // 1: the symbol is not shown
    uint16_t UnitCode { 0 };
    std::string_view Caption;
    std::string_view PropertyName;
    std::string_view AltPropertyName;
    std::string_view ExtraPropertyName;
};

// 19 units; the unit numbers 1..19 that users and host scripts see are index + 1.
extern const std::array<TEngUnit, 19> EngUnits;

struct TSblSign {
    std::string_view Line; // the record as it stands before activation
    std::string_view Head; // record digits up to and including the first data byte
    std::string_view Tail; // data digits after the pin byte
};

extern const std::array<TSblSign, 3> SblSigns;

struct TExtSensorInfo {
    std::string_view Name; // empty name ends a list
    uint32_t Code { 0 }; // bus address << 16 | flag byte << 8 | model id
};

extern const std::array<TExtSensorInfo, 16> TempHumSensorModels;
extern const std::array<TExtSensorInfo, 3> AirQualitySensorModels;
extern const std::array<TExtSensorInfo, 5> DisplayModels;

// Parameter data types: index = type code (slot type byte, editor data type).
inline constexpr int ParamTypeCount = 12;
inline constexpr std::array<std::string_view, ParamTypeCount> ParamTypeNames { "", "uint8", "uint16", "uint32", "int8",
    "int16", "int32", "float", "bool", "text", "hex", "color" };
inline constexpr std::array<uint8_t, ParamTypeCount> ParamTypeBits { 0, 8, 16, 32, 8, 16, 32, 32, 1, 0, 32, 32 };

// 8-character OAD image identifier of a chip ("CC13x2R1" for 9 and 10, "CC26x2R1" otherwise).
std::string_view OadImageId(int chipIndex);

// Baud rates (0..4), parities (5..7), stop bits (8..9).
inline constexpr std::array<std::string_view, 10> UartSettingValues { "9600", "19200", "38400", "57600", "115200", "N",
    "E", "O", "1", "2" };
inline constexpr int UartBaudFirst = 0;
inline constexpr int UartBaudCount = 5;
inline constexpr int UartParityFirst = 5;
inline constexpr int UartParityCount = 3;
inline constexpr int UartStopFirst = 8;
inline constexpr int UartStopCount = 2;

// Our own neutral default manufacturer name (9 characters).
inline constexpr std::string_view DefaultManufacturerName { "BrennDevs" };

// Offset in the configuration record of the first byte of DefaultDeviceConfig.
inline constexpr int DefaultDeviceConfigOffset = 81;
// Record bytes 81..162 before the window's values are applied.
extern const std::array<uint8_t, 82> DefaultDeviceConfig;

#endif
