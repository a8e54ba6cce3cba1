/*
 * Tests pin handling for the configuration window. It covers turning pin captions into pin codes
 * and back on each chip, reading a row's pin, type and pull from its controls, the sixteen-channel
 * check, padded copying, and reading and writing the external flash pins of a 29-byte block. Each
 * test builds a fake form with FormOn and fills its named controls. CurrentEdition is a global, so
 * the test that changes it saves the value first and restores it afterwards.
 */
#include "config/Pins.h"
#include "config/FakeConfigForm.h"
#include "config/Tables.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

// Chip indexes as the fake form reports them; index 0 spells a pin as port and bit, index 9 as a
// decimal pin number.
constexpr int Cc2530 = 0;
constexpr int Cc2652p = 9;

TFakeConfigForm FormOn(int chip)
{
    TFakeConfigForm form;
    form.FChipIndex = chip;
    return form;
}

// An empty pin name clears the combo's selection with index -1; any other name selects the item
// with that caption.
void PutPin(TFakeConfigForm& form, const std::string& combo, const std::string& pin)
{
    if (pin.empty())
        form.SetItemIndex(combo, -1);
    else
        form.SelectItem(combo, pin);
}

} // namespace

TEST(Pins, PinNameToCode)
{
    struct TCase {
        int Chip;
        const char* Name;
        bool Ok;
        uint8_t Code;
    };
    // On chip 0 the code is 0x80 | port << 4 | bit, so P12 gives 0x80 | 0x10 | 2 = 0x92. On chip 9
    // it is 0x80 | number, so P23 gives 0x80 | 0x17 = 0x97 and P49 gives 0xB1.
    const TCase cases[] {
        { Cc2530, "P12", true, 0x92 },
        { Cc2530, "P00", true, 0x80 },
        { Cc2530, "P27", true, 0xA7 },
        { Cc2530, "P37", true, 0xB7 },
        { Cc2530, "PX7", true, 0x87 },
        { Cc2652p, "P07", true, 0x87 },
        { Cc2652p, "P23", true, 0x97 },
        { Cc2652p, "P49", true, 0xB1 },
        { Cc2652p, "P2", true, 0x82 },
        { Cc2530, "", false, 0x55 },
        { Cc2652p, "", false, 0x55 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = FormOn(c.Chip);
        // Preset to 0x55 so a failed conversion can be seen to leave the output untouched.
        uint8_t code = 0x55;
        EXPECT_EQ(PinNameToCode(form, c.Name, code), c.Ok);
        EXPECT_EQ(code, c.Code);
    }
}

TEST(Pins, PinNameOfCode)
{
    EXPECT_EQ(PinName(FormOn(Cc2530), 0x92), "P12");
    // Bit 6 (0x40) does not change the name: 0xD2 and 0x92 both give P12.
    EXPECT_EQ(PinName(FormOn(Cc2530), 0xD2), "P12");
    EXPECT_EQ(PinName(FormOn(Cc2530), 0), "P00");
    EXPECT_EQ(PinName(FormOn(Cc2652p), 0x85), "P05");
    // 0x97 without the 0x80 flag is 0x17, which is 23, so chip 9 names it P23.
    EXPECT_EQ(PinName(FormOn(Cc2652p), 0x97), "P23");
    EXPECT_EQ(PinName(FormOn(Cc2652p), 0), "P00");
}

TEST(Pins, RowPinCodeNeedsEnabledCheckedBoxAndPin)
{
    struct TCase {
        const char* What;
        int Row;
        bool Enabled;
        bool Checked;
        const char* Pin;
        bool Ok;
    };
    // Rows 0 to 32 are accepted, and rows 33 and -1 fail even when everything else is set. A code
    // comes back only when the row box is both enabled and checked and a pin is selected.
    const TCase cases[] {
        { "all set", 3, true, true, "P12", true },
        { "LED row", 0, true, true, "P12", true },
        { "last input row", 32, true, true, "P12", true },
        { "disabled box", 3, false, true, "P12", false },
        { "unchecked box", 3, true, false, "P12", false },
        { "no pin selected", 3, true, true, "", false },
        { "row 33", 33, true, true, "P12", false },
        { "row -1", -1, true, true, "P12", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        auto form = FormOn(Cc2530);
        auto& box = form.AddControl(RowName("chkOut", c.Row));
        box.Enabled = c.Enabled;
        box.Checked = c.Checked;
        form.SetItems(RowName("comboOut", c.Row), { { "P11", {} }, { "P12", {} } });
        PutPin(form, RowName("comboOut", c.Row), c.Pin);
        uint8_t code = 0x55;
        EXPECT_EQ(GetRowPinCode(form, c.Row, code), c.Ok);
        // On failure the preset 0x55 survives; on success P12 on chip 0 gives 0x92.
        EXPECT_EQ(code, c.Ok ? 0x92 : 0x55);
    }
}

TEST(Pins, RowTypeAndPull)
{
    auto form = FormOn(Cc2530);
    // With no type or pull combo present, the type and pull read as 0 and the text as empty.
    EXPECT_EQ(GetRowType(form, 2), 0);
    EXPECT_EQ(GetRowTypeText(form, 2), "");
    EXPECT_EQ(GetRowPullType(form, 2, false), 0);

    form.SetItems("comboOutType2", { { "GPIO", 0 }, { "Hardware PWM", 25 }, { "No code", {} } });
    form.SetItemIndex("comboOutType2", 1);
    EXPECT_EQ(GetRowType(form, 2), 25);
    EXPECT_EQ(GetRowTypeText(form, 2), "Hardware PWM");
    // An item without a code reads as type 0, but its caption is still returned as the text.
    form.SetItemIndex("comboOutType2", 2);
    EXPECT_EQ(GetRowType(form, 2), 0);
    EXPECT_EQ(GetRowTypeText(form, 2), "No code");

    form.SetItems("comboPullType2", { { "External pull-up", 0 }, { "External pull-down", 3 }, { "Pull-up", 1 } });
    form.SetItemIndex("comboPullType2", 1);
    EXPECT_EQ(GetRowPullType(form, 2, false), 3);
    EXPECT_EQ(GetRowPullType(form, 2, true), 3);
    // Passing true makes a disabled pull combo read as 0; passing false reads the selection
    // whatever the enabled state.
    form.SetEnabled("comboPullType2", false);
    EXPECT_EQ(GetRowPullType(form, 2, false), 3);
    EXPECT_EQ(GetRowPullType(form, 2, true), 0);
    // No selection reads as 0 whatever the flag.
    form.SetItemIndex("comboPullType2", -1);
    EXPECT_EQ(GetRowPullType(form, 2, false), 0);
}

TEST(Pins, SixteenChannels)
{
    // CurrentEdition is global, so it is saved here and restored after the loop, leaving other
    // tests unaffected.
    const uint8_t saved = CurrentEdition;
    struct TCase {
        uint8_t Edition;
        int DeviceType;
        bool Sixteen;
    };
    // The Keypad edition gives sixteen channels for any device type; on the other editions only
    // device type 2 does.
    const TCase cases[] {
        { EditionRegular, 0, false },
        { EditionRegular, 2, true },
        { EditionRegular, 3, false },
        { EditionLed, 2, true },
        { EditionFlower, 3, false },
        { EditionKeypad, 0, true },
        { EditionKeypad, 3, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Edition) + "/" + std::to_string(c.DeviceType));
        CurrentEdition = c.Edition;
        auto form = FormOn(Cc2530);
        form.FDeviceType = c.DeviceType;
        EXPECT_EQ(Is16Channels(form), c.Sixteen);
    }
    CurrentEdition = saved;
}

TEST(Pins, CopyPadded)
{
    std::array<uint8_t, 6> dest {};
    // Returns how many characters were copied; the rest of the array is filled with spaces, and
    // longer input is cut to the array size.
    EXPECT_EQ(CopyPadded(dest, "abc"), 3u);
    EXPECT_EQ(std::string(dest.begin(), dest.end()), "abc   ");
    EXPECT_EQ(CopyPadded(dest, "abcdefgh"), 6u);
    EXPECT_EQ(std::string(dest.begin(), dest.end()), "abcdef");
    EXPECT_EQ(CopyPadded(dest, ""), 0u);
    EXPECT_EQ(std::string(dest.begin(), dest.end()), "      ");
}

TEST(Pins, ExternalFlashPins)
{
    struct TCase {
        const char* What;
        int Chip;
        std::array<const char*, 4> Pins;
        std::array<uint8_t, 4> Want;
    };
    // The four pins are written all or nothing. One empty combo, one virtual pin such as P41 on
    // chip 9, or a chip-0 board sets all four bytes to 0xFF.
    const TCase cases[] {
        { "four real pins", Cc2652p, { "P09", "P08", "P10", "P20" }, { 9, 8, 10, 20 } },
        { "one empty combo", Cc2652p, { "P09", "P08", "", "P20" }, { 0xFF, 0xFF, 0xFF, 0xFF } },
        { "one virtual pin", Cc2652p, { "P09", "P41", "P10", "P20" }, { 0xFF, 0xFF, 0xFF, 0xFF } },
        { "CC2530 board", Cc2530, { "P01", "P02", "P03", "P04" }, { 0xFF, 0xFF, 0xFF, 0xFF } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        auto form = FormOn(c.Chip);
        for (int i = 0; i < 4; ++i)
            PutPin(form, FlashPinCombos[i], c.Pins[size_t(i)]);
        // Prefilled with 0x11 so that a write outside offsets 13 to 16 is caught.
        std::array<uint8_t, 29> block {};
        block.fill(0x11);
        GetExtFlashPins(form, block);
        EXPECT_EQ(block[12], 0x11) << "the LED pin byte is not the flash pins' to touch";
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(block[size_t(13 + i)], c.Want[size_t(i)]) << i;
        EXPECT_EQ(block[11], 0x11);
        EXPECT_EQ(block[17], 0x11);
    }
}

TEST(Pins, SetExternalFlashPinsSelectsByName)
{
    auto form = FormOn(Cc2652p);
    for (auto combo : FlashPinCombos)
        form.SetItems(combo, { { "P08", {} }, { "P09", {} }, { "P10", {} }, { "P20", {} } });
    std::array<uint8_t, 29> block {};
    // A non-zero first byte marks the block as present, so the pin bytes are applied.
    block[0] = 0x34;
    block[13] = 9;
    block[14] = 8;
    block[15] = 0xFF;
    block[16] = 21; // no such item
    SetExtFlashPins(form, block);
    EXPECT_EQ(form.Text("comboFlashMOSI"), "P09");
    // The hint is set to the selected caption.
    EXPECT_EQ(form.Hint("comboFlashMOSI"), "P09");
    EXPECT_EQ(form.Text("comboFlashMISO"), "P08");
    // 0xFF clears both the selection and the hint.
    EXPECT_EQ(form.ItemIndex("comboFlashCLK"), -1);
    EXPECT_EQ(form.Hint("comboFlashCLK"), "");
    // A pin number with no matching item leaves the combo unselected.
    EXPECT_EQ(form.ItemIndex("comboFlashCS"), -1);

    // A manufacturer ID with low byte 0 still has its flash pins.
    block[0] = 0;
    block[1] = 0x12;
    SetExtFlashPins(form, block);
    EXPECT_EQ(form.Text("comboFlashMOSI"), "P09");

    // Only an all-zero block counts as absent and clears every pin.
    std::array<uint8_t, 29> absent {};
    SetExtFlashPins(form, absent);
    for (auto combo : FlashPinCombos)
        EXPECT_EQ(form.ItemIndex(combo), -1) << combo;
}
