#ifndef BRENN_CONFIG_RECORDBUILDER_H
#define BRENN_CONFIG_RECORDBUILDER_H

#include "config/ConfigForm.h"
#include "config/DeviceConfig.h"
#include "config/ExtendedConfig.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A local calendar time, as the clock of the build sees it.
struct TLocalTime {
    int Year { 2000 };
    int Month { 1 };
    int Day { 1 };
    int Hour { 0 };
    int Minute { 0 };
    int Second { 0 };
};

// The machine's local time now; never fails (the epoch when the clock cannot be read).
TLocalTime SystemLocalTime();

// The configuration record and extended configuration derived from one window state.
struct TBuiltConfig {
    TDeviceConfig Record;
    TExtendedConfig Extended;
};

// Derives the configuration record and the extended configuration from the
// window. Pins, functions, masks, flags, identity, network key, date code, PA
// pins, the bind commands of the input rows and the extended block come from
// here. The parameter slots A and B and the role byte of the link slots belong
// to the parameter encoding: the builder hands each output row with a pin to an
// endpoint encoder, which by default writes nothing.
class TRecordBuilder
{
public:
    // Fills the parameter slots (and link-slot role byte) of endpoint `index`
    // (0..15) from output row `row` (1..16), after the row's pin and function
    // are in the record.
    using TEndpointEncoder = std::function<void(const TConfigForm& form, int row, int index, TDeviceConfig& record)>;
    using TClock = std::function<TLocalTime()>;

    explicit TRecordBuilder(TClock clock = SystemLocalTime);

    void SetEndpointEncoder(TEndpointEncoder encoder) { FEndpointEncoder = std::move(encoder); }

    // The record and extended configuration for the window's state; never fails
    // (texts that should be numbers fall back to the defaults).
    TBuiltConfig Build(const TConfigForm& form) const;

    // "YYYY-MM-DD" of a local time.
    static std::string DateText(const TLocalTime& time);
    // Decimal digits of the date-code text, left-padded with "0" to 8 and read as
    // hex ("2019-06-21" -> 0x20190621); 0 when there are more than 8 digits.
    static uint32_t FileVersionFromDateCode(std::string_view dateCode);
    // Whole seconds from 2000-01-01 00:00 to the given time; 0 for times before it.
    static uint32_t SecondsSince2000(const TLocalTime& time);
    // The 16 bytes of a network key text: blanks (below 33) trimmed at both ends,
    // then 16 groups of two characters each read as hex. False (key untouched)
    // when a group is empty or not hex.
    static bool ParseNetworkKey(const std::string& text, std::array<uint8_t, 16>& key);

private:
    TClock FClock;
    TEndpointEncoder FEndpointEncoder;
};

#endif
