#include "SaveBench.h"

#include "config/BuildTestSupport.h"
#include "config/EngineTestSupport.h"
#include "config/FakeConfigForm.h"
#include "config/FirmwareBlocks.h"
#include "config/FirmwareBuild.h"
#include "config/FirmwareFileReader.h"
#include "config/FirmwareSteps.h"
#include "config/HexPatcher.h"
#include "config/Pins.h"
#include "config/SaveCommand.h"
#include "config/Tables.h"
#include "fixtures/TemplateGenerator.h"
#include "support/BlockingProgramRunner.h"
#include "support/FakePrompts.h"
#include "support/FileUtils.h"

#include <filesystem>

namespace
{

namespace fs = std::filesystem;

constexpr int BenchChip = 0; // CC2530: a HEX save runs no tool step
constexpr int BenchDeviceType = DeviceType16Channels; // all 32 rows take part

// Output types with parameter editors and without, taken in turn by the output rows.
constexpr uint8_t OutputTypes[] = { 0, 8, 11, 26, 33, 41, 15, 12 };

// The CC2530's 21 pins, taken in turn by the 32 rows (the save does not check duplicates).
std::string RowPin(int row)
{
    const std::vector<std::string> pins = Cc2530PinNames();
    return pins[size_t(row - 1) % pins.size()];
}

TMsgLookup Messages()
{
    return [](const std::string& key) { return MsgText(key); };
}

} // namespace

TFakeConfigForm Make32RowForm()
{
    TFakeConfigForm form;
    form.FChipIndex = BenchChip;
    form.FDeviceType = BenchDeviceType;
    form.FOutputCount = 16;
    form.FInputCount = 16;
    form.SelectItem("comboBoard", "CC2530");
    form.SelectItem("comboDevType", "16 channels");
    form.SetChecked("chkModelId", true);
    form.SetText("edtModelId", "bench.device");
    form.SetChecked("chkManufacturerName", true);
    form.SetText("edtManufacturerName", "Bench");
    form.SetChecked("chkReportInt", true);
    form.SetText("edtReportInt", "30");
    form.SetChecked("chkOut0", true);
    form.SelectItem("comboOut0", "P11");
    for (int row = 1; row <= 16; ++row) {
        PutRow(form, row, OutputTypes[size_t(row - 1) % std::size(OutputTypes)], CurrentEdition, RowPin(row));
        form.SetChecked(RowName("chkLink", row), row % 2 == 0);
    }
    for (int row = 17; row <= 32; ++row) {
        PutRow(form, row, 0, CurrentEdition, RowPin(row));
        form.SelectItem(RowName("comboPullType", row), "Pull-up", 1);
        form.SetChecked(RowName("chkSwitch", row), row % 3 == 0);
        form.SetChecked(RowName("chkDouble", row), row % 2 == 0);
        TEditorState bind;
        bind.Kind = TEditorKind::Combo;
        bind.DataType = 1;
        bind.Row = uint8_t(row);
        bind.ParamNo = 1;
        bind.Caption = "Bind command";
        bind.Items = { { "Toggle", 1 } };
        bind.ItemIndex = 0;
        bind.HelpContext = 1;
        form.PutEditor(bind);
    }
    return form;
}

TBenchTemplate WriteBenchTemplate(const std::string& folder, size_t fileBytes)
{
    TBenchTemplate t;
    t.NominalBytes = fileBytes;
    t.Folder = folder;
    t.FirmwareDir = folder + "hex/";
    t.OutDir = folder + "out/";
    t.TemplateFile = t.FirmwareDir + FirmwareTemplateName(CurrentEdition, BenchDeviceType, BenchChip);
    std::error_code error;
    fs::create_directories(t.FirmwareDir, error);
    fs::create_directories(t.OutDir, error);

    // A 16-byte data record takes 45 characters with its line end.
    const size_t image = fileBytes / 45 * 16;
    const size_t areas = 2 * MarkerSize + TDeviceConfig::Size + 16 + 2 * MarkerSize + 211;
    const size_t front = image > areas ? (image - areas) * 3 / 4 : 0;
    TTemplateImage templ(0);
    templ.Fill(front)
        .Area(MarkerMainStart, TDeviceConfig::Size, MarkerMainEnd)
        .Fill(16)
        .Area(MarkerDescriptionStart, 211, MarkerDescriptionEnd);
    if (templ.Size() < image)
        templ.Fill(image - templ.Size());
    const std::string text = HexJoinLines(ToIntelHex(templ));
    if (!WriteFileAtomically(t.TemplateFile, text))
        return t;
    t.FileBytes = text.size();
    t.ImageBytes = templ.Size();
    return t;
}

std::string RunSaveCore(TFakeConfigForm& form, const std::string& firmwareDir, const std::string& outFile)
{
    TFakePrompts prompts { &BuiltInMessageTable() };
    prompts.SetDefaultAnswer(TAnswer::Yes);
    TFakeFileDialog dialog;
    dialog.FAnswers = { outFile };
    dialog.FUserIndex = 1; // Intel HEX
    TFileOps files;
    TBlockingProgramRunner runner;
    // The program folder only matters to tool steps, and a HEX save for this chip runs none.
    const std::string appDir = fs::path(firmwareDir).parent_path().parent_path().string() + "/";
    TFirmwareBuild build({ .Form = form,
        .Prompts = prompts,
        .SaveDialog = dialog,
        .Files = files,
        .Msg = Messages(),
        .FirmwareDir = firmwareDir,
        .DescriptionLines = {} });
    TFirmwareSteps steps(runner, files, MakeProgramFolders(appDir));
    TSaveCommand command({ .Form = form,
                             .Prompts = prompts,
                             .SaveDialog = dialog,
                             .Files = files,
                             .Msg = Messages(),
                             .ShowSblPage = {} },
        build, steps);
    const std::optional<TStepCode> code = command.Run(TSaveButton::Save);
    if (code != TStepCode::Ok) {
        const std::string last = prompts.Calls().empty() ? "" : ": " + prompts.Calls().back().Text;
        return "the save did not succeed" + last;
    }

    TFirmwareConfig read;
    if (!ReadFirmwareConfig(command.Output().OutputFile, runner, appDir + "tools/", read))
        return "no record could be read back from " + command.Output().OutputFile;
    if (MakeMainBlock(read.Record) != command.Output().MainBlock)
        return "the record read back differs from the one written";
    return "";
}

std::string RunRead(const std::string& hexFile)
{
    TBlockingProgramRunner runner;
    TFirmwareConfig read;
    if (!ReadFirmwareConfig(hexFile, runner, "", read))
        return "no record could be read from " + hexFile;
    return "";
}
