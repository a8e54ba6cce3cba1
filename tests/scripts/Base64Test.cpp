/*
 * Tests Base64 encoding in three forms. One uses the standard alphabet with = padding. A general
 * encoder takes the alphabet, a padding switch, the pad character and the padding block size.
 * IconDataUri turns an image file into a data URI whose type is chosen by the file extension. Each
 * IconDataUri case first writes its file into a temporary folder.
 */
#include "scripts/Base64.h"

#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

TEST(Base64, Rfc4648Vectors)
{
    const std::pair<const char*, const char*> cases[] = {
        { "", "" },
        { "f", "Zg==" },
        { "fo", "Zm8=" },
        { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" },
        { "fooba", "Zm9vYmE=" },
        { "foobar", "Zm9vYmFy" },
        { "abc", "YWJj" },
        { "ab", "YWI=" },
        { "a", "YQ==" },
    };
    for (const auto& [in, want] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(Base64Standard(in), want);
    }
}

TEST(Base64, AllByteValuesUseTheWholeAlphabet)
{
    // These bytes split into the indexes 62, 63, 62, 63, and zero bytes split into index 0, which
    // covers both ends of the alphabet.
    EXPECT_EQ(Base64Standard(std::string("\xFB\xFF\xBF", 3)), "+/+/");
    EXPECT_EQ(Base64Standard(std::string("\0\0\0", 3)), "AAAA");
}

TEST(Base64, PaddingOptions)
{
    const std::string url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    struct TCase {
        const char* Data;
        bool Pad;
        char PadChar;
        int PadBlock;
        const char* Want;
    };
    // Output is padded up to a multiple of PadBlock. For example, "a" encodes to 2 characters, so
    // block 8 adds 6 pad characters, and "abcdefg" gives 10 characters padded to 16. Block 1 adds
    // none, and "abcdef" already fills 8.
    const TCase cases[] = {
        { "a", false, '=', 4, "YQ" },
        { "a", true, '=', 8, "YQ======" },
        { "abcd", true, '*', 8, "YWJjZA**" },
        { "abcdef", true, '=', 8, "YWJjZGVm" },
        { "abcdefg", true, '=', 8, "YWJjZGVmZw======" },
        { "a", true, '=', 1, "YQ" },
        { "\xFB\xFF", true, '.', 4, "-_8." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Want);
        // The '.' case swaps in the URL-safe last two characters, so 0xFB 0xFF encodes as "-_8"
        // followed by one pad character.
        EXPECT_EQ(
            Base64Encode(c.Data, url.substr(0, 62) + (c.PadChar == '.' ? "-_" : "+/"), c.Pad, c.PadChar, c.PadBlock),
            c.Want);
    }
}

TEST(Base64, AlphabetMustHold64Characters)
{
    // Alphabets shorter or longer than 64 characters throw, even when the input is empty.
    EXPECT_THROW(Base64Encode("abc", "ABC", true, '=', 4), std::invalid_argument);
    EXPECT_THROW(Base64Encode("", std::string(65, 'A'), true, '=', 4), std::invalid_argument);
}

class IconDataUriTest : public ::testing::Test
{
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        // Writes the bytes as the named file and returns its full path for IconDataUri.
        WriteFileAtomically((FDir / name).string(), bytes);
        return (FDir / name).string();
    }
    TTempFolder FTemp { "brenn-scripts-icon-" };
    // The folder without its trailing "/".
    const fs::path FDir = fs::path(FTemp.Path()).parent_path();
};

TEST_F(IconDataUriTest, ByExtension)
{
    struct TCase {
        const char* Name;
        std::string Bytes;
        const char* Want;
    };
    // Only .png, .jpg and .svg are recognised, in any letter case. A .jpeg or .gif file, a name
    // without an extension or an empty file gives an empty string.
    const TCase cases[] = {
        { "icon.png", "abc", "data:image/png;base64,YWJj" },
        { "ICON.PNG", "abc", "data:image/png;base64,YWJj" },
        { "photo.jpg", "ab", "data:image/jpeg;base64,YWI=" },
        { "Photo.JPG", "ab", "data:image/jpeg;base64,YWI=" },
        { "logo.svg", "<svg/>", "data:image/svg+xml;base64,PHN2Zy8+" },
        { "photo.jpeg", "abc", "" },
        { "anim.gif", "abc", "" },
        { "empty.png", "", "" },
        { "noext", "abc", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IconDataUri(Write(c.Name, c.Bytes)), c.Want);
    }
}

TEST_F(IconDataUriTest, MissingFileAndFolder)
{
    EXPECT_EQ(IconDataUri((FDir / "missing.png").string()), "");
    fs::create_directories(FDir / "folder.png");
    // A folder named like an image and an empty path also give an empty string.
    EXPECT_EQ(IconDataUri((FDir / "folder.png").string()), "");
    EXPECT_EQ(IconDataUri(""), "");
}
