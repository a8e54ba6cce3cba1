/*
 * Builds the device configuration record and its extended configuration from the state of the
 * configuration form. Build starts from TDeviceConfig::WithDefaults and overwrites only what the
 * form enables, so a field the form leaves alone keeps its default. It reads the clock once and
 * derives the extended configuration from record fields already written, so those fields must be
 * set before the extended part. The clock passed to the constructor replaces the system local
 * time, and an optional endpoint encoder is called for each enabled output row.
 */
#include "config/RecordBuilder.h"

#include "config/Pins.h"
#include "config/Predicates.h"
#include "config/SingleByteText.h"
#include "config/Tables.h"
#include "support/Integer.h"
#include "support/StrUtils.h"

#include <algorithm>
#include <ctime>

namespace
{

// Days from 1970-01-01 to a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // Shifting the year to start in March puts the leap day at its end; the 2000 epoch used below
    // gives 10957.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void AppendPadded(std::string& out, int value, int width)
{
    // Negative values print as 0 and a value wider than width is kept whole: 7 with width 2 gives
    // "07".
    std::string digits = std::to_string(value < 0 ? 0 : value);
    if (int(digits.size()) < width)
        out.append(size_t(width) - digits.size(), '0');
    out += digits;
}

// Writes length byte + text padded with spaces to `width` at `offset`; the text is cut to `width`.
void SetPaddedText(TDeviceConfig& record, int offset, int width, const std::string& singleByteText)
{
    auto bytes = record.Bytes().subspan(size_t(offset) + 1, size_t(width));
    // The length byte holds the number of bytes copied, not the padded width: "ab" in width 4
    // stores 2.
    record.SetU8(offset, uint8_t(CopyPadded(bytes, singleByteText)));
}

void SetIdentityText(const TConfigForm& form, TDeviceConfig& record, int offset, const char* check, const char* edit)
{
    std::string text = form.Text(edit);
    // An unchecked box or an empty edit leaves the record's default text.
    if (!form.Checked(check) || text.empty())
        return;
    SetPaddedText(record, offset, TDeviceConfig::IdentityTextSize, ToSingleByteText(text));
}

int64_t EditValue(const TConfigForm& form, const char* edit, int64_t fallback)
{
    return ParseIntegerOr(form.Text(edit), fallback);
}

void SetBit(TDeviceConfig& record, int offset, int bit, bool on)
{
    // Only ever sets: a false `on` leaves the bit as the record already has it.
    if (on)
        record.SetU16(offset, uint16_t(record.U16(offset) | 1u << bit));
}

// Pin and function byte of a row, shared by output and input rows.
void WriteRowPin(const TConfigForm& form, TDeviceConfig& record, int row, int index, uint8_t pinCode, uint8_t type,
    int pinArray, int functionArray)
{
    // Bit 6 (inverted) is set only for driven output types; other rows ignore their invert box.
    if (IsDrivenOutputType(type) && form.Checked(RowName("chkInv", row)))
        pinCode |= 0x40;
    record.SetU8(pinArray + index, pinCode);
    // Type in bits 2..7, pull code in bits 0..1: type 8 with pull 2 gives 0x22. The pull is read
    // even from a disabled pull combo.
    uint8_t function = uint8_t(type << 2);
    if (CanHavePullType(form.ChipIndex(), pinCode, type))
        function |= GetRowPullType(form, row, false) & 3;
    record.SetU8(functionArray + index, function);
}

} // namespace

TLocalTime SystemLocalTime()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    // A failed clock read yields a default-constructed TLocalTime.
    if (now == std::time_t(-1) || !localtime_r(&now, &local))
        return {};
    return { local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec };
}

TRecordBuilder::TRecordBuilder(TClock clock)
    : FClock(clock ? std::move(clock) : TClock(SystemLocalTime))
{
}

std::string TRecordBuilder::DateText(const TLocalTime& time)
{
    std::string text;
    // Year 7, month 3 and day 5 give "0007-03-05".
    AppendPadded(text, time.Year, 4);
    text += '-';
    AppendPadded(text, time.Month, 2);
    text += '-';
    AppendPadded(text, time.Day, 2);
    return text;
}

uint32_t TRecordBuilder::FileVersionFromDateCode(std::string_view dateCode)
{
    uint32_t value = 0;
    int digits = 0;
    for (char c : dateCode) {
        // Each digit becomes one hex nibble and other characters are skipped, so "12-34" gives
        // 0x1234; a ninth digit would not fit in 32 bits, so 0 is returned.
        if (c < '0' || c > '9')
            continue;
        if (++digits > 8)
            return 0;
        value = value << 4 | uint32_t(c - '0');
    }
    return value;
}

uint32_t TRecordBuilder::SecondsSince2000(const TLocalTime& time)
{
    int64_t days = DaysFromCivil(time.Year, time.Month, time.Day) - DaysFromCivil(2000, 1, 1);
    int64_t seconds = days * 86400 + int64_t(time.Hour) * 3600 + int64_t(time.Minute) * 60 + time.Second;
    // Clamped to 0..UINT32_MAX; one day and one second after the start of 2000 gives 86401.
    return seconds < 0 ? 0 : uint32_t(std::min<int64_t>(seconds, UINT32_MAX));
}

bool TRecordBuilder::ParseNetworkKey(const std::string& text, std::array<uint8_t, 16>& key)
{
    const std::string_view trimmed = TrimBlanksView(text);

    std::array<uint8_t, 16> bytes {};
    for (size_t g = 0; g < 16; ++g) {
        // Each group is the two characters at 2 * g: a text shorter than 31 characters runs out
        // and fails, one of 31 leaves a one-digit last group, and anything past 32 characters is
        // ignored.
        std::string_view group = trimmed.substr(std::min(trimmed.size(), g * 2), 2);
        if (group.empty())
            return false;
        uint32_t value = 0;
        for (char c : group) {
            int v = HexDigitValue(c);
            if (v < 0)
                return false;
            value = value << 4 | uint32_t(v);
        }
        bytes[g] = uint8_t(value);
    }
    // The key is written only after all 16 groups have parsed, so a failure leaves it untouched.
    key = bytes;
    return true;
}

TBuiltConfig TRecordBuilder::Build(const TConfigForm& form) const
{
    using R = TDeviceConfig;
    TBuiltConfig built;
    R& rec = built.Record;
    rec = R::WithDefaults();

    const int chip = form.ChipIndex();
    const int deviceType = form.DeviceType();
    const bool psm = deviceType == DeviceTypePsm;
    const bool sixteen = Is16Channels(form);
    // One reading of the clock, so the date code and the build time agree.
    const TLocalTime now = FClock();

    // Chip and power amplifier.
    rec.SetU8(R::ChipByte, uint8_t(uint8_t(chip) | (ChipHasPaHighGain(chip) ? 0x80 : 0)));
    if (ChipHasPaControl(chip)) {
        rec.SetU8(R::PaTxPin, GetPaPinCode(form, true));
        rec.SetU8(R::PaRxPin, GetPaPinCode(form, false));
    }

    // Identity.
    if (form.Checked("chkManufacturerId")) {
        int64_t id = EditValue(form, "edtManufacturerId", 0);
        // A zero or negative id, including the fallback 0, keeps the default.
        if (id > 0)
            rec.SetU16(R::ManufacturerId, uint16_t(id));
    }
    SetIdentityText(form, rec, R::ManufacturerName, "chkManufacturerName", "edtManufacturerName");
    SetIdentityText(form, rec, R::ModelId, "chkModelId", "edtModelId");
    SetIdentityText(form, rec, R::LocationDescription, "chkLocationDescription", "edtLocationDescription");

    std::array<uint8_t, 16> key {};
    if (form.Checked("chkLinkKey") && ParseNetworkKey(form.Text("edtLinkKey"), key)) {
        // The key length is set only together with a key that parsed.
        rec.SetU8(R::NetworkKeyLength, 16);
        std::copy(key.begin(), key.end(), rec.Bytes().begin() + R::NetworkKey);
    }

    // The date code keeps its length byte from the defaults; only its characters change.
    std::string dateCode = form.Checked("chkDateCode") ? DateText(now) : ToSingleByteText(form.VersionText());
    CopyPadded(rec.Bytes().subspan(R::DateCode + 1, R::DateCodeSize), dateCode);

    // Options.
    uint16_t flags = 0;
    if (form.Checked("chkDisablePowerReset"))
        flags |= R::FlagDisablePowerReset;
    if (form.Checked("chkWatchDog"))
        flags |= R::FlagWatchDog;
    if (deviceType == DeviceTypeEndDevice)
        flags |= R::FlagEndDevice;
    if (psm && form.Checked("chkPsmWaitCmd"))
        flags |= R::FlagPsmWaitCommands;
    if (form.Checked("chkDisableReportCfg"))
        flags |= R::FlagDisableReportConfig;
    if (sixteen)
        flags |= R::Flag16Channels;
    if (form.Checked("chkDisablePeriodicOnOffReport"))
        flags |= R::FlagDisablePeriodicOnOff;
    if (psm && form.Checked("chkPsmNetPoll")) {
        int64_t poll = EditValue(form, "edtPsmNetPoll", 0);
        if (poll > 0)
            rec.SetU8(R::PsmPollInterval, uint8_t(poll));
    }
    // 3 for PSM devices, otherwise 1.
    rec.SetU8(R::PowerSource, psm ? 3 : 1);

    // Status LED (row 0).
    uint8_t ledPin = 0;
    if (GetRowPinCode(form, 0, ledPin)) {
        if (form.Checked("chkLedInv"))
            ledPin |= 0x40;
        // Low two bits of the combo index, so no selection (-1) gives 3; in PSM mode any mode
        // other than 2 or 3 becomes 3.
        int mode = form.ItemIndex("comboLedMode") & 3;
        if (psm && mode != 2 && mode != 3)
            mode = 3;
        flags |= uint16_t(mode << R::FlagLedModeShift);
    }
    // Stays 0 when row 0 has no pin; the extended LED byte below depends on this.
    rec.SetU8(R::LedPin, ledPin);
    // Written after the LED block because the LED mode is ORed into the same flags.
    rec.SetU16(R::Flags, flags);

    uint16_t interval = 60;
    if (form.Checked("chkReportInt"))
        interval = uint16_t(EditValue(form, "edtReportInt", 60));
    rec.SetU16(R::ReportInterval, interval);

    // Rows 9..16 and 25..32 exist for the firmware only in 16-channel mode.
    const int endpoints = sixteen ? 16 : 8;
    for (int index = 0; index < endpoints; ++index) {
        const int row = index + 1;
        uint8_t pin = 0;
        if (!GetRowPinCode(form, row, pin))
            continue;
        const uint8_t type = GetRowType(form, row);
        WriteRowPin(form, rec, row, index, pin, type, R::OutputPins, R::OutputFunctions);
        if (FEndpointEncoder)
            FEndpointEncoder(form, row, index, rec);
        // The state bit needs both a type that can remember its state and a checked link box.
        SetBit(rec, R::OutputStateMask, index, CanRememberState(type) && form.Checked(RowName("chkLink", row)));
    }
    for (int index = 0; index < endpoints; ++index) {
        const int row = index + 17;
        uint8_t pin = 0;
        if (!GetRowPinCode(form, row, pin))
            continue;
        const uint8_t type = GetRowType(form, row);
        WriteRowPin(form, rec, row, index, pin, type, R::InputPins, R::InputFunctions);
        // Input rows with a type other than 0 get only their pin and function bytes.
        if (type != 0)
            continue;
        if (auto bind = form.Editor(row, 1))
            rec.SetU32(R::Slot(R::LinkSlots, index) + 1, uint32_t(bind->HelpContext));
        const bool sw = form.Checked(RowName("chkSwitch", row));
        const bool hold = form.Checked(RowName("chkHold", row));
        SetBit(rec, R::InputLinkMask, index, form.Checked(RowName("chkLink", row)));
        // Switch mode forces the hold bit and suppresses the double-press bit.
        SetBit(rec, R::InputHoldMask, index, sw || hold);
        SetBit(rec, R::InputDoubleMask, index, !sw && form.Checked(RowName("chkDouble", row)));
        SetBit(rec, R::InputTripleMask, index, form.Checked(RowName("chkTriple", row)));
        SetBit(rec, R::InputSwitchMask, index, sw);
    }

    // Extended configuration.
    TExtendedConfig& ext = built.Extended;
    using E = TExtendedConfig;
    // These reads rely on the record fields written above.
    ext.SetU16(E::ManufacturerId, rec.U16(R::ManufacturerId));
    ext.SetU16(E::ImageType, uint16_t(rec.U8(R::ChipByte) & 0x7F));
    auto dateBytes = rec.Bytes().subspan(R::DateCode + 1, R::DateCodeSize);
    // The padding spaces are not digits, so only the date code's digits form the version.
    ext.SetU32(E::FileVersion, FileVersionFromDateCode(std::string(dateBytes.begin(), dateBytes.end())));
    ext.SetU32(E::BuildTime, SecondsSince2000(now));
    GetExtFlashPins(form, ext.Bytes());
    // 0xFF when no LED pin was set, otherwise the bare pin number; written after GetExtFlashPins.
    ext.SetU8(E::LedPin, ledPin != 0 ? StripPinFlags(ledPin) : 0xFF);
    return built;
}
