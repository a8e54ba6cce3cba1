#ifndef BRENN_CONFIG_MONOBITMAP_H
#define BRENN_CONFIG_MONOBITMAP_H

#include "config/PngPicture.h"

#include <cstdint>
#include <string>
#include <vector>

// The 1-bit display picture of a firmware: "ZORVSIGN9", big-endian width and height,
// then rows top first, one byte per 8 pixels (bit 0 the leftmost), a set bit dark.

// Brightness at which a pixel still counts as dark.
inline constexpr int DarkBrightness = 64;

// Result of turning a PNG file into the bitmap block.
struct TMonoBitmapLoad {
    std::vector<uint8_t> Block; // the whole block; empty when no bitmap goes into the firmware
    // Why the block is empty: "MsgImgNotFound" (no such file), "MsgImgNotPng" (not a
    // readable PNG) or "MsgImgTooLarge" (too large for the firmware); "" with a block.
    std::string ErrorKey;
};

// Truncated mean (R + G + B) / 3 of the pixel; 255 (white) outside the picture and
// where the pixel is wholly transparent (background, whatever colour it stores).
int PixelBrightness(const TPngPicture& picture, int64_t x, int64_t y);

// True when PixelBrightness is DarkBrightness or less; false outside the picture.
bool PixelIsDark(const TPngPicture& picture, int64_t x, int64_t y);

// The byte for pixels x .. x+7 of row y: bit i set when pixel x+i is dark. Pixels
// beyond the right edge count as white.
uint8_t PackPixelByte(const TPngPicture& picture, int64_t x, int64_t y);

// Number of bytes the pixel rows of a width x height picture take.
uint64_t MonoBitmapRowBytes(uint64_t width, uint64_t height);

// Big-endian width and height, then the packed rows. Empty when a dimension does not
// fit the 16-bit size fields.
std::vector<uint8_t> WriteMonoBitmap(const TPngPicture& picture);

// True when a built block carries more pixel-row bytes than the firmware's bitmap
// area holds (more than 1024, a block longer than 1037 bytes).
bool MonoBitmapTooLarge(const std::vector<uint8_t>& block);

// Loads a PNG file and packs it into the bitmap block. A missing file (or a folder)
// gives an empty block and "MsgImgNotFound"; a file that is not a decodable PNG
// (another format, corrupt, truncated, a zero dimension) an empty block and
// "MsgImgNotPng"; a picture whose rows would take more than 1024 bytes an empty
// block and "MsgImgTooLarge" (its pixels are not decoded).
TMonoBitmapLoad LoadMonoBitmap(const std::string& fileName);

// LoadMonoBitmap over PNG bytes already in memory.
TMonoBitmapLoad MonoBitmapFromPng(std::string_view pngBytes);

#endif
