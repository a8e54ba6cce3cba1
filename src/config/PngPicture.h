#ifndef BRENN_CONFIG_PNGPICTURE_H
#define BRENN_CONFIG_PNGPICTURE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Size of a picture in pixels.
struct TPictureSize {
    uint32_t Width { 0 };
    uint32_t Height { 0 };
};

// One pixel's colour channels, 8 bits each, as stored (straight, not premultiplied),
// and its opacity: 0 wholly transparent, 255 opaque.
struct TRgb {
    uint8_t R { 0 };
    uint8_t G { 0 };
    uint8_t B { 0 };
    uint8_t A { 255 };
};

// A picture decoded from PNG by libpng, as 8-bit RGB with alpha. Palette, grey,
// 16-bit and interlaced files are converted; transparency (an alpha channel or a
// tRNS chunk) becomes the alpha; gamma is ignored.
class TPngPicture
{
public:
    // Largest picture Decode accepts, in pixels; larger ones are refused before
    // their pixels are read.
    static constexpr uint64_t MaxPixels = 1u << 26;

    // The size from the PNG header alone; nullopt when the bytes do not start with a
    // valid PNG signature and header (a zero width or height is invalid).
    static std::optional<TPictureSize> ReadSize(std::string_view bytes);

    // Decodes PNG bytes; nullopt when they are not a PNG, are corrupt or truncated,
    // or the picture has more than MaxPixels pixels. Never throws for bad input.
    static std::optional<TPngPicture> Decode(std::string_view bytes);

    // An opaque picture made from RGB triplets, row by row; nullopt when `rgb` does not
    // hold exactly width x height triplets or a dimension is zero.
    static std::optional<TPngPicture> FromRgb(uint32_t width, uint32_t height, std::vector<uint8_t> rgb);

    uint32_t Width() const { return FWidth; }
    uint32_t Height() const { return FHeight; }
    // The colour at (x, y); nullopt outside the picture.
    std::optional<TRgb> Pixel(int64_t x, int64_t y) const;

private:
    uint32_t FWidth { 0 };
    uint32_t FHeight { 0 };
    std::vector<uint8_t> FRgba; // width x height x 4 bytes, top row first
};

#endif
