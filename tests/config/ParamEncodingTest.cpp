/*
 * Tests the engine that packs the editor values of a config form row into two parameter slots (a
 * and b) from a descriptor string, and unpacks slots back into editors. Most tests build a
 * TFakeConfigForm row with PutRow and fill editors with SetRowParam. They then run
 * ProcessParamEncoding in the encode direction (true) and the decode direction (false), and
 * compare exact slot words or editor texts. TEditionScope sets the edition under which the
 * one-argument FindParamEncoding picks a table row, so it must be open before a lookup. The last
 * test parses each descriptor itself and probes every field with the extreme values its editor can
 * give.
 */
#include "EngineTestSupport.h"

#include "config/EditionScope.h"
#include "config/EditorValue.h"
#include "config/NumberText.h"
#include "config/ParamEncoding.h"
#include "support/StrUtils.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace
{

// One editor's text for a round trip: N is the editor number on the row. ReadBack holds the text
// decoding writes when it normalizes the input: "1,3;16" comes back as "1,3,16", "-1" as "255",
// and "20.15" with float precision.
struct TParamText {
    int N;
    std::string Text;
    std::string ReadBack {}; // "" when it reads back as written
};

// One round trip per descriptor row. Row must be the table entry that FindParamEncoding returns
// for Type under Edition, which the test asserts. WantA and WantB are the exact slot words the
// encoding must produce.
struct TRoundTrip {
    size_t Row; // index into ParamEncodings
    uint8_t Type;
    uint8_t Edition;
    std::vector<TParamText> Params;
    TParamSlot WantA;
    TParamSlot WantB;
};

// Editor texts that exercise every field of every descriptor row, with the
// slot words worked out by hand from the descriptors (row 1 of a CC2530
// board: "P03" is 0x83, "P12" 0x92).
const TRoundTrip RoundTrips[] {
    { 0, 14, EditionRegular, { { 1, "3" }, { 2, "1" }, { 3, "220" }, { 4, "5" } }, { 3, 0x00DC0103 }, { 3, 5 } },
    { 1, 51, EditionRegular, { { 1, "97" }, { 2, "1200" }, { 3, "1" } }, { 3, 97 }, { 3, 0x000104B0 } },
    { 2, 50, EditionRegular, { { 1, "P03" }, { 2, "P12" }, { 3, "1" }, { 4, "1" }, { 5, "2" } }, { 3, 0x01928300 },
        { 3, 9 } },
    { 3, 49, EditionRegular, { { 1, "P01", "P00" }, { 2, "P02", "P00" }, { 3, "P03", "P00" } }, { 0, 0 }, { 0, 0 } },
    { 4, 33, EditionRegular,
        { { 1, "1,3;16", "1,3,16" }, { 2, "5" }, { 3, "4" }, { 4, "62" }, { 5, "2.5" }, { 6, "7.5" } },
        { 3, 0x3E358005 }, { 3, 0x004B0019 } },
    { 5, 43, EditionRegular, { { 1, "7" }, { 2, "2,5" } }, { 3, 7 }, { 3, 0x12 } },
    { 6, 6, EditionRegular, { { 1, "2400" } }, { 3, 24 }, { 0, 0 } },
    { 7, 19, EditionRegular, { { 2, "3" } }, { 3, 0x300 }, { 0, 0 } },
    { 8, 23, EditionRegular, { { 1, "68" }, { 2, "7" } }, { 3, 0x0744 }, { 0, 0 } },
    { 9, 24, EditionRegular, { { 1, "89" }, { 2, "2" } }, { 3, 0x0259 }, { 0, 0 } },
    { 10, 35, EditionRegular,
        { { 1, "500" }, { 2, "1" }, { 3, "6" }, { 4, "3" }, { 5, "1234" }, { 6, "1" }, { 7, "2" } }, { 3, 0x81F4 },
        { 3, 0x84D20236 } },
    { 11, 61, EditionRegular, { { 1, "60" }, { 2, "4" }, { 3, "P11" }, { 4, "16,2" } }, { 3, 0x00913C04 },
        { 3, 0x1002 } },
    { 12, 18, EditionRegular, { { 1, "3,4" }, { 2, "10,2" }, { 3, "2" }, { 4, "3" }, { 5, "62" }, { 6, "2" } },
        { 3, 0x00023E22 }, { 3, 0x04030A02 } },
    { 13, 17, EditionRegular, { { 1, "1" }, { 2, "2,3" }, { 3, "1" }, { 4, "Hi" } }, { 3, 0x6948 }, { 3, 0x03021100 } },
    { 14, 20, EditionLed, { { 1, "300" }, { 2, "1" } }, { 3, 0x812C }, { 0, 0 } },
    { 15, 42, EditionRegular, { { 1, "1" }, { 2, "20.15", "20.1499996185303" }, { 3, "0.96", "0.959999978542328" } },
        { 1, 1 }, { 3, 0x03C007DF } },
    { 16, 40, EditionRegular, { { 1, "65" }, { 2, "9" }, { 3, "1000" }, { 4, "2500" }, { 5, "1" }, { 6, "2" } },
        { 3, 65 }, { 3, 0x3E839119 } },
    { 17, 56, EditionRegular, { { 1, "P06" }, { 4, "1500" }, { 5, "1" } }, { 3, 0x86 }, { 3, 0x10F } },
    { 18, 59, EditionRegular, { { 1, "5" }, { 2, "1" } }, { 3, 0x15 }, { 0, 0 } },
    { 19, 58, EditionRegular, { { 1, "2" }, { 2, "3" }, { 3, "62" } }, { 0, 0 }, { 3, 0x3E032000 } },
    { 20, 39, EditionRegular, { { 1, "1" }, { 2, "90" }, { 3, "2.5" } }, { 3, 0x5A1 }, { 7, 0x40200000 } },
    { 21, 60, EditionKeypad, { { 1, "1" }, { 2, "P01" }, { 3, "P02" }, { 4, "" }, { 5, "P14" }, { 6, "P20" } },
        { 3, 0x01008281 }, { 3, 0xA094 } },
    { 22, 25, EditionRegular, { { 1, "9" }, { 2, "2500" }, { 3, "1" }, { 4, "10" }, { 5, "200" }, { 6, "-1", "255" } },
        { 3, 0xFFC80A09 }, { 3, 0x119 } },
    { 23, 16, EditionLed, { { 1, "300" }, { 2, "700" }, { 3, "1" }, { 4, "3" } }, { 3, 0x3012C }, { 3, 0x107 } },
    { 24, 52, EditionFlower, { { 1, "1.25" }, { 2, "-0.5" } }, { 7, 0x3FA00000 }, { 7, 0xBF000000 } },
};

// Both slots are cleared first, so any part the descriptor leaves unwritten compares as zero.
// ASSERT_NE returns only from this helper, so the calling test goes on running after a failed
// lookup. The lookup uses the edition of the enclosing TEditionScope.
void Encode(TFakeConfigForm& form, uint8_t type, TParamSlot& a, TParamSlot& b, int row = 1)
{
    a = {};
    b = {};
    const TParamEncoding* encoding = FindParamEncoding(type);
    ASSERT_NE(encoding, nullptr);
    ProcessParamEncoding(form, true, a, b, row, encoding->Descriptor);
}

// The slots are taken by value, so the caller's words survive the decode unchanged. Only the
// form's editors are written.
void Decode(TFakeConfigForm& form, uint8_t type, TParamSlot a, TParamSlot b, int row = 1)
{
    const TParamEncoding* encoding = FindParamEncoding(type);
    ASSERT_NE(encoding, nullptr);
    ProcessParamEncoding(form, false, a, b, row, encoding->Descriptor);
}

} // namespace

// Type2 of 0 passes here, because only types 5, 7 and 34 are excluded.
TEST(ParamEncoding, TableHasTwentyFiveRowsAndNoHandCodedType)
{
    ASSERT_EQ(ParamEncodings.size(), 25u);
    for (const TParamEncoding& row : ParamEncodings)
        for (uint8_t t : { row.Type, row.Type2 })
            EXPECT_TRUE(t != 5 && t != 7 && t != 34) << int(t);
}

// Pins every row's types, link flag and edition, and requires Reserved to be zero. The order
// matters, because lookup returns the first matching row.
TEST(ParamEncoding, RowTypesEditionsAndLinkFlags)
{
    struct TRow {
        int Type;
        int Type2;
        int LinkFlag;
        uint8_t Edition; // 0: every edition
    } rows[25] {
        { 14, 0, 0, 0 },
        { 51, 0, 0, 0 },
        { 50, 0, 0, 0 },
        { 49, 0, 0, 0 },
        { 33, 0, 0, 0 },
        { 43, 0, 0, 0 },
        { 6, 0, 0, 0 },
        { 19, 0, 0, 0 },
        { 23, 0, 0, 0 },
        { 24, 0, 0, 0 },
        { 35, 0, 0, 0 },
        { 61, 0, 0, 0 },
        { 18, 0, 0, 0 },
        { 17, 0, 0, 0 },
        { 20, 17, 0, EditionLed },
        { 42, 0, 0, 0 },
        { 40, 0, 1, 0 },
        { 56, 0, 0, 0 },
        { 59, 0, 0, 0 },
        { 58, 0, 0, 0 },
        { 39, 0, 0, 0 },
        { 60, 0, 0, EditionKeypad },
        { 25, 26, 1, 0 },
        { 16, 0, 1, EditionLed },
        { 52, 0, 0, EditionFlower },
    };
    // The trace names the row index, so a failure points straight at the table entry.
    for (size_t i = 0; i < 25; ++i) {
        SCOPED_TRACE("descriptor row " + std::to_string(i));
        EXPECT_EQ(ParamEncodings[i].Type, rows[i].Type);
        EXPECT_EQ(ParamEncodings[i].Type2, rows[i].Type2);
        EXPECT_EQ(ParamEncodings[i].Reserved, 0);
        EXPECT_EQ(ParamEncodings[i].LinkFlag, rows[i].LinkFlag);
        EXPECT_EQ(ParamEncodings[i].Edition, rows[i].Edition);
    }
}

// Each case shows a rule of the lookup. It returns the first row in table order that matches on
// Type or Type2 and whose edition is 0 or the one asked for. Type 17 under the LED edition finds
// row 13, not row 14, whose Type2 is 17. Type 20 outside that edition finds nothing. Type 26 finds
// row 22 through its Type2.
TEST(ParamEncoding, RowLookupFollowsTableOrderAndEdition)
{
    struct TCase {
        int Type;
        uint8_t Edition;
        int Row; // -1: none
    } cases[] {
        { 17, EditionLed, 13 },
        { 17, EditionRegular, 13 },
        { 20, EditionLed, 14 },
        { 20, EditionRegular, -1 },
        { 16, EditionLed, 23 },
        { 16, EditionRegular, -1 },
        { 52, EditionFlower, 24 },
        { 52, EditionKeypad, -1 },
        { 60, EditionKeypad, 21 },
        { 60, EditionRegular, -1 },
        { 26, EditionRegular, 22 },
        { 25, EditionFlower, 22 },
        { 0, EditionRegular, -1 },
        { 5, EditionRegular, -1 },
        { 7, EditionRegular, -1 },
        { 34, EditionRegular, -1 },
        { 49, EditionRegular, 3 },
        { 62, EditionRegular, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Type) + "/" + std::to_string(c.Edition));
        // The case table keeps types as int, so each one is narrowed to the uint8_t the lookup
        // takes.
        const TParamEncoding* found = FindParamEncoding(uint8_t(c.Type), c.Edition);
        if (c.Row < 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found, &ParamEncodings[size_t(c.Row)]);
    }
}

// Encode, compare exact words, decode into a fresh row, compare the texts, then encode again and
// require the same words. The last loop demands a round trip for every table row.
TEST(ParamEncoding, EncodeDecodeEncodeForEveryRow)
{
    std::vector<bool> covered(ParamEncodings.size());
    for (const TRoundTrip& c : RoundTrips) {
        SCOPED_TRACE("descriptor row " + std::to_string(c.Row));
        // The scope is opened before the one-argument lookup, which depends on it. It closes at
        // the end of each case.
        TEditionScope edition(c.Edition);
        ASSERT_EQ(FindParamEncoding(c.Type), &ParamEncodings[c.Row]);
        covered[c.Row] = true;

        TFakeConfigForm form;
        PutRow(form, 1, c.Type, c.Edition);
        for (const TParamText& p : c.Params) {
            SetRowParam(form, 1, p.N, p.Text);
            // This checks that the editor really kept the text; otherwise the encoding would be
            // tested on some other value.
            ASSERT_EQ(GetRowParam(form, 1, p.N), p.Text) << "editor " << p.N << " cannot hold the text";
        }
        TParamSlot a;
        TParamSlot b;
        Encode(form, c.Type, a, b);
        EXPECT_EQ(a, c.WantA) << std::hex << a.Value;
        EXPECT_EQ(b, c.WantB) << std::hex << b.Value;

        // The decode goes to a fresh row, so text left in the first form cannot hide a field that
        // decoding skipped.
        TFakeConfigForm fresh;
        PutRow(fresh, 1, c.Type, c.Edition);
        Decode(fresh, c.Type, a, b);
        for (const TParamText& p : c.Params)
            EXPECT_EQ(GetRowParam(fresh, 1, p.N), p.ReadBack.empty() ? p.Text : p.ReadBack) << "editor " << p.N;

        TParamSlot a2;
        TParamSlot b2;
        // A second encode must give the same words, which shows that decoding kept everything the
        // words carry.
        Encode(fresh, c.Type, a2, b2);
        EXPECT_EQ(a2, a);
        EXPECT_EQ(b2, b);
    }
    for (size_t i = 0; i < covered.size(); ++i)
        EXPECT_TRUE(covered[i]) << "descriptor row " << i << " has no round trip";
}

// A pin list showing nothing stores zero in the pin byte. Decoding a zero pin then leaves the
// editor's text alone.
TEST(ParamEncoding, PinFieldWithoutPinStoresZeroAndZeroLeavesTheEditor)
{
    TEditionScope edition(EditionRegular);
    TFakeConfigForm form;
    PutRow(form, 1, 56, EditionRegular);
    SetRowParam(form, 1, 1, "P24");
    // P24 is selected first and then both the index and the text are cleared, which mimics an
    // empty selection.
    form.FEditors.at({ 1, 1 }).ItemIndex = -1; // the pin list shows nothing
    form.FEditors.at({ 1, 1 }).Text = "";
    TParamSlot a;
    TParamSlot b;
    Encode(form, 56, a, b);
    EXPECT_EQ(a.Value & 0xFF, 0u);

    // P07 is set before decoding, so any write by the decode would change the text.
    SetRowParam(form, 1, 1, "P07");
    Decode(form, 56, a, b);
    EXPECT_EQ(GetRowParam(form, 1, 1), "P07");
}

// Editor 4 of type 61 takes a two-item list. With only "5" typed, the missing item 2 is stored as
// 0. Decoding writes both items back, giving "5,0".
TEST(ParamEncoding, ListFieldsKeepTheirPositions)
{
    TEditionScope edition(EditionRegular);
    TFakeConfigForm form;
    PutRow(form, 1, 61, EditionRegular);
    SetRowParam(form, 1, 4, "5");
    TParamSlot a;
    TParamSlot b;
    Encode(form, 61, a, b);
    EXPECT_EQ(b.Value & 0xFF, 0u); // item 2 is missing
    EXPECT_EQ(b.Value >> 8 & 0xFF, 5u); // item 1
    Decode(form, 61, a, b);
    EXPECT_EQ(GetRowParam(form, 1, 4), "5,0");
}

// Editor 6 of type 40 is stored through a value map: written "2" stores 3, while "1" and "0" store
// themselves. The result sits in bits 16 to 19 of slot b, and decoding must map it back.
TEST(ParamEncoding, MapOpBothWays)
{
    TEditionScope edition(EditionRegular);
    struct TCase {
        const char* Written;
        uint32_t Stored;
    } cases[] { { "2", 3 }, { "1", 1 }, { "0", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written);
        TFakeConfigForm form;
        PutRow(form, 1, 40, EditionRegular);
        SetRowParam(form, 1, 6, c.Written);
        TParamSlot a;
        TParamSlot b;
        Encode(form, 40, a, b);
        EXPECT_EQ(b.Value >> 16 & 0xF, c.Stored);
        // The editor is reset to "1" before decoding. For the "2" and "0" cases the expected text
        // can then only come from the stored nibble.
        SetRowParam(form, 1, 6, "1");
        Decode(form, 40, a, b);
        EXPECT_EQ(GetRowParam(form, 1, 6), c.Written);
    }
}

// Slot b has 0 as its first member, so it is not decoded even though its Value is the one the
// round trip of this row gives. Editor 2 keeps "3.5", while slot a still decodes.
TEST(ParamEncoding, EmptySlotIsNotDecoded)
{
    TEditionScope edition(EditionRegular);
    TFakeConfigForm form;
    PutRow(form, 1, 42, EditionRegular);
    SetRowParam(form, 1, 2, "3.5");
    Decode(form, 42, TParamSlot { 1, 1 }, TParamSlot { 0, 0x03C007DF });
    EXPECT_EQ(GetRowParam(form, 1, 1), "1");
    EXPECT_EQ(GetRowParam(form, 1, 2), "3.5");
}

// A scaled value typed with more decimals than the field holds, just below the field's
// largest value: the nudge against float noise must not carry it past the largest value,
// where the field's mask would wrap it to zero.
TEST(ParamEncoding, ScaledValueNearTheLargestStaysTheLargest)
{
    // Editor 2 is scaled by 100 into bits 0 to 15 of slot b, and editor 3 by 1000 into bits 16 to
    // 31. "655.3599" times 100 is 65535.99. It must store 0xFFFF and not become 65536, which masks
    // to 0. A value like 323.56, whose product in binary floating point may fall just short of
    // 32356, must still store 32356.
    TEditionScope edition(EditionRegular);
    struct TCase {
        int N;
        const char* Typed;
        uint32_t Stored; // the 16-bit field in slot B
        int Shift;
    } cases[] {
        { 2, "655.3599", 0xFFFF, 0 }, // x100
        { 2, "655.35", 65535, 0 },
        { 2, "655.34", 65534, 0 },
        { 2, "323.56", 32356, 0 },
        { 3, "65.53599", 0xFFFF, 16 }, // x1000
        { 3, "65.535", 65535, 16 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        TFakeConfigForm form;
        PutRow(form, 1, 42, EditionRegular);
        // Both scaled editors are zeroed first, so only the case's own editor adds bits to slot b.
        SetRowParam(form, 1, 2, "0");
        SetRowParam(form, 1, 3, "0");
        SetRowParam(form, 1, c.N, c.Typed);
        TParamSlot a;
        TParamSlot b;
        Encode(form, 42, a, b);
        EXPECT_EQ(b.Value >> c.Shift & 0xFFFF, c.Stored);
    }
}

// Two rows of type 17 carry the same mode and each has an image path. Only chip index 7 with
// device type 0 and mode "2" sets the display image file, and it takes the first row's path. The
// other cases show that changing any one of these leaves the file empty.
TEST(ParamEncoding, StaticImageChoosesTheDisplayImageOnce)
{
    TEditionScope edition(EditionRegular);
    struct TCase {
        int Chip;
        int DeviceType;
        const char* Mode;
        bool Chosen;
    } cases[] { { 7, 0, "2", true }, { 7, 3, "2", false }, { 0, 0, "2", false }, { 7, 0, "1", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Chip) + " " + c.Mode);
        TFakeConfigForm form;
        form.FChipIndex = c.Chip;
        form.FDeviceType = c.DeviceType;
        PutRow(form, 1, 17, EditionRegular);
        PutRow(form, 2, 17, EditionRegular);
        for (int row : { 1, 2 }) {
            SetRowParam(form, row, 1, c.Mode);
            SetRowParam(form, row, 4, "/pictures/row" + std::to_string(row) + ".png");
        }
        TParamSlot a;
        TParamSlot b;
        Encode(form, 17, a, b, 1);
        // Row 2 is encoded after row 1 and must not replace the file row 1 chose.
        Encode(form, 17, a, b, 2);
        EXPECT_EQ(form.FDisplayImageFile, c.Chosen ? "/pictures/row1.png" : "");
    }
}

// Descriptors are run directly against a type-8 row whose editors hold 7 and 9. The first case
// shows that type names and editor names ignore case, that text after "//" is dropped and that a
// trailing ";" is fine. Its 7 lands in bits 0 to 3 and its 9 in bits 4 to 7, giving 0x97. In the
// last case the ops run left to right: (7 + 5) * 3 = 36 lands in bits 0 to 7.
TEST(ParamEncoding, DescriptorSyntax)
{
    TFakeConfigForm form;
    PutRow(form, 1, 8, EditionRegular); // two uint32 spin editors
    struct TCase {
        const char* Descriptor;
        TParamSlot WantA;
        TParamSlot WantB;
    } cases[] {
        { "p1=UINT32; UINT8 E1:4 // the low nibble;uint8 e2:4;", { 3, 0x97 }, { 0, 0 } },
        { "uint8 e1;p2=uint16;uint8 e2", { 0, 0 }, { 2, 9 } }, // a field before any selector is skipped
        { "p3=uint8;p1=int8;uint8 e2;", { 4, 9 }, { 0, 0 } }, // unknown slot numbers are ignored
        { "p1=uint32;uint32 dummy;uint32 dummy;uint8 e1;", { 3, 0 }, { 0, 0 } }, // past bit 31: nothing stored
        { "p1=uint32;uint8 e0;uint8 ex;uint8 e9;uint8 er:8;", { 3, 0 }, { 0, 0 } },
        // 9 - 10 is below what the field holds: its smallest value is written, not the -1 cut to 0xFF.
        { "p2=uint32;uint8 e1::0:add5|mul3;uint8 e2::0:sub10", { 0, 0 }, { 3, 36 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Descriptor);
        // Both editors are reset each case, because the previous case's decode wrote into them.
        SetRowParam(form, 1, 1, "7");
        SetRowParam(form, 1, 2, "9");
        TParamSlot a;
        TParamSlot b;
        ProcessParamEncoding(form, true, a, b, 1, c.Descriptor);
        EXPECT_EQ(a, c.WantA) << std::hex << a.Value;
        EXPECT_EQ(b, c.WantB) << std::hex << b.Value;
        ProcessParamEncoding(form, false, a, b, 1, c.Descriptor); // decoding the same never fails
    }
}

// A text field replaces all of slot a. The first member becomes 9 and the earlier 0xFFFF is gone.
// The Value holds the first four bytes 'A', 'b', 'c', 'd', lowest byte first, so 0x41, 0x62, 0x63
// and 0x64 give 0x64636241.
TEST(ParamEncoding, TextFieldReplacesTheSlot)
{
    TFakeConfigForm form;
    PutRow(form, 1, 33, EditionRegular); // editor 1 is a text edit
    SetRowParam(form, 1, 1, "Abcdef");
    TParamSlot a { 3, 0xFFFF };
    TParamSlot b;
    ProcessParamEncoding(form, true, a, b, 1, "p1=uint32;text e1");
    EXPECT_EQ(a, (TParamSlot { 9, 0x64636241 }));
}

// Unknown selector types and unknown field types throw EParamEncodingError. An editor whose
// DataType is 0 throws when a uint8 field is encoded into it.
TEST(ParamEncoding, TableAndLayoutFaultsThrow)
{
    TFakeConfigForm form;
    PutRow(form, 1, 8, EditionRegular);
    TParamSlot a;
    TParamSlot b;
    EXPECT_THROW(ProcessParamEncoding(form, true, a, b, 1, "p1=word;uint8 e1"), EParamEncodingError);
    EXPECT_THROW(ProcessParamEncoding(form, true, a, b, 1, "p1=uint32;byte e1"), EParamEncodingError);
    EXPECT_THROW(ProcessParamEncoding(form, false, a, b, 1, "p1=uint32;byte e1"), EParamEncodingError);
    // Only editor 1 is changed, so the decode below, which reads editor 2, does not touch it.
    form.FEditors.at({ 1, 1 }).DataType = 0;
    EXPECT_THROW(ProcessParamEncoding(form, true, a, b, 1, "p1=uint32;uint8 e1"), EParamEncodingError);
    // Decoding ignores the selector's type name.
    EXPECT_NO_THROW(ProcessParamEncoding(form, false, a, b, 1, "p1=word;uint8 e2"));
}

// The text of editor 4 of type 17 is stored as raw bytes, lowest byte first in slot a. The bytes
// CE A9 78 give 0x0078A9CE. Decoding drops a multibyte character whose tail did not fit, and an
// empty text stores 0.
TEST(ParamEncoding, StaticTextKeepsWholeUtf8Characters)
{
    TEditionScope edition(EditionRegular);
    struct TCase {
        const char* Written;
        uint32_t WordA;
        const char* ReadBack;
    } cases[] {
        { "\xCE\xA9x", 0x0078A9CE, "\xCE\xA9x" },
        // Five bytes hold one euro sign and a cut one: the cut character is dropped.
        { "\xE2\x82\xAC\xE2\x82\xAC", 0xE2AC82E2, "\xE2\x82\xAC" },
        { "", 0, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ReadBack);
        TFakeConfigForm form;
        PutRow(form, 1, 17, EditionRegular);
        SetRowParam(form, 1, 4, c.Written);
        TParamSlot a;
        TParamSlot b;
        Encode(form, 17, a, b);
        EXPECT_EQ(a.Value, c.WordA) << std::hex << a.Value;
        // The editor is overwritten before decoding, so the text read back can only come from the
        // stored words.
        SetRowParam(form, 1, 4, "something else");
        Decode(form, 17, a, b);
        EXPECT_EQ(GetRowParam(form, 1, 4), c.ReadBack);
    }
}

// These cases pin exact words for inputs that the round trips do not cover.
TEST(ParamEncoding, EdgeCasesWithExactWords)
{
    TEditionScope edition(EditionRegular);
    {
        // The wake-up delay as typed text, not one of the list's values.
        TFakeConfigForm form;
        PutRow(form, 1, 6, EditionRegular);
        TEditorState& delay = form.FEditors.at({ 1, 1 });
        // The delay editor is turned into a text edit, so the typed "2500" is not one of the
        // list's values. It still stores 25, as the list value "2400" stores 24 in the round trip,
        // and it decodes back to "2500".
        delay.Kind = TEditorKind::Text;
        delay.Text = "2500";
        TParamSlot a;
        TParamSlot b;
        Encode(form, 6, a, b);
        EXPECT_EQ(a, (TParamSlot { 3, 25 }));
        Decode(form, 6, a, b);
        EXPECT_EQ(GetRowParam(form, 1, 1), "2500");
    }
    {
        TFakeConfigForm form;
        PutRow(form, 1, 61, EditionRegular);
        // "5,7" gives 0x0507. The editor is emptied before decoding, so "5,7" must be rebuilt from
        // the word alone.
        SetRowParam(form, 1, 4, "5,7");
        TParamSlot a;
        TParamSlot b;
        Encode(form, 61, a, b);
        EXPECT_EQ(b.Value, 0x0507u); // item 2 in bits 0..7, item 1 in bits 8..15
        SetRowParam(form, 1, 4, "");
        Decode(form, 61, a, b);
        EXPECT_EQ(GetRowParam(form, 1, 4), "5,7");
    }
}

// The descriptor of type 49 begins with fields before any selector, and these are skipped when
// decoding. Even with nonzero words in both slots, editors 1 and 3 keep "P00", the text a fresh
// row of this type shows in its round trip. Editor 2 keeps "P11".
TEST(ParamEncoding, FieldsBeforeAnySelectorAreSkippedWhenDecoding)
{
    TEditionScope edition(EditionRegular);
    TFakeConfigForm form;
    PutRow(form, 1, 49, EditionRegular);
    SetRowParam(form, 1, 2, "P11");
    Decode(form, 49, TParamSlot { 3, 0x83828180 }, TParamSlot { 3, 0x93 });
    EXPECT_EQ(GetRowParam(form, 1, 1), "P00");
    EXPECT_EQ(GetRowParam(form, 1, 2), "P11");
    EXPECT_EQ(GetRowParam(form, 1, 3), "P00");
}

// Descriptors put together from pieces of the language at random: whatever
// they say, the engine either runs or reports a table fault, in both directions.
TEST(ParamEncoding, ArbitraryDescriptorsNeverMisbehave)
{
    // The pieces mix valid selectors and fields with faulty ones: widths past 32 bits, unknown
    // types and editor names, malformed ops and maps, a division by zero, an empty piece and a
    // comment-only piece.
    const char* const pieces[] { "p1=uint32", "p2=float", "p0=uint8", "p2=text", "uint8 e1", "int8 e2:8:0",
        "uint16 e3:15", "uint32 e4:40", "float e5", "text e6", "uint8 e7::x:sep3|append", "uint8 e1:::chr9",
        "uint8 e2:::utf8dec|chr2|append", "uint16 e3::0:mul0|div0|add-5|sub99999999999", "uint8 e4:::map1=2,x",
        "uint8 e5:::pin#", "uint32 e6:::list2mask", "float e1::1.5:mul7|trunc", "uint8 er:64", "uint8 dummy:33",
        "bogus e1", "// only a comment", "", " ; ", "uint8 e2:-3" };
    // A linear congruential generator with a fixed seed makes every run draw the same descriptors.
    // It returns the upper bits, which vary more than the low ones, giving values from 0 to 65535.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    TFakeConfigForm form;
    PutRow(form, 1, 60, EditionKeypad); // lists, pins and several data types
    form.BuildParamEditors(1, 33, EngineContext(EditionRegular));
    int completed = 0;
    int faults = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string descriptor;
        // Each round uses zero to seven pieces, so empty descriptors occur as well.
        for (uint32_t n = next() % 8; n > 0; --n)
            descriptor += std::string(pieces[next() % std::size(pieces)]) + ";";
        // The first member ranges from 0 to 11 and the Value joins two 16-bit draws into one
        // random 32-bit word.
        TParamSlot a { uint8_t(next() % 12), next() << 16 | next() };
        TParamSlot b { uint8_t(next() % 12), next() << 16 | next() };
        // The same slots go through encode and then decode, so the decode sees whatever the encode
        // left in them.
        for (bool encode : { true, false }) {
            try {
                ProcessParamEncoding(form, encode, a, b, 1, descriptor);
                ++completed;
            } catch (const EParamEncodingError&) {
                ++faults;
            }
        }
    }
    // Both outcomes occur, and any other exception would have failed the test.
    EXPECT_GT(completed, 1000);
    EXPECT_GT(faults, 100);
    // 3000 rounds in two directions make 6000 calls. The sum shows that each call either finished
    // or threw EParamEncodingError.
    EXPECT_EQ(completed + faults, 6000);
}

namespace
{

// One field of a descriptor as the table spells it.
struct TFieldInfo {
    // A field that comes before any selector keeps 0 here, and the field check below skips it.
    int Slot { 0 }; // 1 or 2
    // The bit position in the slot. It restarts at 0 with each selector and grows by the width of
    // every earlier field in the slot, reserved ones included.
    uint32_t Offset { 0 };
    // Taken from the second ':' part, or from ParamTypeBits for the type when that part is empty.
    uint32_t Width { 0 };
    uint8_t Type { 0 };
    int Editor { 0 }; // 0: reserved bits
    // Split at '|' from the fourth ':' part.
    std::vector<std::string> Ops;

    bool HasOp(const std::string& prefix) const
    {
        // A prefix match, so "chr" also matches an op such as "chr9".
        return std::any_of(Ops.begin(), Ops.end(), [&](const std::string& op) { return op.rfind(prefix, 0) == 0; });
    }
    // The list item a "sep" field takes; 0 for other fields.
    int Item() const
    {
        // The number after the first "sep" op: "sep3" gives item 3.
        for (const std::string& op : Ops)
            if (op.rfind("sep", 0) == 0)
                return std::stoi(op.substr(3));
        return 0;
    }
    // Type indices 4 to 6 are taken as signed. The check then also accepts the field's bits read
    // as two's complement.
    bool Signed() const { return Type >= 4 && Type <= 6; }
};

// Parses a descriptor apart from the engine, to learn each field's slot, bit offset, width, editor
// and ops. For "p2=uint32;uint8 e1::0:add5|mul3;uint8 e2::0:sub10", e1 sits in slot 2 at bit 0
// with width 8 and ops add5 and mul3, and e2 sits at bit 8. The third ':' part is not used.
std::vector<TFieldInfo> DescriptorFields(const std::string& descriptor)
{
    std::vector<TFieldInfo> fields;
    int slot = 0;
    uint32_t offset = 0;
    for (const std::string& piece : SplitByChar(descriptor, ';')) {
        const std::string item = TrimBlanks(piece);
        if (item.empty())
            continue;
        if (item[0] == 'p') {
            // The slot number is the single digit right after 'p'.
            slot = item[1] - '0';
            offset = 0;
            continue;
        }
        const size_t space = item.find(' ');
        std::vector<std::string> parts = SplitByChar(item.substr(space + 1), ':');
        // Padding to four parts turns any part left out into an empty string.
        parts.resize(4);
        TFieldInfo field;
        field.Slot = slot;
        field.Offset = offset;
        field.Type = ParamTypeIndex(item.substr(0, space));
        field.Width = parts[1].empty() ? ParamTypeBits[field.Type] : uint32_t(std::stoi(parts[1]));
        field.Editor = parts[0][0] == 'e' ? std::stoi(parts[0].substr(1)) : 0;
        if (!parts[3].empty())
            field.Ops = SplitByChar(parts[3], '|');
        offset += field.Width;
        fields.push_back(field);
    }
    return fields;
}

uint32_t FieldBits(const TFieldInfo& field, const TParamSlot& a, const TParamSlot& b)
{
    // This shifts the field's slot word down to bit 0 and masks it to the width. A width of 32 or
    // more skips the mask, because 1u << 32 is undefined.
    const uint32_t word = (field.Slot == 1 ? a : b).Value >> field.Offset;
    return field.Width >= 32 ? word : word & ((1u << field.Width) - 1);
}

// The editor's text for a value, or the field's item of a list.
std::string FieldText(const TFakeConfigForm& form, const TFieldInfo& field)
{
    // For a "sep" field this picks the trimmed 1-based item. When the list is shorter, the result
    // is empty: "5" read for item 2 gives "".
    const std::string text = GetRowParam(form, 1, field.Editor);
    if (field.Item() == 0)
        return text;
    std::vector<std::string> items = SplitByChar(text, ',');
    return size_t(field.Item()) <= items.size() ? TrimBlanks(items[size_t(field.Item() - 1)]) : "";
}

// What reading the field's stored bits puts into its editor, as a number.
double ReadBack(uint8_t type, uint8_t edition, const TFieldInfo& field, uint32_t bits)
{
    // Places the bits at the field's offset in its own slot, marked with 3 so the slot is decoded.
    // The other slot gets 0 as its first member and is not decoded. The result is parsed from the
    // field's text after decoding, and NaN means it is not a number.
    TFakeConfigForm form;
    PutRow(form, 1, type, edition);
    TParamSlot a { field.Slot == 1 ? uint8_t(3) : uint8_t(0), field.Slot == 1 ? bits << field.Offset : 0 };
    TParamSlot b { field.Slot == 2 ? uint8_t(3) : uint8_t(0), field.Slot == 2 ? bits << field.Offset : 0 };
    // The lookup takes the edition from the scope that is open in the caller.
    ProcessParamEncoding(form, false, a, b, 1, FindParamEncoding(type)->Descriptor);
    return StrToFloatAnySep(FieldText(form, field), std::nan(""));
}

// The values an editor can give a field: both ends of a spin's range, far ends for a float or
// a list item typed as text, every item of a list, both states of a check box.
std::vector<std::string> ValuesToTry(const TEditorState& editor)
{
    // Lists whose DataType is 9 are written by caption. Other lists use the item's Code when it is
    // set, and otherwise its position.
    std::vector<std::string> values;
    switch (editor.Kind) {
    case TEditorKind::Spin:
        return { std::to_string(editor.MinValue), std::to_string(editor.MaxValue) };
    case TEditorKind::Float:
        return { "-1000000", "0", "1000000" };
    case TEditorKind::Text:
        return { "-5", "1", "100000", "x" };
    case TEditorKind::Check:
        return { "0", "1" };
    default:
        for (size_t i = 0; i < editor.Items.size(); ++i) {
            if (editor.DataType == 9)
                values.push_back(editor.Items[i].Caption);
            else if (editor.Items[i].Code)
                values.push_back(std::to_string(*editor.Items[i].Code));
            else
                values.push_back(std::to_string(i));
        }
        return values;
    }
}

bool IsDiscrete(const TEditorState& editor)
{
    // These editors offer only values the field can take, so the check below expects no overflow
    // report from them.
    return editor.Kind == TEditorKind::Combo || editor.Kind == TEditorKind::WideCombo
        || editor.Kind == TEditorKind::Check;
}

} // namespace

// Every numeric field of every descriptor row, in every edition, with the values its editor can
// give: what the field stores reads back as the value (within the field's scaling), or the value
// is named with the field's range and the field holds the end of that range nearest to it, never
// the value cut to the field's bits; a text that is no number is named too. Lists give every
// item back as it was.
TEST(ParamEncoding, EveryFieldHoldsTheValueOrNamesItAndWritesItsNearestEnd)
{
    // named counts the overflow reports and checked counts the values probed. The lower bounds at
    // the end show that the loops really ran.
    int named = 0;
    int checked = 0;
    for (uint8_t edition : { EditionRegular, EditionLed, EditionFlower, EditionKeypad }) {
        TEditionScope scope(edition);
        for (const TParamEncoding& row : ParamEncodings) {
            for (uint8_t type : { row.Type, row.Type2 }) {
                // Skips a missing second type, and any type that resolves to another row under
                // this edition. Under the LED edition, Type2 17 of row 14 resolves to row 13.
                if (type == 0 || FindParamEncoding(type) != &row)
                    continue;
                for (const TFieldInfo& field : DescriptorFields(row.Descriptor)) {
                    TFakeConfigForm probe;
                    PutRow(probe, 1, type, edition);
                    // The probe row is used only to learn the editor's kind, range and items. It
                    // is empty when the field has no editor.
                    const std::optional<TEditorState> editor = probe.Editor(1, field.Editor);
                    // Pins, characters and whole floats take every value their editor gives.
                    if (!editor || field.Slot == 0 || field.HasOp("pin#") || field.HasOp("chr") || field.Type == 7)
                        continue;
                    const bool mask = field.HasOp("list2mask");
                    const std::vector<std::string> values
                        = mask ? std::vector<std::string> { "1,99", "1,x" } : ValuesToTry(*editor);
                    for (const std::string& value : values) {
                        SCOPED_TRACE("edition " + std::to_string(edition) + ", type " + std::to_string(type)
                            + ", field of editor " + std::to_string(field.Editor) + " at bit "
                            + std::to_string(field.Offset) + ", value " + value);
                        TFakeConfigForm form;
                        PutRow(form, 1, type, edition);
                        // A list typed as text gets the value as every item.
                        const bool item = field.Item() > 0 && editor->Kind == TEditorKind::Text;
                        SetRowParam(form, 1, field.Editor, item ? value + "," + value : value);
                        // The text the report must quote: the bad mask part, the field's item, or
                        // the editor's text as SetRowParam left it.
                        const std::string typed
                            = mask ? value.substr(2) : item ? FieldText(form, field) : GetRowParam(form, 1, field.Editor);
                        std::vector<TParamFieldOverflow> overflows;
                        TParamSlot a;
                        TParamSlot b;
                        // Passing the vector collects a report for each field whose value did not
                        // fit.
                        ProcessParamEncoding(form, true, a, b, 1, row.Descriptor, &overflows);
                        const uint32_t bits = FieldBits(field, a, b);
                        const auto report = std::find_if(overflows.begin(), overflows.end(),
                            [&](const TParamFieldOverflow& o) { return o.Param == field.Editor && o.Value == typed; });
                        ++checked;
                        if (mask) {
                            ASSERT_NE(report, overflows.end());
                            EXPECT_EQ(*report, (TParamFieldOverflow { field.Editor, typed, "1", "16", "1" }));
                            EXPECT_EQ(bits, 1u); // item 1 kept, the other left out
                            ++named;
                            continue;
                        }
                        const double want = StrToFloatAnySep(typed, std::nan(""));
                        const double got = ReadBack(type, edition, field, bits);
                        if (IsDiscrete(*editor)) {
                            EXPECT_EQ(report, overflows.end());
                            // A list editor holds one number: the first item of a list.
                            if (field.Item() <= 1) {
                                EXPECT_EQ(got, want);
                            }
                            continue;
                        }
                        // Held: read back as typed but for the part the field's scaling cuts off
                        // (toward zero); a signed field's bits also read as their unsigned value.
                        const double step
                            = std::abs(ReadBack(type, edition, field, 1) - ReadBack(type, edition, field, 0));
                        const double noise = std::abs(want) * 1e-6;
                        // Held means read back exactly, or cut toward zero by less than one unit.
                        // For example, 655.3599 reads back as 655.35, a difference of 0.0099 below
                        // the unit of 0.01. The noise term absorbs float rounding.
                        auto holds = [&](double read) {
                            return read == want
                                || (std::abs(read) <= std::abs(want) + noise && std::abs(want - read) < step - noise);
                        };
                        // A signed field is read back as unsigned, so 2^width is taken off. For
                        // width 8, bits 0xFF read as 255 and 255 - 256 gives -1.
                        const double wrap = std::ldexp(1.0, int(field.Width));
                        if (holds(got) || (field.Signed() && holds(got - wrap))) {
                            EXPECT_EQ(report, overflows.end());
                            continue;
                        }
                        // Not held: named, and the nearest end of the field's range is written.
                        ASSERT_NE(report, overflows.end()) << "read back as " << got;
                        ++named;
                        const uint32_t top = field.Width >= 32 ? 0xFFFFFFFFu : (1u << field.Width) - 1;
                        // For a signed field the bottom is the sign bit alone, which is 0x80 for
                        // width 8. For an unsigned field it is 0.
                        const uint32_t bottom = field.Signed() ? (top >> 1) + 1 : 0;
                        // When the typed value is above what reads back, the field must hold its
                        // top, and otherwise its bottom.
                        EXPECT_EQ(bits, want > got ? top : bottom);
                        const double largest = ReadBack(type, edition, field, top);
                        // A signed field's smallest value is computed as -2^(width-1), because
                        // ReadBack would read the sign bit as unsigned.
                        const double smallest = field.Signed() ? -wrap / 2 : ReadBack(type, edition, field, bottom);
                        // The range limits named in the report are compared with a relative
                        // tolerance, which allows for scaled fields.
                        EXPECT_NEAR(StrToFloatAnySep(report->Largest, std::nan("")), largest,
                            std::abs(largest) * 1e-6);
                        EXPECT_NEAR(StrToFloatAnySep(report->Smallest, std::nan("")), smallest,
                            std::abs(smallest) * 1e-6);
                    }
                }
            }
        }
    }
    // These bounds keep the test from passing with loops that probed nothing.
    EXPECT_GT(checked, 150);
    EXPECT_GT(named, 20);
}
