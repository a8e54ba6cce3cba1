#include "config/ConfigReader.h"
#include "config/ConfigReaderFuzzCheck.h"
#include "config/FirmwareBlocks.h"
#include "config/HexPatcher.h"
#include "config/Tables.h"
#include "fixtures/TemplateGenerator.h"
#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace
{

using R = TDeviceConfig;

// A record with every kind of byte, zero runs included.
TDeviceConfig SampleRecord()
{
    TDeviceConfig record;
    for (int i = 0; i < R::Size; ++i)
        record.SetU8(i, (i / 16) % 3 == 1 ? 0 : uint8_t(i * 37 + 11));
    return record;
}

TExtendedConfig SampleExtended()
{
    TExtendedConfig extended;
    for (int i = 0; i < TExtendedConfig::Size; ++i)
        extended.SetU8(i, uint8_t(0xA0 + i));
    return extended;
}

std::vector<std::string> ImageWithBlock(std::span<const uint8_t> content)
{
    TTemplateImage image;
    image.Fill(100).Raw("DEDURUVO1").Raw(content).Raw("ZORVSIGN2").Fill(40);
    return ToIntelHex(image);
}

bool HasArea(const TTemplateFixture& f, const char* start)
{
    for (const auto& area : f.Areas)
        if (area.first == start)
            return true;
    return false;
}

TEST(ConfigReader, RecordPatchedIntoEveryTemplateReadsBack)
{
    const TDeviceConfig record = SampleRecord();
    const TExtendedConfig extended = SampleExtended();
    int read = 0;
    for (TTemplateFixture f : WellFormedTemplates()) {
        if (!HasArea(f, "DEDURUVO1"))
            continue;
        SCOPED_TRACE(f.Name);
        ASSERT_TRUE(HexPatchBlock(f.Lines, MarkerMainStart, MarkerMainEnd, MakeMainBlock(record)));
        const bool withExtended = HasArea(f, "ZORVSIGN3");
        if (withExtended) {
            ASSERT_TRUE(HexPatchBlock(f.Lines, MarkerExtendedStart, MarkerExtendedEnd, MakeExtendedBlock(extended)));
        }
        TDeviceConfig back;
        TExtendedConfig backExtended;
        back.SetU8(0, 0x55);
        backExtended.SetU8(0, 0x55);
        ASSERT_TRUE(ReadDeviceConfig(f.Lines, back, nullptr, &backExtended));
        EXPECT_EQ(back, record);
        EXPECT_EQ(backExtended, withExtended ? extended : TExtendedConfig());
        ++read;
    }
    EXPECT_GE(read, 4);
}

TEST(ConfigReader, NotAConfiguration)
{
    std::vector<uint8_t> wrongSize(100, 0x11);
    TTemplateImage noMarkers;
    noMarkers.Fill(600);
    TTemplateImage noEnd;
    noEnd.Fill(50).Raw("DEDURUVO1").Fill(500);
    struct {
        const char* Name;
        std::vector<std::string> Lines;
    } cases[] { { "no markers", ToIntelHex(noMarkers) }, { "no end marker", ToIntelHex(noEnd) },
        { "block of 100 bytes", ImageWithBlock(wrongSize) },
        { "block of 438 bytes", ImageWithBlock(std::vector<uint8_t>(438, 1)) }, { "empty", {} } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDeviceConfig record = SampleRecord();
        TSblInfo sbl { 7, 7 };
        TExtendedConfig extended = SampleExtended();
        EXPECT_FALSE(ReadDeviceConfig(c.Lines, record, &sbl, &extended));
        EXPECT_EQ(record, TDeviceConfig());
        EXPECT_EQ(sbl, (TSblInfo { 0, 0 }));
        EXPECT_EQ(extended, TExtendedConfig());
    }
}

TEST(ConfigReader, ExtendedBlockOfAnotherSizeReadsAsZero)
{
    TTemplateImage image;
    std::vector<uint8_t> record(R::Size, 0x21);
    std::vector<uint8_t> shortExtended(28, 0x33);
    image.Fill(20).Raw("DEDURUVO1").Raw(record).Raw("ZORVSIGN2").Raw("ZORVSIGN3").Raw(shortExtended).Raw("ZORVSIGN4");
    TDeviceConfig back;
    TExtendedConfig extended = SampleExtended();
    EXPECT_TRUE(ReadDeviceConfig(ToIntelHex(image), back, nullptr, &extended));
    EXPECT_EQ(extended, TExtendedConfig());
}

TEST(ConfigReader, DigitsThatAreNotHexReadAsZero)
{
    std::vector<uint8_t> content(R::Size, 0x42);
    std::vector<std::string> lines = ImageWithBlock(content);
    // Spoil one data digit pair of a record that lies inside the block.
    std::string& line = lines[10];
    line.replace(9, 2, "G7");
    TDeviceConfig back;
    ASSERT_TRUE(ReadDeviceConfig(lines, back));
    int zeros = 0;
    for (int i = 0; i < R::Size; ++i)
        zeros += back.U8(i) == 0;
    EXPECT_EQ(zeros, 1);
}

// A record line with an odd number of digits inside the record's block would be
// read half a byte off: the file is no configuration.
TEST(ConfigReader, OddDigitRecordInTheBlockIsNoConfiguration)
{
    TTemplateFixture f = MakeCc2530RouterTemplate();
    ASSERT_TRUE(HexPatchBlock(f.Lines, MarkerMainStart, MarkerMainEnd, MakeMainBlock(SampleRecord())));
    // The main area starts at image offset 0x107 (line 17); one digit moves from line 20 to line 25.
    std::vector<std::string> lines = f.Lines;
    lines[20].erase(9 + 6, 1);
    lines[25].insert(9 + 6, 1, '0');
    TDeviceConfig record = SampleRecord();
    EXPECT_FALSE(ReadDeviceConfig(lines, record));
    EXPECT_EQ(record, TDeviceConfig());

    TTempFolder folder("readerodd");
    ASSERT_TRUE(folder.Ok());
    const std::string path = folder.FilePath("fw.hex");
    ASSERT_TRUE(WriteFileAtomically(path, HexJoinLines(lines)));
    EXPECT_FALSE(ReadDeviceConfigFile(path, record));
    // The same file without the damage reads.
    ASSERT_TRUE(WriteFileAtomically(path, HexJoinLines(f.Lines)));
    EXPECT_TRUE(ReadDeviceConfigFile(path, record));
    EXPECT_EQ(record, SampleRecord());
}

// The older layouts as their tables give them: where each part lies in the source.
struct TLegacy {
    size_t Size;
    size_t OutPins, OutPinCount, InPins, InPinCount, Masks, Led, Flags;
    size_t OutFn, OutFnCount, InFn, InFnCount;
    int Interval, Identity, SlotsA, SlotsB, Links, Chip; // -1: not in this layout
    bool OldLedBit;
};

const TLegacy Legacy[] {
    { 17, 0, 5, 5, 4, 9, 15, 16, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, true },
    { 116, 0, 8, 8, 4, 12, 18, 19, 20, 8, 28, 4, 32, 34, -1, -1, -1, -1, true },
    { 234, 0, 8, 8, 2, 10, 16, 17, 18, 8, 26, 4, 30, 32, 114, 154, 194, -1, true },
    { 248, 0, 8, 8, 8, 16, 22, 23, 24, 8, 32, 8, 40, 42, 124, 164, 204, 244, false },
};

std::vector<uint8_t> LegacySource(size_t size, uint8_t flags)
{
    std::vector<uint8_t> source(size);
    for (size_t i = 0; i < size; ++i)
        source[i] = uint8_t(i * 5 + 1);
    for (const TLegacy& l : Legacy)
        if (l.Size == size)
            source[l.Flags] = flags;
    return source;
}

// The record the table says a source upgrades to, built field by field.
TDeviceConfig ExpectedUpgrade(const TLegacy& l, const std::vector<uint8_t>& s)
{
    TDeviceConfig r;
    auto copy = [&](int to, size_t from, size_t count) {
        for (size_t i = 0; i < count; ++i)
            r.SetU8(to + int(i), s[from + i]);
    };
    copy(R::OutputPins, l.OutPins, l.OutPinCount);
    copy(R::InputPins, l.InPins, l.InPinCount);
    for (int m = 0; m < 6; ++m)
        r.SetU16(R::OutputStateMask + 2 * m, s[l.Masks + size_t(m)]);
    uint8_t led = s[l.Led];
    uint8_t flags = s[l.Flags];
    if (l.OldLedBit && (flags & 1))
        led |= 0x40;
    if (l.OldLedBit)
        flags &= 0xFE;
    r.SetU8(R::LedPin, led);
    r.SetU16(R::Flags, flags);
    copy(R::OutputFunctions, l.OutFn, l.OutFnCount);
    copy(R::InputFunctions, l.InFn, l.InFnCount);
    if (l.Interval >= 0)
        copy(R::ReportInterval, size_t(l.Interval), 2);
    if (l.Identity >= 0)
        copy(R::NetworkKeyLength, size_t(l.Identity), 82);
    if (l.SlotsA >= 0) {
        copy(R::ParamSlotA, size_t(l.SlotsA), 40);
        copy(R::ParamSlotB, size_t(l.SlotsB), 40);
        copy(R::LinkSlots, size_t(l.Links), 40);
    }
    if (l.Chip >= 0)
        copy(R::ChipByte, size_t(l.Chip), 4);
    if (l.Size == 17) {
        r.SetU8(R::DateCode, 10);
        const char* date = "2018-01-01";
        for (int i = 0; i < 10; ++i)
            r.SetU8(R::DateCode + 1 + i, uint8_t(date[i]));
    }
    return r;
}

TEST(ConfigReader, LegacyLayoutsUpgrade)
{
    for (const TLegacy& l : Legacy)
        for (uint8_t flags : { 0x00, 0x03, 0x82 }) {
            SCOPED_TRACE(testing::Message() << l.Size << " bytes, flags " << int(flags));
            const std::vector<uint8_t> source = LegacySource(l.Size, flags);
            TDeviceConfig back;
            ASSERT_TRUE(ReadDeviceConfig(ImageWithBlock(source), back));
            EXPECT_EQ(back, ExpectedUpgrade(l, source));
        }
}

TEST(ConfigReader, LegacyEdgeCases)
{
    // 17 bytes, flags 0x03: the old LED-inverted bit moves to the LED pin.
    std::vector<uint8_t> s17 = LegacySource(17, 0x03);
    s17[15] = 0x85;
    TDeviceConfig r;
    UpgradeConfig17(r, s17);
    EXPECT_EQ(r.U8(R::LedPin), 0xC5);
    EXPECT_EQ(r.U16(R::Flags), 0x0002);
    EXPECT_EQ(r.U8(R::DateCode), 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.Bytes()[R::DateCode + 1]), 10), "2018-01-01");
    EXPECT_EQ(r.U16(R::ReportInterval), 0);
    EXPECT_EQ(r.U8(R::OutputFunctions), 0);
    EXPECT_EQ(r.U8(R::ModelId), 0);

    // 248 bytes, flags 0x03: copied as they are.
    std::vector<uint8_t> s248 = LegacySource(248, 0x03);
    s248[22] = 0x85;
    UpgradeConfig248(r, s248);
    EXPECT_EQ(r.U8(R::LedPin), 0x85);
    EXPECT_EQ(r.U16(R::Flags), 0x0003);

    // 234 bytes: slots of outputs 1..8 only.
    UpgradeConfig234(r, LegacySource(234, 0));
    for (int i = 0; i < 16; ++i)
        for (int array : { R::ParamSlotA, R::ParamSlotB, R::LinkSlots }) {
            bool any = false;
            for (int b = 0; b < R::SlotSize; ++b)
                any = any || r.U8(R::Slot(array, i) + b) != 0;
            EXPECT_EQ(any, i < 8) << "slot " << i << " of array " << array;
        }

    // A source shorter than its layout upgrades to nothing.
    r.SetU8(0, 9);
    UpgradeConfig116(r, LegacySource(17, 0));
    EXPECT_EQ(r, TDeviceConfig());

    std::array<uint16_t, 6> words {};
    const uint8_t bytes[6] { 1, 0x80, 0xFF, 0, 7, 9 };
    CopyBytesToWords(words, std::span<const uint8_t, 6>(bytes));
    EXPECT_EQ(words, (std::array<uint16_t, 6> { 1, 0x80, 0xFF, 0, 7, 9 }));
}

std::string ActivatedSblLine(const TSblSign& sign, const std::string& pinDigits)
{
    std::string body = std::string(sign.Head) + pinDigits + std::string(sign.Tail);
    char checksum[3];
    std::snprintf(checksum, sizeof checksum, "%02X", HexRecordChecksum(body));
    return ":" + body + checksum;
}

TEST(ConfigReader, SblSignature)
{
    TTemplateFixture f = MakeCc2530RouterTemplate();
    auto withLine = [&](const std::string& from, const std::string& to) {
        std::vector<std::string> lines = f.Lines;
        for (std::string& line : lines)
            if (line == from)
                line = to;
        return lines;
    };
    const std::string original(FixtureSblLine);
    struct {
        const char* Name;
        std::vector<std::string> Lines;
        TSblInfo Want;
    } cases[] {
        { "not activated", f.Lines, { 0, 0 } },
        { "activated on pin byte 0x84", withLine(original, ActivatedSblLine(SblSigns[2], "84")), { 1, 0x84 } },
        { "activated with the first signature", withLine(original, ActivatedSblLine(SblSigns[0], "15")), { 1, 0x15 } },
        { "banked signature", withLine(original, ActivatedSblLine(SblSigns[1], "9C")), { 1, 0x9C } },
        { "pin byte not hex", withLine(original, ActivatedSblLine(SblSigns[2], "ZZ")), { 1, 0 } },
        { "tail differs", withLine(original, ":107FD800C584FEC5FFFFFFFF00FFFFFF00C5C5FE00"), { 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ReadSblInfo(c.Lines), c.Want);
        TDeviceConfig record;
        TSblInfo sbl { 9, 9 };
        ReadDeviceConfig(c.Lines, record, &sbl);
        EXPECT_EQ(sbl, c.Want);
    }
    // The program's own activation is found again.
    std::vector<std::string> lines = f.Lines;
    ASSERT_TRUE(HexPatchSblPin(lines, 0x84));
    EXPECT_EQ(ReadSblInfo(lines), (TSblInfo { 1, 0x04 }));
}

// A file read whole finds the SBL line as its lines do, whatever its line ends,
// also where the pin byte and the tail run over a line end.
TEST(ConfigReader, SblInFileTextAsInItsLines)
{
    TTemplateFixture f = MakeCc2530RouterTemplate();
    const std::string original(FixtureSblLine);
    const std::string head = ":" + std::string(SblSigns[2].Head);
    const std::string tail(SblSigns[2].Tail);
    struct {
        const char* Name;
        std::vector<std::string> Extra; // lines in place of the SBL line
        bool Last; // they end the file (no end-of-file record)
        TSblInfo Want;
    } cases[] {
        { "whole line", { ActivatedSblLine(SblSigns[2], "84") }, false, { 1, 0x84 } },
        { "line ends before the pin byte", { head, "84" + tail }, false, { 0, 0 } },
        { "line ends in the pin byte", { head + "8", tail }, false, { 1, 0 } },
        { "line ends after the pin byte", { head + "84", tail }, false, { 0, 0 } },
        { "last line ends in the pin byte", { head + "8" }, true, { 0, 0 } },
        { "last line is the whole line", { ActivatedSblLine(SblSigns[2], "84") }, true, { 1, 0x84 } },
    };
    const char* ends[] { "\r\n", "\n", "\r" };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (const std::string& line : f.Lines)
            if (line != original && !(c.Last && line == ":00000001FF"))
                lines.push_back(line);
        lines.insert(c.Last ? lines.end() : lines.end() - 1, c.Extra.begin(), c.Extra.end());
        ASSERT_EQ(ReadSblInfo(lines), c.Want) << c.Name;
        for (const char* end : ends)
            for (bool last : { true, false }) {
                SCOPED_TRACE(std::string(c.Name) + (last ? ", line end at the end" : ", none at the end"));
                std::string text;
                for (const std::string& line : lines)
                    text += line + end;
                if (!last)
                    text.resize(text.size() - std::strlen(end));
                EXPECT_EQ(ReadSblInfo(THexText(text)), c.Want) << int(end[0]);
            }
    }
}

} // namespace

namespace
{

// Damaged files read as "no configuration" or as some record, never crash: lines
// cut, digits changed and markers moved at random (a fixed seed).
TEST(ConfigReader, DamagedLinesNeverCrash)
{
    TTemplateFixture f = MakeCc26xxTemplate();
    ASSERT_TRUE(HexPatchBlock(f.Lines, MarkerMainStart, MarkerMainEnd, MakeMainBlock(SampleRecord())));
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    const char alphabet[] = "0123456789ABCDEFxZ:";
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> lines = f.Lines;
        for (int k = 0; k < 20; ++k) {
            std::string& line = lines[next() % lines.size()];
            switch (next() % 3) {
            case 0:
                line.resize(next() % (line.size() + 1));
                break;
            case 1:
                if (!line.empty())
                    line[next() % line.size()] = alphabet[next() % (sizeof alphabet - 1)];
                break;
            default:
                line.insert(next() % (line.size() + 1), BytesToHex(std::string_view("ZORVSIGN2")));
                break;
            }
        }
        ASSERT_EQ(CheckConfigReaderLines(lines), "") << "round " << round;
    }
}

// A record before the main area that sets the area's first addresses to other values (the
// save's template check refuses such a file; the patcher alone must still keep it readable):
// it is not taken for a repeat of the area, stays as it is, and the patched record reads back.
TEST(ConfigReader, ARecordThatContradictsTheAreaIsLeftAlone)
{
    TTemplateFixture f = MakeCc2530RouterTemplate();
    const std::string markerStart = BytesToHex(std::string_view(MarkerMainStart).substr(0, 3));
    auto area = std::find_if(f.Lines.begin(), f.Lines.end(),
        [&markerStart](const std::string& line) { return line.find(markerStart, 9) != std::string::npos; });
    ASSERT_NE(area, f.Lines.end());
    std::string other = area->substr(0, 9) + std::string(area->size() - 11, 'F');
    const uint8_t sum = HexRecordChecksum(std::string_view(other).substr(1));
    other += BytesToHex(std::span<const uint8_t>(&sum, 1));
    std::vector<std::string> lines = f.Lines;
    lines.insert(lines.begin() + 1, other);
    EXPECT_EQ(CheckConfigReaderLines(lines), "");
}

// The same damage in whole texts with every kind of line end: a text read whole
// reads and patches as its lines do.
TEST(ConfigReader, DamagedTextsReadAsTheirLines)
{
    TTemplateFixture f = MakeCc2530RouterTemplate();
    ASSERT_TRUE(HexPatchBlock(f.Lines, MarkerMainStart, MarkerMainEnd, MakeMainBlock(SampleRecord())));
    ASSERT_TRUE(HexPatchSblPin(f.Lines, 0x84));
    uint32_t seed = 4242;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    const char alphabet[] = "0123456789ABCDEFxZ:\r\n";
    const char* ends[] { "\r\n", "\n", "\r", "\n\r", "" };
    for (int round = 0; round < 150; ++round) {
        std::vector<std::string> lines = f.Lines;
        for (int k = 0; k < 6; ++k) {
            std::string& line = lines[next() % lines.size()];
            if (!line.empty())
                line[next() % line.size()] = alphabet[next() % (sizeof alphabet - 1)];
        }
        std::string text;
        for (const std::string& line : lines)
            text += line + ends[next() % 4];
        if (next() % 2)
            text += ends[next() % 5];
        ASSERT_EQ(CheckConfigReaderInput(text), "") << "round " << round;
    }
}

} // namespace

namespace
{

TEST(ConfigReader, FromAHexFile)
{
    TTemplateFixture f = MakeCc2530RouterTemplate();
    ASSERT_TRUE(HexPatchBlock(f.Lines, MarkerMainStart, MarkerMainEnd, MakeMainBlock(SampleRecord())));
    TTempFolder folder("readerfile");
    ASSERT_TRUE(folder.Ok());
    const std::string path = folder.FilePath("fw.hex");
    ASSERT_TRUE(WriteFileAtomically(path, HexJoinLines(f.Lines)));
    TDeviceConfig record;
    EXPECT_TRUE(ReadDeviceConfigFile(path, record));
    EXPECT_EQ(record, SampleRecord());
    TSblInfo sbl { 1, 1 };
    EXPECT_FALSE(ReadDeviceConfigFile(folder.FilePath("missing.hex"), record, &sbl));
    EXPECT_EQ(record, TDeviceConfig());
    EXPECT_EQ(sbl, (TSblInfo { 0, 0 }));
}

} // namespace
