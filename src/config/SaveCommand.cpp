#include "config/SaveCommand.h"

#include "config/GeneratedText.h"
#include "config/Tables.h"
#include "support/DialogFilter.h"
#include "support/FileUtils.h"
#include "support/WorkFolder.h"

#include <filesystem>

std::vector<std::string> SaveDialogPairs(TSaveButton button, const TMsgLookup& msg)
{
    if (button == TSaveButton::Save)
        return { LookupText(msg, "TxtHex"), "hex", LookupText(msg, "TxtBinFile"), "bin" };
    return { LookupText(msg, "TxtOtaFile"), "zigbee" };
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
        const std::string text
            = LookupText(FHost.Msg, "MsgSblWarn") + "\r\n\r\n" + LookupText(FHost.Msg, "MsgContinueQ");
        if (FHost.Prompts.ShowText(TMsgKind::Warning, text, TMsgButtons::YesNo) != TAnswer::Yes) {
            if (FHost.ShowSblPage)
                FHost.ShowSblPage();
            return std::nullopt;
        }
    }

    // The firmware button merges the firmware with the chip's bootloader image: a missing one
    // is named before anything is asked or written, as a missing template is.
    if (button == TSaveButton::Save && IsChipCC26xx(form.ChipIndex())) {
        const std::string image = BootloaderImagePath(FSteps.Folders(), form.ChipIndex());
        if (!FHost.Files.Exists(image)) {
            FHost.Prompts.ShowText(TMsgKind::Error, LookupText(FHost.Msg, "MsgFwErr1") + " (" + image + ")");
            return std::nullopt;
        }
    }

    // A pass that stopped (No, cancelled, failed) has shown its reason; no step runs then.
    if (!FBuild.BuildFirmware(true, FOutput))
        return std::nullopt;
    FOutput.KeepHex = true;
    const bool written = FBuild.BuildFirmware(false, FOutput);
    FOutput.KeepHex = false;
    if (!written || FOutput.OutputFile.empty())
        return std::nullopt;
    // Work folders and temporary files an interrupted earlier save left here go now.
    RemoveStaleLeftovers(std::filesystem::path(FOutput.OutputFile).parent_path().string());

    if (!NeedsToolStep()) {
        // Nothing to convert: the HEX itself replaces the chosen file.
        const bool saved = FBuild.SaveHex(FOutput);
        std::string().swap(FOutput.HexText);
        if (!saved)
            return std::nullopt;
        FBuild.WriteSummary(FOutput);
        Report(TStepCode::Ok);
        return TStepCode::Ok;
    }

    // Every intermediate file lives in the staged save's private folder; the chosen
    // file is replaced once, when the whole result is ready.
    TStagedSave save(FHost.Files, FOutput.OutputFile);
    std::error_code error;
    const bool staged = save.Stage(FOutput.HexText, &error);
    std::string().swap(FOutput.HexText);
    if (!staged) {
        FHost.Prompts.ShowText(TMsgKind::Error,
            FileFailureText(LookupText(FHost.Msg, "MsgHexErr2"), error ? error.message() : "", FOutput.OutputFile));
        FOutput.OutputFile.clear();
        return std::nullopt;
    }
    FSteps.ForgetToolReason();
    const TStepCode code = RunStep(button, save);
    // The summary describes the file now under the chosen name; when nothing replaced
    // it, the previous file and its summary stay as they were.
    if (save.Published())
        FBuild.WriteSummary(FOutput);
    Report(code);
    return code;
}

bool TSaveCommand::NeedsToolStep() const
{
    return IsChipCC26xx(FHost.Form.ChipIndex()) || FHost.SaveDialog.FilterIndex() == 2;
}

TStepCode TSaveCommand::RunStep(TSaveButton button, TStagedSave& save)
{
    const int chip = FHost.Form.ChipIndex();
    const bool binary = FHost.SaveDialog.FilterIndex() == 2;
    if (!IsChipCC26xx(chip)) {
        TStepCode code = FSteps.ConvertHexToBin(save);
        return code == TStepCode::Ok ? FSteps.Publish(save, TStepCode::BinaryNotRenamed) : code;
    }
    switch (button) {
    case TSaveButton::OtaUpdateCfg: {
        TStepCode code = FSteps.BuildConfigUpdate(save, FOutput, chip);
        return code == TStepCode::Ok ? FSteps.BuildOtaFile(save, FOutput) : code;
    }
    case TSaveButton::OtaUpdate:
        return FSteps.BuildOtaFile(save, FOutput);
    case TSaveButton::Save:
        break;
    }
    TStepCode code = FSteps.BuildOtaFirmware(save, FOutput, chip);
    if (code == TStepCode::Ok && binary)
        code = FSteps.ConvertHexToBin(save);
    if (code != TStepCode::Ok)
        return code;
    return FSteps.Publish(save, binary ? TStepCode::BinaryNotRenamed : TStepCode::SaveFailed);
}

void TSaveCommand::Report(TStepCode code)
{
    if (code == TStepCode::SblFailed)
        FHost.Prompts.ShowMessage(TMsgKind::Error, "MsgSblErr");
    else if (code != TStepCode::Ok) {
        std::string text = LookupText(FHost.Msg, "MsgMakeFailed") + UpperHexText(uint32_t(code) & 0xFF, 2);
        // A file that could not be written is named with the system's reason.
        if (const auto& failure = FSteps.FileFailure(); !failure.File.empty())
            text = FileFailureText(text, failure.Reason, failure.File);
        // A tool that failed says why in its own words.
        if (!FSteps.ToolReason().empty())
            text += "\r\n\r\n" + LookupText(FHost.Msg, "MsgToolSaid") + "\r\n" + FSteps.ToolReason();
        FHost.Prompts.ShowText(TMsgKind::Error, text);
    }
    else
        FHost.Prompts.ShowMessage(TMsgKind::Information, "MsgSuccess");
}
