/*
 * Tests TDeconzExposePrepare, which renders each Add call as an item from the template of its kind
 * and appends the item to DeconzItems. WithTemplate builds a generator with a single template set,
 * so a test sees exactly the item that one operation renders. Items are joined with ",\r\n" once
 * trailing commas and white space are stripped. Analog values of one endpoint are gathered into
 * the sub-device item of the first such value. The last test loads the fixture templates, walks a
 * small device through BeginDevice, SetEndpoint and the Add calls, and compares the result with a
 * golden file.
 */
#include "scripts/DeconzExposePrepare.h"

#include "scripts/GoldenFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The kind index is the Templates slot the tested operation renders; the table below shows which
// slot each operation uses.
std::unique_ptr<TDeconzExposePrepare> WithTemplate(int kind, const std::string& text)
{
    auto g = std::make_unique<TDeconzExposePrepare>(TExposeContext {});
    g->Templates[size_t(kind)] = text;
    return g;
}

// Every numeric placeholder appears here in both decimal and hex form, so one comparison checks
// endpoint, cluster and attribute together.
const char* const Numbers = "ep=_endpoint_ epx=_endpoint_hex_ cl=_cluster_ clx=_cluster_hex_ at=_attr_ atx=_attr_hex_";

} // namespace

TEST(DeconzExposePrepare, OperationsFillTheirTemplateNumbers)
{
    struct TCase {
        const char* Name;
        int Kind;
        void (*Run)(TDeconzExposePrepare&);
        const char* Want;
    };
    // Hex forms are upper case and zero-padded, to two digits for the endpoint and four for
    // cluster and attribute. For example, endpoint 17 gives 0x11, cluster 18 gives 0x0012 and
    // attribute 10 gives 0x000A. The colour and colour-temperature lights render cluster 8,
    // attribute 0, the same as the level row.
    const TCase cases[] = {
        { "on/off", 2, [](TDeconzExposePrepare& g) { g.AddOnOff(3, "Pump", "", false); },
            "ep=3 epx=0x03 cl=6 clx=0x0006 at=0 atx=0x0000" },
        { "multistate", 5, [](TDeconzExposePrepare& g) { g.AddMultistateInput(17, 0, true, 4); },
            "ep=17 epx=0x11 cl=18 clx=0x0012 at=10 atx=0x000A" },
        { "level", 6, [](TDeconzExposePrepare& g) { g.AddLevelControl(12, 1, false, "x"); },
            "ep=12 epx=0x0C cl=8 clx=0x0008 at=0 atx=0x0000" },
        { "colour", 7, [](TDeconzExposePrepare& g) { g.AddColorLight(2); },
            "ep=2 epx=0x02 cl=8 clx=0x0008 at=0 atx=0x0000" },
        { "colour temp", 8, [](TDeconzExposePrepare& g) { g.AddColorTempLight(2); },
            "ep=2 epx=0x02 cl=8 clx=0x0008 at=0 atx=0x0000" },
        { "temperature", 9, [](TDeconzExposePrepare& g) { g.AddSensor(32, 9, "", false, -999, -999); },
            "ep=32 epx=0x20 cl=1026 clx=0x0402 at=0 atx=0x0000" },
        { "humidity", 10, [](TDeconzExposePrepare& g) { g.AddSensor(1, 10, "", false, 0, 100); },
            "ep=1 epx=0x01 cl=1029 clx=0x0405 at=0 atx=0x0000" },
        { "pressure", 11, [](TDeconzExposePrepare& g) { g.AddSensor(1, 11, "", false, -999, -999); },
            "ep=1 epx=0x01 cl=1027 clx=0x0403 at=0 atx=0x0000" },
        { "illuminance", 12, [](TDeconzExposePrepare& g) { g.AddSensor(1, 12, "", false, -999, -999); },
            "ep=1 epx=0x01 cl=1024 clx=0x0400 at=0 atx=0x0000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a fresh generator, so items from earlier cases cannot carry over
        // into DeconzItems.
        auto g = WithTemplate(c.Kind, Numbers);
        c.Run(*g);
        EXPECT_EQ(g->DeconzItems, c.Want);
    }
}

TEST(DeconzExposePrepare, OperationsThatAddNothing)
{
    TDeconzExposePrepare g(TExposeContext {});
    // Every template is filled, so an empty result below comes from the operations themselves and
    // not from absent templates.
    for (auto& t : g.Templates)
        t = "item";
    // A multistate input with second argument 1 adds nothing, unlike the form with 0 in the table
    // above. Sensor kinds 13 and 19 and binary input kinds 0 and 11 add nothing either.
    g.AddMultistateInput(3, 1, false, 0);
    g.AddSensor(3, 13, "", false, -999, -999);
    g.AddSensor(3, 19, "", false, -999, -999);
    g.AddUart(3);
    g.AddEnum(3, "a", "b", "c|d");
    g.AddInclude("x.js");
    g.AddPeripheral(3, 46);
    g.AddBinaryInput(3, 0, "");
    g.AddBinaryInput(3, 11, "");
    EXPECT_EQ(g.DeconzItems, "");
}

TEST(DeconzExposePrepare, AppendStripsTrailingSeparators)
{
    TDeconzExposePrepare g(TExposeContext {});
    // The template ends in a comma, CR LF, spaces and a tab, and all of them are stripped from the
    // item.
    g.Templates[6] = "{ a: _endpoint_ },\r\n  \t";
    g.AddLevelControl(1, 0, false, "");
    EXPECT_EQ(g.DeconzItems, "{ a: 1 }");
    g.AddLevelControl(2, 0, false, "");
    // Each later item is preceded by ",\r\n" and stripped the same way, so two appends give "{ a:
    // 1 },\r\n{ a: 2 }".
    EXPECT_EQ(g.DeconzItems, "{ a: 1 },\r\n{ a: 2 }");
    // A missing template gives an empty item: it leaves "," + CR LF, which the next append strips.
    g.AddColorLight(3);
    EXPECT_EQ(g.DeconzItems, "{ a: 1 },\r\n{ a: 2 },\r\n");
    g.AddLevelControl(4, 0, false, "");
    EXPECT_EQ(g.DeconzItems, "{ a: 1 },\r\n{ a: 2 },\r\n{ a: 4 }");
}

TEST(DeconzExposePrepare, FirstItemHasNoComma)
{
    TDeconzExposePrepare g(TExposeContext {});
    g.Templates[6] = "x";
    // A first item that renders empty adds no separator, so the next item starts DeconzItems with
    // no leading comma.
    g.AddColorLight(3); // missing template first
    g.AddLevelControl(4, 0, false, "");
    EXPECT_EQ(g.DeconzItems, "x");
}

TEST(DeconzExposePrepare, AnalogItemsByAccess)
{
    struct TCase {
        const char* Access;
        const char* Name;
        const char* Description;
        const char* Unit;
    };
    // L is the ten-space indent of an item's fields, while head and tail open and close every
    // expected item.
    const std::string L = "          ";
    const std::string head = "        {\r\n";
    const std::string tail = L + "\"static\": 0, \"default\": 0\r\n        }";
    // The read block of an analog value names cluster 0x000C, attribute 0x0055 and the endpoint;
    // the write block uses the same fields.
    const std::string read = L + "\"refresh.interval\": 0,\r\n" + L
        + "\"read\": {\"at\": \"0x0055\", \"cl\": \"0x000C\", \"ep\": 9, \"fn\": \"zcl:attr\"},\r\n";
    const std::string write
        = L + "\"write\": {\"at\": \"0x0055\", \"cl\": \"0x000C\", \"ep\": 9, \"fn\": \"zcl:attr\"},\r\n";
    const std::string none = L + "\"read\": {\"fn\": \"none\"},\r\n" + L + "\"write\": {\"fn\": \"none\"},\r\n";
    const std::string parse = L + "\"parse\": {\"fn\": \"none\"},\r\n";
    // Access "R" gives a read block, while "W" and "*" also add a write block. Lower-case "r"
    // gives read and write functions of "none". The unit goes in parentheses after a non-empty
    // description; an empty description drops its line, unit and all. Quotes and backslashes in
    // the description are escaped.
    const std::pair<TCase, std::string> cases[] = {
        { { "R", "level", "Tank", "m" },
            head + L + "\"name\": \"state/level\",\r\n" + L + "\"description\": \"Tank (m)\",\r\n" + parse + read
                + tail },
        { { "W", "level", "", "m" }, head + L + "\"name\": \"state/level\",\r\n" + parse + read + write + tail },
        { { "*", "level", "Tank", "" },
            head + L + "\"name\": \"state/level\",\r\n" + L + "\"description\": \"Tank\",\r\n" + parse + read + write
                + tail },
        { { "r", "level", "", "" }, head + L + "\"name\": \"state/level\",\r\n" + parse + none + tail },
        // An unnamed value gets the item name state/value.
        { { "R", "", "", "" }, head + L + "\"name\": \"state/value\",\r\n" + parse + read + tail },
        { { "R", "x", "6\" \\ pipe",
              "\xC2\xB0"
              "C" },
            head + L + "\"name\": \"state/x\",\r\n" + L
                + "\"description\": \"6\\\" \\\\ pipe (\xC2\xB0"
                  "C)\",\r\n"
                + parse + read + tail },
    };
    for (const auto& [c, want] : cases) {
        SCOPED_TRACE(std::string(c.Access) + "/" + c.Name);
        // This sub-device template shows the endpoint, cluster hex and attribute hex in its
        // header, with the item list in place of _items_.
        auto g = WithTemplate(4, "[_endpoint_ _cluster_hex_ _attr_hex_]\r\n_items_\r\n");
        g->AddAnalogValue(9, c.Access, c.Name, c.Description, c.Unit);
        EXPECT_EQ(g->DeconzItems, "[9 0x000C 0x0055]\r\n" + want);
    }
}

// deCONZ tells sub-devices apart by endpoint and cluster only, so all analog
// values of one endpoint are items of one sub-device.
TEST(DeconzExposePrepare, AnalogValuesOfOneEndpointShareOneSubDevice)
{
    // Renders the bare item of one named value, so the expectations below can be built from a, b
    // and c.
    auto item = [](const char* name) {
        auto g = WithTemplate(4, "_items_");
        g->AddAnalogValue(4, "r", name, "", "");
        return g->DeconzItems;
    };
    const std::string a = item("val1"), b = item("val2"), c = item("val3");
    ASSERT_FALSE(a.empty());
    struct TCase {
        const char* Name;
        void (*Run)(TDeconzExposePrepare&);
        std::string Want;
    };
    // In the third case the later values of endpoint 4 join its first sub-device even after
    // endpoint 5's level item was appended. A repeated name is dropped even when it comes with a
    // new description.
    const TCase cases[] = {
        { "one value", [](TDeconzExposePrepare& g) { g.AddAnalogValue(4, "r", "val1", "", ""); }, "{4: [" + a + "]}" },
        { "two values, one sub-device",
            [](TDeconzExposePrepare& g) {
                g.AddAnalogValue(4, "r", "val1", "", "");
                g.AddAnalogValue(4, "r", "val2", "", "");
            },
            "{4: [" + a + ",\r\n" + b + "]}" },
        { "values keep the place of the endpoint's first one",
            [](TDeconzExposePrepare& g) {
                g.AddAnalogValue(4, "r", "val1", "", "");
                g.AddLevelControl(5, 0, false, "");
                g.AddAnalogValue(4, "r", "val2", "", "");
                g.AddAnalogValue(4, "r", "val3", "", "");
            },
            "{4: [" + a + ",\r\n" + b + ",\r\n" + c + "]},\r\nL5" },
        { "other endpoints get their own",
            [](TDeconzExposePrepare& g) {
                g.AddAnalogValue(4, "r", "val1", "", "");
                g.AddAnalogValue(6, "r", "val1", "", "");
            },
            "{4: [" + a + "]},\r\n{6: [" + a + "]}" },
        { "a name already there is not repeated",
            [](TDeconzExposePrepare& g) {
                g.AddAnalogValue(4, "r", "val1", "", "");
                g.AddAnalogValue(4, "r", "val1", "Again", "");
            },
            "{4: [" + a + "]}" },
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.Name);
        // Kind 4 wraps items per endpoint, and kind 6 renders level items as "L" plus the
        // endpoint, so their order among the sub-devices is visible.
        auto g = WithTemplate(4, "{_endpoint_: [_items_]},\r\n");
        g->Templates[6] = "L_endpoint_";
        t.Run(*g);
        EXPECT_EQ(g->DeconzItems, t.Want);
    }
}

TEST(DeconzExposePrepare, EngUnitValueUsesAlternateName)
{
    struct TCase {
        int Unit;
        const char* Description;
        const char* WantName;
        const char* WantDescription;
    };
    // Unit codes 10, 5, 9 and 17 take the alternate names lux, voltage, power_factor and counter.
    // A given description gets the unit symbol in parentheses. An empty description gets a
    // caption, with "(lx)" for code 10 but no parentheses for codes 9 and 17.
    const TCase cases[] = {
        { 10, "", "state/lux", "Illuminance (lx)\"" },
        { 5, "Battery", "state/voltage", "Battery (V)\"" },
        { 9, "", "state/power_factor", "Power factor\"" },
        { 17, "", "state/counter", "Counter\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.WantName);
        auto g = WithTemplate(4, "_items_");
        g->AddEngUnitValue(2, "R", c.Unit, c.Description);
        EXPECT_NE(g->DeconzItems.find(std::string("\"name\": \"") + c.WantName + "\""), std::string::npos);
        // The closing quote in the expected description checks that nothing follows the text.
        EXPECT_NE(g->DeconzItems.find(std::string("\"description\": \"") + c.WantDescription), std::string::npos)
            << g->DeconzItems;
    }
}

TEST(DeconzExposePrepare, BinaryStateNamesAndSensorTypes)
{
    // This array holds the expected sensor type and state name for binary input kinds 1 to 10,
    // indexed by kind - 1. Kinds 3 to 5 share the presence type, and kind 8 also has that type but
    // uses the name state/tampered.
    const std::pair<const char*, const char*> want[10] = {
        { "$TYPE_OPEN_CLOSE_SENSOR", "state/open" },
        { "$TYPE_ALARM_SENSOR", "state/alarm" },
        { "$TYPE_PRESENCE_SENSOR", "state/presence" },
        { "$TYPE_PRESENCE_SENSOR", "state/presence" },
        { "$TYPE_PRESENCE_SENSOR", "state/presence" },
        { "$TYPE_ALARM_SENSOR", "state/alarm" },
        { "$TYPE_ALARM_SENSOR", "state/alarm" },
        { "$TYPE_PRESENCE_SENSOR", "state/tampered" },
        { "$TYPE_VIBRATION_SENSOR", "state/vibration" },
        { "$TYPE_WATER_LEAK_SENSOR", "state/water" },
    };
    for (int kind = 1; kind <= 10; ++kind) {
        SCOPED_TRACE(kind);
        // The type token at the start of this template is replaced by the kind's own type.
        auto g = WithTemplate(1, "$TYPE_CONSUMPTION_SENSOR|_items_");
        g->AddBinaryInput(5, kind, "Door state/on");
        const std::string& items = g->DeconzItems;
        // rfind from position 0 can only match a prefix, so this checks that the kind's type token
        // starts the item.
        EXPECT_EQ(items.rfind(std::string(want[kind - 1].first) + "|", 0), 0u) << items;
        EXPECT_NE(items.find(std::string("\"name\": \"") + want[kind - 1].second + "\""), std::string::npos);
        // The user's text is not patched by the state-name rule.
        EXPECT_NE(items.find("\"description\": \"Door state/on\""), std::string::npos);
        // A binary input's read block uses the plain "zcl" function with the given endpoint.
        EXPECT_NE(items.find("\"ep\": 5, \"fn\": \"zcl\""), std::string::npos);
    }
}

TEST(DeconzExposePrepare, DescriptionIsEscapedForJson)
{
    auto g = WithTemplate(2, "\"name\": \"_desc_\"");
    g->AddOnOff(1, "Lamp \"A\" _endpoint_", "", false);
    // Quotes in the user's text are escaped with backslashes, and the _endpoint_ inside that text
    // stays literal because placeholders are not replaced again inside substituted text.
    EXPECT_EQ(g->DeconzItems, "\"name\": \"Lamp \\\"A\\\" _endpoint_\"");
}

// The sub-device text of a small device from the fixture templates, whole.
TEST(DeconzExposePrepare, GoldenItemsFromFixtureTemplates)
{
    TDeconzExposePrepare g(TExposeContext {});
    // The deconz folder under the fixture root holds this host's templates, including the device
    // template checked next.
    ASSERT_TRUE(g.LoadTemplates(std::string(BRENN_FIXTURES) + "/scripts/deconz"));
    ASSERT_FALSE(g.Templates[0].empty());
    // BeginDevice before the first Add call and EndDevice after the last one bracket the walk.
    g.BeginDevice();
    g.SetEndpoint(1);
    g.AddOnOff(1, "Pump \"A\"", "", false);
    g.SetEndpoint(2);
    g.AddLevelControl(2, 1, false, "Dimmer");
    g.SetEndpoint(3);
    g.AddBinaryInput(3, 1, "Door");
    g.SetEndpoint(4);
    g.AddAnalogValue(4, "R", "", "Tank level", "m");
    // As in AppendStripsTrailingSeparators, the separator before this empty item then serves the
    // next item, which appends without adding another.
    g.AddSensor(4, 10, "", false, -999, -999); // humidity template missing: empty item
    g.SetEndpoint(17);
    g.AddMultistateInput(17, 0, false, 0);
    g.AddMultistateInput(17, 2, false, 0);
    g.SetEndpoint(18);
    g.AddSensor(18, 9, "", false, -999, -999);
    g.AddSensor(18, 11, "", false, -999, -999);
    std::string device = g.Templates[0];
    // EndDevice gets a copy of the device template; only DeconzItems is compared with the golden
    // file.
    g.EndDevice(device);
    ExpectGolden("scripts/deconz/items.expected.json", g.DeconzItems);
}
