// The firmware build wired to the window's validation rules and to the Zigbee2MQTT
// export's description lines, as the main window wires them.

#include "config/FirmwareBuild.h"
#include "config/WindowBuildValidation.h"

#include "config/BuildTestSupport.h"
#include "config/DeviceConfig.h"
#include "config/EditionScope.h"
#include "config/EditorValue.h"
#include "config/FakeConfigWindow.h"
#include "config/FirmwareBlocks.h"
#include "config/HexPatcher.h"
#include "config/Pins.h"
#include "config/ScriptedRunner.h"
#include "fixtures/TemplateGenerator.h"
#include "scripts/ExportScripts.h"
#include "scripts/ExportWalk.h"
#include "support/FileUtils.h"
#include "support/StrUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

namespace
{

namespace fs = std::filesystem;

struct TWiredRig {
    TWiredRig()
    {
        fs::create_directories(Temp.FilePath("hex"));
        TScriptedRunner::WriteFile(Temp.FilePath("hex/cc2530.hex"), HexJoinLines(MakeCc2530RouterTemplate().Lines));
        Window.SelectBoard(0, 0);
        Window.FPrompts.SetDefaultAnswer(TAnswer::Yes);
    }

    TFirmwareBuildHost Host()
    {
        TMsgLookup msg = [this](const std::string& key) { return Window.MsgText(key); };
        TDescriptionLinesSource lines = [msg](const TConfigForm& form) {
            return Z2MDescriptionLines(form, ExposeContextFromForm(form, CurrentEdition), msg);
        };
        return { Window, Window.FPrompts, Dialog, Files, msg, Temp.FilePath("hex/"), &Validation, lines, {} };
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& call : Window.FPrompts.Calls())
            texts.push_back(call.Text);
        return texts;
    }

    TTempFolder Temp { "brenn-wired-" };
    TFakeConfigWindow Window;
    TWindowBuildValidation Validation { Window };
    TFakeFileDialog Dialog;
    TFileOps Files;
};

TEST(FirmwareBuildWiring, RuleTextsGoIntoTheCheckPassQuestion)
{
    TWiredRig rig;
    rig.Window.SetRow(1, "P01", 10); // I2C clock on the top row: no data pin above it
    rig.Window.FPrompts.SetNextAnswer(TAnswer::No);
    TFirmwareOutput out;
    TFirmwareBuild build(rig.Host());
    EXPECT_FALSE(build.BuildFirmware(true, out));
    const std::string rule = rig.Window.Caption("chkOut1") + ": " + rig.Window.MsgText("MsgI2CErr");
    EXPECT_EQ(rig.Texts(),
        std::vector<std::string> {
            rig.Window.MsgText("MsgHasWarn") + " " + rig.Window.MsgText("MsgContinueQ") + "\r\n\r\n" + rule });
    EXPECT_FALSE(rig.Window.Issues().CheckPass());

    // Yes: the write pass does not show the same text again in a box of its own.
    rig.Dialog.FAnswers.push_back(rig.Temp.FilePath("fw.hex"));
    TFirmwareOutput written;
    ASSERT_TRUE(build.BuildFirmware(true, written));
    const size_t before = rig.Window.FPrompts.Calls().size();
    ASSERT_TRUE(build.BuildFirmware(false, written));
    EXPECT_EQ(rig.Window.FPrompts.Calls().size(), before);
    EXPECT_TRUE(fs::exists(rig.Temp.FilePath("fw.hex")));
}

struct TPaPinCase {
    const char* Name;
    int Chip;
    std::vector<std::tuple<int, std::string>> Rows; // row, pin
    // Expected texts: row caption, pin, the control whose caption names the other use.
    std::vector<std::tuple<std::string, std::string, std::string>> Conflicts;
    const char* SblPin = nullptr; // the SBL box checked with this pin
    std::vector<std::string> FlashPins = {}; // MOSI, MISO, CLK, CS
    bool NoPaPins = false; // both amplifier combos without a pin: the firmware gets the defaults
};

// A row, the SBL pin or an external flash pin on a pin that the amplifier's control drives too
// (its TXEN and RXEN / high-PA combos, or a fixed amplifier pin of the board) is named in the
// check pass's question with the pin and that use, so the user can say No and change it; a pin
// the amplifier does not use asks nothing.
TEST(FirmwareBuildWiring, PinsOfTheAmplifierControlGoIntoTheCheckPassQuestion)
{
    TEditionScope edition(EditionRegular);
    const TPaPinCase cases[] = {
        { "CC2652P, its PA combos on P12 and P14", 9, { { 3, "P12" }, { 20, "P14" }, { 5, "P13" } },
            { { "Output 3", "P12", "lblPA_TX_EN" }, { "Input 4", "P14", "lblPA_RX_EN" } } },
        { "the status LED on the TXEN pin", 9, { { 0, "P12" } }, { { "LED", "P12", "lblPA_TX_EN" } } },
        { "CC2530 + RFX2401", 4, { { 1, "P14" } }, { { "Output 1", "P14", "lblPA_RX_EN" } } },
        { "CC2530 + CC2590, a fixed amplifier pin", 1, { { 2, "P07" }, { 4, "P12" } },
            { { "Output 2", "P07", "gbPaControl" } } },
        { "CC2530 without an amplifier", 0, { { 3, "P12" }, { 20, "P14" } }, {} },
        { "CC2652R1 without an amplifier", 7, { { 3, "P12" } }, {} },
        { "CC2530 + CC2591, a fixed amplifier pin", 2, { { 1, "P14" }, { 3, "P10" } },
            { { "Output 1", "P14", "gbPaControl" } } },
        { "CC2530 + CC2592, a fixed amplifier pin", 3, { { 1, "P10" }, { 2, "P14" } },
            { { "Output 1", "P10", "gbPaControl" } } },
        { "CC2530 + RFX2401 without the 32 kHz crystal", 6, { { 17, "P12" }, { 2, "P11" } },
            { { "Input 1", "P12", "lblPA_TX_EN" } } },
        { "CC2652P7, its high-PA pin", 10, { { 8, "P14" } }, { { "Output 8", "P14", "lblPA_RX_EN" } } },
        { "CC2652P, the SBL pin on TXEN", 9, {}, { { "SBL", "P12", "lblPA_TX_EN" } }, "P12" },
        { "CC2652P7, a flash pin on the high-PA pin", 10, {}, { { "OTA flash", "P14", "lblPA_RX_EN" } }, nullptr,
            { "P09", "P10", "P11", "P14" } },
        { "CC2652P, SBL and flash pins apart from the amplifier's", 9, {}, {}, "P15", { "P09", "P10", "P11", "P20" } },
        { "CC2530 + RFX2401, rows on the default amplifier pins", 4, { { 3, "P12" }, { 20, "P14" }, { 5, "P13" } },
            { { "Output 3", "P12", "lblPA_TX_EN" }, { "Input 4", "P14", "lblPA_RX_EN" } }, nullptr, {}, true },
        { "CC2652P, a row and the SBL pin on the default amplifier pins", 9, { { 2, "P28" }, { 4, "P12" } },
            { { "Output 2", "P28", "lblPA_TX_EN" }, { "SBL", "P29", "lblPA_RX_EN" } }, "P29", {}, true },
    };
    for (const TPaPinCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWiredRig rig;
        const std::string name = std::string(ChipNames[size_t(c.Chip)]) + ".hex";
        TScriptedRunner::WriteFile(rig.Temp.FilePath("hex/" + name),
            HexJoinLines(IsChipCC26xx(c.Chip) ? MakeCc26xxTemplate().Lines : MakeCc2530RouterTemplate().Lines));
        rig.Window.SelectBoard(c.Chip, 0);
        ASSERT_EQ(rig.Window.Text("comboPA_TX_EN"), "P12");
        ASSERT_EQ(rig.Window.Text("comboPA_RX_EN"), "P14");
        if (c.NoPaPins) {
            rig.Window.SetItemIndex("comboPA_TX_EN", -1);
            rig.Window.SetItemIndex("comboPA_RX_EN", -1);
        }
        for (const auto& [row, pin] : c.Rows)
            rig.Window.SetRow(row, pin, 0);
        if (c.SblPin) {
            rig.Window.SetChecked("chkSBL", true);
            rig.Window.SetText("comboSBL", c.SblPin);
        }
        for (size_t i = 0; i < c.FlashPins.size(); ++i)
            rig.Window.SetText(FlashPinCombos[i], c.FlashPins[i]);
        rig.Window.FPrompts.SetDefaultAnswer(TAnswer::No);
        TFirmwareOutput out;
        TFirmwareBuild build(rig.Host());
        EXPECT_EQ(build.BuildFirmware(true, out), c.Conflicts.empty());
        if (c.Conflicts.empty()) {
            EXPECT_EQ(rig.Texts(), std::vector<std::string> {});
            continue;
        }
        std::string question = rig.Window.MsgText("MsgHasWarn") + " " + rig.Window.MsgText("MsgContinueQ") + "\r\n";
        for (const auto& [row, pin, control] : c.Conflicts)
            question += "\r\n" + row + ": "
                + rig.Window.FMessages.GetMessageTextFmt("MsgPinPaErr", { pin, rig.Window.Caption(control) });
        EXPECT_EQ(rig.Texts(), std::vector<std::string> { question });

        // Yes keeps the pins; the write pass does not ask again.
        rig.Window.FPrompts.SetDefaultAnswer(TAnswer::Yes);
        rig.Dialog.FAnswers.push_back(rig.Temp.FilePath("fw.hex"));
        ASSERT_TRUE(build.BuildFirmware(true, out));
        const size_t asked = rig.Window.FPrompts.Calls().size();
        ASSERT_TRUE(build.BuildFirmware(false, out));
        EXPECT_EQ(rig.Window.FPrompts.Calls().size(), asked);
        EXPECT_TRUE(fs::exists(rig.Temp.FilePath("fw.hex")));
    }
}

// What the firmware cannot take as set is named in the check pass's question: a checked row
// without a pin, parameter values beyond their fields, identity text beyond the record's
// characters. Yes writes what the firmware can hold (the nearest values, "?" for the
// characters) without asking again.
TEST(FirmwareBuildWiring, WhatTheFirmwareCannotTakeGoesIntoTheCheckPassQuestion)
{
    TEditionScope edition(EditionRegular);
    TWiredRig rig;
    TFakeConfigWindow& w = rig.Window;
    w.SetRow(2, "P02", 40); // PCA9685
    SetRowParam(w, 2, 1, "300");
    SetRowParam(w, 2, 4, "30000");
    w.SetRow(3, "", 0);
    w.SetChecked("chkLocationDescription", true);
    w.SetText("edtLocationDescription", "кухня €5");
    w.FControls["chkLocationDescription"].Caption = "Location";
    w.FPrompts.SetDefaultAnswer(TAnswer::No);
    TFirmwareOutput out;
    TFirmwareBuild build(rig.Host());
    EXPECT_FALSE(build.BuildFirmware(true, out));
    const std::vector<std::string> lines {
        "Output 3: " + w.MsgText("MsgRowNoPin"),
        "Output 2: " + w.FMessages.GetMessageTextFmt("MsgParamRange", { "Address (dec)", "300", "0", "255" }),
        "Output 2: " + w.FMessages.GetMessageTextFmt("MsgParamRange", { "Transition time (ms)", "30000", "0", "25500" }),
        "Location: " + w.FMessages.GetMessageTextFmt("MsgTextChars", { "????? ?5" }),
    };
    EXPECT_EQ(rig.Texts(),
        std::vector<std::string> { w.MsgText("MsgHasWarn") + " " + w.MsgText("MsgContinueQ") + "\r\n\r\n"
            + JoinStrings(lines, "\r\n", false) });
    EXPECT_FALSE(fs::exists(rig.Temp.FilePath("fw.hex")));

    w.FPrompts.SetDefaultAnswer(TAnswer::Yes);
    rig.Dialog.FAnswers.push_back(rig.Temp.FilePath("fw.hex"));
    ASSERT_TRUE(build.BuildFirmware(true, out));
    const size_t asked = w.FPrompts.Calls().size();
    ASSERT_TRUE(build.BuildFirmware(false, out));
    EXPECT_EQ(w.FPrompts.Calls().size(), asked);
    ASSERT_EQ(out.MainBlock.size(), size_t(MainBlockSize));
    using R = TDeviceConfig;
    const uint8_t* record = out.MainBlock.data() + MarkerSize;
    const TParamSlot a = TParamSlot::Load(record + R::Slot(R::ParamSlotA, 1));
    const TParamSlot b = TParamSlot::Load(record + R::Slot(R::ParamSlotB, 1));
    EXPECT_EQ(a.Value & 0xFF, 255u); // the address field's largest value, not 300 cut to 44
    EXPECT_EQ(b.Value & 0xFF, 255u); // 25500 ms, not 30000 cut to 4400
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + R::LocationDescription + 1), 8), "????? ?5");
    EXPECT_EQ(record[R::Slot(R::ParamSlotA, 2)], 0); // the row without a pin is not in the firmware
}

// The save's summary shows each parameter as the firmware gets it: a value its field cannot hold
// as the nearest value it holds, a display text as the part the record holds, the LED strip
// pattern's initial state as chosen.
TEST(FirmwareBuildWiring, TheSummaryShowsWhatTheFirmwareGets)
{
    struct TCase {
        const char* Name;
        uint8_t Edition;
        std::vector<TRowSetup> Rows;
        std::vector<TRowValue> Values;
        std::vector<std::pair<int, std::string>> Shown; // row, "caption: value" in its summary line
    };
    const TCase cases[] {
        { "regular edition", EditionRegular,
            { { 1, "P01", 40 }, { 2, "P02", 34 }, { 3, "P03", 5 }, { 4, "P04", 17 }, { 5, "P05", 18 } },
            { { 1, 1, "300" }, { 1, 4, "30000" }, { 2, 2, "300" }, { 2, 4, "70000" }, { 2, 6, "300" }, { 3, 2, "5" },
                { 3, 3, "256" }, { 4, 4, "Hello world" }, { 5, 1, "300,2" }, { 5, 4, "16" } },
            { { 1, "Address (dec): 255" }, { 1, "Transition time (ms): 25500" }, { 2, "Device address: 255" },
                { 2, "Memory offset: 65535" }, { 2, "Number of _values_: 255" }, { 3, "Byte: 255" },
                { 4, "Static data: Hello" }, { 5, "X,Y: 255,2" }, { 5, "Monitor output: 16" } } },
        { "LED edition", EditionLed, { { 1, "P01", 16 }, { 2, "P02", 17 } },
            { { 1, 1, "70000" }, { 2, 1, "25" }, { 2, 2, "1" } },
            { { 1, "LED count: 65535" }, { 2, "Interval (sec): 15" }, { 2, "Initial state: On" } } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditionScope edition(c.Edition);
        TWiredRig rig;
        TFakeConfigWindow& w = rig.Window;
        w.SelectBoard(9, 0);
        TScriptedRunner::WriteFile(rig.Temp.FilePath("hex/") + FirmwareTemplateName(c.Edition, 0, 9),
            HexJoinLines(MakeCc26xxTemplate().Lines));
        ASSERT_TRUE(SetRowsAndValues(w, c.Rows, c.Values));
        TFirmwareOutput out;
        TFirmwareBuild build(rig.Host());
        ASSERT_TRUE(build.BuildFirmware(true, out));
        for (const auto& [row, shown] : c.Shown) {
            const std::string name = ": " + w.Caption(RowName("chkOut", row)) + ", ";
            const auto line = std::find_if(build.Summary().begin(), build.Summary().end(),
                [&](const std::string& l) { return l.find(name) != std::string::npos; });
            ASSERT_NE(line, build.Summary().end()) << "row " << row;
            // Entries are joined by ", " inside the line's parentheses.
            bool entry = false;
            for (const std::string& around : { "(" + shown + ",", "(" + shown + ")", " " + shown + ",", " " + shown + ")" })
                entry = entry || line->find(around) != std::string::npos;
            EXPECT_TRUE(entry) << *line;
        }
    }
}

TEST(FirmwareBuildWiring, DescriptionLinesOfTheExportFillTheBlock)
{
    TWiredRig rig;
    rig.Window.SetRow(1, "P10", 0);
    rig.Window.SetRow(2, "P11", 0);
    const TMsgLookup msg = [&rig](const std::string& key) { return rig.Window.MsgText(key); };
    const std::vector<std::string> lines
        = Z2MDescriptionLines(rig.Window, ExposeContextFromForm(rig.Window, CurrentEdition), msg);
    ASSERT_FALSE(lines.empty());
    std::string text;
    for (const auto& line : lines)
        text += (text.empty() ? "" : "\r") + line;

    rig.Dialog.FAnswers.push_back(rig.Temp.FilePath("fw.hex"));
    TFirmwareOutput out;
    TFirmwareBuild build(rig.Host());
    ASSERT_TRUE(build.BuildFirmware(false, out));
    auto hex = HexSplitLines(ReadFileBytes(rig.Temp.FilePath("fw.hex")).value_or(""));
    std::string block = HexReadBetweenMarkers(
        hex, BytesToHex(std::string_view("ZORVSIGN7")), BytesToHex(std::string_view("ZORVSIGN8")));
    EXPECT_EQ(block.substr(0, 2 + 2 * text.size()),
        BytesToHex(std::vector<uint8_t> { uint8_t(text.size()) }) + BytesToHex(std::string_view(text)));
}

} // namespace
