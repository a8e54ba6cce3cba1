/*
 * Checks the locale helpers for language files: parsing numeric locale ids, reading a Locale= line
 * from a file's head, switching the thread locale only when the code page changes, the code page
 * and language tables, and the system language taken from the environment.
 */
#include "support/LanguageLocale.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

fs::path TestDir()
{
    return fs::path(BRENN_BINARY_DIR) / "language_locale_test";
}

// Writes in binary mode so \r\n line ends reach the reader unchanged, and returns the path the
// locale readers take.
std::string WriteFile(const std::string& name, const std::string& text)
{
    fs::create_directories(TestDir());
    fs::path path = TestDir() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(LanguageLocale, ParseLocaleNumber)
{
    struct {
        const char* Text;
        int64_t Want;
    } cases[] = {
        {"1031", 1031}, {" 1049 ", 1049}, {"$419", 0x419}, {"0x0407", 0x407}, {"0X407", 0x407},
        {"", -1},       {"de", -1},       {"-5", -1},      {"12a", -1},        {"99999999999", -1},
    };
    // Anything but a non-negative number of acceptable size gives -1: a sign, trailing letters and
    // the eleven-digit value are all refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParseLocaleNumber(c.Text), c.Want);
    }
}

TEST(LanguageLocale, ReadLanguageLocaleFromTheHeader)
{
    // Files without a usable Locale line must give back the current thread locale, so it is fixed
    // first.
    SetThreadLocaleId(0x0409);
    struct {
        const char* Name;
        std::string Text;
        uint32_t Want;
    } cases[] = {
        {"plain.lng", "[Languages]\r\n//Locale=1049\r\nEN:>Save\r\n", 1049},
        {"hex.lng", "  Locale= 0x0407  \n", 0x0407},
        {"spaced.lng", "Locale = 1049\n", 0x0409},
        {"first.lng", "Locale=junk\nLocale=0\nLocale=$419\nLocale=1031\n", 0x419},
        {"line19.lng", std::string(18, '\n') + "Locale=1049\n", 1049},
        {"line20.lng", std::string(19, '\n') + "Locale=1049\n", 0x0409},
        {"late.lng", std::string(60, ' ').replace(0, 3, "abc") + "Locale=1049\n", 0x0409},
        {"none.lng", "[Languages]\nDefault=DE\n", 0x0409},
    };
    // The cases show that only the first 19 lines are searched and that the first acceptable value
    // wins over later ones. Leading blanks are allowed, but a blank before = or other text ahead
    // of Locale on the line is not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ReadLanguageLocale(WriteFile(c.Name, c.Text)), c.Want);
    }
    EXPECT_EQ(ReadLanguageLocale((TestDir() / "missing.lng").string()), 0x0409u);
}

TEST(LanguageLocale, ApplyChangesOnlyForAnotherCodePage)
{
    struct {
        uint32_t Current;
        const char* FileLocale;
        uint32_t Want;
    } cases[] = {
        {0x0409, "1031", 0x0409}, // German shares English's code page
        {0x0409, "1049", 0x0419}, // Russian needs another
        {0x0419, "1049", 0x0419}, // already in force
        {0x0409, "$9999", 0x9999}, // unknown code page: taken
        {0x0409, "none", 0x0409},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FileLocale);
        // Each case sets its own starting locale and rewrites the same file, so no case depends on
        // the one before.
        SetThreadLocaleId(c.Current);
        ApplyLanguageLocale(WriteFile("apply.lng", std::string("Locale=") + c.FileLocale + "\n"));
        EXPECT_EQ(GetThreadLocaleId(), c.Want);
    }
    // Reset before the missing-file check, which must leave the locale untouched.
    SetThreadLocaleId(0x0409);
    ApplyLanguageLocale((TestDir() / "missing.lng").string());
    EXPECT_EQ(GetThreadLocaleId(), 0x0409u);
}

TEST(LanguageLocale, CodePagesAndLanguages)
{
    EXPECT_EQ(DefaultAnsiCodePage(0x0409), 1252u);
    EXPECT_EQ(DefaultAnsiCodePage(0x0419), 1251u);
    EXPECT_EQ(DefaultAnsiCodePage(0x0405), 1250u);
    EXPECT_EQ(DefaultAnsiCodePage(0x0404), 950u);
    EXPECT_EQ(DefaultAnsiCodePage(0x0804), 936u);
    EXPECT_EQ(DefaultAnsiCodePage(0x0411), 932u);
    EXPECT_FALSE(DefaultAnsiCodePage(0x9999).has_value());
    EXPECT_EQ(LocaleIdOfLanguage("DE"), 0x0407u);
    EXPECT_FALSE(LocaleIdOfLanguage("xx").has_value());
}

TEST(LanguageLocale, SystemLanguageFromEnvironment)
{
    struct {
        const char* All;
        const char* Lang;
        const char* Want;
    } cases[] = {
        {"", "de_DE.UTF-8", "de"}, {"fr_FR", "de_DE", "fr"}, {"", "C.UTF-8", "en"}, {"", "POSIX", "en"},
        {"", "", "en"},            {"", "pt_BR", "pt"},
    };
    // Cleared so only LC_ALL and LANG decide: a non-empty LC_ALL wins over LANG, and C, POSIX or
    // nothing give en.
    unsetenv("LC_MESSAGES");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lang);
        setenv("LC_ALL", c.All, 1);
        setenv("LANG", c.Lang, 1);
        EXPECT_EQ(SystemLanguageName(), c.Want);
    }
    // Removed so later tests in the process see no forced language.
    unsetenv("LC_ALL");
}

} // namespace
