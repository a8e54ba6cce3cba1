#include "app/MainWindow.h"

#include "app/MsgComponent.h"
#include "app/ParamEditor.h"
#include "app/QtFileDialog.h"
#include "app/QtTranslations.h"
#include "app/SettingsStore.h"
#include "config/ConfigReader.h"
#include "config/DeviceConfig.h"
#include "config/FirmwareFileReader.h"
#include "config/FirmwareSteps.h"
#include "config/GeneratedText.h"
#include "config/PeripheralCatalogue.h"
#include "config/SaveCommand.h"
#include "config/StartupSettings.h"
#include "platform/FormPlacement.h"
#include "platform/MessageBox.h"
#include "platform/QenTimerEx.h"
#include "platform/QtProgramRunner.h"
#include "settings/QenArrowButton.h"
#include "settings/QenMenuItem.h"
#include "settings/ShellLink.h"
#include "settings/Wreg.h"
#include "settings/Wtransl.h"
#include "support/BuiltInMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

// The texts of the fifth input box, kept for the input-row handlers.
std::string TrippleCaption;
std::string TrippleHint;
std::string ToggleCaption;
std::string ToggleHint;

namespace
{

const TPinRow EmptyRow {};

QCheckBox* NamedCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QComboBox* NamedCombo(QWidget* parent, const char* name, int tag = 0)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setProperty("Tag", tag);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

QLineEdit* NamedEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QSpinBox* NamedSpin(QWidget* parent, const char* name, int minValue, int maxValue)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(minValue, maxValue);
    return spin;
}

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QStringList ItemTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A pin-preset link: drawn as a link, underlined under the mouse; the window replaces its click.
TShellLink* PresetLink(QWidget* parent, const char* name, const QString& caption)
{
    auto* link = new TShellLink(parent);
    link->setObjectName(QString::fromLatin1(name));
    link->setText(caption);
    link->setForegroundRole(QPalette::Link);
    QFont focus = link->font();
    focus.setUnderline(true);
    link->SetFocusFont(focus);
    return link;
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    LoadBuiltInMessages(FMessages);
    FMessageBox = std::make_unique<TMessageBox>(FMessages, this);
    FIssues = std::make_unique<TConfigIssues>(*FMessageBox, FMessages);
    FDlgOpen = std::make_unique<TQtFileDialog>(this, false);
    FDlgSave = std::make_unique<TQtFileDialog>(this, true);
    FDlgOpen2 = std::make_unique<TQtFileDialog>(this, false);
    FDlgSave2 = std::make_unique<TQtFileDialog>(this, true);
    FormCreate();
    // An error in a timer's handler is shown like any other error of the program. A second
    // error while that box is open is only logged, so a fast timer cannot stack boxes.
    TqenTimerEx::SetErrorReporter([this](const std::string& text) {
        static bool showing = false;
        if (showing) {
            qCritical("%s", text.c_str());
            return;
        }
        const QScopedValueRollback<bool> shown(showing, true);
        FMessageBox->ShowText(TMsgKind::Error, text);
    });
}

TfrmMain::~TfrmMain()
{
    TqenTimerEx::SetErrorReporter(nullptr);
}

std::string TfrmMain::Msg(const std::string& key) const
{
    return FMessages.HasKey(key) ? FMessages.GetMessageText(key) : key;
}

const TPinRow& TfrmMain::Row(int row) const
{
    return row >= 0 && row <= 32 ? FRows[size_t(row)] : EmptyRow;
}

std::vector<TComboItem> TfrmMain::PinItems(int chipIndex, bool withVirtual)
{
    std::vector<TComboItem> items;
    auto add = [&](int port, int from, int to, int64_t object) {
        for (int i = from; i <= to; ++i)
            items.push_back({ "P" + std::to_string(port) + std::to_string(i), object });
    };
    if (IsChipCC26xx(chipIndex)) {
        for (int i = 0; i <= 30; ++i)
            items.push_back({ (i < 10 ? "P0" : "P") + std::to_string(i), 0 });
        if (withVirtual)
            add(4, 0, 9, 1);
    } else {
        add(0, 0, 7, 0);
        add(1, 0, 7, 0);
        add(2, 0, 4, 0);
        if (withVirtual)
            add(3, 0, 7, 1);
    }
    return items;
}

std::string TfrmMain::DesignText(const std::string& text) const
{
    // Captions numbered per row are made from a translated word, as the row template
    // was translated before the rows were cloned from it.
    std::string translated = text;
    if (FWtransl1)
        FWtransl1->Translate(LanguageCode, nullptr, &translated, "EN");
    return translated;
}

std::vector<TComboItem> TfrmMain::BindCommandItems() const
{
    const std::string level = Msg("TxtLinkedIn0") + " ";
    const std::string scene = Msg("TxtRecallScene") + " ";
    const std::string dimmer = Msg("TxtDimmer");
    // Recall scene 4 and 5 and the dimmer take codes 10, 11 and 12, so that every
    // command keeps a code of its own and a stored code shows its own command.
    return {
        { Msg("TxtOn") + "/" + Msg("TxtOff"), 0 },
        { Msg("TxtToggleC"), 1 },
        { level + Msg("TxtUp"), 2 },
        { level + Msg("TxtDown"), 3 },
        { level + Msg("TxtUp") + " " + Msg("TxtWithOff"), 4 },
        { level + Msg("TxtDown") + " " + Msg("TxtWithOff"), 5 },
        { scene + "0", 6 },
        { scene + "1", 7 },
        { scene + "2", 8 },
        { scene + "3", 9 },
        { scene + "4", 10 },
        { scene + "5", 11 },
        { dimmer, 12 },
        { dimmer + " (" + Msg("TxtDimmerHue") + ")", 13 },
        { dimmer + " (" + Msg("TxtDimmerSat") + ")", 14 },
        { dimmer + " (" + Msg("TxtDimmerColTemp") + ")", 15 },
        { Msg("TxtIas"), 32 },
    };
}

void TfrmMain::FillBoardList()
{
    const std::string pa = Msg("TxtConfigPAPins");
    const std::string noOsc = Msg("TxtNoOsc");
    const std::array<std::string, ChipCount> captions {
        "CC2530",
        "CC2530 + CC2590",
        "CC2530 + CC2591",
        "CC2530 + CC2592",
        "CC2530 + RFX2401 (" + pa + ")",
        "CC2530 (" + noOsc + ", " + Msg("TxtLikeCC2531") + ")",
        "CC2530 + RFX2401 (" + noOsc + ", " + pa + ")",
        "CC2652R1",
        "CC2652RB",
        "CC2652P/CC1352P2",
        "CC2652P7/CC1352P7",
        "CC2651R3/CC1351R3",
    };
    std::vector<TComboItem> items;
    const bool cc26OnlyPlusOne = CurrentEdition == EditionFlower || CurrentEdition == EditionKeypad;
    for (int chip = 0; chip < ChipCount; ++chip) {
        if (!cc26OnlyPlusOne || chip == 0 || IsChipCC26xx(chip))
            items.push_back({ captions[size_t(chip)], chip });
    }
    SetComboItems(comboBoard, items);
}

void TfrmMain::FillDeviceTypeList()
{
    const std::array<const char*, 4> keys { "TxtRouter", "TxtEndDev", "Txt16ch", "TxtPSM" };
    std::vector<TComboItem> items;
    for (int type = 0; type < 4; ++type) {
        const bool offered = CurrentEdition == EditionLed ? (type == 1 || type == 2)
            : CurrentEdition >= EditionFlower             ? type == 3
                                                          : true;
        if (offered)
            items.push_back({ Msg(keys[size_t(type)]), type });
    }
    SetComboItems(comboDevType, items);
}

QWidget* TfrmMain::BuildTopPanel()
{
    auto* panTop = new QWidget(this);
    panTop->setObjectName(QStringLiteral("panTop"));
    auto* layout = new QHBoxLayout(panTop);
    layout->addWidget(NamedLabel(panTop, "lblBoardType", QStringLiteral("Board")));
    comboBoard = NamedCombo(panTop, "comboBoard");
    layout->addWidget(comboBoard);
    layout->addWidget(NamedLabel(panTop, "lblDevType", QStringLiteral("Device type")));
    comboDevType = NamedCombo(panTop, "comboDevType");
    layout->addWidget(comboDevType);
    layout->addStretch(1);
    return panTop;
}

void TfrmMain::CreatePinRows(
    QWidget* panel, QGridLayout* grid, int line, int row, int number, const std::vector<TComboItem>& typeList)
{
    TPinRow r = CreatePinRow(panel, grid, line, row);
    const bool input = row > 16;
    r.Enable->setText(Q(DesignText(input ? "Input" : "Output") + " " + std::to_string(number)));
    SetComboItems(r.Type, typeList);
    r.Type->setCurrentIndex(0);
    SetComboItems(r.Pull, PullTypeItems());
    r.Pull->setCurrentIndex(0);
    r.Inv->setText(QStringLiteral("Inversed"));
    FRows[size_t(row)] = r;
    AddRowRegistryItems(row);
}

void TfrmMain::AddRowRegistryItems(int row)
{
    const std::string n = std::to_string(row);
    auto& lines = FWreg1->Components;
    lines.push_back("chkOut" + n + ".Checked,Pin active " + n);
    lines.push_back("comboOut" + n + ".Hint,Pin No " + n);
    lines.push_back("comboOutType" + n + ".HelpContext,Pin Type " + n);
    lines.push_back("comboPullType" + n + ".HelpContext,Pull Type " + n);
    lines.push_back("chkInv" + n + ".Checked,Pin inversed " + n);
    // The option boxes keep the value names "State_3", "Link_19", "Switch_19", ...
    const TPinRow& r = FRows[size_t(row)];
    auto box = [&](QCheckBox* b, const char* label) {
        if (b)
            lines.push_back(b->objectName().toStdString() + ".Checked," + label + "_" + n);
    };
    box(r.Link, row <= 16 ? "State" : "Link");
    box(r.Switch, "Switch");
    box(r.Hold, "Hold");
    box(r.Double, "Double");
    box(r.Triple, "Tripple");
}

void TfrmMain::CreateBindTypeCombo(int row, const std::vector<TComboItem>& bindList)
{
    TPinRow& r = FRows[size_t(row)];
    QWidget* holder = r.Slots[1];
    auto* label = new QLabel(Q(Msg("TxtBindCommand")), holder);
    label->setObjectName(QStringLiteral("lblBindType%1").arg(row));
    TEditorState state;
    state.Kind = TEditorKind::Combo;
    state.DataType = 1;
    state.Row = uint8_t(row);
    state.ParamNo = 1;
    state.Items = bindList;
    state.ItemIndex = 0;
    state.Caption = Msg("TxtBindCommand");
    QWidget* combo = CreateEditorWidget(state, holder);
    combo->setObjectName(QStringLiteral("comboBindType%1").arg(row));
    // Shown before it holds them: showing lays out what a slot holds, measuring the whole list,
    // and the rows are laid out again anyway.
    holder->setHidden(false);
    holder->layout()->addWidget(label);
    holder->layout()->addWidget(combo);
    r.Editors[1] = combo;
    r.Labels[1] = label;
    FWreg1->Components.push_back(
        "comboBindType" + std::to_string(row) + ".HelpContext,Bind type " + std::to_string(row));
}

QWidget* TfrmMain::BuildMainTab()
{
    tsMain = new QWidget;
    tsMain->setObjectName(QStringLiteral("tsMain"));
    auto* outer = new QVBoxLayout(tsMain);
    sbSettings = new QScrollArea(tsMain);
    sbSettings->setObjectName(QStringLiteral("sbSettings"));
    sbSettings->setWidgetResizable(true);
    outer->addWidget(sbSettings);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("panRows"));
    auto* column = new QVBoxLayout(content);

    // Status LED row (row 0).
    auto* panLed = new QWidget(content);
    panLed->setObjectName(QStringLiteral("panLed"));
    auto* ledLayout = new QHBoxLayout(panLed);
    ledLayout->setContentsMargins(0, 0, 0, 0);
    auto* chkLed = NamedCheck(panLed, "chkLed", QStringLiteral("Status LED"));
    chkLed->setProperty("Tag", 0);
    auto* comboLed = NamedCombo(panLed, "comboLed", 0);
    chkLedInv = NamedCheck(panLed, "chkLedInv", QStringLiteral("Inversed"));
    comboLedMode = NamedCombo(panLed, "comboLedMode");
    comboLedMode->addItems(
        { QStringLiteral("Periodic (every 5 seconds)"), QStringLiteral("Periodic (every 30 seconds)"),
            QStringLiteral("Joining or errors"), QStringLiteral("Sending reports") });
    comboLedMode->setCurrentIndex(0);
    for (QWidget* w : std::initializer_list<QWidget*> { chkLed, comboLed, chkLedInv, comboLedMode })
        ledLayout->addWidget(w);
    ledLayout->addStretch(1);
    FRows[0].Row = 0;
    FRows[0].Enable = chkLed;
    FRows[0].Pin = comboLed;
    column->addWidget(panLed);

    auto msg = [this](const std::string& key) { return Msg(key); };
    const std::vector<TComboItem> outputTypes = BuildTypeList(false, msg);
    const std::vector<TComboItem> inputTypes = BuildTypeList(true, msg);
    FBindItems = BindCommandItems();
    TrippleCaption = Msg("TxtTrippleC");
    TrippleHint = Msg("TxtTrippleH");
    ToggleCaption = Msg("TxtToggleC");
    ToggleHint = Msg("TxtToggleH");

    auto* panOutputs = new QWidget(content);
    panOutputs->setObjectName(QStringLiteral("panOutputs"));
    auto* outGrid = new QGridLayout(panOutputs);
    outGrid->setContentsMargins(0, 0, 0, 0);
    outGrid->setColumnStretch(PinRowEditorColumn, 1);
    for (int n = 1; n <= 16; ++n) {
        CreatePinRows(panOutputs, outGrid, n - 1, n, n, outputTypes);
        QCheckBox* state = FRows[size_t(n)].Link;
        state->setText(Q(Msg("TxtRememberC")));
        state->setProperty("Hint", Q(Msg("TxtRememberH")));
        state->setToolTip(Q(Msg("TxtRememberH")));
        state->setChecked(true);
        for (int p = 1; p <= 7; ++p) {
            const std::string item = "Param" + std::to_string(p) + "_" + std::to_string(n);
            FWreg2->Components.push_back(item + "," + item);
        }
    }
    column->addWidget(panOutputs);

    auto* lblInput = NamedLabel(content, "lblInput", Q(DesignText("Input")));
    lblInput->setHidden(true);
    auto* panInputs = new QWidget(content);
    panInputs->setObjectName(QStringLiteral("panInputs"));
    auto* inGrid = new QGridLayout(panInputs);
    inGrid->setContentsMargins(0, 0, 0, 0);
    inGrid->setColumnStretch(PinRowEditorColumn, 1);
    for (int m = 1; m <= 16; ++m) {
        const int n = m + 16;
        CreatePinRows(panInputs, inGrid, m - 1, n, m, inputTypes);
        TPinRow& r = FRows[size_t(n)];
        r.Enable->setText(lblInput->text() + QStringLiteral(" %1").arg(m));
        if (m == 1)
            r.Enable->setToolTip(Q(Msg("TxtInput1")));
        r.Link->setText(Q(Msg("TxtLinkC") + " " + std::to_string(m)));
        r.Link->setToolTip(Q(Msg("TxtLinkH")));
        r.Switch->setText(Q(Msg("TxtSwitchC")));
        r.Switch->setToolTip(Q(Msg("TxtSwitchH")));
        r.Hold->setText(Q(Msg("TxtLongC")));
        r.Hold->setToolTip(Q(Msg("TxtLongH")));
        r.Double->setText(Q(Msg("TxtDoubleC")));
        r.Double->setToolTip(Q(Msg("TxtDoubleH")));
        r.Triple->setText(Q(TrippleCaption));
        r.Triple->setToolTip(Q(TrippleHint));
        CreateBindTypeCombo(n, FBindItems);
        r.Link->setChecked(true);
        chkHoldClick(n, nullptr);
    }
    column->addWidget(panInputs);
    column->addStretch(1);
    sbSettings->setWidget(content);
    return tsMain;
}

QWidget* TfrmMain::BuildExpertTab()
{
    tsExpert = new QWidget;
    tsExpert->setObjectName(QStringLiteral("tsExpert"));
    auto* layout = new QGridLayout(tsExpert);
    int line = 0;
    auto pair = [&](QWidget* box, QWidget* edit) {
        layout->addWidget(box, line, 0);
        if (edit)
            layout->addWidget(edit, line, 1);
        ++line;
    };
    QWidget* p = tsExpert;
    pair(NamedCheck(p, "chkManufacturerId", QStringLiteral("Manufacturer ID")),
        NamedSpin(p, "edtManufacturerId", 0, 65535));
    pair(
        NamedCheck(p, "chkManufacturerName", QStringLiteral("Manufacturer name")), NamedEdit(p, "edtManufacturerName"));
    pair(NamedCheck(p, "chkModelId", QStringLiteral("Model ID")), NamedEdit(p, "edtModelId"));
    auto* iconRow = new QWidget(p);
    auto* iconLayout = new QHBoxLayout(iconRow);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    QLineEdit* icon = NamedEdit(iconRow, "edtIcon");
    // The field holds the picture itself as a data URI, far beyond a line edit's default
    // limit, which would cut it.
    icon->setMaxLength(std::numeric_limits<int>::max());
    iconLayout->addWidget(icon, 1);
    iconLayout->addWidget(NamedButton(iconRow, "btnIcon", QStringLiteral("...")));
    pair(NamedCheck(p, "chkIcon", QStringLiteral("Icon")), iconRow);
    pair(NamedCheck(p, "chkLocationDescription", QStringLiteral("Location description")),
        NamedEdit(p, "edtLocationDescription"));
    pair(NamedCheck(p, "chkLinkKey", QStringLiteral("Network key")), NamedEdit(p, "edtLinkKey"));
    auto* reportInt = NamedSpin(p, "edtReportInt", 0, 65535);
    reportInt->setValue(60);
    pair(NamedCheck(p, "chkReportInt", QStringLiteral("Report interval (sec)")), reportInt);
    pair(NamedCheck(p, "chkDisableReportCfg", QStringLiteral("Disable report interval configuration")), nullptr);
    pair(NamedCheck(p, "chkDateCode", QStringLiteral("Date code")), nullptr);
    pair(NamedCheck(p, "chkWatchDog", QStringLiteral("Watchdog")), nullptr);
    pair(NamedCheck(p, "chkPsmWaitCmd", QStringLiteral("PSM mode: wait for commands")), nullptr);
    pair(NamedCheck(p, "chkPsmNetPoll", QStringLiteral("PSM mode: net poll interval (sec)")),
        NamedSpin(p, "edtPsmNetPoll", 0, 255));
    pair(NamedCheck(p, "chkDisablePowerReset", QStringLiteral("Disable reset by power cycling")), nullptr);
    pair(NamedCheck(p, "chkDisablePeriodicOnOffReport", QStringLiteral("Disable periodic on-off report")), nullptr);
    pair(NamedButton(p, "btnReportDis", QStringLiteral("Disable periodic reports")), nullptr);

    gbPaControl = new QGroupBox(QStringLiteral("Power amplifier control"), p);
    gbPaControl->setObjectName(QStringLiteral("gbPaControl"));
    auto* pa = new QGridLayout(gbPaControl);
    pa->addWidget(NamedLabel(gbPaControl, "lblPA_TX_EN", QStringLiteral("Transmit enable (TXEN)")), 0, 0);
    pa->addWidget(NamedCombo(gbPaControl, "comboPA_TX_EN", -1), 0, 1);
    pa->addWidget(NamedLabel(gbPaControl, "lblPA_RX_EN", QStringLiteral("Receive enable (RXEN)")), 1, 0);
    pa->addWidget(NamedCombo(gbPaControl, "comboPA_RX_EN", -1), 1, 1);
    auto* presets = new QHBoxLayout;
    const std::array<std::pair<const char*, int>, 4> presetLinks { { { "lblPA_P12_P14", 0 }, { "lblPA_P11_P10", 1 },
        { "lblPA_P28_P29", 10 }, { "lblPA_P06_P05", 11 } } };
    for (const auto& [name, tag] : presetLinks) {
        QString caption = QString::fromLatin1(name + 6).replace(QLatin1Char('_'), QLatin1Char(','));
        TShellLink* link = PresetLink(gbPaControl, name, caption);
        link->setProperty("Tag", tag);
        presets->addWidget(link);
    }
    presets->addStretch(1);
    pa->addLayout(presets, 2, 0, 1, 2);
    layout->addWidget(gbPaControl, line++, 0, 1, 2);
    // The record holds 16 single-byte characters per identity text and one byte of poll interval.
    for (const char* name : { "edtManufacturerName", "edtModelId", "edtLocationDescription" })
        tsExpert->findChild<QLineEdit*>(QString::fromLatin1(name))->setMaxLength(16);
    layout->setRowStretch(line, 1);
    layout->setColumnStretch(2, 1);
    layout->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance(QLatin1Char('W')) * 24);
    return tsExpert;
}

QWidget* TfrmMain::BuildSblTab()
{
    tsSBL = new QWidget;
    tsSBL->setObjectName(QStringLiteral("tsSBL"));
    auto* outer = new QVBoxLayout(tsSBL);
    gbSBL = new QGroupBox(QStringLiteral("Serial bootloader (SBL)"), tsSBL);
    gbSBL->setObjectName(QStringLiteral("gbSBL"));
    gbSBL->setProperty("Tag", 0);
    auto* layout = new QGridLayout(gbSBL);
    layout->addWidget(NamedCheck(gbSBL, "chkSBL", QStringLiteral("Activate the serial bootloader")), 0, 0, 1, 2);
    lblSBL = NamedLabel(gbSBL, "lblSBL", QStringLiteral("Pin"));
    lblSBL->installEventFilter(this);
    layout->addWidget(lblSBL, 1, 0);
    layout->addWidget(NamedCombo(gbSBL, "comboSBL", -2), 1, 1);
    btnActivateSblHex = NamedButton(gbSBL, "btnActivateSblHex", QStringLiteral("Activate the SBL in a HEX file"));
    btnActivateSblHex->setHidden(true);
    layout->addWidget(btnActivateSblHex, 2, 0, 1, 2);
    outer->addWidget(gbSBL);
    outer->addStretch(1);
    return tsSBL;
}

QWidget* TfrmMain::BuildOtaTab()
{
    tsOTA = new QWidget;
    tsOTA->setObjectName(QStringLiteral("tsOTA"));
    auto* outer = new QVBoxLayout(tsOTA);
    auto* group = new QGroupBox(QStringLiteral("External SPI flash for OTA updates"), tsOTA);
    group->setObjectName(QStringLiteral("gbOtaFlash"));
    auto* layout = new QGridLayout(group);
    const std::array<std::pair<const char*, const char*>, 4> combos { { { "comboFlashMOSI", "MOSI" },
        { "comboFlashMISO", "MISO" }, { "comboFlashCLK", "CLK" }, { "comboFlashCS", "CS" } } };
    int line = 0;
    for (const auto& [name, caption] : combos) {
        layout->addWidget(new QLabel(QString::fromLatin1(caption), group), line, 0);
        layout->addWidget(NamedCombo(group, name, -3), line++, 1);
    }
    auto* presets = new QHBoxLayout;
    const std::array<std::tuple<const char*, const char*, const char*>, 2> links { {
        { "lblExtFlashCfg1", "LaunchPad", "P09,P08,P10,P20" },
        { "lblExtFlashCfg2", "RF-BM-2652P3", "P10,P08,P09,P11" },
    } };
    for (const auto& [name, caption, hint] : links) {
        TShellLink* link = PresetLink(group, name, QString::fromLatin1(caption));
        link->setProperty("Hint", QString::fromLatin1(hint));
        presets->addWidget(link);
    }
    presets->addWidget(NamedButton(group, "btnOtaDisable", QStringLiteral("Disable OTA")));
    presets->addStretch(1);
    layout->addLayout(presets, line, 0, 1, 2);
    outer->addWidget(group);
    // The OTA upgrade files are saved from this page, where their flash pins are chosen.
    auto* saves = new QHBoxLayout;
    saves->addWidget(NamedButton(tsOTA, "btnOtaUpdateSave", QStringLiteral("Save OTA update file")));
    saves->addWidget(
        NamedButton(tsOTA, "btnOtaUpdateCfgSave", QStringLiteral("Save OTA update file (configuration only)")));
    saves->addStretch(1);
    outer->addLayout(saves);
    outer->addStretch(1);
    return tsOTA;
}

QWidget* TfrmMain::BuildBottomPanel()
{
    auto* panBot = new QWidget(this);
    panBot->setObjectName(QStringLiteral("panBot"));
    auto* layout = new QHBoxLayout(panBot);
    layout->addWidget(NamedButton(panBot, "btnRead", QStringLiteral("Read firmware")));
    layout->addWidget(NamedButton(panBot, "btnSaveIni", QStringLiteral("Save settings to a file")));
    layout->addWidget(NamedButton(panBot, "btnReadIni", QStringLiteral("Read settings from a file")));
    layout->addWidget(NamedButton(panBot, "btnReset", QStringLiteral("Reset to defaults")));
    layout->addStretch(1);
    layout->addWidget(NamedButton(panBot, "btnExit", QStringLiteral("Exit")));
    auto* btnSave = NamedButton(panBot, "btnSave", QStringLiteral("Save firmware"));
    // "Save converter" drops the menu of the host scripts.
    auto* btnSaveConv = new TqenArrowButton(panBot);
    btnSaveConv->setObjectName(QStringLiteral("btnSaveConv"));
    btnSaveConv->setText(QStringLiteral("Save converter"));
    auto* popupConvType = new QMenu(btnSaveConv);
    popupConvType->setObjectName(QStringLiteral("popupConvType"));
    const std::array<std::pair<const char*, const char*>, 3> scripts { {
        { "pmZigbee2MQTT", "Zigbee2MQTT external converter" },
        { "mZHAquirk", "ZHA quirk" },
        { "pmDeCONZDDF", "deCONZ device description file" },
    } };
    for (const auto& [name, caption] : scripts) {
        auto* item = new TqenMenuItem(QString::fromLatin1(caption), popupConvType);
        item->setObjectName(QString::fromLatin1(name));
        popupConvType->addAction(item);
    }
    btnSaveConv->SetDropDown(popupConvType);
    layout->addWidget(btnSave);
    layout->addWidget(btnSaveConv);
    return panBot;
}

void TfrmMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
    auto add = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mFile"));
    add(file, "mRead", QStringLiteral("Read firmware"));
    add(file, "mSaveIni", QStringLiteral("Save settings to a file"));
    add(file, "mReadIni", QStringLiteral("Read settings from a file"));
    add(file, "mReset", QStringLiteral("Reset to defaults"));
    file->addSeparator();
    add(file, "mExit", QStringLiteral("Exit"));
    QMenu* lang = bar->addMenu(QStringLiteral("Language"));
    lang->setObjectName(QStringLiteral("mLanguage"));
    const std::array<std::tuple<const char*, const char*, const char*>, 7> languages { {
        { "mLangEN", "English", "EN" },
        { "mLangDE", "Deutsch", "DE" },
        { "mLangSP", "Español", "SP" },
        { "mLangFR", "Français", "FR" },
        { "mLangBR", "Português", "BR" },
        { "mLangRU", "Русский", "RU" },
        { "mLangCN", "中文", "CN" },
    } };
    // Each language keeps its own name, and its code (the Hint) must never be translated:
    // the translator skips hint and caption of these items.
    for (const auto& [name, caption, code] : languages) {
        QAction* item = add(lang, name, QString::fromUtf8(caption));
        item->setProperty("Hint", QString::fromLatin1(code));
        item->setProperty("Tag", 10003);
    }
    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mHelpMenu"));
    add(help, "mHelp", QStringLiteral("Need help or more info?"));
}

void TfrmMain::FormCreate()
{
    FWreg1 = new TWreg(this);
    FWreg1->setObjectName(QStringLiteral("Wreg1"));
    FWreg2 = new TWreg(this);
    FWreg2->setObjectName(QStringLiteral("Wreg2"));
    SetupPersistence();

    // The message table is translated first: lists and captions are built from its texts.
    auto* msg = new TMsgComponent(FMessages, this);
    msg->setObjectName(QStringLiteral("Msg"));
    if (!TranslationFile.empty()) {
        FWtransl1 = new TWtransl(this);
        FWtransl1->setObjectName(QStringLiteral("Wtransl1"));
        FWtransl1->CurrentLanguage = "EN";
        FWtransl1->DefaultLanguage = "EN";
        FWtransl1->LanguageFile = TranslationFile;
        FWtransl1->ComponentProperties = { "CAPTION", "HINT", "TEXT", "TITLE", "toolTip", "AgainCheckCaption",
            "ErrorCaption", "InformationCaption", "QuestionCaption", "WarningCaption", "MessagesText", "Items" };
        FWtransl1->Translate(LanguageCode, msg, nullptr, "EN");
        // Qt's own texts (file dialogs, standard buttons) in the same language where Qt has them.
        InstallQtTranslations(LanguageCode, this);
    }

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("panMain"));
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(BuildTopPanel());
    pcSettings = new QTabWidget(central);
    pcSettings->setObjectName(QStringLiteral("pcSettings"));
    pcSettings->addTab(BuildMainTab(), QStringLiteral("Main"));
    pcSettings->addTab(BuildExpertTab(), QStringLiteral("Expert"));
    pcSettings->addTab(BuildSblTab(), QStringLiteral("SBL"));
    pcSettings->addTab(BuildOtaTab(), QStringLiteral("OTA"));
    layout->addWidget(pcSettings, 1);
    layout->addWidget(BuildBottomPanel());
    setCentralWidget(central);
    BuildMenus();
    RegisterControls();

    if (FWtransl1) {
        // The type, pull and bind-command lists take their width from their items when first
        // shown; a list the translation changed follows its items from now on.
        std::vector<std::pair<QComboBox*, QStringList>> fixedLists;
        for (const TPinRow& r : FRows) {
            for (QComboBox* combo : { r.Type, r.Pull, qobject_cast<QComboBox*>(r.Editors[1]) }) {
                if (combo && combo->sizeAdjustPolicy() != QComboBox::AdjustToContents)
                    fixedLists.emplace_back(combo, ItemTexts(combo));
            }
        }
        FWtransl1->Translate(LanguageCode, this, nullptr, "EN");
        for (const auto& [combo, texts] : fixedLists) {
            if (ItemTexts(combo) != texts)
                combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        }
    }
    FitTranslatedWidths();

    FVersionText = ReadBaseFirmwareVersion();
    std::string title = "ZORV. ";
    if (CurrentEdition != EditionRegular && CurrentEdition < EditionNames.size())
        title += std::string(EditionNames[CurrentEdition]) + " ";
    title += "Quillan Workbench " + QCoreApplication::applicationVersion().toStdString() + " (" + Msg("TxtFirmware")
        + ": " + FVersionText + ") (zorv.example)";
    setWindowTitle(Q(title));

    FillBoardList();
    FillDeviceTypeList();
    comboBoard->setCurrentIndex(0);
    comboDevType->setCurrentIndex(0);

    bool newSettings = false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(IniFileName, error)) {
        newSettings = true;
        // Created when missing; non-blocking, so a pipe put there meanwhile cannot stall the start.
        // A failure is ignored: loading then finds nothing.
        const int created = ::open(IniFileName.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (created >= 0)
            ::close(created);
    } else if (std::filesystem::file_size(IniFileName, error) < 10 || error) {
        newSettings = true;
    }
    FWreg1->INIFile = IniFileName;
    FWreg2->INIFile = IniFileName;

    FillPinList(0);
    for (int row = 2; row <= 32; ++row)
        SetComboItems(FRows[size_t(row)].Pin, ComboItems(FRows[1].Pin));
    SetComboItems(FRows[0].Pin, PinItems(0, false));
    for (int row = 0; row <= 32; ++row)
        FRows[size_t(row)].Pin->setCurrentIndex(-1);
    pcSettings->setCurrentWidget(tsMain);
    Wire();
    btnPA_P12_P14Click(0);
    // A settings file the window cannot take is reported; the window still opens.
    Guard([this, newSettings] {
        if (const std::string failure = LoadSettings(newSettings); !failure.empty()) {
            FSettingsUnread = true;
            ShowSettingsLoadError(IniFileName, failure);
        }
    });
    FitWindowHeight(FInputCount != 16);
    if (newSettings) {
        FitWindowWidth();
        CenterFormOnCursorMonitor(this, 0, 0);
    }
}

void TfrmMain::RegisterControls()
{
    FControls.clear();
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            FControls.insert_or_assign(w->objectName().toStdString(), w);
    }
    // The core reads the status-LED row as row 0 of the pin rows.
    FControls.insert_or_assign("chkOut0", FRows[0].Enable);
    FControls.insert_or_assign("comboOut0", FRows[0].Pin);
}

namespace
{

// Refills a pin combo keeping the pin its Hint names; without it no pin is selected
// and the Hint is cleared.
void CopyPinList(QComboBox* combo, const std::vector<TComboItem>& items)
{
    if (!combo)
        return;
    const QString hint = combo->property("Hint").toString();
    SetComboItems(combo, items);
    combo->setCurrentIndex(hint.isEmpty() ? -1 : combo->findText(hint));
    if (combo->currentIndex() < 0)
        combo->setProperty("Hint", QString());
}

} // namespace

void TfrmMain::FillPinList(int chipIndex)
{
    CopyPinList(FRows[1].Pin, PinItems(chipIndex, true));
}

void TfrmMain::RefreshPinLists(int chipIndex)
{
    FillPinList(chipIndex);
    const std::vector<TComboItem> rowPins = ComboItems(FRows[1].Pin);
    for (int row = 2; row <= 32; ++row)
        CopyPinList(FRows[size_t(row)].Pin, rowPins);
    // Only pin rows offer virtual pins.
    const std::vector<TComboItem> physical = PinItems(chipIndex, false);
    for (const char* name : { "comboPA_TX_EN", "comboPA_RX_EN", "comboSBL", "comboLed", "comboFlashMISO",
             "comboFlashMOSI", "comboFlashCS", "comboFlashCLK" })
        CopyPinList(qobject_cast<QComboBox*>(Control(name)), physical);
}

void TfrmMain::ApplyChannelCount()
{
    {
        // In a shown window each control shown would lay out all rows again; FitWindowHeight
        // lays them out once when every row has its state.
        std::vector<QLayout*> paused = PauseRowLayouts();
        struct TResume {
            std::vector<QLayout*>& Layouts;
            ~TResume()
            {
                for (QLayout* layout : Layouts)
                    layout->setEnabled(true);
            }
        } resume { paused };
        for (int row = 1; row <= 32; ++row) {
            const int side = row <= 16 ? row : row - 16;
            const bool used = side <= (row <= 16 ? FOutputCount : FInputCount);
            if (!used)
                FRows[size_t(row)].Enable->setChecked(false);
            FRows[size_t(row)].SetHidden(!used);
        }
    }
    if (!FIssues->Loading()) {
        for (int row = 9; row <= FOutputCount; ++row)
            comboOutType1Change(row);
    }
    FitWindowHeight(!FIssues->Loading());
}

std::vector<QLayout*> TfrmMain::PauseRowLayouts()
{
    std::vector<QLayout*> paused;
    for (QWidget* panel : { FRows[1].Enable->parentWidget(), FRows[17].Enable->parentWidget(), sbSettings->widget() }) {
        if (panel && panel->layout() && panel->layout()->isEnabled()) {
            panel->layout()->setEnabled(false);
            paused.push_back(panel->layout());
        }
    }
    return paused;
}

void TfrmMain::ResumeRowLayouts(const std::vector<QLayout*>& paused)
{
    for (QLayout* layout : paused)
        layout->setEnabled(true);
    // The panels first, the column holding them last: the order a control shown lays them out.
    // Sizes may have changed meanwhile (the window fits its height to the rows), so each is
    // laid out afresh.
    for (QLayout* layout : paused) {
        if (layout->parentWidget() && layout->parentWidget()->isVisible()) {
            layout->invalidate();
            layout->activate();
        }
    }
}

void TfrmMain::FitWindowWidth()
{
    // At the first start show whole pin rows where the screen allows, so a new user sees
    // the parameter editors without scrolling; later starts keep the stored size.
    QWidget* content = sbSettings->widget();
    content->layout()->activate();
    const int need = sizeHint().width() - sbSettings->sizeHint().width() + content->sizeHint().width()
        + 2 * sbSettings->frameWidth() + sbSettings->verticalScrollBar()->sizeHint().width();
    const QScreen* screen = this->screen();
    const int available = screen ? screen->availableGeometry().width() : need;
    const int frame = frameGeometry().width() - width();
    if (width() < need)
        resize(std::min(need, available - frame), height());
}

void TfrmMain::FitTranslatedWidths()
{
    // The output and input panels line their fixed columns up with each other. The widths
    // come from the texts as shown, so they are taken after translating: measured before,
    // longer words would widen one panel's column only, or be cut where the rows are narrow.
    auto* outGrid = qobject_cast<QGridLayout*>(Control("panOutputs")->layout());
    auto* inGrid = qobject_cast<QGridLayout*>(Control("panInputs")->layout());
    for (int c = 0; c < 6; ++c) {
        int width = 0;
        for (QGridLayout* grid : { outGrid, inGrid }) {
            if (QLayoutItem* item = grid->itemAtPosition(0, c))
                width = std::max(width, item->sizeHint().width());
        }
        outGrid->setColumnMinimumWidth(c, width);
        inGrid->setColumnMinimumWidth(c, width);
    }
    // The arrow takes its own room beside the caption.
    if (auto* button = qobject_cast<TqenArrowButton*>(Control("btnSaveConv")))
        button->setMinimumWidth(button->sizeHint().width() + button->ArrowWidth() + 4);
}

void TfrmMain::FitWidthToScreen()
{
    // A size stored on a wider screen would leave the buttons at the right out of reach: the
    // width is cut to the screen's, and the window moved left until its right edge shows.
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int frame = frameGeometry().width() - width();
    if (width() + frame > area.width())
        resize(std::max(area.width() - frame, minimumWidth()), height());
    const int overhang = x() + width() + frame - (area.x() + area.width());
    if (overhang > 0)
        move(std::max(area.x(), x() - overhang), y());
}

void TfrmMain::FitWindowHeight(bool resizeWindow)
{
    // With 8 channels the rows fit on a usual screen: the window takes their height and
    // keeps it. With 16 channels (or a small screen) it can be resized and the rows scroll.
    QWidget* content = sbSettings->widget();
    // Rows were just shown or hidden: their layouts must count again.
    for (QWidget* child : content->findChildren<QWidget*>())
        child->updateGeometry();
    for (QLayout* layout : content->findChildren<QLayout*>())
        layout->invalidate();
    content->layout()->activate();
    // Layout hints, so the height is right also before the window was ever shown.
    const int need = sizeHint().height() - sbSettings->sizeHint().height() + content->sizeHint().height()
        + 2 * sbSettings->frameWidth();
    const QScreen* screen = this->screen();
    const int available = screen ? screen->availableGeometry().height() : need;
    const int frame = frameGeometry().height() - height();
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    if (FOutputCount != 16 && available >= need + frame) {
        if (resizeWindow)
            resize(width(), need);
        setFixedHeight(height());
        sbSettings->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        if (resizeWindow)
            resize(width(), std::min(available - frame, need));
        sbSettings->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // A taller window must not push its buttons below the screen's bottom edge.
    if (resizeWindow && screen) {
        const QRect area = screen->availableGeometry();
        const int overhang = y() + height() + frame - (area.y() + area.height());
        if (overhang > 0)
            move(x(), std::max(area.y(), y() - overhang));
    }
}

std::string TfrmMain::ReadBaseFirmwareVersion() const
{
    try {
        TQtProgramRunner runner;
        TFirmwareConfig config;
        const TProgramFolders folders = MakeProgramFolders(AppDir);
        if (!ReadFirmwareConfig(folders.FirmwareDir + "cc2530.hex", runner, folders.ToolsDir, config))
            return "???";
        // The record holds single-byte text; an erased field (0xFF) holds no version at all.
        std::vector<uint8_t> bytes;
        for (int i = 0; i < TDeviceConfig::DateCodeSize; ++i) {
            const uint8_t c = config.Record.U8(TDeviceConfig::DateCode + 1 + i);
            if (c != 0 && c != 0xFF)
                bytes.push_back(c);
        }
        return bytes.empty() ? "???" : Latin1ToUtf8(bytes);
    } catch (const std::exception&) {
        return "???";
    }
}

void TfrmMain::Guard(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        FMessageBox->ShowText(TMsgKind::Error, e.what());
    } catch (...) {
        FMessageBox->ShowText(TMsgKind::Error, "Unknown error");
    }
}

void TfrmMain::Wire()
{
    auto onClick = [this](const char* name, std::function<void()> handler) {
        if (auto* button = qobject_cast<QAbstractButton*>(Control(name)))
            connect(button, &QAbstractButton::clicked, this, [this, handler] { Guard(handler); });
    };
    auto onAction = [this](const char* name, std::function<void()> handler) {
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, [this, handler] { Guard(handler); });
    };
    auto onPin = [this](QComboBox* combo) {
        connect(
            combo, &QComboBox::activated, this, [this, combo] { Guard([this, combo] { comboOut1Change(combo); }); });
    };

    connect(comboBoard, &QComboBox::activated, this, [this] { Guard([this] { comboBoardChange(true); }); });
    connect(comboDevType, &QComboBox::activated, this, [this] { Guard([this] { comboBoardChange(true); }); });
    for (int row = 0; row <= 32; ++row) {
        TPinRow& r = FRows[size_t(row)];
        onPin(r.Pin);
        if (row == 0)
            continue;
        connect(r.Enable, &QCheckBox::clicked, this, [this, row] { Guard([this, row] { chkOut1Click(row, true); }); });
        connect(r.Inv, &QCheckBox::clicked, this, [this, row] { Guard([this, row] { chkOut1Click(row, false); }); });
        connect(r.Type, &QComboBox::activated, this, [this, row] { Guard([this, row] { comboOutType1Change(row); }); });
        connect(
            r.Pull, &QComboBox::activated, this, [this, row] { Guard([this, row] { comboPullType1Change(row); }); });
        for (QCheckBox* box : { r.Link, r.Switch, r.Hold, r.Double, r.Triple }) {
            if (box)
                connect(box, &QCheckBox::clicked, this, [this, row, box] { Guard([this, row, box] { chkHoldClick(row, box); }); });
        }
        if (row > 16) {
            auto* bind = qobject_cast<QComboBox*>(r.Editors[1]);
            connect(bind, &QComboBox::activated, this, [this, row] { Guard([this, row] { BindTypeChange(row); }); });
        }
    }
    onClick("chkLed", [this] { chkLedClick(); });
    for (const char* name : { "comboPA_TX_EN", "comboPA_RX_EN", "comboSBL", "comboFlashMOSI", "comboFlashMISO",
             "comboFlashCLK", "comboFlashCS" })
        onPin(qobject_cast<QComboBox*>(Control(name)));
    onClick("chkManufacturerId", [this] { chkManufacturerIdClick(); });
    onClick("chkManufacturerName", [this] { chkManufacturerNameClick(); });
    onClick("chkModelId", [this] { chkModelIdClick(); });
    onClick("chkIcon", [this] { chkModelIdClick(); });
    onClick("chkLocationDescription", [this] { chkLocationDescriptionClick(); });
    onClick("chkReportInt", [this] { chkReportIntClick(); });
    onClick("chkPsmNetPoll", [this] { chkReportIntClick(); });
    onClick("chkLinkKey", [this] { chkLinkKeyClick(); });
    onClick("chkSBL", [this] { chkSBLClick(); });
    // The preset links apply their pins instead of opening a link.
    for (const char* name : { "lblPA_P12_P14", "lblPA_P11_P10", "lblPA_P28_P29", "lblPA_P06_P05" }) {
        if (auto* link = qobject_cast<TShellLink*>(Control(name)))
            link->SetOnClick([this](TShellLink& sender) {
                Guard([this, &sender] { btnPA_P12_P14Click(sender.property("Tag").toInt()); });
            });
    }
    for (const char* name : { "lblExtFlashCfg1", "lblExtFlashCfg2" }) {
        if (auto* link = qobject_cast<TShellLink*>(Control(name)))
            link->SetOnClick([this](TShellLink& sender) {
                Guard([this, &sender] { lblExtFlashCfg2Click(sender.property("Hint").toString().toStdString()); });
            });
    }
    // "Disable OTA" empties the flash pins.
    onClick("btnOtaDisable", [this] { lblExtFlashCfg2Click({}); });
    onClick("btnReportDis", [this] { btnReportDisClick(); });
    onClick("btnIcon", [this] { btnIconClick(); });
    onClick("btnActivateSblHex", [this] { btnActivateSblHexClick(); });
    onClick("btnSave", [this] { btnSaveClick(TSaveButton::Save); });
    onClick("btnOtaUpdateSave", [this] { btnSaveClick(TSaveButton::OtaUpdate); });
    onClick("btnOtaUpdateCfgSave", [this] { btnSaveClick(TSaveButton::OtaUpdateCfg); });
    onClick("btnSaveConv", [this] { btnSaveConvClick(); });
    onAction("pmZigbee2MQTT", [this] { btnSaveConvClick(); });
    onAction("pmDeCONZDDF", [this] { pmSaveConvDECONZClick(); });
    onAction("mZHAquirk", [this] { pmSaveConvZHA(); });
    onClick("btnRead", [this] { btnReadClick(); });
    onAction("mRead", [this] { btnReadClick(); });
    onClick("btnSaveIni", [this] { btnSaveIniClick(); });
    onAction("mSaveIni", [this] { btnSaveIniClick(); });
    onClick("btnReadIni", [this] { btnReadIniClick(); });
    onAction("mReadIni", [this] { btnReadIniClick(); });
    onClick("btnReset", [this] { btnResetClick(false); });
    onAction("mReset", [this] { btnResetClick(false); });
    onClick("btnExit", [this] { close(); });
    onAction("mExit", [this] { close(); });
    onAction("mHelp", [this] { mHelpClick(); });
    for (QAction* action : findChildren<QAction*>()) {
        if (action->objectName().startsWith(QLatin1String("mLang"))) {
            connect(action, &QAction::triggered, this, [this, action] {
                Guard([this, action] { mLangENClick(action->property("Hint").toString().toStdString()); });
            });
        }
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // A settings file that cannot be written is said, not lost silently; the window closes anyway.
    // The user chose no file here: the box names the settings file and the system's reason.
    Guard([this] {
        if (FSettingsUnread) {
            FMessageBox->ShowMessage(TMsgKind::Error, "MsgIniSaveErr", { IniFileName, Msg("MsgIniKeptUnread") });
            return;
        }
        if (SaveSettings())
            return;
        const TWreg& failed = FWreg2->LastError().empty() ? *FWreg1 : *FWreg2;
        ShowSettingsSaveError(failed.INIFile, failed.LastError());
    });
    event->accept();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblSBL && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        lblSBLMouseDown(mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::ControlModifier));
    }
    return QMainWindow::eventFilter(watched, event);
}
