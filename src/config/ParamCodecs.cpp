/*
 * Packs an output row's editor values into the two parameter slots and role link byte of a device
 * record, and unpacks them again. FillOutputParamSlots first runs the generic EditorToParamSlot
 * pass on editors 1 and 2 and sets the role byte. It then applies, in that priority, the type's
 * descriptor (which replaces both slots), a hand-coded encoder for types 5, 7 or non-LED 34, or
 * HoldGenericValue. DecodeOutputParamSlots reverses this and refuses a type whose descriptor
 * changes editors a hand coder already set. Values a field cannot hold are clamped by
 * HeldEditorValue and reported in the optional overflows list.
 */
#include "config/ParamCodecs.h"

#include "config/ByteUtils.h"
#include "config/EditorValue.h"
#include "config/GeneratedText.h"
#include "config/NumberText.h"
#include "config/ParamEncoding.h"
#include "config/Pins.h"
#include "config/Predicates.h"
#include "config/SingleByteText.h"
#include "config/Tables.h"
#include "config/UartSettings.h"
#include "support/Integer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace
{

constexpr int RoleHelpContext = 99;

// The UART's frame-end choices 0..4 and the slot values they store; choice 5 stores the byte typed in
// parameter 3.
constexpr std::array<uint32_t, 5> UartFrameEnds { 13, 10, 3, 0, 256 };
// The choice index just past the table; encoding reads parameter 3 for it, and decoding selects it
// for any end byte not in the table.
constexpr uint32_t UartOwnFrameEnd = 5;

// Editor n's value for an integer field of `bits` bits (1..32): a spin's value when the field
// holds it, else the end of the field's range nearest to it, which is then added to
// `overflows`. A spin whose range starts below 0 reads the field's upper half back as negative
// numbers. Other editors (lists offer only what fits) give their value cut to the field, as
// always; a missing editor gives 0.
uint32_t HeldEditorValue(
    const TConfigForm& form, int row, int n, uint32_t bits, std::vector<TParamFieldOverflow>* overflows)
{
    const std::optional<TEditorState> editor = form.Editor(row, n);
    if (!editor)
        return 0;
    int64_t value = EditorRawValue(*editor);
    if (editor->Kind == TEditorKind::Spin) {
        // A spin whose minimum is negative gets a signed range, e.g. -128..127 for 8 bits. A value
        // of 200 becomes 127, and the entry records the typed text, both range ends and 127.
        const TIntegerFieldRange range = IntegerFieldRange(bits, editor->MinValue < 0);
        if (!range.Holds(double(value))) {
            value = int64_t(range.Nearest(double(value)));
            if (overflows)
                overflows->push_back({ n, GetEditorValue(*editor, false), std::to_string(int64_t(range.Smallest)),
                    std::to_string(int64_t(range.Largest)), std::to_string(value) });
        }
    }
    // The casts keep two's complement, so -1 in an 8-bit field is stored as 0xFF.
    return uint32_t(uint64_t(value)) & FieldMask(bits);
}

// The up to four single-byte characters of a text slot, as UTF-8.
std::string SlotText(const TParamSlot& slot)
{
    uint8_t bytes[4];
    size_t count = 0;
    // Reading stops at the first zero byte or after four bytes, whichever comes first.
    for (; count < 4 && slot.Byte(int(count)) != 0; ++count)
        bytes[count] = slot.Byte(int(count));
    return Latin1ToUtf8(std::span<const uint8_t>(bytes, count));
}

// The generic pass's 1- and 2-byte values: the slot's low bytes hold editor n's value, or the
// nearest value they hold. A float beyond a single's range and a text beyond the slot's four
// characters are written as the slot holds them and named.
void HoldGenericValue(
    const TConfigForm& form, int row, int n, TParamSlot& slot, std::vector<TParamFieldOverflow>* overflows)
{
    // Only these integer types are clamped; other types keep the value EditorToParamSlot wrote.
    if (slot.Type == 1 || slot.Type == 2 || slot.Type == 4 || slot.Type == 5)
        slot.Value = HeldEditorValue(form, row, n, ParamTypeBits[slot.Type], overflows);
    const std::optional<TEditorState> editor = form.Editor(row, n);
    // Only overflow reporting follows, so nothing more is done without a list or an editor.
    if (!overflows || !editor)
        return;
    // The slot already holds what EditorToParamSlot wrote; the entry shows that stored single as
    // text.
    if (slot.Type == 7 && !SingleHolds(editor->FloatValue))
        overflows->push_back(
            SingleRangeOverflow(n, GetEditorValue(*editor, false), FormatFloatGeneral(FloatFromBits(slot.Value))));
    if (slot.Type == 9 && ToSingleByteText(editor->Text).size() > 4)
        overflows->push_back({ n, editor->Text, "", "", SlotText(slot), 4 });
}

} // namespace

void EncodeUartParams(const TConfigForm& form, int row, TParamSlot& slotA, TParamSlot& slotB,
    std::vector<TParamFieldOverflow>* overflows)
{
    slotA.Type = 3;
    // Slot B is left with the type the generic pass gave it; only its value is replaced below.
    slotA.Value = ParseUartSettings(GetRowParam(form, row, 1));
    // slotB.Value is still the frame-end choice from the generic pass: choice 1 stores 10. Choice
    // 5 stores parameter 3 clamped to 8 bits, so 300 becomes 255. Any other index, such as 7,
    // stores 256.
    if (slotB.Value < UartFrameEnds.size())
        slotB.Value = UartFrameEnds[slotB.Value];
    else if (slotB.Value == UartOwnFrameEnd)
        slotB.Value = HeldEditorValue(form, row, 3, 8, overflows);
    else
        slotB.Value = UartFrameEnds.back();
}

void DecodeUartParams(TConfigForm& form, int row, const TParamSlot& slotA, const TParamSlot& slotB)
{
    SetRowParam(form, row, 1, FormatUartSettings(slotA.Byte(0)));
    const auto known = std::find(UartFrameEnds.begin(), UartFrameEnds.end(), slotB.Value);
    if (known != UartFrameEnds.end()) {
        SetRowParam(form, row, 2, std::to_string(known - UartFrameEnds.begin()));
    } else {
        SetRowParam(form, row, 2, std::to_string(UartOwnFrameEnd));
        SetRowParam(form, row, 3, std::to_string(slotB.Byte(0)));
    }
}

void EncodeDeviceId(
    const TConfigForm& form, int row, TParamSlot& slotA, TParamSlot& slotB, std::vector<TParamFieldOverflow>* overflows)
{
    // The mode is read before the slots are cleared below.
    uint8_t mode = slotB.Byte(0);
    slotA = {};
    slotB = {};
    std::string id;
    if (mode == 1)
        id = "FF-FF-FF-FF-FF-FF-FF-FF";
    else if (mode == 2)
        id = GetRowParam(form, row, 1);
    std::vector<uint8_t> bytes;
    // For mode 0, an empty id, the placeholder or unparsable hex, both slots stay zeroed; type 0
    // tells DecodeDeviceId there is no id.
    if (id.empty() || id == DeviceIdPlaceholder || !ParseHexBytes(id, bytes))
        return;
    // A long id keeps its first eight bytes, and is named: the nearest end of the range, all
    // FF, would mean "the single sensor on the bus". A short id is padded with zeros.
    const bool cut = bytes.size() > 8;
    bytes.resize(8, 0);
    slotA.Type = 3;
    slotB.Type = 3;
    for (int i = 0; i < 4; ++i) {
        slotA.SetByte(i, bytes[size_t(i)]);
        slotB.SetByte(i, bytes[size_t(4 + i)]);
    }
    if (cut && overflows)
        overflows->push_back({ 1, id, "00-00-00-00-00-00-00-00", "FF-FF-FF-FF-FF-FF-FF-FF",
            FormatHexBytes(slotA.Value, 4) + "-" + FormatHexBytes(slotB.Value, 4) });
}

void DecodeDeviceId(TConfigForm& form, int row, const TParamSlot& slotA, const TParamSlot& slotB)
{
    std::string id;
    if (slotA.Type != 0)
        id = FormatHexBytes(slotA.Value, 4) + "-" + FormatHexBytes(slotB.Value, 4);
    SetRowParam(form, row, 1, id);
    // All-FF maps back to mode 1 because EncodeDeviceId writes exactly that id for mode 1.
    std::string mode = (id.empty() || id == DeviceIdPlaceholder) ? "0" : id == "FF-FF-FF-FF-FF-FF-FF-FF" ? "1" : "2";
    SetRowParam(form, row, 2, mode);
}

void EncodeModbusParams(const TConfigForm& form, int row, TParamSlot& slotA, TParamSlot& slotB,
    std::vector<TParamFieldOverflow>* overflows)
{
    slotA.Type = 0;
    slotB.Type = 0;
    uint32_t uart = ParseUartSettings(GetRowParam(form, row, 1));
    uint32_t address = HeldEditorValue(form, row, 2, 8, overflows);
    // Item 0 of the function list stores 3 and anything else stores 4; this field is never
    // reported as an overflow.
    uint32_t function = HeldEditorValue(form, row, 3, 8, nullptr) == 0 ? 3 : 4;
    slotA.Type = 3;
    // Address 1, function 4 and UART byte 0x23 give 0x00230401.
    slotA.Value = address | function << 8 | uart << 16;
    uint32_t offset = HeldEditorValue(form, row, 4, 16, overflows);
    uint32_t dataType = HeldEditorValue(form, row, 5, 8, overflows);
    uint32_t count = HeldEditorValue(form, row, 6, 8, overflows);
    slotB.Type = 3;
    // Offset 0x10, count 2 and data type 1 give 0x01020010.
    slotB.Value = offset | count << 16 | dataType << 24;
}

void DecodeModbusParams(TConfigForm& form, int row, const TParamSlot& slotA, const TParamSlot& slotB)
{
    if (slotA.Type != 0) {
        SetRowParam(form, row, 2, std::to_string(slotA.Value & 0xFF));
        // The editor lists "3 - holding" as item 0 and "4 - input" as item 1.
        SetRowParam(form, row, 3, (slotA.Value >> 8 & 0xF) == 3 ? "0" : "1");
        SetRowParam(form, row, 1, FormatUartSettings(uint8_t(slotA.Value >> 16)));
    }
    if (slotB.Type != 0) {
        SetRowParam(form, row, 4, std::to_string(slotB.Value & 0xFFFF));
        SetRowParam(form, row, 6, std::to_string(slotB.Value >> 16 & 0xFF));
        SetRowParam(form, row, 5, std::to_string(slotB.Value >> 24));
    }
}

void DecodeSlotsDefault(TConfigForm& form, int row, const TParamSlot& slotA, const TParamSlot& slotB)
{
    // Slot A fills parameter 1 and slot B fills parameter 2, following the index i + 1.
    const TParamSlot* slots[2] { &slotA, &slotB };
    for (int i = 0; i < 2; ++i) {
        const TParamSlot& s = *slots[i];
        if (s.Type == 0)
            continue;
        std::string text;
        if (s.Type == 7)
            text = FormatFloatGeneral(FloatFromBits(s.Value));
        else if (s.Type == 9)
            text = SlotText(s);
        else if (s.Type < ParamTypeBits.size())
            text = StoredIntegerText(form, row, i + 1, s.Value, ParamTypeBits[s.Type]);
        else
            text = std::to_string(s.Value);
        SetRowParam(form, row, i + 1, text);
    }
}

void FillOutputParamSlots(TConfigForm& form, int row, uint8_t* slotA, uint8_t* slotB, uint8_t* linkByte,
    std::vector<TParamFieldOverflow>* overflows)
{
    uint8_t type = GetRowType(form, row);
    TParamSlot a;
    TParamSlot b;
    // The generic pass runs first, so the UART and device-id encoders can read editor 2's choice
    // from slot B's value.
    EditorToParamSlot(a, form, row, 1);
    EditorToParamSlot(b, form, row, 2);
    // Only type 0 and level types store a role, and only the first Role editor among 1..7 is used.
    if (type == 0 || IsLevelType(type)) {
        for (int n = 1; n <= 7; ++n) {
            std::optional<TEditorState> editor = form.Editor(row, n);
            if (editor && editor->HelpContext == RoleHelpContext) {
                // A Role list without a selection counts as its first item: -1 would store
                // 0x7F, which a read ignores, and the next save would store 0x80.
                if (editor->ItemIndex < 0 && !editor->Items.empty())
                    editor->ItemIndex = 0;
                *linkByte = uint8_t(EditorRawValue(*editor) + 0x80);
                break;
            }
        }
    }
    if (const TParamEncoding* encoding = FindParamEncoding(type)) {
        // A descriptor overrides every other encoder, and it starts from cleared slots.
        a = {};
        b = {};
        ProcessParamEncoding(form, true, a, b, row, encoding->Descriptor, overflows);
    } else if (type == 5) {
        EncodeUartParams(form, row, a, b, overflows);
    } else if (type == 7) {
        EncodeDeviceId(form, row, a, b, overflows);
    } else if (type == 34 && CurrentEdition != EditionLed) {
        EncodeModbusParams(form, row, a, b, overflows);
    } else {
        HoldGenericValue(form, row, 1, a, overflows);
        HoldGenericValue(form, row, 2, b, overflows);
    }
    a.Store(slotA);
    b.Store(slotB);
}

TRecordBuilder::TEndpointEncoder MakeParamSlotEncoder(TConfigForm& form, TRowOverflows* overflows)
{
    // The captured form is used, and the builder's const form argument is ignored. operator[]
    // creates the row's overflow list on first use.
    return [&form, overflows](const TConfigForm&, int row, int index, TDeviceConfig& record) {
        using R = TDeviceConfig;
        std::span<uint8_t, R::Size> bytes = record.Bytes();
        // R::Slot gives each table's byte offset for this endpoint index.
        FillOutputParamSlots(form, row, &bytes[size_t(R::Slot(R::ParamSlotA, index))],
            &bytes[size_t(R::Slot(R::ParamSlotB, index))], &bytes[size_t(R::Slot(R::LinkSlots, index))],
            overflows ? &(*overflows)[row] : nullptr);
    };
}

void DecodeOutputParamSlots(
    TConfigForm& form, int row, uint8_t type, const uint8_t* slotA, const uint8_t* slotB, uint8_t linkByte)
{
    TParamSlot a = TParamSlot::Load(slotA);
    TParamSlot b = TParamSlot::Load(slotB);
    bool handCoded = false;
    // Type 34 outside the LED edition returns straight after its decoder, so no descriptor check
    // or role restore runs for it.
    if (type == 7) {
        DecodeDeviceId(form, row, a, b);
        handCoded = true;
    } else if (type == 5) {
        DecodeUartParams(form, row, a, b);
        handCoded = true;
    } else if (type == 34) {
        if (CurrentEdition != EditionLed) {
            DecodeModbusParams(form, row, a, b);
            return;
        }
        DecodeSlotsDefault(form, row, a, b);
        handCoded = true;
    }
    if (type > 0) {
        if (const TParamEncoding* encoding = FindParamEncoding(type)) {
            // For a hand-coded type, parameters 1..7 are joined with newlines before and after the
            // descriptor runs; any difference means the two coders disagree, and the function
            // throws.
            std::string before;
            if (handCoded)
                for (int n = 1; n <= 7; ++n)
                    before += GetRowParam(form, row, n) + '\n';
            ProcessParamEncoding(form, false, a, b, row, encoding->Descriptor);
            if (handCoded) {
                std::string after;
                for (int n = 1; n <= 7; ++n)
                    after += GetRowParam(form, row, n) + '\n';
                if (after != before)
                    throw EParamEncodingError("Type " + std::to_string(type) + " has a descriptor and a hand coder");
            }
            // A descriptor with LinkFlag lets the role below be restored even for a hand-coded
            // type.
            if (encoding->LinkFlag)
                handCoded = false;
        } else if (!handCoded) {
            DecodeSlotsDefault(form, row, a, b);
        }
    }
    // The role is the low seven bits, so 0x85 selects role 5; it is set through
    // SetRowParamFromRecord.
    if (!handCoded && linkByte >= 0x80) {
        for (int n = 1; n <= 7; ++n) {
            std::optional<TEditorState> editor = form.Editor(row, n);
            if (editor && editor->HelpContext == RoleHelpContext) {
                SetRowParamFromRecord(form, row, n, std::to_string(linkByte & 0x7F));
                break;
            }
        }
    }
}
