/*
 * Tests TMsgArray, which splits each line at || into a key and eight fields and keeps lists of
 * texts, captions, don't-show-again flags and last results in step with the lines. Setting any
 * list rewrites every line in full form. Lookups ignore case and surrounding blanks, and the last
 * duplicate key wins. Failures surface as EMsgArrayError. The built-in table is checked for key
 * order, quoted texts and byte equality with the data file; the fake prompts resolve keys through
 * it, and the shared fuzz check runs on odd and random input.
 */
#include "support/BuiltInMessages.h"
#include "support/MsgArray.h"
#include "support/MsgArrayFuzzCheck.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

// A key is everything before the first ||; a line without one is all key, since npos takes the
// rest of the string.
std::vector<std::string> KeysOf(const std::vector<std::string>& lines)
{
    std::vector<std::string> keys;
    for (const auto& line : lines)
        keys.push_back(line.substr(0, line.find("||")));
    return keys;
}

TEST(MsgArray, LineFieldsAndStates)
{
    TMsgArray msg;
    // Splitting MsgA at || gives the text as field 1, the caption as 2, the flag as 4 and the
    // result as 7. Texts are trimmed, fields a line lacks read empty, and a flag other than N or Y
    // reads as D.
    msg.SetMessagesArray({"TxtPin||Pin", "MsgA|| Text a ||Cap||||N||||||Res||", "MsgB||b||||||Y||", "MsgC||c||||||X||",
                          "MsgD"});
    EXPECT_EQ(msg.MessagesText(), (std::vector<std::string>{"Pin", "Text a", "b", "c", ""}));
    EXPECT_EQ(msg.MessagesCaption(), (std::vector<std::string>{"", "Cap", "", "", ""}));
    EXPECT_EQ(msg.DontShowAgainText(), (std::vector<std::string>{"D", "N", "Y", "D", "D"}));
    EXPECT_EQ(msg.LastDialogsResult(), (std::vector<std::string>{"", "Res", "", "", ""}));
    EXPECT_EQ(msg.GetMessageField(2, "MsgA", "", false), "Cap");
    EXPECT_EQ(msg.GetMessageField(7, "MsgA", "", false), "Res");
}

TEST(MsgArray, WritingAListRewritesEveryLine)
{
    TMsgArray msg;
    msg.SetMessagesArray({"TxtPin||Pin", "MsgC||c||||||X||"});
    auto texts = msg.MessagesText();
    texts[0] = "Stift";
    // Setting one list writes every line back with its key and all eight fields, so MsgC's X flag
    // comes out as D.
    msg.SetMessagesText(texts);
    EXPECT_EQ(msg.MessagesArray(),
              (std::vector<std::string>{"TxtPin||Stift||||||D||||||||", "MsgC||c||||||D||||||||"}));
    // Lookups read the new text from the rewritten line.
    EXPECT_EQ(msg.GetMessageText("TxtPin"), "Stift");

    // A list shorter than the table still sets the first line's caption.
    msg.SetMessagesCaption({"Title"});
    EXPECT_EQ(msg.MessagesArray()[0], "TxtPin||Stift||Title||||D||||||||");
    // Lines written back read the same.
    msg.SetMessagesArray(msg.MessagesArray());
    EXPECT_EQ(msg.MessagesCaption()[0], "Title");
    EXPECT_EQ(msg.MessagesText()[0], "Stift");
}

TEST(MsgArray, LookupIgnoresCaseAndLastLineWins)
{
    TMsgArray msg;
    // Two lines share a key in different letter case. Index 2 shows that the later one is found,
    // and the blank-padded key shows that lookup trims.
    msg.SetMessagesArray({"MsgSuccess||First", "Other||x", "MSGSUCCESS||Second"});
    const char* keys[] = {"MsgSuccess", "msgsuccess", "MSGSUCCESS", " MsgSuccess "};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(msg.IndexOfKey(key), 2);
        EXPECT_EQ(msg.GetMessageText(key), "Second");
    }
    // An unknown key gives -1 here instead of throwing as GetMessageText does.
    EXPECT_EQ(msg.IndexOfKey("Missing"), -1);
}

TEST(MsgArray, EscapesInAnyLetterCase)
{
    struct {
        const char* Text;
        const char* Want;
    } cases[] = {
        {"a%0D%0Ab%0Dc%0Ad", "a\r\nb\rc\nd"},
        {"a%0d%0ab%0dc%0ad", "a\r\nb\rc\nd"},
        {"a%0D%0ab", "a\r\nb"},
        {"100%", "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TMsgArray msg;
        // Only the escapes for carriage return and line feed are decoded, in either hex case, so a
        // lone % stays; lookup by index decodes the same way.
        msg.SetMessagesArray({std::string("K||") + c.Text});
        EXPECT_EQ(msg.GetMessageText("K"), c.Want);
        EXPECT_EQ(msg.GetMessageByIndex(0), c.Want);
    }
}

TEST(MsgArray, ErrorsAndFormatting)
{
    TMsgArray msg;
    msg.SetMessagesArray({"MsgSensLimit||You cannot add more than %d sensors.", "MsgPinErr||Pin used for %s"});
    try {
        msg.GetMessageText("Nope");
        FAIL() << "no exception";
    } catch (const EMsgArrayError& e) {
        EXPECT_STREQ(e.what(), "Invalid message ID [Nope]");
    }
    try {
        // The formatted lookup reports the index -1 it got for the unknown key, not the key
        // itself.
        msg.GetMessageTextFmt("Nope", {1});
        FAIL() << "no exception";
    } catch (const EMsgArrayError& e) {
        EXPECT_STREQ(e.what(), "Invalid message index [-1]");
    }
    // Index 2 is past the two lines.
    EXPECT_THROW(msg.GetMessageByIndex(2), EMsgArrayError);
    EXPECT_THROW(msg.GetMessageField(1, "Nope", "dflt", false), EMsgArrayError);
    // With the last argument true, a missing key gives the default instead of throwing.
    EXPECT_EQ(msg.GetMessageField(1, "Nope", "dflt", true), "dflt");

    // With no arguments the placeholder stays as written.
    EXPECT_EQ(msg.GetMessageTextFmt("MsgSensLimit", {}), "You cannot add more than %d sensors.");
    EXPECT_EQ(msg.GetMessageTextFmt("msgsenslimit", {8}), "You cannot add more than 8 sensors.");
    // A translated text whose placeholder does not fit the argument still reads.
    EXPECT_EQ(msg.GetMessageTextFmt("MsgPinErr", {3}), "Pin used for 3");
    // Arguments beyond the placeholders are dropped.
    EXPECT_EQ(msg.GetMessageTextFmt("MsgPinErr", {"Output 2", "extra"}), "Pin used for Output 2");
}

TEST(MsgArray, ButtonCaptionsAndTitles)
{
    TMsgArray msg;
    // Twelve built-in button captions exist before any table is loaded.
    ASSERT_EQ(msg.ButtonCaptions().size(), 12u);
    EXPECT_EQ(msg.ButtonCaption(TMsgButton::Yes), "&Yes");
    EXPECT_EQ(msg.ButtonCaption(TMsgButton::NoToAll), "N&o to All");
    EXPECT_EQ(msg.ButtonCaption(TMsgButton::Unknown), "Unknown");
    EXPECT_EQ(msg.InformationCaption(), "Information");
    EXPECT_EQ(msg.WarningCaption(), "Warning");
    EXPECT_EQ(msg.ErrorCaption(), "Error");
    EXPECT_EQ(msg.QuestionCaption(), "Question");
    EXPECT_EQ(msg.AgainCheckCaption(), "Do not ask me again");

    // A shorter list leaves the buttons it does not reach, such as Ok, empty.
    msg.SetButtonCaptions({"&Ja", "&Nein"});
    EXPECT_EQ(msg.ButtonCaption(TMsgButton::No), "&Nein");
    EXPECT_EQ(msg.ButtonCaption(TMsgButton::Ok), "");
    // System captions override the set list; turning them off again brings back the built-in
    // English captions, not the list set before.
    msg.SetUseSystemCaptions(true);
    EXPECT_EQ(msg.ButtonCaption(TMsgButton::Ok), "OK");
    msg.SetUseSystemCaptions(false);
    EXPECT_EQ(msg.ButtonCaption(TMsgButton::Yes), "&Yes");
}

// Every key of the message table, in this order; the code asks for them by name.
const char* const ExpectedKeys[] = {
    "TxtPin", "TxtFirmware", "Txt16ch", "TxtPSM", "TxtEndDev", "TxtRouter", "TxtYes", "TxtOutPins", "TxtInPins",
    "TxtRememberC", "TxtRememberH", "TxtInput1", "TxtLinkC", "TxtLinkH", "TxtSwitchC", "TxtSwitchH", "TxtLongC",
    "TxtLongH", "TxtDoubleC", "TxtDoubleH", "TxtTrippleC", "TxtTrippleH", "TxtToggleC", "TxtToggleH", "TxtHex",
    "TxtBinFile", "TxtOtaFile", "TxtJs", "TxtPython", "TxtIni", "TxtJson", "TxtVirt", "TxtRole", "TxtUp", "TxtDown",
    "TxtWithOff", "TxtRecallScene", "TxtRoleTypes", "TxtPA_TXEN", "TxtPA_RXEN", "TxtPA_HIGH", "TxtLedCount",
    "TxtLedPattern", "TxtLedColor", "TxtDontUse", "TxtLed", "TxtGen", "TxtLight", "TxtWhite", "TxtRed", "TxtGreen",
    "TxtBlue", "TxtWhiteWarm", "TxtInitState", "TxtRgbOrder", "TxtAltitude", "TxtAutoCalibration", "TxtLevelControl",
    "TxtAnalogValue", "TxtAnalogValueUnit", "TxtMultiState", "TxtAccessRights", "TxtNoOsc", "TxtConfigPAPins",
    "TxtLikeCC2531", "", "MsgImgTooLarge", "MsgCfgNotes", "MsgTempSensErr", "MsgAdcPin", "MsgPwm", "MsgPwmCC2530",
    "MsgPwmSlowCC2530", "MsgPwmMax", "MsgNoRouterCC2530", "MsgNoCC2530", "MsgSensLimit", "MsgSensLimit2", "MsgPinErr",
    "MsgPinUartErr", "MsgPullErr", "MsgI2CErr", "MsgPAErr", "MsgPowerEnErr", "MsgOscPin", "MsgWriteErr", "MsgFwErr1",
    "MsgFwErr2", "MsgFwErr3", "MsgPsmErr1", "MsgPsmErr2", "MsgPsmErr3", "MsgHasWarn", "MsgPsmErr4", "MsgPsmErr5",
    "MsgHexErr1", "MsgHexErr2", "MsgSuccess", "MsgMakeFailed", "MsgUniqId", "MsgJsErr", "MsgSblErr", "MsgContinueQ",
    "MsgBase64Img", "MsgSblWarn", "MsgCfgDescSize", "MsgMayIgnore", "MsgInvValue", "TxtAddr", "TxtInterval", "TxtAll",
    "TxtNone", "TxtOff", "TxtOn", "TxtDuration", "TxtFrequency", "TxtImpulse", "TxtLength", "TxtSF", "TxtShift",
    "TxtDivisor", "TxtResolution", "TxtChannel", "TxtAlwaysOn", "TxtBaud", "TxtPacketEnd", "TxtDS18B20", "TxtType",
    "TxtVoltage", "TxtMonitorOut", "TxtUnlinked", "TxtWakeup", "TxtMode", "TxtGSwMode0", "TxtGSwMode1", "TxtGSwMode2",
    "TxtGSwMode3", "TxtGSwMode4", "TxtGSwMode5", "TxtGSwMode6", "TxtGSwMode7", "TxtOutputs", "TxtUART", "TxtDevAddr",
    "TxtFunc", "TxtRegH", "TxtRegI", "TxtMemOff", "TxtDataType", "TxtNumVal", "TxtCurrent", "TxtUartCustom",
    "TxtDebounceInt", "TxtTransTime", "TxtByte", "TxtLinkedIn", "TxtLinkedIn0", "TxtIso0", "TxtIso1",
    "TxtSignalLevel", "TxtBindCommand", "TxtMinimum", "TxtMaximum", "TxtSensitivity", "TxtPulseSwitch0",
    "TxtPulseSwitch1", "TxtPulseSwitch2", "", "U_Min", "U_Sec", "U_MS", "U_lux", "U_A", "U_MA", "U_V", "U_mV",
    "U_kHz", "U_Hz", "U_meter", "U_Ohm", "", "TxtRestoreOff1", "TxtRestoreOff2", "TxtAutoReset", "Txt1Wire",
    "Txt2Wire", "Txt3Wire", "Txt4Wire", "TxtRow", "TxtColumn", "TxtWidth", "TxtHeight", "TxtFontHeight",
    "TxtDecimals", "TxtAnyValue", "TxtImage", "TxtText", "TxtDS18B20Mode01", "TxtDS18B20Mode0", "TxtDS18B20Mode1",
    "TxtDS18B20Mode2", "TxtRefValue", "TxtKeypadRow", "TxtKeypadCol", "TxtDimmer", "TxtDimmerHue", "TxtDimmerSat",
    "TxtDimmerColTemp", "TxtIas", "", "SensEXT_WAKEUP", "SensEXT_SENSOR_EN", "SensGROUP_SWITCH", "SensCOUNTER",
    "SensBATT", "SensUART", "SensUART2", "SensTEMP", "SensADC", "SensADC1", "SensADC2", "SensADC3",
    "SensPULSE_SWITCH", "SensPULSE_GEN", "SensBISTABLE", "SensPWM", "SensPWM1", "SensPWM2", "SensPCA9685",
    "SensUptime", "SensCron", "SensRTC", "SensRfLevel", "SensLedStrip", "SensLedPatt", "SensLedBright",
    "SensLedConfig", "SensLedShortcut", "SensRotEnc", "SensTemp1", "SensTemp2", "SensFlower", "SensKeypad",
    "SensUsDist", "SensDisplay", "SensValue", "SensStaticData",
    // Messages of this program beyond the list above follow this separator.
    ""};

TEST(BuiltInMessages, EveryKeyLoadsInOrderWithAText)
{
    TMsgArray msg;
    LoadBuiltInMessages(msg);
    std::vector<std::string> keys = KeysOf(msg.MessagesArray());
    // The table ends with a line of one space.
    ASSERT_GT(keys.size(), std::size(ExpectedKeys));
    EXPECT_EQ(keys.back(), " ");
    // The loop stops before the closing one-space line. IndexOfKey equal to i also shows that no
    // later line repeats the key, since the last duplicate wins.
    for (size_t i = std::size(ExpectedKeys); i + 1 < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_FALSE(keys[i].empty() || keys[i] == " ") << "own messages need a key";
        EXPECT_EQ(msg.IndexOfKey(keys[i]), static_cast<int>(i));
        EXPECT_FALSE(msg.GetMessageText(keys[i]).empty());
    }
    for (size_t i = 0; i < std::size(ExpectedKeys); ++i) {
        SCOPED_TRACE(ExpectedKeys[i]);
        EXPECT_EQ(keys[i], ExpectedKeys[i]);
        std::string key = ExpectedKeys[i];
        // Empty keys are the separators between groups and have no text to look up.
        if (key.empty() || key == " ")
            continue;
        EXPECT_EQ(msg.IndexOfKey(key), static_cast<int>(i));
        EXPECT_FALSE(msg.GetMessageText(key).empty());
    }
}

// Texts the program's messages quote word for word.
TEST(BuiltInMessages, QuotedTexts)
{
    TMsgArray msg;
    LoadBuiltInMessages(msg);
    struct {
        const char* Key;
        const char* Want;
    } cases[] = {
        {"MsgSuccess", "Successfully completed."},
        {"MsgPwm", "You can add up to four hardware PWM to the firmware.\r\nHardware PWM is available on the following "
                   "pins:"},
        {"MsgMakeFailed", "Unable to make the destination file at step #"},
        {"MsgContinueQ", "Would you like to continue?"},
        {"TxtRestoreOff2", "Last|Off|On|Physical switch state"},
        {"SensPCA9685", "Direct LED connection|External N-type driver|External P-type driver"},
        {"TxtHex", "HEX files"},
    };
    // A single | inside a text, as in TxtRestoreOff2, stays part of field 1, because only ||
    // splits fields.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(msg.GetMessageText(c.Key), c.Want);
    }
    EXPECT_EQ(msg.GetMessageTextFmt("MsgSensLimit", {10}), "You cannot add more than 10 sensors.");
    EXPECT_EQ(msg.GetMessageTextFmt("MsgSensLimit2", {3}),
              "Sorry, but you cannot use two sensors on the same endpoint #3. But you can combine GPIO and a sensor.");
}

// The table built into the program is the data file, byte for byte.
TEST(BuiltInMessages, MatchesDataFile)
{
    // The data file sits two folders above the fixtures; binary mode keeps its line ends so the
    // comparison is byte for byte.
    std::ifstream in(std::string(BRENN_FIXTURES) + "/../../data/messages.txt", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(BuiltInMessagesText(), text.str());
}

} // namespace

#include "support/FakePrompts.h"

namespace {

// Core code asks its questions through TPrompts; the fake used by core tests resolves
// keys through the table exactly as the window does.
TEST(Prompts, FakeResolvesKeysAndScriptsAnswers)
{
    TMsgArray msg;
    LoadBuiltInMessages(msg);
    TFakePrompts prompts(&msg);
    // Calls go through the TPrompts base reference, as core code makes them.
    TPrompts& asker = prompts;
    // The scripted No answers the next question; the call after it, with only the default buttons,
    // answers Ok.
    prompts.SetNextAnswer(TAnswer::No);
    EXPECT_EQ(asker.ShowMessage(TMsgKind::Warning, "MsgContinueQ", {}, TMsgButtons::YesNo), TAnswer::No);
    EXPECT_EQ(asker.ShowMessage(TMsgKind::Error, "MsgSensLimit", {4}), TAnswer::Ok);
    EXPECT_THROW(asker.ShowMessage(TMsgKind::Error, "MsgNoSuchKey"), EMsgArrayError);
    // The unknown key throws before a call is recorded, so only two remain, each holding its
    // resolved and formatted text.
    ASSERT_EQ(prompts.Calls().size(), 2u);
    EXPECT_EQ(prompts.Calls()[0].Text, "Would you like to continue?");
    EXPECT_EQ(prompts.Calls()[1].Text, "You cannot add more than 4 sensors.");
}

// Odd lines found by fuzzing the table, and random ones: every lookup answers, nothing breaks.
TEST(MsgArray, OddLinesNeverBreakTheTable)
{
    const std::pair<const char*, std::string> cases[] = {
        { "empty table", "" },
        { "bare separators", "||||||||||||||||||||" },
        { "key only", "MsgA" },
        { "placeholders without arguments", "MsgA||%s %d %5.2f %-10x %2:s %%||caption" },
    };
    // CheckMsgArrayInput returns an empty string only when its size checks, key lookups and text
    // rewrite all hold.
    for (const auto& [name, input] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CheckMsgArrayInput(input), "");
    }
    // A fixed seed makes the 300 random texts the same on each run, so a failure reproduces.
    std::mt19937 random(4242);
    // Line breaks appear twice to weight them, and \xFF adds a byte outside ASCII.
    const std::string pieces[] = { "||", "\n", "%", "%0D%0a", "Msg", "A", "\n", "%s", "%d", "%1:", "%.3f", " ", "\xFF" };
    for (int i = 0; i < 300; ++i) {
        std::string text;
        // Each text has 0 to 29 pieces.
        for (int k = random() % 30; k > 0; --k)
            text += pieces[random() % std::size(pieces)];
        // ASSERT stops at the first failing text and prints it.
        ASSERT_EQ(CheckMsgArrayInput(text), "") << text;
    }
}

} // namespace
