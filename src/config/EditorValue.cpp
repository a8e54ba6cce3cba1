#include "config/EditorValue.h"

#include "config/ByteUtils.h"
#include "config/NumberText.h"
#include "config/SingleByteText.h"
#include "support/Integer.h"

#include <algorithm>

namespace
{

bool IsIntegerType(uint8_t dataType)
{
    return dataType >= 1 && dataType <= 6;
}

void SelectIndex(TEditorState& editor, int64_t index)
{
    editor.ItemIndex = (index >= 0 && index < int64_t(editor.Items.size())) ? int32_t(index) : -1;
    editor.Text = editor.ItemIndex >= 0 ? editor.Items[size_t(editor.ItemIndex)].Caption : "";
}

} // namespace

bool IsComboKind(TEditorKind kind)
{
    return kind == TEditorKind::Combo || kind == TEditorKind::WideCombo;
}

bool IsCodeValuedCombo(const TEditorState& editor)
{
    return IsComboKind(editor.Kind) && !editor.IndexValued
        && std::any_of(editor.Items.begin(), editor.Items.end(), [](const TComboItem& i) { return i.Code; });
}

int64_t EditorRawValue(const TEditorState& editor)
{
    switch (editor.Kind) {
    case TEditorKind::Spin:
        return editor.IntValue;
    case TEditorKind::Combo:
    case TEditorKind::WideCombo:
        if (!IsCodeValuedCombo(editor))
            return editor.ItemIndex;
        if (editor.ItemIndex < 0 || editor.ItemIndex >= int32_t(editor.Items.size()))
            return -1;
        return editor.Items[size_t(editor.ItemIndex)].Code.value_or(0);
    case TEditorKind::Color:
        return editor.Color;
    default:
        return 0;
    }
}

std::string GetEditorValue(const TEditorState& editor, bool raw)
{
    uint8_t type = editor.DataType;
    if (IsIntegerType(type)) {
        if (editor.Kind == TEditorKind::Spin)
            return std::to_string(editor.IntValue);
        if (IsComboKind(editor.Kind))
            return raw ? editor.Text : std::to_string(EditorRawValue(editor));
        return "";
    }
    switch (type) {
    case 7:
        return FormatFloatGeneral(editor.FloatValue);
    case 8:
        return raw ? (editor.Checked ? "Y" : "N") : (editor.Checked ? "1" : "0");
    case 9:
    case 10:
        return editor.Text;
    case 11:
        return std::to_string(editor.Color);
    default:
        return "";
    }
}

void SetEditorValue(TEditorState& editor, const std::string& text)
{
    uint8_t type = editor.DataType;
    if (IsIntegerType(type)) {
        int64_t value = ParseIntegerOr(text, 0);
        if (editor.Kind == TEditorKind::Spin) {
            if (editor.MinValue < editor.MaxValue)
                value = std::clamp(value, editor.MinValue, editor.MaxValue);
            editor.IntValue = value;
        } else if (IsComboKind(editor.Kind)) {
            if (!IsCodeValuedCombo(editor)) {
                SelectIndex(editor, value);
            } else {
                int64_t found = -1;
                for (size_t i = 0; i < editor.Items.size() && found < 0; ++i)
                    if (editor.Items[i].Code == value)
                        found = int64_t(i);
                SelectIndex(editor, found);
            }
        }
        return;
    }
    switch (type) {
    case 7:
        editor.FloatValue = StrToFloatAnySep(text, 0);
        break;
    case 8:
        editor.Checked = text == "1";
        break;
    case 9:
    case 10:
        if (IsComboKind(editor.Kind)) {
            int64_t found = -1;
            for (size_t i = 0; i < editor.Items.size() && found < 0; ++i)
                if (editor.Items[i].Caption == text)
                    found = int64_t(i);
            SelectIndex(editor, found);
        } else {
            editor.Text = text;
        }
        break;
    case 11:
        editor.Color = uint32_t(ParseIntegerOr(text, 0));
        break;
    default:
        break;
    }
}

std::string GetRowParam(const TConfigForm& form, int row, int n)
{
    if (n < 1 || n > 7 || row < 0 || row > form.OutputCount())
        return "";
    std::optional<TEditorState> editor = form.Editor(row, n);
    return editor ? GetEditorValue(*editor, false) : "";
}

void SetRowParam(TConfigForm& form, int row, int n, const std::string& text)
{
    if (n < 1 || n > 7 || row < 0 || row > form.OutputCount())
        return;
    std::optional<TEditorState> editor = form.Editor(row, n);
    if (!editor)
        return;
    SetEditorValue(*editor, text);
    form.SetEditor(row, n, *editor);
}

bool SetRowParamFromRecord(TConfigForm& form, int row, int n, const std::string& text)
{
    if (n < 1 || n > 7 || row < 0 || row > form.OutputCount())
        return false;
    std::optional<TEditorState> editor = form.Editor(row, n);
    if (!editor)
        return false;
    TEditorState changed = *editor;
    SetEditorValue(changed, text);
    if (IsComboKind(changed.Kind) && changed.ItemIndex < 0 && !changed.Items.empty())
        return false;
    form.SetEditor(row, n, changed);
    return true;
}

std::string StoredIntegerText(const TConfigForm& form, int row, int n, uint32_t value, uint32_t width)
{
    const std::optional<TEditorState> editor = form.Editor(row, n);
    const uint64_t fieldLimit = width >= 1 && width <= 32 ? uint64_t(1) << width : 0;
    if (editor && editor->Kind == TEditorKind::Spin && editor->MinValue < 0 && int64_t(value) > editor->MaxValue
        && value < fieldLimit && value >= fieldLimit / 2)
        return std::to_string(int64_t(value) - int64_t(fieldLimit));
    return std::to_string(value);
}

void EditorToParamSlot(TParamSlot& slot, const TEditorState& editor)
{
    uint32_t raw = uint32_t(uint64_t(EditorRawValue(editor)));
    switch (editor.DataType) {
    case 1:
    case 4:
        slot.Type = editor.DataType;
        slot.SetByte(0, uint8_t(raw));
        break;
    case 2:
    case 5:
        slot.Type = editor.DataType;
        slot.SetByte(0, uint8_t(raw));
        slot.SetByte(1, uint8_t(raw >> 8));
        break;
    case 3:
    case 6:
    case 11:
        slot.Type = editor.DataType;
        slot.Value = raw;
        break;
    case 7:
        slot.Type = 7;
        slot.Value = FloatToBits(NearestSingle(editor.FloatValue));
        break;
    case 8:
        slot.Type = 8;
        slot.SetByte(0, editor.Checked ? 1 : 0);
        break;
    case 9: {
        slot.Type = 9;
        std::string bytes = ToSingleByteText(editor.Text);
        for (size_t i = 0; i < bytes.size() && i < 4; ++i)
            slot.SetByte(int(i), uint8_t(bytes[i]));
        break;
    }
    case 10: {
        std::vector<uint8_t> bytes;
        if (!ParseHexBytes(editor.Text, bytes))
            break;
        uint8_t value[4];
        for (int i = 0; i < 4; ++i)
            value[i] = slot.Byte(i);
        CopyBytesRightAligned(value, bytes, 4);
        slot.Type = 3;
        for (int i = 0; i < 4; ++i)
            slot.SetByte(i, value[i]);
        break;
    }
    default:
        break;
    }
}

void EditorToParamSlot(TParamSlot& slot, const TConfigForm& form, int row, int n)
{
    if (std::optional<TEditorState> editor = form.Editor(row, n))
        EditorToParamSlot(slot, *editor);
}
