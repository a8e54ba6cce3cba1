#include "tools/HexImageFuzzCheck.h"
#include "toolcore/HexImage.h"
#include "toolcore/OadImage.h"
#include "toolcore/ToolFile.h"
#include "toolcore/ZigbeeOtaFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace
{

// Bitwise CRC-32 (reflected 0x04C11DB7), written apart from the tool's zlib call.
uint32_t ReferenceCrc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16
        | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

std::filesystem::path MakeTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "brenn-toolcore-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

std::string ReadText(const std::filesystem::path& path)
{
    std::optional<std::vector<uint8_t>> bytes = ReadToolFile(path.string());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

struct THexCase {
    const char* name;
    const char* text;
    size_t errorLine; // 0: parses
    uint32_t address; // checked byte when it parses
    int value; // -1: unset
};

const THexCase kHexCases[] = {
    { "data and eof", ":0400100001020304E2\n:00000001FF\n", 0, 0x12, 3 },
    { "crlf and lower case", ":04001000aabbccddde\r\n:00000001ff\r\n", 0, 0x13, 0xDD },
    { "linear extension", ":020000040001F9\n:0100020055A8\n:00000001FF\n", 0, 0x10002, 0x55 },
    { "segment extension", ":020000021000EC\n:0100020055A8\n:00000001FF\n", 0, 0x10002, 0x55 },
    { "unset address", ":0100020055A8\n:00000001FF\n", 0, 0x0003, -1 },
    { "segment offset wraps", ":020000020000FC\n:02FFFF00AABB9B\n:00000001FF\n", 0, 0x0000, 0xBB },
    { "linear offset runs on", ":02FFFF00AABB9B\n:00000001FF\n", 0, 0x10000, 0xBB },
    { "start records ignored", ":0400000300001234B3\n:0400000500001234B1\n:00000001FF\n", 0, 0, -1 },
    { "blank lines skipped", "\n:0100020055A8\n\n:00000001FF\n", 0, 0x0002, 0x55 },
    { "lines after eof ignored", ":00000001FF\nnot hex\n", 0, 0, -1 },
    { "bad checksum", ":0100020055A8\n:0100030055A8\n:00000001FF\n", 2, 0, -1 },
    { "missing eof", ":0100020055A8\n", 1, 0, -1 },
    { "no colon", "0100020055A8\n:00000001FF\n", 1, 0, -1 },
    { "bad digit", ":01000200G5A8\n:00000001FF\n", 1, 0, -1 },
    { "count mismatch", ":0200020055A7\n:00000001FF\n", 1, 0, -1 },
    { "unknown type", ":0000000BF5\n:00000001FF\n", 1, 0, -1 },
    { "conflicting overlap", ":0100020055A8\n:0100020056A7\n:00000001FF\n", 2, 0, -1 },
    { "same value twice is fine", ":0100020055A8\n:0100020055A8\n:00000001FF\n", 0, 2, 0x55 },
};

TEST(HexImage, ParseTable)
{
    for (const auto& c : kHexCases) {
        SCOPED_TRACE(c.name);
        THexReadError error;
        std::optional<THexImage> image = THexImage::Parse(c.text, &error);
        if (c.errorLine != 0) {
            ASSERT_FALSE(image.has_value());
            EXPECT_EQ(error.Line, c.errorLine);
            EXPECT_FALSE(error.Reason.empty());
            continue;
        }
        ASSERT_TRUE(image.has_value()) << error.Reason << " at line " << error.Line;
        std::optional<uint8_t> got = image->Get(c.address);
        if (c.value < 0)
            EXPECT_FALSE(got.has_value());
        else
            EXPECT_EQ(got, std::optional<uint8_t>(static_cast<uint8_t>(c.value)));
    }
}

THexImage SparseImage()
{
    THexImage image;
    for (uint32_t i = 0; i < 300; ++i)
        image.Set(i, static_cast<uint8_t>(i * 7));
    for (uint32_t a = 0xFFF5; a < 0x10013; ++a) // crosses a 64 KiB boundary
        image.Set(a, static_cast<uint8_t>(a));
    image.SetBytes(0x56000, { 0xDE, 0xAD, 0xBE, 0xEF });
    return image;
}

TEST(HexImage, WriteReadRoundTrip)
{
    THexImage image = SparseImage();
    std::string text = image.ToIntelHex();
    std::optional<THexImage> back = THexImage::Parse(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->MinAddress(), 0u);
    EXPECT_EQ(back->MaxAddress(), 0x56003u);
    EXPECT_EQ(back->Bytes(0, 0x56003, 0x11), image.Bytes(0, 0x56003, 0x11));
    EXPECT_FALSE(back->Get(300).has_value());
    // Records hold at most 16 bytes and none crosses the 64 KiB boundary.
    EXPECT_NE(text.find(":0B"
                        "FFF500"),
        std::string::npos);
    EXPECT_NE(text.find(":020000040001F9\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 13), ":00000001FF\r\n");
}

TEST(HexImage, RangesAndFill)
{
    THexImage image = SparseImage();
    EXPECT_EQ(image.MaxAddressBelow(0x56000), std::optional<uint32_t>(0x10012));
    EXPECT_EQ(image.MaxAddressBelow(0), std::nullopt);
    std::vector<uint8_t> cut = image.Bytes(298, 301, 0xFF);
    EXPECT_EQ(cut, (std::vector<uint8_t> { static_cast<uint8_t>(298 * 7), static_cast<uint8_t>(299 * 7), 0xFF, 0xFF }));
    EXPECT_TRUE(image.Bytes(5, 4, 0).empty());
    EXPECT_TRUE(THexImage().Empty());
}

// srec_cat (Debian srecord) must accept what we write and read back the same bytes.
TEST(HexImage, SrecCatAcceptsOurHex)
{
    std::filesystem::path dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    THexImage image = SparseImage();
    std::string hexFile = (dir / "ours.hex").string();
    std::string text = image.ToIntelHex();
    ASSERT_TRUE(WriteToolFile(hexFile, std::vector<uint8_t>(text.begin(), text.end())));

    std::string again = (dir / "again.hex").string();
    std::string command
        = "srec_cat '" + hexFile + "' -intel -o '" + again + "' -intel > '" + (dir / "log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "log");
    THexReadError error;
    std::optional<THexImage> back = THexImage::Parse(ReadText(again), &error);
    ASSERT_TRUE(back.has_value()) << error.Reason << " at line " << error.Line;
    EXPECT_EQ(back->Bytes(0, 0x56003, 0x11), image.Bytes(0, 0x56003, 0x11));

    THexImage dense;
    for (uint32_t i = 0; i < 1000; ++i)
        dense.Set(i, static_cast<uint8_t>(i ^ 0x5A));
    text = dense.ToIntelHex(32);
    ASSERT_TRUE(WriteToolFile(hexFile, std::vector<uint8_t>(text.begin(), text.end())));
    std::string binFile = (dir / "dense.bin").string();
    command = "srec_cat '" + hexFile + "' -intel -o '" + binFile + "' -binary > '" + (dir / "log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "log");
    EXPECT_EQ(ReadToolFile(binFile), dense.Bytes(0, 999, 0));
    std::filesystem::remove_all(dir);
}

// Damaged HEX text is refused or read, never crashes (run under the sanitizers in
// the core build).
TEST(HexImage, MutatedTextNeverCrashes)
{
    std::string good = SparseImage().ToIntelHex();
    const char alphabet[] = "0123456789ABCDEF:\r\n x";
    std::mt19937 random(77);
    size_t refused = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string text = good;
        int flips = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < flips; ++i)
            text[random() % text.size()] = alphabet[random() % (sizeof(alphabet) - 1)];
        if (random() % 4 == 0)
            text.resize(random() % text.size());
        THexReadError error;
        std::optional<THexImage> image = THexImage::Parse(text, &error);
        if (!image) {
            ++refused;
            EXPECT_GE(error.Line, 1u);
        }
    }
    EXPECT_GT(refused, 1000u);
}

// A random HEX text: records of every type (mostly data) with addresses that overlap, wrap and
// cross 64 KiB, proper checksums, mixed line ends; then sometimes damaged by a few edits.
std::string RandomHexText(std::mt19937& random)
{
    auto pick = [&random](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    auto record = [](uint8_t type, uint16_t offset, const std::vector<uint8_t>& data) {
        char buffer[16];
        unsigned sum = static_cast<unsigned>(data.size()) + (offset >> 8) + (offset & 0xFF) + type;
        std::string line = ":";
        std::snprintf(buffer, sizeof buffer, "%02X%04X%02X", static_cast<unsigned>(data.size()), offset, type);
        line += buffer;
        for (uint8_t b : data) {
            std::snprintf(buffer, sizeof buffer, "%02X", b);
            line += buffer;
            sum += b;
        }
        std::snprintf(buffer, sizeof buffer, "%02X", (0x100 - sum % 0x100) % 0x100);
        return line + buffer;
    };
    std::string text;
    const uint32_t records = 1 + pick(12);
    for (uint32_t r = 0; r < records; ++r) {
        const uint32_t kind = pick(20);
        uint8_t type = 0;
        std::vector<uint8_t> data;
        uint16_t offset = static_cast<uint16_t>(pick(4) == 0 ? 0xFFF0 + pick(16) : pick(48));
        if (kind < 13) {
            data.resize(pick(20));
            for (uint8_t& b : data)
                b = static_cast<uint8_t>(pick(3)); // few values: overlaps often agree
        } else if (kind < 15) {
            type = 4;
            data = { static_cast<uint8_t>(pick(4) == 0 ? 0xFF : 0), static_cast<uint8_t>(pick(3)) };
            offset = 0;
        } else if (kind < 17) {
            type = 2;
            data = { static_cast<uint8_t>(pick(2) ? 0xF0 : 0), static_cast<uint8_t>(pick(256)) };
            offset = 0;
        } else if (kind < 19) {
            type = pick(2) ? 3 : 5;
            data.resize(pick(5) == 0 ? 3 : 4, 0x12);
        } else {
            type = static_cast<uint8_t>(pick(8));
            data.resize(pick(5));
        }
        text += record(type, offset, data);
        text += std::string(pick(3) == 0 ? pick(3) : 0, pick(2) ? ' ' : '\t');
        text += pick(2) ? "\r\n" : "\n";
        if (pick(10) == 0)
            text += "\n";
    }
    if (pick(8) != 0)
        text += ":00000001FF" + std::string(pick(2) ? "\r\n" : "");
    if (pick(6) == 0)
        text += "\nafter the end\n";
    const char alphabet[] = "0123456789ABCDEFabcdef:\r\n \tx";
    const uint32_t edits = pick(3) == 0 ? 1 + pick(3) : 0;
    for (uint32_t e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = pick(static_cast<uint32_t>(text.size()));
        switch (pick(3)) {
        case 0:
            text[at] = alphabet[pick(sizeof alphabet - 1)];
            break;
        case 1:
            text.erase(at, 1);
            break;
        default:
            text.insert(at, 1, alphabet[pick(sizeof alphabet - 1)]);
        }
    }
    return text;
}

// The fuzz entry's check as a unit test: the tools' reader agrees with a plain reference reader
// on what it accepts, where it refuses and every byte it reads.
TEST(HexImage, AgreesWithAReferenceReader)
{
    for (const auto& c : kHexCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckHexImageInput(c.text), "");
    }
    EXPECT_EQ(CheckHexImageInput(SparseImage().ToIntelHex()), "");
    std::mt19937 random(2026);
    size_t accepted = 0;
    const int rounds = 20000;
    for (int round = 0; round < rounds; ++round) {
        const std::string text = RandomHexText(random);
        const std::string problem = CheckHexImageInput(text);
        ASSERT_EQ(problem, "") << "input:\n" << text;
        accepted += THexImage::Parse(text).has_value();
    }
    // Both outcomes are well covered.
    EXPECT_GT(accepted, size_t(rounds / 10));
    EXPECT_LT(accepted, size_t(rounds * 9 / 10));
}

struct TBootCase {
    uint32_t highest;
    std::optional<uint32_t> want;
};

const TBootCase kBootCases[] = {
    { 0x00000, 0x56000 },
    { 0x57FFF, 0x56000 },
    { 0x58000, 0xAE000 },
    { 0xAFFFF, 0xAE000 },
    { 0xB0000, std::nullopt },
};

TEST(OadImage, BootloaderStart)
{
    for (const auto& c : kBootCases) {
        SCOPED_TRACE(c.highest);
        EXPECT_EQ(OadBootloaderStart(c.highest), c.want);
    }
}

std::vector<uint8_t> Header(uint32_t endAddress)
{
    std::vector<uint8_t> h(OadHeaderSize, 0xFF);
    const char id[] = "CC26x2R1";
    std::copy(id, id + 8, h.begin());
    h[12] = 3;
    h[13] = 1;
    h[18] = 0;
    for (int i = 0; i < 4; ++i)
        h[36 + i] = static_cast<uint8_t>(endAddress >> (8 * i));
    h[40] = 44;
    h[41] = 0;
    return h;
}

struct TOadCase {
    const char* name;
    uint32_t recordedEnd; // header's end-address field
    uint32_t wantEnd;
};

const TOadCase kOadCases[] = {
    { "end from the data, bootloader page left out", OadUnsetWord, 0x2FFF },
    { "end recorded in the header", 0x3FFF, 0x3FFF },
    { "recorded end inside the bootloader page is not trusted", 0x56010, 0x2FFF },
    { "recorded end before the header's end is not trusted", 0x0010, 0x2FFF },
};

TEST(OadImage, CutAndFill)
{
    for (const auto& c : kOadCases) {
        SCOPED_TRACE(c.name);
        THexImage hex;
        hex.SetBytes(0, Header(c.recordedEnd));
        for (uint32_t a = 0x100; a < 0x3000; ++a)
            if (a < 0x1000 || a >= 0x1100) // a gap the tool fills with 0xFF
                hex.Set(a, static_cast<uint8_t>(a * 31));
        hex.SetBytes(0x57FA8, { 1, 2, 3, 4 }); // configuration area in the bootloader's page

        std::string error;
        std::optional<std::vector<uint8_t>> image = MakeOadImage(hex, 7, &error);
        ASSERT_TRUE(image.has_value()) << error;
        ASSERT_EQ(image->size(), c.wantEnd + 1);
        EXPECT_EQ(U32At(*image, OadLengthOffset), c.wantEnd + 1);
        EXPECT_EQ(U32At(*image, OadEndAddressOffset), c.wantEnd);
        EXPECT_EQ((*image)[OadImageTypeOffset], 7);
        EXPECT_EQ(U32At(*image, OadCrcOffset), ReferenceCrc32(image->data() + 12, image->size() - 12));
        EXPECT_EQ((*image)[0x1000], 0xFF);
        EXPECT_EQ((*image)[0x2FFF], static_cast<uint8_t>(0x2FFF * 31));
        EXPECT_EQ(std::string(image->begin(), image->begin() + 8), "CC26x2R1");
    }
}

// A firmware the program saved names its chip in the extended block's image type: the cut
// follows that chip's flash, and data the chip cannot hold is refused with its address.
TEST(OadImage, CutFollowsTheChipTheImageNames)
{
    struct TCase {
        const char* name;
        int chip; // image type in the extended block; -1: no block
        uint32_t last; // highest address of the code
        uint32_t wantEnd; // 0: refused
        const char* wantReason;
    };
    const TCase cases[] = {
        { "P7 code above 344 KiB is kept whole", 10, 0x56FFF, 0x56FFF, "" },
        { "P7 code up to below its bootloader page", 10, 0xADFFF, 0xADFFF, "" },
        { "P7 code over its bootloader page", 10, 0xAE010, 0, "data at 0x000AE000 lies in the bootloader's flash page" },
        { "R1 code over its bootloader page", 7, 0x56FFF, 0, "data at 0x00056000 lies in the bootloader's flash page" },
        { "R1 code beyond its flash", 7, 0x5FFFF, 0, "data at 0x00056000 lies in the bootloader's flash page" },
        { "a blank block names no chip: the page is guessed", -1, 0x56FFF, 0x55FFF, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THexImage hex;
        hex.SetBytes(0, Header(OadUnsetWord));
        for (uint32_t a = 0x100; a <= c.last; ++a)
            hex.Set(a, static_cast<uint8_t>(a * 31));
        std::string block = "ZORVSIGN3";
        const uint16_t type = c.chip < 0 ? 0xFFFF : static_cast<uint16_t>(c.chip);
        block += std::string { '\xBF', '\xFB', static_cast<char>(type & 0xFF), static_cast<char>(type >> 8) };
        hex.SetBytes(0x200, std::vector<uint8_t>(block.begin(), block.end()));

        std::string error;
        std::optional<std::vector<uint8_t>> image = MakeOadImage(hex, 7, &error, OadFlashOfImage(hex));
        if (c.wantEnd == 0) {
            EXPECT_FALSE(image.has_value());
            EXPECT_NE(error.find(c.wantReason), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(image.has_value()) << error;
        EXPECT_EQ(image->size(), c.wantEnd + 1);
        EXPECT_EQ(U32At(*image, OadEndAddressOffset), c.wantEnd);
        EXPECT_EQ(image->back(), static_cast<uint8_t>(c.wantEnd * 31));
    }
    // Beyond the flash of a P7 itself.
    THexImage far;
    far.SetBytes(0, Header(OadUnsetWord));
    far.SetBytes(0x200, { 'Z', 'O', 'R', 'V', 'S', 'I', 'G', 'N', '3', 0xBF, 0xFB, 10, 0 });
    far.Set(0xB0004, 1);
    std::string error;
    EXPECT_FALSE(MakeOadImage(far, 7, &error, OadFlashOfImage(far)).has_value());
    EXPECT_EQ(error, "data at 0x000B0004 lies beyond the chip's flash, which ends at 0x000AFFFF");
}

TEST(HexImage, FindAndMinAddressFrom)
{
    THexImage hex;
    hex.SetBytes(0xFFFC, { 'A', 'B', 'C', 'D', 'E', 'F' }); // across a page and 64 KiB
    hex.SetBytes(0x20000, { 'A', 'B', 'X' });
    hex.SetBytes(0x20004, { 'C' }); // a hole breaks a run
    EXPECT_EQ(hex.Find("CDE"), 0xFFFEu);
    EXPECT_EQ(hex.Find("ABX"), 0x20000u);
    EXPECT_EQ(hex.Find("XC"), std::nullopt);
    EXPECT_EQ(hex.Find(""), std::nullopt);
    EXPECT_EQ(hex.MinAddressFrom(0x10000), 0x10000u);
    EXPECT_EQ(hex.MinAddressFrom(0x10002), 0x20000u);
    EXPECT_EQ(hex.MinAddressFrom(0x20005), std::nullopt);
    EXPECT_EQ(hex.MinAddressFrom(0x100000000ull), std::nullopt);
}

TEST(OadImage, Refusals)
{
    std::string error;
    EXPECT_FALSE(MakeOadImage(THexImage(), 7, &error).has_value());
    EXPECT_FALSE(error.empty());

    THexImage huge;
    huge.SetBytes(0, Header(OadUnsetWord));
    huge.Set(0x02000000, 1); // beyond every flash size: the image would be 32 MiB
    error.clear();
    EXPECT_FALSE(MakeOadImage(huge, 7, &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(ZigbeeOtaFile, Layout)
{
    TOtaFileInfo info;
    info.ManufacturerCode = 0xFBBF;
    info.ImageType = 0x0009;
    info.FileVersion = 0x20190621;
    info.HeaderString = "test";
    std::vector<uint8_t> payload = { 1, 2, 3, 4, 5 };
    std::optional<std::vector<uint8_t>> file = BuildZigbeeOtaFile(info, payload);
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->size(), 56u + 6 + 5);
    EXPECT_EQ(U32At(*file, 0), 0x0BEEF11Eu);
    EXPECT_EQ((*file)[4] | (*file)[5] << 8, 0x0100);
    EXPECT_EQ((*file)[6] | (*file)[7] << 8, 56);
    EXPECT_EQ((*file)[10] | (*file)[11] << 8, 0xFBBF);
    EXPECT_EQ((*file)[12] | (*file)[13] << 8, 0x0009);
    EXPECT_EQ(U32At(*file, 14), 0x20190621u);
    EXPECT_EQ(std::string(file->begin() + 20, file->begin() + 24), "test");
    EXPECT_EQ((*file)[24], 0);
    EXPECT_EQ(U32At(*file, 52), 67u);
    EXPECT_EQ((*file)[56] | (*file)[57] << 8, 0x0000);
    EXPECT_EQ(U32At(*file, 58), 5u);
    EXPECT_EQ(std::vector<uint8_t>(file->begin() + 62, file->end()), payload);
}

struct TNameCase {
    uint16_t manufacturer;
    uint16_t type;
    uint32_t version;
    const char* want;
};

const TNameCase kNameCases[] = {
    { 0xFBBF, 0x0009, 0x20190621, "FBBF-0009-20190621.zigbee" },
    { 0x0001, 0x000A, 0x0000ABCD, "0001-000A-0000ABCD.zigbee" },
};

TEST(ZigbeeOtaFile, FileName)
{
    for (const auto& c : kNameCases) {
        TOtaFileInfo info;
        info.ManufacturerCode = c.manufacturer;
        info.ImageType = c.type;
        info.FileVersion = c.version;
        EXPECT_EQ(ZigbeeOtaFileName(info), c.want);
    }
}

TEST(ToolFile, WriteReplacesWholeFileAndLeavesNoTemporary)
{
    std::filesystem::path dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    std::string path = (dir / "out.bin").string();
    ASSERT_TRUE(WriteToolFile(path, { 1, 2, 3, 4, 5, 6 }));
    ASSERT_TRUE(WriteToolFile(path, { 9, 8 }));
    EXPECT_EQ(ReadToolFile(path), (std::vector<uint8_t> { 9, 8 }));
    EXPECT_FALSE(WriteToolFile((dir / "missing" / "out.bin").string(), { 1 }));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    EXPECT_FALSE(ReadToolFile((dir / "nothing").string()).has_value());
    std::filesystem::remove_all(dir);
}

} // namespace
