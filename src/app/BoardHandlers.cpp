// The handlers outside the pin rows: board and device type, identity options and the
// PA, SBL and external-flash pin groups.
#include "app/MainWindow.h"

#include "app/ParamEditor.h"
#include "config/Pins.h"
#include "config/Predicates.h"
#include "config/ValidationRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

void TfrmMain::comboBoardChange(bool bySender)
{
    const int previous = FChipIndex;
    FChipIndex = ChipIndex();
    FDeviceType = DeviceType();
    FIsCC26xx = IsChipCC26xx(FChipIndex);
    FChipLimits = FormChipLimits(*this);
    if (FChipIndex != previous) {
        RefreshPinLists(FChipIndex);
        if (bySender && FIsCC26xx)
            SetChecked("chkSBL", true);
    }
    // Hiding the current tab moves Qt to a neighbouring page (the Expert page): which page
    // showed must be known before the pages are hidden.
    const bool sblOrOtaShown = pcSettings->currentWidget() == tsSBL || pcSettings->currentWidget() == tsOTA;
    for (QWidget* page : { tsOTA, tsSBL }) {
        page->setEnabled(FIsCC26xx);
        pcSettings->setTabVisible(pcSettings->indexOf(page), FIsCC26xx);
    }
    // OTA upgrade files are made for the CC26xx family only; on a CC2530 they would be a
    // plain HEX file under a ".zigbee" name.
    for (const char* name : { "btnOtaUpdateSave", "btnOtaUpdateCfgSave" })
        SetEnabled(name, FIsCC26xx);
    chkSBLClick();
    if (!FIsCC26xx && sblOrOtaShown)
        pcSettings->setCurrentIndex(0);

    const bool pa = ChipHasPaHighGain(FChipIndex);
    gbPaControl->setEnabled(pa);
    gbPaControl->setHidden(!pa);
    for (const char* name : { "comboPA_TX_EN", "comboPA_RX_EN", "lblPA_TX_EN", "lblPA_RX_EN" })
        SetEnabled(name, pa);
    for (const char* name : { "lblPA_P12_P14", "lblPA_P11_P10" })
        Control(name)->setHidden(FIsCC26xx);
    for (const char* name : { "lblPA_P28_P29", "lblPA_P06_P05" })
        Control(name)->setHidden(!FIsCC26xx);
    if (pa) {
        qobject_cast<QLabel*>(Control("lblPA_TX_EN"))->setText(QString::fromStdString(Msg("TxtPA_TXEN")));
        qobject_cast<QLabel*>(Control("lblPA_RX_EN"))
            ->setText(QString::fromStdString(Msg(FIsCC26xx ? "TxtPA_HIGH" : "TxtPA_RXEN")));
    }
    SetEnabled("chkPsmWaitCmd", FDeviceType == DeviceTypePsm);
    SetEnabled("chkPsmNetPoll", FDeviceType == DeviceTypePsm);
    chkReportIntClick();
    const int count = Is16Channels(*this) ? 16 : 8;
    if (count != FOutputCount) {
        FOutputCount = count;
        FInputCount = count;
        ApplyChannelCount();
    }
}

void TfrmMain::BoardChanged()
{
    comboBoardChange(false);
    btnPA_P12_P14Click(0);
}

void TfrmMain::chkManufacturerIdClick()
{
    SetEnabled("edtManufacturerId", Checked("chkManufacturerId"));
}

void TfrmMain::chkManufacturerNameClick()
{
    SetEnabled("edtManufacturerName", Checked("chkManufacturerName"));
}

void TfrmMain::chkModelIdClick()
{
    const bool model = Checked("chkModelId");
    SetEnabled("edtModelId", model);
    SetEnabled("chkIcon", model);
    // The icon's "..." button goes with its field.
    const bool icon = model && Checked("chkIcon");
    SetEnabled("edtIcon", icon);
    SetEnabled("btnIcon", icon);
}

void TfrmMain::chkLocationDescriptionClick()
{
    SetEnabled("edtLocationDescription", Checked("chkLocationDescription"));
}

void TfrmMain::chkReportIntClick()
{
    const bool on = Checked("chkReportInt");
    SetEnabled("edtReportInt", on);
    SetEnabled("chkDisableReportCfg", on);
    SetEnabled("edtPsmNetPoll", Checked("chkPsmNetPoll") && Enabled("chkPsmNetPoll"));
}

void TfrmMain::chkLinkKeyClick()
{
    SetEnabled("edtLinkKey", Checked("chkLinkKey"));
}

void TfrmMain::RefreshOptionControls()
{
    chkManufacturerIdClick();
    chkManufacturerNameClick();
    chkModelIdClick();
    chkLocationDescriptionClick();
    chkLinkKeyClick();
    chkReportIntClick();
    chkLedClick();
}

void TfrmMain::btnPA_P12_P14Click(int tag)
{
    const char* tx = nullptr;
    const char* rx = nullptr;
    switch (tag) {
    case 0:
        tx = "P12", rx = "P14";
        break;
    case 1:
        tx = "P11", rx = "P10";
        break;
    case 10:
        tx = "P28", rx = "P29";
        break;
    case 11:
        tx = "P06", rx = "P05";
        break;
    default:
        break;
    }
    if (tx) {
        SetText("comboPA_TX_EN", tx);
        SetText("comboPA_RX_EN", rx);
    }
    SetHint("comboPA_TX_EN", Text("comboPA_TX_EN"));
    SetHint("comboPA_RX_EN", Text("comboPA_RX_EN"));
}

void TfrmMain::lblExtFlashCfg2Click(const std::string& hint)
{
    std::array<std::string, 4> tokens;
    size_t start = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const size_t comma = hint.find(',', start);
        tokens[i] = start <= hint.size() ? hint.substr(start, comma - start) : std::string();
        start = comma == std::string::npos ? hint.size() + 1 : comma + 1;
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
        SetText(FlashPinCombos[i], tokens[i]);
        SetHint(FlashPinCombos[i], Text(FlashPinCombos[i]));
    }
}

void TfrmMain::chkSBLClick()
{
    const bool on = Checked("chkSBL");
    SetEnabled("lblSBL", on);
    SetEnabled("comboSBL", on);
}

void TfrmMain::SblClicked()
{
    chkSBLClick();
}

void TfrmMain::lblSBLMouseDown(bool rightWithCtrl)
{
    int count = rightWithCtrl ? gbSBL->property("Tag").toInt() + 1 : 0;
    if (count >= 2) {
        count = 0;
        btnActivateSblHex->setHidden(false);
    }
    gbSBL->setProperty("Tag", count);
}
