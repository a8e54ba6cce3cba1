/*
 * Turns a PNG file into the firmware's 1-bit bitmap block. LoadMonoBitmap checks the file, caps
 * its size and reads it. MonoBitmapFromPng reads only the PNG header size first, so an oversized
 * picture is refused before any decoding. WriteMonoBitmap then emits the size fields and packed
 * rows through PackPixelByte, PixelIsDark and PixelBrightness, and MakeBitmapBlock wraps the
 * result. No state is shared between calls.
 */
#include "config/MonoBitmap.h"

#include "config/FirmwareBlocks.h"
#include "support/FileUtils.h"

#include <filesystem>
#include <system_error>

namespace
{

// Width then height, each as two big-endian bytes.
constexpr size_t SizeFieldsBytes = 4;

// Picture files larger than this are not display pictures; refusing them keeps a
// wrong choice from filling memory.
constexpr uintmax_t MaxPngFileSize = 64u * 1024 * 1024;

} // namespace

int PixelBrightness(const TPngPicture& picture, int64_t x, int64_t y)
{
    std::optional<TRgb> pixel = picture.Pixel(x, y);
    if (!pixel || pixel->A == 0)
        return 255;
    // Integer division truncates: (10 + 20 + 31) / 3 = 20, which is at most DarkBrightness and so
    // counts as dark.
    return (pixel->R + pixel->G + pixel->B) / 3;
}

bool PixelIsDark(const TPngPicture& picture, int64_t x, int64_t y)
{
    return PixelBrightness(picture, x, y) <= DarkBrightness;
}

uint8_t PackPixelByte(const TPngPicture& picture, int64_t x, int64_t y)
{
    uint8_t value = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (PixelIsDark(picture, x + bit, y))
            value |= static_cast<uint8_t>(1u << bit);
    return value;
}

uint64_t MonoBitmapRowBytes(uint64_t width, uint64_t height)
{
    // Each row is padded to whole bytes: width 10 takes (10 + 7) / 8 = 2 bytes, so 10 x 3 gives 6.
    // The 64-bit arguments keep header dimensions from overflowing.
    return (width + 7) / 8 * height;
}

std::vector<uint8_t> WriteMonoBitmap(const TPngPicture& picture)
{
    uint32_t width = picture.Width();
    uint32_t height = picture.Height();
    std::vector<uint8_t> out;
    // A value of 65536 or more would lose its high bits in the two-byte size fields.
    if (width > 0xFFFF || height > 0xFFFF)
        return out;
    out.reserve(SizeFieldsBytes + MonoBitmapRowBytes(width, height));
    out.push_back(static_cast<uint8_t>(width >> 8));
    out.push_back(static_cast<uint8_t>(width & 0xFF));
    out.push_back(static_cast<uint8_t>(height >> 8));
    out.push_back(static_cast<uint8_t>(height & 0xFF));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; x += 8)
            out.push_back(PackPixelByte(picture, x, y));
    return out;
}

bool MonoBitmapTooLarge(const std::vector<uint8_t>& block)
{
    // The limit is the marker, the four size bytes and the largest pixel area together.
    return block.size() > static_cast<size_t>(MarkerSize) + SizeFieldsBytes + MaxBitmapPixelBytes;
}

TMonoBitmapLoad MonoBitmapFromPng(std::string_view pngBytes)
{
    const TMonoBitmapLoad notPng { {}, "MsgImgNotPng" };
    std::optional<TPictureSize> size = TPngPicture::ReadSize(pngBytes);
    if (!size || size->Width == 0 || size->Height == 0)
        return notPng;
    // This is checked on the header size alone, before Decode, so the pixels of a too-large
    // picture are never decoded.
    if (MonoBitmapRowBytes(size->Width, size->Height) > static_cast<uint64_t>(MaxBitmapPixelBytes))
        return { {}, "MsgImgTooLarge" };
    std::optional<TPngPicture> picture = TPngPicture::Decode(pngBytes);
    if (!picture)
        return notPng;
    return { MakeBitmapBlock(WriteMonoBitmap(*picture)), {} };
}

TMonoBitmapLoad LoadMonoBitmap(const std::string& fileName)
{
    std::error_code ec;
    // The error_code overloads report failure instead of throwing; every such failure maps to
    // "MsgImgNotFound".
    if (fileName.empty() || !std::filesystem::is_regular_file(fileName, ec))
        return { {}, "MsgImgNotFound" };
    uintmax_t fileSize = std::filesystem::file_size(fileName, ec);
    if (ec)
        return { {}, "MsgImgNotFound" };
    // The cap is checked before ReadFileBytes, so a huge file is never loaded.
    if (fileSize > MaxPngFileSize)
        return { {}, "MsgImgTooLarge" };
    std::optional<std::string> bytes = ReadFileBytes(fileName);
    if (!bytes)
        return { {}, "MsgImgNotFound" };
    return MonoBitmapFromPng(*bytes);
}
