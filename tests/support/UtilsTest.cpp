#include "support/Utils.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{

struct TTokenCase {
    const char* text;
    const char* delimiter;
    int index;
    bool trim;
    const char* want;
    size_t length;
    std::ptrdiff_t position;
};

const TTokenCase kTokenCases[] = {
    { "a;b;;c", ";", 1, false, "a", 1, 1 },
    { "a;b;;c", ";", 2, false, "b", 1, 3 },
    { "a;b;;c", ";", 3, false, "", 0, 5 },
    { "a;b;;c", ";", 4, false, "c", 1, 6 },
    { "a;b;;c", ";", 5, false, "", 0, -1 },
    { "a;b;;c", ";", 0, false, "", 0, -1 },
    { "a;b;;c", ";", -1, false, "", 0, -1 },
    { "x = y ", "=", 2, true, "y", 3, 4 }, // length taken before trimming
    { "x = y ", "=", 1, true, "x", 2, 1 },
    { "x = y ", "=", 2, false, " y ", 3, 4 },
    { "a;", ";", 2, false, "", 0, 3 }, // an empty last field exists
    { "abc", ";", 1, false, "abc", 3, 1 },
    { "", ";", 1, false, "", 0, 1 },
    { "k=>v=>w", "=>", 3, false, "w", 1, 7 },
    { "a;b", "", 1, false, "a;b", 3, 1 },
};

TEST(ExtractToken, Table)
{
    for (const auto& c : kTokenCases) {
        SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.index));
        const TToken t = ExtractToken(c.text, c.delimiter, c.index, c.trim);
        EXPECT_EQ(t.Text, c.want);
        EXPECT_EQ(t.Length, c.length);
        EXPECT_EQ(t.Position, c.position);
    }
}

struct TFileNameCase {
    const char* text;
    bool windowsOnly;
    char replacement;
    const char* want;
};

const TFileNameCase kFileNameCases[] = {
    { "a:b?c", true, '_', "a_b_c" },
    { "com1", true, '_', "_com1" },
    { "LPT3.txt", true, '_', "_LPT3.txt" },
    { "console", true, '_', "console" },
    { "con", true, '_', "_con" },
    { "Nul", true, '_', "_Nul" },
    { "aux", false, '_', "_aux" },
    { "null", true, '_', "null" },
    { "a\"*/:<>?\\|b", true, '_', "a_________b" },
    { "a\"*/:<>?\\|b", true, '\0', "ab" },
    { "a'+;=[]b", true, '_', "a'+;=[]b" }, // allowed on Windows
    { "a'+;=[]b", false, '_', "a______b" },
    { "a'+;=[]b", false, '\0', "ab" },
    { "c:on", true, '\0', "_con" }, // the reserved-name check sees the cleaned name
    { "", true, '_', "" },
};

TEST(MakeValidFileName, Table)
{
    for (const auto& c : kFileNameCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MakeValidFileName(c.text, c.windowsOnly, c.replacement), c.want);
    }
}

TEST(StripEnclosingChar, Table)
{
    EXPECT_EQ(StripEnclosingChar("\"", '"'), "");
    EXPECT_EQ(StripEnclosingChar("\"\"", '"'), "");
    EXPECT_EQ(StripEnclosingChar("\"a b\"", '"'), "a b");
    EXPECT_EQ(StripEnclosingChar("\"a", '"'), "a");
    EXPECT_EQ(StripEnclosingChar("a\"", '"'), "a");
    EXPECT_EQ(StripEnclosingChar("\"\"a\"\"", '"'), "\"a\"");
    EXPECT_EQ(StripEnclosingChar("", '"'), "");
}

TEST(ModulePath, IsThisTestProgram)
{
    const std::string path = GetModulePath();
    const std::string folder = GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(path.substr(0, folder.size()), folder);
    EXPECT_EQ(path.substr(folder.size()), "support_utils");
    EXPECT_TRUE(std::filesystem::equivalent(folder, BRENN_BINARY_DIR "/tests"));
}

struct TLocaleCase {
    const char* lcAll;
    const char* lang;
    const char* language;
    const char* country;
};

const TLocaleCase kLocaleCases[] = {
    { "", "de_DE.UTF-8", "de", "DE" },
    { "pt_BR", "de_DE.UTF-8", "pt", "BR" },
    { "", "sr_RS@latin", "sr", "RS" },
    { "", "fr", "fr", "" },
    { "", "C.UTF-8", "", "" },
    { "POSIX", "de_DE", "", "" },
    { "", "", "", "" },
};

TEST(GetLocaleString, FromEnvironment)
{
    ::unsetenv("LC_MESSAGES");
    for (const auto& c : kLocaleCases) {
        SCOPED_TRACE(std::string(c.lcAll) + "|" + c.lang);
        ::setenv("LC_ALL", c.lcAll, 1);
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(GetLocaleString(TLocaleItem::Iso639LanguageName), c.language);
        EXPECT_EQ(GetLocaleString(TLocaleItem::Iso3166CountryName), c.country);
    }
}

} // namespace
