#include "config/PngPicture.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace
{

// Everything the libpng calls touch lives here, in memory the caller owns, so the
// longjmp of a libpng error leaves no half-updated local state behind.
struct TDecodeJob {
    std::string_view Bytes;
    size_t Position { 0 };
    bool SizeOnly { false };
    TPictureSize Size;
    std::vector<uint8_t> Rgba;
    std::vector<png_bytep> Rows;
};

void ReadFromJob(png_structp png, png_bytep out, png_size_t count)
{
    auto* job = static_cast<TDecodeJob*>(png_get_io_ptr(png));
    if (count > job->Bytes.size() - job->Position)
        png_error(png, "truncated");
    std::memcpy(out, job->Bytes.data() + job->Position, count);
    job->Position += count;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp)
{
    // A damaged ancillary chunk only loses that chunk; nothing to report.
}

// Runs libpng over job.Bytes; false on any libpng error.
bool RunDecode(TDecodeJob& job)
{
    if (job.Bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(job.Bytes.data()), 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &job, ReadFromJob);
    // Any size the format allows is reported, so a huge picture is told apart from a
    // broken one; MaxPixels below keeps such pictures from being decoded.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    job.Size.Width = png_get_image_width(png, info);
    job.Size.Height = png_get_image_height(png, info);
    if (job.SizeOnly || static_cast<uint64_t>(job.Size.Width) * job.Size.Height > TPngPicture::MaxPixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return job.SizeOnly;
    }

    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Alpha is kept, not composited: the colour channels stay as stored. A tRNS chunk
    // (transparent palette entries or one transparent colour) becomes alpha too; a
    // picture without either is opaque.
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    else if (!(colorType & PNG_COLOR_MASK_ALPHA))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(job.Size.Width) * 4)
        png_error(png, "unexpected row layout");

    job.Rgba.resize(static_cast<size_t>(job.Size.Width) * job.Size.Height * 4);
    job.Rows.resize(job.Size.Height);
    for (uint32_t y = 0; y < job.Size.Height; ++y)
        job.Rows[y] = job.Rgba.data() + static_cast<size_t>(y) * job.Size.Width * 4;
    png_read_image(png, job.Rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

std::optional<TPictureSize> TPngPicture::ReadSize(std::string_view bytes)
{
    TDecodeJob job;
    job.Bytes = bytes;
    job.SizeOnly = true;
    if (!RunDecode(job))
        return std::nullopt;
    return job.Size;
}

std::optional<TPngPicture> TPngPicture::Decode(std::string_view bytes)
{
    TDecodeJob job;
    job.Bytes = bytes;
    if (!RunDecode(job) || job.Size.Width == 0 || job.Size.Height == 0)
        return std::nullopt;
    TPngPicture picture;
    picture.FWidth = job.Size.Width;
    picture.FHeight = job.Size.Height;
    picture.FRgba = std::move(job.Rgba);
    return picture;
}

std::optional<TPngPicture> TPngPicture::FromRgb(uint32_t width, uint32_t height, std::vector<uint8_t> rgb)
{
    if (width == 0 || height == 0 || rgb.size() != static_cast<uint64_t>(width) * height * 3)
        return std::nullopt;
    TPngPicture picture;
    picture.FWidth = width;
    picture.FHeight = height;
    picture.FRgba.reserve(rgb.size() / 3 * 4);
    for (size_t at = 0; at < rgb.size(); at += 3) {
        picture.FRgba.insert(picture.FRgba.end(), rgb.begin() + at, rgb.begin() + at + 3);
        picture.FRgba.push_back(0xFF);
    }
    return picture;
}

std::optional<TRgb> TPngPicture::Pixel(int64_t x, int64_t y) const
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return std::nullopt;
    size_t at = (static_cast<size_t>(y) * FWidth + static_cast<size_t>(x)) * 4;
    return TRgb { FRgba[at], FRgba[at + 1], FRgba[at + 2], FRgba[at + 3] };
}
