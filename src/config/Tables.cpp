#include "config/Tables.h"

uint8_t CurrentEdition = EditionRegular;

std::string_view EditionTemplatePrefix(uint8_t edition)
{
    switch (edition) {
    case EditionLed:
        return "led-";
    case EditionFlower:
    case EditionKeypad:
        return "flower-";
    default:
        return "";
    }
}

bool IsChipCC26xx(int chipIndex)
{
    return chipIndex >= 7 && chipIndex <= 11;
}

bool IsChipCC2530(int chipIndex)
{
    return !IsChipCC26xx(chipIndex);
}

bool ChipHasPaControl(int chipIndex)
{
    switch (chipIndex) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}

uint32_t ChipFlashSize(int chipIndex)
{
    if (!IsChipCC26xx(chipIndex))
        return 0;
    return chipIndex == 10 ? 0xB0000 : 0x58000;
}

bool ChipHasPaHighGain(int chipIndex)
{
    switch (chipIndex) {
    case 4:
    case 6:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}

namespace
{

constexpr std::string_view Cc2530Adc { "[P00][P01][P02][P03][P04][P05][P06][P07]" };
constexpr std::string_view Cc2530Pwm { "[P03][P04][P05][P06][P13][P14][P16][P17][P10][P11][P20][P23]" };
constexpr std::string_view Cc2530Uart { "[P02][P03]" };
constexpr std::string_view Cc26xxAdc { "[P23][P24][P25][P26][P27][P28][P29][P30]" };

constexpr TChipLimits Cc2530Row(std::string_view paPins)
{
    return TChipLimits { { 0, 0 }, 8, paPins, Cc2530Adc, 5, Cc2530Pwm, Cc2530Uart, 0 };
}

constexpr TChipLimits Cc26xxRow(std::string_view paPins)
{
    return TChipLimits { { 0, 0 }, 8, paPins, Cc26xxAdc, 5, "*", "*", 0x101 };
}

constexpr std::array<TChipLimits, ChipCount> MakeChipLimits()
{
    return { Cc2530Row(""), Cc2530Row("[P07][P11][P14]"), Cc2530Row("[P07][P11][P14]"), Cc2530Row("[P07][P11][P10]"),
        Cc2530Row("*"), Cc2530Row(""), Cc2530Row("*"), Cc26xxRow(""), Cc26xxRow(""), Cc26xxRow("*"), Cc26xxRow("*"),
        Cc26xxRow("") };
}

constexpr std::array<uint8_t, 82> MakeDefaultDeviceConfig()
{
    std::array<uint8_t, 82> d {};
    size_t i = 0;
    d[i++] = 0; // no network key
    for (uint8_t b : { 0xA7, 0x3E, 0x19, 0xC4, 0x52, 0x0B, 0xF8, 0x6D, 0x91, 0xE2, 0x47, 0x3C, 0xD5, 0x08, 0xBB, 0x6A })
        d[i++] = b;
    d[i++] = 0xBF; // manufacturer ID 0xFBBF
    d[i++] = 0xFB;
    auto text = [&](std::string_view s, size_t width) {
        d[i++] = uint8_t(s.size());
        for (size_t k = 0; k < width; ++k)
            d[i++] = k < s.size() ? uint8_t(s[k]) : uint8_t(' ');
    };
    text(DefaultManufacturerName, 16);
    text("zorv.switch", 16);
    text("", 16);
    text("2019-06-21", 10);
    d[i++] = 1; // mains powered
    return d;
}

} // namespace

const std::array<TChipLimits, ChipCount> ChipLimits = MakeChipLimits();
// A copy of ChipLimits in which the CC26xx boards allow 16 sensors; defined
// after ChipLimits in this file, so it is initialised from the finished table.
const std::array<TChipLimits, ChipCount> ChipLimits16ch = [] {
    auto copy = ChipLimits;
    for (int i = 0; i < ChipCount; ++i)
        if (IsChipCC26xx(i))
            copy[size_t(i)].SensorLimit = 16;
    return copy;
}();

const std::array<TEngUnit, 19> EngUnits { {
    { "C", 0, 62, "Temperature", "temperature", "", "" },
    { "%", 0, 29, "Humidity", "humidity", "", "" },
    { "Pa", 0, 53, "Pressure", "pressure", "", "" },
    { "A", 0, 3, "Current", "current", "", "" },
    { "V", 0, 5, "Voltage", "voltage", "", "" },
    { "W", 0, 47, "Power", "power", "", "" },
    { "Wh", 0, 16, "Energy", "energy", "", "" },
    { "Hz", 0, 27, "Frequency", "frequency", "", "" },
    { "pf", 1, 15, "Power factor", "power_factor", "", "" },
    { "lx", 0, 37, "Illuminance", "illuminance", "lux", "" },
    { "m", 0, 31, "Distance", "", "distance", "" },
    { "kg", 0, 39, "Weight", "", "weight", "" },
    { "s", 0, 73, "Seconds", "", "interval", "" },
    { "ppm", 0, 96, "Air quality", "quality", "airquality", "" },
    { "raw", 1, 256, "Raw value", "", "value", "value" },
    { "ERR", 1, 257, "Error", "", "errorcode", "" },
    { "cnt", 1, 258, "Counter", "", "counter", "" },
    { "rf", 1, 259, "RF level", "", "rf_level", "" },
    { "uptime", 1, 260, "Uptime", "", "deviceruntime", "" },
} };

const std::array<TSblSign, 3> SblSigns { {
    { ":107FD800FFFFFFC5FFFFFFFF00FFFFFF00C5C5FF55", "107FD800C5", "FEC5FFFFFFFF00FFFFFF00C5C5FF" },
    { ":10FFD800FFFFFF00FFFFFFFF00FFFFFF00C5C5FF9A", "10FFD800C5", "FEC5FFFFFFFF00FFFFFF00C5C5FF" },
    { ":107FD800FFFFFF00FFFFFFFF00FFFFFF00C5C5FF1A", "107FD800C5", "FEC5FFFFFFFF00FFFFFF00C5C5FF" },
} };

const std::array<TExtSensorInfo, 16> TempHumSensorModels { {
    { "DHT11", 0x8301 },
    { "DHT12", 0x8302 },
    { "DHT22", 0x8303 },
    { "AM2301", 0x8304 },
    { "Sonoff SI7021", 0x8310 },
    { "SHT20", 0x400506 },
    { "SHT30", 0x440507 },
    { "SHT40", 0x444508 },
    { "SHTC3", 0x700509 },
    { "SI7021", 0x40050A },
    { "HTU21", 0x40050B },
    { "HDC1080", 0x40050C },
    { "HDC2080", 0x40450D },
    { "BMx280", 0x76090E },
    { "TMP102", 0x48450F },
    { "", 0 },
} };

const std::array<TExtSensorInfo, 3> AirQualitySensorModels { {
    { "CCS811", 0x5A0601 },
    { "SGP40", 0x594402 },
    { "", 0 },
} };

const std::array<TExtSensorInfo, 5> DisplayModels { {
    { "TM1637 (7seg)", 0x201 },
    { "TM1638 (7seg)", 0x4002 },
    { "HD44780 (LCD)", 0x274003 },
    { "SSD1306 (OLED)", 0x3C4004 },
    { "", 0 },
} };

std::string_view OadImageId(int chipIndex)
{
    return (chipIndex == 9 || chipIndex == 10) ? "CC13x2R1" : "CC26x2R1";
}

const std::array<uint8_t, 82> DefaultDeviceConfig = MakeDefaultDeviceConfig();
