// The window's state in the settings file: the two persistence components, the
// ordered load and the save on close.
#include "app/SettingsStore.h"

#include "app/MainWindow.h"
#include "app/ParamEditor.h"
#include "config/DeviceConfig.h"
#include "config/EditorValue.h"
#include "config/FileOps.h"
#include "config/GeneratedText.h"
#include "config/HexPatcher.h"
#include "config/Pins.h"
#include "config/StartupSettings.h"
#include "platform/FormPlacement.h"
#include "platform/MessageBox.h"
#include "settings/Wreg.h"
#include "support/FileUtils.h"
#include "support/StrUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <array>

namespace
{

// Lines of a text file and the line end they are written back with.
struct TFileLines {
    std::vector<std::string> Lines;
    std::string LineEnd { "\r\n" };
};

std::optional<TFileLines> ReadLines(const std::string& path)
{
    if (!FileExistsNotDir(path))
        return std::nullopt;
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    TFileLines file;
    if (bytes->find("\r\n") == std::string::npos && bytes->find('\n') != std::string::npos)
        file.LineEnd = "\n";
    file.Lines = SplitLines(*bytes);
    return file;
}

bool WriteLines(const std::string& path, const TFileLines& file)
{
    std::string text;
    for (const std::string& line : file.Lines)
        text += line + file.LineEnd;
    return WriteFileAtomically(path, text);
}

// A 16-character identity field without trailing blanks and control characters.
std::string IdentityText(const TDeviceConfig& record, int offset)
{
    std::string text = Latin1ToUtf8(record.Bytes().subspan(size_t(offset + 1), TDeviceConfig::IdentityTextSize));
    while (!text.empty() && uint8_t(text.back()) <= ' ')
        text.pop_back();
    return text;
}

// "Param" p "_" n -> {n, p}; 0 for a part that is no number.
std::pair<int, int> ParamItem(const std::string& name)
{
    const size_t underscore = name.find('_');
    auto number = [](const std::string& text) {
        bool ok = false;
        const int value = QString::fromStdString(text).trimmed().toInt(&ok);
        return ok ? value : 0;
    };
    const int p = number(
        name.size() > 5 ? name.substr(5, underscore == std::string::npos ? std::string::npos : underscore - 5) : "");
    const int n = underscore == std::string::npos ? 0 : number(name.substr(underscore + 1));
    return { n, p };
}

// Selects the item whose code the combo's HelpContext holds; a code no item has selects
// the first item and is reset to 0.
void SelectStoredCode(QComboBox* combo)
{
    if (SelectComboCode(combo, combo->property("HelpContext").toInt()) < 0) {
        combo->setCurrentIndex(0);
        combo->setProperty("HelpContext", 0);
    }
}

} // namespace

bool MigrateIniKeys(const std::string& path)
{
    static constexpr std::array<std::string_view, 6> Prefixes { "Statechk", "Linkchk", "Switchchk", "Holdchk",
        "Doublechk", "Tripplechk" };
    std::optional<TFileLines> file = ReadLines(path);
    if (!file)
        return false;
    int changes = 0;
    for (std::string& line : file->Lines) {
        for (std::string_view prefix : Prefixes) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                line.erase(0, prefix.size());
                ++changes;
                break;
            }
        }
    }
    return changes > 0 && WriteLines(path, *file);
}

bool CleanSavedIni(const std::string& path, bool presets)
{
    static constexpr std::array<std::string_view, 5> PresetPrefixes {
        "Left=", "Top=", "Height=", "Width=", "Language="
    };
    std::optional<TFileLines> file = ReadLines(path);
    if (!file)
        return false;
    const size_t before = file->Lines.size();
    std::erase_if(file->Lines, [presets](const std::string& line) {
        // Only an item saved without a value: a value may itself end in "=" (Base64 data).
        const size_t equals = line.find('=');
        if (equals != std::string::npos && equals + 1 == line.size())
            return true;
        if (presets) {
            for (std::string_view prefix : PresetPrefixes) {
                if (line.compare(0, prefix.size(), prefix) == 0)
                    return true;
            }
        }
        return false;
    });
    return file->Lines.size() != before && WriteLines(path, *file);
}

std::string SettingsFailureReason(const std::string& file, const std::string& storeError)
{
    std::string reason = storeError;
    const size_t named = reason.find(file + ": ");
    if (!file.empty() && named != std::string::npos)
        reason.erase(0, named + file.size() + 2);
    return reason;
}

std::string SettingsSaveFailure(const std::string& file, const std::string& storeError, const TMsgLookup& msg)
{
    if (std::string refusal = ReplaceRefusalText(file, msg); !refusal.empty())
        return refusal;
    return SettingsFailureReason(file, storeError);
}

std::string LinkKeyToHex(std::span<const uint8_t, 16> key)
{
    return BytesToHex(key);
}

void TfrmMain::SetupPersistence()
{
    for (TWreg* wreg : { FWreg1, FWreg2 }) {
        wreg->RegistryRoot = TRegistryRoot::rrHKEY_CURRENT_USER;
        wreg->SecondRegistryRoot = TRegistryRoot::rrHKEY_LOCAL_MACHINE;
        wreg->RegistryPath = "\\Software\\Zorv\\Quillan\\CC2530";
    }
    FWreg1->Components = {
        "Left,Left",
        "Top,Top",
        "Width,Width",
        "Height,Height",
        "comboBoard.ItemIndex,Board",
        "comboDevType.ItemIndex,Device type",
        "chkLed.Checked,LED active",
        "chkLedInv.Checked,LED inverted",
        "comboLed.Hint,Pin LED",
        "comboLedMode.ItemIndex,LED mode",
        "chkManufacturerId.Checked,Expert\\ManufacturerIdEn",
        "edtManufacturerId.Value,Expert\\ManufacturerId",
        "chkManufacturerName.Checked,Expert\\ManufacturerNameEn",
        "edtManufacturerName.Text,Expert\\ManufacturerName",
        "chkModelId.Checked,Expert\\ModelIdEn",
        "edtModelId.Text,Expert\\ModelId",
        "chkIcon.Checked,Expert\\Icon enabled",
        "edtIcon.Text,Expert\\Icon",
        "chkLocationDescription.Checked,Expert\\LocationDescriptionEn",
        "edtLocationDescription.Text,Expert\\LocationDescription",
        "chkLinkKey.Checked,Expert\\LinkKeyEn",
        "edtLinkKey.Text,Expert\\LinkKey",
        "chkReportInt.Checked,Expert\\ReportIntEn",
        "edtReportInt.Value,Expert\\ReportInt",
        "chkDisableReportCfg.Checked,Expert\\Disable report interval config",
        "chkDateCode.Checked,Expert\\DateCode",
        "chkWatchDog.Checked,Expert\\WatchDog",
        "chkPsmWaitCmd.Checked,Expert\\PSM mode wait commands",
        "chkPsmNetPoll.Checked,Expert\\PSM mode net poll enabled",
        "edtPsmNetPoll.Value,Expert\\PSM mode net poll interval",
        "chkDisablePowerReset.Checked,Expert\\Disable reset",
        "chkDisablePeriodicOnOffReport.Checked,Expert\\Disable periodic on-off report",
        "comboPA_TX_EN.Hint,PA\\TX EN",
        "comboPA_RX_EN.Hint,PA\\RX EN",
        "chkSBL.Checked,Expert\\SBL\\Enabled",
        "comboSBL.Hint,Expert\\SBL\\Pin",
        "comboFlashMOSI.Hint,Expert\\OTA\\MOSI",
        "comboFlashMISO.Hint,Expert\\OTA\\MISO",
        "comboFlashCLK.Hint,Expert\\OTA\\CLK",
        "comboFlashCS.Hint,Expert\\OTA\\CS",
    };
    FWreg2->Components.clear();
    FWreg2->BeforeProcessItem
        = [](TWreg*, const std::string& name, int, bool& process, bool& isVirtual, TTypeKind& type) {
              process = true;
              isVirtual = name.compare(0, 5, "Param") == 0;
              type = TTypeKind::tkString;
          };
    FWreg2->GetValue = [this](TWreg*, const std::string& name, int, QVariant& value) { Wreg2GetValue(name, value); };
    FWreg2->SetValue
        = [this](TWreg*, const std::string& name, int, const QVariant& value) { Wreg2SetValue(name, value); };
}

void TfrmMain::Wreg2GetValue(const std::string& name, QVariant& value)
{
    const auto [n, p] = ParamItem(name);
    value = QString::fromStdString(GetRowParam(*this, n, p));
}

void TfrmMain::Wreg2SetValue(const std::string& name, const QVariant& value)
{
    const auto [n, p] = ParamItem(name);
    SetRowParam(*this, n, p, value.toString().toStdString());
}

std::string TfrmMain::LoadSettings(bool newSettings)
{
    // The first load that failed says why; loads that merely found nothing are no failure.
    std::string failure;
    auto load = [&failure, this](TWreg* wreg) {
        if (!wreg->Load(this) && failure.empty())
            failure = wreg->LastError();
    };
    // A stored position beyond the list leaves no selection: the first item serves.
    auto selectFirstWhenNone = [this] {
        for (QComboBox* combo : { comboBoard, comboDevType }) {
            if (combo->currentIndex() < 0)
                combo->setCurrentIndex(0);
        }
    };
    FIssues->ClearNotes();
    const TDeviceConfig defaults = TDeviceConfig::WithDefaults();
    qobject_cast<QSpinBox*>(Control("edtManufacturerId"))->setValue(defaults.U16(TDeviceConfig::ManufacturerId));
    SetText("edtManufacturerName", IdentityText(defaults, TDeviceConfig::ManufacturerName));
    SetText("edtModelId", IdentityText(defaults, TDeviceConfig::ModelId));
    SetText("edtLocationDescription", IdentityText(defaults, TDeviceConfig::LocationDescription));
    SetText("edtLinkKey", LinkKeyToHex(defaults.Bytes().subspan<TDeviceConfig::NetworkKey, 16>()));
    for (const char* name : { "chkManufacturerName", "chkModelId", "chkLocationDescription" })
        SetHint(name, Hint("chkManufacturerId"));

    FIssues->SetLoading(true);
    try {
        for (TPinRow& r : FRows) {
            r.Enable->setChecked(false);
            r.Pin->setCurrentIndex(-1);
        }
        if (!newSettings)
            MigrateIniKeys(FWreg1->INIFile);
        load(FWreg1);
        selectFirstWhenNone();
        comboBoardChange(false);
        // The second load sets the stored positions again.
        load(FWreg1);
        selectFirstWhenNone();

        // Every output row's editors are built below: in a shown window the rows are laid out
        // once, after the last, instead of once for each editor shown.
        const TRowLayoutPause pause(*this);
        // Selections follow the persisted pin names and codes.
        for (const char* name : { "comboPA_TX_EN", "comboPA_RX_EN" })
            SetText(name, Hint(name));
        for (int row = 0; row <= 32; ++row) {
            TPinRow& r = FRows[size_t(row)];
            const QString pin = r.Pin->property("Hint").toString();
            if (!pin.isEmpty())
                r.Pin->setCurrentIndex(r.Pin->findText(pin));
            for (QComboBox* combo : { r.Type, r.Pull }) {
                if (combo)
                    SelectStoredCode(combo);
            }
        }
        for (int row = 0; row <= 32; ++row) {
            chkOut1Click(row, true);
            if (row >= 1 && row <= FOutputCount)
                comboOutType1Change(row);
            if (row > 16) {
                if (auto* bind = qobject_cast<QComboBox*>(FRows[size_t(row)].Editors[1]))
                    SelectStoredCode(bind);
            }
        }
        for (int row = 0; row <= 32; ++row)
            chkOut1Click(row, true);
    } catch (...) {
        FIssues->SetLoading(false);
        throw;
    }
    FIssues->SetLoading(false);
    // The parameters first: the window behind the notes box shows what was read.
    load(FWreg2);
    FIssues->ShowNotes();
    EnsureFormSize(this, 100, 50, int(TFormPosition::ScreenCenter));
    FitWidthToScreen();
    RefreshOptionControls();
    return failure;
}

bool TfrmMain::SaveSettings()
{
    const bool parameters = FWreg2->Save(this);
    const bool controls = FWreg1->Save(this);
    return parameters && controls;
}

void TfrmMain::ShowSettingsSaveError(const std::string& file, const std::string& storeError)
{
    const std::string reason
        = SettingsSaveFailure(file, storeError, [this](const std::string& key) { return Msg(key); });
    FMessageBox->ShowMessage(TMsgKind::Error, "MsgIniSaveErr", { file, reason });
}

void TfrmMain::ShowSettingsLoadError(const std::string& file, const std::string& storeError)
{
    FMessageBox->ShowMessage(TMsgKind::Error, "MsgIniLoadErr", { file, SettingsFailureReason(file, storeError) });
}
