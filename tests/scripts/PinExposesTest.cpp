/*
 * Tests BuildPinExposes, which turns one configured pin row (type code, endpoint, value, input
 * flag and parameters) into '\r'-joined description lines in TExposeData::Description and expose
 * expressions collected by the generator. Most tests go through RunRow, which builds a fresh form
 * and a Zigbee2MQTT generator for each row, so no parameters or exposes carry over between cases.
 * A few tests call BuildPinExposes directly several times on one TExposeData to see how results
 * accumulate, how the caption comes from the output list, and how a ZHA generator records linked
 * inputs. The expected strings show that each description line starts with the endpoint in hex, so
 * endpoint 10 gives "A" and endpoint 16 gives "10".
 */
#include "scripts/PinExposes.h"

#include "config/FakeConfigForm.h"
#include "scripts/ExportTestForm.h"
#include "scripts/SensorMeasures.h"
#include "scripts/Z2MExposePrepare.h"
#include "scripts/ZhaExposePrepare.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using TList = std::vector<std::string>;

// What one BuildPinExposes call leaves behind: the accumulated description text and the
// generator's exposes, in order.
struct TRun {
    std::string Description;
    TList Exposes;
};

// One table row: Params are written to the row's own endpoint by parameter number, Edition goes
// into the expose context, and Description is the text the description test expects.
struct TRowCase {
    const char* Name;
    uint8_t Type;
    uint8_t Endpoint;
    uint8_t Value;
    bool Inputs;
    std::vector<std::pair<int, std::string>> Params; // parameter number, text
    uint8_t Edition;
    const char* Description;
};

// hostKind defaults to 0; HostOnlyExtrasForZigbee2Mqtt shows that 0 adds two exposes for some
// types that host kind 1 does not get.
TRun RunRow(const TRowCase& c, uint8_t hostKind = 0)
{
    TExportTestForm form;
    for (const auto& [n, text] : c.Params)
        form.Param(c.Endpoint, n, text);
    TExposeContext ctx;
    ctx.Edition = c.Edition;
    TZ2MExposePrepare g(ctx);
    TExposeData data;
    data.HostKind = hostKind;
    data.Generator = &g;
    // The empty string and the two zeros stay fixed here; InputGpioUsesLinkAndBind passes non-zero
    // values for the last two.
    BuildPinExposes(data, form, c.Type, c.Endpoint, c.Value, "", c.Inputs, 0, 0);
    return { data.Description, g.Exposes };
}

} // namespace

// Items are appended in call order and joined by '\r'. Trailing empty fields are dropped, but
// "10r,,ppm" keeps the empty middle fields because a unit follows them. An explicit caption such
// as "Set display" replaces the default one. The calls with codes 20 and 0 add no line at all, so
// the string ends after "3rs,Uptime,s".
TEST(PinExposes, DescriptionItems)
{
    std::string d;
    AppendDescriptionItem(d, 1, "R", "#", "c", "");
    AppendDescriptionItem(d, 10, "*", "*", "", "");
    AppendDescriptionItem(d, 16, "r", "", "", "ppm");
    AppendEngUnitItem(d, 2, "R", 5);
    AppendEngUnitItem(d, 2, "R", 17);
    AppendEngUnitItem(d, 3, "r", 9);
    AppendEngUnitItem(d, 3, "W", 15, "Set display");
    AppendEngUnitItem(d, 3, "r", 13, "Uptime", "");
    AppendEngUnitItem(d, 3, "r", 20);
    AppendEngUnitItem(d, 3, "r", 0);
    EXPECT_EQ(d,
        "1R#,c\rA**\r10r,,ppm\r2RV,Voltage,V\r2Rcnt,Counter\r3rpf,Power factor\r3Wraw,Set display\r"
        "3rs,Uptime,s");
}

// Rows with Inputs set usually give no description (GPIO input, TVOC on input row), yet "MODBUS
// input row" ignores its count of 1 and lists the default five values. A DS18B20 with parameter 2
// set to "1" gives no line, while "0" or no parameter gives one. A display gives a line in edition
// 1 and none in edition 2.
TEST(PinExposes, DescriptionLinesPerRow)
{
    const TRowCase cases[] = {
        { "GPIO contact", 0, 1, 1, false, {}, 1, "1R#,c" },
        { "GPIO water leak", 0, 2, 10, false, {}, 1, "2R#,w" },
        { "GPIO generic", 0, 1, 0, false, {}, 1, "1**" },
        { "GPIO on endpoint 10", 0, 10, 0, false, {}, 1, "A**" },
        { "GPIO on endpoint 16", 0, 16, 0, false, {}, 1, "10**" },
        { "GPIO input", 0, 3, 0, true, {}, 1, "" },
        { "ADC accurate", 4, 2, 0, false, {}, 1, "2RV,Voltage,V" },
        { "ADC 1.2 V", 1, 2, 0, false, {}, 1, "2RV,Voltage,V" },
        { "internal temperature", 3, 2, 0, false, {}, 1, "" },
        { "UART", 5, 6, 0, false, {}, 1, "6*UART,UART data" },
        { "DS18B20 single", 7, 2, 0, false, { { 2, "0" } }, 1, "2rC,Temperature,C" },
        { "DS18B20 empty parameter", 7, 2, 0, false, {}, 1, "2rC,Temperature,C" },
        { "DS18B20 bus", 7, 2, 0, false, { { 2, "1" } }, 1, "" },
        { "counter", 11, 4, 0, false, {}, 1, "4*cnt,Counter" },
        { "ACS712", 14, 4, 0, false, {}, 1, "4rA,Current,A" },
        { "ADC raw", 15, 4, 0, false, {}, 1, "4R,Raw value" },
        { "display", 18, 5, 0, false, {}, 1, "5Wraw,Set display" },
        { "LED display", 18, 5, 0, false, {}, 2, "" },
        { "Senseair S8", 22, 3, 0, false, {}, 1, "3rERR,Error" },
        { "INA219", 28, 3, 0, false, {}, 1, "3rA,Current,A\r3rV,Voltage,V\r3rW,Power,W" },
        { "PZEM-004T", 30, 3, 0, false, {}, 1,
            "3rA,Current,A\r3rV,Voltage,V\r3rWh,Energy,Wh\r3rW,Power,W\r3rpf,Power factor" },
        { "energy meter without pf", 49, 3, 0, false, {}, 1,
            "3rA,Current,A\r3rV,Voltage,V\r3rWh,Energy,Wh\r3rW,Power,W" },
        { "MODBUS one value", 34, 4, 0, false, { { 6, "1" } }, 1, "4r,Raw value" },
        { "MODBUS default", 34, 4, 0, false, {}, 1,
            "4r1,MODBUS 1\r4r2,MODBUS 2\r4r3,MODBUS 3\r4r4,MODBUS 4\r4r5,MODBUS 5" },
        { "MODBUS two", 34, 4, 0, false, { { 6, "2" } }, 1, "4r1,MODBUS 1\r4r2,MODBUS 2" },
        { "MODBUS input row", 34, 4, 0, true, { { 6, "1" } }, 1,
            "4r1,MODBUS 1\r4r2,MODBUS 2\r4r3,MODBUS 3\r4r4,MODBUS 4\r4r5,MODBUS 5" },
        { "uptime", 41, 7, 0, false, {}, 1, "7rs,Uptime,s" },
        { "stepper with steps", 43, 7, 0, false, { { 2, "200" } }, 1, "" },
        { "stepper", 43, 7, 0, false, { { 2, "0" } }, 1, "7rcnt,Counter" },
        { "distance", 44, 7, 0, false, {}, 1, "7rm,Distance,m" },
        { "RF level", 48, 7, 0, false, {}, 1, "7*rf,RF level" },
        { "HX711", 55, 7, 0, false, {}, 1, "7rkg,Weight,kg" },
        { "TVOC CCS811", 24, 8, 0, false, { { 2, "1" } }, 1, "8r1,TVOC,ppm" },
        { "TVOC on input row", 24, 8, 0, true, { { 2, "1" } }, 1, "" },
        { "UART sensor, contact", 58, 5, 0, false, { { 1, "0" }, { 2, "1" } }, 1, "5R#,c" },
        { "UART sensor, switch", 58, 5, 0, false, { { 1, "0" }, { 2, "3" } }, 1, "5**" },
        { "UART sensor, temperature", 58, 5, 0, false, { { 1, "1" }, { 2, "1" }, { 3, "62" } }, 1,
            "5RC,Temperature,C" },
        { "UART sensor, power factor", 58, 5, 0, false, { { 1, "1" }, { 2, "2" }, { 3, "15" } }, 1, "5W,Power factor" },
        { "UART sensor, no unit", 58, 5, 0, false, { { 1, "1" }, { 2, "0" }, { 3, "0" } }, 1, "5r,Analog value" },
        { "PM1006", 59, 9, 0, false, { { 1, "PM1006" } }, 1,
            "9rmcpm2,MC PM2.5,ug/m3\r9rncpm0,Number Conc. PM0.5,#/cm3" },
        { "PMS5000ST", 59, 9, 0, false, { { 1, "PMS5000ST" } }, 1,
            "9rmcpm1,Mass Conc. PM1,ug/m3\r9rmcpm2,MC PM2.5,ug/m3\r9rmcpm10,MC PM10,ug/m3\r"
            "9rncpm0,Number Conc. PM0.5,#/cm3\r9rncpm1,NC PM1,#/cm3\r9rncpm2,NC PM2.5,#/cm3\r9rncpm4,NC PM5,#/cm3\r"
            "9rncpm10,NC PM10,#/cm3\r9rppm,Air quality,ppm" },
    };
    // The row name in the trace points to the failing case, since many rows share the same
    // description.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RunRow(c).Description, c.Description);
    }
}

// The firmware keeps at most 255 MODBUS values (the count's byte); the description and the
// scripts list what it reads, also for a count typed far beyond, which must not run away.
TEST(PinExposes, ModbusValuesAreTheCountTheFirmwareHolds)
{
    // A count of 255 must give exactly 255 lines, which means 254 '\r' separators, with the last
    // line for value 255.
    const TRun held = RunRow({ "", 34, 4, 0, false, { { 6, "255" } }, 1, "" });
    EXPECT_EQ(std::count(held.Description.begin(), held.Description.end(), '\r'), 254);
    EXPECT_TRUE(held.Description.ends_with("\r4r255,MODBUS 255"));
    // Any count above 255, up to the largest 32-bit value, must give the same output as 255, both
    // in the description and in the exposes.
    for (const char* count : { "256", "300", "4294967295" }) {
        SCOPED_TRACE(count);
        const TRun r = RunRow({ "", 34, 4, 0, false, { { 6, count } }, 1, "" });
        EXPECT_EQ(r.Description, held.Description);
        EXPECT_EQ(r.Exposes, held.Exposes);
    }
}

// These type codes, run with edition 3 and parameter 2 set to "1", give no description line.
TEST(PinExposes, CodesWithoutDescriptionLines)
{
    for (uint8_t type :
        { 3, 6, 8, 9, 10, 13, 19, 21, 23, 25, 26, 31, 32, 36, 37, 40, 46, 47, 51, 52, 53, 54, 56, 60, 61 }) {
        SCOPED_TRACE(int(type));
        EXPECT_EQ(RunRow({ "", type, 3, 0, false, { { 2, "1" } }, 3, "" }).Description, "");
    }
    // In edition 2 these codes still produce exposes but no description line, while MODBUS (34)
    // does give lines in edition 1 in the table above, so the edition alone switches the
    // description off.
    for (uint8_t type : { 16, 17, 18, 20, 34 }) {
        SCOPED_TRACE(int(type));
        const TRun r = RunRow({ "", type, 3, 0, false, {}, 2, "" });
        EXPECT_EQ(r.Description, "");
        EXPECT_FALSE(r.Exposes.empty());
    }
}

// Exposes name their endpoint as 'l' followed by the decimal number. An input row drops the DHT22
// humidity, an unknown model number falls back to temperature only, and soil humidity is offered
// in edition 3 but nothing at all in edition 1.
TEST(PinExposes, OperationsPerRow)
{
    struct TCase {
        TRowCase Row;
        TList Exposes;
    };
    const TCase cases[] = {
        { { "ADC 3.3 V", 2, 2, 0, false, {}, 1, "" },
            { "e.voltage().withAccess(ea.STATE).withValueMin(0.0).withValueMax(3.3).withEndpoint('l2')" } },
        { { "cpu", 3, 2, 0, false, {}, 1, "" },
            { "e.cpu_temperature().withProperty('temperature').withEndpoint('l2')" } },
        // What the model measures decides, not the flag byte of the model table (SHT30 carries 0x04).
        { { "DHT22", 23, 2, 0, false, { { 2, "3" } }, 1, "" },
            { "e.temperature().withEndpoint('l2')", "e.humidity().withEndpoint('l2')" } },
        { { "SHT30", 19, 2, 0, false, { { 2, "7" } }, 1, "" },
            { "e.temperature().withEndpoint('l2')", "e.humidity().withEndpoint('l2')" } },
        { { "HDC2080", 19, 2, 0, false, { { 2, "13" } }, 1, "" },
            { "e.temperature().withEndpoint('l2')", "e.humidity().withEndpoint('l2')" } },
        { { "BMx280", 19, 2, 0, false, { { 2, "14" } }, 1, "" },
            { "e.temperature().withEndpoint('l2')", "e.humidity().withEndpoint('l2')",
                "e.pressure().withUnit('hPa').withEndpoint('l2')" } },
        { { "TMP102", 19, 2, 0, false, { { 2, "15" } }, 1, "" }, { "e.temperature().withEndpoint('l2')" } },
        { { "DHT22 on an input row", 23, 2, 0, true, { { 2, "3" } }, 1, "" },
            { "e.temperature().withEndpoint('l2')" } },
        { { "unknown model", 19, 2, 0, false, { { 2, "99" } }, 1, "" }, { "e.temperature().withEndpoint('l2')" } },
        { { "dimmer", 25, 2, 3, false, {}, 1, "" }, { "e.light_brightness().withEndpoint('l2')" } },
        { { "UART temperature", 58, 5, 0, false, { { 1, "1" }, { 2, "1" }, { 3, "62" } }, 1, "" },
            { "e.temperature().withEndpoint('l5')" } },
        { { "UART level", 58, 5, 0, false, { { 1, "2" } }, 1, "" }, { "e.light_brightness().withEndpoint('l5')" } },
        { { "SPS30 (a UART type)", 27, 6, 0, false, {}, 1, "" },
            { "exposes.text('action', ea.STATE_SET).withDescription('button clicks or data from/to UART')",
                "exposes.numeric('mcpm1', ea.STATE).withDescription('Mass Conc. "
                "PM1').withUnit('ug/m3').withEndpoint('l6')",
                "exposes.numeric('mcpm2', ea.STATE).withDescription('MC PM2.5').withUnit('ug/m3').withEndpoint('l6')",
                "exposes.numeric('mcpm4', ea.STATE).withDescription('MC PM4').withUnit('ug/m3').withEndpoint('l6')",
                "exposes.numeric('mcpm10', ea.STATE).withDescription('MC PM10').withUnit('ug/m3').withEndpoint('l6')",
                "exposes.numeric('ncpm0', ea.STATE).withDescription('Number Conc. "
                "PM0.5').withUnit('#/cm3').withEndpoint('l6')",
                "exposes.numeric('ncpm1', ea.STATE).withDescription('NC PM1').withUnit('#/cm3').withEndpoint('l6')",
                "exposes.numeric('ncpm2', ea.STATE).withDescription('NC PM2.5').withUnit('#/cm3').withEndpoint('l6')",
                "exposes.numeric('ncpm4', ea.STATE).withDescription('NC PM4').withUnit('#/cm3').withEndpoint('l6')",
                "exposes.numeric('ncpm10', ea.STATE).withDescription('NC PM10').withUnit('#/cm3').withEndpoint('l6')",
                "exposes.numeric('psize', ea.STATE).withDescription('Particle "
                "size').withUnit('um').withEndpoint('l6')" } },
        { { "rheostat", 56, 2, 0, false, {}, 1, "" },
            { "e.light_brightness().withDescription('Resistance').withEndpoint('l2')" } },
        { { "Flower soil", 52, 2, 0, false, {}, 3, "" }, { "e.humidity().withEndpoint('l2')" } },
        { { "soil outside Flower", 52, 2, 0, false, {}, 1, "" }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row.Name);
        EXPECT_EQ(RunRow(c.Row).Exposes, c.Exposes);
    }
}

// The same row is run as host kind 0 and 1 to compare expose counts, and as 0 and 2 to check that
// the host kind leaves the description unchanged.
TEST(PinExposes, HostOnlyExtrasForZigbee2Mqtt)
{
    for (uint8_t type : { 51, 55 }) {
        SCOPED_TRACE(int(type));
        const TRowCase row { "", type, 4, 0, false, {}, 1, "" };
        const size_t z2m = RunRow(row, 0).Exposes.size();
        const size_t other = RunRow(row, 1).Exposes.size();
        EXPECT_EQ(z2m, other + 2);
        EXPECT_EQ(RunRow(row, 0).Description, RunRow(row, 2).Description);
    }
}

// The switch caption is taken from the "comboOutType1" item whose code matches the type. Code 12
// is listed twice and the later item, "Relay", is used, while code 35 has no item and gets an
// empty caption. All three calls share one TExposeData, so the descriptions join into one
// '\r'-separated string.
TEST(PinExposes, TypeCaptionFromOutputList)
{
    TFakeConfigForm form;
    form.SetItems("comboOutType1", { { "GPIO", 12 }, { "Relay", 12 }, { "Buzzer", 33 } });
    TZ2MExposePrepare g(TExposeContext {});
    TExposeData data;
    data.Generator = &g;
    BuildPinExposes(data, form, 12, 1, 0, "", false, 0, 0);
    BuildPinExposes(data, form, 33, 2, 0, "", false, 0, 0);
    BuildPinExposes(data, form, 35, 3, 0, "", false, 0, 0);
    EXPECT_EQ(g.Exposes,
        (TList { "e.switch().withDescription('Relay').withEndpoint('l1')",
            "e.switch().withDescription('Buzzer').withEndpoint('l2')",
            "e.switch().withDescription('').withEndpoint('l3')" }));
    EXPECT_EQ(data.Description, "1**\r2**\r3**");
}

// Endpoint 3 lands in Endpoints[2], so the array index is the endpoint minus one. With the eighth
// argument set to 1 the input is linked and adds no button triggers. The second call passes 0,
// which adds triggers and the input config include, ended by CR LF.
TEST(PinExposes, InputGpioUsesLinkAndBind)
{
    TFakeConfigForm form;
    TZhaExposePrepare g(TExposeContext {});
    TExposeData data;
    data.HostKind = 2;
    data.Generator = &g;
    BuildPinExposes(data, form, 0, 3, 0, "", true, 1, 6);
    EXPECT_EQ(data.Description, "");
    EXPECT_TRUE(g.ZhaData.Endpoints[2].RemoteControl);
    EXPECT_TRUE(g.ZhaData.Triggers.empty()); // linked: mode 1, no button triggers
    BuildPinExposes(data, form, 0, 4, 0, "", true, 0, 6);
    EXPECT_FALSE(g.ZhaData.Triggers.empty());
    EXPECT_EQ(g.ZhaData.Includes, "zorv_exposes_input_config.py\r\n");
}

// Every model a user can pick says what it measures; a new model without a row would
// silently lose its humidity or pressure.
TEST(PinExposes, EveryTemperatureModelHasItsMeasures)
{
    // The model table ends at the first entry with an empty name, so the loop stops there rather
    // than checking the placeholder rows.
    for (const TExtSensorInfo& model : TempHumSensorModels) {
        if (model.Name.empty())
            break;
        EXPECT_TRUE(TempHumModelMeasures(model.Name).has_value()) << model.Name;
    }
    // A name that is in no model row must give no measures instead of a default set.
    EXPECT_FALSE(TempHumModelMeasures("BME999").has_value());
}

// A particulate sensor offers temperature and humidity only where the model measures them.
TEST(PinExposes, ParticulateModelsOfferWhatTheyMeasure)
{
    // Only the PMS5000T and PMS5000ST cases expect temperature and humidity; the other three
    // models must offer neither.
    struct TCase {
        const char* Model;
        bool Climate;
    };
    for (const TCase& c : { TCase { "PM1006", false }, TCase { "PMS5000S", false }, TCase { "PMS5000", false },
             TCase { "PMS5000T", true }, TCase { "PMS5000ST", true } }) {
        SCOPED_TRACE(c.Model);
        // rfind(quantity, 0) == 0 checks that an expose starts with the quantity's constructor,
        // whatever builder calls follow it.
        const TList exposes = RunRow({ "", 59, 9, 0, false, { { 1, c.Model } }, 1, "" }).Exposes;
        for (const char* quantity : { "e.temperature()", "e.humidity()" }) {
            const bool offered = std::any_of(exposes.begin(), exposes.end(),
                [&](const std::string& x) { return x.rfind(quantity, 0) == 0; });
            EXPECT_EQ(offered, c.Climate) << quantity;
        }
    }
}

// The model list names the PMS3000 family by its PMS3003 part: it reports one number value, as
// the PMS3000 row says.
TEST(PinExposes, Pms3003IsThePms3000Row)
{
    // PMS3003 must map to the PMS3000 row: its description has the ncpm0 number value and none of
    // the larger ncpm sizes.
    const std::string description = RunRow({ "", 59, 9, 0, false, { { 1, "PMS3003" } }, 1, "" }).Description;
    EXPECT_NE(description.find("ncpm0,"), std::string::npos) << description;
    for (const char* absent : { "ncpm1,", "ncpm2,", "ncpm4,", "ncpm10," })
        EXPECT_EQ(description.find(absent), std::string::npos) << absent << " in " << description;
}
