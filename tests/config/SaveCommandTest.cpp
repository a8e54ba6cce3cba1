/*
 * Tests a save command that turns the configuration form into firmware files, and a separate
 * action that writes an SBL-activated copy of an existing HEX file. TSaveRig fills a temporary
 * program folder with templates and empty tool files, and sets up a scripted runner whose actions
 * write output files in place of the programs. Each Run builds a fresh build, step set and command
 * from the rig's fakes, then copies out the command's output. Tests then check which tools ran and
 * in what order, what the prompts said, and which files remain in the output folder. TSblRig does
 * the same for ActivateSblHex, using a form with an SBL pin chosen.
 */
#include "config/SaveCommand.h"
#include "config/SblActivation.h"

#include "config/BuildTestSupport.h"
#include "config/HexPatcher.h"
#include "config/ScriptedRunner.h"
#include "fixtures/TemplateGenerator.h"
#include "support/AbandonedWorkFolder.h"
#include "support/FakePrompts.h"
#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;

// Reads a whole file for comparison in expectations.
std::string ReadText(const std::string& path)
{
    // A file that cannot be read yields the text "<missing>", so any check for expected contents
    // fails visibly instead of matching an empty string.
    return ReadFileBytes(path).value_or("<missing>");
}

// A CC2530 router and a CC2652R1 router with one output each; the CC26xx one has its SBL pin set.
void SetupForm(TFakeConfigForm& f, int chip)
{
    // Chip index 0 and chip index 7 are the two values these tests use; only indexes of 7 and
    // above get the SBL group below.
    f.FChipIndex = chip;
    f.SetChecked("chkOut1", true);
    f.SelectItem("comboOut1", "P10");
    f.SelectItem("comboOutType1", "Relay", 0);
    if (chip >= 7) {
        // The group control is added before it is checked, so the command can find an SBL group on
        // the form.
        f.AddControl("gbSBL").Caption = "SBL";
        f.SetChecked("chkSBL", true);
        f.SelectItem("comboSBL", "P15");
    }
}

// Builds a template image of the given size from fills and marked areas, then returns it as Intel
// HEX lines; the rig writes these as the second chip's template.
std::vector<std::string> Cc26xxTemplateLines()
{
    TTemplateImage image(0x1000);
    image.Fill(0x40).Area("DEDURUVO1", 439, "ZORVSIGN2").Fill(16).Area("ZORVSIGN3", 29, "ZORVSIGN4").Fill(32);
    return ToIntelHex(image);
}

// The save command over a scripted runner whose tools write what the real ones write.
struct TSaveRig {
    // Lays out a program folder under the temp folder (hex templates, a bootloader image, tool
    // files) and an empty output folder. It also installs runner actions that write the files each
    // tool would have produced.
    TSaveRig()
    {
        App = Temp.FilePath("app/");
        Out = Temp.FilePath("out/");
        fs::create_directories(App + "hex");
        fs::create_directories(App + "tools");
        fs::create_directories(Out);
        // Templates are written as joined HEX lines so the command reads them as it would real
        // files.
        TScriptedRunner::WriteFile(App + "hex/cc2530.hex", HexJoinLines(MakeCc2530RouterTemplate().Lines));
        TScriptedRunner::WriteFile(App + "hex/cc2652r1.hex", HexJoinLines(Cc26xxTemplateLines()));
        fs::create_directories(App + "hex/bootloader");
        TScriptedRunner::WriteFile(
            App + "hex/bootloader/cc2652r1_bim_offchip.hex", HexJoinLines(MakeBootloaderTemplate().Lines));
        // The tool files stay empty because the runner never executes them; they only need to
        // exist where the steps look for them.
        TScriptedRunner::WriteFile(App + "tools/oad_image_tool", "");
        TScriptedRunner::WriteFile(App + "tools/zOTAfileGen", "");
        // The srec_cat action tells its calls apart by their arguments. A call whose first
        // argument is the block-size option and whose fourth argument is not "-o" gets the current
        // Merged lines. Every other call writes "converted". Merged is captured through this, so
        // tests can change it after construction and before Run.
        Runner.FActions["srec_cat"] = [this](const TScriptedRunner::TCall& call) {
            std::string text = call.Args[0] == "-Output_Block_Size=16" && call.Args[3] != "-o"
                ? HexJoinLines(Merged)
                : std::string("converted");
            TScriptedRunner::WriteFile(TScriptedRunner::ArgAfter(call, "-o"), text);
        };
        // Writes the signed image at the "-o" path with ".bin" appended, as the following steps
        // expect.
        Runner.FActions["oad_image_tool"] = [](const TScriptedRunner::TCall& call) {
            TScriptedRunner::WriteFile(TScriptedRunner::ArgAfter(call, "-o") + ".bin", "oad");
        };
        // Builds the OTA file name from the second through fifth arguments: a folder, then three
        // parts joined by dashes, with the .zigbee extension.
        Runner.FActions["zOTAfileGen"] = [](const TScriptedRunner::TCall& call) {
            TScriptedRunner::WriteFile(
                call.Args[1] + "/" + call.Args[2] + "-" + call.Args[3] + "-" + call.Args[4] + ".zigbee", "ota");
        };
        // By default the merge call returns the bootloader template, which carries the lines the
        // SBL and flash-pin steps look for.
        Merged = MakeBootloaderTemplate().Lines;
        // Yes is the default answer, so any warning on the path is accepted unless a test sets
        // another answer.
        Prompts.SetDefaultAnswer(TAnswer::Yes);
    }

    // Each call builds a new build, step set and command from the rig's shared fakes. Prompts,
    // dialog answers and runner calls therefore add up across repeated Runs on one rig. The
    // command's SBL-page callback only counts how many times it is invoked.
    std::optional<TStepCode> Run(TSaveButton button)
    {
        TFirmwareBuild build({ Form, Prompts, Dialog, Files, Msg, App + "hex/", nullptr, {}, {} });
        TFirmwareSteps steps(Runner, Files, MakeProgramFolders(App));
        TSaveCommand command({ Form, Prompts, Dialog, Files, Msg, [this] { ++SblPageShown; } }, build, steps);
        auto code = command.Run(button);
        // Output is read after Run so tests can inspect what the command built, such as the main
        // block size.
        Output = command.Output();
        return code;
    }

    // Returns the base name of each program the runner was asked to start, in call order. This
    // lets test tables list tool names instead of full paths under the program folder.
    std::vector<std::string> Tools() const
    {
        std::vector<std::string> names;
        for (const auto& call : Runner.FCalls)
            names.push_back(fs::path(call.Program).filename().string());
        return names;
    }

    // The prefix names the temporary folder; the rest of the rig places everything inside it.
    TTempFolder Temp { "brenn-save-" };
    std::string App;
    std::string Out;
    TFakeConfigForm Form;
    TFakePrompts Prompts { &BuiltInMessageTable() };
    TFakeFileDialog Dialog;
    // File operations can be made to fail by file name, for writes and renames, with a chosen
    // errno.
    TFailingFileOps Files;
    TScriptedRunner Runner;
    TMsgLookup Msg { [](const std::string& key) { return MsgText(key); } };
    // The lines the scripted merge writes; tests replace or edit them to make the SBL or flash-pin
    // step fail.
    std::vector<std::string> Merged;
    TFirmwareOutput Output;
    // Incremented by the command's callback each time it asks to show the SBL page.
    int SblPageShown { 0 };
};

// One row of the dispatch table: the form's chip, the button pressed, the filter the user picks,
// and the tools expected in call order.
struct TDispatchCase {
    const char* Name;
    int Chip;
    TSaveButton Button;
    int FilterIndex; // the type the user ends with in the dialog
    std::vector<std::string> Tools;
};

// Each row uses a fresh rig and checks three things. First, the runner started exactly the listed
// tools in order: for example, a binary save on chip 7 runs oad_image_tool and then srec_cat
// twice, while a HEX save on chip 0 runs nothing. Second, the single prompt is the success
// information. Third, the chosen file exists and the SBL page was never requested.
TEST(SaveCommand, DispatchByChipButtonAndFileType)
{
    const TDispatchCase cases[] = {
        { "CC2530 hex", 0, TSaveButton::Save, 1, {} },
        { "CC2530 bin", 0, TSaveButton::Save, 2, { "srec_cat" } },
        { "CC2530 OTA button", 0, TSaveButton::OtaUpdate, 1, {} },
        { "CC26xx hex", 7, TSaveButton::Save, 1, { "oad_image_tool", "srec_cat" } },
        { "CC26xx bin", 7, TSaveButton::Save, 2, { "oad_image_tool", "srec_cat", "srec_cat" } },
        { "CC26xx OTA", 7, TSaveButton::OtaUpdate, 1, { "oad_image_tool", "zOTAfileGen" } },
        { "CC26xx OTA config", 7, TSaveButton::OtaUpdateCfg, 1, { "srec_cat", "oad_image_tool", "zOTAfileGen" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSaveRig rig;
        SetupForm(rig.Form, c.Chip);
        // FUserIndex is the filter the fake user ends on, so the command must pick its conversion
        // from the type chosen in the dialog.
        rig.Dialog.FUserIndex = c.FilterIndex;
        rig.Dialog.FAnswers.push_back(rig.Out + "fw.out");
        EXPECT_EQ(rig.Run(c.Button), TStepCode::Ok);
        EXPECT_EQ(rig.Tools(), c.Tools);
        ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
        EXPECT_EQ(rig.Prompts.Calls()[0].Key, "MsgSuccess");
        EXPECT_EQ(rig.Prompts.Calls()[0].Kind, TMsgKind::Information);
        EXPECT_TRUE(fs::exists(rig.Out + "fw.out"));
        EXPECT_EQ(rig.SblPageShown, 0);
    }
}

// Checks the filter text, index and default extension offered for each button on one rig.
// Afterwards, ChooseDialogFilter falls back to index 1 when the stored index (3) is past the two
// save filter pairs.
TEST(SaveCommand, DialogFileTypesPerButton)
{
    TSaveRig rig;
    SetupForm(rig.Form, 0);
    // FIndex is the index stored from the last dialog; the Save button's two filters keep it, so
    // the dialog opens on the binary type with extension bin.
    rig.Dialog.FIndex = 2; // the binary type chosen last time is kept for the firmware button
    rig.Run(TSaveButton::Save);
    EXPECT_EQ(rig.Dialog.FChoice.Filter, "HEX files (*.hex)|*.hex|Binary files (*.bin)|*.bin");
    EXPECT_EQ(rig.Dialog.FChoice.FilterIndex, 2);
    EXPECT_EQ(rig.Dialog.FChoice.DefaultExt, "bin");
    // The OTA-config button offers only the zigbee filter, so its index is 1 even though FIndex
    // was left at 2.
    rig.Run(TSaveButton::OtaUpdateCfg);
    EXPECT_EQ(rig.Dialog.FChoice.Filter, "OTA binary files (*.zigbee)|*.zigbee");
    EXPECT_EQ(rig.Dialog.FChoice.FilterIndex, 1);
    EXPECT_EQ(rig.Dialog.FChoice.DefaultExt, "zigbee");
    EXPECT_EQ(rig.Dialog.FChoice.QtNameFilters, std::vector<std::string> { "OTA binary files (*.zigbee)" });
    EXPECT_EQ(ChooseDialogFilter(SaveDialogPairs(TSaveButton::Save, rig.Msg), 3).FilterIndex, 1);
}

// With the SBL box unchecked on chip 7, the warning is a Yes/No prompt. Its text is the SBL
// warning and the continue question joined by two CRLFs. Answering No returns no step code, shows
// the SBL page once, and opens no dialog and runs no tool.
TEST(SaveCommand, SblWarningNoShowsTheSblPage)
{
    TSaveRig rig;
    SetupForm(rig.Form, 7);
    rig.Form.SetChecked("chkSBL", false);
    rig.Prompts.SetNextAnswer(TAnswer::No);
    rig.Dialog.FAnswers.push_back(rig.Out + "fw.hex");
    EXPECT_EQ(rig.Run(TSaveButton::Save), std::nullopt);
    ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
    EXPECT_EQ(rig.Prompts.Calls()[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(rig.Prompts.Calls()[0].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(rig.Prompts.Calls()[0].Text, MsgText("MsgSblWarn") + "\r\n\r\n" + MsgText("MsgContinueQ"));
    EXPECT_EQ(rig.SblPageShown, 1);
    EXPECT_EQ(rig.Dialog.FExecuted, 0);
    EXPECT_TRUE(rig.Runner.FCalls.empty());

    // Yes goes on without an SBL pin: the merged image is not activated.
    TSaveRig yes;
    // Here the box stays checked but the pin combo has no selection (index -1); the default Yes
    // answer lets the save finish.
    SetupForm(yes.Form, 7);
    yes.Form.SetItemIndex("comboSBL", -1);
    yes.Dialog.FAnswers.push_back(yes.Out + "fw.hex");
    EXPECT_EQ(yes.Run(TSaveButton::Save), TStepCode::Ok);
    EXPECT_EQ(yes.Prompts.Calls().front().Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(yes.SblPageShown, 0);
    // The saved HEX still contains the untouched SBL line from the template, so without a pin the
    // merged image is written unpatched.
    EXPECT_NE(ReadText(yes.Out + "fw.hex").find(std::string(FixtureCc26xxSblLine)), std::string::npos);
}

// Each setup stops the command before any step runs. Every case must return no step code, start no
// tool, show no success prompt and leave the chosen file absent.
TEST(SaveCommand, StoppedPassRunsNoStepAndReportsNoSuccess)
{
    struct TCase {
        const char* Name;
        std::function<void(TSaveRig&)> Setup;
    } cases[] = {
        { "check pass answered No",
            [](TSaveRig& r) {
                // Device type 3 with the default answer No makes the check pass ask and then stop.
                r.Form.FDeviceType = 3; // PSM on a chip without its template
                TScriptedRunner::WriteFile(r.App + "hex/psm-cc2652r1.hex", HexJoinLines(Cc26xxTemplateLines()));
                r.Prompts.SetDefaultAnswer(TAnswer::No);
            } },
        { "missing template", [](TSaveRig& r) { fs::remove(r.App + "hex/cc2652r1.hex"); } },
        { "write pass cancelled", [](TSaveRig& r) { r.Dialog.FAnswers.clear(); } },
        { "template folder chosen", [](TSaveRig& r) { r.Dialog.FAnswers = { r.App + "hex/fw.hex" }; } },
        // The write pass's HEX cannot be put into the work folder for the steps.
        { "HEX not saved", [](TSaveRig& r) { r.Files.FFailWriteNames.insert("firmware.hex"); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSaveRig rig;
        SetupForm(rig.Form, 7);
        rig.Dialog.FAnswers.push_back(rig.Out + "fw.hex");
        c.Setup(rig);
        EXPECT_EQ(rig.Run(TSaveButton::Save), std::nullopt);
        EXPECT_TRUE(rig.Runner.FCalls.empty());
        for (const auto& call : rig.Prompts.Calls())
            EXPECT_NE(call.Key, "MsgSuccess");
        EXPECT_FALSE(fs::exists(rig.Out + "fw.hex"));
    }
}

// A CC26xx firmware save without its bootloader image names the missing file, as a missing
// template is named, and starts nothing; the OTA files do not need the image.
TEST(SaveCommand, MissingBootloaderImageIsNamed)
{
    const struct {
        const char* Name;
        TSaveButton Button;
        const char* File;
        bool Saved;
    } cases[] = {
        { "firmware", TSaveButton::Save, "fw.hex", false },
        { "OTA", TSaveButton::OtaUpdate, "fw.zigbee", true },
        { "OTA config", TSaveButton::OtaUpdateCfg, "fw.zigbee", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSaveRig rig;
        SetupForm(rig.Form, 7);
        const std::string image = rig.App + "hex/bootloader/cc2652r1_bim_offchip.hex";
        fs::remove(image);
        rig.Dialog.FAnswers.push_back(rig.Out + c.File);
        const std::optional<TStepCode> code = rig.Run(c.Button);
        EXPECT_EQ(fs::exists(rig.Out + c.File), c.Saved);
        if (c.Saved) {
            EXPECT_EQ(code, TStepCode::Ok);
            continue;
        }
        EXPECT_EQ(code, std::nullopt);
        ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
        EXPECT_EQ(rig.Prompts.Calls()[0].Kind, TMsgKind::Error);
        // The error text is the firmware error message followed by the full image path in
        // parentheses.
        EXPECT_EQ(rig.Prompts.Calls()[0].Text, MsgText("MsgFwErr1") + " (" + image + ")");
        EXPECT_TRUE(rig.Runner.FCalls.empty());
        EXPECT_EQ(rig.Dialog.FExecuted, 0);
        EXPECT_TRUE(fs::is_empty(rig.Out));
    }
}

// Three failures, each checked for its step code and final prompt. For each, the firmware summary
// file must exist only when the output file was made.
TEST(SaveCommand, FailedStepsAreReportedWithTheirCode)
{
    // Merge output without a flash pin area: step 9.
    TSaveRig rig;
    SetupForm(rig.Form, 7);
    // The merge output becomes the chip-0 router template, and its SBL line is then erased.
    rig.Merged = MakeCc2530RouterTemplate().Lines;
    rig.Form.SetChecked("chkSBL", true);
    rig.Dialog.FAnswers.push_back(rig.Out + "fw.hex");
    // The erase-remove idiom drops every line equal to FixtureSblLine, so the SBL step finds no
    // line to patch.
    rig.Merged.erase(std::remove(rig.Merged.begin(), rig.Merged.end(), std::string(FixtureSblLine)), rig.Merged.end());
    // No SBL line either: SBL activation fails first.
    EXPECT_EQ(rig.Run(TSaveButton::Save), TStepCode::SblFailed);
    // SBL activation runs before the flash-pin check, so its error is the last prompt, not step
    // 9's.
    EXPECT_EQ(rig.Prompts.Calls().back().Key, "MsgSblErr");
    EXPECT_EQ(rig.Prompts.Calls().back().Kind, TMsgKind::Error);
    EXPECT_FALSE(fs::exists(rig.Out + "fw.hex"));
    // No summary is left beside a firmware that is not there.
    EXPECT_FALSE(fs::exists(rig.Out + "fw.txt"));

    TSaveRig noPins;
    SetupForm(noPins.Form, 7);
    noPins.Merged = MakeCc2530RouterTemplate().Lines; // has the SBL line, no flash pin area
    noPins.Dialog.FAnswers.push_back(noPins.Out + "fw.hex");
    EXPECT_EQ(noPins.Run(TSaveButton::Save), TStepCode::FlashPinsMissing);
    // The report takes the step number as two digits after "#".
    EXPECT_EQ(noPins.Prompts.Calls().back().Text, "Unable to make the destination file at step #09");
    EXPECT_FALSE(fs::exists(noPins.Out + "fw.txt"));

    TSaveRig index;
    SetupForm(index.Form, 7);
    // Only the OTA index write fails; the test expects the no-space reason, which the fake gives
    // when no errno is set.
    index.Files.FFailWriteNames.insert("fw.ota_index.json");
    index.Dialog.FAnswers.push_back(index.Out + "fw.zigbee");
    // Step 7's text carries the system reason and, in parentheses, the index path.
    EXPECT_EQ(index.Run(TSaveButton::OtaUpdate), TStepCode::IndexNotWritten);
    EXPECT_EQ(index.Prompts.Calls().back().Text,
        "Unable to make the destination file at step #07: "
            + std::make_error_code(std::errc::no_space_on_device).message() + " (" + index.Out + "fw.ota_index.json)");
    // The OTA file was made; only its index failed, so the summary stays with it.
    EXPECT_TRUE(fs::exists(index.Out + "fw.zigbee"));
    EXPECT_TRUE(fs::exists(index.Out + "fw.txt"));
}

// The OTA index's modelId must match the record the build wrote. A checked edit is stored as typed
// and cut to 16 characters: "a.model.id.longer.than.16" becomes "a.model.id.longe". A quote is
// escaped as \" in the JSON. An unchecked box, or an empty edit, gives zorv.switch.
TEST(SaveCommand, IndexModelIdIsTheOneInTheBuiltRecord)
{
    struct TCase {
        bool Checked;
        const char* Edit;
        const char* Want; // as JSON text
    } cases[] = {
        { true, " a\"b ", " a\\\"b " }, // stored as typed, escaped in the index
        { true, "a.model.id.longer.than.16", "a.model.id.longe" }, // the record keeps 16 characters
        { false, "ignored", "zorv.switch" }, // unchecked: the record's default
        { true, "", "zorv.switch" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Edit);
        TSaveRig rig;
        SetupForm(rig.Form, 7);
        rig.Form.SetChecked("chkModelId", c.Checked);
        rig.Form.SetText("edtModelId", c.Edit);
        rig.Dialog.FAnswers.push_back(rig.Out + "fw.zigbee");
        ASSERT_EQ(rig.Run(TSaveButton::OtaUpdateCfg), TStepCode::Ok);
        EXPECT_EQ(ReadText(rig.Out + "fw.zigbee"), "ota");
        std::string index = ReadText(rig.Out + "fw.ota_index.json");
        // Searched as a whole line, with its leading space, trailing comma and CRLF, so a matching
        // value elsewhere in the text does not count.
        EXPECT_NE(index.find(std::string(" \"modelId\": \"") + c.Want + "\",\r\n"), std::string::npos) << index;
        EXPECT_NE(index.find(" \"imageType\": 7,\r\n"), std::string::npos) << index;
        EXPECT_NE(index.find(" \"manufacturerCode\": 64447,\r\n"), std::string::npos) << index;
        // The main block size is expected to stay the same across all four model-id cases.
        EXPECT_EQ(rig.Output.MainBlock.size(), 457u);
    }
}

// A step that fails, also with a tool that wrote part of its output and said so with its
// exit code, keeps the previous file and its summary under the chosen names, leaves
// no work folder behind and reports the step's code.
TEST(SaveCommand, FailedSaveKeepsThePreviousFileAndSummary)
{
    struct TCase {
        const char* Name;
        int Chip;
        TSaveButton Button;
        int FilterIndex;
        const char* File;
        std::function<void(TSaveRig&)> Setup;
        TStepCode Want;
    } cases[] = {
        { "CC2530 bin, srec_cat fails on a full disk", 0, TSaveButton::Save, 2, "fw.bin",
            [](TSaveRig& r) { r.Runner.FExitCodes["srec_cat"] = 1; }, TStepCode::NoBinary },
        { "CC2530 bin, result cannot take the name", 0, TSaveButton::Save, 2, "fw.bin",
            [](TSaveRig& r) { r.Files.FFailRenameNames.insert("fw.bin"); }, TStepCode::BinaryNotRenamed },
        { "CC26xx hex, merge fails", 7, TSaveButton::Save, 1, "fw.hex",
            [](TSaveRig& r) { r.Runner.FExitCodes["srec_cat"] = 1; }, TStepCode::MergeFailed },
        { "CC26xx hex, SBL line missing", 7, TSaveButton::Save, 1, "fw.hex",
            [](TSaveRig& r) { r.Merged = WithoutSblRecords(r.Merged); }, TStepCode::SblFailed },
        { "CC26xx hex, result cannot take the name", 7, TSaveButton::Save, 1, "fw.hex",
            [](TSaveRig& r) { r.Files.FFailRenameNames.insert("fw.hex"); }, TStepCode::SaveFailed },
        { "CC26xx bin, conversion fails", 7, TSaveButton::Save, 2, "fw.bin",
            [](TSaveRig& r) {
                // Replaces the srec_cat action. The merge call writes the merged lines and exits
                // 0. The conversion call writes "partial" and exits 1. The exit code is set inside
                // the action, so each call sets the code for itself.
                r.Runner.FActions["srec_cat"] = [&r](const TScriptedRunner::TCall& call) {
                    const bool merge = call.Args[0] == "-Output_Block_Size=16";
                    TScriptedRunner::WriteFile(
                        TScriptedRunner::ArgAfter(call, "-o"), merge ? HexJoinLines(r.Merged) : std::string("partial"));
                    // r is captured by reference; it outlives the action because the rig lives
                    // through the whole case.
                    r.Runner.FExitCodes["srec_cat"] = merge ? 0 : 1;
                };
            },
            TStepCode::NoBinary },
        { "CC26xx OTA, signing fails", 7, TSaveButton::OtaUpdate, 1, "fw.zigbee",
            [](TSaveRig& r) { r.Runner.FExitCodes["oad_image_tool"] = 1; }, TStepCode::NoOadImage },
        { "CC26xx OTA, OTA tool fails", 7, TSaveButton::OtaUpdate, 1, "fw.zigbee",
            [](TSaveRig& r) { r.Runner.FExitCodes["zOTAfileGen"] = 2; }, TStepCode::NoOtaFile },
        { "CC26xx OTA config, image not converted", 7, TSaveButton::OtaUpdateCfg, 1, "fw.zigbee",
            [](TSaveRig& r) { r.Runner.FExitCodes["srec_cat"] = 1; }, TStepCode::InputMissing },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSaveRig rig;
        SetupForm(rig.Form, c.Chip);
        rig.Dialog.FUserIndex = c.FilterIndex;
        const std::string file = rig.Out + c.File;
        // Existing contents under the chosen name and its summary name; the failure must leave
        // these untouched.
        TScriptedRunner::WriteFile(file, "PREVIOUS");
        TScriptedRunner::WriteFile(rig.Out + "fw.txt", "PREVIOUS SUMMARY");
        rig.Dialog.FAnswers.push_back(file);
        c.Setup(rig);
        EXPECT_EQ(rig.Run(c.Button), c.Want);
        EXPECT_EQ(ReadText(file), "PREVIOUS");
        EXPECT_EQ(ReadText(rig.Out + "fw.txt"), "PREVIOUS SUMMARY");
        std::vector<std::string> left;
        // Lists every entry left in the output folder, hidden ones included, so any stray work
        // folder or temp file shows up.
        for (const auto& entry : fs::directory_iterator(rig.Out))
            left.push_back(entry.path().filename().string());
        // Both lists are sorted because directory_iterator returns entries in no set order.
        std::sort(left.begin(), left.end());
        std::vector<std::string> want { c.File, "fw.txt" };
        std::sort(want.begin(), want.end());
        EXPECT_EQ(left, want);
        ASSERT_FALSE(rig.Prompts.Calls().empty());
        EXPECT_EQ(rig.Prompts.Calls().back().Kind, TMsgKind::Error);
        EXPECT_NE(rig.Prompts.Calls().back().Key, "MsgSuccess");
    }
}

// A finished result that cannot take the chosen name, or an OTA index that cannot be
// written, is reported with the system's reason and the file, after the step's code.
TEST(SaveCommand, AFileThatCannotBeWrittenIsNamedWithTheReason)
{
    struct TCase {
        const char* Name;
        int Chip;
        TSaveButton Button;
        int FilterIndex;
        const char* File;
        const char* Failing;
        TStepCode Want;
    } cases[] = {
        { "CC2530 bin", 0, TSaveButton::Save, 2, "fw.bin", "fw.bin", TStepCode::BinaryNotRenamed },
        { "CC26xx hex", 7, TSaveButton::Save, 1, "fw.hex", "fw.hex", TStepCode::SaveFailed },
        { "CC26xx OTA", 7, TSaveButton::OtaUpdate, 1, "fw.zigbee", "fw.zigbee", TStepCode::RenameFailed },
        { "CC26xx OTA index", 7, TSaveButton::OtaUpdate, 1, "fw.zigbee", "fw.ota_index.json",
            TStepCode::IndexNotWritten },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSaveRig rig;
        SetupForm(rig.Form, c.Chip);
        rig.Dialog.FUserIndex = c.FilterIndex;
        rig.Dialog.FAnswers.push_back(rig.Out + c.File);
        // Both sets get the name because the failing file may be produced by a rename (the result)
        // or by a write (the index).
        rig.Files.FFailRenameNames.insert(c.Failing);
        rig.Files.FFailWriteNames.insert(c.Failing);
        EXPECT_EQ(rig.Run(c.Button), c.Want);
        ASSERT_FALSE(rig.Prompts.Calls().empty());
        const std::string& text = rig.Prompts.Calls().back().Text;
        const std::string reason = std::make_error_code(std::errc::no_space_on_device).message();
        EXPECT_NE(text.find(": " + reason + " (" + rig.Out + c.Failing + ")"), std::string::npos) << text;
    }
}

// A summary that cannot be written leaves the saved firmware in place and is named with the
// system's reason.
TEST(SaveCommand, ASummaryThatCannotBeWrittenIsNamedWithTheReason)
{
    TSaveRig rig;
    SetupForm(rig.Form, 0);
    rig.Dialog.FAnswers.push_back(rig.Out + "fw.hex");
    rig.Files.FFailWriteNames.insert("fw.txt");
    EXPECT_EQ(rig.Run(TSaveButton::Save), TStepCode::Ok);
    EXPECT_TRUE(fs::exists(rig.Out + "fw.hex"));
    EXPECT_FALSE(fs::exists(rig.Out + "fw.txt"));
    const std::string reason = std::make_error_code(std::errc::no_space_on_device).message();
    bool named = false;
    // Any prompt may carry the warning, so the loop accepts a match in any call instead of
    // assuming its position.
    for (const auto& call : rig.Prompts.Calls())
        named = named || (call.Kind == TMsgKind::Warning
                             && call.Text.find(reason + " (" + rig.Out + "fw.txt)") != std::string::npos);
    EXPECT_TRUE(named);
}

// While a tool runs, the chosen name still holds the previous file: the write pass's
// HEX and every intermediate file live only in the work folder, so an interrupted save
// loses nothing.
TEST(SaveCommand, ChosenNameHoldsThePreviousFileUntilTheResultIsReady)
{
    for (int chip : { 0, 7 }) {
        SCOPED_TRACE(chip);
        TSaveRig rig;
        SetupForm(rig.Form, chip);
        rig.Dialog.FUserIndex = 2;
        const std::string file = rig.Out + "fw.bin";
        TScriptedRunner::WriteFile(file, "PREVIOUS");
        rig.Dialog.FAnswers.push_back(file);
        std::vector<std::string> seen;
        for (const char* tool : { "srec_cat", "oad_image_tool" }) {
            // The existing action is copied out before the map entry is overwritten; the wrapper
            // then calls that copy, so the tool still writes its output.
            TScriptedRunner::TAction inner = rig.Runner.FActions[tool];
            rig.Runner.FActions[tool] = [&seen, &rig, file, inner](const TScriptedRunner::TCall& call) {
                seen.push_back(ReadText(file));
                for (const std::string& arg : call.Args) {
                    // rfind with position 0 is a prefix test: only paths that start with the
                    // output folder are checked.
                    if (fs::path(arg).is_absolute() && arg.rfind(rig.Out, 0) == 0) {
                        EXPECT_NE(arg.find("/.brenn-work-"), std::string::npos) << arg;
                    }
                }
                inner(call);
            };
        }
        ASSERT_EQ(rig.Run(TSaveButton::Save), TStepCode::Ok);
        // Guards against a pass with no tool calls, in which the loop below would prove nothing.
        ASSERT_FALSE(seen.empty());
        for (const std::string& text : seen)
            EXPECT_EQ(text, "PREVIOUS");
        // The binary conversion action writes "converted", which now holds the chosen name.
        EXPECT_EQ(ReadText(file), "converted");
    }
}

// Only files that outlive the save are made durable: the result (one rename) and its
// summary, and the OTA index; the work folder's files are not.
TEST(SaveCommand, OnlyFilesThatOutliveTheSaveAreMadeDurable)
{
    const struct {
        const char* Name;
        int Chip;
        TSaveButton Button;
        int FilterIndex;
        const char* File;
        uint64_t Syncs; // each durable file: the file and its folder
    } cases[] = {
        { "CC2530 hex", 0, TSaveButton::Save, 1, "fw.hex", 4 },
        { "CC2530 bin", 0, TSaveButton::Save, 2, "fw.bin", 4 },
        { "CC26xx hex", 7, TSaveButton::Save, 1, "fw.hex", 4 },
        { "CC26xx bin", 7, TSaveButton::Save, 2, "fw.bin", 4 },
        { "CC26xx OTA", 7, TSaveButton::OtaUpdate, 1, "fw.zigbee", 6 },
        { "CC26xx OTA config", 7, TSaveButton::OtaUpdateCfg, 1, "fw.zigbee", 6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSaveRig rig;
        SetupForm(rig.Form, c.Chip);
        rig.Dialog.FUserIndex = c.FilterIndex;
        rig.Dialog.FAnswers.push_back(rig.Out + c.File);
        // The counter is global, so the test uses the difference around Run, not its absolute
        // value.
        const uint64_t before = DurableSyncCount();
        ASSERT_EQ(rig.Run(c.Button), TStepCode::Ok);
        EXPECT_EQ(DurableSyncCount() - before, c.Syncs);
    }
}

// The next save into a folder removes leftovers of our own interrupted saves there.
TEST(SaveCommand, SaveRemovesOurOwnStaleLeftoversFromTheFolder)
{
    for (int filterIndex : { 1, 2 }) {
        SCOPED_TRACE(filterIndex);
        TSaveRig rig;
        SetupForm(rig.Form, 0);
        rig.Dialog.FUserIndex = filterIndex;
        fs::create_directories(rig.Temp.FilePath("victim"));
        TScriptedRunner::WriteFile(rig.Temp.FilePath("victim/precious"), "keep me");
        const std::string work = AbandonedWorkFolder(rig.Out, rig.Temp.FilePath("victim"));
        // An empty path means the helper could not make the folder, and the rest of the case would
        // test nothing.
        ASSERT_FALSE(work.empty());
        // Both entries, access and modification time, are set three days back; flag 0 makes
        // utimensat follow a link at that path.
        const struct timespec old[2]
            = { { ::time(nullptr) - 3 * 24 * 3600, 0 }, { ::time(nullptr) - 3 * 24 * 3600, 0 } };
        ::utimensat(AT_FDCWD, work.c_str(), old, 0);
        rig.Dialog.FAnswers.push_back(rig.Out + "fw.bin");
        ASSERT_EQ(rig.Run(TSaveButton::Save), TStepCode::Ok);
        EXPECT_FALSE(fs::exists(work));
        EXPECT_TRUE(fs::exists(rig.Out + "fw.bin"));
        EXPECT_EQ(ReadText(rig.Temp.FilePath("victim/precious")), "keep me");
    }
}

// Files of the user's that merely look like our leftovers survive every save, however old.
TEST(SaveCommand, SaveKeepsTheUsersFilesThatLookLikeLeftovers)
{
    const struct {
        const char* Name;
        int Chip;
        int FilterIndex;
        const char* File;
    } cases[] = {
        { "CC2530 hex", 0, 1, "fw.hex" },
        { "CC2530 bin", 0, 2, "fw.bin" },
        { "CC26xx hex", 7, 1, "fw.hex" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSaveRig rig;
        SetupForm(rig.Form, c.Chip);
        rig.Dialog.FUserIndex = c.FilterIndex;
        const std::vector<std::string> files = { ".backup.2024.01.15.tmp", ".fw.hex.1234.567890.3.tmp",
            ".brenn-work-backup/sub/keep.txt", ".brenn-work-a1B2c3/firmware.hex", ".brenn-work-Zz9Zz9/.brenn-work" };
        const time_t old = ::time(nullptr) - 3 * 24 * 3600;
        const struct timespec times[2] = { { old, 0 }, { old, 0 } };
        for (const std::string& name : files) {
            fs::create_directories(fs::path(rig.Out + name).parent_path());
            TScriptedRunner::WriteFile(rig.Out + name, "mine");
            ::utimensat(AT_FDCWD, (rig.Out + name).c_str(), times, 0);
            // Parent folders are aged after the file is written, because creating the file updates
            // its folder's modification time. The loop climbs parent_path until it is empty, aging
            // each folder level of the name.
            for (fs::path up = fs::path(name).parent_path(); !up.empty(); up = up.parent_path())
                ::utimensat(AT_FDCWD, (rig.Out + up.string()).c_str(), times, 0);
        }
        rig.Dialog.FAnswers.push_back(rig.Out + c.File);
        ASSERT_EQ(rig.Run(TSaveButton::Save), TStepCode::Ok);
        for (const std::string& name : files)
            EXPECT_EQ(ReadText(rig.Out + name), "mine") << name;
    }
}

// A HEX that cannot be staged for the steps says why.
TEST(SaveCommand, HexThatCannotBeStagedSaysWhy)
{
    TSaveRig rig;
    SetupForm(rig.Form, 7);
    rig.Files.FFailWriteNames.insert("firmware.hex");
    rig.Files.FFailErrno = ENOSPC;
    rig.Dialog.FAnswers.push_back(rig.Out + "fw.hex");
    EXPECT_EQ(rig.Run(TSaveButton::Save), std::nullopt);
    ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
    EXPECT_EQ(rig.Prompts.Calls()[0].Text,
        MsgText("MsgHexErr2") + ": " + std::make_error_code(std::errc::no_space_on_device).message() + " (" + rig.Out
            + "fw.hex)");
}

// --- SBL activation of an existing HEX file ---

struct TSblRig {
    // Uses chip 0's form, checks the SBL box, picks pin P15, and adds the label whose caption the
    // refusal messages quote.
    TSblRig()
    {
        SetupForm(Form, 0);
        Form.SetChecked("chkSBL", true);
        Form.SelectItem("comboSBL", "P15");
        Form.AddControl("lblSBL").Caption = "SBL pin";
    }
    // Returns the path of the written copy, or an empty string when activation is refused or
    // fails.
    std::string Run()
    {
        TSblActivationHost host { Form, Prompts, Dialog, Files, [](const std::string& k) { return MsgText(k); } };
        return ActivateSblHex(host);
    }
    TTempFolder Temp { "brenn-sbl-" };
    TFakeConfigForm Form;
    TFakePrompts Prompts { &BuiltInMessageTable() };
    TFakeFileDialog Dialog;
    TFailingFileOps Files;
};

// Activation writes a fw_bsl.hex copy beside the input and leaves the input's bytes unchanged. The
// copy's lines must equal the template patched by HexPatchSblPin, and the last prompt is success.
TEST(SblActivation, WritesTheBslCopyAndLeavesTheInput)
{
    TSblRig rig;
    const std::string file = rig.Temp.FilePath("fw.hex");
    const std::string original = HexJoinLines(MakeCc2530RouterTemplate().Lines);
    TScriptedRunner::WriteFile(file, original);
    rig.Dialog.FAnswers.push_back(file);
    EXPECT_EQ(rig.Run(), rig.Temp.FilePath("fw_bsl.hex"));
    EXPECT_EQ(ReadText(file), original);
    std::vector<std::string> lines = HexSplitLines(ReadText(rig.Temp.FilePath("fw_bsl.hex")));
    std::vector<std::string> want = MakeCc2530RouterTemplate().Lines;
    // Asserted because a false return would leave want unpatched and make the comparison below
    // meaningless.
    ASSERT_TRUE(HexPatchSblPin(want, 0x95));
    EXPECT_EQ(lines, want);
    EXPECT_EQ(rig.Prompts.Calls().back().Key, "MsgSuccess");
}

// Every refusal returns "", shows exactly one error whose text starts with WantText, and leaves no
// copy. Form-level refusals open no dialog (0); the others refuse after one file dialog.
TEST(SblActivation, Refusals)
{
    struct TCase {
        const char* Name;
        std::function<void(TSblRig&, const std::string& file)> Setup;
        std::string Name2; // chosen file name
        std::string WantText;
        int WantDialogs;
    } cases[] = {
        { "SBL unchecked", [](TSblRig& r, const std::string&) { r.Form.SetChecked("chkSBL", false); }, "fw.hex",
            "Invalid value: SBL pin", 0 },
        { "no pin", [](TSblRig& r, const std::string&) { r.Form.SetText("comboSBL", ""); }, "fw.hex",
            "Invalid value: SBL pin", 0 },
        { "binary file", {}, "FW.BIN", "Unknown firmware format.", 1 },
        { "unreadable", [](TSblRig&, const std::string& f) { fs::remove(f); }, "fw.hex",
            "Unable to load firmware: ", 1 },
        { "no signature line",
            [](TSblRig&, const std::string& f) {
                TScriptedRunner::WriteFile(f, HexJoinLines(WithoutSblRecords(MakeBootloaderTemplate().Lines)));
            },
            "fw.hex", MsgText("MsgSblErr"), 1 },
        { "not a HEX file at all",
            [](TSblRig&, const std::string& f) { TScriptedRunner::WriteFile(f, std::string("\0\xFF:10\r\n\n:", 8)); },
            "fw.hex", MsgText("MsgSblErr"), 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSblRig rig;
        const std::string file = rig.Temp.FilePath(c.Name2);
        TScriptedRunner::WriteFile(file, HexJoinLines(MakeCc2530RouterTemplate().Lines));
        // The binary-name case has no setup, and calling an empty std::function would throw.
        if (c.Setup)
            c.Setup(rig, file);
        rig.Dialog.FAnswers.push_back(file);
        EXPECT_EQ(rig.Run(), "");
        EXPECT_EQ(rig.Dialog.FExecuted, c.WantDialogs);
        ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
        EXPECT_EQ(rig.Prompts.Calls()[0].Kind, TMsgKind::Error);
        // Only a prefix is compared, because the load failure adds a system reason after the fixed
        // text.
        EXPECT_EQ(rig.Prompts.Calls()[0].Text.substr(0, c.WantText.size()), c.WantText);
        EXPECT_FALSE(fs::exists(SblCopyName(file)));
    }
}

// Failures say why, in the system's words, and name the file.
TEST(SblActivation, FailuresSayWhy)
{
    const struct {
        const char* Name;
        std::function<void(TSblRig&, const std::string& file)> Setup;
        std::function<std::string(const std::string& file)> Want;
    } cases[] = {
        { "missing file", [](TSblRig&, const std::string& f) { fs::remove(f); },
            [](const std::string& f) {
                return MsgText("MsgFwErr3") + ": "
                    + std::make_error_code(std::errc::no_such_file_or_directory).message() + " (" + f + ")";
            } },
        { "folder",
            [](TSblRig&, const std::string& f) {
                fs::remove(f);
                fs::create_directory(f);
            },
            [](const std::string& f) {
                return MsgText("MsgFwErr3") + ": " + std::make_error_code(std::errc::is_a_directory).message() + " ("
                    + f + ")";
            } },
        { "pipe",
            [](TSblRig&, const std::string& f) {
                fs::remove(f);
                // A FIFO stands where the file was, so the read must be refused by file type
                // instead of blocking on an open.
                ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
            },
            [](const std::string& f) {
                return MsgText("MsgFwErr3") + ": " + MsgText("MsgNotRegularFile") + " (" + f + ")";
            } },
        { "copy not written",
            [](TSblRig& r, const std::string&) {
                // Only the copy's write fails, with EROFS, so the input is read and patched before
                // the error.
                r.Files.FFailWriteNames.insert("fw_bsl.hex");
                r.Files.FFailErrno = EROFS;
            },
            [](const std::string& f) {
                return MsgText("MsgHexErr2") + ": " + std::make_error_code(std::errc::read_only_file_system).message()
                    + " (" + SblCopyName(f) + ")";
            } },
        { "read-only copy",
            [](TSblRig&, const std::string& f) {
                TScriptedRunner::WriteFile(SblCopyName(f), "kept");
                // An existing copy left with owner read permission only makes the overwrite fail
                // with permission denied.
                fs::permissions(SblCopyName(f), fs::perms::owner_read);
            },
            [](const std::string& f) {
                return MsgText("MsgHexErr2") + ": " + std::make_error_code(std::errc::permission_denied).message()
                    + " (" + SblCopyName(f) + ")";
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSblRig rig;
        const std::string file = rig.Temp.FilePath("fw.hex");
        TScriptedRunner::WriteFile(file, HexJoinLines(MakeCc2530RouterTemplate().Lines));
        c.Setup(rig, file);
        rig.Dialog.FAnswers.push_back(file);
        EXPECT_EQ(rig.Run(), "");
        ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
        EXPECT_EQ(rig.Prompts.Calls()[0].Kind, TMsgKind::Error);
        EXPECT_EQ(rig.Prompts.Calls()[0].Text, c.Want(file));
    }
}

// The copy name replaces the last extension with "_bsl.hex": "/a/fw.hex" gives "/a/fw_bsl.hex",
// and "/a/fw" with no extension also gets "_bsl.hex". Dots in folder names are not treated as
// extensions, and "fw.x.HEX" keeps "fw.x", the extension coming out in lower case.
TEST(SblActivation, CopyName)
{
    EXPECT_EQ(SblCopyName("/a/fw.hex"), "/a/fw_bsl.hex");
    EXPECT_EQ(SblCopyName("/a/fw"), "/a/fw_bsl.hex");
    EXPECT_EQ(SblCopyName("/a.b/fw.x.HEX"), "/a.b/fw.x_bsl.hex");
}

} // namespace
