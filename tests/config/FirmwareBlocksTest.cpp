/*
 * Checks the byte layout of the firmware blocks built from configuration records. Each block is a
 * nine-character start marker followed by a payload; every block except the bitmap block also ends
 * with a nine-character end marker. The description block additionally pads its text to a fixed
 * limit and reports whether lines were dropped. DescriptionLimit supplies that limit from a chip
 * index and a second argument.
 */
#include "config/FirmwareBlocks.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Copies n bytes starting at `from` as characters, so marker text can be compared as a string; the
// caller must keep from + n inside the vector.
std::string Text(const std::vector<uint8_t>& bytes, size_t from, size_t n)
{
    return std::string(bytes.begin() + long(from), bytes.begin() + long(from + n));
}

} // namespace

TEST(FirmwareBlocks, MainExtendedAndFlashPinBlocks)
{
    TDeviceConfig record = TDeviceConfig::WithDefaults();
    record.SetU8(TDeviceConfig::ChipByte, 0x89);
    auto main = MakeMainBlock(record);
    // 457 = a 9-byte start marker + a 439-byte record + a 9-byte end marker, so the end marker
    // starts at offset 448.
    ASSERT_EQ(main.size(), 457u);
    EXPECT_EQ(Text(main, 0, 9), "DEDURUVO1");
    EXPECT_EQ(Text(main, 448, 9), "ZORVSIGN2");
    // Payload offsets count from after the start marker. The chip byte set above lands at record
    // offset 403, while offset 98 keeps a value from WithDefaults.
    EXPECT_EQ(main[9 + 403], 0x89);
    EXPECT_EQ(main[9 + 98], 0xBF);

    TExtendedConfig ext;
    ext.SetU16(TExtendedConfig::ManufacturerId, 0x1234);
    // Extended bytes 12..16 become 0xEC..0xF0, the range the flash pin block copies out below.
    // Byte 17 lies outside that range and must not appear in it.
    for (int i = 12; i <= 16; ++i)
        ext.SetU8(i, uint8_t(0xE0 + i));
    ext.SetU8(17, 0x77);
    auto extended = MakeExtendedBlock(ext);
    // 47 = 9 + 29 + 9. The manufacturer id is stored low byte first, so 0x1234 appears as 0x34
    // followed by 0x12.
    ASSERT_EQ(extended.size(), 47u);
    EXPECT_EQ(Text(extended, 0, 9), "ZORVSIGN3");
    EXPECT_EQ(Text(extended, 38, 9), "ZORVSIGN4");
    EXPECT_EQ(extended[9], 0x34);
    EXPECT_EQ(extended[10], 0x12);

    auto flash = MakeFlashPinBlock(ext);
    ASSERT_EQ(flash.size(), 23u);
    EXPECT_EQ(Text(flash, 0, 9), "ZORVSIGN5");
    // Flash pin i comes from extended byte 12 + i, so its value is 0xE0 + 12 + i = 0xEC + i.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(flash[size_t(9 + i)], 0xEC + i);
    EXPECT_EQ(Text(flash, 14, 9), "ZORVSIGN6");
}

TEST(FirmwareBlocks, BitmapBlockHasNoEndMarker)
{
    // 15 bytes = the 9-byte marker + the six input bytes, with no end marker after them. Input
    // byte 4 (0xAA) therefore sits at 9 + 4 = 13.
    auto block = MakeBitmapBlock({ 0, 8, 0, 2, 0xAA, 0x55 });
    ASSERT_EQ(block.size(), 15u);
    EXPECT_EQ(Text(block, 0, 9), "ZORVSIGN9");
    EXPECT_EQ(block[13], 0xAA);
}

TEST(FirmwareBlocks, DescriptionLimit)
{
    // Chip indices 0, 6 and 12 give 128 and index 7 gives 210; a nonzero second argument raises
    // index 0 to 210 as well.
    EXPECT_EQ(DescriptionLimit(0, 0), 128);
    EXPECT_EQ(DescriptionLimit(6, 0), 128);
    EXPECT_EQ(DescriptionLimit(0, 1), 210);
    EXPECT_EQ(DescriptionLimit(7, 0), 210);
    EXPECT_EQ(DescriptionLimit(12, 0), 128);
}

TEST(FirmwareBlocks, DescriptionLinesUpToTheLimit)
{
    struct TCase {
        const char* What;
        std::vector<std::string> Lines;
        int Limit;
        std::string WantText;
        bool Truncated;
    };
    const std::string a100(100, 'a');
    const std::string b27(27, 'b');
    // Lines are joined by one CR, so 100 + 1 + 27 = 128 fits exactly, while 28 b's make 129 and
    // drop that line. Once a line is dropped, all later lines go too: "d" would fit at 102 but is
    // still dropped. A character outside Latin-1 becomes '?', and é becomes its single byte.
    const TCase cases[] {
        { "exactly 128", { a100, b27 }, 128, a100 + "\r" + b27, false },
        { "one more drops the last line", { a100, b27 + "b" }, 128, a100, true },
        { "a dropped line ends the collection", { a100, std::string(40, 'c'), "d" }, 128, a100, true },
        { "first line too long", { std::string(129, 'x') }, 128, "", true },
        { "none", {}, 210, "", false },
        { "non-Latin-1 becomes ?", { "\xE2\x82\xAC\xC3\xA9" }, 210, "?\xE9", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        auto block = MakeDescriptionBlock(c.Lines, c.Limit);
        EXPECT_EQ(block.Text, c.WantText);
        EXPECT_EQ(block.Truncated, c.Truncated);
        // The block always has the full size 9 + 1 + limit + 9, whatever the text length: start
        // marker, length byte, text zero-padded up to the limit, end marker.
        ASSERT_EQ(block.Bytes.size(), size_t(9 + 1 + c.Limit + 9));
        EXPECT_EQ(Text(block.Bytes, 0, 9), "ZORVSIGN7");
        EXPECT_EQ(block.Bytes[9], c.WantText.size());
        EXPECT_EQ(Text(block.Bytes, 10, c.WantText.size()), c.WantText);
        for (size_t i = 10 + c.WantText.size(); i < size_t(10 + c.Limit); ++i)
            EXPECT_EQ(block.Bytes[i], 0) << i;
        EXPECT_EQ(Text(block.Bytes, size_t(10 + c.Limit), 9), "ZORVSIGN8");
    }
}
