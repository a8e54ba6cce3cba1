/*
 * Tests TCustomExposePrepare and its three host subclasses: the flags it derives from a
 * TExposeContext, the host factory with each host's template extension and names, the base class's
 * do-nothing operations, and LoadTemplates reading template files from a folder. The
 * LoadTemplatesTest fixture gives each test its own temporary folder and writes template files
 * into it before a generator loads them. Loading fills Templates by kind index. Kinds that share a
 * file name get equal texts, and absent files leave empty strings. DeviceTemplateError is then
 * asked on its own whether the device template was found.
 */
#include "scripts/CustomExposePrepare.h"
#include "scripts/DeconzExposePrepare.h"
#include "scripts/Z2MExposePrepare.h"
#include "scripts/ZhaExposePrepare.h"
#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(CustomExposePrepare, DeviceFlagsFromContext)
{
    // Each row gives a chip index, four flash pin indexes, a device type and the report flag,
    // together with the flags the constructor is expected to derive from them.
    struct TCase {
        const char* Name;
        int Chip;
        std::array<int, 4> Flash;
        int DeviceType;
        bool DisableReport;
        bool Cc26xx, Ota, GreenPower, Battery;
        uint8_t Flags;
    };
    // In these rows OTA needs IsCC26xx and no flash pin at -1; the two chip-9 rows differ only
    // there. ExposeFlags is 1 exactly when DisableReport is set, and chip index 12 gives every
    // flag false.
    const TCase cases[] = {
        { "cc2530 with flash pins", 0, { 0, 1, 2, 3 }, 0, false, false, false, false, false, 0 },
        { "cc2530 rfx2401", 6, { 0, 1, 2, 3 }, 0, true, false, false, false, false, 1 },
        { "cc2652p router, one flash pin unset", 9, { 0, 1, -1, 3 }, 0, false, true, false, true, false, 0 },
        { "cc2652p router with flash", 9, { 0, 0, 0, 0 }, 0, false, true, true, true, false, 0 },
        { "cc2651r3 psm with flash", 11, { 4, 5, 6, 7 }, 3, false, true, true, false, true, 0 },
        { "cc2652r1 end device, CS unset", 7, { 1, 1, 1, -1 }, 1, true, true, false, false, false, 1 },
        { "chip index out of range", 12, { 1, 1, 1, 1 }, 0, false, false, false, false, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TExposeContext ctx;
        ctx.ChipIndex = c.Chip;
        ctx.FlashPinIndex = c.Flash;
        ctx.DeviceType = c.DeviceType;
        ctx.DisableReportCfg = c.DisableReport;
        // Edition is not in the table; 3 is set for every row to check that it is copied through
        // unchanged.
        ctx.Edition = 3;
        TCustomExposePrepare g(ctx);
        EXPECT_EQ(g.IsCC26xx, c.Cc26xx);
        EXPECT_EQ(g.HasOta, c.Ota);
        EXPECT_EQ(g.HasGreenPower, c.GreenPower);
        EXPECT_EQ(g.IsBattery, c.Battery);
        EXPECT_EQ(g.ExposeFlags, c.Flags);
        EXPECT_EQ(g.Edition, 3);
        EXPECT_EQ(g.TemplateExt, ".json");
    }
}

TEST(CustomExposePrepare, FactoryMakesTheHostClass)
{
    TExposeContext ctx;
    auto z2m = TCustomExposePrepare::Create(TExposeHost::Zigbee2Mqtt, ctx);
    auto deconz = TCustomExposePrepare::Create(TExposeHost::Deconz, ctx);
    auto zha = TCustomExposePrepare::Create(TExposeHost::Zha, ctx);
    EXPECT_NE(dynamic_cast<TZ2MExposePrepare*>(z2m.get()), nullptr);
    EXPECT_NE(dynamic_cast<TDeconzExposePrepare*>(deconz.get()), nullptr);
    EXPECT_NE(dynamic_cast<TZhaExposePrepare*>(zha.get()), nullptr);
    EXPECT_EQ(z2m->TemplateExt, ".js");
    EXPECT_EQ(deconz->TemplateExt, ".json");
    EXPECT_EQ(zha->TemplateExt, ".py");
    // Zigbee2MQTT keeps every default name. ZHA keeps all but index 3, which is checked below
    // together with index 1.
    for (int k = 0; k < ExposeKindCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(z2m->TemplateNames[size_t(k)], DefaultTemplateNames[size_t(k)]);
        if (k != 3) {
            EXPECT_EQ(zha->TemplateNames[size_t(k)], DefaultTemplateNames[size_t(k)]);
        }
    }
    EXPECT_EQ(zha->TemplateNames[1], "zorv_subdevice");
    EXPECT_EQ(zha->TemplateNames[3], "zorv_subdevice_contact");
}

TEST(CustomExposePrepare, BaseOperationsDoNothing)
{
    TCustomExposePrepare g(TExposeContext {});
    // The base class renders the endpoint as decimal text and handles no pin itself, so
    // HandlePinCustom returns false.
    g.SetEndpoint(17);
    EXPECT_EQ(g.EndpointText, "17");
    EXPECT_FALSE(g.HandlePinCustom(17, 1, 2, 3));
    std::string text = "_requirements_";
    // The base EndDevice leaves the device text untouched, placeholders included.
    g.EndDevice(text);
    EXPECT_EQ(text, "_requirements_");
}

class LoadTemplatesTest : public ::testing::Test
{
protected:
    void Write(const std::string& name, const std::string& bytes)
    {
        // Writing through WriteFileAtomically means each file is whole before LoadTemplates reads
        // it.
        WriteFileAtomically((FDir / name).string(), bytes);
    }
    TTempFolder FTemp { "brenn-scripts-templates-" };
    // The folder without its trailing "/".
    const fs::path FDir = fs::path(FTemp.Path()).parent_path();
};

TEST_F(LoadTemplatesTest, SharedNamesLoadEqualTextsAndMissingFilesStayEmpty)
{
    // The three leading bytes are dropped and the LF line ends become CR LF, with a CR LF appended
    // after the last line.
    Write("zorv_device.json", "\xEF\xBB\xBF{\n  _subdevices_\n}");
    Write("zorv_subdevice_onoff.json", "on\r\noff\n");
    Write("zorv_subdevice_concentration.json", "gas");
    // A lone CR at the end also becomes CR LF, so "power\r" loads as "power\r\n".
    Write("zorv_subdevice_electricity.json", "power\r");
    // Index 10 stays empty below although a path with its file name exists, because that path is a
    // directory.
    fs::create_directories(FDir / "zorv_subdevice_humidity.json"); // a folder is no template
    TDeconzExposePrepare g(TExposeContext {});
    std::string failed;
    // LoadTemplates returns true although most of the template files are absent.
    ASSERT_TRUE(g.LoadTemplates(FDir.string(), &failed));
    // The folder is stored with a trailing "/" added.
    EXPECT_EQ(g.TemplateFolder, FDir.string() + "/");
    EXPECT_EQ(g.Templates[0], "{\r\n  _subdevices_\r\n}\r\n");
    EXPECT_EQ(g.Templates[2], "on\r\noff\r\n");
    // Kinds 2 and 3 share the onoff file for this host, so both get its text.
    EXPECT_EQ(g.Templates[3], g.Templates[2]);
    // One concentration file fills kinds 13 to 15, and one electricity file fills kinds 16 to 24.
    for (int k : { 13, 14, 15 })
        EXPECT_EQ(g.Templates[size_t(k)], "gas\r\n") << k;
    for (int k = 16; k <= 24; ++k)
        EXPECT_EQ(g.Templates[size_t(k)], "power\r\n") << k;
    for (int k : { 1, 4, 5, 6, 7, 8, 9, 10, 11, 12 })
        EXPECT_EQ(g.Templates[size_t(k)], "") << k;
    EXPECT_EQ(g.TemplatePath(2), FDir.string() + "/zorv_subdevice_onoff.json");
    // Index 25 lies past the last kind checked here and yields an empty path.
    EXPECT_EQ(g.TemplatePath(25), "");
}

TEST_F(LoadTemplatesTest, ZhaReadsItsOwnNames)
{
    Write("zorv_subdevice_contact.py", "contact");
    Write("zorv_subdevice_onoff.py", "onoff");
    TZhaExposePrepare g(TExposeContext {});
    // A folder given with its trailing "/" loads the same way as one given without it.
    ASSERT_TRUE(g.LoadTemplates(FDir.string() + "/"));
    EXPECT_EQ(g.Templates[2], "onoff\r\n");
    // ZHA names kind 3 zorv_subdevice_contact, so kind 3 gets the text of its own file rather than
    // a copy of the onoff text.
    EXPECT_EQ(g.Templates[3], "contact\r\n");
}

TEST_F(LoadTemplatesTest, MissingDeviceTemplateIsAnErrorNamingTheFile)
{
    Write("zorv_subdevice_onoff.py", "onoff");
    TZhaExposePrepare zha(TExposeContext {});
    // Loading still succeeds without the device template; only DeviceTemplateError reports the
    // gap.
    ASSERT_TRUE(zha.LoadTemplates(FDir.string()));
    const auto error = zha.DeviceTemplateError();
    ASSERT_TRUE(error.has_value());
    // The error path joins the folder, "/" and the device template's name with the host's
    // extension.
    EXPECT_EQ(*error, (TScriptError { "MsgJsErr", "MsgTplMissing", FDir.string() + "/zorv_device.py", {} }));

    Write("zorv_device.json", "{}");
    TDeconzExposePrepare deconz(TExposeContext {});
    ASSERT_TRUE(deconz.LoadTemplates(FDir.string()));
    EXPECT_FALSE(deconz.DeviceTemplateError().has_value());
    TDeconzExposePrepare empty(TExposeContext {});
    // Even a folder that does not exist loads successfully, and the error then names the device
    // template inside it.
    ASSERT_TRUE(empty.LoadTemplates((FDir / "nothing").string()));
    ASSERT_TRUE(empty.DeviceTemplateError().has_value());
    EXPECT_EQ(empty.DeviceTemplateError()->Path, (FDir / "nothing").string() + "/zorv_device.json");
}
