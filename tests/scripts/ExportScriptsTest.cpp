/*
 * Tests the script export end to end: the TExposeContext read from a config form, model ID
 * refusal, converter file names, the three Build…Script functions and SaveScriptFile. TForm
 * enables a model ID on every form. Configs pairs six device layouts with contexts, so
 * GoldenScripts can build each one with the fixture templates for Zigbee2MQTT, ZHA and deCONZ and
 * compare the scripts against golden files. BuildScripts runs the three builders on the same form
 * and context; its ASSERTs stop only the helper itself, so callers wrap it in
 * ASSERT_NO_FATAL_FAILURE. Other tests check error results for absent templates and for files the
 * save must not replace.
 */
#include "scripts/ExportScripts.h"

#include "scripts/Base64.h"
#include "scripts/ExportTestForm.h"
#include "scripts/GoldenFile.h"
#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{

// Fixture root for the template folders; each host's templates sit in a subfolder named after that
// host.
const std::string Fixtures = std::string(BRENN_FIXTURES) + "/scripts/";

// The test message lookup that every build here uses.
const auto Msg = ExportTestMsg;

// Every export names a model.
class TForm : public TExportTestForm
{
public:
    TForm()
    {
        SetChecked("chkModelId", true);
        // The trailing space is kept on purpose; ModelIdRefusal shows that a trailing space makes
        // an ID differ from a refused one.
        SetText("edtModelId", "brenn.test ");
    }
};

// One row and the given model ID and manufacturer name.
TForm IdentityForm(const std::string& model, const std::string& manufacturer)
{
    TForm form;
    form.SetText("edtModelId", model);
    form.SetChecked("chkManufacturerName", true);
    form.SetText("edtManufacturerName", manufacturer);
    // Row 1 on pin P01 with type code 0 gives each script one output besides the identity fields.
    form.Row(1, "P01", 0);
    return form;
}

struct TScripts {
    std::string Z2M, Zha, Deconz;
};

// The three hosts' scripts of `form`, from the fixture templates.
void BuildScripts(const TForm& form, const TExposeContext& context, TScripts& out)
{
    // Each builder returns no error on success; the first failure stops the helper, leaving only
    // the scripts built up to that point.
    ASSERT_FALSE(BuildZ2MScript(form, context, Fixtures + "zigbee2mqtt", Msg, out.Z2M).has_value());
    ASSERT_FALSE(BuildZhaScript(form, context, Fixtures + "zha", Msg, out.Zha).has_value());
    ASSERT_FALSE(BuildDeconzScript(form, context, Fixtures + "deconz", Msg, out.Deconz).has_value());
}

struct TConfig {
    const char* Name;
    TExposeContext Context;
    void (*Fill)(TForm&);
};

// Chip 9 with all four flash pins set is the combination that gives HasOta in the
// CustomExposePrepare tests.
TExposeContext Cc26xxRouter()
{
    TExposeContext ctx;
    ctx.ChipIndex = 9;
    ctx.FlashPinIndex = { 0, 1, 2, 3 };
    return ctx;
}

TExposeContext Psm()
{
    TExposeContext ctx;
    // Device type 3 is the one those tests show setting IsBattery.
    ctx.DeviceType = 3;
    return ctx;
}

TExposeContext Led()
{
    TExposeContext ctx;
    // Edition 2 is the one in which the walk holds LED channel rows.
    ctx.Edition = 2;
    ctx.DeviceType = 1;
    return ctx;
}

// Six layouts; the name of each becomes its golden file name under scripts/e2e.
const TConfig Configs[] = {
    { "router", {},
        [](TForm& f) {
            f.Row(1, "P01", 0);
            f.Row(2, "P02", 0);
            f.Row(3, "P03", 7, "DS18B20");
            f.Row(17, "P11", 0);
            f.Param(17, 1, "", 1);
        } },
    { "cc26xx", Cc26xxRouter(),
        [](TForm& f) {
            f.SetChecked("chkManufacturerName", true);
            // The apostrophe and quotes in the manufacturer name, and the placeholder in the
            // location, exercise escaping in every host's script.
            f.SetText("edtManufacturerName", "O'Brien \"Labs\"");
            f.SetChecked("chkManufacturerId", true);
            f.SetText("edtManufacturerId", "4660");
            f.SetChecked("chkLocationDescription", true);
            f.SetText("edtLocationDescription", "Garage _exposes_ meter");
            f.SetChecked("chkIcon", true);
            // The icon text carries its own quotes around a data URI made from the Base64 of
            // "png".
            f.SetText("edtIcon", "\"" + std::string("data:image/png;base64,") + Base64Standard("png") + "\"");
            f.Row(1, "P01", 46, "RTC");
            f.Row(2, "P02", 30, "PZEM-004T");
            f.Row(3, "P03", 58, "UART sensor");
            f.Param(3, 1, "1");
            f.Param(3, 2, "1");
            f.Param(3, 3, "62");
            f.Row(4, "P04", 5, "UART");
        } },
    { "analog_uart", {},
        [](TForm& f) {
            f.Row(1, "P01", 58, "UART sensor");
            f.Param(1, 1, "1");
            f.Param(1, 2, "3");
            f.Param(1, 3, "27");
            f.Row(2, "P02", 4, "ADC");
            f.Row(3, "P03", 5, "UART");
        } },
    { "energy", {},
        [](TForm& f) {
            f.Row(1, "P01", 28, "INA219");
            f.Row(2, "P02", 42, "Energy meter");
        } },
    { "psm", Psm(),
        [](TForm& f) {
            f.Row(1, "P01", 0);
            // Help context 99 makes these the Role editors of rows 1 and 2, set to 1 and 4.
            f.Param(1, 1, "1", 99);
            f.Row(2, "P02", 0);
            f.Param(2, 1, "4", 99);
        } },
    { "led", Led(),
        [](TForm& f) {
            for (int r = 1; r <= 3; ++r) {
                f.Row(r, "P0" + std::to_string(r), 25, "PWM");
                // Rows 1 to 3 get roles 2, 3 and 4, the red, green and blue trio that the walk
                // merges into one light in edition 2.
                f.Param(r, 1, std::to_string(r + 1), 99);
            }
            f.Row(5, "P05", 16, "LED strip");
        } },
};

} // namespace

TEST(ExportScripts, ContextFromForm)
{
    TFakeConfigForm form;
    form.FChipIndex = 10;
    form.FDeviceType = 3;
    // Three flash pins are chosen and CS is not; here the chosen ones read as index 0 and the
    // unchosen one as -1.
    form.SelectItem("comboFlashMOSI", "P08");
    form.SelectItem("comboFlashMISO", "P09");
    form.SelectItem("comboFlashCLK", "P10");
    form.SetChecked("chkDisableReportCfg", true);
    // The second argument becomes Edition.
    TExposeContext ctx = ExposeContextFromForm(form, 4);
    EXPECT_EQ(ctx.ChipIndex, 10);
    EXPECT_EQ(ctx.DeviceType, 3);
    EXPECT_EQ(ctx.FlashPinIndex, (std::array<int, 4> { 0, 0, 0, -1 }));
    EXPECT_TRUE(ctx.DisableReportCfg);
    EXPECT_EQ(ctx.Edition, 4);
    TCustomExposePrepare g(ctx);
    EXPECT_FALSE(g.HasOta); // CS not chosen
    form.SelectItem("comboFlashCS", "P11");
    // Choosing CS as well turns HasOta on, whatever edition is passed.
    EXPECT_TRUE(TCustomExposePrepare(ExposeContextFromForm(form, 1)).HasOta);
}

TEST(ExportScripts, ModelIdRefusal)
{
    struct TCase {
        bool Checked;
        const char* Model;
        bool Refused;
    };
    // A refused ID is refused only in its exact lower-case form with no trailing space. An
    // unchecked model box is refused whatever the text.
    const TCase cases[] = {
        { true, "zorv.switch", true },
        { false, "brenn.x", true },
        { true, "Zorv.switch", false },
        { true, "zorv.switch ", false },
        { true, "brenn.x", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Model);
        TFakeConfigForm form;
        form.SetChecked("chkModelId", c.Checked);
        form.SetText("edtModelId", c.Model);
        EXPECT_EQ(IsModelIdRefused(form), c.Refused);
    }
}

TEST(ExportScripts, FileNameCleaning)
{
    struct TCase {
        const char* Model;
        const char* Ext;
        bool Strict;
        const char* Want;
    };
    // Non-strict names drop "/" and put "_" before a reserved name such as "con". Strict names,
    // used here with "py", also turn ".", "~", "!", "#" and "@" into "_" and drop "=", "+", ";",
    // "[" and "]". For example, "a.b=c" becomes "a_bc.py".
    const TCase cases[] = {
        { "a.b=c", "js", false, "a.b=c.js" },
        { "a.b=c", "json", false, "a.b=c.json" },
        { "a.b=c", "py", true, "a_bc.py" },
        { "a/b", "js", false, "ab.js" },
        { "a/b", "py", true, "ab.py" },
        { "con", "js", false, "_con.js" },
        { "x+y;z[1]", "json", false, "x+y;z[1].json" },
        { "x+y;z[1]", "py", true, "xyz1.py" },
        { "a~b!c#d@e", "py", true, "a_b_c_d_e.py" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Want);
        EXPECT_EQ(ConverterFileName(c.Model, c.Ext, c.Strict), c.Want);
    }
}

TEST(ExportScripts, MissingDeviceTemplatesAreErrors)
{
    const TTempFolder temp("brenn-no-templates-");
    // A fresh empty folder, taken without its trailing "/", so no template exists in it.
    const std::string empty = fs::path(temp.Path()).parent_path().string();
    TForm form;
    // The output text starts with a marker, to show that a failed build leaves it untouched.
    std::string text = "unchanged";
    auto z2m = BuildZ2MScript(form, {}, empty, Msg, text);
    ASSERT_TRUE(z2m.has_value());
    // Zigbee2MQTT requires zorv_exposes.js, whereas ZHA and deCONZ look for zorv_device with their
    // own extensions.
    EXPECT_EQ(*z2m, (TScriptError { "MsgJsErr", "MsgTplMissing", empty + "/zorv_exposes.js", {} }));
    auto zha = BuildZhaScript(form, {}, empty, Msg, text);
    ASSERT_TRUE(zha.has_value());
    EXPECT_EQ(zha->Path, empty + "/zorv_device.py");
    // A trailing "/" on the folder still gives a single "/" in the error path.
    auto deconz = BuildDeconzScript(form, {}, empty + "/", Msg, text);
    ASSERT_TRUE(deconz.has_value());
    EXPECT_EQ(deconz->Path, empty + "/zorv_device.json");
    EXPECT_EQ(text, "unchanged");
}

TEST(ExportScripts, SaveGoesThroughATemporaryFile)
{
    const TTempFolder temp("brenn-save-");
    const fs::path dir = fs::path(temp.Path()).parent_path();
    const std::string path = (dir / "out.js").string();
    // Success returns no error, and the bytes are written unchanged, CR LF included.
    EXPECT_FALSE(SaveScriptFile(path, "text\r\n").has_value());
    EXPECT_EQ(ReadFileBytes(path), "text\r\n");
    const auto error = SaveScriptFile((dir / "missing" / "out.js").string(), "x");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Key, "MsgJsErr");
    // Writing into a folder that does not exist fails, with the system's no-such-file message as
    // the Reason.
    EXPECT_EQ(error->Reason, std::make_error_code(std::errc::no_such_file_or_directory).message());
    // Only out.js remains in the folder, so the saves left no temporary file next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A file the save must not replace is refused with the reason, and stays as it was.
TEST(ExportScripts, SaveRefusesWhatItMustNotReplace)
{
    const TTempFolder temp("brenn-save-");
    const std::string readOnly = temp.FilePath("ro.js");
    ASSERT_TRUE(WriteFileAtomically(readOnly, "kept"));
    // The file is made read-only for its owner, so the save must refuse it rather than replace it.
    fs::permissions(readOnly, fs::perms::owner_read);
    // A named pipe made with POSIX mkfifo, which is not a regular file.
    ASSERT_EQ(::mkfifo(temp.FilePath("pipe.js").c_str(), 0600), 0);
    fs::create_directory(temp.FilePath("folder.js"));
    const struct {
        std::string File;
        TScriptError Want;
    } cases[] = {
        { readOnly, { "MsgJsErr", "MsgFileReadOnly", readOnly, {} } },
        { temp.FilePath("pipe.js"), { "MsgJsErr", "MsgNotRegularFile", temp.FilePath("pipe.js"), {} } },
        { temp.FilePath("folder.js"),
            { "MsgJsErr", "", temp.FilePath("folder.js"), std::make_error_code(std::errc::is_a_directory).message() } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(SaveScriptFile(c.File, "new"), c.Want);
    }
    // The refused read-only file still holds its old bytes.
    EXPECT_EQ(ReadFileBytes(readOnly), "kept");
}

// Whole scripts of six configurations per host, from the fixture templates.
TEST(ExportScripts, GoldenScripts)
{
    // Each configuration builds all three scripts from one form, and a build failure stops the
    // test at that configuration.
    for (const auto& c : Configs) {
        SCOPED_TRACE(c.Name);
        TForm form;
        c.Fill(form);
        TScripts s;
        ASSERT_NO_FATAL_FAILURE(BuildScripts(form, c.Context, s));
        ExpectGolden("scripts/e2e/" + std::string(c.Name) + ".js", s.Z2M);
        ExpectGolden("scripts/e2e/" + std::string(c.Name) + ".py", s.Zha);
        ExpectGolden("scripts/e2e/" + std::string(c.Name) + ".json", s.Deconz);
    }
}

TEST(ExportScripts, UserTextCannotInjectCode)
{
    TScripts s;
    // The model ID holds an apostrophe, a placeholder and a backslash; the manufacturer name holds
    // a placeholder and a double quote.
    ASSERT_NO_FATAL_FAILURE(BuildScripts(IdentityForm("m'_exposes_\\", "_model_\""), {}, s));
    const auto& [z2m, zha, deconz] = s;
    // Zigbee2MQTT's single-quoted strings escape the apostrophe, the backslash and the double
    // quote, and the placeholder stays as plain text.
    EXPECT_NE(z2m.find("model: 'm\\'_exposes_\\\\',"), std::string::npos) << z2m;
    EXPECT_NE(z2m.find("vendor: '_model_\\\"',"), std::string::npos);
    // ZHA puts the manufacturer before the model in double quotes and still escapes the
    // apostrophe. deCONZ's JSON escapes only the backslash and the double quote.
    EXPECT_NE(zha.find("(\"_model_\\\"\", \"m\\'_exposes_\\\\\")"), std::string::npos) << zha;
    EXPECT_NE(deconz.find("\"modelid\": \"m'_exposes_\\\\\","), std::string::npos) << deconz;
    EXPECT_NE(deconz.find("\"manufacturername\": \"_model_\\\"\","), std::string::npos);
}

// A model ID or manufacturer name beyond ASCII reaches Zigbee2MQTT and ZHA as the device's
// single-byte characters read as UTF-8; their scripts match that, deCONZ's keeps the text.
TEST(ExportScripts, IdentityBeyondAsciiAsTheHostsReadIt)
{
    TScripts s;
    ASSERT_NO_FATAL_FAILURE(BuildScripts(IdentityForm("caf\xC3\xA9", "Z\xC3\xBCrich"), {}, s));
    const auto& [z2m, zha, deconz] = s;
    // The Zigbee2MQTT model and both ZHA texts carry the three-byte sequence shown in place of
    // each two-byte one. The Zigbee2MQTT vendor field and deCONZ keep the input bytes.
    EXPECT_NE(z2m.find("zigbeeModel: ['caf\xEF\xBF\xBD'],"), std::string::npos) << z2m;
    EXPECT_NE(z2m.find("vendor: 'Z\xC3\xBCrich',"), std::string::npos);
    EXPECT_NE(zha.find("(\"Z\xEF\xBF\xBDrich\", \"caf\xEF\xBF\xBD\")"), std::string::npos) << zha;
    EXPECT_NE(deconz.find("\"modelid\": \"caf\xC3\xA9\","), std::string::npos) << deconz;
}
