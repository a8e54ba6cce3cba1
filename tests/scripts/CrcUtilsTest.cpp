/*
 * Tests a numbered catalogue of checksums and CRCs. CrcCalc computes the value of the row at an
 * index over a byte range, CrcCalcAppend appends that value to a buffer, and CrcOfString works on
 * text. Each row carries a name and a Check value computed over CrcCheckText. Indexes past the
 * catalogue return 0xFFFFFFFF and leave the buffer unchanged.
 */
#include "scripts/CrcUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

std::vector<uint8_t> Bytes(const std::string& text)
{
    // Copies the characters as raw bytes for CrcCalcAppend.
    return { text.begin(), text.end() };
}

uint32_t Calc(uint8_t index, const std::string& text)
{
    // Adapts text to CrcCalc by passing its bytes and length.
    return CrcCalc(index, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace

// Every row that has a reference value reproduces it over "123456789".
TEST(CrcCatalogue, CheckValuesOfEveryRow)
{
    int checked = 0;
    for (size_t i = 0; i < CrcCount; ++i) {
        const TCRCDesc& d = CrcCatalogue[i];
        if (i == 0 || i == 1 || i == 10 || i == 30)
            continue; // sums, XOR and kermit-FFFF have no reference value
        SCOPED_TRACE(d.Name);
        EXPECT_EQ(Calc(uint8_t(i), CrcCheckText), d.Check);
        ++checked;
    }
    // The 40 checked rows plus the four skipped ones mean the catalogue is expected to hold 44
    // rows, which matches index 44 being rejected further down.
    EXPECT_EQ(checked, 40);
}

TEST(CrcCatalogue, NamedResults)
{
    struct TCase {
        uint8_t Index;
        const char* Text;
        uint32_t Want;
    };
    const TCase cases[] = {
        { 34, "123456789", 0xCBF43926 },
        { 34, "abc", 0x352441C2 },
        { 29, "123456789", 0x8921 },
        { 15, "123456789", 0x82EA },
        { 41, "123456789", 0x340BC6D9 },
        { 43, "123456789", 0x340BC6D9 },
        { 0, "123456789", 0xDD },
        { 1, "123456789", 0x31 },
        { 10, "123456789", 0x01DD },
        { 0, "", 0x00 },
        // Published CRC-32 of an empty input and kermit-FFFF (init FFFF, swapped) over one byte.
        { 34, "", 0x00000000 },
        { 36, "abc", 0x364B3FB7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(CrcCatalogue[c.Index].Name) + " over \"" + c.Text + "\"");
        EXPECT_EQ(Calc(c.Index, c.Text), c.Want);
    }
}

TEST(CrcCatalogue, SumsWrapAround)
{
    // 300 bytes of 0xFF sum to 76500, which is 0xD4 in 8 bits and 0x2AD4 in 16 bits.
    const std::string data(300, '\xFF');
    EXPECT_EQ(Calc(0, data), (300u * 255u) & 0xFFu);
    EXPECT_EQ(Calc(10, data), (300u * 255u) & 0xFFFFu);
    EXPECT_EQ(Calc(1, data), 0x00u); // an even count of equal bytes cancels out
    EXPECT_EQ(Calc(1, data + "\x5A"), 0x5Au ^ 0x00u);
}

TEST(CrcCatalogue, SecondCallReusesTheTable)
{
    // Repeated calls on the same row must give the same value, and the check value must still hold
    // after other input has been processed.
    for (uint8_t index : { 2, 11, 31, 34, 35 }) {
        const uint32_t first = Calc(index, "The quick brown fox");
        EXPECT_EQ(Calc(index, "The quick brown fox"), first) << CrcCatalogue[index].Name;
        EXPECT_EQ(Calc(index, CrcCheckText), CrcCatalogue[index].Check) << CrcCatalogue[index].Name;
    }
}

TEST(CrcCatalogue, AppendWritesWidthBytesLeastSignificantFirst)
{
    struct TCase {
        uint8_t Index;
        std::vector<uint8_t> Tail;
    };
    // The CRC-32 value 0xCBF43926 is appended as 26 39 F4 CB, and the length of each tail equals
    // the width of its row in bytes.
    const TCase cases[] = {
        { 34, { 0x26, 0x39, 0xF4, 0xCB } }, // CRC-32
        { 29, { 0x21, 0x89 } }, // kermit, already swapped
        { 31, { 0x02, 0xCF, 0x21 } }, // crc24
        { 2, { 0xF4 } }, // crc8
        { 0, { 0xDD } }, // 8-bit sum
        { 1, { 0x31 } }, // XOR
        { 10, { 0x01, 0xDD } }, // 16-bit sum: high byte first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CrcCatalogue[c.Index].Name);
        auto data = Bytes(CrcCheckText);
        CrcCalcAppend(c.Index, data);
        ASSERT_EQ(data.size(), 9 + c.Tail.size());
        EXPECT_EQ(std::vector<uint8_t>(data.begin() + 9, data.end()), c.Tail);
    }
}

TEST(CrcCatalogue, AppendedCrc32LeavesTheKnownResidue)
{
    // A message followed by its reflected CRC-32 has the fixed residue 0x2144DF1C.
    auto data = Bytes("any message at all");
    CrcCalcAppend(34, data);
    EXPECT_EQ(CrcCalc(34, data.data(), data.size()), 0x2144DF1Cu);
}

TEST(CrcCatalogue, UnknownIndexFails)
{
    // Both 44 and 255 lie outside the catalogue.
    EXPECT_EQ(Calc(44, "abc"), 0xFFFFFFFFu);
    EXPECT_EQ(Calc(255, "abc"), 0xFFFFFFFFu);
    auto data = Bytes("abc");
    EXPECT_EQ(CrcCalcAppend(200, data), 0xFFFFFFFFu);
    EXPECT_EQ(data.size(), 3u);
}

TEST(CrcOfString, TextsAndEmpty)
{
    EXPECT_EQ(CrcOfString("123456789"), 0xCBF43926u);
    EXPECT_EQ(CrcOfString("abc"), 0x352441C2u);
    // The empty string gives 0xFFFFFFFF here, unlike the CRC-32 row over empty input, which gives
    // 0.
    EXPECT_EQ(CrcOfString(""), 0xFFFFFFFFu);
    // The CR byte takes part in the value, so different line endings change the result.
    EXPECT_NE(CrcOfString("line\r\n"), CrcOfString("line\n"));
}
