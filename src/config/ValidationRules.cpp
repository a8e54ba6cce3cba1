#include "config/ValidationRules.h"

#include "config/EditorValue.h"
#include "config/ExtendedConfig.h"
#include "config/GeneratedText.h"
#include "config/ParamCodecs.h"
#include "config/PeripheralCatalogue.h"
#include "config/Pins.h"
#include "config/Predicates.h"
#include "config/SingleByteText.h"
#include "config/Tables.h"
#include "support/Integer.h"

#include <algorithm>
#include <span>

namespace
{

constexpr int FirstRow = 0;
constexpr int LastRow = 32;

std::string Msg(TConfigWindow& window, const std::string& key)
{
    return window.Issues().Messages().GetMessageText(key);
}

std::string Msg(TConfigWindow& window, const std::string& key, const TFormatArgs& args)
{
    return window.Issues().Messages().GetMessageTextFmt(key, args);
}

std::string EnableBox(int row)
{
    return RowName("chkOut", row);
}
std::string PinCombo(int row)
{
    return RowName("comboOut", row);
}
std::string TypeCombo(int row)
{
    return RowName("comboOutType", row);
}

bool RowChecked(const TConfigForm& form, int row)
{
    return form.Checked(EnableBox(row));
}

// "Enabled" in the rules: the enable box is on and usable.
bool RowOn(const TConfigForm& form, int row)
{
    return form.Enabled(EnableBox(row)) && form.Checked(EnableBox(row));
}

bool Skipped(TConfigWindow& window, int row)
{
    return window.Issues().Loading() || !window.HasControl(TypeCombo(row));
}

// A rule refused the row's type: the combo shows `index` (-1: nothing), the stored
// code follows the selection and the editors are rebuilt for it.
void RefuseType(TConfigWindow& window, int row, int index)
{
    const std::string combo = TypeCombo(row);
    window.SetItemIndex(combo, index);
    window.SetHelpContext(combo, int32_t(GetRowType(window, row)));
    window.RebuildRowEditors(row);
}

// True when parameter 2 of a sensor or display row names a model the CC2530 firmware
// lacks (flag 0x40), or picks one of the value-comparing modes of a group switch.
bool HasCc26xxOnlyChoice(const TConfigWindow& window, int row, uint8_t type)
{
    if (type == 33) {
        const std::optional<TEditorState> mode = window.Editor(row, 2);
        return mode && mode->ItemIndex >= 4;
    }
    std::span<const TExtSensorInfo> table;
    int lastIndex = 0;
    if (type == 23) {
        table = TempHumSensorModels;
        lastIndex = 15;
    } else if (type == 24) {
        table = AirQualitySensorModels;
        lastIndex = 2;
    } else if (type == 61) {
        table = DisplayModels;
        lastIndex = 4;
    } else {
        return false;
    }
    const int64_t model = ParseIntegerOr(GetRowParam(window, row, 2), -1);
    for (int i = 0; model > 0 && i <= lastIndex && i < int(table.size()) && !table[size_t(i)].Name.empty(); ++i) {
        if (int64_t(table[size_t(i)].Code & 0xFF) == model)
            return (table[size_t(i)].Code >> 8) & 0x40;
    }
    return false;
}

} // namespace

const TChipLimits& FormChipLimits(const TConfigForm& form)
{
    int chip = form.ChipIndex();
    if (chip < 0 || chip >= ChipCount)
        chip = 0;
    bool sixteen = form.DeviceType() == DeviceType16Channels && CurrentEdition == EditionRegular;
    return (sixteen ? ChipLimits16ch : ChipLimits)[size_t(chip)];
}

std::string FormatPinList(std::string_view list)
{
    std::string_view inner = list;
    if (!inner.empty() && inner.front() == '[')
        inner.remove_prefix(1);
    if (!inner.empty() && inner.back() == ']')
        inner.remove_suffix(1);
    std::string out;
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner.compare(i, 2, "][") == 0) {
            out += ", ";
            ++i;
        } else {
            out += inner[i];
        }
    }
    return out;
}

bool PinInList(const std::string& name, std::string_view list, bool starMeansNo)
{
    if (list.empty())
        return false;
    if (list == "*")
        return !starMeansNo;
    return list.find("[" + name + "]") != std::string_view::npos;
}

void ReportConfigIssue(TConfigWindow& window, int row, const std::string& message, bool isWarning)
{
    std::string text;
    if (row >= 0) {
        if (!window.Visible(EnableBox(row)))
            return;
        text = window.Caption(EnableBox(row)) + ": " + message;
    } else {
        const char* group = row == -1 ? "gbPaControl" : row == -2 ? "gbSBL" : row == -3 ? "gbOtaFlash" : nullptr;
        text = group ? window.Caption(group) : "???";
        if (!message.empty())
            text += ": " + message;
    }
    window.Issues().Report(text, isWarning);
}

void CheckAdcPins(TConfigWindow& window, int row)
{
    if (Skipped(window, row))
        return;
    const TChipLimits& limits = FormChipLimits(window);
    if (IsChipCC2530(window.ChipIndex())) {
        int tempRow = -1;
        for (int r = 1; r <= LastRow && tempRow < 0; ++r)
            if (RowOn(window, r) && GetRowType(window, r) == 3)
                tempRow = r;
        if (tempRow > 0 && tempRow != row) {
            for (int r = FirstRow; r <= LastRow; ++r) {
                uint8_t code = 0;
                if (!GetRowPinCode(window, r, code) || (code & 0x7F) > 1)
                    continue;
                uint8_t type = GetRowType(window, r);
                if (type == 11 || type == 8 || (type == 0 && r <= 16))
                    ReportConfigIssue(window, r, Msg(window, "MsgTempSensErr"), false);
            }
        }
    }
    uint8_t code = 0;
    if (IsAdcType(GetRowType(window, row)) && GetRowPinCode(window, row, code)
        && !PinInList(PinName(window, code), limits.AdcPins, false))
        ReportConfigIssue(window, row, Msg(window, "MsgAdcPin") + " " + FormatPinList(limits.AdcPins), false);
}

void CheckPwmPins(TConfigWindow& window, int row)
{
    if (Skipped(window, row))
        return;
    const TChipLimits& limits = FormChipLimits(window);
    const bool isPwm = GetRowType(window, row) == 25;
    // The count is reported on hardware PWM rows only: a row of another type is
    // not what the user has to change.
    if (isPwm) {
        int count = 0;
        for (int r = 1; r <= LastRow; ++r)
            if (RowOn(window, r) && GetRowType(window, r) == 25)
                ++count;
        if (count > limits.MaxHardwarePwm)
            ReportConfigIssue(window, row, Msg(window, "MsgPwmMax"), false);
    }
    uint8_t code = 0;
    if (isPwm && GetRowPinCode(window, row, code) && !PinInList(PinName(window, code), limits.PwmPins, false)) {
        std::string text = Msg(window, "MsgPwm");
        if (IsChipCC26xx(window.ChipIndex()))
            text += " " + FormatPinList(limits.PwmPins);
        else
            text += "\r\n" + Msg(window, "MsgPwmCC2530");
        ReportConfigIssue(window, row, text, false);
    }
}

void CheckUartPins(TConfigWindow& window, int row)
{
    if (Skipped(window, row) || !RowOn(window, row))
        return;
    const TChipLimits& limits = FormChipLimits(window);
    uint8_t code = 0;
    if (!IsUartType(GetRowType(window, row)) || !GetRowPinCode(window, row, code))
        return;
    const std::string uartText = Msg(window, "MsgPinUartErr") + " " + FormatPinList(limits.UartPins);
    if (!PinInList(PinName(window, code), limits.UartPins, false)) {
        ReportConfigIssue(window, row, uartText, false);
        return;
    }
    if (!IsChipCC2530(window.ChipIndex()))
        return;
    // The UART takes both P02 and P03: another function on either is reported,
    // naming the row that holds it.
    for (int r = FirstRow; r <= LastRow; ++r) {
        uint8_t other = 0;
        if (!GetRowPinCode(window, r, other) || ((other & 0x7F) != 2 && (other & 0x7F) != 3))
            continue;
        if (IsUartType(GetRowType(window, r)))
            continue;
        ReportConfigIssue(window, row, uartText + " (" + window.Caption(EnableBox(r)) + ")", false);
        return;
    }
}

void CheckPowerEnable(TConfigWindow& window, int row)
{
    if (Skipped(window, row) || !RowChecked(window, row) || GetRowType(window, row) != 6)
        return;
    bool powered = false;
    if (row < LastRow) {
        const int below = row + 1;
        uint8_t code = 0;
        uint8_t type = GetRowType(window, below);
        powered = GetRowPinCode(window, below, code) && !IsVirtualPin(window.ChipIndex(), code) && type != 0
            && !IsNoPowerControlType(type);
    }
    if (!powered)
        ReportConfigIssue(window, row, Msg(window, "MsgPowerEnErr"), false);
}

void CheckSdaFirst(TConfigWindow& window, int row)
{
    if (Skipped(window, row) || GetRowType(window, row) != 10)
        return;
    for (int r = row - 1; r >= 1; --r) {
        uint8_t type = GetRowType(window, r);
        if (IsI2CType(type) || IsSpiType(type) || IsTwoPinType(type))
            return;
        if (type == 10)
            break;
    }
    ReportConfigIssue(window, row, Msg(window, "MsgI2CErr"), false);
}

void CheckSensorLimit(TConfigWindow& window, int row)
{
    if (Skipped(window, row) || !RowChecked(window, row))
        return;
    const int limit = FormChipLimits(window).SensorLimit;
    int count = 0;
    for (int r = FirstRow; r <= LastRow; ++r) {
        uint8_t type = GetRowType(window, r);
        if (!RowChecked(window, r) || type == 0 || IsHelperPinType(type))
            continue;
        if (++count > limit) {
            ReportConfigIssue(window, r, Msg(window, "MsgSensLimit", { limit }), false);
            RefuseType(window, r, -1);
            break;
        }
    }
    const int partner = row > 16 ? row - 16 : row + 16;
    if (RowChecked(window, partner) && GetRowType(window, row) != 0 && GetRowType(window, partner) != 0)
        ReportConfigIssue(window, row, Msg(window, "MsgSensLimit2", { std::min(row, partner) }), false);
}

void CheckCC2530Support(TConfigWindow& window, int row)
{
    if (Skipped(window, row) || !RowChecked(window, row) || !IsChipCC2530(window.ChipIndex()))
        return;
    const uint8_t type = GetRowType(window, row);
    const TCc2530Limit limit = PeripheralCc2530Limit(type);
    if (window.DeviceType() == DeviceTypeRouter && limit == TCc2530Limit::Router) {
        ReportConfigIssue(window, row, Msg(window, "MsgNoRouterCC2530"), false);
        RefuseType(window, row, 0);
    }
    if (limit == TCc2530Limit::Any) {
        ReportConfigIssue(window, row, Msg(window, "MsgNoCC2530"), false);
        RefuseType(window, row, 0);
    }
}

void CheckCC2530Models(TConfigWindow& window, int row)
{
    if (Skipped(window, row) || !RowChecked(window, row) || !IsChipCC2530(window.ChipIndex()))
        return;
    if (HasCc26xxOnlyChoice(window, row, GetRowType(window, row))) {
        ReportConfigIssue(window, row, Msg(window, "MsgNoCC2530"), false);
        if (std::optional<TEditorState> editor = window.Editor(row, 2)) {
            editor->ItemIndex = -1;
            window.SetEditor(row, 2, *editor);
        }
    }
}

void CheckPortPullModes(TConfigWindow& window, int row)
{
    if (Skipped(window, row) || !RowChecked(window, row) || !IsChipCC2530(window.ChipIndex()))
        return;
    int portMode[4] { -1, -1, -1, -1 };
    for (int r = 1; r <= LastRow; ++r) {
        uint8_t code = 0;
        const std::string pull = RowName("comboPullType", r);
        if (!GetRowPinCode(window, r, code) || !window.HasControl(pull) || !window.Enabled(pull))
            continue;
        const int port = (code >> 4) & 3;
        const int mode = GetRowPullType(window, r, false);
        if (mode == 0 || mode == 3)
            continue;
        if (portMode[port] < 0) {
            portMode[port] = mode;
        } else if (portMode[port] != mode) {
            ReportConfigIssue(window, row, window.Caption(EnableBox(r)) + ": " + Msg(window, "MsgPullErr"), false);
            return;
        }
    }
}

void ValidateRow(TConfigWindow& window, int row)
{
    CheckAdcPins(window, row);
    CheckPwmPins(window, row);
    CheckUartPins(window, row);
    CheckPowerEnable(window, row);
    CheckSdaFirst(window, row);
    CheckSensorLimit(window, row);
    CheckCC2530Support(window, row);
}

void CheckPinInUse(TConfigWindow& window, const std::string& combo, const std::string& pinName, int row)
{
    // No pin is no conflict (a row without a selection shows the empty text too).
    if (pinName.empty())
        return;
    const uint8_t type = row >= 0 ? GetRowType(window, row) : 0;
    uint8_t code = 0;
    const bool virtualPin = row >= 0 && GetRowPinCode(window, row, code) && IsVirtualPin(window.ChipIndex(), code);
    const bool mayShare = IsSharedBusType(type) || (type == 0 && virtualPin);
    const bool warn = row < 0 || (row >= 16 && type == 0);
    bool refused = false;
    for (int r = FirstRow; r <= LastRow; ++r) {
        if (r == row || !RowChecked(window, r) || window.Text(PinCombo(r)) != pinName)
            continue;
        const uint8_t other = GetRowType(window, r);
        if ((mayShare && other == type) || (IsI2CType(type) && IsI2CType(other))
            || (IsUartType(type) && IsUartType(other)))
            continue;
        ReportConfigIssue(window, row, Msg(window, "MsgPinErr", { window.Caption(EnableBox(r)) }), warn);
        refused = refused || !warn;
    }
    if (refused && !window.Issues().Loading()) {
        window.SetItemIndex(combo, -1);
        window.SetHint(combo, "");
        window.RebuildRowEditors(row);
    }
}

void CheckPaControlPins(TConfigWindow& window)
{
    if (window.Issues().Loading())
        return;
    const int chip = window.ChipIndex();
    const bool highGain = ChipHasPaHighGain(chip);
    const std::string txPin = PinName(window, GetPaPinCode(window, true));
    const std::string rxPin = PinName(window, GetPaPinCode(window, false));
    // Row -2 is the SBL pin and -3 a flash pin, as ReportConfigIssue names them.
    auto check = [&](int row, const std::string& pin) {
        if (!IsPaControlPin(window, chip, pin))
            return;
        std::string use = "gbPaControl";
        if (highGain && pin == txPin)
            use = "lblPA_TX_EN";
        else if (highGain && pin == rxPin)
            use = "lblPA_RX_EN";
        ReportConfigIssue(window, row, Msg(window, "MsgPinPaErr", { pin, window.Caption(use) }), false);
    };
    uint8_t code = 0;
    for (int r = FirstRow; r <= LastRow; ++r)
        if (GetRowPinCode(window, r, code))
            check(r, window.Text(PinCombo(r)));
    // The bootloader's and the external flash's pins count only where the firmware takes them.
    if (GetSblPinCode(window, code))
        check(-2, window.Text("comboSBL"));
    TExtendedConfig flash;
    GetExtFlashPins(window, flash.Bytes());
    if (flash.U8(TExtendedConfig::FlashMosi) != 0xFF)
        for (const char* combo : FlashPinCombos)
            check(-3, window.Text(combo));
}

void CheckRowsWithoutPin(TConfigWindow& window)
{
    if (window.Issues().Loading())
        return;
    const int channels = Is16Channels(window) ? 16 : 8;
    uint8_t code = 0;
    for (int r = FirstRow; r <= LastRow; ++r) {
        const bool taken = r == 0 || (r <= 16 ? r <= channels : r - 16 <= channels);
        if (taken && RowOn(window, r) && !GetRowPinCode(window, r, code))
            ReportConfigIssue(window, r, Msg(window, "MsgRowNoPin"), true);
    }
}

void CheckParamRanges(TConfigWindow& window)
{
    if (window.Issues().Loading())
        return;
    const int channels = Is16Channels(window) ? 16 : 8;
    // A display row in image mode would pick the build's picture while its values are tried.
    const std::string picture = window.DisplayImageFile();
    for (int r = 1; r <= channels; ++r) {
        uint8_t code = 0;
        if (!GetRowPinCode(window, r, code))
            continue;
        uint8_t slotA[5] {};
        uint8_t slotB[5] {};
        uint8_t link = 0;
        std::vector<TParamFieldOverflow> overflows;
        FillOutputParamSlots(window, r, slotA, slotB, &link, &overflows);
        for (const TParamFieldOverflow& o : overflows) {
            const std::optional<TEditorState> editor = window.Editor(r, o.Param);
            const std::string caption
                = editor && !editor->Caption.empty() ? editor->Caption : "#" + std::to_string(o.Param);
            const std::string text = o.Bytes > 0
                ? Msg(window, "MsgTextCut", { caption, o.Value, std::to_string(o.Bytes), o.Written })
                : Msg(window, "MsgParamRange", { caption, o.Value, o.Smallest, o.Largest });
            ReportConfigIssue(window, r, text, true);
        }
    }
    window.SetDisplayImageFile(picture);
}

void CheckIdentityTexts(TConfigWindow& window)
{
    if (window.Issues().Loading())
        return;
    for (const auto& [check, edit] : { std::pair { "chkManufacturerName", "edtManufacturerName" },
             std::pair { "chkModelId", "edtModelId" }, std::pair { "chkLocationDescription", "edtLocationDescription" } }) {
        const std::string text = window.Text(edit);
        bool exact = true;
        const std::string bytes = ToSingleByteText(text, &exact);
        if (!window.Checked(check) || text.empty() || exact)
            continue;
        // The record's bytes are Latin-1; the message is UTF-8.
        const std::string written
            = Latin1ToUtf8(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        window.Issues().Report(window.Caption(check) + ": " + Msg(window, "MsgTextChars", { written }), true);
    }
}

bool IsPaControlPin(const TConfigForm& form, int chipIndex, const std::string& pinName)
{
    if (chipIndex < 0 || chipIndex >= ChipCount)
        return false;
    if (PinInList(pinName, ChipLimits[size_t(chipIndex)].PaControlPins, true))
        return true;
    return ChipHasPaHighGain(chipIndex)
        && (pinName == PinName(form, GetPaPinCode(form, true)) || pinName == PinName(form, GetPaPinCode(form, false)));
}
