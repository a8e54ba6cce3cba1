/*
 * Drives the configuration validation rules against a fake config window and checks the message
 * boxes, notes and control changes they cause. Most cases are rows of RuleCases: Setup picks a
 * board and fills rows, Run calls one rule for one row, the expected box texts are rebuilt from
 * the fake's message catalogue, and an optional Check inspects side effects. Later tests cover the
 * pin list helpers, amplifier pin detection, the sixteen-channel limit and the build-pass checks.
 * Those go through CheckPassNotes, which expects nothing while settings load and collects notes,
 * never boxes, during a build pass.
 */
#include "config/ValidationRules.h"
#include "config/EditorValue.h"
#include "config/EditionScope.h"
#include "config/FakeConfigWindow.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

using TSetup = std::function<void(TFakeConfigWindow&)>;

// One table-driven rule case; Setup and Run must be set, while Boxes and Check may be empty.
struct TRuleCase {
    const char* Name;
    TSetup Setup;
    std::function<void(TFakeConfigWindow&)> Run;
    // Expected box texts: caption prefix + message key text + suffix.
    std::vector<std::tuple<std::string, std::string, std::string>> Boxes;
    TSetup Check; // side effects; may be empty
};

// Collects the text of every prompt the fake recorded, in call order, so a comparison also checks
// how many boxes appeared and in what order.
std::vector<std::string> BoxTexts(const TFakeConfigWindow& w)
{
    std::vector<std::string> texts;
    for (const auto& call : w.FPrompts.Calls())
        texts.push_back(call.Text);
    return texts;
}

// Builds a setup from (row, pin name, type) triples. The board is selected before the rows are
// filled because a board change can blank a row's pin. Row numbers follow the captions the tests
// expect: 0 is the LED, 1 to 16 are outputs and 17 onwards are inputs, so row 19 is Input 3 and
// row 30 is Input 14.
TSetup Rows(std::vector<std::tuple<int, std::string, int>> rows, int chip = 0, int deviceType = 0)
{
    return [=](TFakeConfigWindow& w) {
        w.SelectBoard(chip, deviceType);
        for (const auto& [row, pin, type] : rows)
            w.SetRow(row, pin, uint8_t(type));
    };
}

// Binds a single-row rule and its row into a Run callback.
auto Rule(void (*rule)(TConfigWindow&, int), int row)
{
    return [=](TFakeConfigWindow& w) { rule(w, row); };
}

// The CC2530 ADC list as FormatPinList shows it, with the leading space the message suffix
// carries.
const std::string Cc2530Adc = " P00, P01, P02, P03, P04, P05, P06, P07";

// An I2C temperature row whose model (SHT40) only the CC26xx firmware has, chosen on a
// CC2652P board before the board became a CC2530 end device.
TSetup Cc26xxModelThenCc2530()
{
    // Board 9 with device type 1; row 2 gets type 23 on P02, and editor 2 of that row is the model
    // combo searched below.
    return [](TFakeConfigWindow& w) {
        w.SelectBoard(9, 1);
        w.SetRow(2, "P02", 23);
        // An ASSERT failure here ends only this setup lambda; the case then goes on and fails its
        // own checks.
        std::optional<TEditorState> model = w.Editor(2, 2);
        ASSERT_TRUE(model);
        // Picks the matching caption, then asserts that one was found before writing the state
        // back.
        for (size_t i = 0; i < model->Items.size(); ++i)
            if (model->Items[i].Caption == "SHT40")
                model->ItemIndex = int32_t(i);
        ASSERT_GE(model->ItemIndex, 0);
        ASSERT_EQ(model->Items[size_t(model->ItemIndex)].Caption, "SHT40");
        w.SetEditor(2, 2, *model);
        // The board becomes chip 0 only after the model is chosen, so the row keeps a model that
        // board lacks, which is the situation the cases below need.
        w.SelectBoard(0, 1);
    };
}

const std::vector<TRuleCase>& RuleCases()
{
    // Built once on first call and shared by every run of the table test.
    static const std::vector<TRuleCase> cases {
        // Internal temperature beside an output on P00/P01 (CC2530 only).
        { "TempBesideOutputOnP00", Rows({ { 5, "P05", 3 }, { 1, "P00", 0 }, { 2, "P02", 0 } }), Rule(CheckAdcPins, 2),
            { { "Output 1: ", "MsgTempSensErr", "" } }, {} },
        { "TempRowItselfIsNotChecked", Rows({ { 5, "P05", 3 }, { 1, "P00", 0 } }), Rule(CheckAdcPins, 5), {}, {} },
        { "TempBesideCounterOnInputRow", Rows({ { 5, "P05", 3 }, { 18, "P01", 11 }, { 2, "P02", 0 } }),
            Rule(CheckAdcPins, 2), { { "Input 2: ", "MsgTempSensErr", "" } }, {} },
        { "TempBesideGpioInputIsFine", Rows({ { 5, "P05", 3 }, { 18, "P01", 0 }, { 2, "P02", 0 } }),
            Rule(CheckAdcPins, 2), {}, {} },
        { "TempOnCc26xxNotChecked", Rows({ { 5, "P05", 3 }, { 1, "P00", 0 }, { 2, "P02", 0 } }, 7),
            Rule(CheckAdcPins, 2), {}, {} },
        { "AdcOffItsPins", Rows({ { 2, "P10", 1 } }), Rule(CheckAdcPins, 2),
            { { "Output 2: ", "MsgAdcPin", Cc2530Adc } }, {} },
        { "AdcOnItsPins", Rows({ { 2, "P03", 1 } }), Rule(CheckAdcPins, 2), {}, {} },
        { "AdcOnCc26xxList", Rows({ { 2, "P05", 2 } }, 7), Rule(CheckAdcPins, 2),
            { { "Output 2: ", "MsgAdcPin", " P23, P24, P25, P26, P27, P28, P29, P30" } }, {} },
        // Hardware PWM.
        { "SixHardwarePwm",
            Rows({ { 1, "P01", 25 }, { 2, "P02", 25 }, { 3, "P03", 25 }, { 4, "P04", 25 }, { 5, "P05", 25 },
                     { 6, "P06", 25 } },
                7),
            Rule(CheckPwmPins, 6), { { "Output 6: ", "MsgPwmMax", "" } }, {} },
        { "FiveHardwarePwm",
            Rows({ { 1, "P01", 25 }, { 2, "P02", 25 }, { 3, "P03", 25 }, { 4, "P04", 25 }, { 5, "P05", 25 } }, 7),
            Rule(CheckPwmPins, 5), {}, {} },
        { "PwmCountNotBlamedOnGpio",
            Rows({ { 1, "P01", 25 }, { 2, "P02", 25 }, { 3, "P03", 25 }, { 4, "P04", 25 }, { 5, "P05", 25 },
                     { 6, "P06", 25 }, { 7, "P07", 0 } },
                7),
            Rule(CheckPwmPins, 7), {}, {} },
        { "PwmOffCc2530Pins", Rows({ { 2, "P00", 25 } }), Rule(CheckPwmPins, 2),
            { { "Output 2: ", "MsgPwm",
                "\r\n1st: P13 or P16\r\n2nd: P10 or P20\r\n3rd: P14 or P17\r\n4th: P11 or P23\r\n5th: "
                "P03, P04, P05 or P06" } },
            {} },
        { "PwmOnCc2530Pin", Rows({ { 2, "P13", 25 } }), Rule(CheckPwmPins, 2), {}, {} },
        // UART pins.
        { "UartOffItsPins", Rows({ { 2, "P10", 5 } }), Rule(CheckUartPins, 2),
            { { "Output 2: ", "MsgPinUartErr", " P02, P03" } }, {} },
        { "UartBesideOtherOnP03", Rows({ { 2, "P02", 5 }, { 3, "P03", 0 } }), Rule(CheckUartPins, 2),
            { { "Output 2: ", "MsgPinUartErr", " P02, P03 (Output 3)" } }, {} },
        { "UartBesideUartOnP03", Rows({ { 2, "P02", 5 }, { 3, "P03", 21 } }), Rule(CheckUartPins, 2), {}, {} },
        { "UartAnyPinOnCc26xx", Rows({ { 2, "P10", 5 }, { 3, "P03", 0 } }, 7), Rule(CheckUartPins, 2), {}, {} },
        { "UartRowOff",
            [](TFakeConfigWindow& w) {
                // No board is selected, so the default board applies; P10 is off the UART pins,
                // but the row is unchecked and so is not reported.
                w.SetRow(2, "P10", 5);
                w.SetChecked("chkOut2", false);
            },
            Rule(CheckUartPins, 2), {}, {} },
        // External sensor power control.
        { "PowerAboveSensor", Rows({ { 2, "P02", 6 }, { 3, "P03", 19 } }), Rule(CheckPowerEnable, 2), {}, {} },
        { "PowerAboveGpio", Rows({ { 2, "P02", 6 }, { 3, "P03", 0 } }), Rule(CheckPowerEnable, 2),
            { { "Output 2: ", "MsgPowerEnErr", "" } }, {} },
        { "PowerAboveUnpoweredType", Rows({ { 2, "P02", 6 }, { 3, "P03", 3 } }), Rule(CheckPowerEnable, 2),
            { { "Output 2: ", "MsgPowerEnErr", "" } }, {} },
        { "PowerAboveVirtualPin", Rows({ { 2, "P02", 6 }, { 3, "P30", 19 } }), Rule(CheckPowerEnable, 2),
            { { "Output 2: ", "MsgPowerEnErr", "" } }, {} },
        { "PowerAboveNothing", Rows({ { 2, "P02", 6 } }), Rule(CheckPowerEnable, 2),
            { { "Output 2: ", "MsgPowerEnErr", "" } }, {} },
        // SDA first.
        { "SclBelowI2C", Rows({ { 2, "P02", 23 }, { 3, "P03", 10 } }), Rule(CheckSdaFirst, 3), {}, {} },
        { "SclBelowGpioBelowI2C", Rows({ { 1, "P01", 23 }, { 2, "P02", 0 }, { 3, "P03", 10 } }), Rule(CheckSdaFirst, 3),
            {}, {} },
        { "SclAlone", Rows({ { 3, "P03", 10 } }), Rule(CheckSdaFirst, 3), { { "Output 3: ", "MsgI2CErr", "" } }, {} },
        { "SclBelowScl", Rows({ { 1, "P01", 23 }, { 2, "P02", 10 }, { 3, "P03", 10 } }), Rule(CheckSdaFirst, 3),
            { { "Output 3: ", "MsgI2CErr", "" } }, {} },
        { "SclOnTopRow", Rows({ { 1, "P01", 10 } }), Rule(CheckSdaFirst, 1), { { "Output 1: ", "MsgI2CErr", "" } },
            {} },
        // Sensor limit: the ninth sensor in row order loses its type.
        { "NinthSensor",
            Rows({ { 1, "P01", 19 }, { 2, "P02", 19 }, { 3, "P03", 19 }, { 4, "P04", 19 }, { 5, "P05", 19 },
                     { 6, "P06", 19 }, { 7, "P07", 19 }, { 8, "P10", 19 }, { 9, "P11", 19 } },
                0, 2),
            Rule(CheckSensorLimit, 2), { { "Output 9: ", "MsgSensLimit", "" } },
            [](TFakeConfigWindow& w) {
                // The rule runs for row 2 yet names Output 9, the ninth sensor in row order. That
                // row loses its type (combo -1, help context 0, stored type 0) and its editors are
                // rebuilt, while row 8 keeps type 19.
                EXPECT_EQ(w.ItemIndex("comboOutType9"), -1);
                EXPECT_EQ(w.HelpContext("comboOutType9"), 0);
                EXPECT_EQ(GetRowType(w, 9), 0);
                EXPECT_EQ(w.FEditorRebuilds.back(), 9);
                EXPECT_EQ(GetRowType(w, 8), 19);
            } },
        { "EightSensorsAndHelpers",
            Rows({ { 1, "P01", 19 }, { 2, "P02", 19 }, { 3, "P03", 19 }, { 4, "P04", 19 }, { 5, "P05", 19 },
                     { 6, "P06", 19 }, { 7, "P07", 19 }, { 8, "P10", 19 }, { 9, "P11", 10 }, { 10, "P12", 6 } },
                0, 2),
            Rule(CheckSensorLimit, 2), {}, {} },
        { "TwoSensorsOnOneEndpoint", Rows({ { 3, "P03", 19 }, { 19, "P05", 23 } }), Rule(CheckSensorLimit, 19),
            { { "Input 3: ", "MsgSensLimit2", "" } }, {} },
        { "GpioAndSensorOnOneEndpoint", Rows({ { 3, "P03", 0 }, { 19, "P05", 23 } }), Rule(CheckSensorLimit, 19), {},
            {} },
        // CC253x support.
        { "TvocOnCc2530Router", Rows({ { 2, "P02", 24 } }), Rule(CheckCC2530Support, 2),
            { { "Output 2: ", "MsgNoRouterCC2530", "" } },
            [](TFakeConfigWindow& w) {
                // Unlike the sensor limit, this refusal resets the type combo to item 0 rather
                // than -1, and the row's editors are rebuilt.
                EXPECT_EQ(w.ItemIndex("comboOutType2"), 0);
                EXPECT_EQ(w.HelpContext("comboOutType2"), 0);
                EXPECT_EQ(w.FEditorRebuilds.back(), 2);
            } },
        { "TvocOnCc2530EndDevice", Rows({ { 2, "P02", 24 } }, 0, 1), Rule(CheckCC2530Support, 2), {}, {} },
        { "SpiSensorOnCc2530", Rows({ { 2, "P02", 50 } }, 0, 1), Rule(CheckCC2530Support, 2),
            { { "Output 2: ", "MsgNoCC2530", "" } }, {} },
        { "SpiSensorOnCc26xx", Rows({ { 2, "P02", 50 } }, 7), Rule(CheckCC2530Support, 2), {}, {} },
        // A CC26xx-only sensor model chosen on a CC26xx board, then the board became a CC2530:
        // the build refuses it; the rules a type change runs leave parameter 2 alone, as it
        // may still belong to the row's previous type.
        { "Cc26xxOnlyModelOnCc2530", Cc26xxModelThenCc2530(), Rule(CheckCC2530Models, 2),
            { { "Output 2: ", "MsgNoCC2530", "" } },
            [](TFakeConfigWindow& w) { EXPECT_EQ(w.Editor(2, 2)->ItemIndex, -1); } },
        { "Cc26xxOnlyModelLeftToTheBuild", Cc26xxModelThenCc2530(), Rule(ValidateRow, 2), {},
            [](TFakeConfigWindow& w) { EXPECT_GE(w.Editor(2, 2)->ItemIndex, 0); } },
        { "Cc26xxOnlyModelOnCc26xx",
            [](TFakeConfigWindow& w) {
                // Returning to board 9 after the CC2530 detour leaves the model supported again,
                // so CheckCC2530Models stays silent.
                Cc26xxModelThenCc2530()(w);
                w.SelectBoard(9, 1);
            },
            Rule(CheckCC2530Models, 2), {}, {} },
        // Pull modes per port (CC2530 only).
        { "PullModesDifferOnPort",
            [](TFakeConfigWindow& w) {
                // The fourth SetRow argument is the pull mode; P00 and P01 share port 0, so modes
                // 1 and 2 clash and both captions lead the one box.
                w.SetRow(1, "P00", 0, 1);
                w.SetRow(2, "P01", 0, 2);
            },
            Rule(CheckPortPullModes, 1), { { "Output 1: Output 2: ", "MsgPullErr", "" } }, {} },
        { "PullModesOnTwoPorts",
            [](TFakeConfigWindow& w) {
                // P11 is on port 1, so different modes on P00 and P11 do not clash.
                w.SetRow(1, "P00", 0, 1);
                w.SetRow(2, "P11", 0, 2);
            },
            Rule(CheckPortPullModes, 1), {}, {} },
        { "ExternalPullsIgnored",
            [](TFakeConfigWindow& w) {
                // Mode 3 takes no part in the comparison, so it never clashes with mode 1.
                w.SetRow(1, "P00", 0, 1);
                w.SetRow(2, "P01", 0, 3);
            },
            Rule(CheckPortPullModes, 1), {}, {} },
        { "PullModesOnCc26xx",
            [](TFakeConfigWindow& w) {
                // Chip 7 is a CC26xx board, where pull modes are not compared per port.
                w.SelectBoard(7, 0);
                w.SetRow(1, "P00", 0, 1);
                w.SetRow(2, "P01", 0, 2);
            },
            Rule(CheckPortPullModes, 1), {}, {} },
        // Pins in use.
        { "PinTakenByOutput", Rows({ { 1, "P05", 0 }, { 2, "P05", 0 } }),
            [](TFakeConfigWindow& w) { CheckPinInUse(w, "comboOut2", "P05", 2); },
            { { "Output 2: ", "MsgPinErr", "Output 1" } },
            [](TFakeConfigWindow& w) {
                // A pin clash between two outputs is an error: the pin combo is cleared with its
                // hint, and the row's editors are rebuilt.
                EXPECT_EQ(w.ItemIndex("comboOut2"), -1);
                EXPECT_EQ(w.Hint("comboOut2"), "");
                EXPECT_EQ(w.FEditorRebuilds.back(), 2);
                EXPECT_EQ(w.FPrompts.Calls()[0].Kind, TMsgKind::Error);
            } },
        { "GpioInputSharingIsAWarning", Rows({ { 1, "P05", 0 }, { 17, "P05", 0 } }),
            [](TFakeConfigWindow& w) { CheckPinInUse(w, "comboOut17", "P05", 17); },
            { { "Input 1: ", "MsgPinErr", "Output 1" } },
            [](TFakeConfigWindow& w) {
                // Row 17 (Input 1) sharing a GPIO pin with an output gets only a warning, and its
                // pin is kept.
                EXPECT_EQ(w.Text("comboOut17"), "P05");
                EXPECT_EQ(w.FPrompts.Calls()[0].Kind, TMsgKind::Warning);
            } },
        { "EmptyPinNameIsNoConflict",
            [](TFakeConfigWindow& w) {
                // Both rows are on with no pin, so their empty pin names must not count as the
                // same pin.
                w.SetChecked("chkOut1", true); // on, but no pin chosen yet
                w.SetChecked("chkOut2", true);
            },
            [](TFakeConfigWindow& w) { CheckPinInUse(w, "comboOut2", "", 2); }, {}, {} },
        { "TwoI2CSensorsShareThePin", Rows({ { 1, "P05", 23 }, { 2, "P05", 31 } }),
            [](TFakeConfigWindow& w) { CheckPinInUse(w, "comboOut2", "P05", 2); }, {}, {} },
        { "GpioRowsShareAVirtualPin", Rows({ { 1, "P40", 0 }, { 2, "P40", 0 } }, 7),
            [](TFakeConfigWindow& w) { CheckPinInUse(w, "comboOut2", "P40", 2); }, {}, {} },
        { "SblPinTaken",
            [](TFakeConfigWindow& w) {
                // The SBL combo is checked as row -2 and captioned "SBL: "; its clash with Output
                // 1 is a warning and the pin stays.
                w.SelectBoard(7, 0);
                w.SetRow(1, "P05", 0);
                w.SetText("comboSBL", "P05");
            },
            [](TFakeConfigWindow& w) { CheckPinInUse(w, "comboSBL", "P05", -2); },
            { { "SBL: ", "MsgPinErr", "Output 1" } },
            [](TFakeConfigWindow& w) {
                EXPECT_EQ(w.Text("comboSBL"), "P05");
                EXPECT_EQ(w.FPrompts.Calls()[0].Kind, TMsgKind::Warning);
            } },
        { "PinTakenWhileLoadingIsKept",
            [](TFakeConfigWindow& w) {
                // While loading, the clash shows no box and the pin is kept; the filled message
                // goes to the notes instead.
                w.SetRow(1, "P05", 0);
                w.SetRow(2, "P05", 0);
                w.Issues().SetLoading(true);
            },
            [](TFakeConfigWindow& w) { CheckPinInUse(w, "comboOut2", "P05", 2); }, {},
            [](TFakeConfigWindow& w) {
                EXPECT_EQ(w.Text("comboOut2"), "P05");
                ASSERT_EQ(w.Issues().Notes().size(), 1u);
                EXPECT_EQ(w.Issues().Notes()[0], "Output 2: The selected pin is used for Output 1");
            } },
        // Rows on the amplifier's pins, all at once.
        { "RowsOnAmplifierPins", Rows({ { 0, "P12", 0 }, { 2, "P14", 0 }, { 3, "P13", 0 } }, 9),
            [](TFakeConfigWindow& w) { CheckPaControlPins(w); },
            { { "LED: ", "MsgPinPaErr", "P12|Transmit enable (TXEN)" },
                { "Output 2: ", "MsgPinPaErr", "P14|Enable high PA" } },
            {} },
        { "RowOffOnAmplifierPin",
            [](TFakeConfigWindow& w) {
                // An unchecked row on an amplifier pin is not reported.
                w.SelectBoard(9, 0);
                w.SetRow(2, "P12", 0);
                w.SetChecked("chkOut2", false);
            },
            [](TFakeConfigWindow& w) { CheckPaControlPins(w); }, {}, {} },
        { "AmplifierPinsQuietWhileLoading",
            [](TFakeConfigWindow& w) {
                // With loading on, the amplifier check adds no note either.
                w.SelectBoard(9, 0);
                w.SetRow(2, "P12", 0);
                w.Issues().SetLoading(true);
            },
            [](TFakeConfigWindow& w) { CheckPaControlPins(w); }, {},
            [](TFakeConfigWindow& w) { EXPECT_TRUE(w.Issues().Notes().empty()); } },
        // Every rule but the pin-in-use check is quiet while settings load.
        { "RulesQuietWhileLoading",
            [](TFakeConfigWindow& w) {
                // Row 2 has ADC type on P10, off the ADC pins, and row 3 is an SCL with no SDA
                // above it, so both would be reported if settings were not loading.
                w.SetRow(2, "P10", 1);
                w.SetRow(3, "P03", 10);
                w.Issues().SetLoading(true);
            },
            [](TFakeConfigWindow& w) {
                ValidateRow(w, 2);
                ValidateRow(w, 3);
            },
            {}, [](TFakeConfigWindow& w) { EXPECT_TRUE(w.Issues().Notes().empty()); } },
        { "ValidateRowRunsTheRules", Rows({ { 2, "P10", 1 }, { 3, "P03", 10 } }),
            [](TFakeConfigWindow& w) {
                // The same two rows without loading give two boxes, in the order the rows are
                // validated.
                ValidateRow(w, 2);
                ValidateRow(w, 3);
            },
            { { "Output 2: ", "MsgAdcPin", Cc2530Adc }, { "Output 3: ", "MsgI2CErr", "" } }, {} },
    };
    return cases;
}

// Each case gets a fresh window so no prompt or control state carries over, and the edition stays
// regular for the whole loop.
TEST(ValidationRules, EachRuleReportsItsMessage)
{
    TEditionScope edition(EditionRegular);
    for (const TRuleCase& c : RuleCases()) {
        SCOPED_TRACE(c.Name);
        TFakeConfigWindow w;
        c.Setup(w);
        c.Run(w);
        std::vector<std::string> want;
        for (const auto& [prefix, key, suffix] : c.Boxes) {
            // Most keys are plain texts; formatted ones get arguments. The sensor limit takes 8
            // and the second sensor message takes 3, which only the Input 3 case uses. The pin
            // message takes the suffix, and the amplifier one splits it at '|', so "P12|Transmit
            // enable (TXEN)" gives "P12" and "Transmit enable (TXEN)".
            std::string text = w.MsgText(key);
            if (key == "MsgSensLimit")
                text = w.FMessages.GetMessageTextFmt(key, { 8 });
            else if (key == "MsgSensLimit2")
                text = w.FMessages.GetMessageTextFmt(key, { 3 });
            else if (key == "MsgPinErr")
                text = w.FMessages.GetMessageTextFmt(key, { suffix });
            else if (key == "MsgPinPaErr")
                text = w.FMessages.GetMessageTextFmt(
                    key, { suffix.substr(0, suffix.find('|')), suffix.substr(suffix.find('|') + 1) });
            // For the two formatted pin keys the suffix is already inside the text, so it is not
            // appended again.
            const bool filled = key == "MsgPinErr" || key == "MsgPinPaErr";
            want.push_back(prefix + text + (filled ? "" : suffix));
        }
        EXPECT_EQ(BoxTexts(w), want);
        // An empty std::function means the case has no side effects to check.
        if (c.Check)
            c.Check(w);
    }
}

// Row 0 has no type combo, so every rule must return without a box even though P10 is off the
// CC2530 ADC pins.
TEST(ValidationRules, RowWithoutTypeComboIsNotValidated)
{
    TEditionScope edition(EditionRegular);
    TFakeConfigWindow w;
    w.SetRow(0, "P10", 0);
    for (auto rule : { CheckAdcPins, CheckPwmPins, CheckUartPins, CheckPowerEnable, CheckSdaFirst, CheckSensorLimit,
             CheckCC2530Support, CheckCC2530Models, CheckPortPullModes })
        rule(w, 0);
    EXPECT_TRUE(w.FPrompts.Calls().empty());
}

// Types 24 and the rest of the first set are refused only on a CC2530 router, matching the silent
// TVOC end-device case. Types 50 and the rest of the second set are refused on any CC2530,
// matching the SPI sensor box.
TEST(ValidationRules, Cc2530RefusalSetsMatchTheCatalogue)
{
    for (int type : { 24, 39, 45, 46, 47, 58, 59 })
        EXPECT_EQ(PeripheralCc2530Limit(uint8_t(type)), TCc2530Limit::Router) << type;
    for (int type : { 17, 18, 50, 51, 55, 56, 61 })
        EXPECT_EQ(PeripheralCc2530Limit(uint8_t(type)), TCc2530Limit::Any) << type;
}

TEST(ValidationRules, PinListHelpers)
{
    struct {
        const char* List;
        const char* Shown;
    } formats[] { { "[P00][P01]", "P00, P01" }, { "[P07]", "P07" }, { "*", "*" }, { "", "" } };
    // FormatPinList drops the brackets and joins names with ", "; "*" and "" pass through
    // unchanged.
    for (const auto& f : formats)
        EXPECT_EQ(FormatPinList(f.List), f.Shown) << f.List;

    struct {
        const char* Name;
        const char* List;
        bool StarMeansNo;
        bool Want;
    } lists[] { { "P01", "[P00][P01]", false, true }, { "P1", "[P00][P01]", false, false },
        { "P02", "[P00][P01]", false, false }, { "P02", "*", false, true }, { "P02", "*", true, false },
        { "P02", "", false, false } };
    // Names match only as whole bracketed entries, so "P1" is not in "[P00][P01]". "*" matches any
    // name unless StarMeansNo is set, and an empty list matches nothing.
    for (const auto& l : lists)
        EXPECT_EQ(PinInList(l.Name, l.List, l.StarMeansNo), l.Want) << l.Name << " in " << l.List;
}

TEST(ValidationRules, PaControlPins)
{
    TEditionScope edition(EditionRegular);
    TFakeConfigWindow w;
    // On board 4 (RFX2401) every pin is listed as "*" and its PA combos hold P12 / P14. With no pin
    // in the PA combos the firmware drives the default pins, which count then.
    struct {
        int Chip;
        const char* Pin;
        bool Want;
        bool NoPaPins = false; // on board Chip, both PA combos without a pin
    } cases[] { { 1, "P07", true }, { 1, "P10", false }, { 3, "P10", true }, { 0, "P07", false }, { 4, "P12", true },
        { 4, "P14", true }, { 4, "P13", false }, { 9, "P12", true }, { 7, "P12", false }, { 12, "P07", false },
        { 4, "P12", true, true }, { 4, "P14", true, true }, { 4, "P13", false, true }, { 9, "P28", true, true },
        { 9, "P29", true, true }, { 9, "P12", false, true }, { 10, "P29", true, true }, { 7, "P28", false, true } };
    // Without NoPaPins, board 4 stays selected and only the chip argument changes. Chip 1 lists
    // P07, P11 and P14, chip 3 swaps P14 for P10, and chip 0, 7 and unknown 12 list nothing. Chips
    // 4 and 9 use "*", so their answer comes from board 4's PA combos holding P12 and P14. With
    // NoPaPins, chips 4 and 9 fall back to their default pins: P12 and P14, or P28 and P29.
    for (const auto& c : cases) {
        // One window serves every case, so each iteration selects the board again before changing
        // the combos.
        w.SelectBoard(c.NoPaPins ? c.Chip : 4, 0);
        if (c.NoPaPins) {
            // Index -1 leaves both PA combos without a pin, which makes the chip's default pins
            // count.
            w.SetItemIndex("comboPA_TX_EN", -1);
            w.SetItemIndex("comboPA_RX_EN", -1);
        }
        EXPECT_EQ(IsPaControlPin(w, c.Chip, c.Pin), c.Want)
            << c.Chip << " " << c.Pin << (c.NoPaPins ? " without PA pins" : "");
    }
}

// The texts a check pass collects from `rule`; nothing while settings load.
std::vector<std::string> CheckPassNotes(TFakeConfigWindow& w, void (*rule)(TConfigWindow&))
{
    // The first run, while loading, must add no note; the second runs inside a build pass, and its
    // notes are copied before EndBuildPass. Neither run may raise a box.
    w.Issues().SetLoading(true);
    rule(w);
    EXPECT_EQ(w.Issues().Notes(), std::vector<std::string> {});
    w.Issues().SetLoading(false);
    w.Issues().BeginBuildPass(true);
    rule(w);
    std::vector<std::string> notes = w.Issues().Notes();
    w.Issues().EndBuildPass();
    EXPECT_TRUE(w.FPrompts.Calls().empty());
    return notes;
}

// A checked row that the firmware does not get for want of a pin: never given one, or its pin
// blanked when the board changed to one without it. Rows that are off, rows with a pin and rows
// beyond the device's channels are not named.
TEST(ValidationRules, CheckedRowsWithoutAPinAreNamed)
{
    TEditionScope edition(EditionRegular);
    struct TCase {
        const char* Name;
        TSetup Setup;
        std::vector<std::string> Rows; // captions, in row order
    };
    const TCase cases[] {
        { "never given a pin",
            [](TFakeConfigWindow& w) {
                // Rows set with an empty pin stay checked without one. The expected names are in
                // row order, LED then Output 2 then Input 2 (row 18), although row 0 is set last;
                // row 3 has a pin and is not named.
                w.SetRow(2, "", 23);
                w.SetRow(3, "P03", 0);
                w.SetRow(18, "", 0);
                w.SetRow(0, "", 0);
            },
            { "LED", "Output 2", "Input 2" } },
        { "pin blanked by the board change",
            [](TFakeConfigWindow& w) {
                // Row 4 takes P18 on board 9; switching to chip 0 blanks its pin combo, while row
                // 5 keeps P02 and is not named.
                w.SelectBoard(9, 1);
                w.SetRow(4, "P18", 10);
                w.SetRow(5, "P02", 23);
                w.SelectBoard(0, 1);
                ASSERT_EQ(w.ItemIndex("comboOut4"), -1);
            },
            { "Output 4" } },
        { "off or beyond the channels",
            [](TFakeConfigWindow& w) {
                // Row 2 is switched off and row 12 lies beyond the eight outputs of the default
                // device, so neither is named.
                w.SetRow(2, "", 0);
                w.SetChecked("chkOut2", false);
                w.SetRow(12, "", 0);
            },
            {} },
        { "a sixteen-channel device",
            [](TFakeConfigWindow& w) {
                // Chip 9 with device type 2 has sixteen channels (see the last test), so row 12 is
                // Output 12 and row 30 is Input 14.
                w.SelectBoard(9, 2);
                w.SetRow(12, "", 0);
                w.SetRow(30, "", 0);
            },
            { "Output 12", "Input 14" } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeConfigWindow w;
        c.Setup(w);
        std::vector<std::string> want;
        // Each named row is its caption, a colon and the no-pin message, in the same order the
        // check walks the rows.
        for (const std::string& row : c.Rows)
            want.push_back(row + ": " + w.MsgText("MsgRowNoPin"));
        EXPECT_EQ(CheckPassNotes(w, CheckRowsWithoutPin), want);
    }
}

// A parameter value that its field in the record cannot hold is named with the parameter and the
// range the field holds; a value that fits, and a row without a pin, are not.
TEST(ValidationRules, ParameterValuesTheFirmwareCannotHoldAreNamed)
{
    struct TCase {
        const char* Name;
        uint8_t Edition;
        std::vector<TRowSetup> Rows;
        std::vector<TRowValue> Values;
        std::vector<std::vector<std::string>> Named; // row caption, editor caption, value, smallest, largest
    };
    const TCase cases[] {
        { "PCA9685 address and transition time", EditionRegular, { { 2, "P02", 40 } },
            { { 2, 1, "300" }, { 2, 4, "30000" }, { 2, 3, "1000" } },
            { { "Output 2", "Address (dec)", "300", "0", "255" },
                { "Output 2", "Transition time (ms)", "30000", "0", "25500" } } },
        { "values that fit", EditionRegular, { { 2, "P02", 40 }, { 3, "P03", 25 } },
            { { 2, 1, "255" }, { 2, 4, "25599" }, { 3, 2, "2500" } }, {} },
        { "a row without a pin", EditionRegular, { { 2, "", 40 } }, { { 2, 1, "300" } }, {} },
        { "a display's position", EditionRegular, { { 1, "P01", 18 } }, { { 1, 1, "300,-2" } },
            { { "Output 1", "X,Y", "300", "0", "255" }, { "Output 1", "X,Y", "-2", "0", "255" } } },
        { "LED strip and its pattern", EditionLed, { { 2, "P02", 16 }, { 3, "P03", 17 }, { 4, "P04", 20 } },
            { { 2, 1, "70000" }, { 3, 1, "25" }, { 4, 1, "40000" } },
            { { "Output 2", "LED count", "70000", "0", "65535" }, { "Output 3", "Interval (sec)", "25", "0", "15" },
                { "Output 4", "Interval (ms)", "40000", "0", "32767" } } },
        { "UART byte, MODBUS address, offset and count, a sensor's interval", EditionRegular,
            { { 1, "P01", 5 }, { 2, "P02", 34 }, { 3, "P03", 44 } },
            { { 1, 2, "5" }, { 1, 3, "256" }, { 2, 2, "300" }, { 2, 4, "70000" }, { 2, 6, "300" }, { 3, 1, "256" } },
            { { "Output 1", "Byte", "256", "0", "255" }, { "Output 2", "Device address", "300", "0", "255" },
                { "Output 2", "Memory offset", "70000", "0", "65535" },
                { "Output 2", "Number of _values_", "300", "0", "255" },
                { "Output 3", "Interval (sec)", "256", "0", "255" } } },
        { "hand-coded values that fit", EditionRegular, { { 1, "P01", 5 }, { 2, "P02", 34 }, { 3, "P03", 44 } },
            { { 1, 2, "5" }, { 1, 3, "255" }, { 2, 2, "255" }, { 2, 4, "65535" }, { 2, 6, "255" }, { 3, 1, "255" } },
            {} },
    };
    // Each case gets its own edition scope and window; SetRowsAndValues must succeed, or the
    // expected notes would not apply.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditionScope edition(c.Edition);
        TFakeConfigWindow w;
        ASSERT_TRUE(SetRowsAndValues(w, c.Rows, c.Values));
        std::vector<std::string> want;
        for (const auto& n : c.Named)
            want.push_back(n[0] + ": " + w.FMessages.GetMessageTextFmt("MsgParamRange", { n[1], n[2], n[3], n[4] }));
        EXPECT_EQ(CheckPassNotes(w, CheckParamRanges), want);
    }
}

// Trying a row's values out does not pick the display picture: the build picks it itself.
TEST(ValidationRules, ParameterRangesLeaveTheDisplayPictureAlone)
{
    TEditionScope edition(EditionRegular);
    TFakeConfigWindow w;
    w.SelectBoard(9, 0);
    // Row 1 has type 17 with parameter 1 set to mode "2" and parameter 4 set to a file path; the
    // range check must neither name the path nor set it as the display picture.
    w.SetRow(1, "P01", 17);
    SetRowParam(w, 1, 1, "2");
    SetRowParam(w, 1, 4, "/pictures/logo.png");
    EXPECT_EQ(CheckPassNotes(w, CheckParamRanges), std::vector<std::string> {});
    EXPECT_EQ(w.DisplayImageFile(), "");
}

// A display's static text that is longer than the bytes its row holds in the record is named with
// what the firmware gets (the whole characters of those bytes). A text that fits, a picture's file
// name and an LED strip pattern (which has no text) are not.
TEST(ValidationRules, DisplayTextLongerThanTheRecordHoldsIsNamed)
{
    struct TCase {
        const char* Name;
        uint8_t Edition;
        std::string Mode;
        std::string Text;
        std::string Written; // "" when nothing is named
    };
    const TCase cases[] {
        { "longer", EditionRegular, "1", "Hello world", "Hello" },
        { "a character cut in two", EditionRegular, "1", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
            "\xD0\x9F\xD1\x80" },
        { "a character cut before its end", EditionRegular, "1", "\xE2\x82\xACuro!", "\xE2\x82\xACur" },
        { "five bytes", EditionRegular, "1", "ABCDE", "" },
        { "a picture's file name", EditionRegular, "2", "/pictures/logo.png", "" },
        { "an LED strip pattern", EditionLed, "1", "Hello world", "" },
    };
    // The row holds five bytes of static text. "Hello world" is written as "Hello"; a
    // two-byte-per-character text keeps two characters (four bytes), because a third would need a
    // sixth byte. A three-byte character plus "ur" fills exactly five. "ABCDE" fits, mode "2"
    // holds a file name, and the LED edition has no text, so none of those three is named.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditionScope edition(c.Edition);
        TFakeConfigWindow w;
        w.SelectBoard(9, 0);
        w.SetRow(1, "P01", 17);
        SetRowParam(w, 1, 1, c.Mode);
        SetRowParam(w, 1, 4, c.Text);
        std::vector<std::string> want;
        // An empty Written means no note is expected at all.
        if (!c.Written.empty())
            want.push_back("Output 1: "
                + w.FMessages.GetMessageTextFmt("MsgTextCut", { "Static data", c.Text, "5", c.Written }));
        EXPECT_EQ(CheckPassNotes(w, CheckParamRanges), want);
    }
}

// Identity text with characters the record's single-byte text cannot hold is named with what the
// firmware gets; Latin-1 text, empty text and fields that are off are not.
TEST(ValidationRules, IdentityTextTheRecordCannotHoldIsNamed)
{
    TEditionScope edition(EditionRegular);
    struct TCase {
        const char* Check;
        const char* Edit;
        std::string Text;
        bool On;
        std::string Written; // "" when nothing is named
    };
    const TCase cases[] {
        { "chkLocationDescription", "edtLocationDescription", "кухня €5", true, "????? ?5" },
        { "chkModelId", "edtModelId", "Lamp\xE2\x84\xA2", true, "Lamp?" },
        { "chkManufacturerName", "edtManufacturerName", "\xF0\x9F\x92\xA1 Co", true, "? Co" },
        // Latin-1 letters beyond ASCII are named as they are, beside a character Latin-1 lacks.
        { "chkManufacturerName", "edtManufacturerName", "Z\xC3\xBCrich \xE2\x82\xAC", true, "Z\xC3\xBCrich ?" },
        { "chkLocationDescription", "edtLocationDescription", "Caf\xC3\xA9 \xC2\xB5", true, "" },
        { "chkModelId", "edtModelId", "кухня", false, "" },
        { "chkManufacturerName", "edtManufacturerName", "", true, "" },
    };
    // Each character the single-byte text cannot hold becomes one '?', whatever its byte length,
    // so "Lamp" plus a three-byte character is written as "Lamp?". Latin-1 characters such as the
    // two-byte sequences here are kept, and only an unsupported character causes a note.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TFakeConfigWindow w;
        // The fake lets the test give the check box a caption, which then leads the expected note.
        w.FControls[c.Check].Caption = std::string("Caption of ") + c.Check;
        w.SetChecked(c.Check, c.On);
        w.SetText(c.Edit, c.Text);
        std::vector<std::string> want;
        if (!c.Written.empty())
            want.push_back(w.Caption(c.Check) + ": " + w.FMessages.GetMessageTextFmt("MsgTextChars", { c.Written }));
        EXPECT_EQ(CheckPassNotes(w, CheckIdentityTexts), want);
    }
}

TEST(ValidationRules, SixteenChannelLimitsOnRegularEditionOnly)
{
    TEditionScope edition(EditionRegular);
    TFakeConfigWindow w;
    // Board 9 with device type 2 reaches the sixteen-channel limit only in the regular edition;
    // device type 0 and the LED edition both stay at 8.
    w.SelectBoard(9, 2);
    EXPECT_EQ(FormChipLimits(w).SensorLimit, 16);
    w.SelectBoard(9, 0);
    EXPECT_EQ(FormChipLimits(w).SensorLimit, 8);
    // The edition is changed directly inside the scope opened at the start of this test.
    CurrentEdition = EditionLed;
    w.SelectBoard(9, 2);
    EXPECT_EQ(FormChipLimits(w).SensorLimit, 8);
}

} // namespace

