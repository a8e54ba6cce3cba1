#include "config/SaveCommand.h"

#include "config/GeneratedText.h"
#include "config/Tables.h"
#include "support/DialogFilter.h"

namespace
{

std::string Text(const TMsgLookup& msg, const std::string& key)
{
    return msg ? msg(key) : key;
}

} // namespace

std::vector<std::string> SaveDialogPairs(TSaveButton button, const TMsgLookup& msg)
{
    if (button == TSaveButton::Save)
        return { Text(msg, "TxtHex"), "hex", Text(msg, "TxtBinFile"), "bin" };
    return { Text(msg, "TxtOtaFile"), "zigbee" };
}

TSaveCommand::TSaveCommand(TSaveCommandHost host, TFirmwareBuild& build, TFirmwareSteps& steps)
    : FHost(std::move(host))
    , FBuild(build)
    , FSteps(steps)
{
}

std::optional<TStepCode> TSaveCommand::Run(TSaveButton button)
{
    TConfigForm& form = FHost.Form;
    const int filterIndex = button == TSaveButton::Save ? FHost.SaveDialog.FilterIndex() : 1;
    FHost.SaveDialog.SetFilter(ChooseDialogFilter(SaveDialogPairs(button, FHost.Msg), filterIndex));

    if (IsChipCC26xx(form.ChipIndex()) && (!form.Checked("chkSBL") || form.ItemIndex("comboSBL") < 0)) {
        const std::string text = Text(FHost.Msg, "MsgSblWarn") + "\r\n\r\n" + Text(FHost.Msg, "MsgContinueQ");
        if (FHost.Prompts.ShowText(TMsgKind::Warning, text, TMsgButtons::YesNo) != TAnswer::Yes) {
            if (FHost.ShowSblPage)
                FHost.ShowSblPage();
            return std::nullopt;
        }
    }

    // A pass that stopped (No, cancelled, failed) has shown its reason; no step runs then.
    if (!FBuild.BuildFirmware(true, FOutput))
        return std::nullopt;
    if (!FBuild.BuildFirmware(false, FOutput) || !FHost.Files.Exists(FOutput.OutputFile))
        return std::nullopt;

    TStepCode code = RunStep(button);
    // A failed step has taken the firmware away; its summary must not stay behind alone.
    if (code != TStepCode::Ok && !FOutput.SummaryFile.empty() && !FHost.Files.Exists(FOutput.OutputFile))
        FHost.Files.Remove(FOutput.SummaryFile);
    Report(code);
    return code;
}

TStepCode TSaveCommand::RunStep(TSaveButton button)
{
    const int chip = FHost.Form.ChipIndex();
    const std::string& file = FOutput.OutputFile;
    const bool binary = FHost.SaveDialog.FilterIndex() == 2;
    if (!IsChipCC26xx(chip))
        return binary ? FSteps.ConvertHexToBin(file) : TStepCode::Ok;
    switch (button) {
    case TSaveButton::OtaUpdateCfg: {
        TStepCode code = FSteps.BuildConfigUpdate(file, FOutput, chip);
        return code == TStepCode::Ok ? FSteps.BuildOtaFile(file, FOutput) : code;
    }
    case TSaveButton::OtaUpdate:
        return FSteps.BuildOtaFile(file, FOutput);
    case TSaveButton::Save:
        break;
    }
    TStepCode code = FSteps.BuildOtaFirmware(file, FOutput, chip);
    return code == TStepCode::Ok && binary ? FSteps.ConvertHexToBin(file) : code;
}

void TSaveCommand::Report(TStepCode code)
{
    if (code == TStepCode::SblFailed)
        FHost.Prompts.ShowMessage(TMsgKind::Error, "MsgSblErr");
    else if (code != TStepCode::Ok)
        FHost.Prompts.ShowText(TMsgKind::Error, Text(FHost.Msg, "MsgMakeFailed") + UpperHexText(uint32_t(code) & 0xFF, 2));
    else
        FHost.Prompts.ShowMessage(TMsgKind::Information, "MsgSuccess");
}
