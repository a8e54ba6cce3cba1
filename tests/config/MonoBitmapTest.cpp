/*
 * Checks how PNG bytes become a mono bitmap block. A block is a fixed nine-byte prefix, then width
 * and height as two big-endian bytes each, then rows of (width + 7) / 8 bytes, where bit i of a
 * row's byte k holds pixel 8k + i and is set when that pixel is dark. EncodePng builds test
 * pictures in memory from a TPngSpec, usually through BlackWhitePng, and Block prepends the prefix
 * to form expected results. The tests cover the brightness threshold, pixels outside the picture,
 * the 1024 row-byte limit, every colour type and form of transparency, damaged or truncated files,
 * and loading from disk with its error keys.
 */
#include "config/MonoBitmap.h"
#include "config/PngPicture.h"
#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace
{

// Test pictures are written by libpng here; no binary fixtures.
struct TPngSpec {
    // The defaults give a 1 x 1 8-bit RGB picture, so each case sets only the fields it changes.
    uint32_t Width { 1 };
    uint32_t Height { 1 };
    int ColorType { PNG_COLOR_TYPE_RGB };
    int BitDepth { 8 };
    bool Interlaced { false };
    // Must hold Height rows of png_get_rowbytes bytes each, because EncodePng reads every row
    // straight out of this buffer.
    std::vector<uint8_t> Samples; // packed rows as libpng expects them
    std::vector<png_color> Palette; // for palette pictures
    std::vector<png_byte> Transparent; // tRNS alpha per palette entry
    std::optional<png_color_16> TransparentColour; // tRNS colour of a grey or RGB picture
};

// Write callback for libpng: appends each piece of output to the std::string that EncodePng passes
// as the io pointer.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// libpng needs a flush callback, but everything already goes straight into the string, so there is
// nothing to flush.
void NoFlush(png_structp) { }

std::string EncodePng(const TPngSpec& spec)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports write errors by a longjmp back to this point; the test records a failure and
    // returns an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test picture";
        return std::string();
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, spec.Width, spec.Height, spec.BitDepth, spec.ColorType,
        spec.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    // Only palette pictures set PLTE. A case gives tRNS either as alpha per palette entry or as
    // one grey or RGB colour.
    if (!spec.Palette.empty())
        png_set_PLTE(png, info, spec.Palette.data(), static_cast<int>(spec.Palette.size()));
    if (!spec.Transparent.empty())
        png_set_tRNS(png, info, spec.Transparent.data(), static_cast<int>(spec.Transparent.size()), nullptr);
    if (spec.TransparentColour)
        png_set_tRNS(png, info, nullptr, 0, &*spec.TransparentColour);
    png_write_info(png, info);
    // Row pointers step through Samples by libpng's row size: 10 pixels of 8-bit RGB take 30
    // bytes, and 4 pixels of 1-bit grey take 1 byte.
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(spec.Height);
    for (uint32_t y = 0; y < spec.Height; ++y)
        rows[y] = const_cast<png_bytep>(spec.Samples.data() + y * rowBytes);
    // png_write_image takes whole rows and produces the Adam7 passes itself when Interlaced is
    // set.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An 8-bit RGB picture where `dark(x, y)` pixels are black and the rest white.
template <typename F> std::string BlackWhitePng(uint32_t width, uint32_t height, F dark)
{
    TPngSpec spec;
    spec.Width = width;
    spec.Height = height;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                spec.Samples.push_back(dark(x, y) ? 0 : 255);
    return EncodePng(spec);
}

// Expected result: the fixed nine-byte prefix that starts every bitmap block, followed by the
// given header and row bytes.
std::vector<uint8_t> Block(const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out = { 'Z', 'O', 'R', 'V', 'S', 'I', 'G', 'N', '9' };
    for (uint8_t byte : data)
        out.push_back(byte);
    return out;
}

TEST(MonoBitmap, TenByTwoGivesSeventeenBytes)
{
    // Row 0: the first and the last pixel dark; row 1: pixels 7 and 8 dark.
    std::string png = BlackWhitePng(
        10, 2, [](uint32_t x, uint32_t y) { return (y == 0 && (x == 0 || x == 9)) || (y == 1 && (x == 7 || x == 8)); });
    // Each 10-pixel row takes two bytes, low bit first. Row 0 sets bit 0 of byte 0 (x = 0) and bit
    // 1 of byte 1 (x = 9), giving 0x01 0x02; row 1 gives 0x80 0x01. The header 0x000A 0x0002 comes
    // first.
    TMonoBitmapLoad load = MonoBitmapFromPng(png);
    EXPECT_EQ(load.ErrorKey, "");
    EXPECT_EQ(load.Block, Block({ 0x00, 0x0A, 0x00, 0x02, 0x01, 0x02, 0x80, 0x01 }));

    // All dark: the second byte of each row uses only bits 0 and 1.
    load = MonoBitmapFromPng(BlackWhitePng(10, 2, [](uint32_t, uint32_t) { return true; }));
    EXPECT_EQ(load.Block, Block({ 0x00, 0x0A, 0x00, 0x02, 0xFF, 0x03, 0xFF, 0x03 }));
    // 9 + 4 + 4 = 17 bytes, well under the limit.
    EXPECT_FALSE(MonoBitmapTooLarge(load.Block));
}

struct TBrightCase {
    uint8_t r, g, b;
    int brightness;
    bool dark;
};

// Brightness is (r + g + b) / 3 with integer truncation, and a pixel counts as dark up to 64: 194
// / 3 = 64 is dark, while 195 / 3 = 65 is not.
const TBrightCase kBrightCases[] = {
    { 64, 64, 64, 64, true },
    { 65, 64, 64, 64, true }, // 64.33 truncates to 64
    { 66, 65, 65, 65, false },
    { 0, 0, 0, 0, true },
    { 255, 255, 255, 255, false },
    { 192, 0, 0, 64, true },
    { 194, 0, 0, 64, true },
    { 195, 0, 0, 65, false },
    { 0, 0, 193, 64, true },
};

TEST(MonoBitmap, BrightnessCases)
{
    for (const auto& c : kBrightCases) {
        SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
        TPngSpec spec;
        spec.Samples = { c.r, c.g, c.b };
        std::optional<TPngPicture> picture = TPngPicture::Decode(EncodePng(spec));
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(PixelBrightness(*picture, 0, 0), c.brightness);
        EXPECT_EQ(PixelIsDark(*picture, 0, 0), c.dark);
        // For a 1 x 1 picture only bit 0 can be set, because the seven pixels to its right lie
        // outside and read white.
        EXPECT_EQ(PackPixelByte(*picture, 0, 0), c.dark ? 1 : 0);
    }
}

TEST(MonoBitmap, OutsideIsWhite)
{
    std::optional<TPngPicture> picture = TPngPicture::FromRgb(2, 1, { 0, 0, 0, 0, 0, 0 });
    ASSERT_TRUE(picture.has_value());
    // Coordinates past any edge read as white with brightness 255, so a row's last partial byte is
    // padded with zero bits.
    for (auto [x, y] : std::vector<std::pair<int, int>> { { -1, 0 }, { 2, 0 }, { 0, 1 }, { 0, -1 } }) {
        EXPECT_EQ(PixelBrightness(*picture, x, y), 255);
        EXPECT_FALSE(PixelIsDark(*picture, x, y));
    }
    // PackPixelByte packs eight pixels rightward from x, with bit i for x + i. From x = 0 the two
    // black pixels give bits 0 and 1 (0x03). From x = -1 the outside pixel takes bit 0, which
    // moves them to bits 1 and 2 (0x06).
    EXPECT_EQ(PackPixelByte(*picture, 0, 0), 0x03);
    EXPECT_EQ(PackPixelByte(*picture, -1, 0), 0x06);
}

struct TSizeCase {
    uint32_t width, height;
    bool accepted;
};

// A size is accepted exactly when (width + 7) / 8 * height is at most 1024 row bytes; 128 x 65
// needs 16 x 65 = 1040 and is refused.
const TSizeCase kSizeCases[] = {
    { 128, 64, true }, // 1024 bytes of rows
    { 128, 65, false },
    { 1024, 8, true },
    { 8, 1025, false },
    { 121, 64, true }, // 16 bytes per row
    { 129, 60, true }, // 17 x 60 = 1020
    { 129, 61, false }, // 17 x 61 = 1037
    { 1, 1, true },
};

TEST(MonoBitmap, SizeLimit)
{
    for (const auto& c : kSizeCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        TMonoBitmapLoad load = MonoBitmapFromPng(
            BlackWhitePng(c.width, c.height, [](uint32_t x, uint32_t y) { return (x + y) % 3 == 0; }));
        if (c.accepted) {
            EXPECT_EQ(load.ErrorKey, "");
            // A prefix of 9 bytes, a header of 4, then the row bytes.
            EXPECT_EQ(load.Block.size(), 9 + 4 + (c.width + 7) / 8 * c.height);
            EXPECT_FALSE(MonoBitmapTooLarge(load.Block));
        } else {
            EXPECT_EQ(load.ErrorKey, "MsgImgTooLarge");
            EXPECT_TRUE(load.Block.empty());
        }
    }
    // A header claiming a picture far beyond any display is refused for its size
    // without its pixels being read.
    std::string huge = BlackWhitePng(8, 8, [](uint32_t, uint32_t) { return true; });
    for (int i = 16; i < 24; ++i)
        huge[i] = i == 16 || i == 20 ? 0x10 : 0; // 0x10000000 x 0x10000000
    // Bytes 16 to 23 hold the IHDR width and height. The chunk CRC covers the 4-byte type plus 13
    // data bytes starting at offset 12, and is stored big-endian at offsets 29 to 32. Recomputing
    // it keeps the header well formed, so only its size is at issue.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
    for (int i = 0; i < 4; ++i)
        huge[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    TMonoBitmapLoad load = MonoBitmapFromPng(huge);
    EXPECT_EQ(load.ErrorKey, "MsgImgTooLarge");
    EXPECT_TRUE(load.Block.empty());
    // Decode refuses this header too, yet MonoBitmapFromPng reports it as too large rather than as
    // no PNG.
    EXPECT_FALSE(TPngPicture::Decode(huge).has_value());

    // The block limit is 9 + 4 + 1024 = 1037 bytes.
    EXPECT_TRUE(MonoBitmapTooLarge(std::vector<uint8_t>(1038)));
    EXPECT_FALSE(MonoBitmapTooLarge(std::vector<uint8_t>(1037)));
}

// Every colour type libpng writes decodes to the same dark/white pattern. A pixel
// that is not wholly transparent keeps its colour's brightness, however faint.
TEST(MonoBitmap, ColourTypesAndTransparency)
{
    struct TCase {
        const char* name;
        TPngSpec spec;
    };
    // In every case pixel 0 is black at alpha 1, pixel 1 white at alpha 0, pixel 2 opaque black
    // and pixel 3 opaque white. Pixels 0 and 2 are therefore dark, and the single row byte is
    // 0x05.
    std::vector<TCase> cases;
    {
        TPngSpec s;
        s.Width = 4;
        s.ColorType = PNG_COLOR_TYPE_RGB_ALPHA;
        s.Samples = { 0, 0, 0, 1, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255 };
        cases.push_back({ "rgba", s });
    }
    {
        TPngSpec s;
        s.Width = 4;
        s.ColorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        // Grey and alpha pairs: 0 at alpha 1, 255 at alpha 0, 10 opaque, 200 opaque.
        s.Samples = { 0, 1, 255, 0, 10, 255, 200, 255 };
        cases.push_back({ "grey alpha", s });
    }
    {
        TPngSpec s;
        s.Width = 4;
        s.ColorType = PNG_COLOR_TYPE_PALETTE;
        s.Palette = { { 0, 0, 0 }, { 255, 255, 255 } };
        // Entry 0 is black at alpha 1, entry 1 white at alpha 0.
        s.Transparent = { 1, 0 };
        s.Samples = { 0, 1, 0, 1 };
        cases.push_back({ "palette with tRNS", s });
    }
    {
        TPngSpec s;
        s.Width = 4;
        s.ColorType = PNG_COLOR_TYPE_GRAY;
        s.BitDepth = 1;
        s.Samples = { 0x50 }; // 0 1 0 1
        cases.push_back({ "grey 1 bit", s });
    }
    {
        TPngSpec s;
        s.Width = 4;
        s.BitDepth = 16;
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 6; ++c)
                s.Samples.push_back(x % 2 ? 0xFF : 0x10);
        cases.push_back({ "rgb 16 bit", s });
    }
    {
        TPngSpec s;
        s.Width = 4;
        s.Interlaced = true;
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                s.Samples.push_back(x % 2 ? 250 : 5);
        cases.push_back({ "interlaced", s });
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMonoBitmapLoad load = MonoBitmapFromPng(EncodePng(c.spec));
        // 4 x 1 picture: header 0x0004 0x0001, then one row byte with bits 0 and 2 set.
        EXPECT_EQ(load.Block, Block({ 0x00, 0x04, 0x00, 0x01, 0x05 }));
    }
}

// A wholly transparent pixel is background, whatever colour it stores: a 16 x 8 picture
// of transparent black with one opaque dark column (x = 3) shows just that column, in
// every way a PNG can say "transparent".
TEST(MonoBitmap, FullyTransparentPixelsAreBackground)
{
    constexpr uint32_t width = 16;
    constexpr uint32_t height = 8;
    struct TCase {
        const char* name;
        int colorType;
        int bitDepth;
        // The samples of one pixel: the dark column's or the transparent background's.
        std::vector<uint8_t> column;
        std::vector<uint8_t> background;
        std::vector<png_color> palette;
        std::vector<png_byte> transparent;
        std::optional<png_color_16> transparentColour;
    };
    // The background is stored as black, which would count as dark if its transparency were
    // ignored. Only decoding it as background gives the expected bitmap. In the palette case both
    // entries are black, but only entry 0 has alpha 0.
    const TCase cases[] = {
        { "rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, { 0, 0, 0, 255 }, { 0, 0, 0, 0 }, {}, {}, {} },
        { "rgba 16 bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, { 0, 0, 0, 0, 0, 0, 255, 255 }, { 0, 0, 0, 0, 0, 0, 0, 0 }, {},
            {}, {} },
        { "grey alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, { 0, 255 }, { 0, 0 }, {}, {}, {} },
        { "palette, transparent entry black", PNG_COLOR_TYPE_PALETTE, 8, { 1 }, { 0 }, { { 0, 0, 0 }, { 0, 0, 0 } },
            { 0 }, {} },
        { "rgb, black the transparent colour", PNG_COLOR_TYPE_RGB, 8, { 20, 20, 20 }, { 0, 0, 0 }, {}, {},
            png_color_16 { 0, 0, 0, 0, 0 } },
        { "grey, black the transparent colour", PNG_COLOR_TYPE_GRAY, 8, { 20 }, { 0 }, {}, {},
            png_color_16 { 0, 0, 0, 0, 0 } },
    };
    // Each 16-pixel row takes two bytes, and x = 3 is bit 3 of the first one (0x08). Both sizes
    // are under 256, so they fit in the low header bytes.
    std::vector<uint8_t> want = { 0x00, width, 0x00, height };
    for (uint32_t y = 0; y < height; ++y) {
        want.push_back(0x08);
        want.push_back(0x00);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPngSpec spec;
        spec.Width = width;
        spec.Height = height;
        spec.ColorType = c.colorType;
        spec.BitDepth = c.bitDepth;
        spec.Palette = c.palette;
        spec.Transparent = c.transparent;
        spec.TransparentColour = c.transparentColour;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                for (uint8_t sample : x == 3 ? c.column : c.background)
                    spec.Samples.push_back(sample);
        std::optional<TPngPicture> picture = TPngPicture::Decode(EncodePng(spec));
        ASSERT_TRUE(picture.has_value());
        // The transparent background reads as white (255), while the opaque column, with
        // brightness 20 or 0, reads as dark.
        EXPECT_EQ(PixelBrightness(*picture, 0, 0), 255);
        EXPECT_FALSE(PixelIsDark(*picture, 0, 0));
        EXPECT_TRUE(PixelIsDark(*picture, 3, 0));
        EXPECT_EQ(MonoBitmapFromPng(EncodePng(spec)).Block, Block(want));
    }
}

// 20 x 12 with a dark diagonal: three row bytes per row, 36 in all, giving a 49-byte block.
std::string GoodPng()
{
    return BlackWhitePng(20, 12, [](uint32_t x, uint32_t y) { return x == y; });
}

// A PNG with a zero width and a correct header CRC: libpng refuses it.
std::string ZeroWidthPng()
{
    // Zeroes the IHDR width at bytes 16 to 19, then recomputes the chunk CRC over offsets 12 to
    // 28, so the zero width is the only flaw.
    std::string png = GoodPng();
    for (int i = 16; i < 20; ++i)
        png[i] = 0;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

TEST(MonoBitmap, BrokenPngGivesNoBitmap)
{
    std::string good = GoodPng();
    ASSERT_FALSE(MonoBitmapFromPng(good).Block.empty());
    std::string badCrc = good;
    badCrc[good.size() / 2] ^= 0x55; // inside the compressed data
    struct TCase {
        const char* name;
        std::string bytes;
    };
    // Offset 33 is the end of the IHDR chunk (the 8-byte signature plus a 25-byte chunk), and the
    // last 12 bytes are the IEND chunk, which has no data.
    const TCase cases[] = {
        { "empty", "" },
        { "signature only", good.substr(0, 8) },
        { "header only", good.substr(0, 33) },
        { "cut in the data", good.substr(0, good.size() / 2) },
        { "no end chunk", good.substr(0, good.size() - 12) },
        { "damaged data", badCrc },
        { "not a png", "GIF89a this is not a PNG at all" },
        { "zero width", ZeroWidthPng() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMonoBitmapLoad load = MonoBitmapFromPng(c.bytes);
        EXPECT_TRUE(load.Block.empty());
        EXPECT_EQ(load.ErrorKey, "MsgImgNotPng");
        EXPECT_FALSE(TPngPicture::Decode(c.bytes).has_value());
    }
    // Every truncation of a valid file is refused cleanly, and said to be no PNG.
    for (size_t n = 0; n < good.size(); ++n) {
        // Even a file missing only part of IEND is refused, so a bitmap is produced only once
        // decoding reaches the end chunk.
        TMonoBitmapLoad load = MonoBitmapFromPng(good.substr(0, n));
        EXPECT_TRUE(load.Block.empty()) << n;
        EXPECT_EQ(load.ErrorKey, "MsgImgNotPng") << n;
    }
}

// Damaged files of every kind are refused or decoded, never crash (run under the
// sanitizers in the core build). Chunk CRCs are checked, so most flips are refused.
TEST(MonoBitmap, MutatedPngNeverCrashes)
{
    std::string good = GoodPng();
    // A fixed seed makes the mutations the same on every run.
    std::mt19937 random(20240521);
    size_t decoded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        TMonoBitmapLoad load = MonoBitmapFromPng(bytes);
        if (!load.Block.empty()) {
            ++decoded;
            // A mutated file that still decodes keeps the 20 x 12 size from its header: 9 + 4 + 36
            // bytes.
            EXPECT_EQ(load.Block.size(), 9 + 4 + 3 * 12u);
        }
    }
    // At least one mutation must be refused.
    EXPECT_LT(decoded, 3000u);
}

TEST(MonoBitmap, LoadFromFile)
{
    TTempFolder dir("brenn-bitmap-");
    ASSERT_TRUE(dir.Ok());
    std::string png = BlackWhitePng(10, 2, [](uint32_t x, uint32_t) { return x == 0; });
    std::string file = dir.FilePath("picture.png");
    ASSERT_TRUE(WriteFileAtomically(file, png));
    // Only x = 0 is dark, so each row is 0x01 0x00.
    EXPECT_EQ(LoadMonoBitmap(file).Block, Block({ 0x00, 0x0A, 0x00, 0x02, 0x01, 0x00, 0x01, 0x00 }));
    EXPECT_EQ(LoadMonoBitmap(file).ErrorKey, "");
    // A missing file, a folder and an empty path all give MsgImgNotFound rather than a PNG error.
    for (const std::string& name : { dir.FilePath("missing.png"), dir.Path() /* a folder */, std::string() }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(LoadMonoBitmap(name).Block.empty());
        EXPECT_EQ(LoadMonoBitmap(name).ErrorKey, "MsgImgNotFound");
    }
    const std::string gif = dir.FilePath("renamed.png");
    // GIF bytes under a .png name: the contents decide, so the error is MsgImgNotPng.
    ASSERT_TRUE(WriteFileAtomically(gif, std::string("GIF89a\x0A\x00\x02\x00\x80\x00\x00", 13)));
    EXPECT_TRUE(LoadMonoBitmap(gif).Block.empty());
    EXPECT_EQ(LoadMonoBitmap(gif).ErrorKey, "MsgImgNotPng");
}

TEST(MonoBitmap, WriteMonoBitmapRefusesUnrepresentableSizes)
{
    std::optional<TPngPicture> wide = TPngPicture::FromRgb(0x10000, 1, std::vector<uint8_t>(0x10000 * 3, 0));
    ASSERT_TRUE(wide.has_value());
    // The header stores the width in two bytes, so a width of 65536 cannot be written and the
    // result is empty.
    EXPECT_TRUE(WriteMonoBitmap(*wide).empty());
    // FromRgb refuses a zero width, and a sample count other than width x height x 3; a 2 x 1
    // picture needs 6 bytes, not 3.
    EXPECT_FALSE(TPngPicture::FromRgb(0, 1, {}).has_value());
    EXPECT_FALSE(TPngPicture::FromRgb(2, 1, { 1, 2, 3 }).has_value());
}

} // namespace
