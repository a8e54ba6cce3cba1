#include "config/EditorValue.h"
#include "config/FakeConfigForm.h"

#include <gtest/gtest.h>

namespace
{

TEditorState Spin(uint8_t dataType, int64_t value, int64_t lo, int64_t hi)
{
    TEditorState e;
    e.Kind = TEditorKind::Spin;
    e.DataType = dataType;
    e.IntValue = value;
    e.MinValue = lo;
    e.MaxValue = hi;
    return e;
}

TEditorState Combo(uint8_t dataType, std::vector<TComboItem> items, int index, bool indexValued)
{
    TEditorState e;
    e.Kind = TEditorKind::WideCombo;
    e.DataType = dataType;
    e.Items = std::move(items);
    e.IndexValued = indexValued;
    e.ItemIndex = index;
    e.Text = index >= 0 ? e.Items[size_t(index)].Caption : "";
    return e;
}

TEditorState Of(TEditorKind kind, uint8_t dataType)
{
    TEditorState e;
    e.Kind = kind;
    e.DataType = dataType;
    return e;
}

const std::vector<TComboItem> CodeItems { { "Text", 1 }, { "Image", 2 } };
const std::vector<TComboItem> PlainItems { { "1", {} }, { "3", {} }, { "10", {} } };

} // namespace

TEST(EditorValue, ReadByDataTypeAndKind)
{
    TEditorState check = Of(TEditorKind::Check, 8);
    check.Checked = true;
    TEditorState fl = Of(TEditorKind::Float, 7);
    fl.FloatValue = double(20.15f);
    TEditorState text = Of(TEditorKind::Text, 9);
    text.Text = "2,3,4";
    TEditorState color = Of(TEditorKind::Color, 11);
    color.Color = 0xFFFFFFFF;
    TEditorState bigSpin = Spin(3, 4294967295LL, 0, 4294967295LL);
    TEditorState noType = Of(TEditorKind::Text, 0);
    noType.Text = "x";

    struct TCase {
        const char* Name;
        TEditorState Editor;
        std::string Value;
        std::string Raw;
    } cases[] {
        { "spin", Spin(5, -300, -32767, 32767), "-300", "-300" },
        { "uint32 spin above int32", bigSpin, "4294967295", "4294967295" },
        { "code combo", Combo(1, CodeItems, 1, false), "2", "Image" },
        { "code combo, no selection", Combo(1, CodeItems, -1, false), "-1", "" },
        { "index combo", Combo(3, PlainItems, 2, true), "2", "10" },
        { "index combo, no selection", Combo(3, PlainItems, -1, true), "-1", "" },
        { "integer type on a text edit", Of(TEditorKind::Text, 2), "", "" },
        { "float", fl, "20.1499996185303", "20.1499996185303" },
        { "bool", check, "1", "Y" },
        { "bool unchecked", Of(TEditorKind::Check, 8), "0", "N" },
        { "text", text, "2,3,4", "2,3,4" },
        { "colour", color, "4294967295", "4294967295" },
        { "no data type", noType, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(GetEditorValue(c.Editor, false), c.Value);
        EXPECT_EQ(GetEditorValue(c.Editor, true), c.Raw);
    }
}

TEST(EditorValue, WriteByDataTypeAndKind)
{
    struct TCase {
        const char* Name;
        TEditorState Editor;
        std::string Text;
        std::string ReadBack;
    } cases[] {
        { "spin", Spin(1, 5, 0, 256), "256", "256" },
        { "spin junk gives 0", Spin(1, 5, 0, 256), "abc", "0" },
        { "spin hex", Spin(3, 0, 0, 4294967295LL), "$FFFFFFFF", "4294967295" },
        { "spin clamps to its range", Spin(4, 0, -127, 127), "-200", "-127" },
        { "spin range -1..255 keeps 255", Spin(2, 0, -1, 255), "255", "255" },
        { "code combo selects by code", Combo(1, CodeItems, 0, false), "2", "2" },
        { "code combo unknown code", Combo(1, CodeItems, 0, false), "7", "-1" },
        { "index combo", Combo(3, PlainItems, 0, true), "2", "2" },
        { "index combo out of range", Combo(3, PlainItems, 0, true), "3", "-1" },
        { "index combo junk gives item 0", Combo(3, PlainItems, 2, true), "x", "0" },
        { "text combo by caption", Combo(9, PlainItems, 0, true), "10", "10" },
        { "text combo no match", Combo(9, PlainItems, 0, true), "11", "" },
        { "float with comma", Of(TEditorKind::Float, 7), "0,96", "0.96" },
        { "float junk", Of(TEditorKind::Float, 7), "x", "0" },
        { "bool 1", Of(TEditorKind::Check, 8), "1", "1" },
        { "bool Y unchecks", Of(TEditorKind::Check, 8), "Y", "0" },
        { "hex text", Of(TEditorKind::Text, 10), "0102", "0102" },
        { "colour", Of(TEditorKind::Color, 11), "16711680", "16711680" },
        { "colour junk", Of(TEditorKind::Color, 11), "red", "0" },
        { "no data type", Of(TEditorKind::Text, 12), "x", "" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetEditorValue(c.Editor, c.Text);
        EXPECT_EQ(GetEditorValue(c.Editor, false), c.ReadBack);
    }
}

TEST(EditorValue, ComboShowsTheSelectedCaption)
{
    TEditorState e = Combo(1, CodeItems, 0, false);
    SetEditorValue(e, "2");
    EXPECT_EQ(e.ItemIndex, 1);
    EXPECT_EQ(e.Text, "Image");
    SetEditorValue(e, "5");
    EXPECT_EQ(e.ItemIndex, -1);
    EXPECT_EQ(e.Text, "");
}

TEST(EditorValue, EditorToParamSlotByDataType)
{
    TEditorState fl = Of(TEditorKind::Float, 7);
    fl.FloatValue = 1.5;
    TEditorState check = Of(TEditorKind::Check, 8);
    check.Checked = true;
    TEditorState text = Of(TEditorKind::Text, 9);
    text.Text = "Abcdef";
    TEditorState hex = Of(TEditorKind::Text, 10);
    hex.Text = "0102";
    TEditorState badHex = Of(TEditorKind::Text, 10);
    badHex.Text = "-";
    TEditorState color = Of(TEditorKind::Color, 11);
    color.Color = 0x00FF8000;
    TEditorState latin = Of(TEditorKind::Text, 9);
    latin.Text = "\xC3\xA9\xE2\x82\xAC"; // e-acute, euro sign

    struct TCase {
        const char* Name;
        TEditorState Editor;
        TParamSlot Want;
    } cases[] {
        { "uint8 keeps the low byte", Spin(1, 0x1FF, 0, 0x1FF), { 1, 0xFF } },
        { "int8 -1", Spin(4, -1, -127, 127), { 4, 0xFF } },
        { "uint16", Spin(2, 0x12345, 0, 0x12345), { 2, 0x2345 } },
        { "int16 -2", Spin(5, -2, -32767, 32767), { 5, 0xFFFE } },
        { "uint32 from an index combo", Combo(3, PlainItems, 2, true), { 3, 2 } },
        { "code combo without selection", Combo(6, CodeItems, -1, false), { 6, 0xFFFFFFFF } },
        { "float", fl, { 7, 0x3FC00000 } },
        { "bool", check, { 8, 1 } },
        { "text, first four characters", text, { 9, 0x64636241 } },
        { "text as single bytes", latin, { 9, 0x3FE9 } },
        { "hex right-aligned", hex, { 3, 0x02010000 } },
        { "hex that gives no byte", badHex, { 0, 0 } },
        { "colour", color, { 11, 0x00FF8000 } },
        { "no data type", Of(TEditorKind::Text, 0), { 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TParamSlot slot;
        EditorToParamSlot(slot, c.Editor);
        EXPECT_EQ(slot.Type, c.Want.Type);
        EXPECT_EQ(slot.Value, c.Want.Value);
    }
}

TEST(RowParam, BoundsOfRowAndParameterNumber)
{
    TFakeConfigForm form;
    form.FOutputCount = 8;
    for (int row : { 1, 8, 9 })
        for (int n = 0; n <= 8; ++n) {
            TEditorState e = Spin(3, 40 + n, 0, 4294967295LL);
            e.Row = uint8_t(row);
            e.ParamNo = uint8_t(n);
            form.PutEditor(e);
        }
    EXPECT_EQ(GetRowParam(form, 1, 1), "41");
    EXPECT_EQ(GetRowParam(form, 8, 7), "47");
    // With 8 outputs in use row 9 is out of reach, though it has editors.
    EXPECT_EQ(GetRowParam(form, 9, 1), "");
    SetRowParam(form, 9, 1, "5");
    EXPECT_EQ(form.FEditors.at({ 9, 1 }).IntValue, 41);
    // Parameter numbers 0 and 8 are never read or written.
    for (int n : { 0, 8 }) {
        EXPECT_EQ(GetRowParam(form, 1, n), "");
        SetRowParam(form, 1, n, "5");
        EXPECT_EQ(form.FEditors.at({ 1, n }).IntValue, 40 + n);
    }
    // In 16-channel mode row 9 is in reach.
    form.FOutputCount = 16;
    SetRowParam(form, 9, 1, "5");
    EXPECT_EQ(GetRowParam(form, 9, 1), "5");
    // A missing editor reads empty and ignores writes.
    EXPECT_EQ(GetRowParam(form, 2, 1), "");
    SetRowParam(form, 2, 1, "5");
    EXPECT_FALSE(form.Editor(2, 1).has_value());
}

TEST(RowParam, RowAccessGoesThroughTheEditorRules)
{
    TFakeConfigForm form;
    TEditorState combo = Combo(1, CodeItems, -1, false);
    combo.Row = 3;
    combo.ParamNo = 1;
    form.PutEditor(combo);
    TEditorState spin = Spin(3, 7, 0, 4294967295LL);
    spin.Row = 3;
    spin.ParamNo = 2;
    form.PutEditor(spin);
    EXPECT_EQ(GetRowParam(form, 3, 1), "-1");
    SetRowParam(form, 3, 2, "abc");
    EXPECT_EQ(GetRowParam(form, 3, 2), "0");
    SetRowParam(form, 3, 2, "3000000000");
    EXPECT_EQ(GetRowParam(form, 3, 2), "3000000000");
    TParamSlot slot;
    EditorToParamSlot(slot, form, 3, 2);
    EXPECT_EQ(slot.Value, 3000000000u);
}

// A stored field above the maximum of an editor whose range starts below 0 is the editor's
// negative value written in the field's width; other fields read as unsigned numbers.
TEST(RowParam, StoredIntegerReadsSignedOnlyWhereTheEditorTakesNegatives)
{
    struct TCase {
        const char* Name;
        TEditorState Editor;
        uint32_t Value;
        uint32_t Width;
        const char* Want;
    } cases[] {
        { "-1 in 16 bits", Spin(2, 0, -1, 20), 0xFFFF, 16, "-1" },
        { "most negative in 16 bits", Spin(2, 0, -1, 20), 0x8000, 16, "-32768" },
        { "-1 in 8 bits", Spin(2, 0, -1, 20), 0xFF, 8, "-1" },
        { "-1 in 32 bits", Spin(6, 0, -5, 20), 0xFFFFFFFF, 32, "-1" },
        { "above the maximum but positive as signed", Spin(2, 0, -1, 20), 0x7FFF, 16, "32767" },
        { "within the range", Spin(2, 0, -1, 20), 20, 16, "20" },
        { "wider than the field", Spin(2, 0, -1, 20), 0x1FFFF, 16, "131071" },
        { "range without negatives", Spin(2, 0, 0, 20), 0xFFFF, 16, "65535" },
        { "negative range allowing the value", Spin(2, 0, -1, 65535), 0xFFFF, 16, "65535" },
        { "not a spin edit", Combo(2, CodeItems, 0, false), 0xFFFF, 16, "65535" },
    };
    for (TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeConfigForm form;
        c.Editor.Row = 1;
        c.Editor.ParamNo = 1;
        form.PutEditor(c.Editor);
        EXPECT_EQ(StoredIntegerText(form, 1, 1, c.Value, c.Width), c.Want);
    }
    TFakeConfigForm empty;
    EXPECT_EQ(StoredIntegerText(empty, 1, 1, 0xFFFF, 16), "65535");
}
