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

struct TParticulateModel {
    std::string_view Name;
    TParticulateMeasures Measures;
};

// The model list offers the PMS3000 family as "PMS3003"; both names read the same row.
constexpr std::array<TParticulateModel, 7> ParticulateModels { {
    { "PM1006", { 0b010, 0b00001, false, false, false } },
    { "PM1006K", { 0b111, 0b00001, false, false, false } },
    { "PMS3000", { 0b111, 0b00001, false, false, false } },
    { "PMS3003", { 0b111, 0b00001, false, false, false } },
    { "PMS5000T", { 0b111, 0b00111, false, true, true } },
    { "PMS5000S", { 0b111, 0b11111, true, false, false } },
    { "PMS5000ST", { 0b111, 0b11111, true, true, true } },
} };

} // namespace

std::optional<TSensorMeasures> TempHumModelMeasures(std::string_view model)
{
    for (const TModelMeasures& row : Models)
        if (row.Name == model)
            return row.Measures;
    return std::nullopt;
}

TParticulateMeasures ParticulateModelMeasures(std::string_view model)
{
    for (const TParticulateModel& row : ParticulateModels)
        if (row.Name == model)
            return row.Measures;
    return {};
}
