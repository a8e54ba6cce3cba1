/*
 * Tests how TRecordBuilder turns the state of a configuration window into a device record and an
 * extended block. Each test starts from EmptyWindow, sets checkboxes, edits and combos on a fake
 * form, calls Build and reads fields back through the offset names of TDeviceConfig and
 * TExtendedConfig. The injected clock returns FixedNow, so the date code and build time are fixed.
 * An optional endpoint encoder, set before Build, is called with a row and its record index and
 * may fill that row's parameter and link slots. Tests that change CurrentEdition restore it
 * afterwards.
 */
#include "config/RecordBuilder.h"
#include "config/FakeConfigForm.h"
#include "config/FirmwareBlocks.h"
#include "config/Tables.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{

using R = TDeviceConfig;
using E = TExtendedConfig;

// Fixed clock value, so the date code and build time come out the same on every run.
constexpr TLocalTime FixedNow { 2026, 3, 14, 15, 9, 26 };

TRecordBuilder Builder()
{
    // No endpoint encoder is set, so the parameter and link slots stay zero.
    return TRecordBuilder([] { return FixedNow; });
}

// A window as it stands after creation on a CC2530 router: nothing enabled.
TFakeConfigForm EmptyWindow()
{
    TFakeConfigForm form;
    form.FChipIndex = 0;
    form.FDeviceType = 0;
    // With the date-code box unchecked, this text feeds both the date-code field and the file
    // version.
    form.FVersionText = "2.0.0";
    return form;
}

// Enables pin row `row` with a pin and a type (and a pull item when given).
void EnableRow(TFakeConfigForm& form, int row, const std::string& pin, int type, std::optional<int> pull = {})
{
    // Checks the row box, selects the pin by caption, and gives the type item the caption "type N"
    // with code N, so the builder must read the code and not the caption.
    form.AddControl(RowName("chkOut", row)).Checked = true;
    form.SelectItem(RowName("comboOut", row), pin);
    form.SelectItem(RowName("comboOutType", row), "type " + std::to_string(type), type);
    if (pull)
        form.SelectItem(RowName("comboPullType", row), "pull " + std::to_string(*pull), *pull);
}

// Also called with false to uncheck a box explicitly.
void Check(TFakeConfigForm& form, const std::string& name, bool on = true)
{
    form.SetChecked(name, on);
}

} // namespace

TEST(RecordBuilder, EmptyWindowMatchesTheLayoutByteForByte)
{
    auto form = EmptyWindow();
    TBuiltConfig built = Builder().Build(form);

    // Everything outside the report interval and the identity block must stay zero, so a stray
    // write fails at its offset.
    std::array<uint8_t, 439> want {};
    want[79] = 60; // ReportInterval
    // clang-format off
    const uint8_t identity[82]{
        0, 0xA7, 0x3E, 0x19, 0xC4, 0x52, 0x0B, 0xF8, 0x6D, 0x91, 0xE2, 0x47, 0x3C, 0xD5, 0x08, 0xBB, 0x6A, // key
        0xBF, 0xFB, // manufacturer ID
        9, 'B', 'r', 'e', 'n', 'n', 'D', 'e', 'v', 's', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        11, 'z', 'o', 'r', 'v', '.', 's', 'w', 'i', 't', 'c', 'h', ' ', ' ', ' ', ' ', ' ',
        0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        // The date-code box is unchecked: the base firmware version text, padded.
        10, '2', '.', '0', '.', '0', ' ', ' ', ' ', ' ', ' ',
        1}; // PowerSource: mains
    // clang-format on
    std::copy(std::begin(identity), std::end(identity), want.begin() + 81);

    // The identity block occupies offsets 81 to 162. Each text field is a length byte plus 16
    // space-padded characters, and the date code is a length byte of 10 plus 10 characters.
    const auto bytes = built.Record.Bytes();
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(bytes[i], want[i]) << "offset " << i;

    // The record's two manufacturer bytes, 0xBF then 0xFB, read as little-endian give 0xFBBF.
    EXPECT_EQ(built.Extended.U16(E::ManufacturerId), 0xFBBF);
    EXPECT_EQ(built.Extended.U16(E::ImageType), 0);
    // The digits of "2.0.0" are packed one per hex nibble, giving 0x200.
    EXPECT_EQ(built.Extended.U32(E::FileVersion), 0x200u);
    // With no LED row and no flash pins selected, these bytes read 0xFF, not 0.
    EXPECT_EQ(built.Extended.U8(E::LedPin), 0xFF);
    for (int i = E::FlashMosi; i <= E::FlashCs; ++i)
        EXPECT_EQ(built.Extended.U8(i), 0xFF);
    for (int i = E::Reserved; i < E::Size; ++i)
        EXPECT_EQ(built.Extended.U8(i), 0);
}

TEST(RecordBuilder, NetworkKey)
{
    struct TCase {
        const char* Text;
        bool Valid;
    };
    // A key is 16 two-character hex groups, read regardless of letter case, with surrounding
    // whitespace ignored. A bad or missing group rejects the whole key.
    const TCase cases[] {
        { "00112233445566778899AABBCCDDEEFF", true },
        { "  00112233445566778899aabbccddeeff\t", true },
        { "00112233445566778899AABBCCDDEEFF77", true }, // characters after the 16th group are not read
        { "0011223344556677889GAABBCCDDEEFF", false }, // one invalid group
        { "00112233445566778899AABBCCDDEE", false }, // fifteen groups
        { "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        auto form = EmptyWindow();
        Check(form, "chkLinkKey");
        form.SetText("edtLinkKey", c.Text);
        auto rec = Builder().Build(form).Record;
        EXPECT_EQ(rec.U8(R::NetworkKeyLength), c.Valid ? 16 : 0);
        if (c.Valid) {
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(rec.U8(R::NetworkKey + i), uint8_t(i * 0x11));
        } else {
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(rec.U8(R::NetworkKey + i), DefaultDeviceConfig[size_t(1 + i)]);
        }
    }
    // A valid key with the box unchecked is not used.
    auto form = EmptyWindow();
    form.SetText("edtLinkKey", "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(Builder().Build(form).Record.U8(R::NetworkKeyLength), 0);
}

TEST(RecordBuilder, IdentityTexts)
{
    auto form = EmptyWindow();
    Check(form, "chkModelId");
    form.SetText("edtModelId", "abcdefghijklmnopqrst"); // 20 characters
    Check(form, "chkManufacturerName");
    form.SetText("edtManufacturerName", "Caf\xC3\xA9 \xE2\x82\xAC"); // "Café €"
    Check(form, "chkLocationDescription");
    form.SetText("edtLocationDescription", ""); // empty: the default stays
    Check(form, "chkManufacturerId");
    form.SetText("edtManufacturerId", "70000"); // truncated to 16 bits
    auto rec = Builder().Build(form).Record;

    auto text = [&](int offset, int n) {
        return std::string(rec.Bytes().begin() + offset, rec.Bytes().begin() + offset + n);
    };
    // Twenty characters are cut to 16.
    EXPECT_EQ(rec.U8(R::ModelId), 16);
    EXPECT_EQ(text(R::ModelId + 1, 16), "abcdefghijklmnop");
    // UTF-8 text is stored one byte per character: é becomes 0xE9, and €, which has no single byte
    // here, becomes '?'. That makes "Café €" 6 bytes long.
    EXPECT_EQ(rec.U8(R::ManufacturerName), 6);
    EXPECT_EQ(text(R::ManufacturerName + 1, 16), "Caf\xE9 ?          ");
    // An empty edit gives length 0 and spaces, the same as in the empty window.
    EXPECT_EQ(rec.U8(R::LocationDescription), 0);
    EXPECT_EQ(text(R::LocationDescription + 1, 16), std::string(16, ' '));
    // 70000 does not fit in 16 bits, so 70000 - 65536 = 4464 is stored.
    EXPECT_EQ(rec.U16(R::ManufacturerId), uint16_t(70000));

    // Unchecked boxes keep the defaults whatever the edits hold.
    auto plain = EmptyWindow();
    plain.SetText("edtModelId", "other");
    plain.SetText("edtManufacturerId", "4660");
    auto def = Builder().Build(plain).Record;
    // 11 is the default model length from the empty-window layout.
    EXPECT_EQ(def.U8(R::ModelId), 11);
    EXPECT_EQ(def.U16(R::ManufacturerId), 0xFBBF);

    // A zero manufacturer ID keeps the default.
    Check(plain, "chkManufacturerId");
    plain.SetText("edtManufacturerId", "0");
    EXPECT_EQ(Builder().Build(plain).Record.U16(R::ManufacturerId), 0xFBBF);
}

TEST(RecordBuilder, DateCodeAndBuildStamp)
{
    struct TCase {
        bool DateBox;
        const char* Version;
        const char* WantField;
        uint32_t WantVersion;
    };
    // With the box checked, the field holds the clock's date; otherwise it holds the version text
    // cut or space-padded to 10 characters. The file version packs digits one per hex nibble, so
    // "1.2.345" gives 0x12345. In "20240101-beta7" only the digits before the letters count, and
    // more than 8 digits or none at all give 0.
    const TCase cases[] {
        { true, "2.0.0", "2026-03-14", 0x20260314 },
        { false, "2019-06-21", "2019-06-21", 0x20190621 },
        { false, "1.2.345", "1.2.345   ", 0x12345 },
        { false, "20240101-beta7", "20240101-b", 0x20240101 },
        { false, "123456789", "123456789 ", 0 }, // more than 8 digits
        { false, "???", "???       ", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Version);
        auto form = EmptyWindow();
        Check(form, "chkDateCode", c.DateBox);
        form.FVersionText = c.Version;
        auto built = Builder().Build(form);
        auto b = built.Record.Bytes();
        // The length byte is 10 in every case.
        EXPECT_EQ(built.Record.U8(R::DateCode), 10);
        EXPECT_EQ(std::string(b.begin() + R::DateCode + 1, b.begin() + R::DateCode + 11), c.WantField);
        EXPECT_EQ(built.Extended.U32(E::FileVersion), c.WantVersion);
    }

    // 2026-03-14 15:09:26 is 9569 days and 54566 seconds after 2000-01-01 00:00.
    auto built = Builder().Build(EmptyWindow());
    EXPECT_EQ(built.Extended.U32(E::BuildTime), 9569u * 86400 + 54566);
    EXPECT_EQ(TRecordBuilder::SecondsSince2000({ 2000, 1, 1, 0, 0, 0 }), 0u);
    EXPECT_EQ(TRecordBuilder::SecondsSince2000({ 2000, 3, 1, 0, 0, 1 }), 60u * 86400 + 1); // 2000 is a leap year
    // A time before the epoch gives 0 rather than wrapping around.
    EXPECT_EQ(TRecordBuilder::SecondsSince2000({ 1999, 12, 31, 23, 59, 59 }), 0u);
}

TEST(RecordBuilder, LedModeFlags)
{
    struct TCase {
        const char* What;
        int DeviceType;
        bool Led;
        int Mode;
        int WantBits;
    };
    // The LED mode sits in bits 6 and 7 of Flags. For device type 3, modes 0 and 1 become 3 and
    // mode 2 stays. With no LED row checked, the bits are 0 whatever the combo holds.
    const TCase cases[] {
        { "router mode 1", 0, true, 1, 1 },
        { "router mode 2", 0, true, 2, 2 },
        { "PSM mode 1 becomes 3", 3, true, 1, 3 },
        { "PSM mode 0 becomes 3", 3, true, 0, 3 },
        { "PSM mode 2 stays", 3, true, 2, 2 },
        { "no LED pin, mode ignored", 0, false, 2, 0 },
        { "no LED pin on PSM", 3, false, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        auto form = EmptyWindow();
        form.FDeviceType = c.DeviceType;
        form.SetItems("comboLedMode", { { "a", {} }, { "b", {} }, { "c", {} }, { "d", {} } });
        form.SetItemIndex("comboLedMode", c.Mode);
        if (c.Led) {
            form.AddControl("chkOut0").Checked = true;
            form.SelectItem("comboOut0", "P11");
        }
        auto built = Builder().Build(form);
        EXPECT_EQ((built.Record.U16(R::Flags) >> 6) & 3, c.WantBits);
        // P11 on chip 0 is 0x91 in the record. The extended copy drops the 0x80 flag to give 0x11,
        // and 0xFF there means no LED.
        EXPECT_EQ(built.Record.U8(R::LedPin), c.Led ? 0x91 : 0);
        EXPECT_EQ(built.Extended.U8(E::LedPin), c.Led ? 0x11 : 0xFF);
    }
    // The inversion box of the LED sets bit 6 of its pin code, not of the extended copy.
    auto form = EmptyWindow();
    form.AddControl("chkOut0").Checked = true;
    form.SelectItem("comboOut0", "P11");
    Check(form, "chkLedInv");
    auto built = Builder().Build(form);
    // 0x91 | 0x40 = 0xD1.
    EXPECT_EQ(built.Record.U8(R::LedPin), 0xD1);
    EXPECT_EQ(built.Extended.U8(E::LedPin), 0x11);
}

TEST(RecordBuilder, OptionFlagsAndPowerSource)
{
    struct TCase {
        const char* What;
        int DeviceType;
        const char* Box;
        uint16_t WantFlags;
        uint8_t WantPower;
    };
    // Each box sets one bit, and device types 1 and 2 set their bits without a box. The PSM wait
    // bit needs device type 3, which also makes PowerSource 3 instead of 1.
    const TCase cases[] {
        { "power reset", 0, "chkDisablePowerReset", 0x0001, 1 },
        { "watchdog", 0, "chkWatchDog", 0x0002, 1 },
        { "end device", 1, "", 0x0004, 1 },
        { "PSM wait commands", 3, "chkPsmWaitCmd", 0x0010, 3 },
        { "wait commands outside PSM", 0, "chkPsmWaitCmd", 0, 1 },
        { "report config", 0, "chkDisableReportCfg", 0x0020, 1 },
        { "16 channels", 2, "", 0x0100, 1 },
        { "periodic on/off", 0, "chkDisablePeriodicOnOffReport", 0x0200, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        auto form = EmptyWindow();
        form.FDeviceType = c.DeviceType;
        // An empty box name means only the device type is being tested.
        if (*c.Box)
            Check(form, c.Box);
        auto rec = Builder().Build(form).Record;
        EXPECT_EQ(rec.U16(R::Flags), c.WantFlags);
        EXPECT_EQ(rec.U8(R::PowerSource), c.WantPower);
    }
}

TEST(RecordBuilder, ReportIntervalAndPollInterval)
{
    auto form = EmptyWindow();
    form.SetText("edtReportInt", "300");
    // Without chkReportInt the edit is ignored and the default of 60 stays.
    EXPECT_EQ(Builder().Build(form).Record.U16(R::ReportInterval), 60);
    Check(form, "chkReportInt");
    EXPECT_EQ(Builder().Build(form).Record.U16(R::ReportInterval), 300);

    form.SetText("edtPsmNetPoll", "300");
    Check(form, "chkPsmNetPoll");
    // The poll interval is written only for device type 3.
    EXPECT_EQ(Builder().Build(form).Record.U8(R::PsmPollInterval), 0); // not PSM
    form.FDeviceType = 3;
    // It is stored in one byte, so 300 & 0xFF = 44.
    EXPECT_EQ(Builder().Build(form).Record.U8(R::PsmPollInterval), 300 & 0xFF);
    form.SetText("edtPsmNetPoll", "0");
    EXPECT_EQ(Builder().Build(form).Record.U8(R::PsmPollInterval), 0);
}

TEST(RecordBuilder, ChipByteAndAmplifierPins)
{
    struct TCase {
        int Chip;
        const char* Tx;
        const char* Rx;
        uint8_t WantChip;
        uint8_t WantTx;
        uint8_t WantRx;
    };
    // Chips 0 and 7 write no amplifier pins whatever the combos hold. Chips 2 and 9 fall back to
    // their defaults on empty combos, and chip 4 pairs a selected TX with the default RX. The
    // image type is the chip byte without its top bit, so 0x89 & 0x7F = 9.
    const TCase cases[] {
        { 0, "P07", "P11", 0x00, 0, 0 }, // no amplifier: pins ignored
        { 1, "P07", "P11", 0x01, 0x87, 0x91 },
        { 2, "", "", 0x02, 0x92, 0x94 }, // CC2530 defaults
        { 4, "P12", "", 0x84, 0x92, 0x94 },
        { 9, "", "", 0x89, 0x9C, 0x9D }, // CC26xx defaults
        { 10, "P05", "P06", 0x8A, 0x85, 0x86 },
        { 7, "P05", "P06", 0x07, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Chip);
        auto form = EmptyWindow();
        form.FChipIndex = c.Chip;
        form.SetText("comboPA_TX_EN", c.Tx);
        form.SetText("comboPA_RX_EN", c.Rx);
        auto built = Builder().Build(form);
        EXPECT_EQ(built.Record.U8(R::ChipByte), c.WantChip);
        EXPECT_EQ(built.Record.U8(R::PaTxPin), c.WantTx);
        EXPECT_EQ(built.Record.U8(R::PaRxPin), c.WantRx);
        EXPECT_EQ(built.Extended.U16(E::ImageType), c.WantChip & 0x7F);
    }
}

TEST(RecordBuilder, OutputRows)
{
    auto form = EmptyWindow();
    EnableRow(form, 1, "P10", 0, 3); // GPIO: pull applies, can be inverted, can remember state
    Check(form, "chkInv1");
    Check(form, "chkLink1");
    EnableRow(form, 2, "P11", 3, 2); // internal temperature: no pull, no inversion, no state
    Check(form, "chkInv2");
    Check(form, "chkLink2");
    EnableRow(form, 3, "P37", 0, 1); // virtual pin: no pull
    EnableRow(form, 5, "P14", 25, 1); // hardware PWM
    form.AddControl("chkOut5").Enabled = false; // disabled row is skipped
    auto rec = Builder().Build(form).Record;

    // Output row r is stored at index r - 1. For row 1, P10 is 0x90 and the inversion adds 0x40;
    // its function byte is type << 2 | pull = 0 << 2 | 3.
    EXPECT_EQ(rec.U8(R::OutputPins + 0), 0x80 | 0x40 | 0x10);
    EXPECT_EQ(rec.U8(R::OutputFunctions + 0), 0 << 2 | 3);
    EXPECT_EQ(rec.U8(R::OutputPins + 1), 0x91);
    // The temperature type keeps its type but loses pull and inversion, giving 3 << 2 = 12 with
    // plain pin 0x91.
    EXPECT_EQ(rec.U8(R::OutputFunctions + 1), 3 << 2);
    // The virtual pin keeps its code but takes no pull.
    EXPECT_EQ(rec.U8(R::OutputPins + 2), 0xB7);
    EXPECT_EQ(rec.U8(R::OutputFunctions + 2), 0);
    // Row 5's disabled box leaves index 4 at zero.
    EXPECT_EQ(rec.U8(R::OutputPins + 4), 0);
    EXPECT_EQ(rec.U8(R::OutputFunctions + 4), 0);
    // Only row 1's link box sets a state bit, because row 2's type cannot remember state.
    EXPECT_EQ(rec.U16(R::OutputStateMask), 0x0001);
}

TEST(RecordBuilder, InputRows)
{
    struct TCase {
        const char* What;
        int Type;
        bool Link, Switch, Hold, Double, Triple;
        int Link_, Hold_, Double_, Triple_, Switch_; // expected mask bits
    };
    // Input row 19 lands at index 2, so every mask bit is 1 << 2. In switch mode the hold bit is
    // set and the double-click bit is cleared while the triple-click bit stays. A type-11 row gets
    // none of the masks.
    const TCase cases[] {
        { "plain button", 0, false, false, false, false, false, 0, 0, 0, 0, 0 },
        { "link", 0, true, false, false, false, false, 1, 0, 0, 0, 0 },
        { "long press", 0, false, false, true, false, false, 0, 1, 0, 0, 0 },
        { "double and triple click", 0, false, false, false, true, true, 0, 0, 1, 1, 0 },
        { "switch with toggle", 0, false, true, false, true, true, 0, 1, 0, 1, 1 },
        { "not a button", 11, true, true, true, true, true, 0, 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        auto form = EmptyWindow();
        EnableRow(form, 19, "P04", c.Type, 1);
        Check(form, "chkLink19", c.Link);
        Check(form, "chkSwitch19", c.Switch);
        Check(form, "chkHold19", c.Hold);
        Check(form, "chkDouble19", c.Double);
        Check(form, "chkTriple19", c.Triple);
        TEditorState bind;
        bind.Row = 19;
        bind.ParamNo = 1;
        bind.HelpContext = 32; // IAS
        // The editor's help context for row 19 becomes the link slot's 32-bit value, but only for
        // a type-0 row.
        form.PutEditor(bind);
        auto rec = Builder().Build(form).Record;
        // P04 on chip 0 is 0x80 | 0 << 4 | 4 = 0x84.
        EXPECT_EQ(rec.U8(R::InputPins + 2), 0x84);
        // Pull 1 sits in the low two bits below the type.
        EXPECT_EQ(rec.U8(R::InputFunctions + 2), c.Type << 2 | 1);
        EXPECT_EQ(rec.U16(R::InputLinkMask), c.Link_ << 2);
        EXPECT_EQ(rec.U16(R::InputHoldMask), c.Hold_ << 2);
        EXPECT_EQ(rec.U16(R::InputDoubleMask), c.Double_ << 2);
        EXPECT_EQ(rec.U16(R::InputTripleMask), c.Triple_ << 2);
        EXPECT_EQ(rec.U16(R::InputSwitchMask), c.Switch_ << 2);
        EXPECT_EQ(rec.U32(R::Slot(R::LinkSlots, 2) + 1), c.Type == 0 ? 32u : 0u);
        EXPECT_EQ(rec.U8(R::Slot(R::LinkSlots, 2)), 0); // role byte: the endpoint encoder's
    }
}

TEST(RecordBuilder, RowsNineToSixteenOnlyInSixteenChannelMode)
{
    const uint8_t saved = CurrentEdition;
    struct TCase {
        const char* What;
        uint8_t Edition;
        int DeviceType;
        bool Written;
    };
    // Row 9 is output index 8 and row 32 is input index 15. Both are written only in
    // sixteen-channel mode, which device type 2 or the Keypad edition turns on.
    const TCase cases[] {
        { "router", EditionRegular, 0, false },
        { "16 channels", EditionRegular, 2, true },
        { "Keypad edition", EditionKeypad, 3, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        CurrentEdition = c.Edition;
        auto form = EmptyWindow();
        form.FDeviceType = c.DeviceType;
        EnableRow(form, 9, "P05", 0);
        Check(form, "chkLink9");
        EnableRow(form, 32, "P06", 0);
        Check(form, "chkSwitch32");
        std::vector<int> encoded;
        TRecordBuilder builder([] { return FixedNow; });
        builder.SetEndpointEncoder(
            [&](const TConfigForm&, int row, int index, TDeviceConfig&) { encoded.push_back(row * 100 + index); });
        auto rec = builder.Build(form).Record;
        EXPECT_EQ(rec.U8(R::OutputPins + 8), c.Written ? 0x85 : 0);
        // 0x0100 is bit 8, from row 9's link box.
        EXPECT_EQ(rec.U16(R::OutputStateMask), c.Written ? 0x0100 : 0);
        EXPECT_EQ(rec.U8(R::InputPins + 15), c.Written ? 0x86 : 0);
        // 0x8000 is bit 15, from row 32's switch box.
        EXPECT_EQ(rec.U16(R::InputSwitchMask), c.Written ? 0x8000 : 0);
        EXPECT_EQ(encoded, c.Written ? std::vector<int> { 908 } : std::vector<int> {});
    }
    CurrentEdition = saved;
}

TEST(RecordBuilder, EndpointEncoderFillsSlotsAfterThePin)
{
    auto form = EmptyWindow();
    EnableRow(form, 2, "P03", 25);
    EnableRow(form, 4, "P04", 0);
    TRecordBuilder builder([] { return FixedNow; });
    // Rows 2 and 4 arrive as indexes 1 and 3. Each slot is a byte followed by a 32-bit value at
    // offset +1.
    builder.SetEndpointEncoder([](const TConfigForm& f, int row, int index, TDeviceConfig& rec) {
        // The pin is already in place when the encoder runs.
        EXPECT_NE(rec.U8(R::OutputPins + index), 0);
        EXPECT_EQ(f.ChipIndex(), 0);
        rec.SetU8(R::Slot(R::ParamSlotA, index), 1);
        rec.SetU32(R::Slot(R::ParamSlotA, index) + 1, uint32_t(row));
        rec.SetU8(R::Slot(R::LinkSlots, index), 0x80 | 2);
    });
    auto rec = builder.Build(form).Record;
    EXPECT_EQ(rec.U32(R::Slot(R::ParamSlotA, 1) + 1), 2u);
    EXPECT_EQ(rec.U32(R::Slot(R::ParamSlotA, 3) + 1), 4u);
    EXPECT_EQ(rec.U8(R::Slot(R::LinkSlots, 3)), 0x82);
    // Index 0 has no enabled row, so the encoder never writes it.
    EXPECT_EQ(rec.U8(R::Slot(R::ParamSlotA, 0)), 0);

    // Without an encoder every slot stays zero.
    auto plain = Builder().Build(form).Record;
    // Every byte from the first parameter slot up to the chip byte is checked.
    for (int i = R::ParamSlotA; i < R::ChipByte; ++i)
        EXPECT_EQ(plain.U8(i), 0) << i;
}

TEST(RecordBuilder, ExtendedFlashPins)
{
    auto form = EmptyWindow();
    form.FChipIndex = 9;
    form.SelectItem("comboFlashMOSI", "P09");
    form.SelectItem("comboFlashMISO", "P08");
    form.SelectItem("comboFlashCLK", "P10");
    form.SelectItem("comboFlashCS", "P20");
    auto ext = Builder().Build(form).Extended;
    // Flash pins are stored as bare pin numbers without the 0x80 flag.
    EXPECT_EQ(ext.U8(E::FlashMosi), 9);
    EXPECT_EQ(ext.U8(E::FlashMiso), 8);
    EXPECT_EQ(ext.U8(E::FlashClk), 10);
    EXPECT_EQ(ext.U8(E::FlashCs), 20);
    EXPECT_EQ(ext.U8(E::LedPin), 0xFF);
    // Chip 9's chip byte 0x89 without its top bit gives image type 9.
    EXPECT_EQ(ext.U16(E::ImageType), 9);
}
