#ifndef BRENN_TOOLCORE_ZIGBEEOTAFILE_H
#define BRENN_TOOLCORE_ZIGBEEOTAFILE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Identity of a Zigbee OTA upgrade file (ZCL OTA cluster file format).
struct TOtaFileInfo {
    uint16_t ManufacturerCode { 0 };
    uint16_t ImageType { 0 };
    uint32_t FileVersion { 0 };
    uint16_t StackVersion { 0x0002 }; // Zigbee PRO
    std::string HeaderString; // at most 32 bytes are kept, zero padded
};

constexpr uint32_t OtaFileMagic = 0x0BEEF11E;
constexpr uint16_t OtaHeaderVersion = 0x0100;
constexpr uint16_t OtaHeaderLength = 56; // no optional header fields
constexpr uint16_t OtaUpgradeImageTag = 0x0000;
constexpr size_t OtaSubElementHeaderSize = 6;

// The OTA file: the 56-byte header, then one upgrade-image sub-element holding
// `image`. nullopt when the whole file would not fit its 32-bit size field.
std::optional<std::vector<uint8_t>> BuildZigbeeOtaFile(const TOtaFileInfo& info, const std::vector<uint8_t>& image);

// "<MFR>-<TYPE>-<VER>.zigbee" with 4, 4 and 8 upper-case hexadecimal digits.
std::string ZigbeeOtaFileName(const TOtaFileInfo& info);

#endif
