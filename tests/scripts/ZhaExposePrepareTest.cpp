/*
 * Tests for TZhaExposePrepare, which collects per-endpoint cluster lists, custom attribute lines,
 * device triggers and Python import lines in ZhaData. EndDevice then replaces placeholders such as
 * _signature_endpoints_, _converters_ or _includes_ in a caller's text with zigpy quirk code.
 * Endpoint N is stored at ZhaData.Endpoints[N-1]. Tests either inspect ZhaData and KindUsed right
 * after the Add* calls, or fill a short placeholder string and search it. Templates, set by hand
 * or loaded from the fixture directory, supply the per-attribute and whole-quirk text, and
 * generated lines end in CRLF.
 */
#include "scripts/ZhaExposePrepare.h"

#include "scripts/GoldenFile.h"
#include "scripts/ScriptText.h"
#include "support/StrUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Each test gets its own generator, from a default context unless a row supplies one.
std::unique_ptr<TZhaExposePrepare> Make(TExposeContext ctx = {})
{
    return std::make_unique<TZhaExposePrepare>(ctx);
}

// Splits generated text into lines so import lists can be compared line by line, without CRLF
// endings.
std::vector<std::string> Lines(const std::string& text)
{
    return SplitLines(text);
}

// Copies the placeholder text, lets EndDevice rewrite it in place, and returns the filled result.
std::string Fill(TZhaExposePrepare& g, const std::string& placeholder)
{
    std::string text = placeholder;
    g.EndDevice(text);
    return text;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// Imports are de-duplicated by whole line. The existing "import OnOffConfiguration" line must not
// count as an OnOff import just because it starts with the same text. The third call then repeats
// a full line and adds nothing.
TEST(ZhaExposePrepare, ImportsCompareWholeLines)
{
    auto g = Make();
    g->AddMultistateInput(3, 1, true, 0); // imports OnOffConfiguration only
    g->AddOnOff(4, "", "", false);
    const auto lines = Lines(g->ZhaData.Imports);
    EXPECT_EQ(lines,
        (std::vector<std::string> { "from zigpy.zcl.clusters.general import OnOffConfiguration",
            "from zigpy.zcl.clusters.general import OnOff" }));
    g->AddOnOff(5, "", "", false);
    EXPECT_EQ(Lines(g->ZhaData.Imports).size(), 2u);
}

// ClusterName turns a numeric cluster id into "Class.cluster_id" text. Ids with no entry,
// including negative ones, return an empty string.
TEST(ZhaExposePrepare, ClusterNames)
{
    const std::pair<int, const char*> cases[] = {
        { 0, "Basic.cluster_id" },
        { 5, "Scenes.cluster_id" },
        { 6, "OnOff.cluster_id" },
        { 768, "Color.cluster_id" },
        { 1066, "PM25.cluster_id" },
        { 1280, "IasZone.cluster_id" },
        { 65296, "ZorvAnalogInput.cluster_id" },
        { 1, "" },
        { -1, "" },
        { 4, "" },
    };
    for (const auto& [id, want] : cases)
        EXPECT_EQ(TZhaExposePrepare::ClusterName(id), want) << id;
}

// Adding the same cluster twice on one endpoint keeps one entry. Binary inputs that land on the
// OnOff cluster append their class names to it, separated by CRLF. Their output side starts with
// the name "-" as expected here.
TEST(ZhaExposePrepare, SameClusterMergesNames)
{
    auto g = Make();
    g->AddOnOff(2, "", "", false);
    g->AddOnOff(2, "", "", false);
    auto& e = g->ZhaData.Endpoints[1];
    ASSERT_EQ(e.Inputs.size(), 1u);
    EXPECT_EQ(e.Inputs[0].Id, 6);
    EXPECT_EQ(e.Inputs[0].Names, "OnOff.cluster_id");
    g->AddBinaryInput(2, 1, "");
    g->AddBinaryInput(2, 4, "");
    ASSERT_EQ(e.Inputs.size(), 1u);
    EXPECT_EQ(e.Inputs[0].Names, "OnOff.cluster_id\r\nZorvIasContact\r\nZorvIasOccupancy");
    ASSERT_EQ(e.Outputs.size(), 1u);
    EXPECT_EQ(e.Outputs[0].Names, "-\r\nZorvOnOffContact");
}

// Thirty sensors cycling through kinds 9 to 24, plus a UART and an on/off, would exceed the limit.
// Both cluster lists must stay within ZhaMaxClusters.
TEST(ZhaExposePrepare, ClusterListsStopAtTwenty)
{
    auto g = Make();
    for (int i = 0; i < 30; ++i)
        g->AddSensor(1, 9 + (i % 16), "", false, -999, -999);
    g->AddUart(1);
    g->AddOnOff(1, "", "", false);
    EXPECT_LE(g->ZhaData.Endpoints[0].Inputs.size(), ZhaMaxClusters);
    EXPECT_LE(g->ZhaData.Endpoints[0].Outputs.size(), ZhaMaxClusters);
}

// The bind code chooses which output clusters follow ZorvMultistateInput in the signature, and
// which import line appears. For example, 6 and 11 both give Scenes, 12 gives OnOff and
// LevelControl, and 40 adds none beyond the multistate cluster.
TEST(ZhaExposePrepare, BindCodesChooseOutputClusters)
{
    struct TCase {
        int Bind;
        const char* Outputs; // signature output names of the endpoint
        const char* Import;
    };
    const TCase cases[] = {
        { 0, "ZorvMultistateInput.cluster_id, OnOff.cluster_id", "from zigpy.zcl.clusters.general import OnOff" },
        { 1, "ZorvMultistateInput.cluster_id, OnOff.cluster_id", "from zigpy.zcl.clusters.general import OnOff" },
        { 3, "ZorvMultistateInput.cluster_id, LevelControl.cluster_id",
            "from zigpy.zcl.clusters.general import LevelControl" },
        { 6, "ZorvMultistateInput.cluster_id, Scenes.cluster_id", "from zigpy.zcl.clusters.general import Scenes" },
        { 11, "ZorvMultistateInput.cluster_id, Scenes.cluster_id", "from zigpy.zcl.clusters.general import Scenes" },
        { 12, "ZorvMultistateInput.cluster_id, OnOff.cluster_id, LevelControl.cluster_id",
            "from zigpy.zcl.clusters.general import LevelControl" },
        { 14, "ZorvMultistateInput.cluster_id, Color.cluster_id", "from zigpy.zcl.clusters.lighting import Color" },
        { 32, "ZorvMultistateInput.cluster_id, IasZone.cluster_id", "from zigpy.zcl.clusters.security import IasZone" },
        { 40, "ZorvMultistateInput.cluster_id", "from zigpy.zcl.clusters.general import MultistateInput" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bind);
        auto g = Make();
        g->AddMultistateInput(3, 0, false, c.Bind);
        const std::string text = Fill(*g, "_signature_endpoints_\n_requirements_");
        EXPECT_TRUE(Contains(text, std::string("OUTPUT_CLUSTERS: [") + c.Outputs + "],")) << text;
        EXPECT_TRUE(Contains(text, std::string(c.Import) + "\r\n")) << text;
    }
}

// A button on endpoint 17 adds five press triggers. A type 2 input adds no triggers and no
// clusters. The button's inputs are a custom entry with id -1, followed by cluster 7.
TEST(ZhaExposePrepare, MultistateTriggersAndConfig)
{
    auto g = Make();
    g->AddMultistateInput(17, 0, true, 99);
    g->AddMultistateInput(18, 2, false, 0); // not a button: no triggers, no clusters
    EXPECT_EQ(g->ZhaData.Triggers,
        "(SHORT_PRESS, \"button_17\"): {COMMAND: COMMAND_SINGLE, ENDPOINT_ID: 17},\r\n"
        "(DOUBLE_PRESS, \"button_17\"): {COMMAND: COMMAND_DOUBLE, ENDPOINT_ID: 17},\r\n"
        "(TRIPLE_PRESS, \"button_17\"): {COMMAND: COMMAND_TRIPLE, ENDPOINT_ID: 17},\r\n"
        "(LONG_PRESS, \"button_17\"): {COMMAND: COMMAND_HOLD, ENDPOINT_ID: 17},\r\n"
        "(LONG_RELEASE, \"button_17\"): {COMMAND: COMMAND_RELEASE, ENDPOINT_ID: 17},\r\n");
    const auto& e = g->ZhaData.Endpoints[16];
    ASSERT_EQ(e.Inputs.size(), 2u);
    EXPECT_EQ(e.Inputs[0].Id, -1);
    EXPECT_EQ(e.Inputs[0].Names, "ZorvMultistateInput");
    EXPECT_EQ(e.Inputs[1].Id, 7);
    EXPECT_TRUE(e.RemoteControl);
    EXPECT_TRUE(g->KindUsed[5]);
    EXPECT_TRUE(g->ZhaData.Endpoints[17].Inputs.empty());
    // When filled, the triggers are indented by twelve spaces. The last trigger's ",\r\n" is
    // dropped so the placeholder's following text ("|") joins the closing brace.
    const std::string text = Fill(*g, "_device_automation_triggers_|");
    EXPECT_EQ(text.rfind("            (SHORT_PRESS, \"button_17\")", 0), 0u);
    EXPECT_TRUE(Contains(text, "COMMAND_RELEASE, ENDPOINT_ID: 17}|"));
}

// A value named "temperature" reuses a standard cluster, adds no attribute line and marks
// KindUsed[9]. Other names get custom attributes numbered from 0, and an empty name becomes
// "value". The endpoint's input then becomes cluster 65296, with all class names merged.
TEST(ZhaExposePrepare, AnalogValuesAndCustomAttributes)
{
    auto g = Make();
    g->AddAnalogValue(4, "R", "temperature", "T", "C");
    EXPECT_TRUE(g->ZhaData.Endpoints[3].Attrs[0].Lines.empty());
    EXPECT_TRUE(g->KindUsed[9]);
    g->AddAnalogValue(4, "R", "level", "Level", "m");
    g->AddAnalogValue(4, "W", "", "Other", "");
    const auto& attrs = g->ZhaData.Endpoints[3].Attrs[0];
    ASSERT_EQ(attrs.Lines.size(), 2u);
    EXPECT_EQ(attrs.Lines[0].Id, 0);
    EXPECT_EQ(attrs.Lines[0].ValueId, "level");
    EXPECT_EQ(attrs.Lines[1].Id, 1);
    EXPECT_EQ(attrs.Lines[1].ValueId, "value");
    // Templates[1] is the per-attribute template. It is filled once per attribute line, before the
    // attributes table of the endpoint's class.
    g->Templates[1] = "# _attr_value_id_";
    const std::string text = Fill(*g, "_converters_");
    EXPECT_TRUE(Contains(text,
        "class ZorvAnalogInputEp4(ZorvAnalogInputReplaceCluster):\r\n# level\r\n# value\r\n"
        "    attributes = {\r\n"
        "        0x0000: (\"level\", t.Single, True),\r\n"
        "        0x0001: (\"value\", t.Single, True),\r\n    }\r\n"))
        << text;
    const auto& in = g->ZhaData.Endpoints[3].Inputs;
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(in[0].Id, 65296);
    EXPECT_EQ(in[0].Names, "TemperatureMeasurement.cluster_id\r\nZorvAnalogInput\r\nZorvAnalogInputEp4");
}

// Name, description and unit are trimmed of spaces and tabs before they enter both the attribute
// tuple and the filled template.
TEST(ZhaExposePrepare, AttributeFieldsAreTrimmed)
{
    struct TCase {
        const char* Name;
        const char* Description;
        const char* Unit;
        const char* Want; // attribute line + filled template
    };
    const TCase cases[] = {
        { "level", "Tank", "m", "(\"level\", t.Single, True)|level|Tank|m|" },
        { " level\t", "  Tank ", " m ", "(\"level\", t.Single, True)|level|Tank|m|" },
        { "ncpm2", " NC PM2.5 ", " #/cm3", "(\"ncpm2\", t.Single, True)|ncpm2|NC PM2.5|#/cm3|" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto g = Make();
        g->AddAnalogValue(4, "R", c.Name, c.Description, c.Unit);
        g->Templates[1] = "_attr_value_id_|_attr_description_|_attr_unit_|";
        const std::string text = Fill(*g, "_converters_");
        // head points at the first filled template line after the class header, and attr at the
        // first attribute tuple after its "0x0000: " key.
        const size_t head = text.find("):\r\n") + 4;
        const size_t attr = text.find("0x0000: ") + 8;
        EXPECT_EQ(text.substr(attr, text.find(",\r\n", attr) - attr) + "|"
                + text.substr(head, text.find("\r\n", head) - head),
            c.Want)
            << text;
    }
}

// Engineering unit codes give value ids, units and captions. Codes without a real unit get
// "*"-prefixed markers such as "*cnt", and every mapped code sets the endpoint's Analog flag.
// Codes 0 and 20 map to nothing, so Analog stays false.
TEST(ZhaExposePrepare, EngUnitValueNames)
{
    struct TCase {
        int Unit;
        const char* ValueId;
        const char* Unit2;
        const char* Caption;
    };
    const TCase cases[] = {
        { 5, "voltage", "V", "Voltage" },
        { 15, "value", "*raw", "Raw value" },
        { 17, "value", "*cnt", "Counter" },
        { 18, "value", "*rf", "RF level" },
        { 11, "value", "m", "Distance" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        auto g = Make();
        g->AddEngUnitValue(2, "R", c.Unit, "");
        const auto& lines = g->ZhaData.Endpoints[1].Attrs[0].Lines;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].ValueId, c.ValueId);
        EXPECT_EQ(lines[0].Unit, c.Unit2);
        EXPECT_EQ(lines[0].Description, c.Caption);
        EXPECT_TRUE(g->ZhaData.Endpoints[1].Analog);
    }
    auto g = Make();
    g->AddEngUnitValue(2, "R", 0, "");
    g->AddEngUnitValue(2, "R", 20, "");
    EXPECT_FALSE(g->ZhaData.Endpoints[1].Analog);
}

// The value id and unit select the device class, state class and icon. Units starting with "*"
// print as empty, and unknown ids fall back to None and a gauge icon.
TEST(ZhaExposePrepare, AttributePresentation)
{
    struct TCase {
        const char* ValueId;
        const char* Unit;
        const char* Want;
    };
    const TCase cases[] = {
        { "temperature", "C", "SensorDeviceClass.TEMPERATURE|SensorStateClass.MEASUREMENT|mdi:temperature-celsius|C" },
        { "voltage", "V", "SensorDeviceClass.VOLTAGE|SensorStateClass.MEASUREMENT|mdi:flash|V" },
        { "humidity", "Pa", "None|None|mdi:gauge|Pa" },
        { "value", "*cnt", "None|None|mdi:counter|" },
        { "value", "*rf", "None|None|mdi:signal-cellular-2|" },
        { "weight", "kg", "SensorDeviceClass.WEIGHT|SensorStateClass.MEASUREMENT|mdi:weight-gram|kg" },
        { "ncpm2", "", "SensorDeviceClass.PM25|None|mdi:air-filter|" },
        { "level", "mm", "None|None|mdi:gauge|mm" },
    };
    auto g = Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ValueId);
        EXPECT_EQ(g->FillAttrTemplate(
                      0, "_attr_device_class_|_attr_state_class_|_attr_icon_|_attr_unit_", 1, c.Unit, "", c.ValueId, 0),
            c.Want);
    }
    // Kind 1 with endpoint 10 and attribute 0x0508 fills every positional placeholder. 10 becomes
    // 0x0A, the cluster prints as 0xFB0A and 64266, 0x0508 becomes 1288, and the apostrophe is
    // escaped.
    EXPECT_EQ(g->FillAttrTemplate(1,
                  "_endpoint_hex_ _endpoint_ _cluster_hex_ _cluster_ _attr_hex_ _attr_dec_ "
                  "_custer_prefix_ _custer_handler_name_ _attr_description_ _attr_value_id_",
                  10, "A", "It's", "ac_current", 0x0508),
        "0x0A 10 0xFB0A 64266 0x0508 1288 ZorvElMeas CLUSTER_NAME_ZORV_ELECTRICAL_MEASUREMENT_VALUE2 It\\'s "
        "ac_current");
}

// Kinds 20 and 21 become attribute lines of the endpoint's custom electrical cluster; the first
// uses id 0x0508 and the second the unit "V". Kind 19 adds the Metering cluster (1794). Kind 24
// with the flag set on endpoint 6 leaves only the "-" name. The imports are expected in this
// order.
TEST(ZhaExposePrepare, ElectricalSensors)
{
    auto g = Make();
    g->AddSensor(5, 20, "", false, -999, -999);
    g->AddSensor(5, 21, "", false, -999, -999);
    g->AddSensor(5, 19, "", false, -999, -999);
    g->AddSensor(6, 24, "", true, -999, -999);
    const auto& e5 = g->ZhaData.Endpoints[4];
    ASSERT_EQ(e5.Attrs[1].Lines.size(), 2u);
    EXPECT_EQ(e5.Attrs[1].Lines[0].Id, 0x0508);
    EXPECT_EQ(e5.Attrs[1].Lines[0].ValueId, "ac_current");
    EXPECT_EQ(e5.Attrs[1].Lines[0].Description, "Current");
    EXPECT_EQ(e5.Attrs[1].Lines[1].Unit, "V");
    ASSERT_EQ(e5.Inputs.size(), 2u);
    EXPECT_EQ(e5.Inputs[0].Names, "ZorvElectricalMeasurementCluster\r\nZorvElMeasEp5");
    EXPECT_EQ(e5.Inputs[1].Id, 1794);
    EXPECT_EQ(g->ZhaData.Endpoints[5].Inputs[0].Names, "-");
    EXPECT_EQ(Lines(g->ZhaData.Imports),
        (std::vector<std::string> { "from zigpy.zcl.clusters.homeautomation import ElectricalMeasurement",
            "from zigpy.zcl.clusters.smartenergy import Metering" }));
}

// Endpoint 1 appears in the signature even though only endpoint 3 was added, and unused endpoint 2
// does not. The DeviceType 3 context adds PowerConfiguration on both sides. A chip index with
// flash pins adds the Ota output cluster (25).
TEST(ZhaExposePrepare, Endpoint1AlwaysListed)
{
    struct TCase {
        const char* Name;
        TExposeContext Context;
        const char* SignatureIn;
        const char* SignatureOut;
        const char* Ids;
    };
    TExposeContext psm;
    psm.DeviceType = 3;
    TExposeContext ota;
    ota.ChipIndex = 8;
    ota.DeviceType = 1;
    ota.FlashPinIndex = { 0, 1, 2, 3 };
    const TCase cases[] = {
        { "router", {}, "Basic.cluster_id", "Basic.cluster_id", "# input_clusters=[0]" },
        { "psm", psm, "Basic.cluster_id, PowerConfiguration.cluster_id",
            "Basic.cluster_id, PowerConfiguration.cluster_id", "# output_clusters=[0, 1]>" },
        { "ota", ota, "Basic.cluster_id", "Basic.cluster_id, Ota.cluster_id", "# output_clusters=[0, 25]>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto g = Make(c.Context);
        g->AddOnOff(3, "", "", false);
        const std::string sig = Fill(*g, "_signature_endpoints_");
        EXPECT_TRUE(Contains(sig, std::string("INPUT_CLUSTERS: [") + c.SignatureIn + "],")) << sig;
        EXPECT_TRUE(Contains(sig, std::string("OUTPUT_CLUSTERS: [") + c.SignatureOut + "],")) << sig;
        EXPECT_TRUE(Contains(sig, c.Ids));
        EXPECT_TRUE(Contains(sig, "endpoint=3 profile=260"));
        EXPECT_FALSE(Contains(sig, "endpoint=2 "));
    }
}

// The signature keeps the device's own device type, while the replacement may differ. Binary
// inputs become a binary-input type, and colour lights get zha.DeviceType values. Edition 2 turns
// a level output into a dimmable light.
TEST(ZhaExposePrepare, ReplacementDeviceTypes)
{
    struct TCase {
        const char* Name;
        uint8_t Edition;
        void (*Run)(TZhaExposePrepare&);
        const char* Signature;
        const char* Replacement;
    };
    const TCase cases[] = {
        { "on/off", 1, [](TZhaExposePrepare& g) { g.AddOnOff(2, "", "", false); }, "ZORV_DEVICE_TYPE_ON_OFF_OUTPUT",
            "ZORV_DEVICE_TYPE_ON_OFF_OUTPUT" },
        { "occupancy", 1, [](TZhaExposePrepare& g) { g.AddBinaryInput(2, 4, ""); }, "ZORV_DEVICE_TYPE_ON_OFF_OUTPUT",
            "ZORV_DEVICE_TYPE_BINARY_INPUT" },
        { "contact", 1, [](TZhaExposePrepare& g) { g.AddBinaryInput(2, 1, ""); }, "ZORV_DEVICE_TYPE_ON_OFF_OUTPUT",
            "ZORV_DEVICE_TYPE_BINARY_INPUT" },
        { "colour temp", 1, [](TZhaExposePrepare& g) { g.AddColorTempLight(2); },
            "ZORV_DEVICE_TYPE_COLORED_DIMMABLE_LIGHT", "zha.DeviceType.COLOR_TEMPERATURE_LIGHT" },
        { "colour", 1, [](TZhaExposePrepare& g) { g.AddColorLight(2); }, "ZORV_DEVICE_TYPE_COLORED_DIMMABLE_LIGHT",
            "zha.DeviceType.COLOR_DIMMABLE_LIGHT" },
        { "level output", 1, [](TZhaExposePrepare& g) { g.AddLevelControl(2, 0, true, ""); },
            "ZORV_DEVICE_TYPE_LEVEL_CONTROLLABLE_OUTPUT", "ZORV_DEVICE_TYPE_LEVEL_CONTROLLABLE_OUTPUT" },
        { "dimmable light", 1, [](TZhaExposePrepare& g) { g.AddLevelControl(2, 2, true, ""); },
            "ZORV_DEVICE_TYPE_DIMMABLE_LIGHT", "ZORV_DEVICE_TYPE_LEVEL_CONTROLLABLE_OUTPUT" },
        { "LED level", 2, [](TZhaExposePrepare& g) { g.AddLevelControl(2, 0, true, ""); },
            "ZORV_DEVICE_TYPE_LEVEL_CONTROLLABLE_OUTPUT", "ZORV_DEVICE_TYPE_DIMMABLE_LIGHT" },
        { "analog", 1, [](TZhaExposePrepare& g) { g.AddAnalogValue(2, "R", "x", "", ""); }, "ZORV_DEVICE_TYPE_GENERIC",
            "ZORV_DEVICE_TYPE_GENERIC" },
        { "remote", 1, [](TZhaExposePrepare& g) { g.AddMultistateInput(2, 0, true, 0); },
            "ZORV_DEVICE_TYPE_REMOTE_CONTROL", "ZORV_DEVICE_TYPE_REMOTE_CONTROL" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TExposeContext ctx;
        ctx.Edition = c.Edition;
        auto g = Make(ctx);
        c.Run(*g);
        const std::string text = Fill(*g, "_signature_endpoints_\n----\n_replacement_endpoints_");
        const size_t split = text.find("----");
        // sig is cut from endpoint 2's signature header up to the separator, and rep from endpoint
        // 2's replacement block, so each check looks at only one side.
        const std::string sig = text.substr(text.find("endpoint=2 "), split - text.find("endpoint=2 "));
        const std::string rep = text.substr(text.find("            2: {", split));
        EXPECT_TRUE(Contains(sig, std::string("DEVICE_TYPE: ") + c.Signature + ",")) << sig;
        EXPECT_TRUE(Contains(rep, std::string("DEVICE_TYPE: ") + c.Replacement + ",")) << rep;
    }
}

// The signature comment lists raw input ids, while the replacement lists class names. A level
// output's signature shows 6, 8 and 12, but its replacement keeps only OnOff and a LevelControl
// class.
TEST(ZhaExposePrepare, ReplacementInputClusters)
{
    struct TCase {
        const char* Name;
        void (*Run)(TZhaExposePrepare&);
        const char* Signature; // signature input ids of endpoint 2
        const char* Replacement; // replacement inputs of endpoint 2
    };
    const TCase cases[] = {
        { "on/off", [](TZhaExposePrepare& g) { g.AddOnOff(2, "", "", false); }, "6", "OnOff.cluster_id" },
        // The UART's cluster has no class of its own: the standard one must stay, or the data is gone.
        { "UART", [](TZhaExposePrepare& g) { g.AddUart(2); }, "20", "MultistateValue.cluster_id" },
        { "UART beside on/off",
            [](TZhaExposePrepare& g) {
                g.AddOnOff(2, "", "", false);
                g.AddUart(2);
            },
            "6, 20", "OnOff.cluster_id, MultistateValue.cluster_id" },
        { "second UART adds nothing",
            [](TZhaExposePrepare& g) {
                g.AddUart(2);
                g.AddUart(3);
            },
            "20", "MultistateValue.cluster_id" },
        { "level output drops its analog input", [](TZhaExposePrepare& g) { g.AddLevelControl(2, 0, false, ""); },
            "6, 8, 12", "OnOff.cluster_id, LevelControl" },
        // Peripherals whose clusters the signature must list though no value of theirs is added.
        { "SenseAir S8", [](TZhaExposePrepare& g) { g.AddPeripheral(2, 22); }, "20", "MultistateValue.cluster_id" },
        { "real-time clock", [](TZhaExposePrepare& g) { g.AddPeripheral(2, 46); }, "10", "Time.cluster_id" },
        { "schedule", [](TZhaExposePrepare& g) { g.AddPeripheral(2, 47); }, "17, 6",
            "BinaryValue.cluster_id, OnOff.cluster_id" },
        { "SCD40/41", [](TZhaExposePrepare& g) { g.AddPeripheral(2, 51); }, "20, 14",
            "MultistateValue.cluster_id, AnalogValue.cluster_id" },
        { "HX711", [](TZhaExposePrepare& g) { g.AddPeripheral(2, 55); }, "14, 6", "AnalogValue.cluster_id, OnOff.cluster_id" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto g = Make();
        c.Run(*g);
        const std::string text = Fill(*g, "_signature_endpoints_\n----\n_replacement_endpoints_");
        const size_t split = text.find("----");
        EXPECT_TRUE(Contains(text.substr(0, split), std::string("# input_clusters=[") + c.Signature + "]")) << text;
        const std::string rep = text.substr(text.find("            2: {", split));
        EXPECT_TRUE(Contains(rep, std::string("INPUT_CLUSTERS: [") + c.Replacement + "],")) << rep;
    }
}

// Include names are taken with .js replaced by .py, duplicates dropped, and a name with no
// template file still listed. Filling _includes_ emits the shared electricity class once, though
// kinds 16 to 24 all use it, and pastes the time snippet text.
TEST(ZhaExposePrepare, IncludesEachTemplateTextOnceAndSnippets)
{
    auto g = Make();
    ASSERT_TRUE(g->LoadTemplates(std::string(BRENN_FIXTURES) + "/scripts/zha"));
    for (int kind = 16; kind <= 24; ++kind)
        g->AddSensor(7, kind, "", false, -999, -999);
    g->AddInclude("zorv_exposes_time.js");
    g->AddInclude("zorv_exposes_time.js");
    g->AddInclude("zorv_missing.js");
    EXPECT_EQ(g->ZhaData.Includes, "zorv_exposes_time.py\r\nzorv_missing.py\r\n");
    const std::string text = Fill(*g, "_includes_");
    size_t count = 0;
    for (size_t pos = text.find("class ZorvSubElectricity"); pos != std::string::npos;
         pos = text.find("class ZorvSubElectricity", pos + 1))
        ++count;
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(Contains(text, "def time_snippet():\r\n    return 1\r\n"));
}

// Chip index 10 adds the green power proxy endpoint 242 with its zgp imports, even when no feature
// was added.
TEST(ZhaExposePrepare, GreenPowerEndpoint)
{
    TExposeContext ctx;
    ctx.ChipIndex = 10;
    auto g = Make(ctx);
    const std::string text = Fill(*g, "_requirements_|_signature_endpoints_|");
    EXPECT_TRUE(
        Contains(text, "from zigpy.profiles import zgp\r\nfrom zigpy.zcl.clusters.general import GreenPowerProxy\r\n"));
    EXPECT_TRUE(Contains(text,
        "            242: {\r\n                PROFILE_ID: zgp.PROFILE_ID,\r\n"
        "                DEVICE_TYPE: zgp.DeviceType.PROXY_BASIC,\r\n"
        "                INPUT_CLUSTERS: [],\r\n"
        "                OUTPUT_CLUSTERS: [GreenPowerProxy.cluster_id],\r\n            }|"))
        << text;
}

// A whole quirk from the fixture templates: pins the order in which the
// placeholders are filled and the layout of every generated block.
TEST(ZhaExposePrepare, GoldenQuirkFromFixtureTemplates)
{
    TExposeContext ctx;
    ctx.ChipIndex = 9;
    ctx.DeviceType = 0;
    ctx.FlashPinIndex = { 0, 1, 2, 3 };
    // The chip index, device type 0 and flash pins enable OTA, so the golden output also covers
    // the OTA signature lines.
    auto g = Make(ctx);
    ASSERT_TRUE(g->LoadTemplates(std::string(BRENN_FIXTURES) + "/scripts/zha"));
    ASSERT_FALSE(g->Templates[0].empty());
    g->BeginDevice();
    g->SetEndpoint(1);
    g->AddOnOff(1, "Relay", "", false);
    g->SetEndpoint(2);
    g->AddLevelControl(2, 1, false, "Lamp");
    g->SetEndpoint(3);
    g->AddBinaryInput(3, 1, "Door");
    g->SetEndpoint(4);
    g->AddAnalogValue(4, "R", "level", "Tank \"A\" level", "m");
    g->AddSensor(4, 9, "", false, -999, -999);
    g->SetEndpoint(5);
    g->AddSensor(5, 22, "", false, -999, -999);
    g->SetEndpoint(17);
    g->AddMultistateInput(17, 0, true, 6);
    g->AddUart(17);
    g->AddInclude("zorv_exposes_time.js");
    // Templates[0] is the full quirk template. EndDevice fills all its placeholders in place, and
    // the result must match the stored expected file exactly.
    std::string text = g->Templates[0];
    g->EndDevice(text);
    ExpectGolden("scripts/zha/quirk.expected.py", text);
}
