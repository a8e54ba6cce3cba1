#include "config/ApplyConfig.h"
#include "config/ApplyConfigFuzzCheck.h"
#include "config/EditionScope.h"
#include "config/EditorValue.h"
#include "config/FakeConfigWindow.h"
#include "config/FirmwareBlocks.h"
#include "config/FirmwareFileReader.h"
#include "config/HexPatcher.h"
#include "config/ParamCodecs.h"
#include "config/RecordBuilder.h"
#include "fixtures/TemplateGenerator.h"
#include "support/BlockingProgramRunner.h"
#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

namespace
{

using R = TDeviceConfig;

constexpr TLocalTime FixedNow { 2026, 3, 14, 15, 9, 26 };

TBuiltConfig Build(TFakeConfigWindow& w)
{
    TRecordBuilder builder([] { return FixedNow; });
    builder.SetEndpointEncoder(MakeParamSlotEncoder(w));
    return builder.Build(w);
}

// Moves every editor of an output row off its default, the way a user would.
void TweakEditors(TFakeConfigWindow& w, int row)
{
    for (int n = 1; n <= 7; ++n) {
        std::optional<TEditorState> e = w.Editor(row, n);
        if (!e)
            continue;
        switch (e->Kind) {
        case TEditorKind::Spin:
            e->IntValue = e->MaxValue > e->MinValue + 1 ? e->MinValue + 1 : e->MinValue;
            break;
        case TEditorKind::Combo:
        case TEditorKind::WideCombo:
            if (!e->Items.empty()) {
                e->ItemIndex = int(e->Items.size()) - 1;
                e->Text = e->Items.back().Caption;
            }
            break;
        case TEditorKind::Check:
            e->Checked = !e->Checked;
            break;
        case TEditorKind::Float:
            e->FloatValue = 1.5;
            break;
        case TEditorKind::Color:
            e->Color = 0x123456;
            break;
        case TEditorKind::Text:
            if (e->DataType == 9)
                e->Text = "Ab";
            break;
        default:
            break;
        }
        w.SetEditor(row, n, *e);
    }
}

struct TRoundTripCase {
    const char* Name;
    uint8_t Edition;
    int Chip;
    int DeviceType;
    std::vector<std::pair<std::string, int>> Outputs; // rows 1.. in order: pin, type
    std::function<void(TFakeConfigWindow&)> More;
    bool Tweak { true };
};

void Identity(TFakeConfigWindow& w)
{
    w.SetChecked("chkManufacturerId", true);
    w.SetText("edtManufacturerId", "4660");
    w.SetChecked("chkManufacturerName", true);
    w.SetText("edtManufacturerName", "Brenn Labs");
    w.SetChecked("chkModelId", true);
    w.SetText("edtModelId", "brenn.multi");
    w.SetChecked("chkLocationDescription", true);
    w.SetText("edtLocationDescription", "Garage");
    w.SetChecked("chkLinkKey", true);
    w.SetText("edtLinkKey", "00112233445566778899AABBCCDDEEFF");
    w.SetChecked("chkReportInt", true);
    w.SetText("edtReportInt", "300");
    w.SetChecked("chkWatchDog", true);
    w.SetChecked("chkDisableReportCfg", true);
    w.SetChecked("chkDisablePeriodicOnOffReport", true);
}

void Inputs(TFakeConfigWindow& w, const std::vector<std::string>& pins)
{
    for (size_t i = 0; i < pins.size(); ++i) {
        const int row = 17 + int(i);
        w.SetRow(row, pins[i], 0, i % 2 ? 3 : 0);
        std::optional<TEditorState> bind = w.Editor(row, 1);
        bind->ItemIndex = int(i * 3 % bind->Items.size());
        bind->HelpContext = int32_t(*bind->Items[size_t(bind->ItemIndex)].Code);
        w.SetEditor(row, 1, *bind);
        w.SetChecked(RowName("chkSwitch", row), i % 3 == 1);
        w.SetChecked(RowName("chkHold", row), i % 2 == 0);
        w.SetChecked(RowName("chkDouble", row), i % 4 == 0);
        w.SetChecked(RowName("chkTriple", row), i % 3 != 2);
        w.SetChecked(RowName("chkLink", row), i % 2 == 1);
    }
}

const std::vector<TRoundTripCase>& RoundTripCases()
{
    static const std::vector<TRoundTripCase> cases {
        { "regular 16 channels, CC2652P with PA and flash pins", EditionRegular, 9, 2,
            { { "P01", 14 }, { "P02", 51 }, { "P03", 50 }, { "P04", 33 }, { "P05", 43 }, { "P06", 6 }, { "P07", 19 },
                { "P11", 23 }, { "P12", 24 }, { "P13", 35 }, { "P14", 61 }, { "P15", 18 }, { "P16", 17 }, { "P17", 42 },
                { "P18", 40 }, { "P19", 56 } },
            [](TFakeConfigWindow& w) {
                Identity(w);
                w.SetText("comboPA_TX_EN", "P27");
                w.SetText("comboPA_RX_EN", "P26");
                w.SetText("comboFlashMOSI", "P09");
                w.SetText("comboFlashMISO", "P08");
                w.SetText("comboFlashCLK", "P10");
                w.SetText("comboFlashCS", "P20");
                w.SetRow(0, "P21", 0);
                w.SetChecked("chkLedInv", true);
                w.SetItemIndex("comboLedMode", 2);
                Inputs(w, { "P22", "P23", "P24", "P25", "P30", "P40", "P41", "P42", "P43" });
            } },
        { "regular 16 channels, the other types", EditionRegular, 7, 2,
            { { "P01", 59 }, { "P02", 58 }, { "P03", 39 }, { "P04", 25 }, { "P05", 26 }, { "P06", 0 }, { "P07", 5 },
                { "P11", 7 }, { "P12", 34 }, { "P13", 47 }, { "P14", 46 }, { "P15", 12 }, { "P16", 8 }, { "P17", 55 },
                { "P18", 11 }, { "P19", 1 } },
            [](TFakeConfigWindow& w) {
                Inputs(w, { "P21", "P22" });
            } },
        { "regular 16 channels, defaults of every editor", EditionRegular, 7, 2,
            { { "P01", 14 }, { "P02", 51 }, { "P03", 50 }, { "P04", 33 }, { "P05", 43 }, { "P06", 6 }, { "P07", 19 },
                { "P11", 23 }, { "P12", 24 }, { "P13", 35 }, { "P14", 61 }, { "P15", 18 }, { "P16", 17 }, { "P17", 42 },
                { "P18", 40 }, { "P19", 56 } },
            {}, false },
        { "power-saving end device on CC2530", EditionRegular, 0, 3,
            { { "P00", 19 }, { "P01", 23 }, { "P02", 0 }, { "P03", 4 }, { "P04", 32 }, { "P05", 43 }, { "P06", 11 },
                { "P07", 3 } },
            [](TFakeConfigWindow& w) {
                Identity(w);
                w.SetChecked("chkPsmWaitCmd", true);
                w.SetChecked("chkPsmNetPoll", true);
                w.SetText("edtPsmNetPoll", "12");
                w.SetRow(0, "P10", 0);
                w.SetItemIndex("comboLedMode", 1);
                Inputs(w, { "P11", "P12", "P13" });
            } },
        { "router on CC2530 with RFX2401", EditionRegular, 4, 0,
            { { "P00", 0 }, { "P01", 25 }, { "P03", 26 }, { "P04", 14 } },
            [](TFakeConfigWindow& w) {
                w.SetText("comboPA_TX_EN", "P13");
                w.SetText("comboPA_RX_EN", "P15");
                w.SetChecked("chkDisablePowerReset", true);
                Inputs(w, { "P05", "P06" });
            } },
        { "LED edition, 16 channels", EditionLed, 7, 2,
            { { "P01", 16 }, { "P02", 17 }, { "P03", 20 }, { "P04", 34 }, { "P05", 18 }, { "P06", 25 }, { "P07", 40 },
                { "P11", 14 }, { "P12", 33 }, { "P13", 6 }, { "P14", 0 }, { "P15", 8 }, { "P16", 48 },
                { "P17", 1 }, { "P18", 2 }, { "P19", 3 } },
            [](TFakeConfigWindow& w) { Inputs(w, { "P21" }); } },
        { "LED edition, end device", EditionLed, 8, 1, { { "P01", 16 }, { "P02", 17 }, { "P03", 20 }, { "P04", 34 } },
            {} },
        { "Flower edition", EditionFlower, 7, 3,
            { { "P23", 52 }, { "P02", 19 }, { "P03", 23 }, { "P04", 6 }, { "P05", 7 }, { "P06", 48 } }, {} },
        { "Keypad edition", EditionKeypad, 9, 3,
            { { "P01", 60 }, { "P02", 19 }, { "P03", 23 }, { "P04", 6 }, { "P05", 7 }, { "P06", 48 }, { "P07", 41 },
                { "P11", 10 } },
            {} },
    };
    return cases;
}

TEST(ApplyConfig, ApplyThenBuildGivesTheRecordBack)
{
    for (const TRoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.Name);
        TEditionScope edition(c.Edition);
        TFakeConfigWindow a;
        a.SelectBoard(c.Chip, c.DeviceType);
        for (size_t i = 0; i < c.Outputs.size(); ++i) {
            a.SetRow(int(i) + 1, c.Outputs[i].first, uint8_t(c.Outputs[i].second));
            if (c.Tweak)
                TweakEditors(a, int(i) + 1);
        }
        if (c.More)
            c.More(a);
        const TBuiltConfig built = Build(a);

        // Through a template, as a file would carry it.
        TTemplateFixture f = MakeCc26xxTemplate();
        ASSERT_TRUE(HexPatchBlock(f.Lines, MarkerMainStart, MarkerMainEnd, MakeMainBlock(built.Record)));
        ASSERT_TRUE(HexPatchBlock(f.Lines, MarkerExtendedStart, MarkerExtendedEnd, MakeExtendedBlock(built.Extended)));
        TDeviceConfig record;
        TSblInfo sbl {};
        TExtendedConfig extended;
        ASSERT_TRUE(ReadDeviceConfig(f.Lines, record, &sbl, &extended));
        ASSERT_EQ(record, built.Record);

        TFakeConfigWindow b;
        ApplyReadConfig(b, record, sbl, extended);
        EXPECT_EQ(b.FResets, 1);
        EXPECT_EQ(b.FBoxesDuringBulk, 0u);
        EXPECT_TRUE(b.FPrompts.Calls().empty());
        EXPECT_FALSE(b.Issues().Loading());
        const TBuiltConfig again = Build(b);
        for (int i = 0; i < R::Size; ++i)
            EXPECT_EQ(int(again.Record.U8(i)), int(built.Record.U8(i))) << "record byte " << i;
        EXPECT_EQ(again.Extended, built.Extended);
    }
}

TEST(ApplyConfig, StoredTypeNoListOffers)
{
    TEditionScope edition(EditionRegular);
    TDeviceConfig record = DefaultResetRecord();
    record.SetU8(R::OutputPins, 0x85);
    record.SetU8(R::OutputFunctions, 49 << 2);
    for (int b = 0; b < R::SlotSize; ++b) {
        record.SetU8(R::Slot(R::ParamSlotA, 0) + b, uint8_t(3 + b));
        record.SetU8(R::Slot(R::ParamSlotB, 0) + b, uint8_t(3 + b));
    }
    TFakeConfigWindow w;
    ApplyReadConfig(w, record, TSblInfo {}, TExtendedConfig());
    EXPECT_EQ(w.ItemIndex("comboOutType1"), 0);
    EXPECT_EQ(GetRowType(w, 1), 0);
    EXPECT_EQ(w.Text("comboOut1"), "P05");
}

TEST(ApplyConfig, IdentityDateAndDeviceType)
{
    TEditionScope edition(EditionRegular);
    auto apply
        = [](const TDeviceConfig& record, TFakeConfigWindow& w) { ApplyConfigToForm(w, record, nullptr, nullptr); };
    {
        SCOPED_TRACE("defaults");
        TFakeConfigWindow w;
        apply(DefaultResetRecord(), w);
        for (const char* box : { "chkManufacturerId", "chkManufacturerName", "chkModelId", "chkLocationDescription",
                 "chkLinkKey", "chkDateCode" })
            EXPECT_FALSE(w.Checked(box)) << box;
        EXPECT_EQ(w.Text("edtManufacturerName"), std::string(DefaultManufacturerName));
        EXPECT_EQ(w.Text("edtModelId"), "zorv.switch");
        EXPECT_EQ(w.Text("edtLocationDescription"), "");
        EXPECT_EQ(w.Text("edtManufacturerId"), std::to_string(0xFBBF));
        EXPECT_EQ(w.Text("edtLinkKey"), "A73E19C4520BF86D91E2473CD508BB6A");
        EXPECT_TRUE(w.Checked("chkReportInt"));
        EXPECT_EQ(w.Text("edtReportInt"), "60");
    }
    struct {
        const char* Name;
        const char* Date;
        bool Checked;
    } dates[] { { "default date", "2019-06-21", false }, { "version text a build stores", "2.0.0     ", false },
        { "a build date", "2026-03-14", true } };
    for (const auto& d : dates) {
        SCOPED_TRACE(d.Name);
        TFakeConfigWindow w;
        TDeviceConfig record = DefaultResetRecord();
        std::memcpy(&record.Bytes()[R::DateCode + 1], d.Date, 10);
        apply(record, w);
        EXPECT_EQ(w.Checked("chkDateCode"), d.Checked);
    }
    struct {
        uint16_t Flags;
        uint8_t Power;
        int Type;
    } types[] { { 0x104, 1, 1 }, { 0x000, 3, 3 }, { 0x100, 1, 2 }, { 0x000, 1, 0 }, { 0x104, 3, 1 } };
    for (const auto& t : types) {
        TFakeConfigWindow w;
        TDeviceConfig record = DefaultResetRecord();
        record.SetU16(R::Flags, t.Flags);
        record.SetU8(R::PowerSource, t.Power);
        apply(record, w);
        EXPECT_EQ(w.DeviceType(), t.Type) << t.Flags << " " << int(t.Power);
    }
}

TEST(ApplyConfig, BoardAndPaPins)
{
    TEditionScope edition(EditionRegular);
    struct {
        uint8_t ChipByte;
        int Chip;
        const char* Tx;
    } cases[] { { 0x89, 9, "P18" }, { 0x00, 0, "P12" }, { 0x8C, 0, "P12" }, { 0x04, 4, "P12" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.ChipByte));
        TFakeConfigWindow w;
        TDeviceConfig record = DefaultResetRecord();
        record.SetU8(R::ChipByte, c.ChipByte);
        record.SetU8(R::PaTxPin, 0x92);
        record.SetU8(R::PaRxPin, 0x94);
        ApplyConfigToForm(w, record, nullptr, nullptr);
        EXPECT_EQ(w.ChipIndex(), c.Chip);
        EXPECT_EQ(w.Text("comboPA_TX_EN"), c.Tx);
        EXPECT_EQ(w.Hint("comboPA_TX_EN"), c.Tx);
    }
}

TEST(ApplyConfig, InputSwitchHidesHoldAndDouble)
{
    TEditionScope edition(EditionRegular);
    TFakeConfigWindow w;
    TDeviceConfig record = DefaultResetRecord();
    record.SetU8(R::InputPins, 0x83);
    record.SetU8(R::InputPins + 1, 0x84);
    record.SetU16(R::InputSwitchMask, 0x1);
    record.SetU16(R::InputHoldMask, 0x3);
    record.SetU16(R::InputDoubleMask, 0x3);
    record.SetU16(R::InputTripleMask, 0x3);
    record.SetU16(R::InputLinkMask, 0x2);
    record.SetU32(R::Slot(R::LinkSlots, 1) + 1, 13);
    record.SetU32(R::Slot(R::LinkSlots, 0) + 1, 16); // no item carries code 16
    ApplyConfigToForm(w, record, nullptr, nullptr);
    EXPECT_TRUE(w.Checked("chkSwitch17"));
    EXPECT_FALSE(w.Checked("chkHold17"));
    EXPECT_FALSE(w.Checked("chkDouble17"));
    EXPECT_TRUE(w.Checked("chkTriple17"));
    EXPECT_FALSE(w.Checked("chkLink17"));
    EXPECT_TRUE(w.Checked("chkHold18"));
    EXPECT_TRUE(w.Checked("chkDouble18"));
    EXPECT_TRUE(w.Checked("chkLink18"));
    EXPECT_EQ(w.Editor(18, 1)->HelpContext, 13);
    EXPECT_EQ(w.Editor(18, 1)->Text, "Dimmer (Hue)");
    EXPECT_EQ(w.Editor(17, 1)->HelpContext, 16);
    EXPECT_EQ(w.Editor(17, 1)->ItemIndex, 0);
}

TEST(ApplyConfig, ParametersFromSlots)
{
    TEditionScope edition(EditionRegular);
    TFakeConfigWindow w;
    TDeviceConfig record = DefaultResetRecord();
    // Row 1: GPIO with the link byte 0x83 for its Role editor.
    record.SetU8(R::OutputPins, 0x81);
    record.SetU8(R::Slot(R::LinkSlots, 0), 0x83);
    // Row 2: ADC (no descriptor): raw words, slot B a float 1.5.
    record.SetU8(R::OutputPins + 1, 0x82);
    record.SetU8(R::OutputFunctions + 1, 1 << 2);
    record.SetU8(R::Slot(R::ParamSlotA, 1), 3);
    record.SetU32(R::Slot(R::ParamSlotA, 1) + 1, 1234);
    float half = 1.5f;
    uint32_t bits = 0;
    std::memcpy(&bits, &half, 4);
    record.SetU8(R::Slot(R::ParamSlotB, 1), 7);
    record.SetU32(R::Slot(R::ParamSlotB, 1) + 1, bits);
    // Row 3: cron scheduler, a text slot "2,3,".
    record.SetU8(R::OutputPins + 2, 0x83);
    record.SetU8(R::OutputFunctions + 2, 47 << 2);
    record.SetU8(R::Slot(R::ParamSlotA, 2), 9);
    std::memcpy(&record.Bytes()[R::Slot(R::ParamSlotA, 2) + 1], "2,3,", 4);
    ApplyConfigToForm(w, record, nullptr, nullptr);

    int role = 0;
    for (int n = 1; n <= 7; ++n)
        if (auto e = w.Editor(1, n); e && e->HelpContext == 99)
            role = n;
    ASSERT_GT(role, 0);
    EXPECT_EQ(GetRowParam(w, 1, role), "3");
    EXPECT_EQ(GetRowType(w, 2), 1);
    EXPECT_EQ(GetRowParam(w, 2, 1), "1234");
    EXPECT_EQ(GetRowParam(w, 2, 2), "1.5");
    ASSERT_TRUE(w.Editor(3, 1));
    EXPECT_EQ(GetRowParam(w, 3, 1), "2,3,");
}

TEST(ApplyConfig, SblAndFlashPins)
{
    TEditionScope edition(EditionRegular);
    TDeviceConfig record = DefaultResetRecord();
    record.SetU8(R::ChipByte, 7);
    TExtendedConfig extended;
    extended.SetU16(0, 0xFBBF);
    extended.SetU8(TExtendedConfig::FlashMosi, 9);
    extended.SetU8(TExtendedConfig::FlashMiso, 8);
    extended.SetU8(TExtendedConfig::FlashClk, 10);
    extended.SetU8(TExtendedConfig::FlashCs, 20);
    struct {
        const char* Name;
        std::optional<TSblInfo> Sbl;
        bool Checked;
        const char* Pin;
    } cases[] { { "activated", TSblInfo { 1, 0x8F }, true, "P15" },
        { "not activated", TSblInfo { 0, 0 }, false, "P00" }, { "none", std::nullopt, false, "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeConfigWindow w;
        ApplyConfigToForm(w, record, c.Sbl ? &*c.Sbl : nullptr, &extended);
        EXPECT_EQ(w.Checked("chkSBL"), c.Checked);
        EXPECT_EQ(w.Text("comboSBL"), c.Pin);
        EXPECT_EQ(w.Hint("comboSBL"), c.Pin);
        EXPECT_EQ(w.Enabled("comboSBL"), c.Checked);
        EXPECT_EQ(w.Text("comboFlashMOSI"), "P09");
        EXPECT_EQ(w.Text("comboFlashCS"), "P20");
    }
}

TEST(ApplyConfig, PinHelpers)
{
    TEditionScope edition(EditionRegular);
    TFakeConfigWindow w;
    EXPECT_TRUE(SetPinRow(w, 3, 0x95));
    EXPECT_TRUE(w.Checked("chkOut3"));
    EXPECT_EQ(w.Text("comboOut3"), "P15");
    EXPECT_EQ(w.Hint("comboOut3"), "P15");
    EXPECT_TRUE(SetPinRow(w, 3, 0x15));
    EXPECT_FALSE(w.Checked("chkOut3"));
    EXPECT_EQ(w.ItemIndex("comboOut3"), -1);
    EXPECT_EQ(w.Hint("comboOut3"), "");
    SetPinRow(w, 4, 0xDF); // P1 + 15: no such pin
    EXPECT_TRUE(w.Checked("chkOut4"));
    EXPECT_EQ(w.ItemIndex("comboOut4"), -1);
    w.SelectBoard(7, 0);
    SetPinRow(w, 4, 0xC5); // inverted P05 on CC26xx
    EXPECT_EQ(w.Text("comboOut4"), "P05");
}

// A configuration whose rows conflict (as an older release could write): the reader
// shows no box while it applies, keeps every pin, and shows the notes once.
TEST(ApplyConfig, ReadingCollectsNotesAndShowsThemOnce)
{
    TEditionScope edition(EditionRegular);
    TDeviceConfig record = DefaultResetRecord();
    record.SetU8(R::OutputPins, 0x85);
    record.SetU8(R::OutputPins + 1, 0x85);
    record.SetU8(R::OutputPins + 2, 0xA3); // P23: the 32 kHz oscillator pin on CC2530
    TFakeConfigWindow w;
    ApplyReadConfig(w, record, TSblInfo {}, TExtendedConfig());
    EXPECT_EQ(w.FBoxesDuringBulk, 0u);
    EXPECT_EQ(w.Text("comboOut1"), "P05");
    EXPECT_EQ(w.Text("comboOut2"), "P05");
    ASSERT_EQ(w.FPrompts.Calls().size(), 1u);
    const std::string& notes = w.FPrompts.Calls()[0].Text;
    EXPECT_EQ(notes.rfind(w.MsgText("MsgCfgNotes"), 0), 0u);
    EXPECT_NE(notes.find("Output 2: The selected pin is used for Output 1"), std::string::npos);
    EXPECT_NE(notes.find("Output 3: " + w.MsgText("MsgOscPin")), std::string::npos);
    EXPECT_TRUE(w.Issues().Notes().empty());
    EXPECT_FALSE(w.Issues().Loading());
}

TEST(ApplyConfig, ReadCommandResetsAppliesAndReportsSuccess)
{
    TEditionScope edition(EditionRegular);
    TFakeConfigWindow a;
    a.SelectBoard(7, 0);
    a.SetRow(1, "P05", 19);
    Identity(a);
    const TBuiltConfig built = Build(a);
    TTemplateFixture f = MakeCc26xxTemplate();
    ASSERT_TRUE(HexPatchBlock(f.Lines, MarkerMainStart, MarkerMainEnd, MakeMainBlock(built.Record)));
    TTempFolder folder("applyread");
    ASSERT_TRUE(folder.Ok());
    const std::string path = folder.FilePath("fw.hex");
    ASSERT_TRUE(WriteFileAtomically(path, HexJoinLines(f.Lines)));

    TFakeConfigWindow w;
    w.SetText("edtIcon", "icon.png");
    w.SetRow(5, "P07", 0);
    TBlockingProgramRunner runner;
    ASSERT_TRUE(ReadConfigIntoWindow(w, path, runner, folder.Path()));
    EXPECT_EQ(w.FResets, 1);
    EXPECT_EQ(w.Text("edtIcon"), "");
    EXPECT_FALSE(w.Checked("chkOut5"));
    EXPECT_EQ(GetRowType(w, 1), 19);
    EXPECT_EQ(w.Text("edtModelId"), "brenn.multi");
    ASSERT_EQ(w.FPrompts.Calls().size(), 1u);
    EXPECT_EQ(w.FPrompts.Calls()[0].Key, "MsgSuccess");
    EXPECT_EQ(w.FPrompts.Calls()[0].Kind, TMsgKind::Information);
}

// Records of every layout with random bytes, and ones found by fuzzing, apply to the window and
// build again without an error escaping.
TEST(ApplyConfig, ArbitraryRecordsApplyAndBuild)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    for (size_t layout = 0; layout < FuzzRecordSizes.size(); ++layout) {
        cases.push_back({ "all zero " + std::to_string(FuzzRecordSizes[layout]), { uint8_t(layout) } });
        std::vector<uint8_t> ones(1 + FuzzRecordSizes[layout], 0xFF);
        ones[0] = uint8_t(layout);
        cases.push_back({ "all 0xFF " + std::to_string(FuzzRecordSizes[layout]), ones });
    }
    // Found by fuzzing: codes no combo offers once read as an empty combo that was written back
    // as another code (role 0x3D as link byte 0x7F, pin 0x26 of a sensor's slot as 0x00).
    auto record = [](std::initializer_list<std::pair<int, uint8_t>> bytes) {
        std::vector<uint8_t> input(1 + R::Size, 0);
        input[0] = 4; // the current layout
        for (const auto& [offset, value] : bytes)
            input[1 + size_t(offset)] = value;
        return input;
    };
    cases.push_back({ "role outside the role list",
        record(
            { { R::OutputPins + 1, 0xE4 }, { R::OutputFunctions + 1, 0x02 }, { R::Slot(R::LinkSlots, 1), 0xBD } }) });
    cases.push_back({ "slot pin no combo offers",
        record({ { R::OutputPins, 0x92 }, { R::OutputFunctions, 0xE1 }, { R::ParamSlotA, 0x04 },
            { R::ParamSlotA + 1, 0x26 } }) });
    // A display text "A", 0xE7, "B" in slot A with slot B empty: the text was shown as read, and a
    // save wrote it back with slot B filled, which a later read cut to "A".
    cases.push_back({ "invalid UTF-8 text with an empty closing slot",
        record({ { R::OutputPins + 2, 0xB0 }, { R::OutputFunctions + 2, 0x44 }, { R::Slot(R::ParamSlotA, 2), 0x03 },
            { R::Slot(R::ParamSlotA, 2) + 1, 'A' }, { R::Slot(R::ParamSlotA, 2) + 2, 0xE7 },
            { R::Slot(R::ParamSlotA, 2) + 3, 'B' } }) });
    // A scaled value (type 42, stored 32357 for 32.357) lost one on every read and save.
    cases.push_back({ "scaled value near a float step",
        record({ { R::OutputPins, 0xA3 }, { R::OutputFunctions, 0xA8 }, { R::ParamSlotB, 0x03 },
            { R::ParamSlotB + 3, 0x65 }, { R::ParamSlotB + 4, 0x7E } }) });
    std::mt19937 random(2026);
    for (int i = 0; i < 40; ++i) {
        std::vector<uint8_t> bytes(1 + R::Size + 31);
        for (uint8_t& b : bytes)
            b = uint8_t(random());
        cases.push_back({ "random " + std::to_string(i), bytes });
    }
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CheckApplyRecordInput(bytes), "");
    }
}

// Whole numbers stored for scaled float editors (type 42: x100 and x1000, cut) come back as
// stored after a read and a save.
TEST(ApplyConfig, ScaledValuesSurviveReadAndSave)
{
    for (uint16_t stored : { 0, 1, 999, 2015, 32355, 32356, 32357, 65535 }) {
        SCOPED_TRACE(stored);
        TDeviceConfig record;
        record.SetU8(R::OutputPins, 0xA3);
        record.SetU8(R::OutputFunctions, 42 << 2);
        record.SetU8(R::ParamSlotB, 3);
        record.SetU32(R::ParamSlotB + 1, uint32_t(stored) << 16 | stored);
        TFakeConfigWindow w;
        ApplyReadConfig(w, record, TSblInfo {}, TExtendedConfig());
        const TBuiltConfig built = Build(w);
        EXPECT_EQ(built.Record.U32(R::ParamSlotB + 1), record.U32(R::ParamSlotB + 1));
    }
}

} // namespace

namespace
{

// The RF signal level (type 48, no descriptor) allows -1 in a 16-bit field: a read shows the
// stored FF FF as -1, so a save writes the record it read.
TEST(ApplyConfig, NegativeLevelInASixteenBitFieldSurvivesReadAndSave)
{
    for (int64_t level : { -1, 0, 7, 20 }) {
        SCOPED_TRACE(level);
        TEditionScope edition(EditionRegular);
        TFakeConfigWindow a;
        a.SelectBoard(7, 2);
        a.SetRow(1, "P01", 48);
        std::optional<TEditorState> editor = a.Editor(1, 1);
        ASSERT_TRUE(editor);
        ASSERT_LT(editor->MinValue, 0);
        editor->IntValue = level;
        a.SetEditor(1, 1, *editor);
        const TBuiltConfig built = Build(a);
        EXPECT_EQ(built.Record.U8(R::ParamSlotA), 2);
        EXPECT_EQ(built.Record.U32(R::ParamSlotA + 1), uint32_t(uint16_t(level)));

        TFakeConfigWindow b;
        ApplyReadConfig(b, built.Record, TSblInfo {}, built.Extended);
        EXPECT_EQ(GetRowParam(b, 1, 1), std::to_string(level));
        const TBuiltConfig again = Build(b);
        for (int i = 0; i < R::Size; ++i)
            EXPECT_EQ(int(again.Record.U8(i)), int(built.Record.U8(i))) << "record byte " << i;
    }
}

// A record of an older layout whose output row 5 loses its type while it is applied (Keypad
// edition): the row's Role list is left without a selection, and its link byte must still
// come out the same through read, save, read and save.
TEST(ApplyConfig, RoleWithoutSelectionSavesItsFirstItem)
{
    TEditionScope edition(EditionKeypad);
    std::vector<uint8_t> input(1 + 234, 0);
    input[0] = 2; // the 234-byte layout
    input[1 + 4] = 0xB1; // output pin 5
    input[1 + 18 + 4] = 0x8D; // function 5
    input[1 + 174] = 0xFF; // slot B of output 5: type byte and a value byte
    input[1 + 176] = 0xFF;
    EXPECT_EQ(CheckApplyRecordInput(input), "");

    TFakeConfigWindow w;
    ApplyReadConfig(w, FuzzRecordFromBytes(input), TSblInfo {}, TExtendedConfig());
    const TBuiltConfig built = Build(w);
    EXPECT_EQ(built.Record.U8(R::Slot(R::LinkSlots, 4)), 0x80);
}

} // namespace
