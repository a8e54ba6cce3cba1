#include "scripts/SensorMeasures.h"

#include <array>

namespace
{

struct TModelMeasures {
    std::string_view Name;
    TSensorMeasures Measures;
};

constexpr TSensorMeasures TempHum { true, false };
constexpr TSensorMeasures TempHumPressure { true, true };
constexpr TSensorMeasures TempOnly { false, false };

// One row per model of the temperature/humidity model table. BMx280 stands for both the
// BME280 (temperature, humidity, pressure) and the BMP280 (temperature, pressure): the
// firmware tells them apart only at run time, so the scripts offer all three values.
constexpr std::array<TModelMeasures, 15> Models { {
    { "DHT11", TempHum },
    { "DHT12", TempHum },
    { "DHT22", TempHum },
    { "AM2301", TempHum },
    { "Sonoff SI7021", TempHum },
    { "SHT20", TempHum },
    { "SHT30", TempHum },
    { "SHT40", TempHum },
    { "SHTC3", TempHum },
    { "SI7021", TempHum },
    { "HTU21", TempHum },
    { "HDC1080", TempHum },
    { "HDC2080", TempHum },
    { "BMx280", TempHumPressure },
    { "TMP102", TempOnly },
} };

} // namespace

std::optional<TSensorMeasures> TempHumModelMeasures(std::string_view model)
{
    for (const TModelMeasures& row : Models)
        if (row.Name == model)
            return row.Measures;
    return std::nullopt;
}
