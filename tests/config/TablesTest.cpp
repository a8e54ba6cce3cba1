/*
 * Checks the static configuration tables against literal expected values: chip-family and
 * amplifier predicates, per-chip pin limits and their sixteen-channel copy, edition and
 * device-type prefixes, the default identity bytes of a fresh record, engineering units, sensor
 * and display catalogues, parameter type widths, UART setting strings and the SBL signature
 * records. Each test reads the tables directly and compares them entry by entry, so editing any
 * table entry means editing the matching row here. No test changes a table or shares state with
 * another.
 */
#include "config/Tables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string>

TEST(Tables, ChipFamiliesAndAmplifiers)
{
    // One expected row per chip index; the CC2530 flag is not stored because the test asserts it
    // is always the exact opposite of the CC26xx flag.
    struct TCase {
        int Chip;
        bool CC26xx;
        bool PaControl;
        bool PaHighGain;
    };
    // Indices 12, 255, -1 and 263 lie outside the known chips, so the predicates must accept
    // negative and oversized values and report them as CC2530 with no amplifier.
    const TCase cases[] {
        { 0, false, false, false },
        { 1, false, true, false },
        { 2, false, true, false },
        { 3, false, true, false },
        { 4, false, true, true },
        { 5, false, false, false },
        { 6, false, true, true },
        { 7, true, false, false },
        { 8, true, false, false },
        { 9, true, true, true },
        { 10, true, true, true },
        { 11, true, false, false },
        // Unknown boards count as CC2530 without an amplifier.
        { 12, false, false, false },
        { 255, false, false, false },
        { -1, false, false, false },
        { 263, false, false, false },
    };
    for (const auto& c : cases) {
        // Tags every failure inside the loop with the chip index, since all cases share the same
        // four expectations.
        SCOPED_TRACE(c.Chip);
        EXPECT_EQ(IsChipCC26xx(c.Chip), c.CC26xx);
        EXPECT_EQ(IsChipCC2530(c.Chip), !c.CC26xx);
        EXPECT_EQ(ChipHasPaControl(c.Chip), c.PaControl);
        EXPECT_EQ(ChipHasPaHighGain(c.Chip), c.PaHighGain);
    }
    EXPECT_EQ(ChipNames[4], "cc2530_rfx2401_p12_p14");
    EXPECT_EQ(ChipNames[11], "cc2651r3");
}

// Every field of the sixteen-channel table matches the regular one except SensorLimit, which rises
// from 8 to 16 only for indices 7 and up, the same rows whose FamilyFlags are 0x101 and which the
// first test treats as CC26xx.
TEST(Tables, SixteenChannelCopyDiffersOnlyInCc26xxSensorLimit)
{
    // Both tables are indexed up to ChipCount, so each must hold at least that many rows.
    for (int i = 0; i < ChipCount; ++i) {
        SCOPED_TRACE(i);
        const auto& a = ChipLimits[size_t(i)];
        const auto& b = ChipLimits16ch[size_t(i)];
        EXPECT_EQ(a.SensorLimit, 8);
        EXPECT_EQ(b.SensorLimit, i >= 7 ? 16 : 8);
        EXPECT_EQ(a.PaControlPins, b.PaControlPins);
        EXPECT_EQ(a.AdcPins, b.AdcPins);
        EXPECT_EQ(a.MaxHardwarePwm, b.MaxHardwarePwm);
        EXPECT_EQ(a.PwmPins, b.PwmPins);
        EXPECT_EQ(a.UartPins, b.UartPins);
        EXPECT_EQ(a.FamilyFlags, b.FamilyFlags);
        EXPECT_EQ(a.FamilyFlags, i >= 7 ? 0x101u : 0u);
    }
    // Pin lists are strings of bracketed pin names; "*" marks a list that matches any pin, as the
    // PinInList cases in the validation tests show.
    EXPECT_EQ(ChipLimits[3].PaControlPins, "[P07][P11][P10]");
    EXPECT_EQ(ChipLimits[6].PaControlPins, "*");
    EXPECT_EQ(ChipLimits[9].AdcPins, "[P23][P24][P25][P26][P27][P28][P29][P30]");
    EXPECT_EQ(ChipLimits[0].UartPins, "[P02][P03]");
    EXPECT_EQ(ChipLimits[8].PwmPins, "*");
}

TEST(Tables, EditionsAndTemplatePrefixes)
{
    // The edition is expected to start out regular, so any test that changes CurrentEdition must
    // put it back.
    EXPECT_EQ(CurrentEdition, EditionRegular);
    // Editions 0 to 5 in order; only 2, 3 and 4 carry a template prefix, and 3 and 4 share one.
    const char* prefixes[] { "", "", "led-", "flower-", "flower-", "" };
    for (uint8_t e = 0; e < 6; ++e)
        EXPECT_EQ(EditionTemplatePrefix(e), prefixes[e]) << int(e);
    EXPECT_EQ(EditionNames[4], "Keypad");
    EXPECT_EQ(DeviceTypePrefixes[3], "psm-");
    // Chips 9 and 10 get one image id and every other chip gets the other, including chip 0, which
    // is not a CC26xx.
    EXPECT_EQ(OadImageId(9), "CC13x2R1");
    EXPECT_EQ(OadImageId(10), "CC13x2R1");
    EXPECT_EQ(OadImageId(7), "CC26x2R1");
    EXPECT_EQ(OadImageId(0), "CC26x2R1");
}

// Index i of DefaultDeviceConfig is record offset i + 81, so the 82 bytes cover offsets 81 to 162.
// Layout: 1 + 16 on the key line, 2 manufacturer ID bytes, three 17-byte text fields, one 11-byte
// field and a final byte, giving 17 + 2 + 51 + 11 + 1 = 82.
TEST(Tables, DefaultIdentityBytes)
{
    // Record offsets 81..162 as laid down for a fresh record.
    // clang-format off
    const uint8_t want[82]{
        // Each 17-byte text field below is a length byte followed by sixteen characters padded
        // with spaces: length 9 leaves seven spaces, length 11 leaves five, and the empty third
        // field still carries sixteen spaces. The fourth field holds exactly its ten characters.
        0, 0xA7, 0x3E, 0x19, 0xC4, 0x52, 0x0B, 0xF8, 0x6D, 0x91, 0xE2, 0x47, 0x3C, 0xD5, 0x08, 0xBB, 0x6A, // key
        0xBF, 0xFB, // manufacturer ID
        9, 'B', 'r', 'e', 'n', 'n', 'D', 'e', 'v', 's', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        11, 'z', 'o', 'r', 'v', '.', 's', 'w', 'i', 't', 'c', 'h', ' ', ' ', ' ', ' ', ' ',
        0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        10, '2', '0', '1', '9', '-', '0', '6', '-', '2', '1',
        1};
    // clang-format on
    for (size_t i = 0; i < 82; ++i)
        EXPECT_EQ(DefaultDeviceConfig[i], want[i]) << "record offset " << i + 81;
    // The name's length must agree with the length byte 9 at the start of the first text field.
    EXPECT_EQ(DefaultManufacturerName.size(), 9u);
}

TEST(Tables, UnitsSensorsTypesAndUart)
{
    EXPECT_EQ(EngUnits.size(), 19u);
    EXPECT_EQ(EngUnits[0].UnitCode, 62);
    EXPECT_EQ(EngUnits[8].NoSymbol, 1);
    EXPECT_EQ(EngUnits[9].AltPropertyName, "lux");
    EXPECT_EQ(EngUnits[14].ExtraPropertyName, "value");
    EXPECT_EQ(EngUnits[18].UnitCode, 260);
    EXPECT_EQ(EngUnits[18].AltPropertyName, "deviceruntime");

    EXPECT_EQ(TempHumSensorModels[13].Name, "BMx280");
    // Code packs address << 16 | flags << 8 | model, as the catalogue test below rebuilds it:
    // address 0x76, flags 0x09 and model 14 give 0x76090E.
    EXPECT_EQ(TempHumSensorModels[13].Code, 0x76090Eu);
    // Each catalogue ends with an entry whose name is empty, which marks its end.
    EXPECT_EQ(TempHumSensorModels.back().Name, "");
    EXPECT_EQ(AirQualitySensorModels[1].Code, 0x594402u);
    EXPECT_EQ(DisplayModels[3].Name, "SSD1306 (OLED)");
    EXPECT_EQ(DisplayModels.back().Name, "");

    // Width in bits of each parameter type; types 0 and 9 have no width and type 8 is a single
    // bit. ParamTypeCount must not exceed the twelve entries here.
    const int bits[] { 0, 8, 16, 32, 8, 16, 32, 32, 1, 0, 32, 32 };
    for (int i = 0; i < ParamTypeCount; ++i)
        EXPECT_EQ(ParamTypeBits[size_t(i)], bits[i]) << ParamTypeNames[size_t(i)];
    EXPECT_EQ(ParamTypeNames[10], "hex");

    // The UART strings form one flat list; baud, parity and stop-bit groups start at their own
    // First offsets and are indexed from there.
    EXPECT_EQ(UartSettingValues[UartBaudFirst + 4], "115200");
    EXPECT_EQ(UartSettingValues[UartParityFirst + 2], "O");
    EXPECT_EQ(UartSettingValues[UartStopFirst + 1], "2");
}

TEST(Tables, SblSignaturesDescribeOneRecord)
{
    // Each signature holds a Head, a Tail and a full Line describing the same record, and the
    // three must agree.
    for (const auto& s : SblSigns) {
        SCOPED_TRACE(std::string(s.Line));
        // Head is the record's header plus a C5 first byte; Tail the 14 bytes after the pin byte.
        EXPECT_EQ(s.Head.size(), 10u);
        // Tail is 28 characters, two per byte for the 14 bytes the comment above names.
        EXPECT_EQ(s.Tail.size(), 28u);
        // The first character of Line is skipped; the next eight equal the header part of Head.
        EXPECT_EQ(s.Line.substr(1, 8), s.Head.substr(0, 8));
        // One leading character, eight header characters, 32 data characters (16 bytes) and two
        // trailing characters make 43.
        EXPECT_EQ(s.Line.size(), 1u + 8 + 32 + 2);
        // The record's last twelve data bytes stay as they are.
        EXPECT_EQ(s.Line.substr(17, 24), s.Tail.substr(4));
    }
}

TEST(Tables, EveryChipLimitsRow)
{
    // The CC2530 rows share these ADC and PWM lists and the CC26xx rows share the ADC one; CC26xx
    // rows allow any PWM or UART pin.
    const std::string adc2530 = "[P00][P01][P02][P03][P04][P05][P06][P07]";
    const std::string pwm2530 = "[P03][P04][P05][P06][P13][P14][P16][P17][P10][P11][P20][P23]";
    const std::string adc26xx = "[P23][P24][P25][P26][P27][P28][P29][P30]";
    struct TRow {
        std::string Pa;
        std::string Adc;
        std::string Pwm;
        std::string Uart;
    };
    // One row per chip, in chip order. If ChipCount ever exceeded the twelve rows listed, the
    // extra rows would hold empty strings and fail against the real table.
    const TRow rows[ChipCount] {
        { "", adc2530, pwm2530, "[P02][P03]" },
        { "[P07][P11][P14]", adc2530, pwm2530, "[P02][P03]" },
        { "[P07][P11][P14]", adc2530, pwm2530, "[P02][P03]" },
        { "[P07][P11][P10]", adc2530, pwm2530, "[P02][P03]" },
        { "*", adc2530, pwm2530, "[P02][P03]" },
        { "", adc2530, pwm2530, "[P02][P03]" },
        { "*", adc2530, pwm2530, "[P02][P03]" },
        { "", adc26xx, "*", "*" },
        { "", adc26xx, "*", "*" },
        { "*", adc26xx, "*", "*" },
        { "*", adc26xx, "*", "*" },
        { "", adc26xx, "*", "*" },
    };
    for (int i = 0; i < ChipCount; ++i) {
        SCOPED_TRACE(ChipNames[size_t(i)]);
        const TChipLimits& c = ChipLimits[size_t(i)];
        // Reserved bytes must be zero, and every chip has the same sensor limit of 8 and hardware
        // PWM limit of 5.
        EXPECT_EQ(c.Reserved[0], 0);
        EXPECT_EQ(c.Reserved[1], 0);
        EXPECT_EQ(c.SensorLimit, 8);
        EXPECT_EQ(c.PaControlPins, rows[i].Pa);
        EXPECT_EQ(c.AdcPins, rows[i].Adc);
        EXPECT_EQ(c.MaxHardwarePwm, 5);
        EXPECT_EQ(c.PwmPins, rows[i].Pwm);
        EXPECT_EQ(c.UartPins, rows[i].Uart);
    }
}

TEST(Tables, EveryEngineeringUnit)
{
    struct TUnit {
        const char* Symbol;
        int NoSymbol;
        int Code;
        const char* Caption;
        const char* Property;
        const char* Alt;
        const char* Extra;
    };
    // Every unit in table order, so inserting one shifts the indices the earlier spot checks use.
    // Rows with an empty Property use Alt as their only property name, and only the raw value row
    // has an Extra name.
    const TUnit units[19] {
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
    };
    for (size_t i = 0; i < 19; ++i) {
        SCOPED_TRACE(units[i].Caption);
        EXPECT_EQ(EngUnits[i].Symbol, units[i].Symbol);
        EXPECT_EQ(EngUnits[i].NoSymbol, units[i].NoSymbol);
        EXPECT_EQ(EngUnits[i].UnitCode, units[i].Code);
        EXPECT_EQ(EngUnits[i].Caption, units[i].Caption);
        EXPECT_EQ(EngUnits[i].PropertyName, units[i].Property);
        EXPECT_EQ(EngUnits[i].AltPropertyName, units[i].Alt);
        EXPECT_EQ(EngUnits[i].ExtraPropertyName, units[i].Extra);
    }
}

TEST(Tables, EverySensorAndDisplayModel)
{
    struct TModel {
        const char* Name;
        int Model;
        int Flags;
        int Address;
    };
    // Compares a catalogue with its expected models and then its empty-name end entry. ASSERT_EQ
    // on the size returns only from this lambda, so a size mismatch skips that one table while the
    // other two are still checked.
    auto check = [](std::span<const TExtSensorInfo> table, std::initializer_list<TModel> models) {
        ASSERT_EQ(table.size(), models.size() + 1);
        size_t i = 0;
        for (const TModel& m : models) {
            SCOPED_TRACE(m.Name);
            EXPECT_EQ(table[i].Name, m.Name);
            // The expected code is rebuilt from its three parts; for example address 0x40, flags
            // 0x05 and model 6 give 0x400506.
            EXPECT_EQ(table[i].Code, uint32_t(m.Address << 16 | m.Flags << 8 | m.Model));
            ++i;
        }
        EXPECT_EQ(table[i].Name, "");
    };
    check(TempHumSensorModels,
        { { "DHT11", 1, 0x83, 0 }, { "DHT12", 2, 0x83, 0 }, { "DHT22", 3, 0x83, 0 }, { "AM2301", 4, 0x83, 0 },
            { "Sonoff SI7021", 16, 0x83, 0 }, { "SHT20", 6, 0x05, 0x40 }, { "SHT30", 7, 0x05, 0x44 },
            { "SHT40", 8, 0x45, 0x44 }, { "SHTC3", 9, 0x05, 0x70 }, { "SI7021", 10, 0x05, 0x40 },
            { "HTU21", 11, 0x05, 0x40 }, { "HDC1080", 12, 0x05, 0x40 }, { "HDC2080", 13, 0x45, 0x40 },
            { "BMx280", 14, 0x09, 0x76 }, { "TMP102", 15, 0x45, 0x48 } });
    check(AirQualitySensorModels, { { "CCS811", 1, 0x06, 0x5A }, { "SGP40", 2, 0x44, 0x59 } });
    check(DisplayModels,
        { { "TM1637 (7seg)", 1, 0x02, 0 }, { "TM1638 (7seg)", 2, 0x40, 0 }, { "HD44780 (LCD)", 3, 0x40, 0x27 },
            { "SSD1306 (OLED)", 4, 0x40, 0x3C } });
}
