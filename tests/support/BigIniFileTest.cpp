/*
 * Tests TBigIniFile on disk and in memory: parsing quirks, name lookups, typed conversions, edits
 * and write-back. Disk tests use the TBigIniFileDisk fixture, which gives each test its own
 * temporary folder. Fixtures are copied into it with an old modification time, so an unchanged
 * time proves that no rewrite happened. In-memory tests build engines with Parse or LoadText and
 * compare GetText, which writes every line with CRLF and a blank line after each section.
 * Randomised tests use fixed seeds so a failure repeats, and the malformed-input test runs every
 * input through CheckIniInput.
 */
#include "support/BigIniFile.h"
#include "support/BigIniFileFuzzCheck.h"
#include "support/RunWithTimeLimit.h"
#include "support/StrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace
{

std::string Fixture(const std::string& name)
{
    // BRENN_FIXTURES has to come from the build as a macro; the result is that folder followed by
    // "/ini/" and the name.
    return std::string(BRENN_FIXTURES) + "/ini/" + name;
}

std::string ReadBytes(const std::string& path)
{
    // Binary mode keeps CR bytes as they are, so tests can compare line ends exactly.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A private folder per test, removed afterwards.
class TBigIniFileDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name together keep parallel runs of the binary and different
        // tests out of each other's folders.
        FDir = fs::temp_directory_path() / ("brenn_ini_" + std::to_string(::getpid()) + "_" + info->name());
        // Clears anything left by an earlier run that ended before TearDown.
        fs::remove_all(FDir);
        fs::create_directories(FDir);
    }
    void TearDown() override { fs::remove_all(FDir); }

    // Copies a fixture into the private folder and dates it back, so any rewrite shows in the
    // modification time.
    std::string CopyFixture(const std::string& name)
    {
        std::string path = (FDir / name).string();
        // With default options copy_file fails if the target exists, so each fixture can be copied
        // only once per test.
        fs::copy_file(Fixture(name), path);
        // Sets the access time and the modification time to the same fixed value, which the tests
        // later compare with ModTime.
        utimbuf old { 946684800, 946684800 };
        ::utime(path.c_str(), &old);
        return path;
    }

    static time_t ModTime(const std::string& path)
    {
        // st starts zeroed, and the result of stat is not checked.
        struct stat st {
        };
        ::stat(path.c_str(), &st);
        return st.st_mtime;
    }

    size_t FileCount() const
    {
        // Counts only the entries directly inside FDir, which is how tests catch a temporary file
        // left beside the target.
        return static_cast<size_t>(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()));
    }

    fs::path FDir;
};

// --- line ends ---

TEST_F(TBigIniFileDisk, LineEndsLoadAlikeAndAreWrittenAsCrLfOnlyAfterAChange)
{
    // The three fixtures differ only in their line ends. Each must read the same, and after one
    // change each must be written out byte for byte as line_ends.expected.ini.
    for (const char* name : { "line_ends_crlf.ini", "line_ends_cr.ini", "line_ends_mixed.ini" }) {
        SCOPED_TRACE(name);
        std::string path = CopyFixture(name);
        std::string original = ReadBytes(path);
        {
            // The engine's scope ends here, so its destruction happens before the file is checked
            // below.
            TBigIniFile ini(path);
            EXPECT_FALSE(ini.LoadError());
            EXPECT_EQ(ini.ReadString("Common", "Language", "?"), "DE");
            EXPECT_EQ(ini.ReadString("Common", "Title", "?"), "Brenn settings");
            EXPECT_EQ(ini.ReadInteger("Window", "Left", -1), 10);
            EXPECT_EQ(ini.ReadInteger("Window", "Top", -1), 20);
            std::vector<std::string> sections;
            ini.ReadSections(sections);
            EXPECT_EQ(sections, (std::vector<std::string> { "Common", "Window" }));
        }
        // A read-only engine must leave both the bytes and the modification time untouched.
        EXPECT_EQ(ReadBytes(path), original);
        EXPECT_EQ(ModTime(path), 946684800);
        {
            TBigIniFile ini(path);
            // A real change makes the engine dirty, so UpdateFile has something to write.
            ini.WriteInteger("Window", "Top", 25);
            std::error_code ec;
            EXPECT_TRUE(ini.UpdateFile(&ec)) << ec.message();
        }
        // Whatever line ends came in, the rewritten file matches the single expected fixture.
        EXPECT_EQ(ReadBytes(path), ReadBytes(Fixture("line_ends.expected.ini")));
    }
}

// --- duplicate sections ---

TEST_F(TBigIniFileDisk, DuplicateSectionsReadOnlyUseLeavesTheFileAlone)
{
    // Only reads happen here, so the file must stay untouched even though parsing drops duplicate
    // section content.
    std::string path = CopyFixture("duplicates.ini");
    std::string original = ReadBytes(path);
    {
        TBigIniFile ini(path);
        EXPECT_EQ(ini.ReadText("Common", "Language", ""), "DE");
        EXPECT_EQ(ini.ReadString("Common", "Extra", "none"), "none");
        EXPECT_EQ(ini.ReadString("Window", "Top", "none"), "none");
        EXPECT_FALSE(ini.Modified());
    }
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(ModTime(path), 946684800);
}

TEST_F(TBigIniFileDisk, DuplicateSectionsLeaveTheFileWithTheFirstChange)
{
    std::string path = CopyFixture("duplicates.ini");
    {
        TBigIniFile ini(path);
        // No UpdateFile call follows: the expected file can only match if destroying a modified
        // engine writes it back.
        ini.WriteString("Window", "Left", "11");
    }
    EXPECT_EQ(ReadBytes(path), ReadBytes(Fixture("duplicates.expected.ini")));
}

TEST(TBigIniFile, DuplicateSectionHandlerChoosesAndMergesLines)
{
    // "[a]" repeats "[A]" because section names ignore case. Without a handler the later section
    // is dropped whole, so x=2 and y=3 are lost.
    const std::string text = "[A]\nx=1\n[B]\nb=1\n[a]\nx=2\ny=3\n";
    // Without a handler the first section wins whole.
    EXPECT_EQ(TBigIniFile::Parse(text).GetText(), "[A]\r\nx=1\r\n\r\n[B]\r\nb=1\r\n\r\n");

    TBigIniFile ini;
    std::vector<std::string> seen;
    // The handler gets the name of the earlier section and both line lists, and may edit either
    // list. Returning false keeps the later section: it keeps its "[a]" header and its place after
    // [B], and it carries the line moved=x=1 that the handler added.
    ini.SetOnDuplicateSection(
        [&](const std::string& name, std::vector<std::string>& earlier, std::vector<std::string>& later) {
            seen.push_back(name + ":" + earlier.front() + ":" + later.front());
            later.push_back("moved=" + earlier.front());
            return false; // keep the later section
        });
    // The handler runs during loading, so it has to be set before LoadText.
    ini.LoadText(text);
    EXPECT_EQ(seen, (std::vector<std::string> { "A:x=1:x=2" }));
    EXPECT_EQ(ini.GetText(), "[B]\r\nb=1\r\n\r\n[a]\r\nx=2\r\ny=3\r\nmoved=x=1\r\n\r\n");
    // x=2 is now the first x line of the kept section, and "A" finds "[a]" because names ignore
    // case.
    EXPECT_EQ(ini.ReadInteger("A", "x", 0), 2);
}

// --- spaces around "=" ---

TEST_F(TBigIniFileDisk, SpacesAroundEqualsAreReadTrimmedAndRewrittenWithout)
{
    std::string path = CopyFixture("spaces.ini");
    {
        TBigIniFile ini(path);
        // The value comes back trimmed of the blanks around "=", and ValueExists below ignores
        // case in both names.
        EXPECT_EQ(ini.ReadString("Pins", "Row1", "?"), "Output 3");
        EXPECT_TRUE(ini.ValueExists("pins", "ROW1"));
        // The rewritten line loses the blanks around "=", which the expected fixture shows.
        ini.WriteString("Pins", "Row1", "Input");
    }
    EXPECT_EQ(ReadBytes(path), ReadBytes(Fixture("spaces.expected.ini")));
}

// --- writing the same value ---

TEST_F(TBigIniFileDisk, WritingTheStoredValueAgainChangesNothing)
{
    std::string path = CopyFixture("line_ends_crlf.ini");
    std::string original = ReadBytes(path);
    {
        TBigIniFile ini(path);
        // Both writes match the text already stored (10 compares as "10"), so Modified stays
        // false.
        ini.WriteString("Common", "Language", "DE");
        ini.WriteInteger("Window", "Left", 10);
        EXPECT_FALSE(ini.Modified());
        // UpdateFile on an unmodified engine succeeds without touching the file, so the time check
        // below still holds.
        EXPECT_TRUE(ini.UpdateFile());
    }
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(ModTime(path), 946684800);
}

// --- byte-order mark ---

TEST_F(TBigIniFileDisk, ByteOrderMarkIsSkipped)
{
    std::string path = CopyFixture("bom.ini");
    {
        TBigIniFile ini(path);
        // The byte-order mark has to be skipped before parsing, or the first header would not be
        // recognised.
        EXPECT_TRUE(ini.SectionExists("Common"));
        EXPECT_EQ(ini.ReadText("Common", "Language", ""), "PL");
        ini.WriteString("Common", "Edition", "led");
    }
    EXPECT_EQ(ReadBytes(path), ReadBytes(Fixture("bom.expected.ini")));
}

// --- failed writes ---

TEST_F(TBigIniFileDisk, FailedWriteKeepsTheOldFileAndIsReported)
{
    std::string path = CopyFixture("line_ends_crlf.ini");
    std::string original = ReadBytes(path);
    TBigIniFile ini(path);
    // 4096 bytes makes the file far larger than the 100-byte limit set below, so the write fails
    // part-way.
    ini.WriteString("Common", "Big", std::string(4096, 'x'));

    // A file size limit makes the write fail part-way, the way a full disk does (and works for
    // root, whom folder permissions do not stop).
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit small = oldLimit;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::error_code ec;
    // The old limit and handler are put back before any check below, so a failed expectation
    // cannot leave them in force.
    bool ok = ini.UpdateFile(&ec);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    // file_too_large is the errc value that matches EFBIG.
    EXPECT_EQ(ec, std::errc::file_too_large);
    // A failed write keeps the engine dirty, so the change can still be written by a later
    // attempt.
    EXPECT_TRUE(ini.Modified());
    // The original file stays intact, and one entry in the folder shows that no partial temporary
    // file remains.
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(FileCount(), 1u) << "temporary file left behind";

    // Once writing works again the change reaches the file.
    EXPECT_TRUE(ini.UpdateFile());
    // A fresh engine reads the file that was written, so this checks the disk and not the first
    // engine's memory.
    EXPECT_EQ(TBigIniFile(path).ReadString("Common", "Big", "").size(), 4096u);
}

TEST_F(TBigIniFileDisk, WriteIntoMissingFolderIsReported)
{
    TBigIniFile ini((FDir / "missing" / "settings.ini").string());
    ini.WriteString("Common", "Language", "DE");
    std::error_code ec;
    // The parent folder does not exist, so the write fails with ENOENT.
    EXPECT_FALSE(ini.UpdateFile(&ec));
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
    // Dropping the file name while a change is pending fails instead of losing the change.
    EXPECT_FALSE(ini.SetFileName("", &ec)) << "the pending change must not be dropped silently";
}

TEST_F(TBigIniFileDisk, UnreadableFileIsNeverReplaced)
{
    // A folder stands in for a file that exists but cannot be read.
    fs::create_directories(FDir / "settings.ini");
    std::string path = (FDir / "settings.ini").string();
    TBigIniFile ini(path);
    // The path exists but is a folder, so loading reports an error.
    EXPECT_TRUE(ini.LoadError());
    ini.WriteString("Common", "Language", "DE");
    std::error_code ec;
    EXPECT_FALSE(ini.UpdateFile(&ec));
    // The write-back is refused with EISDIR, so the folder is never replaced by a file.
    EXPECT_EQ(ec, std::errc::is_a_directory);
    // Loading another file successfully does not lift the guard.
    EXPECT_TRUE(ini.LoadFile((FDir / "other.ini").string()));
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_TRUE(fs::is_directory(path));
}

// A pipe or a device in place of the file is never opened for reading (a pipe without a writer
// would block the open for ever) and never replaced by a write-back: also when it only appears
// after the engine loaded a missing file.
TEST_F(TBigIniFileDisk, PipesAndDevicesAreNeitherReadNorReplaced)
{
    const std::string pipe = (FDir / "pipe.ini").string();
    // Three kinds of non-regular target are set up: a named pipe, a link to it, and a link to a
    // device. The fourth case creates its pipe only after loading.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, FDir / "link-to-pipe.ini");
    fs::create_symlink("/dev/null", FDir / "link-to-device.ini");
    const struct {
        const char* Name;
        bool AppearsLater;
    } cases[] = {
        { "pipe.ini", false },
        { "link-to-pipe.ini", false },
        { "link-to-device.ini", false },
        { "late-pipe.ini", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = (FDir / c.Name).string();
        // Per the failure message below, -1 means the time limit ran out. Codes 2 to 5 name the
        // step that went wrong.
        const int result = RunWithTimeLimit(10, [&] {
            TBigIniFile ini(path);
            if (c.AppearsLater) {
                // A file that is missing loads without error; the pipe is then created in its
                // place before the write-back.
                if (ini.LoadError() || ::mkfifo(path.c_str(), 0600) != 0)
                    return 2;
            } else if (ini.LoadError() != std::errc::invalid_argument) {
                return 3;
            }
            std::error_code loadError;
            // Loading the same path again through LoadFile must also fail with EINVAL.
            if (!c.AppearsLater && (ini.LoadFile(path, &loadError) || loadError != std::errc::invalid_argument))
                return 4;
            ini.WriteString("Common", "Language", "DE");
            std::error_code ec;
            // The write-back must be refused with EINVAL and must keep the change pending.
            if (ini.UpdateFile(&ec) || ec != std::errc::invalid_argument || !ini.Modified())
                return 5;
            // Clearing the flag stops the destructor from trying the write-back again.
            ini.SetModified(false);
            return 0;
        });
        EXPECT_EQ(result, 0) << "-1: the engine hung on the pipe";
        struct stat info {
        };
        // lstat looks at the link itself, so a link replaced by a regular file would be caught.
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_FALSE(S_ISREG(info.st_mode)) << "replaced by a regular file";
    }
    EXPECT_EQ(fs::read_symlink(FDir / "link-to-device.ini"), "/dev/null");
    // Four entries are expected: pipe.ini, the two links and late-pipe.ini.
    EXPECT_EQ(FileCount(), 4u) << "temporary file left behind";
}

TEST_F(TBigIniFileDisk, MissingFileGivesEmptyEngineAndIsCreatedByTheFirstWrite)
{
    std::string path = (FDir / "new.ini").string();
    {
        TBigIniFile ini(path);
        // A missing file is not a load error; the engine starts empty and reads return their
        // defaults.
        EXPECT_FALSE(ini.LoadError());
        EXPECT_EQ(ini.ReadText("Common", "Language", "none"), "none");
    }
    EXPECT_FALSE(fs::exists(path)) << "a read-only use creates no file";
    {
        TBigIniFile ini(path);
        ini.WriteText("Common", "Language", "DE");
    }
    // The first write creates the file, with the header, the line and the blank line after the
    // section, all ending in CRLF.
    EXPECT_EQ(ReadBytes(path), "[Common]\r\nLanguage=DE\r\n\r\n");
    EXPECT_EQ(TBigIniFile(path).ReadText("Common", "Language", ""), "DE");
}

// --- conversions ---

struct TIntCase {
    const char* text;
    int32_t want;
};

// Default -99 marks "not a number".
const TIntCase kIntCases[] = {
    { "31", 31 },
    { "0x1F", 31 },
    { "0X1f", 31 },
    { "$1F", 31 },
    { "31  ", 31 },
    { "-7", -7 },
    { "abc", -99 },
    { "", -99 },
    { "1.5", -99 },
    { "2147483647", 2147483647 },
    { "-2147483648", INT32_MIN },
    { "2147483648", -99 },
    { "4294967295", -99 },
    // Hexadecimal is the 32-bit pattern.
    { "$FFFFFFFF", -1 },
    { "0x80000000", INT32_MIN },
    { "$100000000", -99 },
};

// Decimal must fit in int32, so "2147483648" is rejected. Hex with 0x, 0X or $ is taken as a
// 32-bit pattern: $FFFFFFFF gives -1, and nine hex digits are rejected. Trailing blanks are
// accepted, but fractions and empty text give the default.
TEST(TBigIniFile, ReadIntegerTable)
{
    for (const auto& c : kIntCases) {
        SCOPED_TRACE(c.text);
        TBigIniFile ini;
        ini.WriteString("S", "K", c.text);
        EXPECT_EQ(ini.ReadInteger("S", "K", -99), c.want);
    }
    // With no such key at all, the given default comes back.
    EXPECT_EQ(TBigIniFile().ReadInteger("S", "K", 5), 5);
}

struct TBoolCase {
    const char* text;
    bool whenDefaultFalse;
    bool whenDefaultTrue;
};

// ReadBool reads a number: zero (also "$0") is false and any other number is true. Text that is
// not a number, such as "true" or "", gives the default.
const TBoolCase kBoolCases[] = {
    { "0", false, false },
    { "1", true, true },
    { "2", true, true },
    { "-1", true, true },
    { "$0", false, false },
    { "true", false, true },
    { "", false, true },
};

TEST(TBigIniFile, ReadBoolTable)
{
    for (const auto& c : kBoolCases) {
        SCOPED_TRACE(c.text);
        TBigIniFile ini;
        ini.WriteString("S", "K", c.text);
        EXPECT_EQ(ini.ReadBool("S", "K", false), c.whenDefaultFalse);
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.whenDefaultTrue);
    }
}

struct TFloatCase {
    const char* text;
    double want;
};

// Default -99 marks "not a number".
const TFloatCase kFloatCases[] = {
    { "1,5", 1.5 },
    { "1.5", 1.5 },
    { "-2,25e1", -22.5 },
    { "+3", 3 },
    { "7", 7 },
    { "", -99 },
    { "abc", -99 },
    { "1.5x", -99 },
    { "1,5,0", -99 },
    { "inf", -99 },
    { "1e999", -99 },
    { "+-1", -99 },
};

// Either "," or "." is taken as the decimal separator, and a leading "+" is allowed. Trailing
// junk, a second separator, "inf", overflow such as 1e999 and "+-1" all give the default.
TEST(TBigIniFile, ReadFloatTable)
{
    for (const auto& c : kFloatCases) {
        SCOPED_TRACE(c.text);
        TBigIniFile ini;
        ini.WriteString("S", "K", c.text);
        EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "K", -99), c.want);
    }
}

TEST(TBigIniFile, TypedWritesFormatWithoutLocaleAndReadBack)
{
    TBigIniFile ini;
    ini.WriteInteger("S", "I", -42);
    ini.WriteBool("S", "B", true);
    ini.WriteFloat("S", "F", 0.1);
    ini.WriteFloat("S", "G", 1.5);
    // Dates are counts of days (45000.0) and times are fractions of a day: 0.75 of 24 hours is
    // 18:00:00.
    ini.WriteDate("S", "D", 45000.0);
    ini.WriteTime("S", "T", 0.75);
    ini.WriteDateTime("S", "DT", 45000.5);
    EXPECT_EQ(ini.GetText(),
        "[S]\r\nI=-42\r\nB=1\r\nF=0.1\r\nG=1.5\r\nD=2023-03-15\r\nT=18:00:00\r\n"
        "DT=2023-03-15 12:00:00\r\n\r\n");
    EXPECT_EQ(ini.ReadInteger("S", "I", 0), -42);
    EXPECT_TRUE(ini.ReadBool("S", "B", false));
    EXPECT_EQ(ini.ReadFloat("S", "F", 0), 0.1);
    EXPECT_EQ(ini.ReadDate("S", "D", 0), 45000.0);
    EXPECT_EQ(ini.ReadTime("S", "T", 0), 0.75);
    EXPECT_EQ(ini.ReadDateTime("S", "DT", 0), 45000.5);
    // ReadDateTime also accepts a date alone, giving the whole-day value.
    EXPECT_EQ(ini.ReadDateTime("S", "D", 0), 45000.0);

    ini.WriteString("S", "Bad", "2023-02-30");
    // A date that does not exist in the calendar is rejected, so the default comes back.
    EXPECT_EQ(ini.ReadDate("S", "Bad", -1), -1);
    EXPECT_EQ(ini.ReadDate("S", "Missing", -2), -2);
    ini.WriteString("S", "Bad", "25:00");
    EXPECT_EQ(ini.ReadTime("S", "Bad", -1), -1);
}

TEST(TBigIniFile, BinaryData)
{
    TBigIniFile ini;
    ini.WriteBinaryData("S", "Empty", {});
    ini.WriteBinaryData("S", "Bytes", { 0x00, 0xAB, 0x7F, 0xFF });
    // Each byte is written as two upper-case hex digits, and an empty array gives an empty value.
    EXPECT_EQ(ini.GetText(), "[S]\r\nEmpty=\r\nBytes=00AB7FFF\r\n\r\n");
    std::vector<uint8_t> data;
    // The return value is the number of bytes decoded; they are appended to data.
    EXPECT_EQ(ini.ReadBinaryData("S", "Bytes", data), 4);
    EXPECT_EQ(data, (std::vector<uint8_t> { 0x00, 0xAB, 0x7F, 0xFF }));

    ini.WriteString("S", "Odd", "ABC");
    ini.WriteString("S", "Junk", "zz12");
    data.clear();
    // "ABC" decodes to one byte, 0xAB, and the lone last digit is ignored.
    EXPECT_EQ(ini.ReadBinaryData("S", "Odd", data), 1);
    // "zz12" decodes to two bytes: non-hex "zz" becomes 0x00 and "12" becomes 0x12. data keeps the
    // earlier 0xAB because reads append.
    EXPECT_EQ(ini.ReadBinaryData("S", "Junk", data), 2);
    EXPECT_EQ(data, (std::vector<uint8_t> { 0xAB, 0x00, 0x12 }));
    // A missing key decodes nothing and returns 0.
    EXPECT_EQ(ini.ReadBinaryData("S", "Missing", data), 0);
}

// --- reads ---

TEST(TBigIniFile, ReadStringCases)
{
    // "[]" makes a section with an empty name, which picks up the "k=v" line that follows it.
    const TBigIniFile ini = TBigIniFile::Parse("orphan=1\n"
                                               "[Common]\n"
                                               "Language=DE\n"
                                               "language=second\n"
                                               "NoEquals\n"
                                               "Empty=\n"
                                               "[ Spaced Name ]\n"
                                               "a = b = c\n"
                                               "[broken\n"
                                               "\x1A\n"
                                               "[]\n"
                                               "k=v\n");
    struct TCase {
        const char* section;
        const char* ident;
        const char* want;
    };
    const TCase cases[] = {
        { "Common", "Language", "DE" }, // first matching line wins
        { "COMMON", "LANGUAGE", "DE" }, // names ignore case
        { "Common", "NoEquals", "" }, // a key line without "=" is empty, not the default
        { "Common", "Empty", "" },
        { "Common", "Missing", "dflt" },
        { "Nowhere", "Language", "dflt" },
        { "", "orphan", "dflt" }, // lines before the first section are dropped
        { " Spaced Name ", "a", "b = c" },
        { "Spaced Name", "a", "dflt" }, // section names are not trimmed
        { " Spaced Name ", "[broken", "" }, // an unclosed header is an ordinary line
        { "", "k", "v" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.ident);
        EXPECT_EQ(ini.ReadString(c.section, c.ident, "dflt"), c.want);
    }
    std::vector<std::string> sections { "stale" };
    // Unlike ReadSection, ReadSections replaces the list's contents, so "stale" is gone. The
    // empty-named section is listed last.
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (std::vector<std::string> { "Common", " Spaced Name ", "" }));
    // Reads through a const engine leave Modified false.
    EXPECT_FALSE(ini.Modified());
}

TEST(TBigIniFile, SectionListsAndValueExists)
{
    const TBigIniFile ini
        = TBigIniFile::Parse("[Languages]\nDE=Deutsch\n =blank name\nFR = Francais\nLoose\n[Empty]\n");
    std::vector<std::string> names { "kept" };
    // ReadSection appends to the list, so "kept" stays. Names are trimmed ("FR"), the blank name
    // is skipped, and a line without "=" counts as a name.
    ini.ReadSection("languages", names);
    EXPECT_EQ(names, (std::vector<std::string> { "kept", "DE", "FR", "Loose" }));
    ini.ReadSection("Missing", names);
    // A missing section adds nothing to the list.
    EXPECT_EQ(names.size(), 4u);

    std::vector<std::string> lines { "kept" };
    ini.ReadSectionValues("Languages", lines);
    // ReadSectionValues appends each raw line exactly as it stands in the file, blanks included.
    EXPECT_EQ(lines, (std::vector<std::string> { "kept", "DE=Deutsch", " =blank name", "FR = Francais", "Loose" }));

    EXPECT_TRUE(ini.ValueExists("Languages", "fr"));
    EXPECT_TRUE(ini.ValueExists("Languages", "LOOSE"));
    EXPECT_FALSE(ini.ValueExists("Languages", "Deutsch"));
    EXPECT_FALSE(ini.ValueExists("Missing", "DE"));
    EXPECT_TRUE(ini.SectionExists("EMPTY"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    // Sections without lines are not written.
    EXPECT_EQ(ini.GetText(), "[Languages]\r\nDE=Deutsch\r\n =blank name\r\nFR = Francais\r\nLoose\r\n\r\n");
}

// ValueExists answers whether ReadSection would list the name: blank and (with the option)
// comment names never count, a line without "=" is all name, untrimmed.
TEST(TBigIniFile, ValueExistsMatchesTheNamesReadSectionLists)
{
    // "[keys]" repeats "[Keys]" when case is ignored, so it is dropped together with its Late
    // line. " Loose " has no "=", so its blanks are part of its name. "=no name" has a blank name.
    const std::string text = "[Keys]\nDE=Deutsch\n =blank name\nFR = Francais\n Loose \n;note=x\nTab\t=t\n=no name\n"
                             "[keys]\nLate=dropped with its duplicate section\n[Other]\nDE=other\n";
    struct TCase {
        const char* Section;
        const char* Ident;
        bool DropComments;
        bool Exists;
    };
    const TCase cases[] = {
        { "Keys", "DE", false, true },
        { "KEYS", "de", false, true },
        { "Keys", "fr", false, true },
        { "Keys", "Tab", false, true },
        { "Keys", " Loose ", false, true },
        { "Keys", "Loose", false, false },
        { "Keys", ";note", false, true },
        { "Keys", ";NOTE", true, false },
        { "Keys", "", false, false },
        { "Keys", "Deutsch", false, false },
        { "Keys", "Late", false, false },
        { "Other", "de", false, true },
        { "Other", "FR", false, false },
        { "Missing", "DE", false, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Ident + (c.DropComments ? " dropping comments" : ""));
        // A fresh engine per case keeps one case's options from leaking into the next. Options set
        // after Parse still change what ReadSection lists and what ValueExists answers.
        TBigIniFile ini = TBigIniFile::Parse(text);
        TBigIniFile::TOptions options;
        options.DropCommentLines = c.DropComments;
        ini.SetOptions(options);
        EXPECT_EQ(ini.ValueExists(c.Section, c.Ident), c.Exists);
        std::vector<std::string> names;
        ini.ReadSection(c.Section, names);
        const bool listed = std::any_of(names.begin(), names.end(),
            [&](const std::string& name) { return LowerCaseAscii(name) == LowerCaseAscii(c.Ident); });
        EXPECT_EQ(listed, c.Exists);
    }
}

// Key lookups answer from the lines as they are now, after every kind of change: the value of
// the first line whose name (trimmed text before the first "=", or the whole line without
// one) equals the key without regard to ASCII case. The expected answers come from the
// section's raw lines.
TEST(TBigIniFile, KeyLookupsFollowEveryChangeOfTheLines)
{
    // Any byte below 33 counts as a blank, including tab and control characters.
    auto trim = [](std::string_view text) {
        while (!text.empty() && static_cast<unsigned char>(text.front()) < 33)
            text.remove_prefix(1);
        while (!text.empty() && static_cast<unsigned char>(text.back()) < 33)
            text.remove_suffix(1);
        return std::string(text);
    };
    // The reference answer scans the section's raw lines in order. It returns nullopt when no
    // line's name matches.
    auto expected = [&](const TBigIniFile& ini, const std::string& section, const std::string& ident) {
        std::vector<std::string> lines;
        ini.ReadSectionValues(section, lines);
        for (const std::string& line : lines) {
            const size_t eq = line.find('=');
            // A line without "=" is named by all its text, untrimmed; with "=", only the part
            // before it is trimmed.
            const std::string name = eq == std::string::npos ? line : trim(std::string_view(line).substr(0, eq));
            if (LowerCaseAscii(name) == LowerCaseAscii(ident))
                return std::optional<std::string>(eq == std::string::npos ? "" : trim(line.substr(eq + 1)));
        }
        return std::optional<std::string>();
    };
    const std::vector<std::string> sections { "A", "b", "New" };
    // The idents include case variants, names with leading or trailing blanks, a name with a space
    // inside, and the empty name.
    const std::vector<std::string> idents { "k1", "K1", "k2", " k2", "x", "Pin 1", "pin 1 ", "" };
    const std::vector<std::string> values { "1", "", " v ", "two=2" };
    // " K1 = shadowed" comes after k1=a, so it is only found once k1 has been deleted or renamed.
    TBigIniFile ini = TBigIniFile::Parse("[A]\nk1=a\n K1 = shadowed\nx\n[B]\npin 1=p\nk2=b\n");
    // Duplicate sections met later keep the earlier one, with the later one's lines moved in.
    ini.SetOnDuplicateSection(
        [](const std::string&, std::vector<std::string>& earlier, std::vector<std::string>& later) {
            // The later section's lines are put in front of the earlier ones, so after a merge
            // they shadow any lines of the same name. Returning true keeps the earlier section.
            earlier.insert(earlier.begin(), later.begin(), later.end());
            later.clear();
            return true;
        });
    // A fixed seed makes every run take the same 400 steps, so a failure can be repeated.
    std::mt19937 random(20261212);
    auto pick = [&](const std::vector<std::string>& list) { return list[random() % list.size()]; };
    for (int step = 0; step < 400; ++step) {
        const std::string section = pick(sections);
        // Out of six outcomes, three are writes, one deletes a key and one calls SetStrings. The
        // fifth erases a section, but only when the step number is a multiple of 5.
        switch (random() % 6) {
        case 0:
        case 1:
            ini.WriteString(section, pick(idents), pick(values));
            break;
        case 2:
            ini.DeleteKey(section, pick(idents));
            break;
        case 3:
            // SetStrings adds a section built from the list. When that section already exists, the
            // merging handler above moves the new lines into it.
            ini.SetStrings({ "[" + section + "]", pick(idents) + "=set" + std::to_string(step), "x" });
            break;
        case 4:
            if (step % 5 == 0)
                ini.EraseSection(section);
            break;
        default:
            ini.WriteString(section, pick(idents), "w" + std::to_string(step));
            break;
        }
        for (const std::string& s : sections) {
            for (const std::string& ident : idents) {
                SCOPED_TRACE("step " + std::to_string(step) + " [" + s + "] '" + ident + "'");
                const std::optional<std::string> want = expected(ini, s, ident);
                ASSERT_EQ(ini.ReadString(s, ident, "<none>"), want.value_or("<none>"));
                // ValueExists stays false for the empty ident even when a line with a blank name
                // matches in ReadString.
                ASSERT_EQ(ini.ValueExists(s, ident), want.has_value() && !ident.empty());
            }
        }
    }
}

// A line without "=" is named by all its text, blanks too; written to, it gets a "=" and its
// name loses them. Lookups after the write find it under the new name only.
TEST(TBigIniFile, ReplacedLineIsFoundUnderItsNewName)
{
    struct TCase {
        const char* Text;
        const char* Ident;
        const char* Trimmed;
    };
    const TCase cases[] = {
        { "[A]\n x \n", " x ", "x" },
        { "[A]\nk=1\n\tPin 1\n", "\tPin 1", "pin 1" },
        { "[A]\nx=first\n x \n", " x ", "x" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TBigIniFile ini = TBigIniFile::Parse(c.Text);
        ASSERT_TRUE(ini.ValueExists("A", c.Ident)); // the lookup that builds the section's index
        // The write replaces the nameless line with "name=5" under the trimmed name, so the old
        // untrimmed name no longer finds anything.
        ini.WriteString("A", c.Ident, "5");
        EXPECT_FALSE(ini.ValueExists("A", c.Ident));
        EXPECT_EQ(ini.ReadString("A", c.Ident, "<none>"), "<none>");
        EXPECT_TRUE(ini.ValueExists("A", c.Trimmed));
        // The first line of that name answers: in the last case the one that had it all along.
        EXPECT_EQ(ini.ReadString("A", c.Trimmed, "<none>"),
            std::string(c.Text).find("first") != std::string::npos ? "first" : "5");
    }
}

// --- writes ---

TEST(TBigIniFile, WriteStringReplacesInPlaceAndAppends)
{
    TBigIniFile ini = TBigIniFile::Parse("[A]\nx = 1\ny=2\n[B]\nz=3\n");
    EXPECT_FALSE(ini.Modified());
    // A write to an existing key replaces its line in place. The line takes the spelling of the
    // ident as written and has no blanks around "=".
    ini.WriteString("a", "X", "10");
    EXPECT_TRUE(ini.Modified());
    ini.WriteString("A", "new", "n");
    ini.WriteString("C", "c", "");
    // A new key goes to the end of its section, and a new section goes to the end of the file. An
    // empty value is still written as "c=".
    EXPECT_EQ(ini.GetText(), "[A]\r\nX=10\r\ny=2\r\nnew=n\r\n\r\n[B]\r\nz=3\r\n\r\n[C]\r\nc=\r\n\r\n");
}

TEST(TBigIniFile, DeleteKeyAndEraseSection)
{
    TBigIniFile ini = TBigIniFile::Parse("[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nw=4\n");
    // Looking up the missing section creates it empty but does not mark the engine modified.
    ini.DeleteKey("Missing", "x");
    EXPECT_FALSE(ini.Modified());
    EXPECT_TRUE(ini.SectionExists("Missing")) << "the lookup creates the missing section empty";
    ini.DeleteKey("A", "absent");
    EXPECT_FALSE(ini.Modified());
    // Deleting a key ignores case, and only a deletion that finds a line marks the engine
    // modified.
    ini.DeleteKey("A", "X");
    EXPECT_TRUE(ini.Modified());
    EXPECT_FALSE(ini.ValueExists("A", "x"));

    // EraseSection of the last section while the cursor points at it moves the cursor to 0.
    EXPECT_EQ(ini.ReadInteger("Missing", "q", 0), 0);
    // The cursor is the index of the last section looked up: A=0, B=1, C=2, Missing=3.
    EXPECT_EQ(ini.SectionCursor(), 3);
    ini.EraseSection("missing");
    EXPECT_EQ(ini.SectionCursor(), 0);
    ini.EraseSection("Nope");
    // An empty ident erases the section too.
    EXPECT_TRUE(ini.WriteString("B", "", "ignored"));
    EXPECT_EQ(ini.GetText(), "[A]\r\ny=2\r\n\r\n[C]\r\nw=4\r\n\r\n");
    // C is still found after erasures have moved its index.
    EXPECT_EQ(ini.ReadInteger("C", "w", 0), 4);
}

TEST(TBigIniFile, GetAndSetStrings)
{
    TBigIniFile ini = TBigIniFile::Parse("[A]\nx=1\n");
    std::vector<std::string> list { "first" };
    ini.GetStrings(list);
    // GetStrings appends every line, including the blank line that ends a section.
    EXPECT_EQ(list, (std::vector<std::string> { "first", "[A]", "x=1", "" }));

    // The existing [A] stays, and "[a]" counts as its duplicate, so without a handler x=2 is
    // dropped. The line before the first header is dropped too.
    ini.SetStrings({ "dropped=1", "[B]", "y=2", "[a]", "x=2" });
    EXPECT_TRUE(ini.Modified());
    EXPECT_EQ(ini.GetText(), "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n");

    TBigIniFile other;
    // A list with no header yields no lines, so nothing changes and the engine stays unmodified.
    other.SetStrings({ "no section" });
    EXPECT_FALSE(other.Modified());
}

struct TOptionCase {
    const char* name;
    TBigIniFile::TOptions options;
    const char* want;
};

TEST(TBigIniFile, LoadOptions)
{
    const std::string text = "[S]\n;comment\nkey \t= \t\"quoted\"\nbare\nv='x'  \nw=\"x'\n";
    // The option fields are given in order. "comments" drops ";" lines, "equals" drops lines
    // without "=", and "trim" removes the blanks around "=". "quotes" also strips trailing blanks
    // and a matching pair of double quotes; single quotes and the unmatched w line stay.
    TOptionCase cases[] = {
        { "none", {}, "[S]\r\n;comment\r\nkey \t= \t\"quoted\"\r\nbare\r\nv='x'  \r\nw=\"x'\r\n\r\n" },
        { "comments", { false, true }, "[S]\r\nkey \t= \t\"quoted\"\r\nbare\r\nv='x'  \r\nw=\"x'\r\n\r\n" },
        { "equals", { false, false, true }, "[S]\r\nkey \t= \t\"quoted\"\r\nv='x'  \r\nw=\"x'\r\n\r\n" },
        { "trim", { false, false, false, true },
            "[S]\r\n;comment\r\nkey=\"quoted\"\r\nbare\r\nv='x'  \r\nw=\"x'\r\n\r\n" },
        { "quotes", { false, false, false, true, true, true },
            "[S]\r\n;comment\r\nkey=quoted\r\nbare\r\nv='x'\r\nw=\"x'\r\n\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBigIniFile ini;
        ini.SetOptions(c.options);
        ini.LoadText(text);
        EXPECT_EQ(ini.GetText(), c.want);
    }
}

TEST(TBigIniFile, ReadSectionValuesClearsOnlyWithItsOption)
{
    TBigIniFile ini = TBigIniFile::Parse("[S]\na=1\n");
    std::vector<std::string> list { "old" };
    TBigIniFile::TOptions options;
    options.ClearOnReadSectionValues = true;
    ini.SetOptions(options);
    // With the option set, the list is cleared first; by default the lines are appended, as the
    // earlier test showed.
    ini.ReadSectionValues("S", list);
    EXPECT_EQ(list, (std::vector<std::string> { "a=1" }));
}

TEST(TBigIniFile, EmptyIdentSectionAndValueWritesBack)
{
    TBigIniFile ini;
    ini.WriteString("S", "k", "v");
    // Empty section, ident and value together ask for a write-back. With no file name, that only
    // clears Modified and returns true.
    EXPECT_TRUE(ini.WriteString("", "", ""));
    EXPECT_FALSE(ini.Modified()) << "without a file name write-back only clears the flag";
}

TEST(TBigIniFile, MovedEngineKeepsItsContent)
{
    // Both the move constructor and the move assignment must carry the parsed content.
    TBigIniFile a = TBigIniFile::Parse("[S]\nk=v\n");
    TBigIniFile b(std::move(a));
    EXPECT_EQ(b.ReadString("S", "k", ""), "v");
    TBigIniFile c;
    c = std::move(b);
    EXPECT_EQ(c.ReadString("S", "k", ""), "v");
}

// --- malformed input ---

TEST(TBigIniFile, RandomAndTruncatedInputNeverBreaksTheParser)
{
    std::mt19937 random(20261212);
    // The alphabet is weighted toward bytes that matter to parsing: brackets, "=", ";", quotes,
    // CR, LF, 0x1A, the byte-order-mark bytes and number characters. One byte in four is fully
    // random.
    const std::string alphabet = "[]=;\"' \t\r\n\x1A\xEF\xBB\xBF"
                                 "abcAB01$x,.-:";
    for (int round = 0; round < 3000; ++round) {
        std::string input(random() % 200, '\0');
        for (char& c : input) {
            c = (random() % 4 == 0) ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        }
        ASSERT_EQ(CheckIniInput(input), "") << "input: " << input;
    }
    // Every prefix of the joined fixtures is tried, so inputs are also cut inside a CRLF pair or
    // inside the byte-order mark.
    const std::string sample
        = ReadBytes(Fixture("line_ends_mixed.ini")) + ReadBytes(Fixture("bom.ini")) + ReadBytes(Fixture("spaces.ini"));
    for (size_t n = 0; n <= sample.size(); ++n)
        ASSERT_EQ(CheckIniInput(sample.substr(0, n)), "") << "prefix of " << n << " bytes";
}

// Start-up reads the interface language like this; it must leave the file alone.
TEST_F(TBigIniFileDisk, StartUpLanguageRead)
{
    std::string path = CopyFixture("duplicates.ini");
    // The temporary engine is destroyed at the end of this statement. The unchanged time below
    // shows that this read leaves the file alone.
    EXPECT_EQ(TBigIniFile(path).ReadText("Common", "Language", ""), "DE");
    EXPECT_EQ(ModTime(path), 946684800);
}

} // namespace
