#ifndef BRENN_SCRIPTS_SENSORMEASURES_H
#define BRENN_SCRIPTS_SENSORMEASURES_H

#include <cstdint>
#include <optional>
#include <string_view>

// What a temperature/humidity sensor model measures besides temperature, from its data
// sheet. The flag byte of the model table describes how the firmware talks to the chip,
// not what it measures, so the host scripts ask this table instead.
struct TSensorMeasures {
    bool Humidity { false };
    bool Pressure { false };
};

// The measures of the temperature/humidity model named `model` (a name of the model
// table); nothing for a name the table does not know.
std::optional<TSensorMeasures> TempHumModelMeasures(std::string_view model);

// What a particulate sensor model measures: which mass values (bit 0 PM1, bit 1 PM2.5, bit 2
// PM10) and number values (bit 0 PM0.5, 1 PM1, 2 PM2.5, 3 PM5, 4 PM10) it reports, and whether
// it measures formaldehyde, temperature and humidity.
struct TParticulateMeasures {
    uint8_t MassMask { 0b111 };
    uint8_t NumberMask { 0b11111 };
    bool Formaldehyde { false };
    bool Temperature { false };
    bool Humidity { false };
};

// The measures of the particulate model named `model` (the text of its model editor); a name
// the table does not know has every mass and number value and nothing more.
TParticulateMeasures ParticulateModelMeasures(std::string_view model);

#endif
