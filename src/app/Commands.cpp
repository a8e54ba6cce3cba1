// The window's commands: firmware save and read, host-script exports, settings files,
// reset, language and help.
#include "app/MainWindow.h"

#include "app/ParamEditor.h"
#include "app/QtFileDialog.h"
#include "app/SettingsStore.h"
#include "config/ApplyConfig.h"
#include "config/FileOps.h"
#include "config/FirmwareBuild.h"
#include "config/FirmwareFileReader.h"
#include "config/FirmwareSteps.h"
#include "config/SaveCommand.h"
#include "config/SblActivation.h"
#include "config/StartupSettings.h"
#include "config/ValidationRules.h"
#include "config/WindowBuildValidation.h"
#include "platform/IniFileLock.h"
#include "platform/MessageBox.h"
#include "platform/QtProgramRunner.h"
#include "settings/ShellOpener.h"
#include "scripts/Base64.h"
#include "scripts/ExportScripts.h"
#include "scripts/ExportWalk.h"
#include "settings/Wreg.h"
#include "support/BigIniFile.h"
#include "support/DialogFilter.h"
#include "support/FileUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>

#include <filesystem>

namespace
{

// The help page ships beside the program.
const char* const HelpPage = "Brenn-help.html";

// Runs `action` with both settings stores pointed at `file`, then points them back to
// the first one's file, also when `action` throws.
template <typename TAction>
void WithSettingsFile(TWreg& controls, TWreg& parameters, const std::string& file, TAction&& action)
{
    const std::string previous = controls.INIFile;
    controls.INIFile = file;
    parameters.INIFile = file;
    try {
        action();
    } catch (...) {
        controls.INIFile = previous;
        parameters.INIFile = previous;
        throw;
    }
    controls.INIFile = previous;
    parameters.INIFile = previous;
}

// True, after saying so, while a tool of another command runs: two commands would share
// the output fields and delete each other's files.
bool RefusedWhileToolRuns(TMessageBox& messageBox)
{
    if (!TQtProgramRunner::IsBusy())
        return false;
    messageBox.ShowMessage(TMsgKind::Warning, "MsgToolBusy");
    return true;
}

// Why a settings file cannot be read; empty when it can. A file that is missing by now
// counts too: reading it would only reset the window.
std::string SettingsFileReadError(const std::string& file, const TMsgLookup& msg)
{
    std::error_code error;
    if (ReadFileBytes(file, &error))
        return {};
    return ReadFailureReason(error ? error : std::make_error_code(std::errc::io_error), msg);
}

} // namespace

void TfrmMain::btnSaveClick(TSaveButton button)
{
    if (RefusedWhileToolRuns(*FMessageBox))
        return;
    const TMsgLookup msg = [this](const std::string& key) { return Msg(key); };
    const TProgramFolders folders = MakeProgramFolders(AppDir);
    TFileOps files;
    TQtProgramRunner runner;
    TWindowBuildValidation validation(*this);
    TFirmwareBuildHost buildHost { *this, *FMessageBox, *FDlgSave, files, msg, folders.FirmwareDir };
    buildHost.Validation = &validation;
    buildHost.DescriptionLines = [msg](const TConfigForm& form) {
        return Z2MDescriptionLines(form, ExposeContextFromForm(form, CurrentEdition), msg);
    };
    TFirmwareBuild build(buildHost);
    TFirmwareSteps steps(runner, files, folders);
    TSaveCommandHost host { *this, *FMessageBox, *FDlgSave, files, msg,
        [this] { pcSettings->setCurrentWidget(tsSBL); } };
    TSaveCommand command(host, build, steps);
    command.Run(button);
}

void TfrmMain::btnReadClick()
{
    if (RefusedWhileToolRuns(*FMessageBox))
        return;
    FDlgOpen->SetFilter(
        ChooseDialogFilter({ Msg("TxtHex"), "hex", Msg("TxtBinFile"), "bin" }, FDlgOpen->FilterIndex()));
    const std::optional<std::string> file = FDlgOpen->Execute();
    if (!file)
        return;
    TQtProgramRunner runner;
    if (ReadConfigIntoWindow(*this, *file, runner, MakeProgramFolders(AppDir).ToolsDir))
        pcSettings->setCurrentWidget(tsMain);
}

namespace
{

enum class THost { Z2M, Zha, Deconz };

} // namespace

// One export command: model-ID check, file dialog, assembly and save.
static void RunExport(TfrmMain& window, THost hostKind)
{
    if (IsModelIdRefused(window)) {
        window.SetChecked("chkModelId", true);
        window.chkModelIdClick();
        window.MessageBox().ShowMessage(TMsgKind::Warning, "MsgUniqId");
        if (QWidget* edit = window.Control("edtModelId"))
            edit->setFocus();
        return;
    }
    const bool strict = hostKind == THost::Zha;
    const std::string extension = hostKind == THost::Zha ? "py" : hostKind == THost::Deconz ? "json" : "js";
    const std::string typeKey = hostKind == THost::Zha ? "TxtPython" : hostKind == THost::Deconz ? "TxtJson" : "TxtJs";
    TQtFileDialog& dialog = window.DialogSave2();
    dialog.SetFilter(ChooseDialogFilter({ window.Msg(typeKey), extension }, 1));
    const std::filesystem::path previous(dialog.FileName());
    std::string folder = previous.has_parent_path() ? previous.parent_path().string() + "/" : std::string();
    dialog.SetFileName(folder + ConverterFileName(window.Text("edtModelId"), extension, strict));
    const std::optional<std::string> chosen = dialog.Execute();
    if (!chosen)
        return;
    // A link at the chosen name is followed once, here: the script goes to the file it names
    // and the link stays.
    const std::string file = ResolveChosenFile(*chosen);
    const TMsgLookup msg = [&window](const std::string& key) { return window.Msg(key); };
    const TExposeContext context = ExposeContextFromForm(window, CurrentEdition);
    const std::string converters = MakeProgramFolders(AppDir).AppDir + "converters/";
    std::string text;
    std::optional<TScriptError> error;
    switch (hostKind) {
    case THost::Z2M:
        error = BuildZ2MScript(window, context, converters + "zigbee2mqtt/", msg, text);
        break;
    case THost::Zha:
        error = BuildZhaScript(window, context, converters + "zha/", msg, text);
        break;
    case THost::Deconz:
        error = BuildDeconzScript(window, context, converters + "deconz/", msg, text);
        break;
    }
    if (!error)
        error = SaveScriptFile(file, text);
    if (error) {
        const std::string reason = error->ReasonKey.empty() ? error->Reason : window.Msg(error->ReasonKey);
        window.MessageBox().ShowText(TMsgKind::Error, FileFailureText(window.Msg(error->Key), reason, error->Path));
        return;
    }
    window.MessageBox().ShowMessage(TMsgKind::Information, "MsgSuccess");
}

void TfrmMain::btnSaveConvClick()
{
    RunExport(*this, THost::Z2M);
}

void TfrmMain::pmSaveConvZHA()
{
    RunExport(*this, THost::Zha);
}

void TfrmMain::pmSaveConvDECONZClick()
{
    RunExport(*this, THost::Deconz);
}

void TfrmMain::btnSaveIniClick()
{
    FDlgSave2->SetFilter(ChooseDialogFilter({ Msg("TxtIni"), "ini" }, 1));
    const std::optional<std::string> chosen = FDlgSave2->Execute();
    if (!chosen)
        return;
    const TMsgLookup msg = [this](const std::string& key) { return Msg(key); };
    // A link at the chosen name is followed once, here: the save and the clean-up write the file
    // it names, so the link stays and keeps naming the saved settings.
    const std::string file = ResolveChosenFile(*chosen);
    // A folder, pipe, device or read-only file there is refused before anything is written.
    if (const std::string refusal = ReplaceRefusalText(file, msg); !refusal.empty()) {
        FMessageBox->ShowMessage(TMsgKind::Error, "MsgIniSaveErr", { file, refusal });
        return;
    }
    const TWreg* failed = nullptr;
    WithSettingsFile(*FWreg1, *FWreg2, file, [&] {
        if (!FWreg1->Save(this))
            failed = FWreg1;
        else if (!FWreg2->Save(this))
            failed = FWreg2;
    });
    // A failed write is reported, with the file and the reason, instead of passing silently.
    if (failed) {
        ShowSettingsSaveError(file, failed->LastError());
        return;
    }
    CleanSavedIni(file, chosen->find("presets") != std::string::npos);
}

void TfrmMain::btnReadIniClick()
{
    FDlgOpen2->SetFilter(ChooseDialogFilter({ Msg("TxtIni"), "ini" }, 1));
    const std::optional<std::string> chosen = FDlgOpen2->Execute();
    if (!chosen)
        return;
    // Loading rewrites old keys in the file: a link at the chosen name is followed once, here,
    // so that the rewrite reaches the file it names and the link stays.
    const std::string file = ResolveChosenFile(*chosen);
    // Read, then locked, read and found to hold settings of ours, all before the reset: a window
    // reset for a file that then cannot be read or loads nothing would be saved over the
    // settings file at the next close.
    std::string refusal = SettingsFileReadError(file, [this](const std::string& key) { return Msg(key); });
    if (refusal.empty()) {
        WithSettingsFile(*FWreg1, *FWreg2, file, [&] {
            for (TWreg* wreg : { FWreg1, FWreg2 }) {
                const std::optional<bool> stored = wreg->StoresAnyItem();
                if (!stored) {
                    refusal = SettingsFailureReason(file, wreg->LastError());
                    return;
                }
                if (*stored)
                    return;
            }
            refusal = Msg("MsgIniNoSettings");
        });
    }
    if (refusal.empty()) {
        btnResetClick(true);
        WithSettingsFile(*FWreg1, *FWreg2, file, [&] { refusal = SettingsFailureReason(file, LoadSettings(false)); });
        // Loaded: the window holds settings the user chose, which the close saves. Reset but not
        // loaded (the file changed in between): the close keeps the settings file.
        FSettingsUnread = !refusal.empty();
    }
    if (!refusal.empty())
        FMessageBox->ShowText(TMsgKind::Error, Msg("MsgReadErr") + "\n" + file + ": " + refusal);
}

void TfrmMain::btnResetClick(bool silent)
{
    {
        // Every output row's editors are rebuilt: the rows are laid out once, at the end.
        const TRowLayoutPause pause(*this);
        ResetControls();
    }
    if (!silent) {
        pcSettings->setCurrentWidget(tsMain);
        FMessageBox->ShowMessage(TMsgKind::Information, "MsgSuccess");
    }
}

void TfrmMain::ResetControls()
{
    ApplyConfigToForm(*this, DefaultResetRecord(), nullptr, nullptr);
    // The record's first board runs the amplifier preset, which picks pins nobody chose: the
    // amplifier pins stay unset, as at a fresh start, so that a CC26xx board chosen later, or
    // read from a settings file that names none, gets the chip's own.
    for (const char* combo : { "comboPA_TX_EN", "comboPA_RX_EN" }) {
        SetItemIndex(combo, -1);
        SetHint(combo, "");
    }
    chkLedInv->setChecked(false);
    for (int row = 1; row <= 32; ++row) {
        TPinRow& r = FRows[size_t(row)];
        r.Pin->setProperty("Hint", QString());
        r.Type->setCurrentIndex(0);
        comboOutType1Change(row);
        r.Pull->setCurrentIndex(0);
        comboPullType1Change(row);
        for (QCheckBox* box : { r.Inv, r.Switch, r.Link, r.Hold, r.Double, r.Triple }) {
            if (box)
                box->setChecked(false);
        }
        if (row > 16) {
            if (auto* bind = qobject_cast<QComboBox*>(r.Editors[1])) {
                bind->setCurrentIndex(0);
                BindTypeChange(row);
            }
        }
    }
    SetChecked("chkSBL", false);
    SetChecked("chkIcon", false);
    SetText("edtIcon", "");
    chkModelIdClick();
}

void TfrmMain::ResetToDefaults()
{
    btnResetClick(true);
}

void TfrmMain::mLangENClick(const std::string& code)
{
    const TMsgLookup msg = [this](const std::string& key) { return Msg(key); };
    std::error_code error = std::make_error_code(std::errc::io_error);
    std::string readFailure;
    std::string lockError;
    bool written = false;
    {
        // Under the settings file's lock, as every save of the window: another instance's save
        // between this read and this write would otherwise be lost. The lock goes before any box,
        // so that no other instance waits for it while the box waits for the user.
        TIniFileLock lock(IniFileName);
        if (!lock.Enter()) {
            lockError = lock.Error();
        } else {
            try {
                TBigIniFile ini(IniFileName);
                if (ini.LoadError()) {
                    readFailure = ReadFailureReason(ini.LoadError(), msg);
                } else {
                    ini.WriteText("Common", "Language", code);
                    written = ini.UpdateFile(&error);
                }
                // Said below; the engine does not try again when it goes.
                ini.SetModified(false);
            } catch (...) {
            }
        }
    }
    // A settings file that is there but cannot be read is named for that, as at start: that it
    // cannot be written either says less.
    if (!lockError.empty() && FileExistsNotDir(IniFileName))
        readFailure = SettingsFileReadError(IniFileName, msg);
    if (!readFailure.empty()) {
        ShowSettingsLoadError(IniFileName, readFailure);
        return;
    }
    if (!lockError.empty()) {
        ShowSettingsSaveError(IniFileName, lockError);
        return;
    }
    // A choice that was not stored would not take effect at the restart: say why instead.
    if (!written) {
        ShowSettingsSaveError(IniFileName, ReadFailureReason(error, msg));
        return;
    }
    FMessageBox->ShowText(TMsgKind::Information, "Please, restart the program.");
}

void TfrmMain::mHelpClick()
{
    ShellOpen(QString::fromLatin1(HelpPage), QString(), ShellOpenFromAppDir);
}

void TfrmMain::btnReportDisClick()
{
    SetChecked("chkReportInt", true);
    SetText("edtReportInt", "0");
    chkReportIntClick();
}

void TfrmMain::btnActivateSblHexClick()
{
    TFileOps files;
    TSblActivationHost host { *this, *FMessageBox, *FDlgOpen, files,
        [this](const std::string& key) { return Msg(key); } };
    ActivateSblHex(host);
}

void TfrmMain::btnIconClick()
{
    FDlgOpen2->SetFilter(ChooseDialogFilter({ "PNG", "png", "JPG", "jpg", "SVG", "svg" }, 1));
    const std::string current = Text("edtIcon");
    FDlgOpen2->SetFileName(current.rfind("data:", 0) == 0 ? std::string() : current);
    // The field takes the picture itself as a data URI, so the converter carries it
    // without the file; a file that cannot become one stays as its name.
    if (const std::optional<std::string> file = FDlgOpen2->Execute()) {
        const std::string uri = IconDataUri(*file);
        SetText("edtIcon", uri.empty() ? *file : uri);
    }
}
