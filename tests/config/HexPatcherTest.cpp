#include "config/HexPatcher.h"
#include "config/FakeConfigForm.h"
#include "config/FirmwareBlocks.h"
#include "config/RecordBuilder.h"
#include "config/Tables.h"
#include "fixtures/TemplateGenerator.h"
#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using TLines = std::vector<std::string>;

// A block for an area of `content` bytes between the markers: start marker,
// varied bytes, and the end marker when the block carries its own.
std::vector<uint8_t> BlockFor(const std::string& start, const std::string& end, size_t content, bool ownEnd = true)
{
    std::vector<uint8_t> block(start.begin(), start.end());
    for (size_t i = 0; i < content; ++i)
        block.push_back(uint8_t(i * 37 + 11));
    if (ownEnd)
        block.insert(block.end(), end.begin(), end.end());
    return block;
}

std::string Hex(std::span<const uint8_t> bytes)
{
    return BytesToHex(bytes);
}

size_t AreaContent(const std::string& start)
{
    if (start == "DEDURUVO1")
        return 439;
    if (start == "ZORVSIGN3")
        return 29;
    if (start == "ZORVSIGN5")
        return 5;
    return 0; // description and bitmap areas: asked from the template
}

// Checks what the writer promises of every line: a data record whose data
// field matches its length, with a correct checksum (computed independently).
void ExpectWellFormedRecords(const TLines& lines)
{
    for (const auto& line : lines) {
        SCOPED_TRACE(line);
        ASSERT_GE(line.size(), 11u);
        ASSERT_EQ(line[0], ':');
        size_t length = std::stoul(line.substr(1, 2), nullptr, 16);
        EXPECT_EQ(line.size(), 11 + 2 * length);
        std::string body = line.substr(1, line.size() - 3);
        EXPECT_EQ(std::stoul(line.substr(line.size() - 2), nullptr, 16), FixtureChecksum(body));
    }
}

// Lines whose header (length, address, type) or count changed.
void ExpectSameShape(const TLines& before, const TLines& after)
{
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].substr(0, 9), after[i].substr(0, 9)) << i;
        EXPECT_EQ(before[i].size(), after[i].size()) << i;
    }
}

std::string MarkerHex(const std::string& marker)
{
    return BytesToHex(marker);
}

// Bytes whose hex spelling holds `marker`'s spelling one digit off a byte boundary.
std::vector<uint8_t> OddSpelling(const std::string& marker)
{
    std::string digits = "0" + MarkerHex(marker) + "0";
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(uint8_t(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

} // namespace

TEST(HexPatcher, RecordChecksum)
{
    struct TCase {
        const char* Body;
        uint8_t Want;
    };
    const TCase cases[] {
        { "107FD800FFFFFF00FFFFFFFF00FFFFFF00C5C5FF", 0x1A },
        { "10FFD800FFFFFF00FFFFFFFF00FFFFFF00C5C5FF", 0x9A },
        { "107FD800FFFFFFC5FFFFFFFF00FFFFFF00C5C5FF", 0x55 },
        { "00000001", 0xFF },
        { "", 0x00 },
        { "0200000400", 0xFA },
        { "02000004001", 0xFA }, // trailing odd digit ignored
        { "0200000400ZZ", 0xFA }, // unparsable pair counts 0
        { "107fd800ffffff00ffffffff00ffffff00c5c5ff", 0x1A },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Body);
        EXPECT_EQ(HexRecordChecksum(c.Body), c.Want);
    }
    // The activated SBL record is summed over all 20 bytes of header and data.
    for (int pin = 0; pin < 64; ++pin) {
        std::string body
            = "107FD800C5" + BytesToHex(std::vector<uint8_t> { uint8_t(pin) }) + "FEC5FFFFFFFF00FFFFFF00C5C5FF";
        EXPECT_EQ(HexRecordChecksum(body), FixtureChecksum(body)) << pin;
    }
}

TEST(HexPatcher, SmallHelpers)
{
    EXPECT_EQ(HexRecordData(":0200000400FFFB"), "0200000400FF");
    EXPECT_EQ(HexRecordData(":1"), "");
    EXPECT_EQ(BytesToHex(std::string_view("DEDURUVO1")), "444544555255564F31");
    const uint8_t raw[] { 0x00, 0xAB, 0x7F };
    EXPECT_EQ(BytesToHex(raw), "00AB7F");
    EXPECT_EQ(BytesToString(raw), std::string("\x00\xAB\x7F", 3));
}

// Any record type counts; the length decides how many digits a record has.
TEST(HexPatcher, WhichLinesAreRecords)
{
    const struct {
        const char* Line;
        bool Want;
    } cases[] = {
        { ":00000001FF", true },
        { ":0200000400FFFB", true },
        { ":0200000400fffb", true },
        { ":00000001FF \t", true },
        { ":0000", false },
        { ":01000000FF", false },
        { ":0200000400FFFB00", false },
        { ":02000004G0FFFB", false },
        { "00000001FF", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexIsRecord(c.Line), c.Want) << c.Line;
}

TEST(HexPatcher, LineEnds)
{
    struct TCase {
        const char* What;
        std::string Text;
        TLines Want;
    };
    const TCase cases[] {
        { "CR LF", "a\r\nb\r\n", { "a", "b" } },
        { "LF", "a\nb", { "a", "b" } },
        { "CR", "a\rb\r", { "a", "b" } },
        { "mixed with an empty line", "a\r\n\nb\rc", { "a", "", "b", "c" } },
        { "empty", "", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(HexSplitLines(c.Text), c.Want);
    }
    EXPECT_EQ(HexJoinLines({ "a", "b" }), "a\r\nb\r\n");
}

TEST(HexPatcher, GeneratedTemplatesAreWellFormed)
{
    for (const auto& f : WellFormedTemplates()) {
        SCOPED_TRACE(f.Name);
        ExpectWellFormedRecords(f.Lines);
        for (const auto& [start, end] : f.Areas) {
            std::string content = HexReadBetweenMarkers(f.Lines, MarkerHex(start), MarkerHex(end));
            EXPECT_FALSE(content.empty()) << start;
            EXPECT_EQ(content.find_first_not_of('F'), std::string::npos) << start;
        }
    }
}

TEST(HexPatcher, PatchThenReadGivesTheBlockBack)
{
    for (const auto& f : WellFormedTemplates()) {
        for (const auto& [start, end] : f.Areas) {
            SCOPED_TRACE(f.Name + " " + start);
            TLines lines = f.Lines;
            const size_t areaDigits = HexReadBetweenMarkers(lines, MarkerHex(start), MarkerHex(end)).size();
            const bool bitmap = start == "ZORVSIGN9";
            const size_t content = AreaContent(start) ? AreaContent(start) : areaDigits / 2;
            auto block = BlockFor(start, end, content, !bitmap);

            THexPatchError error = THexPatchError::MalformedRecord;
            ASSERT_TRUE(HexPatchBlock(lines, start, end, block, &error));
            EXPECT_EQ(error, THexPatchError::None);
            ExpectWellFormedRecords(lines);
            ExpectSameShape(f.Lines, lines);

            const size_t ownMarkers = bitmap ? 9 : 18;
            std::string back = HexReadBetweenMarkers(lines, MarkerHex(start), MarkerHex(end));
            EXPECT_EQ(back.size(), 2 * (block.size() - ownMarkers));
            EXPECT_EQ(back, Hex(std::span(block).subspan(9, block.size() - ownMarkers)));

            // Every other area is left as it was.
            for (const auto& [otherStart, otherEnd] : f.Areas) {
                if (otherStart != start) {
                    EXPECT_EQ(HexReadBetweenMarkers(lines, MarkerHex(otherStart), MarkerHex(otherEnd)),
                        HexReadBetweenMarkers(f.Lines, MarkerHex(otherStart), MarkerHex(otherEnd)));
                }
            }
        }
    }
}

TEST(HexPatcher, MainRecordRoundTrip)
{
    TDeviceConfig record = TDeviceConfig::WithDefaults();
    for (int i = 0; i < TDeviceConfig::Size; i += 7)
        record.SetU8(i, uint8_t(i));
    for (auto fixture : { MakeCc2530RouterTemplate(), MakeCc26xxTemplate(), MakeSplitMarkerTemplate(),
             MakeMidRecordTemplate(), MakeShortRecordTemplate() }) {
        SCOPED_TRACE(fixture.Name);
        TLines lines = fixture.Lines;
        ASSERT_TRUE(HexPatchBlock(lines, MarkerMainStart, MarkerMainEnd, MakeMainBlock(record)));
        std::string back = HexReadBetweenMarkers(lines, MarkerHex("DEDURUVO1"), MarkerHex("ZORVSIGN2"));
        EXPECT_EQ(back.size(), 2u * 439);
        EXPECT_EQ(back, BytesToHex(record.Bytes()));
    }
}

TEST(HexPatcher, SplitMarkerIsWrittenFromItsFirstByte)
{
    auto f = MakeSplitMarkerTemplate();
    TLines lines = f.Lines;
    auto block = BlockFor("DEDURUVO1", "ZORVSIGN2", 439);
    ASSERT_TRUE(HexPatchBlock(lines, "DEDURUVO1", "ZORVSIGN2", block));
    // Line 0 is the address record; the marker starts at byte 11 of the fourth data record.
    const std::string& first = lines[4];
    EXPECT_EQ(first.substr(0, 9 + 22), f.Lines[4].substr(0, 9 + 22));
    EXPECT_EQ(first.substr(9 + 22, 10), MarkerHex("DEDUR"));
    EXPECT_EQ(lines[5].substr(9, 8), MarkerHex("UVO1"));
}

TEST(HexPatcher, BlockStartingMidRecordKeepsTheBytesAround)
{
    auto f = MakeMidRecordTemplate();
    TLines lines = f.Lines;
    auto block = BlockFor("DEDURUVO1", "ZORVSIGN2", 439);
    ASSERT_TRUE(HexPatchBlock(lines, "DEDURUVO1", "ZORVSIGN2", block));
    // The area starts at image offset 39: record 3 (line 3) from byte 7 on.
    EXPECT_EQ(lines[3].substr(0, 9 + 14), f.Lines[3].substr(0, 9 + 14));
    // The block ends at offset 39 + 457 = 496, the end of record 30; record 31 stays.
    EXPECT_EQ(lines[32], f.Lines[32]);
    size_t changed = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        changed += lines[i] != f.Lines[i];
    // Records 3..30 change; record 2 holds only filler and the start marker, rewritten unchanged.
    EXPECT_EQ(changed, 28u);
}

TEST(HexPatcher, LastTouchedRecordKeepsItsFormerTail)
{
    // A 47-byte extended block over an area starting at byte 3 of a record ends at byte 2 of the
    // fourth record: that record keeps its last 13 bytes.
    TTemplateImage image;
    image.Fill(3).Area("ZORVSIGN3", 29, "ZORVSIGN4").Fill(13);
    TLines original = ToIntelHex(image);
    TLines lines = original;
    auto block = BlockFor("ZORVSIGN3", "ZORVSIGN4", 29);
    ASSERT_TRUE(HexPatchBlock(lines, "ZORVSIGN3", "ZORVSIGN4", block));
    ASSERT_EQ(lines.size(), 6u); // address record, 4 data records, end of file
    EXPECT_EQ(lines[4].substr(9 + 4, 26), original[4].substr(9 + 4, 26));
    ExpectWellFormedRecords(lines);
}

// Mend: only data records take part; a record keeps its own length.
TEST(HexPatcher, ShortRecordKeepsItsLength)
{
    auto f = MakeShortRecordTemplate();
    TLines lines = f.Lines;
    auto block = BlockFor("DEDURUVO1", "ZORVSIGN2", 439);
    ASSERT_TRUE(HexPatchBlock(lines, "DEDURUVO1", "ZORVSIGN2", block));
    ExpectWellFormedRecords(lines);
    ExpectSameShape(f.Lines, lines);
    EXPECT_EQ(HexReadBetweenMarkers(lines, MarkerHex("DEDURUVO1"), MarkerHex("ZORVSIGN2")),
        Hex(std::span(block).subspan(9, 439)));
}

TEST(HexPatcher, AddressRecordIsNeverReadAsData)
{
    auto f = MakeAddressRecordInAreaTemplate();
    std::string content = HexReadBetweenMarkers(f.Lines, MarkerHex("DEDURUVO1"), MarkerHex("ZORVSIGN2"));
    EXPECT_EQ(content, std::string(2 * 439, 'F'));
}

TEST(HexPatcher, MalformedTemplatesFailAndChangeNothing)
{
    struct TCase {
        TTemplateFixture Fixture;
        std::string Start;
        std::string End;
        size_t Content;
        bool OwnEnd;
        THexPatchError Want;
    };
    const TCase cases[] {
        { MakeEndMarkerTooCloseTemplate(), "DEDURUVO1", "ZORVSIGN2", 439, true, THexPatchError::EndMarkerTooClose },
        { MakeSmallBitmapAreaTemplate(), "ZORVSIGN9", "ZORVSIGNA", 101, false, THexPatchError::EndMarkerTooClose },
        { MakeSmallBitmapAreaTemplate(), "ZORVSIGN9", "ZORVSIGNA", 1028, false, THexPatchError::EndMarkerTooClose },
        { MakeCc2530RouterTemplate(), "ZORVSIGN3", "ZORVSIGN4", 29, true, THexPatchError::StartMarkerMissing },
        { MakeCc26xxTemplate(), "ZORVSIGN9", "ZORVSIGN8", 100, false, THexPatchError::EndMarkerMissing },
        // A description block for 210 bytes does not fit the 128-byte area of a CC2530 router.
        { MakeCc2530RouterTemplate(), "ZORVSIGN7", "ZORVSIGN8", 211, true, THexPatchError::EndMarkerTooClose },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fixture.Name + " " + c.Start + " " + std::to_string(c.Content));
        TLines lines = c.Fixture.Lines;
        THexPatchError error = THexPatchError::None;
        EXPECT_FALSE(HexPatchBlock(lines, c.Start, c.End, BlockFor(c.Start, c.End, c.Content, c.OwnEnd), &error));
        EXPECT_EQ(error, c.Want);
        EXPECT_EQ(lines, c.Fixture.Lines);
    }
}

// A record the writer rewrites must be hex throughout, or its new checksum would
// be computed over digits no reader can take: a non-hex digit in the header or in
// the data it keeps refuses the block like any other malformed record. Digits the
// block overwrites do not matter.
TEST(HexPatcher, NonHexDigitsInRewrittenRecords)
{
    // The main area starts at image offset 39 (line 3, byte 7); image byte b lies in line 1 + b / 16.
    struct TCase {
        const char* What;
        size_t Line;
        size_t Digit; // position in the line
        size_t Content; // bytes between the block's markers (none at its end when not 439)
        THexPatchError Want;
    };
    const TCase cases[] {
        { "address of a record inside the block", 10, 4, 439, THexPatchError::MalformedRecord },
        { "address of the record holding the start marker", 3, 6, 439, THexPatchError::MalformedRecord },
        { "data kept before the start marker", 3, 9 + 3, 439, THexPatchError::MalformedRecord },
        // 9 + 401 bytes from offset 39 end at offset 449, one byte into line 29.
        { "data kept after the block", 29, 9 + 2 * 3, 401, THexPatchError::MalformedRecord },
        { "data the block overwrites", 10, 9 + 5, 439, THexPatchError::None },
        { "address of a record after the block", 33, 4, 439, THexPatchError::None },
    };
    const auto fixture = MakeMidRecordTemplate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TLines lines = fixture.Lines;
        lines[c.Line][c.Digit] = 'G';
        const TLines before = lines;
        THexPatchError error = THexPatchError::StartMarkerMissing;
        const auto block = BlockFor("DEDURUVO1", "ZORVSIGN2", c.Content, c.Content == 439);
        const bool written = HexPatchBlock(lines, "DEDURUVO1", "ZORVSIGN2", block, &error);
        EXPECT_EQ(error, c.Want);
        EXPECT_EQ(written, c.Want == THexPatchError::None);
        if (!written) {
            EXPECT_EQ(lines, before);
        }
    }
}

// A data record with an odd number of digits shifts every digit after it by half
// a byte: the reader refuses a block that such a record touches, as the writer does.
TEST(HexPatcher, OddDigitRecordInABlockIsRefusedByReaderAndWriter)
{
    struct TCase {
        const char* What;
        size_t ShortLine; // loses a data digit
        size_t LongLine; // gains one, after its data
        THexPatchError Want;
    };
    const TCase cases[] {
        { "both inside the block", 10, 14, THexPatchError::MalformedRecord },
        { "the record holding the end marker", 1, 31, THexPatchError::MalformedRecord },
        { "both before the block", 1, 2, THexPatchError::None },
    };
    const auto fixture = MakeMidRecordTemplate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TLines lines = fixture.Lines;
        lines[c.ShortLine].erase(9 + 4, 1);
        lines[c.LongLine].insert(lines[c.LongLine].size() - 2, 1, 'A');
        THexPatchError error = THexPatchError::StartMarkerMissing;
        const std::string read = HexReadBetweenMarkers(lines, MarkerHex("DEDURUVO1"), MarkerHex("ZORVSIGN2"), &error);
        EXPECT_EQ(error, c.Want);
        EXPECT_EQ(read.size(), c.Want == THexPatchError::None ? 2u * 439 : 0u);
        error = THexPatchError::StartMarkerMissing;
        HexPatchBlock(lines, "DEDURUVO1", "ZORVSIGN2", BlockFor("DEDURUVO1", "ZORVSIGN2", 439), &error);
        EXPECT_EQ(error, c.Want);
    }
}

// A straightforward model of locating a block: all data digits joined, the first
// match that starts on a byte boundary of its own record.
class TJoinedModel
{
public:
    explicit TJoinedModel(const TLines& lines)
    {
        for (const auto& line : lines)
            if (line.size() >= 11 && line[0] == ':' && line[7] == '0' && line[8] == '0') {
                FRecords.emplace_back(FDigits.size(), line.size() - 11);
                FDigits += line.substr(9, line.size() - 11);
            }
    }

    std::string Read(const std::string& start, const std::string& end) const
    {
        const size_t s = Find(MarkerHex(start), 0);
        const size_t e = s == std::string::npos ? s : Find(MarkerHex(end), s + 18);
        return e == std::string::npos ? std::string() : FDigits.substr(s + 18, e - s - 18);
    }

private:
    size_t Find(const std::string& pattern, size_t from) const
    {
        for (size_t p = FDigits.find(pattern, from); p != std::string::npos; p = FDigits.find(pattern, p + 1))
            for (const auto& [at, count] : FRecords)
                if (p >= at && p < at + count) {
                    if ((p - at) % 2 == 0)
                        return p;
                    break;
                }
        return std::string::npos;
    }

    std::string FDigits;
    std::vector<std::pair<size_t, size_t>> FRecords;
};

// Large templates are searched piece by piece: markers across the joins of the
// pieces, and spellings off a byte boundary next to them, are found as in the
// whole joined data.
TEST(HexPatcher, LargeTemplatesReadAsTheModel)
{
    int found = 0;
    for (size_t recordSize : { size_t(16), size_t(7) }) {
        for (size_t at = 32700; at < 33000; at += 7) {
            for (bool decoy : { false, true }) {
                TTemplateImage image;
                image.Fill(at);
                if (decoy)
                    image.Raw(OddSpelling("DEDURUVO1")).Raw(OddSpelling("ZORVSIGN2"));
                image.Area("DEDURUVO1", 439, "ZORVSIGN2").Fill(20000);
                THexLayout layout;
                layout.RecordSize = recordSize;
                const TLines lines = ToIntelHex(image, layout);
                SCOPED_TRACE(std::to_string(recordSize) + " " + std::to_string(at) + (decoy ? " decoy" : ""));
                const std::string want = TJoinedModel(lines).Read("DEDURUVO1", "ZORVSIGN2");
                EXPECT_EQ(HexReadBetweenMarkers(lines, MarkerHex("DEDURUVO1"), MarkerHex("ZORVSIGN2")), want);
                found += want.size() == 2 * 439;
            }
        }
    }
    EXPECT_GT(found, 100);
}

// Positions found once are reused only while the blocks written since leave them
// standing: a written block that spells another block's marker, or overwrites one,
// gives the same lines as locating every block afresh.
TEST(HexPatcher, BlocksFoundOnceWriteAsFoundAfresh)
{
    struct TWrite {
        std::string Start;
        std::string End;
        std::vector<uint8_t> Block;
    };
    // Image 1: main area, then extended; image 2: the extended start inside the main area.
    TTemplateImage plain;
    plain.Fill(37).Area("DEDURUVO1", 439, "ZORVSIGN2").Fill(21).Area("ZORVSIGN3", 29, "ZORVSIGN4").Fill(40);
    TTemplateImage nested;
    nested.Fill(37).Raw("DEDURUVO1").Fill(100).Area("ZORVSIGN3", 29, "ZORVSIGN4").Fill(292).Raw("ZORVSIGN2").Fill(60);
    auto mainWith = [](std::string_view spelled, size_t at) {
        auto block = BlockFor("DEDURUVO1", "ZORVSIGN2", 439);
        std::copy(spelled.begin(), spelled.end(), block.begin() + std::ptrdiff_t(9 + at));
        return block;
    };
    const TWrite extended { "ZORVSIGN3", "ZORVSIGN4", BlockFor("ZORVSIGN3", "ZORVSIGN4", 29) };
    const std::vector<uint8_t> odd = OddSpelling("ZORVSIGN3");
    const std::string oddExtendedStart(odd.begin(), odd.end());
    struct TCase {
        const char* What;
        TLines Lines;
        std::vector<TWrite> Writes;
    };
    const TCase cases[] {
        { "apart", ToIntelHex(plain), { { "DEDURUVO1", "ZORVSIGN2", mainWith("", 0) }, extended } },
        { "main spells the extended start", ToIntelHex(plain),
            { { "DEDURUVO1", "ZORVSIGN2", mainWith("ZORVSIGN3", 100) }, extended } },
        { "main spells the extended end", ToIntelHex(plain),
            { { "DEDURUVO1", "ZORVSIGN2", mainWith("ZORVSIGN4", 20) }, extended, extended } },
        { "main spells it off a byte boundary", ToIntelHex(plain),
            { { "DEDURUVO1", "ZORVSIGN2", mainWith(oddExtendedStart, 50) }, extended } },
        { "extended first, then main over it", ToIntelHex(nested),
            { extended, { "DEDURUVO1", "ZORVSIGN2", mainWith("", 0) }, extended } },
        { "main overwrites the extended markers", ToIntelHex(nested),
            { { "DEDURUVO1", "ZORVSIGN2", mainWith("ZORVSIGN3", 200) }, extended } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TLines fresh = c.Lines;
        THexText fromLines(c.Lines);
        THexText fromFile(HexJoinLines(c.Lines));
        const std::string hex[] { MarkerHex("DEDURUVO1"), MarkerHex("ZORVSIGN2"), MarkerHex("ZORVSIGN3"),
            MarkerHex("ZORVSIGN4") };
        const THexText::TMarkerPair pairs[] { { hex[0], hex[1] }, { hex[2], hex[3] } };
        fromLines.FindBlocks(pairs);
        fromFile.FindBlocks(pairs);
        for (const auto& w : c.Writes) {
            THexPatchError want = THexPatchError::None;
            THexPatchError got = THexPatchError::None;
            THexPatchError gotFile = THexPatchError::None;
            const bool ok = HexPatchBlock(fresh, w.Start, w.End, w.Block, &want);
            EXPECT_EQ(fromLines.PatchBlock(w.Start, w.End, w.Block, &got), ok);
            EXPECT_EQ(fromFile.PatchBlock(w.Start, w.End, w.Block, &gotFile), ok);
            EXPECT_EQ(got, want);
            EXPECT_EQ(gotFile, want);
        }
        TLines cached = c.Lines;
        fromLines.StoreWrittenLines(cached);
        EXPECT_EQ(cached, fresh);
        std::string spare;
        EXPECT_EQ(fromFile.SaveText(spare), HexJoinLines(fresh));
        EXPECT_NE(fresh, c.Lines);
        // Putting the lines back restores the text as made.
        fromFile.Revert();
        EXPECT_EQ(fromFile.SaveText(spare), HexJoinLines(c.Lines));
    }
}

// Lower-case digits are Intel HEX too: the areas are found and read, and a rewritten
// record keeps the letter case of its line.
TEST(HexPatcher, LowerCaseTemplateReadsAndWrites)
{
    auto f = MakeLowerCaseTemplate();
    THexPatchError error = THexPatchError::StartMarkerMissing;
    EXPECT_EQ(HexReadBetweenMarkers(f.Lines, MarkerHex("DEDURUVO1"), MarkerHex("ZORVSIGN2"), &error),
        std::string(2 * 439, 'F'));
    EXPECT_EQ(error, THexPatchError::None);

    TLines lines = f.Lines;
    const auto block = BlockFor("DEDURUVO1", "ZORVSIGN2", 439);
    ASSERT_TRUE(HexPatchBlock(lines, "DEDURUVO1", "ZORVSIGN2", block, &error));
    ExpectWellFormedRecords(lines);
    ExpectSameShape(f.Lines, lines);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].find_first_of("ABCDEF"), std::string::npos) << lines[i];
    const auto memory = FixtureMemory(lines);
    const std::vector<int> want(block.begin(), block.end());
    EXPECT_EQ(FixtureBytes(memory, 0x107, block.size()), want);
    EXPECT_EQ(HexReadBetweenMarkers(lines, MarkerHex("DEDURUVO1"), MarkerHex("ZORVSIGN2")),
        Hex(std::span(block).subspan(9, 439)));
}

// Whether a text holds a lower-case letter decides how it is searched. Every byte value at
// every place of an eight-character word and of the tail after the last whole word.
TEST(HexPatcher, LowerCaseLettersAreSeenWhereverTheyStand)
{
    for (size_t length : { 8u, 11u, 16u }) {
        for (size_t at = 0; at < length; ++at) {
            for (int value = 0; value < 256; ++value) {
                std::string text(length, 'F');
                text[at] = char(value);
                const bool lower = value >= 'a' && value <= 'f';
                EXPECT_EQ(THexText(text).HasLowerCaseLetters(), lower) << length << " " << at << " " << value;
            }
        }
    }
    EXPECT_FALSE(THexText(std::string()).HasLowerCaseLetters());
}

// Intel HEX lets records come in any order and leave holes. Inside a marked area the
// records must follow on in address as far as the block reaches, or its bytes would
// land at other addresses than the firmware reads them from: such an area is refused,
// naming the record that does not follow on. Address records inside an area that keep
// the addresses running, as at a 64 KiB boundary, are written across; linear (type 04) and
// segment (type 02) records alike.
TEST(HexPatcher, AreaRecordsMustFollowOnInAddress)
{
    // Main area at 0xFF80 + 0x40 .. : it crosses 0x10000 in record 8 of the area.
    TTemplateImage image(0xFF80);
    image.Fill(0x40).Area("DEDURUVO1", 439, "ZORVSIGN2").Fill(0x40);
    const TLines base = ToIntelHex(image);
    // Lines: 0 address record, 1..4 filler, 5 the marker's record (0xFFC0), 9 the address
    // record of 0x10000, 10 the record at 0x10000.
    ASSERT_EQ(base[9], ":020000040001F9");
    auto swapped = [&base](size_t a, size_t b) {
        TLines lines = base;
        std::swap(lines[a], lines[b]);
        return lines;
    };
    auto without = [&base](size_t a) {
        TLines lines = base;
        lines.erase(lines.begin() + std::ptrdiff_t(a));
        return lines;
    };
    auto jumped = [&base]() {
        TLines lines = base;
        lines[9] = ":020000040002F8"; // the rest of the area moves 64 KiB up
        return lines;
    };
    // The same image through segment records: segment 0x0FF8 (from 0xFF80) and, at 0x10000,
    // segment 0x1000, or segment 0x1001 that moves the rest of the area 16 bytes up.
    THexLayout segmentLayout;
    segmentLayout.SegmentRecords = true;
    segmentLayout.AddressRecordsAt = { 0x80 };
    const TLines segments = ToIntelHex(image, segmentLayout);
    ASSERT_EQ(segments[0], ":020000020FF8F5");
    ASSERT_EQ(segments[9], ":020000021000EC");
    TLines segmentJumped = segments;
    segmentJumped[9] = ":020000021001EB";
    struct TCase {
        const char* What;
        TLines Lines;
        THexPatchError Want;
        THexGap Gap;
    };
    const TCase cases[] {
        { "two records swapped", swapped(6, 7), THexPatchError::AddressGap, { 7, 0xFFE0, 0xFFD0 } },
        { "a record missing: a hole", without(12), THexPatchError::AddressGap, { 13, 0x10030, 0x10020 } },
        { "an address record that moves the rest", jumped(), THexPatchError::AddressGap, { 11, 0x20000, 0x10000 } },
        { "an end-of-file record inside", swapped(9, base.size() - 1), THexPatchError::NonDataRecord, {} },
        { "an address record at the boundary", base, THexPatchError::None, {} },
        { "a segment record that moves the rest", segmentJumped, THexPatchError::AddressGap,
            { 11, 0x10010, 0x10000 } },
        { "a segment record at the boundary", segments, THexPatchError::None, {} },
    };
    const auto block = BlockFor("DEDURUVO1", "ZORVSIGN2", 439);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        THexText text(c.Lines);
        THexPatchError error = THexPatchError::None;
        EXPECT_EQ(text.PatchBlock("DEDURUVO1", "ZORVSIGN2", block, &error), c.Want == THexPatchError::None);
        EXPECT_EQ(error, c.Want);
        EXPECT_EQ(text.LastGap().Line, c.Gap.Line);
        EXPECT_EQ(text.LastGap().Address, c.Gap.Address);
        EXPECT_EQ(text.LastGap().Expected, c.Gap.Expected);
        if (c.Want != THexPatchError::None)
            continue;
        TLines lines = c.Lines;
        text.StoreWrittenLines(lines);
        ExpectWellFormedRecords({ lines.begin() + 1, lines.end() });
        const std::vector<int> want(block.begin(), block.end());
        EXPECT_EQ(FixtureBytes(FixtureMemory(lines), 0xFFC0, block.size()), want);
    }
    // A hole past the end of the block does not matter: the bytes all land in order.
    TTemplateImage roomy(0x1000);
    roomy.Fill(0x20).Area("DEDURUVO1", 439 + 64, "ZORVSIGN2").Fill(0x20);
    TLines lines = ToIntelHex(roomy);
    lines.erase(lines.begin() + 32); // 0x1000 + 0x1F0: after the block's 457 bytes from 0x1020
    ASSERT_TRUE(HexPatchBlock(lines, "DEDURUVO1", "ZORVSIGN2", block));
    EXPECT_EQ(FixtureBytes(FixtureMemory(lines), 0x1020, block.size()), std::vector<int>(block.begin(), block.end()));
}

// The whole text is read before a template is used: the first fault names its line.
TEST(HexPatcher, CheckTextNamesTheFirstFault)
{
    const std::string eof = ":00000001FF\r\n";
    const std::string a = ":0400000001020304F2\r\n"; // 01 02 03 04 at 0
    struct TCase {
        const char* What;
        std::string Text;
        THexTextFault Want;
    };
    const TCase cases[] {
        { "sound", a + eof, {} },
        { "sound, lower case, LF, blank lines", ":04000000aabbccddee\n\n" + std::string(":00000001ff\n"), {} },
        { "sound, the same values twice", a + a + eof, {} },
        { "sound, CR line ends", ":0400000001020304F2\r:00000001FF\r", {} },
        { "nothing", "\r\n \r\n", { THexTextError::NoRecord } },
        { "not a record", a + "hello\r\n" + eof, { THexTextError::NotRecord, 2 } },
        { "length does not match", ":0500000001020304F2\r\n" + eof, { THexTextError::NotRecord, 1 } },
        { "wrong checksum", a + ":0400100001020304E3\r\n" + eof, { THexTextError::Checksum, 2 } },
        { "unknown type", a + ":0000000AF6\r\n" + eof, { THexTextError::RecordType, 2 } },
        { "short address record", ":0100000401FA\r\n" + eof, { THexTextError::RecordLength, 1 } },
        { "data after the end", a + eof + ":0400100001020304E2\r\n", { THexTextError::AfterEnd, 3 } },
        { "no end", a, { THexTextError::NoEnd } },
        { "two values for one address", a + ":0100020009F4\r\n" + eof, { THexTextError::Contradiction, 2, 1, 2 } },
        // The first faulty line is named, whatever its fault; the whole text is looked at after.
        { "a wrong checksum before a line that is not a record", a + ":0400100001020304E3\r\nhello\r\n" + eof,
            { THexTextError::Checksum, 2 } },
        { "two values for one address before a line that is not a record",
            a + ":0100020009F4\r\nhello\r\n" + eof, { THexTextError::NotRecord, 3 } },
        { "two values, above 64 KiB", ":020000040001F9\r\n" + a + ":020000040000FA\r\n:0100000055AA\r\n"
              + ":020000040001F9\r\n:0100030009F3\r\n" + eof,
            { THexTextError::Contradiction, 6, 2, 0x10003 } },
        // Segment 0x1234 starts at 0x12340: its offset 0x10 is 0x12350, as 0x2350 above 64 KiB is.
        { "two values, a segment and a linear address", std::string(":020000021234B6\r\n:01001000559A\r\n:020000040001F9\r\n")
              + ":01235000AAE2\r\n" + eof,
            { THexTextError::Contradiction, 4, 2, 0x12350 } },
        { "the same value, a segment and a linear address", std::string(":020000021234B6\r\n:01001000559A\r\n")
              + ":020000040001F9\r\n:012350005537\r\n" + eof,
            {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const THexTextFault fault = HexCheckText(c.Text);
        EXPECT_EQ(int(fault.Error), int(c.Want.Error));
        EXPECT_EQ(fault.Line, c.Want.Line);
        EXPECT_EQ(fault.OtherLine, c.Want.OtherLine);
        EXPECT_EQ(fault.Address, c.Want.Address);
    }
}

// Mend: a block that brings its own end marker may end on the template's one or
// before it; a block without one must stop before it.
TEST(HexPatcher, EndMarkerDistance)
{
    struct TCase {
        const char* What;
        size_t Area;
        size_t Content;
        bool OwnEnd;
        bool Ok;
    };
    const TCase cases[] {
        { "own marker on the template's", 29, 29, true, true },
        { "own marker before the template's", 60, 29, true, true },
        { "own marker one byte too late", 28, 29, true, false },
        { "no own marker, ends at the template's", 40, 40, false, true },
        { "no own marker, ends before it", 40, 30, false, true },
        { "no own marker, one byte into it", 40, 41, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TTemplateImage image;
        image.Fill(5).Area("ZORVSIGN3", c.Area, "ZORVSIGN4").Fill(40);
        TLines original = ToIntelHex(image);
        TLines lines = original;
        auto block = BlockFor("ZORVSIGN3", "ZORVSIGN4", c.Content, c.OwnEnd);
        EXPECT_EQ(HexPatchBlock(lines, "ZORVSIGN3", "ZORVSIGN4", block), c.Ok);
        if (!c.Ok) {
            EXPECT_EQ(lines, original);
        } else {
            ExpectWellFormedRecords(lines);
        }
    }
}

TEST(HexPatcher, DescriptionBlockFitsALargerArea)
{
    auto f = MakeCc26xxTemplate();
    TLines lines = f.Lines;
    auto block = MakeDescriptionBlock({ "line one", "line two" }, 128);
    ASSERT_TRUE(HexPatchBlock(lines, MarkerDescriptionStart, MarkerDescriptionEnd, block.Bytes));
    std::string back = HexReadBetweenMarkers(lines, MarkerHex("ZORVSIGN7"), MarkerHex("ZORVSIGN8"));
    EXPECT_EQ(back, Hex(std::span(block.Bytes).subspan(9, 129)));
}

// Mend: markers count only on byte boundaries.
TEST(HexPatcher, MarkersOnlyOnByteBoundaries)
{
    // A decoy spelling of the start marker one digit off, before the real area.
    TTemplateImage decoyed;
    decoyed.Fill(20).Raw(OddSpelling("DEDURUVO1")).Fill(30).Area("DEDURUVO1", 439, "ZORVSIGN2").Fill(10);
    TLines original = ToIntelHex(decoyed);
    ASSERT_NE(HexJoinLines(original).find(MarkerHex("DEDURUVO1")), std::string::npos);
    TLines lines = original;
    auto block = BlockFor("DEDURUVO1", "ZORVSIGN2", 439);
    ASSERT_TRUE(HexPatchBlock(lines, "DEDURUVO1", "ZORVSIGN2", block));
    EXPECT_EQ(HexReadBetweenMarkers(lines, MarkerHex("DEDURUVO1"), MarkerHex("ZORVSIGN2")),
        Hex(std::span(block).subspan(9, 439)));
    // The decoy's records (lines 1..4 hold image bytes 0..63) are untouched.
    for (size_t i = 1; i <= 4; ++i)
        EXPECT_EQ(lines[i], original[i]) << i;

    // The decoy alone is no marker.
    TTemplateImage only;
    only.Fill(20).Raw(OddSpelling("DEDURUVO1")).Fill(500).Raw("ZORVSIGN2").Fill(10);
    THexPatchError error = THexPatchError::None;
    TLines onlyLines = ToIntelHex(only);
    EXPECT_FALSE(HexPatchBlock(onlyLines, "DEDURUVO1", "ZORVSIGN2", block, &error));
    EXPECT_EQ(error, THexPatchError::StartMarkerMissing);

    // A decoy end marker inside the area does not cut the block short.
    TTemplateImage endDecoy;
    std::vector<uint8_t> content(439, 0xFF);
    auto odd = OddSpelling("ZORVSIGN2");
    std::copy(odd.begin(), odd.end(), content.begin() + 40);
    endDecoy.Fill(16).Raw("DEDURUVO1").Raw(content).Raw("ZORVSIGN2").Fill(16);
    TLines endLines = ToIntelHex(endDecoy);
    EXPECT_EQ(HexReadBetweenMarkers(endLines, MarkerHex("DEDURUVO1"), MarkerHex("ZORVSIGN2")), Hex(content));
    EXPECT_TRUE(HexPatchBlock(endLines, "DEDURUVO1", "ZORVSIGN2", block));
}

TEST(HexPatcher, SblActivation)
{
    auto f = MakeCc2530RouterTemplate();
    TLines lines = f.Lines;
    ASSERT_TRUE(HexPatchSblPin(lines, 0xD2)); // flags are stripped: pin 0x12
    std::string body = "107FD800C512FEC5FFFFFFFF00FFFFFF00C5C5FF";
    std::string want = ":" + body + BytesToHex(std::vector<uint8_t> { FixtureChecksum(body) });
    size_t changed = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] != f.Lines[i]) {
            ++changed;
            EXPECT_EQ(f.Lines[i], FixtureSblLine);
            EXPECT_EQ(lines[i], want);
        }
    EXPECT_EQ(changed, 1u);
    ExpectWellFormedRecords(lines);

    // Every signature row is recognised; the first present one wins.
    for (const auto& sign : SblSigns) {
        SCOPED_TRACE(std::string(sign.Line));
        TLines one { ":020000040000FA", std::string(sign.Line), ":00000001FF" };
        ASSERT_TRUE(HexPatchSblPin(one, 0x05));
        EXPECT_EQ(one[1].substr(1, 12), std::string(sign.Head) + "05");
        ExpectWellFormedRecords(one);
    }

    // Without a signature line nothing changes.
    auto cc26 = MakeCc26xxTemplate();
    TLines other = cc26.Lines;
    EXPECT_FALSE(HexPatchSblPin(other, 0x85));
    EXPECT_EQ(other, cc26.Lines);
}

// A file's whole text, whatever its line ends, is activated as its lines are.
TEST(HexPatcher, SblActivationOfAWholeTextMatchesItsLines)
{
    TLines withSecond = MakeCc2530RouterTemplate().Lines;
    withSecond.insert(withSecond.begin() + 1, std::string(SblSigns[1].Line));
    const TLines cases[] { MakeCc2530RouterTemplate().Lines, withSecond, MakeCc26xxTemplate().Lines };
    for (const TLines& original : cases) {
        for (const char* end : { "\r\n", "\n", "\r" }) {
            std::string text;
            for (const std::string& line : original)
                text += line + end;
            TLines lines = original;
            const bool activated = HexPatchSblPin(lines, 0x93);
            EXPECT_EQ(HexPatchSblPin(text, 0x93), activated);
            EXPECT_EQ(HexSplitLines(text), lines);
        }
    }
}

TEST(HexPatcher, PatchedFilesPassSrecCat)
{
    if (std::system("command -v srec_cat >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "srec_cat is not installed";
    TTempFolder dir("brenn-hex-");
    ASSERT_TRUE(dir.Ok());

    TDeviceConfig record = TDeviceConfig::WithDefaults();
    TExtendedConfig ext;
    ext.SetU8(TExtendedConfig::LedPin, 0xFF);
    int n = 0;
    for (const auto& f : WellFormedTemplates()) {
        SCOPED_TRACE(f.Name);
        TLines lines = f.Lines;
        for (const auto& [start, end] : f.Areas) {
            std::vector<uint8_t> block;
            if (start == "DEDURUVO1")
                block = MakeMainBlock(record);
            else if (start == "ZORVSIGN3")
                block = MakeExtendedBlock(ext);
            else if (start == "ZORVSIGN5")
                block = MakeFlashPinBlock(ext);
            else if (start == "ZORVSIGN7")
                block = MakeDescriptionBlock({ "a", "b" }, f.Name == "cc2530_router" ? 128 : 210).Bytes;
            else
                block = MakeBitmapBlock(std::vector<uint8_t>(1028, 0x5A));
            ASSERT_TRUE(HexPatchBlock(lines, start, end, block)) << start;
        }
        HexPatchSblPin(lines, 0x83);
        const std::string file = dir.FilePath(f.Name + ".hex");
        ASSERT_TRUE(HexSaveLines(file, lines));
        EXPECT_EQ(HexLoadLines(file), lines);
        const std::string command = "srec_cat '" + file + "' -intel -o /dev/null -intel >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        ++n;
    }
    EXPECT_EQ(n, int(WellFormedTemplates().size()));
}

// Damaged templates (cut, doubled or altered characters, dropped or swapped
// lines) never crash the patcher; a failed write leaves the lines as they were
// and a successful one leaves only well-formed records behind it.
TEST(HexPatcher, DamagedTemplatesAreHandledSafely)
{
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    const std::string alphabet = "0123456789ABCDEFabcdef:Z \r";
    const auto block = BlockFor("DEDURUVO1", "ZORVSIGN2", 439);
    // The lines that hold the main area's bytes (addresses from 0, one address record first).
    auto areaLines = [](const TLines& lines) {
        const auto memory = FixtureMemory(lines);
        uint32_t start = 0;
        while (FixtureBytes(memory, start, 9) != std::vector<int>({ 'D', 'E', 'D', 'U', 'R', 'U', 'V', 'O', '1' }))
            ++start;
        const uint32_t end = start + 457;
        std::vector<size_t> held;
        for (size_t i = 1; i + 1 < lines.size(); ++i) {
            const uint32_t address = uint32_t(std::stoul(lines[i].substr(3, 4), nullptr, 16));
            const uint32_t count = uint32_t(std::stoul(lines[i].substr(1, 2), nullptr, 16));
            if (address < end && address + count > start)
                held.push_back(i);
        }
        return held;
    };
    int written = 0;
    int intact = 0;
    for (int round = 0; round < 400; ++round) {
        const TLines original = (round % 2 ? MakeMidRecordTemplate() : MakeShortRecordTemplate()).Lines;
        TLines lines = original;
        for (int edits = 1 + int(next(4)); edits > 0; --edits) {
            std::string& line = lines[next(uint32_t(lines.size()))];
            switch (next(5)) {
            // One draw per statement: the order of the draws must not depend on the compiler.
            case 0: {
                const size_t at = next(uint32_t(line.size()) + 1) % (line.size() + 1);
                line.erase(at, next(4));
                break;
            }
            case 1: {
                const size_t at = next(uint32_t(line.size()) + 1);
                line.insert(at, 1, alphabet[next(uint32_t(alphabet.size()))]);
                break;
            }
            case 2:
                if (!line.empty()) {
                    const size_t at = next(uint32_t(line.size()));
                    line[at] = alphabet[next(uint32_t(alphabet.size()))];
                }
                break;
            case 3:
                line.clear();
                break;
            default:
                std::swap(line, lines[next(uint32_t(lines.size()))]);
                break;
            }
        }
        SCOPED_TRACE(round);
        const TLines before = lines;
        const std::vector<size_t> held = areaLines(original);
        const bool areaIntact
            = std::all_of(held.begin(), held.end(), [&](size_t i) { return lines[i] == original[i]; })
            && lines[0] == original[0];
        intact += areaIntact;
        HexReadBetweenMarkers(lines, MarkerHex("DEDURUVO1"), MarkerHex("ZORVSIGN2"));
        const bool ok = HexPatchBlock(lines, "DEDURUVO1", "ZORVSIGN2", block);
        // Damage that leaves the area and the address record alone never stops the writer.
        EXPECT_TRUE(ok || !areaIntact);
        if (ok) {
            ++written;
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i] != before[i])
                    ExpectWellFormedRecords({ lines[i] });
        } else {
            EXPECT_EQ(lines, before);
        }
    }
    // Much of the damage misses the area or is overwritten by the block: the writer still
    // works then. (Lines swapped inside the area are refused: their addresses no longer
    // follow on.)
    EXPECT_GT(intact, 10);
    EXPECT_GT(written, 30);
}

// The main road in the core: a window state becomes a record and blocks, which
// go into a template and come back out unchanged.
TEST(HexPatcher, WindowToPatchedTemplateAndBack)
{
    struct TCase {
        TTemplateFixture Fixture;
        int Chip;
        int DeviceType;
    };
    const TCase cases[] { { MakeCc2530RouterTemplate(), 0, 0 }, { MakeCc26xxTemplate(), 9, 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fixture.Name);
        TFakeConfigForm form;
        form.FChipIndex = c.Chip;
        form.FDeviceType = c.DeviceType;
        form.AddControl("chkOut1").Checked = true;
        form.SelectItem("comboOut1", "P12");
        form.SelectItem("comboOutType1", "GPIO", 0);
        form.SetChecked("chkModelId", true);
        form.SetText("edtModelId", "brenn.test");
        TBuiltConfig built = TRecordBuilder([] { return TLocalTime { 2026, 1, 2, 3, 4, 5 }; }).Build(form);

        TLines lines = c.Fixture.Lines;
        ASSERT_TRUE(HexPatchBlock(lines, MarkerMainStart, MarkerMainEnd, MakeMainBlock(built.Record)));
        auto description = MakeDescriptionBlock({ "line 1", "line 2" }, DescriptionLimit(c.Chip, c.DeviceType));
        ASSERT_TRUE(HexPatchBlock(lines, MarkerDescriptionStart, MarkerDescriptionEnd, description.Bytes));
        const bool extended = IsChipCC26xx(c.Chip);
        EXPECT_EQ(
            HexPatchBlock(lines, MarkerExtendedStart, MarkerExtendedEnd, MakeExtendedBlock(built.Extended)), extended);
        ExpectWellFormedRecords(lines);

        EXPECT_EQ(HexReadBetweenMarkers(lines, MarkerHex("DEDURUVO1"), MarkerHex("ZORVSIGN2")),
            BytesToHex(built.Record.Bytes()));
        EXPECT_EQ(HexReadBetweenMarkers(lines, MarkerHex("ZORVSIGN7"), MarkerHex("ZORVSIGN8")),
            Hex(std::span(description.Bytes).subspan(9, description.Bytes.size() - 18)));
        if (extended) {
            EXPECT_EQ(HexReadBetweenMarkers(lines, MarkerHex("ZORVSIGN3"), MarkerHex("ZORVSIGN4")),
                BytesToHex(built.Extended.Bytes()));
        }
    }
}

TEST(HexPatcher, LoadAndSaveLines)
{
    TTempFolder dir("brenn-lines-");
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.FilePath("t.hex");

    EXPECT_FALSE(HexLoadLines(dir.FilePath("missing.hex")).has_value());
    const TLines lines { ":020000040000FA", ":00000001FF" };
    ASSERT_TRUE(HexSaveLines(file, lines));
    EXPECT_EQ(ReadFileBytes(file).value_or(""), ":020000040000FA\r\n:00000001FF\r\n");
    ASSERT_TRUE(WriteFileAtomically(file, ":020000040000FA\n:00000001FF"));
    EXPECT_EQ(HexLoadLines(file), lines);
    EXPECT_FALSE(HexSaveLines(dir.FilePath("no/such/folder/t.hex"), lines));
}
