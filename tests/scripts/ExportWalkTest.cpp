/*
 * Tests the export walks that read a config form row by row and drive a TCustomExposePrepare
 * subclass: BuildZ2MPins, BuildDeconzPins and BuildZhaPins, along with JoinList, the role editor
 * lookup, description lines and the unit tables. Each walk runs over one TExposeData, first with
 * the flag false and then with it true. The tests read exposes and KeypadMask after the first pass
 * and the endpoint map after the second. In edition 2, LED channel rows are held until they merge
 * into one light or another row flushes them, which most of the LED tests exercise.
 * HostDifferences and the last test compare how the hosts treat the same form.
 */
#include "scripts/ExportWalk.h"

#include "scripts/DeconzExposePrepare.h"
#include "scripts/ExportTestForm.h"
#include "scripts/UnitLookup.h"
#include "scripts/Z2MExposePrepare.h"
#include "scripts/ZhaExposePrepare.h"

#include <gtest/gtest.h>

namespace
{

using TList = std::vector<std::string>;

const auto Msg = ExportTestMsg;

using TForm = TExportTestForm;

// What a Zigbee2MQTT run leaves behind: the exposes, the walk's description text and the endpoint
// map.
struct TZ2MRun {
    TList Exposes;
    std::string Description;
    std::vector<TZ2MExposePrepare::TEntry> EndpointMap;
};

// Runs both passes of the Zigbee2MQTT walk on a generator of the given edition, with the rest of
// the context at defaults.
TZ2MRun RunZ2M(const TForm& form, uint8_t edition)
{
    TExposeContext ctx;
    ctx.Edition = edition;
    TZ2MExposePrepare g(ctx);
    TExposeData data;
    data.Generator = &g;
    BuildZ2MPins(data, form, false, Msg);
    BuildZ2MPins(data, form, true, Msg);
    return { g.Exposes, data.Description, g.EndpointMap };
}

} // namespace

TEST(ExportWalk, JoinList)
{
    // Empty entries are skipped, and a list with none left gives "".
    EXPECT_EQ(JoinList({}, "      ", true), "");
    EXPECT_EQ(JoinList({ "", "" }, "      ", false), "");
    // Without the newline flag, entries are joined by ", " and the last one also gets a comma.
    EXPECT_EQ(JoinList({ "fz.a", "", "fz.b" }, "", false), "fz.a, fz.b,");
    // With the flag, each entry ends in ",\r\n" and every entry after the first starts with the
    // indent.
    EXPECT_EQ(JoinList({ "e.a()", "e.b()" }, "      ", true), "e.a(),\r\n      e.b(),\r\n");
}

TEST(ExportWalk, RoleEditorIsTheOneWithHelpContext99)
{
    TForm form;
    form.Param(3, 1, "x");
    form.Param(3, 2, "4", 99);
    std::string text, value;
    // Of the row's two parameter editors, only the one with help context 99 is read, giving "4" as
    // both text and value.
    GetRoleEditorValue(form, 3, text, value);
    EXPECT_EQ(text, "4");
    EXPECT_EQ(value, "4");
    // A row with no role editor clears both outputs.
    GetRoleEditorValue(form, 4, text, value);
    EXPECT_EQ(text, "");
    EXPECT_EQ(value, "");
}

TEST(ExportWalk, LedRedGreenBlueMakeOneColourLight)
{
    TForm form;
    for (int r = 1; r <= 3; ++r) {
        form.Row(r, "P0" + std::to_string(r), 25);
        form.Role(r, r + 1); // Red, Green, Blue
    }
    // The three channels become one colour-xy light on the first row's endpoint, and they add no
    // description line.
    const TZ2MRun run = RunZ2M(form, 2);
    EXPECT_EQ(run.Exposes,
        TList { "e.light_brightness_colortemp_colorxy().removeFeature('color_temp_startup').withEndpoint('l1')" });
    EXPECT_EQ(run.Description, "");
}

TEST(ExportWalk, LedRedAndGreenStaySeparateLevelControls)
{
    TForm form;
    form.Row(4, "P04", 25);
    form.Role(4, 2);
    form.Row(6, "P06", 26);
    form.Role(6, 3);
    const TZ2MRun run = RunZ2M(form, 2);
    // Channels with roles 2 and 3 on rows 4 and 6 stay two separate brightness lights.
    EXPECT_EQ(
        run.Exposes, (TList { "e.light_brightness().withEndpoint('l4')", "e.light_brightness().withEndpoint('l6')" }));
}

TEST(ExportWalk, LedWhitePairMakesColourTemperatureLight)
{
    TForm form;
    form.Row(2, "P02", 25);
    form.Role(2, 5);
    form.Row(3, "P03", 25);
    form.Role(3, 1);
    // Roles 5 and 1 together give a colour-temperature light on the endpoint of the later row, 3.
    EXPECT_EQ(RunZ2M(form, 2).Exposes,
        TList { "e.light_brightness_colortemp().removeFeature('color_temp_startup').withEndpoint('l3')" });
}

TEST(ExportWalk, AnotherRowBetweenChannelsFlushesThem)
{
    TForm form;
    form.Row(1, "P01", 25);
    form.Role(1, 2);
    // A GPIO output between held channels flushes the held Red as its own light before row 2's
    // switch.
    form.Row(2, "P02", 0);
    form.Row(3, "P03", 25);
    form.Role(3, 3);
    form.Row(4, "P04", 25);
    form.Role(4, 4);
    const TZ2MRun run = RunZ2M(form, 2);
    EXPECT_EQ(run.Exposes,
        (TList { "e.light_brightness().withEndpoint('l1')", "e.switch().withEndpoint('l2')",
            "e.light_brightness().withEndpoint('l3')", "e.light_brightness().withEndpoint('l4')" }));
    // Only the switch row adds to the description; the lights add no line.
    EXPECT_EQ(run.Description, "2**");
}

TEST(ExportWalk, RegularEditionDoesNotHoldChannels)
{
    TForm form;
    for (int r = 1; r <= 3; ++r) {
        form.Row(r, "P0" + std::to_string(r), 25);
        form.Role(r, r + 1);
    }
    // In edition 1 the same three rows give three exposes, one for each row.
    EXPECT_EQ(RunZ2M(form, 1).Exposes.size(), 3u);
}

TEST(ExportWalk, KeypadKeysOnEndpoints16To24)
{
    TForm form;
    form.Row(13, "P13", 60);
    form.Param(13, 1, "0");
    for (int p = 2; p <= 4; ++p)
        form.Param(13, p, "P2" + std::to_string(p));
    form.Row(14, "P14", 60);
    form.Param(14, 1, "1");
    form.Param(14, 2, "P30");
    form.Param(14, 3, "P31");
    TExposeContext ctx;
    ctx.Edition = 4;
    TZ2MExposePrepare g(ctx);
    TExposeData data;
    data.Generator = &g;
    BuildZ2MPins(data, form, false, Msg);
    // 0x00FFF000 sets bits 12 to 23, twelve bits in all.
    EXPECT_EQ(data.KeypadMask, 0x00FFF000u); // 4 x 3 keys from bit 12
    BuildZ2MPins(data, form, true, Msg);
    TList map;
    for (const auto& entry : g.EndpointMap)
        map.push_back(entry.first);
    // After the second pass, rows 13 and 14 keep their own endpoints and the keys take 16 to 24;
    // endpoint 15 is not used.
    EXPECT_EQ(map,
        (TList { "l13: 13", "l14: 14", "l16: 16", "l17: 17", "l18: 18", "l19: 19", "l20: 20", "l21: 21", "l22: 22",
            "l23: 23", "l24: 24" }));
}

TEST(ExportWalk, KeypadRowGroupCancelledByAnotherOutputRow)
{
    TForm form;
    form.Row(1, "P01", 60);
    form.Param(1, 1, "0");
    form.Param(1, 2, "P20");
    // An ordinary output row between the two keypad rows leaves the mask at 0.
    form.Row(2, "P02", 0);
    form.Row(3, "P03", 60);
    form.Param(3, 1, "1");
    form.Param(3, 2, "P21");
    TExposeContext ctx;
    ctx.Edition = 4;
    TZ2MExposePrepare g(ctx);
    TExposeData data;
    data.Generator = &g;
    BuildZ2MPins(data, form, false, Msg);
    EXPECT_EQ(data.KeypadMask, 0u);
}

TEST(ExportWalk, HostDifferences)
{
    TForm form;
    form.Row(5, "P05", 5); // UART
    form.Row(2, "P02", 0); // GPIO output
    form.Row(18, "P12", 0); // input on endpoint 2, linked to it
    form.SetChecked("chkLink18", true);
    form.Param(18, 1, "", 6); // bind code in the help context
    form.Row(19, "P13", 0); // input on endpoint 3, not linked
    form.Param(19, 1, "", 6);
    struct TCase {
        uint8_t Host;
        const char* Description;
    };
    // Zigbee2MQTT and ZHA describe endpoint 5 as UART data after the GPIO line; deCONZ's
    // description has only the GPIO line.
    for (const TCase c :
        { TCase { 0, "2**\r5*UART,UART data" }, TCase { 1, "2**" }, TCase { 2, "2**\r5*UART,UART data" } }) {
        SCOPED_TRACE(int(c.Host));
        auto g = TCustomExposePrepare::Create(c.Host == 0 ? TExposeHost::Zigbee2Mqtt
                : c.Host == 1                             ? TExposeHost::Deconz
                                                          : TExposeHost::Zha,
            TExposeContext {});
        TExposeData data;
        data.Generator = g.get();
        // The walk has to match the generator, since the ZHA case casts the generator back to
        // TZhaExposePrepare below.
        auto walk = c.Host == 0 ? BuildZ2MPins : c.Host == 1 ? BuildDeconzPins : BuildZhaPins;
        walk(data, form, false, Msg);
        walk(data, form, true, Msg);
        EXPECT_EQ(data.Description, c.Description);
        if (c.Host == 2) {
            auto& zha = static_cast<TZhaExposePrepare&>(*g);
            // The linked input (endpoint 2) is no button; endpoint 3 is, and binds Scenes.
            EXPECT_EQ(zha.ZhaData.Triggers.find("button_2"), std::string::npos);
            EXPECT_NE(zha.ZhaData.Triggers.find("button_3"), std::string::npos);
            // Index 2 holds two outputs, the second with Id 5, while index 1 holds one.
            EXPECT_EQ(zha.ZhaData.Endpoints[1].Outputs.size(), 1u);
            ASSERT_EQ(zha.ZhaData.Endpoints[2].Outputs.size(), 2u);
            EXPECT_EQ(zha.ZhaData.Endpoints[2].Outputs[1].Id, 5);
        }
    }
}

TEST(ExportWalk, LedStripTypesHandledByTheZhaWalk)
{
    TForm form;
    form.Row(1, "P01", 16, "LED strip");
    form.Row(2, "P02", 17, "Pattern");
    TExposeContext ctx;
    ctx.Edition = 2;
    TZhaExposePrepare g(ctx);
    TExposeData data;
    data.Generator = &g;
    BuildZhaPins(data, form, false, Msg);
    // Type 16 marks kind 7 as used and turns on OnOff for endpoint 1. Type 17 adds one attribute
    // line to that endpoint, described as "Pattern". Neither row adds to the description.
    EXPECT_TRUE(g.KindUsed[7]);
    EXPECT_TRUE(g.ZhaData.Endpoints[1].OnOff);
    ASSERT_EQ(g.ZhaData.Endpoints[1].Attrs[0].Lines.size(), 1u);
    EXPECT_EQ(g.ZhaData.Endpoints[1].Attrs[0].Lines[0].Description, "Pattern");
    EXPECT_EQ(data.Description, "");
}

TEST(ExportWalk, SkippedRowsAndHelperTypes)
{
    TForm form;
    form.Row(1, "P01", 0);
    form.SetEnabled("chkOut1", false); // disabled box
    form.Row(2, "P02", 10); // helper pin type
    form.Row(3, "P03", 0);
    form.SetItemIndex("comboOut3", -1); // no pin chosen
    form.Row(4, "P04", 4);
    // A disabled checkbox, helper type 10 and a row with no pin are all skipped, so only row 4
    // adds its line.
    EXPECT_EQ(RunZ2M(form, 1).Description, "4RV,Voltage,V");
}

TEST(ExportWalk, DescriptionLinesForTheFirmwareBuild)
{
    TForm form;
    // An empty form gives no lines.
    EXPECT_TRUE(Z2MDescriptionLines(form, TExposeContext {}, Msg).empty());
    form.Row(1, "P01", 0);
    form.Row(2, "P02", 0);
    form.Role(2, 1);
    form.Row(10, "P10", 4);
    form.Row(16, "P16", 30);
    form.Row(17, "P17", 0);
    // Rows are written in hex, so row 10 appears as "A" and row 16 as "10". Type 30 on row 16
    // gives five lines, one per quantity, while row 17 gives none.
    EXPECT_EQ(Z2MDescriptionLines(form, TExposeContext {}, Msg),
        (TList { "1**", "2R#,c", "ARV,Voltage,V", "10rA,Current,A", "10rV,Voltage,V", "10rWh,Energy,Wh", "10rW,Power,W",
            "10rpf,Power factor" }));
}

TEST(UnitLookup, ModelsAndUnits)
{
    TExtSensorInfo info;
    // Index 3, within the first 15 entries, finds the model named DHT22.
    ASSERT_TRUE(FindExtSensorInfo(TempHumSensorModels, 15, 3, info));
    EXPECT_EQ(info.Name, "DHT22");
    EXPECT_FALSE(FindExtSensorInfo(TempHumSensorModels, 15, 99, info));
    // A failed lookup leaves 0xFF in the low byte of Code.
    EXPECT_EQ(info.Code & 0xFF, 0xFFu);
    EXPECT_FALSE(FindExtSensorInfo(TempHumSensorModels, 1, 3, info)); // beyond lastIndex
    EXPECT_FALSE(FindExtSensorInfo(TempHumSensorModels, 15, 0, info)); // the end entry is no model
    const std::tuple<int, const char*, const char*> units[] = {
        { 62, "Temperature", "C" },
        { 15, "Power factor", "?" },
        { 256, "Raw value", "?" },
        { 1, "?", "?" },
        { 0, "?", "?" },
    };
    // Codes without a caption or symbol fall back to the default passed in, "?" here; code 15 has
    // a caption but no symbol.
    for (const auto& [code, caption, symbol] : units) {
        SCOPED_TRACE(code);
        EXPECT_EQ(EngUnitCaption(code, "?"), caption);
        EXPECT_EQ(EngUnitSymbol(code, "?"), symbol);
    }
}

TEST(ExportWalk, SecondChannelOfARoleReplacesTheFirstButCounts)
{
    TForm form;
    form.Row(1, "P01", 25);
    form.Role(1, 2);
    form.Row(2, "P02", 25);
    form.Role(2, 2);
    TExposeContext ctx;
    ctx.Edition = 2;
    TZ2MExposePrepare g(ctx);
    TExposeData data;
    data.Generator = &g;
    // Both rows are held: the second Red replaces the first, so row 1 produces nothing.
    BuildZ2MPins(data, form, false, Msg);
    // The remaining light uses row 2's endpoint.
    EXPECT_EQ(g.Exposes, TList { "e.light_brightness().withEndpoint('l2')" });
    // ChannelCount is 0 after the first pass, even though two channels were held.
    EXPECT_EQ(data.ChannelCount, 0);
}

TEST(ExportWalk, LightRowWithoutRoleWhileChannelsAreHeld)
{
    TForm form;
    form.Row(1, "P01", 25);
    form.Role(1, 2);
    form.Row(2, "P02", 25);
    form.Role(2, 0);
    TExposeContext ctx;
    ctx.Edition = 2;

    // Zigbee2MQTT flushes the held Red channel first, then exposes row 2.
    TZ2MExposePrepare z2m(ctx);
    TExposeData z2mData;
    z2mData.Generator = &z2m;
    BuildZ2MPins(z2mData, form, false, Msg);
    EXPECT_EQ(
        z2m.Exposes, (TList { "e.light_brightness().withEndpoint('l1')", "e.light_brightness().withEndpoint('l2')" }));

    // deCONZ adds row 2 as a plain level control at once; Red follows at the end of the walk.
    TDeconzExposePrepare deconz(ctx);
    deconz.Templates[6] = "_endpoint_";
    TExposeData deconzData;
    deconzData.Generator = &deconz;
    BuildDeconzPins(deconzData, form, false, Msg);
    // Row 2's item comes first and the held row 1 comes last, joined by ",\r\n".
    EXPECT_EQ(deconz.DeconzItems, "2,\r\n1");
}
