#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "support/LanguageFileFuzzCheck.h"
#include "support/LanguageFileParser.h"
#include "support/LanguageLocale.h"
#include "support/RunWithTimeLimit.h"
#include "support/TempFolder.h"
#include "support/TranslationText.h"
#include "support/UntranslatedRecorder.h"
#include "support/WtranslLanguagesList.h"

namespace
{

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST(TranslationText, Escapes)
{
    struct TCase {
        const char* Text;
        const char* Escaped;
        const char* WithoutAccelerators;
        bool Controls;
        bool Accelerator;
    };
    const TCase cases[] = {
        { "&Save", "&Save", "Save", false, true },
        { "Save&", "Save&", "Save", false, true },
        { "Fish && Chips", "Fish && Chips", "Fish && Chips", false, false },
        { "A && B &C", "A && B &C", "A && B &C", false, false }, // after "&&" every "&" is literal
        { "&A && B", "&A && B", "A && B", false, true },
        { "l1\r\nl2", "l1%0D%0Al2", "l1%0D%0Al2", true, false },
        { "tab\there", "tab%09here", "tab%09here", true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TEscapedText e = EscapeTranslationText(c.Text);
        EXPECT_EQ(e.Escaped, c.Escaped);
        EXPECT_EQ(e.WithoutAccelerators, c.WithoutAccelerators);
        EXPECT_EQ(e.HasControls, c.Controls);
        EXPECT_EQ(e.HasAccelerator, c.Accelerator);
    }
}

const char* const SampleFile = "[Languages]\n"
                               "$EN = English\n"
                               "$DE = Deutsch\n"
                               "Default = DE\n"
                               "// a comment\n"
                               "\n"
                               "EN:>Save\n"
                               "DE:>&Speichern\n"
                               "\n"
                               "EN:>First%0D%0ASecond\n"
                               "DE:>Erste%0D%0AZweite\n"
                               "\n"
                               "EN:>Board\n"
                               "DE:>Platine\n"
                               "\n"
                               "EN:>Fish && Chips\n"
                               "DE:>Fisch && Pommes\n"
                               "\n"
                               "EN:>Only source\n"
                               "\n"
                               "EN:>Old\n"
                               "EN:>Cancel\n"
                               "DE:>Abbrechen\n"
                               "\n";

TEST(LanguageFile, LookupOrderAndEscapes)
{
    TWtranslLanguagesList dict;
    TLanguageSettings settings;
    EXPECT_EQ(ParseLanguageText(SampleFile, "EN", "DE", dict, settings), 5);
    struct TCase {
        const char* Text;
        const char* Want;
        bool Found;
    };
    const TCase cases[] = {
        { "&Save", "&Speichern", true }, // key without accelerator; keeps the translation's "&"
        { "Save", "Speichern", true }, // label: single "&" dropped
        { "  Save  ", "Speichern", true }, // trimmed; spaces not restored
        { "First\r\nSecond", "Erste\r\nZweite", true },
        { "BOARD", "Platine", true }, // folded dictionary
        { "board", "Platine", true }, // only in other letter case: folded dictionary
        { "Fish && Chips", "Fisch && Pommes", true },
        { "Only source", "Only source", false }, // block without translation dropped
        { "Old", "Old", false }, // the last source line of a block wins
        { "Cancel", "Abbrechen", true },
        { "   ", "   ", false },
        { "Missing", "Missing", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TLookupResult r = dict.LookupTranslation(c.Text);
        EXPECT_EQ(r.Found, c.Found);
        EXPECT_EQ(r.Text, c.Want);
    }
}

TEST(LanguageFile, Directives)
{
    struct TCase {
        const char* Name;
        std::string Text;
        int Encoding;
        int Charset;
        int CodePage;
        int BiDi;
        int SaveMode;
        int FileMode;
        int64_t Locale;
    };
    std::string late;
    for (int i = 0; i < 19; ++i)
        late += "// filler\n";
    late += "//saveuntr\nCharset=windows-1251\n"; // lines 20 and 21: not directives
    const TCase cases[] = {
        { "none", "", 0, 1, 0, 0, 0, 0, 7 },
        { "utf8", "Encoding=UTF-8\n", 1, 1, 0, 0, 0, 0, 7 },
        { "charset", "Charset= Windows-1251 \n", 0, 204, 1251, 0, 0, 0, 7 },
        { "far east", "Charset=shift-jis\n", 0, 128, 932, 0, 0, 0, 7 },
        { "unknown charset", "Charset=klingon\n", 0, 1, 0, 0, 0, 0, 7 },
        { "bidi", "BiDiMode=RightToLeftNoAlign\n", 0, 1, 0, 2, 0, 0, 7 },
        { "save modes", "//saveall\n//saveuntrobj\n", 0, 1, 0, 0, 4, 0, 7 },
        { "file modes", "//fileappend\n", 0, 1, 0, 0, 0, 2, 7 },
        { "lower case is a comment", "//SaveUntr\n//FILEAPPEND\n", 0, 1, 0, 0, 0, 0, 7 },
        { "locale hex", "Locale=0x0419\n", 0, 1, 0, 0, 0, 0, 0x419 },
        { "locale dollar", "Locale=$407\n", 0, 1, 0, 0, 0, 0, 0x407 },
        { "locale junk", "Locale=abc\n", 0, 1, 0, 0, 0, 0, 7 },
        { "line 20", late, 0, 1, 0, 0, 0, 0, 7 },
        { "byte-order mark", "\xEF\xBB\xBF//saveuntr\n", 0, 1, 0, 0, 1, 0, 7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TWtranslLanguagesList dict;
        TLanguageSettings settings;
        settings.Locale = 7;
        ParseLanguageText(c.Text, "EN", "DE", dict, settings);
        EXPECT_EQ(settings.Encoding, c.Encoding);
        EXPECT_EQ(settings.Charset, c.Charset);
        EXPECT_EQ(settings.CodePage, static_cast<uint32_t>(c.CodePage));
        EXPECT_EQ(settings.BiDiMode, c.BiDi);
        EXPECT_EQ(settings.SaveMode, c.SaveMode);
        EXPECT_EQ(settings.FileMode, c.FileMode);
        EXPECT_EQ(settings.Locale, c.Locale);
    }
}

TEST(LanguageFile, BlocksAndLineEnds)
{
    struct TCase {
        const char* Name;
        const char* Text;
        const char* Source;
        const char* Want; // empty: not found
        int Count;
    };
    const TCase cases[] = {
        { "no final empty line", "EN:>Yes\nDE:>Ja\n\nEN:>No\nDE:>Nein\n", "No", "", 1 },
        { "crlf", "EN:>Yes\r\nDE:>Ja\r\n\r\n", "Yes", "Ja", 1 },
        { "lone cr stays in the line", "EN:>Yes\rX\nDE:>Ja\n\n", "Yes\rX", "Ja", 1 },
        { "indented lines", "   EN:>Yes   \n  DE:>Ja\n   \n", "Yes", "Ja", 1 },
        { "prefix is case-sensitive", "en:>Yes\nDE:>Ja\n\n", "Yes", "", 0 },
        { "directive line stays out", "Charset=windows-1252\nEN:>Yes\nDE:>Ja\n\n", "Yes", "Ja", 1 },
        // Editors often save UTF-8 with a byte-order mark: it is no part of the first line.
        { "byte-order mark",
            "\xEF\xBB\xBF"
            "EN:>Yes\nDE:>Ja\n\n",
            "Yes", "Ja", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TWtranslLanguagesList dict;
        TLanguageSettings settings;
        EXPECT_EQ(ParseLanguageText(c.Text, "EN", "DE", dict, settings), c.Count);
        const TLookupResult r = dict.LookupTranslation(c.Source);
        EXPECT_EQ(r.Found, *c.Want != '\0');
        if (r.Found) {
            EXPECT_EQ(r.Text, c.Want);
        }
    }
}

TEST(LanguageFile, CharsetsThroughIconv)
{
    struct TCase {
        const char* Header;
        std::string Bytes;
        const char* Utf8;
    };
    const TCase cases[] = {
        { "Charset=windows-1251\n", "\xCF\xF0\xE8\xE2\xE5\xF2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82" },
        { "Charset=windows-1252\n", "Gr\xFC\xDF", "Gr\xC3\xBC\xC3\x9F" },
        { "Encoding=utf-8\n", "Gr\xC3\xBC\xC3\x9F", "Gr\xC3\xBC\xC3\x9F" },
        { "", "Gr\xC3\xBC\xC3\x9F", "Gr\xC3\xBC\xC3\x9F" }, // system code page: UTF-8 kept
        { "", "Gr\xFC\xDF", "Gr\xC3\xBC\xC3\x9F" }, // not UTF-8: read as windows-1252
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Header);
        TWtranslLanguagesList dict;
        TLanguageSettings settings;
        ParseLanguageText(std::string(c.Header) + "EN:>Hello\nXX:>" + c.Bytes + "\n\n", "EN", "XX", dict, settings);
        EXPECT_EQ(dict.LookupTranslation("Hello").Text, c.Utf8);
    }
}

TEST(LanguageFile, FilesListAndMissing)
{
    const auto dir = std::filesystem::temp_directory_path() / "brenn_langfiles";
    std::filesystem::create_directories(dir);
    const std::string a = (dir / "a.lng").string();
    const std::string b = (dir / "b.lng").string();
    std::ofstream(a, std::ios::binary) << "Charset=windows-1251\nEN:>A\nDE:>1\n\nEN:>B\nDE:>2\n\n";
    std::ofstream(b, std::ios::binary) << "EN:>C\nDE:>3\n\n";
    TWtranslLanguagesList dict;
    TLanguageSettings settings;
    EXPECT_EQ(ParseLanguageFiles((dir / "none.lng").string(), "EN", "DE", dict, settings, 9), -1);
    EXPECT_EQ(ParseLanguageFiles(a + "||" + b, "EN", "DE", dict, settings, 9), 1); // count of the last file
    EXPECT_TRUE(dict.LookupTranslation("A").Found); // both files fill the pair
    EXPECT_TRUE(dict.LookupTranslation("C").Found);
    EXPECT_EQ(settings.Charset, 204);
    EXPECT_EQ(settings.Locale, 9);
    EXPECT_EQ(ParseLanguageFiles(b, "EN", "DE", dict, settings, 9), 1);
    EXPECT_FALSE(dict.LookupTranslation("A").Found); // cleared before parsing
    EXPECT_EQ(settings.Charset, 1);
    std::filesystem::remove_all(dir);
}

TEST(LanguageFile, OtherKindsOfFileAreNotRead)
{
    // A pipe with no writer would block an ordinary open for ever; a folder cannot be read.
    TTempFolder folder("brenn-lang-");
    ASSERT_TRUE(folder.Ok());
    const std::string pipe = folder.Path() + "Brenn.DE.lng";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string dir = folder.Path() + "Brenn.FR.lng";
    std::filesystem::create_directory(dir);
    const std::string good = folder.Path() + "good.lng";
    std::ofstream(good, std::ios::binary) << "Locale=$0407\nEN:>A\nDE:>1\n\n";
    for (const std::string& bad : { pipe, dir }) {
        SCOPED_TRACE(bad);
        const int parsed = RunWithTimeLimit(30, [&] {
            TWtranslLanguagesList dict;
            TLanguageSettings settings;
            // Not a language file: skipped, and the good one is still read.
            return ParseLanguageFiles(bad, "EN", "DE", dict, settings, 9) == -1
                    && ParseLanguageFiles(bad + "|" + good, "EN", "DE", dict, settings, 9) == 1
                ? 0
                : 1;
        });
        EXPECT_EQ(parsed, 0);
        const int locale = RunWithTimeLimit(30, [&] {
            SetThreadLocaleId(0x0409);
            return ReadLanguageLocale(bad) == 0x0409 && ReadLanguageLocale(good) == 0x0407 ? 0 : 1;
        });
        EXPECT_EQ(locale, 0);
    }
}

TEST(LanguageFile, RandomBytesNeverBreakTheParser)
{
    std::mt19937 random(777);
    const std::string pieces[] = { "EN:>", "DE:>", "\n", "\r\n", "//", "Charset=", "Locale=", "Encoding=utf-8", "&",
        "%0", "\xC3", "\xFF", "a", " " };
    for (int i = 0; i < 500; ++i) {
        std::string text;
        const int count = random() % 40;
        for (int k = 0; k < count; ++k)
            text += pieces[random() % std::size(pieces)];
        ASSERT_EQ(CheckLanguageFileInput(text), "");
    }
}

TEST(UntranslatedRecorder, GoldenSideFile)
{
    const auto dir = std::filesystem::temp_directory_path() / "brenn_recorder";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string lng = (dir / "app.lng").string();
    TUntranslatedRecorder recorder;
    recorder.Record(1, "&Save", false, "");
    recorder.Record(1, "Board", false, "");
    recorder.Record(1, "Board", false, ""); // once only
    recorder.Record(1, "Known", true, ""); // translated: not recorded
    recorder.Record(1, "12:30", false, ""); // no letter
    recorder.Record(1, "Line\r\nTwo", false, "");
    recorder.Record(2, "Other", false, ""); // mode 2 records nothing
    const std::string written = recorder.SaveSideFile(lng, 1, 0, "EN", "DE");
    EXPECT_EQ(written, lng + ".new");
    EXPECT_EQ(ReadAll(written), ReadAll(std::string(BRENN_FIXTURES) + "/settings/recorded.lng.new"));
    // File mode 0 never overwrites: the next file gets a number.
    EXPECT_EQ(recorder.SaveSideFile(lng, 1, 0, "EN", "DE"), (dir / "app.lng.1.new").string());
    // Mode 1 rewrites an existing file without a header; mode 2 appends to it.
    const std::string golden = ReadAll(written);
    const std::string header = "[Languages]\r\n$EN = #1\r\n$DE = #2 (Default)\r\nDefault = DE\r\n\r\n";
    ASSERT_EQ(golden.rfind(header, 0), 0u);
    const std::string body = golden.substr(header.size());
    EXPECT_EQ(recorder.SaveSideFile(lng, 1, 1, "EN", "DE"), lng + ".new");
    EXPECT_EQ(ReadAll(lng + ".new"), body);
    recorder.SaveSideFile(lng, 1, 2, "EN", "DE");
    EXPECT_EQ(ReadAll(lng + ".new"), body + body);
    TUntranslatedRecorder empty;
    EXPECT_EQ(empty.SaveSideFile(lng, 1, 1, "EN", "DE"), "");
    std::filesystem::remove_all(dir);
}

TEST(UntranslatedRecorder, ObjectAndUnusedModes)
{
    TUntranslatedRecorder objects;
    objects.Record(4, "Board", false, "[TfrmMain]frmMain -> [QComboBox]comboBoard.Items");
    objects.Record(4, "Board", false, "elsewhere");
    ASSERT_EQ(objects.Entries().size(), 1u);
    EXPECT_EQ(objects.Entries()[0], "Board=[TfrmMain]frmMain -> [QComboBox]comboBoard.Items");

    TUntranslatedRecorder unused;
    unused.AddUnused("Save");
    unused.AddUnused("Board");
    unused.Record(3, "Save", true, "");
    // Mode 3 removes the texts met; what remains is unused.
    EXPECT_EQ(unused.Entries(), (std::vector<std::string> { "Board" }));
}

} // namespace
