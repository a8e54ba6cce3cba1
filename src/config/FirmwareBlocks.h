#ifndef BRENN_CONFIG_FIRMWAREBLOCKS_H
#define BRENN_CONFIG_FIRMWAREBLOCKS_H

#include "config/DeviceConfig.h"
#include "config/ExtendedConfig.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The blocks written into a firmware template, each framed by 9-character
// markers: main (1-2), extended (3-4), flash pins (5-6, bootloader image),
// description (7-8) and bitmap (9, with A following somewhere in the template).

inline constexpr int MarkerSize = 9;
inline constexpr std::array<std::string_view, 10> FirmwareMarker { "DEDURUVO1", "ZORVSIGN2", "ZORVSIGN3", "ZORVSIGN4",
    "ZORVSIGN5", "ZORVSIGN6", "ZORVSIGN7", "ZORVSIGN8", "ZORVSIGN9", "ZORVSIGNA" };

inline constexpr std::string_view MarkerMainStart = FirmwareMarker[0];
inline constexpr std::string_view MarkerMainEnd = FirmwareMarker[1];
inline constexpr std::string_view MarkerExtendedStart = FirmwareMarker[2];
inline constexpr std::string_view MarkerExtendedEnd = FirmwareMarker[3];
inline constexpr std::string_view MarkerFlashPinStart = FirmwareMarker[4];
inline constexpr std::string_view MarkerFlashPinEnd = FirmwareMarker[5];
inline constexpr std::string_view MarkerDescriptionStart = FirmwareMarker[6];
inline constexpr std::string_view MarkerDescriptionEnd = FirmwareMarker[7];
inline constexpr std::string_view MarkerBitmapStart = FirmwareMarker[8];
inline constexpr std::string_view MarkerBitmapEnd = FirmwareMarker[9];
// The marked areas a save may write into a firmware template, as start and end markers.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> TemplateAreas { {
    { MarkerMainStart, MarkerMainEnd },
    { MarkerExtendedStart, MarkerExtendedEnd },
    { MarkerDescriptionStart, MarkerDescriptionEnd },
    { MarkerBitmapStart, MarkerBitmapEnd },
} };

inline constexpr int MainBlockSize = MarkerSize + TDeviceConfig::Size + MarkerSize; // 457
inline constexpr int ExtendedBlockSize = MarkerSize + TExtendedConfig::Size + MarkerSize; // 47
inline constexpr int FlashPinBlockSize = MarkerSize + 5 + MarkerSize; // 23
// Pixel data (sizes and rows) above this many bytes does not fit a template's bitmap area.
inline constexpr int MaxBitmapPixelBytes = 1024;

// "DEDURUVO1" + record + "ZORVSIGN2".
std::vector<uint8_t> MakeMainBlock(const TDeviceConfig& record);
// "ZORVSIGN3" + extended configuration + "ZORVSIGN4".
std::vector<uint8_t> MakeExtendedBlock(const TExtendedConfig& extended);
// "ZORVSIGN5" + extended bytes 12..16 (LED pin and the four flash pins) + "ZORVSIGN6".
std::vector<uint8_t> MakeFlashPinBlock(const TExtendedConfig& extended);
// "ZORVSIGN9" + the image data (big-endian width and height, then pixel rows); the
// template's "ZORVSIGNA" follows the area and is not written.
std::vector<uint8_t> MakeBitmapBlock(const std::vector<uint8_t>& imageData);

// Room for description text: 128 bytes for a router on a CC2530 chip, 210 otherwise.
int DescriptionLimit(int chipIndex, int deviceType);

struct TDescriptionBlock {
    std::vector<uint8_t> Bytes; // "ZORVSIGN7" + length byte + text + zeros up to the limit + "ZORVSIGN8"
    std::string Text; // the single-byte text that went in
    bool Truncated { false }; // a line did not fit and it and all after it were left out
};

// Joins the description lines (UTF-8) with one CR, as single-byte text, until
// the first line that would make the text longer than `limit`; that line and
// the rest are dropped and Truncated is set. A limit outside 0..255 is clamped
// to what the length byte can hold.
TDescriptionBlock MakeDescriptionBlock(const std::vector<std::string>& lines, int limit);

#endif
