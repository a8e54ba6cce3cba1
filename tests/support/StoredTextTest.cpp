#include <gtest/gtest.h>

#include <random>

#include "support/RegItemLine.h"
#include "support/StoredText.h"
#include "support/StoredTextFuzzCheck.h"

namespace
{

struct TCodecCase {
    const char* Text;
    const char* Stored;
};

const TCodecCase CodecCases[] = {
    { "abc", "abc" },
    { "a  b", "a+ b" },
    { "  lead", "++lead" },
    { "50%", "50%%" },
    { "x+y", "x%2By" },
    { "l1\r\nl2", "l1%0D%0Al2" },
    { "caf\xC3\xA9", "caf%C3%A9" },
    { "a b", "a b" },
    // Trailing spaces are escaped: the INI engine trims values and would lose them.
    { "zorv.switch ", "zorv.switch+" },
    { "x  ", "x++" },
    { " ", "+" },
    { "", "" },
    // Every class of byte: controls and "+" as hex, DEL and the other printable bytes as they are.
    { "a\tb\x01", "a%09b%01" },
    { "~\x7F!", "~\x7F!" },
    { "\xFF", "%FF" },
};

TEST(StoredText, EncodesAndRoundTrips)
{
    for (const auto& c : CodecCases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(EncodeStoredText(c.Text), c.Stored);
        EXPECT_EQ(DecodeStoredText(c.Stored), c.Text);
    }
}

TEST(StoredText, DecodesOldAndOddForms)
{
    const TCodecCase cases[] = {
        { "a b ", "a b " }, // an old file's raw trailing blank still reads the same
        { "100%", "100%" }, // lone "%" at the end kept
        { "%G1", "%G1" }, // not hexadecimal: "%" kept, decoding goes on
        { "%4", "%4" }, // only one character after "%"
        { "A", "%41" }, { "%", "%%" }, { "a  b", "a++b" }, { "\xC3\xA9", "%c3%a9" }, { "%41", "%%41" },
        { "\xC3\xA9", "\xC3\xA9" }, // raw bytes above 127 are taken as they are
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        EXPECT_EQ(DecodeStoredText(c.Stored), c.Text);
    }
}

TEST(StoredText, RandomTextsRoundTripAndSurviveTrimming)
{
    std::mt19937 random(12345);
    for (int i = 0; i < 2000; ++i) {
        std::string text(random() % 24, '\0');
        for (char& c : text)
            c = static_cast<char>(i % 3 == 0 ? " %+a\r\n"[random() % 6] : random() % 256);
        ASSERT_EQ(CheckStoredTextInput(text), "");
    }
}

struct TLineCase {
    const char* Line;
    bool Valid;
    const char* Path;
    const char* SubPath;
    const char* Key;
};

const TLineCase LineCases[] = {
    { "comboBoard.ItemIndex,Board", true, "comboBoard.ItemIndex", "", "Board" },
    { "  chkSBL.Checked , Expert\\SBL\\Enabled  ", true, "chkSBL.Checked", "Expert\\SBL", "Enabled" },
    { "comboSBL.Hint,Expert\\\\SBL\\\\\\Pin", true, "comboSBL.Hint", "Expert\\SBL", "Pin" },
    { "Left,\\Left", true, "Left", "", "Left" },
    { "Left,\\\\Left", true, "Left", "", "Left" },
    { "chkOut1.Checked;Pin active 1", true, "chkOut1.Checked", "", "Pin active 1" },
    // The value name is trimmed again after its ";" comment is cut.
    { "edtModelId.Text,Expert\\ModelId ; old key", true, "edtModelId.Text", "Expert", "ModelId" },
    { "edtModelId.Text,Expert\\ModelId;x", true, "edtModelId.Text", "Expert", "ModelId" },
    { "a.b,c,d", true, "a.b", "", "c,d" },
    { "", false, "", "", "" },
    { "   \t ", false, "", "", "" },
    { ";comboBoard.ItemIndex,Board", false, "", "", "" },
    { "comboBoard.ItemIndex", false, "", "", "" },
    { ",Board", false, "", "", "" },
    { "comboBoard.ItemIndex,", false, "", "", "" },
    { "comboBoard.ItemIndex, ;comment", false, "", "", "" },
    // No key after the last "\": the INI engine would take an empty key as "erase the section".
    { "edtModelId.Text,Expert\\", false, "", "", "" },
    { "edtModelId.Text,\\", false, "", "", "" },
    { "edtModelId.Text,\\\\\\", false, "", "", "" },
};

TEST(RegItemLine, Grammar)
{
    for (const auto& c : LineCases) {
        SCOPED_TRACE(c.Line);
        const auto item = ParseRegItemLine(c.Line);
        ASSERT_EQ(item.has_value(), c.Valid);
        if (!item)
            continue;
        EXPECT_EQ(item->Path, c.Path);
        EXPECT_EQ(item->SubPath, c.SubPath);
        EXPECT_EQ(item->Key, c.Key);
    }
}

TEST(RegItemLine, SectionNames)
{
    struct TCase {
        const char* Prefix;
        const char* SubPath;
        const char* Section;
    };
    const TCase cases[] = {
        { "", "", "Common" },
        { "", "Expert\\SBL", "Expert.SBL" },
        { "Main", "", "Main.Common" },
        { "Main", "Expert", "Main.Expert" },
        { "Main\\", "", "Main" },
        { "Main/", "", "Main" },
        { "Main\\", "PA", "Main.PA" },
        { "A\\B", "C\\D", "A.B.C.D" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Prefix) + "|" + c.SubPath);
        EXPECT_EQ(RegIniSectionName(c.Prefix, c.SubPath), c.Section);
    }
}

TEST(RegItemLine, LockNames)
{
    EXPECT_EQ(RegIniLockName("C:\\Prog\\Brenn.INI"), "c__prog_brenn_ini");
    EXPECT_EQ(RegIniLockName("/home/u/x-1.ini"), "_home_u_x_1_ini");
    EXPECT_EQ(RegIniLockName(""), "");
}

} // namespace
