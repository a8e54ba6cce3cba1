// The handlers that keep a pin row consistent while the user edits it.
#include "app/MainWindow.h"

#include "app/ParamEditor.h"
#include "config/EditorValue.h"
#include "config/Pins.h"
#include "config/Predicates.h"
#include "config/ValidationRules.h"
#include "platform/MessageBox.h"
#include "scripts/UnitLookup.h"
#include "support/Integer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

extern std::string TrippleCaption;
extern std::string TrippleHint;
extern std::string ToggleCaption;
extern std::string ToggleHint;

void TfrmMain::comboOutType1Change(int row)
{
    if (row < 1 || row > 32)
        return;
    TPinRow& r = FRows[size_t(row)];
    r.Type->setProperty("HelpContext", int(SelectedComboCode(r.Type, 0)));
    chkOut1Click(row, false);
    ValidateRow(*this, row);
    if (row <= 16)
        BuildParamEditors(row);
    r.Type->setProperty("Hint", r.Type->currentText());
}

void TfrmMain::comboPullType1Change(int row)
{
    if (row < 1 || row > 32)
        return;
    TPinRow& r = FRows[size_t(row)];
    r.Pull->setProperty("HelpContext", int(SelectedComboCode(r.Pull, 0)));
    CheckPortPullModes(*this, row);
}

void TfrmMain::comboOut1Change(QComboBox* combo)
{
    if (!combo)
        return;
    const int row = combo->property("Tag").toInt();
    if (row > 32)
        return;
    const std::string pin = combo->currentIndex() >= 0 ? combo->currentText().toStdString() : std::string();
    if (pin.empty())
        return;
    combo->setProperty("Hint", QString::fromStdString(pin));
    const std::string name = row >= 0 ? RowName("comboOut", row) : combo->objectName().toStdString();
    CheckPinInUse(*this, name, pin, row);
    const bool paCombo = combo->objectName() == QLatin1String("comboPA_TX_EN")
        || combo->objectName() == QLatin1String("comboPA_RX_EN");
    if (!paCombo && IsPaControlPin(*this, FChipIndex, pin)) {
        ReportConfigIssue(*this, row, Msg("MsgPAErr"), false);
        return;
    }
    if (!FIsCC26xx && FChipIndex != 5 && FChipIndex != 6 && (pin == "P24" || pin == "P23"))
        ReportConfigIssue(*this, row, Msg("MsgOscPin"), false);
    if (row < 0)
        return;
    chkOut1Click(row, false);
    CheckAdcPins(*this, row);
    CheckPwmPins(*this, row);
    CheckUartPins(*this, row);
    CheckPortPullModes(*this, row);
}

void TfrmMain::chkOut1Click(int row, bool fromEnableBox)
{
    if (row < 0 || row > 32)
        return;
    TPinRow& r = FRows[size_t(row)];
    const bool active = r.Enable->isChecked();
    r.Pin->setEnabled(active);
    if (row == 0) {
        // The status LED has only its pin; its other controls follow chkLedClick.
        if (fromEnableBox && active)
            comboOut1Change(r.Pin);
        return;
    }
    r.Type->setEnabled(active);
    const uint8_t type = GetRowType(*this, row);
    uint8_t pinCode = 0;
    GetRowPinCode(*this, row, pinCode);
    const bool canRemember = row <= 16 ? CanRememberState(type) : type == 0;
    r.Pull->setEnabled(active && CanHavePullType(FChipIndex, pinCode, type));
    r.Inv->setEnabled(active && IsDrivenOutputType(type));
    if (r.Link) {
        r.Link->setEnabled(active && canRemember);
        chkHoldClick(row, r.Link);
    }
    for (int n = 1; n <= TPinRow::MaxEditors; ++n) {
        if (r.Editors[size_t(n)])
            r.Editors[size_t(n)]->setEnabled(active);
        if (r.Labels[size_t(n)])
            r.Labels[size_t(n)]->setEnabled(active);
    }
    if (row > 16) {
        if (r.Editors[1])
            r.Editors[1]->setEnabled(active && type == 0);
        if (r.Labels[1])
            r.Labels[1]->setEnabled(active && type == 0);
    }
    if (fromEnableBox && active)
        comboOut1Change(r.Pin);
}

void TfrmMain::chkHoldClick(int row, QObject* sender)
{
    if (row < 0 || row > 32 || !FRows[size_t(row)].Link)
        return;
    TPinRow& r = FRows[size_t(row)];
    const bool linkOn = !r.Link->testAttribute(Qt::WA_ForceDisabled);
    bool options = linkOn && row > 16;
    bool tripleOn = options;
    bool buttonCaptions = true;
    bool switchClicked = false;
    if (r.Switch) {
        r.Switch->setEnabled(linkOn);
        buttonCaptions = !r.Switch->isChecked();
        if (linkOn && r.Switch->isChecked())
            tripleOn = true;
        if (options)
            options = !r.Switch->isChecked();
        switchClicked = sender == r.Switch;
    }
    for (QCheckBox* box : { r.Hold, r.Double }) {
        if (!box)
            continue;
        box->setEnabled(options);
        if (switchClicked)
            box->setChecked(false);
    }
    if (r.Triple) {
        r.Triple->setEnabled(tripleOn);
        r.Triple->setText(QString::fromStdString(buttonCaptions ? TrippleCaption : ToggleCaption));
        r.Triple->setToolTip(QString::fromStdString(buttonCaptions ? TrippleHint : ToggleHint));
        r.Triple->setProperty("Hint", r.Triple->toolTip());
        if (switchClicked)
            r.Triple->setChecked(false);
    }
}

void TfrmMain::chkLedClick()
{
    const bool on = FRows[0].Enable->isChecked();
    FRows[0].Pin->setEnabled(on);
    comboLedMode->setEnabled(on);
    chkLedInv->setEnabled(on);
}

void TfrmMain::BindTypeChange(int row)
{
    if (row < 17 || row > 32 || !FRows[size_t(row)].Editors[1])
        return;
    auto* combo = qobject_cast<QComboBox*>(FRows[size_t(row)].Editors[1]);
    if (combo)
        combo->setProperty("HelpContext", int(SelectedComboCode(combo, 0)));
}

void TfrmMain::ComboParamChange(QComboBox* combo)
{
    if (!combo)
        return;
    combo->setProperty("Hint", combo->currentText());
    const uint32_t tag = combo->property("Tag").toUInt();
    const int row = EditorTagRow(tag);
    const int n = EditorTagParam(tag);
    const uint8_t type = GetRowType(*this, row);
    uint8_t pinCode = 0;
    if (type == 25 && !FIsCC26xx && n == 1 && GetRowPinCode(*this, row, pinCode)) {
        const int pin = pinCode & 0x7F;
        if (combo->currentIndex() > 7 && (pin < 3 || pin > 6))
            FMessageBox->ShowMessage(TMsgKind::Error, "MsgPwmSlowCC2530");
        return;
    }
    if ((type == 23 || type == 24 || type == 61) && n == 2 && combo->currentIndex() >= 0) {
        const int64_t model = ParseIntegerOr(GetRowParam(*this, row, 2), -1);
        // A model id is the low byte of a table entry's code.
        if (model <= 0 || model > 0xFF)
            return;
        TExtSensorInfo info;
        const bool found = type == 23 ? FindExtSensorInfo(TempHumSensorModels, 15, int(model), info)
            : type == 24              ? FindExtSensorInfo(AirQualitySensorModels, 2, int(model), info)
                                      : FindExtSensorInfo(DisplayModels, 4, int(model), info);
        if (!found)
            return;
        if (!FIsCC26xx && ((info.Code >> 8) & 0x40)) {
            combo->setCurrentIndex(-1);
            ReportConfigIssue(*this, row, Msg("MsgNoCC2530"), false);
        } else {
            SetRowParam(*this, row, 1, std::to_string((info.Code >> 16) & 0xFF));
        }
        return;
    }
    if (type == 33 && n == 2 && combo->currentIndex() >= 0 && !FIsCC26xx && combo->currentIndex() >= 4) {
        combo->setCurrentIndex(-1);
        ReportConfigIssue(*this, row, Msg("MsgNoCC2530"), false);
    }
}

void TfrmMain::RowEnableClicked(int row)
{
    chkOut1Click(row, true);
}

void TfrmMain::RebuildRowEditors(int row)
{
    if (row < 1 || row > 16)
        return;
    BuildParamEditors(row);
    chkOut1Click(row, false);
}
