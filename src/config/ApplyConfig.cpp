#include "config/ApplyConfig.h"

#include "config/GeneratedText.h"
#include "config/HexPatcher.h"
#include "config/ParamCodecs.h"
#include "config/Pins.h"
#include "config/SingleByteText.h"
#include "config/Tables.h"

#include <algorithm>

namespace
{

using R = TDeviceConfig;

std::span<const uint8_t> RecordBytes(const TDeviceConfig& record, int offset, int count)
{
    return record.Bytes().subspan(size_t(offset), size_t(count));
}

std::span<const uint8_t> DefaultBytes(int offset, int count)
{
    return std::span<const uint8_t>(DefaultDeviceConfig)
        .subspan(size_t(offset - DefaultDeviceConfigOffset), size_t(count));
}

// Text without trailing blanks and control characters.
std::string TrimRight(std::span<const uint8_t> bytes)
{
    size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] < 33)
        --end;
    return Latin1ToUtf8(bytes.first(end));
}

// Selects the first item carrying `code`; none: item 0 (or nothing in an empty list).
void SelectByCode(TConfigForm& form, const std::string& combo, int64_t code)
{
    const std::vector<TComboItem> items = form.Items(combo);
    int index = items.empty() ? -1 : 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Code && *items[i].Code == code) {
            index = int(i);
            break;
        }
    form.SetItemIndex(combo, index);
}

void ApplyIdentityText(
    TConfigWindow& window, const TDeviceConfig& record, int offset, const char* check, const char* edit)
{
    auto stored = RecordBytes(record, offset + 1, R::IdentityTextSize);
    auto fallback = DefaultBytes(offset + 1, R::IdentityTextSize);
    const bool set = record.U8(offset) > 0 && !std::equal(stored.begin(), stored.end(), fallback.begin());
    window.SetChecked(check, set);
    window.SetText(edit, TrimRight(set ? stored : fallback));
}

void ApplyIdentity(TConfigWindow& window, const TDeviceConfig& record)
{
    ApplyIdentityText(window, record, R::ManufacturerName, "chkManufacturerName", "edtManufacturerName");
    ApplyIdentityText(window, record, R::ModelId, "chkModelId", "edtModelId");
    ApplyIdentityText(window, record, R::LocationDescription, "chkLocationDescription", "edtLocationDescription");

    auto defaultId = DefaultBytes(R::ManufacturerId, 2);
    const uint16_t fallbackId = uint16_t(defaultId[0] | defaultId[1] << 8);
    const uint16_t id = record.U16(R::ManufacturerId);
    window.SetChecked("chkManufacturerId", id != fallbackId);
    window.SetText("edtManufacturerId", std::to_string(id));

    const std::string key = BytesToHex(RecordBytes(record, R::NetworkKey, 16));
    const std::string defaultKey = BytesToHex(DefaultBytes(R::NetworkKey, 16));
    const bool keySet = record.U8(R::NetworkKeyLength) == 16 && key != defaultKey;
    window.SetChecked("chkLinkKey", keySet);
    window.SetText("edtLinkKey", keySet ? key : defaultKey);

    // A build with the box off stores the version text: that is no date of the user's.
    auto date = RecordBytes(record, R::DateCode + 1, R::DateCodeSize);
    auto defaultDate = DefaultBytes(R::DateCode + 1, R::DateCodeSize);
    uint8_t version[R::DateCodeSize];
    CopyPadded(version, ToSingleByteText(window.VersionText()));
    const bool dateSet = record.U8(R::DateCode) > 0 && !std::equal(date.begin(), date.end(), defaultDate.begin())
        && !std::equal(date.begin(), date.end(), version);
    window.SetChecked("chkDateCode", dateSet);
}

int DeviceTypeOf(const TDeviceConfig& record)
{
    const uint16_t flags = record.U16(R::Flags);
    if (flags & R::FlagEndDevice)
        return DeviceTypeEndDevice;
    if (record.U8(R::PowerSource) == 3)
        return DeviceTypePsm;
    if (flags & R::Flag16Channels)
        return DeviceType16Channels;
    return DeviceTypeRouter;
}

void ApplyBoard(TConfigWindow& window, const TDeviceConfig& record)
{
    const int chip = record.U8(R::ChipByte) & 0x7F;
    if (chip >= 1 && chip < ChipCount) {
        SelectByCode(window, "comboBoard", chip);
        window.BoardChanged();
        const uint8_t tx = record.U8(R::PaTxPin);
        const uint8_t rx = record.U8(R::PaRxPin);
        if (tx != 0 && rx != 0) {
            SelectPin(window, "comboPA_TX_EN", tx);
            SelectPin(window, "comboPA_RX_EN", rx);
        }
    } else {
        window.SetItemIndex("comboBoard", window.Items("comboBoard").empty() ? -1 : 0);
        window.BoardChanged();
    }
}

void ApplyOptions(TConfigWindow& window, const TDeviceConfig& record)
{
    const uint16_t flags = record.U16(R::Flags);
    window.SetChecked("chkWatchDog", flags & R::FlagWatchDog);
    window.SetChecked("chkPsmWaitCmd", flags & R::FlagPsmWaitCommands);
    window.SetChecked("chkDisablePowerReset", flags & R::FlagDisablePowerReset);
    window.SetChecked("chkDisablePeriodicOnOffReport", flags & R::FlagDisablePeriodicOnOff);
    const uint8_t poll = record.U8(R::PsmPollInterval);
    window.SetText("edtPsmNetPoll", std::to_string(poll));
    window.SetChecked("chkPsmNetPoll", poll > 0);
    const uint8_t led = record.U8(R::LedPin);
    window.SetChecked("chkLedInv", led & 0x40);
    window.SetItemIndex("comboLedMode", (flags >> R::FlagLedModeShift) & 3);
    SetPinRow(window, 0, led);
    window.SetChecked("chkReportInt", true);
    window.SetText("edtReportInt", std::to_string(record.U16(R::ReportInterval)));
    window.SetChecked("chkDisableReportCfg", flags & R::FlagDisableReportConfig);
}

bool Bit(const TDeviceConfig& record, int mask, int index)
{
    return (record.U16(mask) >> index) & 1;
}

// Pin, type, pull and inversion of one row from its pin and function bytes.
void ApplyRowFunction(TConfigWindow& window, int row, uint8_t pin, uint8_t function)
{
    const std::string type = RowName("comboOutType", row);
    if (window.HasControl(type)) {
        SelectByCode(window, type, function >> 2);
        window.SetHelpContext(type, GetRowType(window, row));
    }
    const std::string pull = RowName("comboPullType", row);
    if (window.HasControl(pull)) {
        SelectByCode(window, pull, function & 3);
        window.SetHelpContext(pull, GetRowPullType(window, row, false));
    }
    const std::string inv = RowName("chkInv", row);
    if (window.HasControl(inv))
        window.SetChecked(inv, pin & 0x40);
}

void ApplyOutputRows(TConfigWindow& window, const TDeviceConfig& record)
{
    for (int i = 0; i < R::Endpoints; ++i) {
        const int row = i + 1;
        const uint8_t pin = record.U8(R::OutputPins + i);
        SetPinRow(window, row, pin);
        window.SetChecked(RowName("chkLink", row), Bit(record, R::OutputStateMask, i));
        ApplyRowFunction(window, row, pin, record.U8(R::OutputFunctions + i));
        window.RowEnableClicked(row);
    }
}

void ApplyInputRows(TConfigWindow& window, const TDeviceConfig& record)
{
    for (int i = 0; i < R::Endpoints; ++i) {
        const int row = i + 17;
        const uint8_t pin = record.U8(R::InputPins + i);
        SetPinRow(window, row, pin);
        window.SetChecked(RowName("chkLink", row), Bit(record, R::InputLinkMask, i));
        ApplyRowFunction(window, row, pin, record.U8(R::InputFunctions + i));
        const bool sw = Bit(record, R::InputSwitchMask, i);
        window.SetChecked(RowName("chkSwitch", row), sw);
        window.SetChecked(RowName("chkHold", row), !sw && Bit(record, R::InputHoldMask, i));
        window.SetChecked(RowName("chkDouble", row), !sw && Bit(record, R::InputDoubleMask, i));
        window.SetChecked(RowName("chkTriple", row), Bit(record, R::InputTripleMask, i));
        if (std::optional<TEditorState> bind = window.Editor(row, 1)) {
            const uint8_t code = uint8_t(record.U32(R::Slot(R::LinkSlots, i) + 1));
            bind->HelpContext = code;
            bind->ItemIndex = bind->Items.empty() ? -1 : 0;
            for (size_t k = 0; k < bind->Items.size(); ++k)
                if (bind->Items[k].Code && *bind->Items[k].Code == code) {
                    bind->ItemIndex = int(k);
                    break;
                }
            bind->Text = bind->ItemIndex >= 0 ? bind->Items[size_t(bind->ItemIndex)].Caption : "";
            window.SetEditor(row, 1, *bind);
        }
        window.RowEnableClicked(row);
    }
}

// Resumes the window's updates on every way out of the apply.
class TBulkUpdate
{
public:
    explicit TBulkUpdate(TConfigWindow& window)
        : FWindow(window)
    {
        FWindow.SetBulkUpdate(true);
    }
    ~TBulkUpdate() { FWindow.SetBulkUpdate(false); }
    TBulkUpdate(const TBulkUpdate&) = delete;
    TBulkUpdate& operator=(const TBulkUpdate&) = delete;

private:
    TConfigWindow& FWindow;
};

// Restores the loading flag on every way out.
class TCollecting
{
public:
    explicit TCollecting(TConfigIssues& issues)
        : FIssues(issues)
        , FWasLoading(issues.Loading())
    {
        FIssues.SetLoading(true);
    }
    ~TCollecting() { FIssues.SetLoading(FWasLoading); }
    TCollecting(const TCollecting&) = delete;
    TCollecting& operator=(const TCollecting&) = delete;

private:
    TConfigIssues& FIssues;
    bool FWasLoading;
};

} // namespace

bool SetPinRow(TConfigForm& form, int row, uint8_t pinCode)
{
    const std::string combo = RowName("comboOut", row);
    const bool on = pinCode & 0x80;
    form.SetChecked(RowName("chkOut", row), on);
    if (on) {
        SelectPin(form, combo, pinCode);
    } else {
        form.SetItemIndex(combo, -1);
        form.SetHint(combo, form.Text(combo));
    }
    return true;
}

void ApplyPinConfig(TConfigWindow& window, const TDeviceConfig& record)
{
    const auto bytes = record.Bytes();
    for (int i = 0; i < R::Endpoints; ++i) {
        const int row = i + 1;
        window.RebuildRowEditors(row);
        const uint8_t type = uint8_t(record.U8(R::OutputFunctions + i) >> 2);
        const uint8_t* slotA = &bytes[size_t(R::Slot(R::ParamSlotA, i))];
        const uint8_t* slotB = &bytes[size_t(R::Slot(R::ParamSlotB, i))];
        DecodeOutputParamSlots(window, row, type, slotA, slotB, record.U8(R::Slot(R::LinkSlots, i)));
    }
}

void ApplyConfigToForm(
    TConfigWindow& window, const TDeviceConfig& record, const TSblInfo* sbl, const TExtendedConfig* extended)
{
    TBulkUpdate bulk(window);
    ApplyIdentity(window, record);
    SelectByCode(window, "comboDevType", DeviceTypeOf(record));
    ApplyBoard(window, record);
    ApplyOptions(window, record);
    ApplyOutputRows(window, record);
    ApplyInputRows(window, record);
    ApplyPinConfig(window, record);
    window.RefreshOptionControls();

    window.SetChecked("chkSBL", sbl && (*sbl)[0] != 0);
    if (sbl)
        SelectPin(window, "comboSBL", (*sbl)[1]);
    else
        window.SetItemIndex("comboSBL", -1);
    window.SetHint("comboSBL", window.Text("comboSBL"));
    window.SblClicked();

    SetExtFlashPins(window, extended ? extended->Bytes() : std::span<const uint8_t>());
}

TDeviceConfig DefaultResetRecord()
{
    TDeviceConfig record = TDeviceConfig::WithDefaults();
    record.SetU16(R::ReportInterval, 60);
    return record;
}

void ApplyReadConfig(
    TConfigWindow& window, const TDeviceConfig& record, const TSblInfo& sbl, const TExtendedConfig& extended)
{
    TConfigIssues& issues = window.Issues();
    issues.ClearNotes();
    {
        TCollecting collecting(issues);
        window.ResetToDefaults();
        ApplyConfigToForm(window, record, &sbl, &extended);
    }
    issues.ShowNotes();
}
