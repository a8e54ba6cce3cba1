#ifndef BRENN_TOOLCORE_OADIMAGE_H
#define BRENN_TOOLCORE_OADIMAGE_H

#include "config/Tables.h"
#include "toolcore/HexImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The core image header that CC26x2 / CC13x2 OAD images start with (little-endian fields;
// its size and end-address field are the core's). Only the fields the tool fills are named.
constexpr size_t OadCrcOffset = 8; // u32 CRC-32 of the image from OadCrcStart on
constexpr size_t OadCrcStart = 12; // the CRC covers everything after the ID and the CRC
constexpr size_t OadImageTypeOffset = 18; // u8 image type
constexpr size_t OadLengthOffset = 24; // u32 whole image length in bytes
constexpr uint32_t OadUnsetWord = 0xFFFFFFFF;

// Largest image the tool cuts out; beyond this the HEX file is not a firmware image.
constexpr uint32_t OadMaxImageSize = 16u * 1024 * 1024;

// First address of the flash page that holds the off-chip bootloader on the device
// whose flash holds `highestAddress`: the last 8 KiB page of a 352 KiB or 704 KiB
// flash. nullopt when the address lies beyond both flash sizes. Only for an image
// that does not say which chip it is for.
std::optional<uint32_t> OadBootloaderStart(uint32_t highestAddress);

// The flash of the chip an image is for.
struct TOadFlash {
    uint32_t Size { 0 }; // bytes of flash
    uint32_t BootloaderStart { 0 }; // first address of the bootloader's page
};

// The flash of the chip a firmware saved by the program is for: its extended
// configuration block ("ZORVSIGN3", then the manufacturer ID and the image type, both
// u16) names the chip by its index in the image type. nullopt when the image holds no
// such block or it names no CC26xx chip (a template whose block is still blank).
std::optional<TOadFlash> OadFlashOfImage(const THexImage& hex);

// Standard CRC-32 (as zlib computes it) of image bytes OadCrcStart..end.
// 0 when the image is not longer than OadCrcStart.
uint32_t OadImageCrc(const std::vector<uint8_t>& image);

// Cuts the OAD image out of a firmware image: from its lowest address to the address
// in the header's end-address field when that is set, else to the highest address
// below the bootloader's page; gaps become 0xFF. Fills the image type, length, end
// address and CRC-32 fields. A header area the HEX file leaves unset reads as 0xFF.
// The bootloader's page is the one of `flash` when given, else the one OadBootloaderStart
// guesses from the highest address.
// Returns nullopt with a reason in `error` when the HEX image is empty, starts too
// close to the top of the address space for a header, or the cut image would be
// larger than OadMaxImageSize; with `flash` given also when data lies beyond the
// flash or in the bootloader's page (the reason names the first such address).
std::optional<std::vector<uint8_t>> MakeOadImage(const THexImage& hex, uint8_t imageType, std::string* error = nullptr,
    std::optional<TOadFlash> flash = std::nullopt);

#endif
