#ifndef BRENN_APP_MAINWINDOW_H
#define BRENN_APP_MAINWINDOW_H

#include "app/PinRow.h"
#include "config/ConfigIssues.h"
#include "config/ConfigWindow.h"
#include "config/ParamEditorTable.h"
#include "config/Tables.h"
#include "support/MsgArray.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class TMessageBox;
class TQtFileDialog;
class TWreg;
class TWtransl;
enum class TSaveButton;

// The main window: the configuration lives in its controls. It builds the board,
// device-type and pin-row controls for the edition, restores and saves them through
// the persistence components, and lets the core read and write them through
// TConfigWindow. Handlers live in files by feature: RowHandlers.cpp,
// BoardHandlers.cpp, ParamEditors.cpp, SettingsStore.cpp, Commands.cpp and
// FormAdapter.cpp (the TConfigForm side).
class TfrmMain : public QMainWindow, public TConfigWindow
{
    Q_OBJECT

public:
    // Builds the window and restores the saved state from IniFileName.
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // See TConfigForm for documentation.
    int ChipIndex() const override;
    int DeviceType() const override;
    int OutputCount() const override { return FOutputCount; }
    int InputCount() const override { return FInputCount; }
    std::string VersionText() const override { return FVersionText; }
    bool HasControl(const std::string& name) const override;
    bool Enabled(const std::string& name) const override;
    void SetEnabled(const std::string& name, bool enabled) override;
    bool Checked(const std::string& name) const override;
    void SetChecked(const std::string& name, bool checked) override;
    std::string Text(const std::string& name) const override;
    void SetText(const std::string& name, const std::string& text) override;
    int ItemIndex(const std::string& name) const override;
    void SetItemIndex(const std::string& name, int index) override;
    std::vector<TComboItem> Items(const std::string& name) const override;
    std::optional<TComboItem> SelectedItem(const std::string& name) const override;
    void SetItems(const std::string& name, const std::vector<TComboItem>& items) override;
    std::string Hint(const std::string& name) const override;
    void SetHint(const std::string& name, const std::string& hint) override;
    bool Visible(const std::string& name) const override;
    std::string Caption(const std::string& name) const override;
    int32_t HelpContext(const std::string& name) const override;
    void SetHelpContext(const std::string& name, int32_t value) override;
    std::optional<TEditorState> Editor(int row, int n) const override;
    void SetEditor(int row, int n, const TEditorState& state) override;
    std::string DisplayImageFile() const override { return FDisplayImageFile; }
    void SetDisplayImageFile(const std::string& path) override { FDisplayImageFile = path; }

    // See TConfigWindow for documentation.
    TConfigIssues& Issues() override { return *FIssues; }
    void BoardChanged() override;
    void RowEnableClicked(int row) override;
    void RebuildRowEditors(int row) override;
    void ResetToDefaults() override;
    void RefreshOptionControls() override;
    void SblClicked() override;
    void SetBulkUpdate(bool on) override;

    // The control of that name (row 0 maps chkOut0/comboOut0 onto the LED row); nullptr when none.
    QWidget* Control(const std::string& name) const;
    // The row's controls; rows outside 0..32 give an empty row.
    const TPinRow& Row(int row) const;
    // Text of a message key in the interface language; the key itself when the table lacks it.
    std::string Msg(const std::string& key) const;
    const TMsgArray& Messages() const { return FMessages; }
    TMessageBox& MessageBox() { return *FMessageBox; }
    TWreg& Wreg1() { return *FWreg1; }
    TWreg& Wreg2() { return *FWreg2; }

    // Row handlers (RowHandlers.cpp). Each runs as its control's user event would.
    void comboOutType1Change(int row);
    void comboPullType1Change(int row);
    // `combo` is a row's pin combo or one of the pin-group combos (Tag -1..-3).
    void comboOut1Change(QComboBox* combo);
    // `fromEnableBox`: the row's enable box was clicked (then the pin is checked again).
    void chkOut1Click(int row, bool fromEnableBox);
    // `sender` is the clicked option box of the row (nullptr when run by code).
    void chkHoldClick(int row, QObject* sender);
    void chkLedClick();
    void ComboParamChange(QComboBox* combo);
    void BindTypeChange(int row);

    // Parameter editors (ParamEditors.cpp).
    void BuildParamEditors(int row);
    TParamEditorContext EditorContext() const;

    // Board, identity and pin-group handlers (BoardHandlers.cpp). `bySender` false is the
    // handler run by code without a sender.
    void comboBoardChange(bool bySender);
    void chkManufacturerIdClick();
    void chkManufacturerNameClick();
    void chkModelIdClick();
    void chkLocationDescriptionClick();
    void chkReportIntClick();
    void chkLinkKeyClick();
    // Applies the PA preset of `tag` (0 without a sender).
    void btnPA_P12_P14Click(int tag);
    // Applies the flash pins "MOSI,MISO,CLK,CS" of a preset's hint.
    void lblExtFlashCfg2Click(const std::string& hint);
    void chkSBLClick();
    // Ctrl + right press on the SBL label counts towards showing the hidden button.
    void lblSBLMouseDown(bool rightWithCtrl);

    // Settings (SettingsStore.cpp).
    // Restores the window from the settings components' file. Returns why the file could not be
    // loaded (locked or read); empty when it was, also when it held nothing.
    std::string LoadSettings(bool newSettings);
    // Saves the parameter items, then the control items; false when either failed.
    bool SaveSettings();

    // Commands (Commands.cpp).
    void btnSaveClick(TSaveButton button);
    void btnReadClick();
    void btnSaveConvClick();
    void pmSaveConvZHA();
    void pmSaveConvDECONZClick();
    void btnSaveIniClick();
    void btnReadIniClick();
    // `silent`: no final message and no page change (the sender-less reset).
    void btnResetClick(bool silent);
    void mLangENClick(const std::string& code);
    void mHelpClick();
    void btnReportDisClick();
    void btnActivateSblHexClick();
    // Picks the device icon file (PNG, JPG or SVG) for edtIcon.
    void btnIconClick();

    // The file dialogs of the commands: dlgOpen (firmware), dlgSave (firmware output),
    // dlgOpen2 / dlgSave2 (settings files and scripts).
    TQtFileDialog& DialogOpen() { return *FDlgOpen; }
    TQtFileDialog& DialogSave() { return *FDlgSave; }
    TQtFileDialog& DialogOpen2() { return *FDlgOpen2; }
    TQtFileDialog& DialogSave2() { return *FDlgSave2; }

    // The pin names of a chip as row 1 lists them (virtual pins last).
    static std::vector<TComboItem> PinItems(int chipIndex, bool withVirtual);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Creation (MainWindow.cpp).
    void FormCreate();
    void BuildMenus();
    QWidget* BuildTopPanel();
    QWidget* BuildMainTab();
    QWidget* BuildExpertTab();
    QWidget* BuildSblTab();
    QWidget* BuildOtaTab();
    QWidget* BuildBottomPanel();
    void FillBoardList();
    void FillDeviceTypeList();
    std::vector<TComboItem> BindCommandItems() const;
    // A caption of the window's design in the interface language.
    std::string DesignText(const std::string& text) const;
    void CreatePinRows(
        QWidget* panel, QGridLayout* grid, int line, int row, int number, const std::vector<TComboItem>& typeList);
    void CreateBindTypeCombo(int row, const std::vector<TComboItem>& bindList);
    void AddRowRegistryItems(int row);
    void FillPinList(int chipIndex);
    void RefreshPinLists(int chipIndex);
    void ApplyChannelCount();
    // Stops the row panels from laying out each control shown (a shown window lays out all
    // rows again for every editor built) and returns the layouts it stopped.
    std::vector<QLayout*> PauseRowLayouts();
    // Starts the layouts again and, in a shown window, lays the rows out once, as the last
    // control shown would have.
    void ResumeRowLayouts(const std::vector<QLayout*>& paused);
    // The row panels lay out once, when it ends, whatever its scope builds or shows.
    class TRowLayoutPause
    {
    public:
        explicit TRowLayoutPause(TfrmMain& window)
            : FWindow(window)
            , FPaused(window.PauseRowLayouts())
        {
        }
        ~TRowLayoutPause() { FWindow.ResumeRowLayouts(FPaused); }
        TRowLayoutPause(const TRowLayoutPause&) = delete;
        TRowLayoutPause& operator=(const TRowLayoutPause&) = delete;

    private:
        TfrmMain& FWindow;
        std::vector<QLayout*> FPaused;
    };
    // The reset's work on the window's controls (Commands.cpp).
    void ResetControls();
    // Fits the window's height to the rows in use; `resizeWindow` false only sets the limits.
    void FitWindowHeight(bool resizeWindow);
    void FitWindowWidth();
    // Column widths of the pin rows and button widths, from the texts in the interface language.
    void FitTranslatedWidths();
    // Cuts a restored width to the screen's and brings the right edge onto the screen.
    void FitWidthToScreen();
    void RegisterControls();
    void Wire();
    std::string ReadBaseFirmwareVersion() const;
    // Runs a handler and reports what it throws in an error box.
    void Guard(const std::function<void()>& handler);

    // Settings helpers (SettingsStore.cpp).
    void SetupPersistence();
    void Wreg2GetValue(const std::string& name, QVariant& value);
    void Wreg2SetValue(const std::string& name, const QVariant& value);
    // The error box of settings not saved at `file`: the file and the reason SettingsSaveFailure
    // gives for `storeError`.
    void ShowSettingsSaveError(const std::string& file, const std::string& storeError);
    // The error box of settings not loaded from `file` at start: the file and the reason.
    void ShowSettingsLoadError(const std::string& file, const std::string& storeError);

    TMsgArray FMessages;
    std::unique_ptr<TMessageBox> FMessageBox;
    // The settings file's items did not reach the window (its load failed): the close keeps the
    // file rather than replace it with defaults. A later successful read of settings clears it.
    bool FSettingsUnread { false };
    std::unique_ptr<TConfigIssues> FIssues;
    TWreg* FWreg1 { nullptr };
    TWreg* FWreg2 { nullptr };
    TWtransl* FWtransl1 { nullptr };
    std::unique_ptr<TQtFileDialog> FDlgOpen;
    std::unique_ptr<TQtFileDialog> FDlgSave;
    std::unique_ptr<TQtFileDialog> FDlgOpen2;
    std::unique_ptr<TQtFileDialog> FDlgSave2;

    std::array<TPinRow, 33> FRows {};
    // By name as the core spells it: the handlers look controls up by name thousands of times
    // per load, and a name needs no conversion here.
    std::unordered_map<std::string, QWidget*> FControls;
    std::vector<TComboItem> FBindItems;

    // Board state cached by the board handler.
    int FChipIndex { -1 };
    int FDeviceType { 0 };
    bool FIsCC26xx { false };
    TChipLimits FChipLimits {};
    int FOutputCount { 0 };
    int FInputCount { 0 };
    std::string FVersionText { "???" };
    std::string FDisplayImageFile;
    int FBulkDepth { 0 };

    // Widgets the handlers reach directly.
    QTabWidget* pcSettings { nullptr };
    QWidget* tsMain { nullptr };
    QWidget* tsExpert { nullptr };
    QWidget* tsSBL { nullptr };
    QWidget* tsOTA { nullptr };
    QScrollArea* sbSettings { nullptr };
    QComboBox* comboBoard { nullptr };
    QComboBox* comboDevType { nullptr };
    QComboBox* comboLedMode { nullptr };
    QCheckBox* chkLedInv { nullptr };
    QGroupBox* gbPaControl { nullptr };
    QGroupBox* gbSBL { nullptr };
    QLabel* lblSBL { nullptr };
    QPushButton* btnActivateSblHex { nullptr };
};

#endif
