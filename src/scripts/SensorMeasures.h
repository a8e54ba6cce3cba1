#ifndef BRENN_SCRIPTS_SENSORMEASURES_H
#define BRENN_SCRIPTS_SENSORMEASURES_H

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

#endif
