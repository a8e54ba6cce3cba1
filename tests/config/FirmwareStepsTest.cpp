#include "config/FirmwareSteps.h"

#include "config/DeviceConfig.h"
#include "config/ExtendedConfig.h"
#include "config/FirmwareBlocks.h"
#include "config/GeneratedText.h"
#include "config/HexPatcher.h"
#include "config/ScriptedRunner.h"
#include "fixtures/TemplateGenerator.h"
#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace
{

namespace fs = std::filesystem;

std::string ReadText(const std::string& path)
{
    return ReadFileBytes(path).value_or("<missing>");
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TFirmwareOutput MakeOutput(const std::string& modelId = "my.\"dev\"")
{
    TDeviceConfig record = TDeviceConfig::WithDefaults();
    record.SetU8(TDeviceConfig::ModelId, uint8_t(modelId.size()));
    for (size_t i = 0; i < 16; ++i)
        record.SetU8(TDeviceConfig::ModelId + 1 + int(i), i < modelId.size() ? uint8_t(modelId[i]) : 0x20);
    TExtendedConfig ext;
    ext.SetU16(TExtendedConfig::ManufacturerId, 0x1234);
    ext.SetU16(TExtendedConfig::ImageType, 9);
    ext.SetU32(TExtendedConfig::FileVersion, 0x20240102);
    const uint8_t pins[5] = { 0x06, 0x09, 0x0B, 0x0A, 0x14 };
    for (int i = 0; i < 5; ++i)
        ext.SetU8(TExtendedConfig::LedPin + i, pins[i]);
    TFirmwareOutput out;
    out.MainBlock = MakeMainBlock(record);
    out.ExtendedBlock = MakeExtendedBlock(ext);
    return out;
}

// The merged image of a bootloader fixture with its SBL signature record.
std::vector<std::string> BootloaderWithSbl()
{
    std::vector<std::string> lines = MakeBootloaderTemplate().Lines;
    lines.insert(lines.end() - 1, std::string(FixtureSblLine));
    return lines;
}

class FirmwareSteps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTemp.Ok());
        FApp = FTemp.FilePath("app/");
        FOut = FTemp.FilePath("out/");
        fs::create_directories(FApp + "tools");
        fs::create_directories(FApp + "hex/bootloader");
        fs::create_directories(FOut);
        FFile = FOut + "fw.hex";
        TScriptedRunner::WriteFile(FFile, "HEX TEXT");
        // Files of the user's beside the output that no step may touch.
        for (const char* name : { "sign.bin", "fw.hex.bin", "fw_oad.bin", "fw.bin" })
            TScriptedRunner::WriteFile(FOut + name, "user's own");
        InstallTools();
    }

    // Scripted stand-ins for the three tools, writing what the real ones write.
    void InstallTools()
    {
        FRunner.FActions["srec_cat"] = [this](const TScriptedRunner::TCall& call) {
            const std::string out = TScriptedRunner::ArgAfter(call, "-o");
            if (call.Args[0] == "-Output_Block_Size=16" && call.Args[2] == "-binary" && call.Args[3] == "-o") {
                FConfigImage = ReadText(call.Args[1]);
                if (FSrecWrites)
                    TScriptedRunner::WriteFile(out, ":00000001FF\r\n");
            } else if (call.Args[0] == "-Output_Block_Size=16") {
                if (FSrecWrites)
                    TScriptedRunner::WriteFile(out, HexJoinLines(FMerged));
            } else if (FSrecWrites) {
                TScriptedRunner::WriteFile(out, "BINARY");
            }
        };
        FRunner.FActions["oad_image_tool"] = [this](const TScriptedRunner::TCall& call) {
            TScriptedRunner::WriteFile(call.WorkDir + "sign.bin", "tool's scratch");
            if (FOadWrites)
                TScriptedRunner::WriteFile(TScriptedRunner::ArgAfter(call, "-o") + ".bin", "OAD IMAGE");
        };
        FRunner.FActions["zOTAfileGen"] = [this](const TScriptedRunner::TCall& call) {
            if (FOtaWrites)
                TScriptedRunner::WriteFile(
                    call.Args[1] + "/" + "1234-0009-20240102.zigbee", "OTA:" + ReadText(call.Args[0]));
        };
        TScriptedRunner::WriteFile(FApp + "tools/oad_image_tool", "");
        TScriptedRunner::WriteFile(FApp + "tools/zOTAfileGen", "");
    }

    TFirmwareSteps Steps() { return TFirmwareSteps(FRunner, FFiles, MakeProgramFolders(FApp)); }

    // The user's files are as they were and no work folder is left behind.
    void ExpectFolderClean(const std::vector<std::string>& outputs)
    {
        std::vector<std::string> want = { "fw.bin", "fw.hex.bin", "fw_oad.bin", "sign.bin" };
        want.insert(want.end(), outputs.begin(), outputs.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(FolderEntries(FOut), want);
        for (const char* name : { "sign.bin", "fw.hex.bin", "fw_oad.bin", "fw.bin" })
            EXPECT_EQ(ReadText(FOut + name), "user's own") << name;
    }

    TTempFolder FTemp { "brenn-steps-" };
    std::string FApp;
    std::string FOut;
    std::string FFile;
    TScriptedRunner FRunner;
    TFailingFileOps FFiles;
    bool FSrecWrites { true };
    bool FOadWrites { true };
    bool FOtaWrites { true };
    std::vector<std::string> FMerged { BootloaderWithSbl() };
    std::string FConfigImage;
};

TEST_F(FirmwareSteps, ToolsComeFromTheToolsFolderThenPathForSrecCat)
{
    TFirmwareSteps steps = Steps();
    EXPECT_EQ(steps.ToolPath("oad_image_tool", false), FApp + "tools/oad_image_tool");
    EXPECT_EQ(steps.ToolPath("srec_cat", true), "srec_cat");
    TScriptedRunner::WriteFile(FApp + "tools/srec_cat", "");
    EXPECT_EQ(steps.ToolPath("srec_cat", true), FApp + "tools/srec_cat");
}

TEST_F(FirmwareSteps, ConvertHexToBinCommandLineAndSuccess)
{
    EXPECT_EQ(Steps().ConvertHexToBin(FFile), TStepCode::Ok);
    ASSERT_EQ(FRunner.FCalls.size(), 1u);
    const auto& call = FRunner.FCalls[0];
    EXPECT_EQ(call.Program, "srec_cat");
    ASSERT_EQ(call.Args.size(), 5u);
    EXPECT_EQ(call.Args[0], FFile);
    EXPECT_EQ(call.Args[1], "-intel");
    EXPECT_EQ(call.Args[2], "-o");
    EXPECT_EQ(call.Args[4], "-binary");
    // The binary is made in a private folder beside the output, not as "fw.hex.bin".
    EXPECT_EQ(fs::path(call.Args[3]).parent_path().parent_path().string() + "/", FOut);
    EXPECT_EQ(call.WorkDir, fs::path(call.Args[3]).parent_path().string() + "/");
    EXPECT_EQ(ReadText(FFile), "BINARY");
    ExpectFolderClean({ "fw.hex" });
}

TEST_F(FirmwareSteps, SignOadImageCommandLine)
{
    TFirmwareOutput output = MakeOutput();
    EXPECT_EQ(Steps().BuildOtaFile(FFile, output), TStepCode::Ok);
    ASSERT_GE(FRunner.FCalls.size(), 1u);
    const auto& call = FRunner.FCalls[0];
    EXPECT_EQ(call.Program, FApp + "tools/oad_image_tool");
    std::vector<std::string> want = { "--verbose", "iar", FApp + "tools", "7", "-hex1", FFile, "-k",
        FApp + "tools/private.pem", "-o", call.WorkDir + "fw_oad" };
    EXPECT_EQ(call.Args, want);
    ASSERT_EQ(FRunner.FCalls.size(), 2u);
    const auto& ota = FRunner.FCalls[1];
    EXPECT_EQ(ota.Program, FApp + "tools/zOTAfileGen");
    want = { call.WorkDir + "fw_oad.bin", call.WorkDir.substr(0, call.WorkDir.size() - 1), "1234", "0009", "20240102" };
    EXPECT_EQ(ota.Args, want);
}

// Every result code, each reached through the runner's scripted tools or the file seam.
struct TCodeCase {
    const char* Name;
    std::function<void(FirmwareSteps&)> Setup; // may be empty
    std::function<TStepCode(TFirmwareSteps&, const std::string&, const TFirmwareOutput&)> Step;
    TStepCode Want;
    std::vector<std::string> Left; // files the step leaves in the output folder, besides the user's
};

TStepCode RunConvert(TFirmwareSteps& s, const std::string& f, const TFirmwareOutput&)
{
    return s.ConvertHexToBin(f);
}
TStepCode RunOtaFile(TFirmwareSteps& s, const std::string& f, const TFirmwareOutput& o)
{
    return s.BuildOtaFile(f, o);
}
TStepCode RunConfig(TFirmwareSteps& s, const std::string& f, const TFirmwareOutput& o)
{
    return s.BuildConfigUpdate(f, o, 9);
}
TStepCode RunFirmware(TFirmwareSteps& s, const std::string& f, const TFirmwareOutput& o)
{
    return s.BuildOtaFirmware(f, o, 7);
}

class FirmwareStepCodes : public FirmwareSteps, public ::testing::WithParamInterface<TCodeCase>
{
};

TEST_P(FirmwareStepCodes, ReachesItsCode)
{
    const TCodeCase& c = GetParam();
    if (c.Setup)
        c.Setup(*this);
    TFirmwareOutput output = MakeOutput();
    output.SblPin = 0x84;
    TFirmwareSteps steps = Steps();
    EXPECT_EQ(c.Step(steps, FFile, output), c.Want);
    ExpectFolderClean(c.Left);
}

struct TAccess : FirmwareSteps {
    static void NoInput(FirmwareSteps& t) { fs::remove(static_cast<TAccess&>(t).FFile); }
    static void NoSrec(FirmwareSteps& t) { static_cast<TAccess&>(t).FSrecWrites = false; }
    static void NoOad(FirmwareSteps& t) { static_cast<TAccess&>(t).FOadWrites = false; }
    static void NoOta(FirmwareSteps& t) { static_cast<TAccess&>(t).FOtaWrites = false; }
    static void NoWorkFolder(FirmwareSteps& t) { static_cast<TAccess&>(t).FFiles.FFailWorkFolder = true; }
    static void FailRename(FirmwareSteps& t) { static_cast<TAccess&>(t).FFiles.FFailRenameNames.insert("fw.hex"); }
    static void FailWrite(FirmwareSteps& t, const char* name)
    {
        static_cast<TAccess&>(t).FFiles.FFailWriteNames.insert(name);
    }
    static void Merged(FirmwareSteps& t, std::vector<std::string> lines) { static_cast<TAccess&>(t).FMerged = lines; }
    void TestBody() override { }
};

std::vector<std::string> WithoutSbl()
{
    return MakeBootloaderTemplate().Lines;
}

const TCodeCase kCodeCases[] = {
    { "ConvertOk", {}, RunConvert, TStepCode::Ok, { "fw.hex" } },
    { "ConvertInputMissing", TAccess::NoInput, RunConvert, TStepCode::NoBinary, {} },
    { "ConvertNothingProduced", TAccess::NoSrec, RunConvert, TStepCode::NoBinary, {} },
    { "ConvertRenameFails", TAccess::FailRename, RunConvert, TStepCode::BinaryNotRenamed, {} },
    { "OtaFileOk", {}, RunOtaFile, TStepCode::Ok, { "fw.hex", "fw.ota_index.json" } },
    { "OtaFileInputMissing", TAccess::NoInput, RunOtaFile, TStepCode::InputMissing, {} },
    { "OtaFileNoOadImage", TAccess::NoOad, RunOtaFile, TStepCode::NoOadImage, {} },
    { "OtaFileNoWorkFolder", TAccess::NoWorkFolder, RunOtaFile, TStepCode::NoOadImage, {} },
    { "OtaFileNothingProduced", TAccess::NoOta, RunOtaFile, TStepCode::NoOtaFile, {} },
    { "OtaFileRenameFails", TAccess::FailRename, RunOtaFile, TStepCode::RenameFailed, {} },
    { "OtaFileIndexNotWritten", [](FirmwareSteps& t) { TAccess::FailWrite(t, "fw.ota_index.json"); }, RunOtaFile,
        TStepCode::IndexNotWritten, { "fw.hex" } },
    { "ConfigOk", {}, RunConfig, TStepCode::Ok, { "fw.hex" } },
    { "ConfigNotConverted", TAccess::NoSrec, RunConfig, TStepCode::InputMissing, {} },
    { "ConfigImageNotWritten", [](FirmwareSteps& t) { TAccess::FailWrite(t, "config.bin"); }, RunConfig,
        TStepCode::InputMissing, {} },
    { "ConfigRenameFails", TAccess::FailRename, RunConfig, TStepCode::RenameFailed, {} },
    { "ConfigNoWorkFolder", TAccess::NoWorkFolder, RunConfig, TStepCode::InputMissing, {} },
    { "FirmwareOk", {}, RunFirmware, TStepCode::Ok, { "fw.hex" } },
    { "FirmwareInputMissing", TAccess::NoInput, RunFirmware, TStepCode::InputMissing, {} },
    { "FirmwareNoOadImage", TAccess::NoOad, RunFirmware, TStepCode::NoOadImage, {} },
    { "FirmwareNoWorkFolder", TAccess::NoWorkFolder, RunFirmware, TStepCode::NoOadImage, {} },
    { "FirmwareMergeFails", TAccess::NoSrec, RunFirmware, TStepCode::MergeFailed, {} },
    { "FirmwareNoFlashPinArea",
        [](FirmwareSteps& t) {
            auto lines = MakeCc2530RouterTemplate().Lines;
            TAccess::Merged(t, lines);
        },
        RunFirmware, TStepCode::FlashPinsMissing, {} },
    { "FirmwareSaveFails", [](FirmwareSteps& t) { TAccess::FailWrite(t, "fw.hex"); }, RunFirmware,
        TStepCode::SaveFailed, {} },
    { "FirmwareSblFails", [](FirmwareSteps& t) { TAccess::Merged(t, WithoutSbl()); }, RunFirmware, TStepCode::SblFailed,
        {} },
};

INSTANTIATE_TEST_SUITE_P(All, FirmwareStepCodes, ::testing::ValuesIn(kCodeCases),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FirmwareSteps, OtaFileAndIndex)
{
    TFirmwareOutput output = MakeOutput("my.\"dev\"\\x");
    ASSERT_EQ(Steps().BuildOtaFile(FFile, output), TStepCode::Ok);
    EXPECT_EQ(ReadText(FFile), "OTA:OAD IMAGE");
    EXPECT_EQ(ReadText(FOut + "fw.ota_index.json"),
        "[{\r\n"
        " \"force\": true,\r\n"
        " \"fileVersion\": 539230466,\r\n"
        " \"manufacturerCode\": 4660,\r\n"
        " \"imageType\": 9,\r\n"
        " \"modelId\": \"my.\\\"dev\\\"\\\\x\",\r\n"
        " \"url\": \"images/zorv/fw.hex\",\r\n"
        " \"path\": \"images/zorv/fw.hex\"\r\n"
        "}]\r\n");
}

TEST_F(FirmwareSteps, ConfigUpdateHandsSrecCatTheConfigurationImage)
{
    TFirmwareOutput output = MakeOutput();
    ASSERT_EQ(Steps().BuildConfigUpdate(FFile, output, 10), TStepCode::Ok);
    std::vector<uint8_t> want = MakeConfigUpdateImage(10, output.MainBlock);
    EXPECT_EQ(FConfigImage, std::string(want.begin(), want.end()));
    EXPECT_EQ(ReadText(FFile), ":00000001FF\r\n");
}

TEST_F(FirmwareSteps, OtaFirmwareActivatesSblAndWritesFlashPins)
{
    TFirmwareOutput output = MakeOutput();
    output.SblPin = 0x8F; // DIO15
    ASSERT_EQ(Steps().BuildOtaFirmware(FFile, output, 7), TStepCode::Ok);
    const auto& merge = FRunner.FCalls.at(1);
    EXPECT_EQ(merge.Args.at(3), FApp + "hex/bootloader/cc2652r1_bim_offchip.hex");
    std::vector<std::string> lines = HexSplitLines(ReadText(FFile));
    std::string sbl = "107FD800C50FFEC5FFFFFFFF00FFFFFF00C5C5FF";
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), ":" + sbl + BytesToHex(std::vector<uint8_t> { HexRecordChecksum(sbl) })),
        lines.end());
    EXPECT_EQ(HexReadBetweenMarkers(
                  lines, BytesToHex(std::string_view("ZORVSIGN5")), BytesToHex(std::string_view("ZORVSIGN6"))),
        "06090B0A14");
}

TEST_F(FirmwareSteps, WorkFolderThatCannotBeMadeFailsCleanly)
{
    FFiles.FFailWorkFolder = true;
    TFirmwareOutput output = MakeOutput();
    EXPECT_EQ(Steps().ConvertHexToBin(FFile), TStepCode::NoBinary);
    EXPECT_TRUE(FRunner.FCalls.empty());
    ExpectFolderClean({});
}

TEST(ConfigUpdateImage, ByteForByte)
{
    TDeviceConfig record;
    for (int i = 0; i < TDeviceConfig::Size; ++i)
        record.SetU8(i, uint8_t(i * 7));
    std::vector<uint8_t> main = MakeMainBlock(record);
    for (int chip : { 7, 8, 9, 10, 11 }) {
        SCOPED_TRACE(chip);
        std::vector<uint8_t> image = MakeConfigUpdateImage(chip, main);
        ASSERT_EQ(image.size(), 513u);
        const char* id = (chip == 9 || chip == 10) ? "CC13x2R1" : "CC26x2R1";
        std::vector<uint8_t> want(id, id + 8);
        const uint8_t rest[] = { 0, 0, 0, 0, 3, 1, 0xF7, 0xFF, 0xFF, 0xFF, 7, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0,
            0, 0xA8, 0, 0, 0, '0', '0', '0', '1', 0x00, 0x02, 0, 0, 44, 0, 0xFF, 0xFF,
            // segment header: 1, 0xFFF7, 0xFF, 469, 0
            1, 0xF7, 0xFF, 0xFF, 0xD5, 0x01, 0, 0, 0, 0, 0, 0 };
        want.insert(want.end(), std::begin(rest), std::end(rest));
        want.insert(want.end(), main.begin(), main.end());
        EXPECT_EQ(image, want);
    }
    EXPECT_TRUE(MakeConfigUpdateImage(7, std::vector<uint8_t>(456)).empty());
}

TEST(OtaIndex, ModelIdFromTheMainBlock)
{
    TDeviceConfig record = TDeviceConfig::WithDefaults();
    EXPECT_EQ(ModelIdFromMainBlock(MakeMainBlock(record)), "zorv.switch");
    record.SetU8(TDeviceConfig::ModelId, 3);
    record.SetU8(TDeviceConfig::ModelId + 1, 0xE9); // é as a single byte
    record.SetU8(TDeviceConfig::ModelId + 2, 'a');
    record.SetU8(TDeviceConfig::ModelId + 3, ' ');
    EXPECT_EQ(ModelIdFromMainBlock(MakeMainBlock(record)),
        "\xC3\xA9"
        "a ");
    record.SetU8(TDeviceConfig::ModelId, 17);
    EXPECT_EQ(ModelIdFromMainBlock(MakeMainBlock(record)), "zorv.switch");
    EXPECT_EQ(ModelIdFromMainBlock(std::vector<uint8_t>(10)), "zorv.switch");
}

TEST(OtaIndex, JsonEscape)
{
    EXPECT_EQ(JsonEscape("a\"b\\c\n\x01/\xC3\xA9"), "a\\\"b\\\\c\\n\\u0001/\xC3\xA9");
    EXPECT_EQ(OtaFileName(0xFBBF, 0x0A, 0x20190621), "FBBF-000A-20190621.zigbee");
}

TEST(GeneratedText, NumbersAndRecordText)
{
    const std::tuple<uint32_t, int, const char*> hex[]
        = { { 0, 0, "0" }, { 0, 4, "0000" }, { 0xA, 4, "000A" }, { 0xFBBF, 2, "FBBF" }, { 0xFFFFFFFF, 8, "FFFFFFFF" } };
    for (const auto& [value, digits, want] : hex)
        EXPECT_EQ(UpperHexText(value, digits), want);
    EXPECT_EQ(DecimalText(0), "0");
    EXPECT_EQ(DecimalText(-12), "-12");
    EXPECT_EQ(DecimalText(4294967295), "4294967295");
    const uint8_t latin1[] = { 'A', 0xE9, 0x7F, 0xFF };
    EXPECT_EQ(Latin1ToUtf8(latin1), "A\xC3\xA9\x7F\xC3\xBF");
}

} // namespace
