/*
 * Translates between the pin names shown in the pin combos and pin codes, and reads a row's pin,
 * type and pull settings from the form for the record builder. Every name-to-code and code-to-name
 * step branches on IsChipCC26xx of the form's chip, so the same name gives different codes on the
 * two chip families. The external flash pins move in both directions between the four flash combos
 * and bytes 13..16 of the extended configuration.
 */
#include "config/Pins.h"

#include "config/Predicates.h"
#include "config/Tables.h"

#include <algorithm>

namespace
{

// Reads one decimal digit; an index past the end or a non-digit character gives 0 instead of
// failing.
int DigitOrZero(const std::string& text, size_t index)
{
    if (index >= text.size() || text[index] < '0' || text[index] > '9')
        return 0;
    return text[index] - '0';
}

bool ValidRow(int row)
{
    return row >= 0 && row <= 32;
}

} // namespace

bool PinNameToCode(const TConfigForm& form, const std::string& name, uint8_t& code)
{
    if (name.empty())
        return false;
    int number = 0;
    // On CC26xx "P07" gives 0 * 10 + 7 = 7, and the two-character "P7" reads its single digit as
    // 7.
    if (IsChipCC26xx(form.ChipIndex())) {
        // Characters 2..3 as one decimal number; a short name reads its one digit.
        if (name.size() >= 3)
            number = DigitOrZero(name, 1) * 10 + DigitOrZero(name, 2);
        else
            number = DigitOrZero(name, 1);
    } else {
        // On CC2530 "P12" gives 1 * 16 + 2 = 18.
        number = DigitOrZero(name, 1) * 16 + DigitOrZero(name, 2);
    }
    // Bit 7 marks the pin as assigned, so 18 becomes 0x92; any non-empty name succeeds, and "P"
    // alone gives 0x80.
    code = uint8_t(number | 0x80);
    return true;
}

std::string PinName(const TConfigForm& form, uint8_t pinCode)
{
    std::string name = "P";
    if (IsChipCC26xx(form.ChipIndex())) {
        // Flags are stripped first, so an inverted code such as 0xC7 still prints "P07".
        int number = StripPinFlags(pinCode);
        name += char('0' + number / 10);
        name += char('0' + number % 10);
    } else {
        // The port comes from bits 4..5 and the bit from the low four bits: 0x92 gives "P12".
        name += char('0' + ((pinCode >> 4) & 3));
        int bit = pinCode & 15;
        name += std::to_string(bit);
    }
    return name;
}

bool SelectPin(TConfigForm& form, const std::string& combo, uint8_t pinCode)
{
    const std::string name = PinName(form, pinCode);
    const std::vector<TComboItem> items = form.Items(combo);
    // Stays -1 when no caption matches, which clears the selection.
    int index = -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Caption == name) {
            index = int(i);
            break;
        }
    form.SetItemIndex(combo, index);
    // Read back after the selection changes, so the hint shows the newly selected text.
    form.SetHint(combo, form.Text(combo));
    return true;
}

bool GetRowPinCode(const TConfigForm& form, int row, uint8_t& code)
{
    if (!ValidRow(row))
        return false;
    const std::string check = RowName("chkOut", row);
    const std::string combo = RowName("comboOut", row);
    if (!form.Enabled(check) || !form.Checked(check) || form.ItemIndex(combo) < 0)
        return false;
    return PinNameToCode(form, form.Text(combo), code);
}

uint8_t GetPaPinCode(const TConfigForm& form, bool transmit)
{
    const bool cc26xx = IsChipCC26xx(form.ChipIndex());
    uint8_t code = 0;
    // PinNameToCode fails only on an empty text, so the defaults apply exactly when the combo
    // shows nothing.
    if (PinNameToCode(form, form.Text(transmit ? "comboPA_TX_EN" : "comboPA_RX_EN"), code))
        return code;
    if (transmit)
        return cc26xx ? 0x9C : 0x92;
    return cc26xx ? 0x9D : 0x94;
}

bool GetSblPinCode(const TConfigForm& form, uint8_t& code)
{
    // Short-circuit order: code is written only by the final PinNameToCode, after every other test
    // has passed.
    return IsChipCC26xx(form.ChipIndex()) && form.Visible("gbSBL") && form.Checked("chkSBL")
        && form.ItemIndex("comboSBL") >= 0 && PinNameToCode(form, form.Text("comboSBL"), code);
}

uint8_t GetRowType(const TConfigForm& form, int row)
{
    auto item = form.SelectedItem(RowName("comboOutType", row));
    // An item without a code reads as 0, the same as no selection.
    return item && item->Code ? uint8_t(*item->Code) : 0;
}

std::string GetRowTypeText(const TConfigForm& form, int row)
{
    auto item = form.SelectedItem(RowName("comboOutType", row));
    return item ? item->Caption : std::string();
}

uint8_t GetRowPullType(const TConfigForm& form, int row, bool onlyIfEnabled)
{
    const std::string combo = RowName("comboPullType", row);
    if (!form.HasControl(combo) || (onlyIfEnabled && !form.Enabled(combo)))
        return 0;
    auto item = form.SelectedItem(combo);
    return item && item->Code ? uint8_t(*item->Code) : 0;
}

bool Is16Channels(const TConfigForm& form)
{
    return CurrentEdition == EditionKeypad || form.DeviceType() == DeviceType16Channels;
}

size_t CopyPadded(std::span<uint8_t> dest, const std::string& text)
{
    size_t count = std::min(text.size(), dest.size());
    // A dest of 4 bytes and "ab" give 'a', 'b', ' ', ' ' and a return of 2.
    for (size_t i = 0; i < dest.size(); ++i)
        dest[i] = i < count ? uint8_t(text[i]) : uint8_t(' ');
    return count;
}

void GetExtFlashPins(const TConfigForm& form, std::span<uint8_t> block)
{
    if (block.size() < 17)
        return;
    // Only the four flash bytes: byte 12 is the LED pin and belongs to the record builder.
    std::fill(block.begin() + 13, block.begin() + 17, uint8_t(0xFF));
    if (!IsChipCC26xx(form.ChipIndex()))
        return;
    uint8_t pins[4] {};
    // All four pins are checked before any is written, so one empty or virtual pin leaves all four
    // bytes at 0xFF.
    for (int i = 0; i < 4; ++i) {
        uint8_t code = 0;
        if (!PinNameToCode(form, form.Text(FlashPinCombos[i]), code) || IsVirtualPin(form.ChipIndex(), code))
            return;
        pins[i] = StripPinFlags(code);
    }
    std::copy(pins, pins + 4, block.begin() + 13);
}

void SetExtFlashPins(TConfigForm& form, std::span<const uint8_t> block)
{
    // A block of all zeros is a firmware without one; a manufacturer ID whose low byte
    // is 0 must still keep its flash pins.
    bool present = block.size() >= 29 && std::any_of(block.begin(), block.begin() + 29, [](uint8_t b) { return b != 0; });
    for (int i = 0; i < 4; ++i) {
        // Without a present block every combo is cleared as if its byte were 0xFF.
        uint8_t code = present ? block[size_t(13 + i)] : uint8_t(0xFF);
        if (code == 0xFF) {
            form.SetItemIndex(FlashPinCombos[i], -1);
            form.SetHint(FlashPinCombos[i], form.Text(FlashPinCombos[i]));
        } else {
            SelectPin(form, FlashPinCombos[i], code);
        }
    }
}
