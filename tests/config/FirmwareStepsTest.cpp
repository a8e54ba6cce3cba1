/*
 * Tests the save steps that turn a written HEX into a binary, an OTA file with its JSON index, a
 * configuration update or an OTA firmware, all without real tools or real file failures. The
 * fixture builds a program folder and an output folder that holds a previous firmware and four
 * files of the user's, and scripted tools whose output is switched by fixture flags. Each step
 * works on a TStagedSave that stages HEX text in a private folder, and only Publish (or the step
 * itself for OTA files) replaces the chosen file. Each test then checks the chosen file and that
 * the output folder holds only the expected names. The parameterized cases map one fault per setup
 * to each result code.
 */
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
#include <memory>

namespace
{

namespace fs = std::filesystem;

// Yields "<missing>" for an absent file, so comparisons fail with a readable value instead of
// throwing or matching empty text.
std::string ReadText(const std::string& path)
{
    return ReadFileBytes(path).value_or("<missing>");
}

// Sorted so the comparison with the expected list does not depend on the order the directory
// iterator returns entries in.
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The model id is stored as a length byte followed by a 16-byte field padded with spaces: for
// "my.\"dev\"" the length is 8, bytes 1 to 8 hold the text and 9 to 16 hold 0x20. The default id
// contains quotes so the OTA index's JSON escaping is exercised.
TFirmwareOutput MakeOutput(const std::string& modelId = "my.\"dev\"")
{
    TDeviceConfig record = TDeviceConfig::WithDefaults();
    record.SetU8(TDeviceConfig::ModelId, uint8_t(modelId.size()));
    for (size_t i = 0; i < 16; ++i)
        record.SetU8(TDeviceConfig::ModelId + 1 + int(i), i < modelId.size() ? uint8_t(modelId[i]) : 0x20);
    TExtendedConfig ext;
    // These three values make the OTA tool's file name 1234-0009-20240102.zigbee and the index's
    // numbers 4660, 9 and 539230466.
    ext.SetU16(TExtendedConfig::ManufacturerId, 0x1234);
    ext.SetU16(TExtendedConfig::ImageType, 9);
    ext.SetU32(TExtendedConfig::FileVersion, 0x20240102);
    // Read back from the merged firmware between the ZORVSIGN5 and ZORVSIGN6 markers as
    // "06090B0A14".
    const uint8_t pins[5] = { 0x06, 0x09, 0x0B, 0x0A, 0x14 };
    for (int i = 0; i < 5; ++i)
        ext.SetU8(TExtendedConfig::LedPin + i, pins[i]);
    TFirmwareOutput out;
    out.MainBlock = MakeMainBlock(record);
    out.ExtendedBlock = MakeExtendedBlock(ext);
    return out;
}

// Declared ahead so the fixture can befriend it: the case setups in kCodeCases are free functions
// and reach the protected flags only through TAccess.
struct TAccess;

class FirmwareSteps : public ::testing::Test
{
    // The cases' setups reach the fixture's switches through it.
    friend struct TAccess;

protected:
    // Folders are made before any file is written in them, and the previous firmware exists before
    // any step runs, so every test can check it is kept.
    void SetUp() override
    {
        ASSERT_TRUE(FTemp.Ok());
        FApp = FTemp.FilePath("app/");
        FOut = FTemp.FilePath("out/");
        // The steps resolve tools under app/tools and bootloaders under app/hex/bootloader, as the
        // ToolPath and merge tests below check.
        fs::create_directories(FApp + "tools");
        fs::create_directories(FApp + "hex/bootloader");
        fs::create_directories(FOut);
        FFile = FOut + "fw.hex";
        // The user's previous firmware under the chosen name: it stays until the new result replaces it.
        TScriptedRunner::WriteFile(FFile, Previous);
        // Files of the user's beside the output that no step may touch.
        for (const char* name : { "sign.bin", "fw.hex.bin", "fw_oad.bin", "fw.bin" })
            TScriptedRunner::WriteFile(FOut + name, "user's own");
        InstallTools();
    }

    // Scripted stand-ins for the three tools, writing what the real ones write.
    void InstallTools()
    {
        // With FEmptyOutputs every output is a zero-length file, which reaches the steps'
        // empty-output checks; the OAD tool's scratch file bypasses this lambda.
        auto write = [this](const std::string& path, const std::string& bytes) {
            TScriptedRunner::WriteFile(path, FEmptyOutputs ? std::string() : bytes);
        };
        // The three srec_cat uses are told apart by their arguments: block size 16 with "-binary"
        // before "-o" is the configuration update, whose input image is captured and whose output
        // is an end-only HEX; block size 16 otherwise is the merge, which writes FMerged; anything
        // else is the HEX-to-binary conversion. FSrecWrites false makes a run that leaves no file
        // while still exiting 0.
        FRunner.FActions["srec_cat"] = [this, write](const TScriptedRunner::TCall& call) {
            const std::string out = TScriptedRunner::ArgAfter(call, "-o");
            if (call.Args[0] == "-Output_Block_Size=16" && call.Args[2] == "-binary" && call.Args[3] == "-o") {
                FConfigImage = ReadText(call.Args[1]);
                if (FSrecWrites)
                    write(out, ":00000001FF\r\n");
            } else if (call.Args[0] == "-Output_Block_Size=16") {
                if (FSrecWrites)
                    write(out, HexJoinLines(FMerged));
            } else if (FSrecWrites) {
                write(out, "BINARY");
            }
        };
        FRunner.FActions["oad_image_tool"] = [this, write](const TScriptedRunner::TCall& call) {
            // The tool always writes sign.bin into its working folder; since the output folder has
            // a sign.bin of the user's, the step must run it elsewhere or ExpectFolderClean fails.
            TScriptedRunner::WriteFile(call.WorkDir + "sign.bin", "tool's scratch");
            // The real output name is the -o argument plus ".bin", so "firmware_oad" becomes
            // "firmware_oad.bin".
            if (FOadWrites)
                write(TScriptedRunner::ArgAfter(call, "-o") + ".bin", "OAD IMAGE");
        };
        // The "OTA:" prefix on the OAD image's text lets OtaFileAndIndex see that the published
        // file came from this tool's input.
        FRunner.FActions["zOTAfileGen"] = [this, write](const TScriptedRunner::TCall& call) {
            if (FOtaWrites)
                write(call.Args[1] + "/" + "1234-0009-20240102.zigbee", "OTA:" + ReadText(call.Args[0]));
        };
        // Empty files are enough for ToolPath to find these two tools; srec_cat is not placed, so
        // it resolves to its bare name for a PATH search.
        TScriptedRunner::WriteFile(FApp + "tools/oad_image_tool", "");
        TScriptedRunner::WriteFile(FApp + "tools/zOTAfileGen", "");
    }

    // A fresh TFirmwareSteps per call shares the fixture's runner and file ops, so flags set
    // before the call take effect.
    TFirmwareSteps Steps() { return TFirmwareSteps(FRunner, FFiles, MakeProgramFolders(FApp)); }

    // A save of the write pass's HEX to the chosen file, staged in its private folder.
    std::unique_ptr<TStagedSave> Staged(bool stage = true)
    {
        // With stage false nothing is staged, which the input-missing cases need.
        auto save = std::make_unique<TStagedSave>(FFiles, FFile);
        if (stage)
            save->Stage(StagedHex);
        return save;
    }

    static constexpr const char* Previous = "PREVIOUS FIRMWARE";
    static constexpr const char* StagedHex = "HEX TEXT";

    // The user's files are as they were and no work folder is left behind.
    void ExpectFolderClean(const std::vector<std::string>& outputs)
    {
        // The exact listing must match, so any leftover work folder or stray output fails, besides
        // the content check on the user's four files.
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
    // File operations that fail on demand: making a work folder, renaming to or writing a given
    // name.
    TFailingFileOps FFiles;
    bool FSrecWrites { true };
    bool FOadWrites { true };
    bool FOtaWrites { true };
    bool FEmptyOutputs { false };
    bool FNothingStaged { false };
    // The lines the scripted merge writes; cases swap them to remove the SBL record or the
    // flash-pin area.
    std::vector<std::string> FMerged { MakeBootloaderTemplate().Lines }; // with its SBL signature record
    std::string FConfigImage;
};

// The second argument lets srec_cat fall back to a PATH search when the tools folder has none;
// once the file exists there its full path wins.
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
    {
        auto save = Staged();
        TFirmwareSteps steps = Steps();
        EXPECT_EQ(steps.ConvertHexToBin(*save), TStepCode::Ok);
        ASSERT_EQ(FRunner.FCalls.size(), 1u);
        const auto& call = FRunner.FCalls[0];
        EXPECT_EQ(call.Program, "srec_cat");
        ASSERT_EQ(call.Args.size(), 5u);
        // The write pass's HEX never had the chosen name: it lives in the private folder.
        EXPECT_EQ(call.Args[0], save->Work() + "firmware.hex");
        EXPECT_EQ(call.Args[1], "-intel");
        EXPECT_EQ(call.Args[2], "-o");
        EXPECT_EQ(call.Args[4], "-binary");
        // The binary is made in a private folder beside the output, not as "fw.hex.bin".
        EXPECT_EQ(fs::path(call.Args[3]).parent_path().parent_path().string() + "/", FOut);
        EXPECT_EQ(call.WorkDir, fs::path(call.Args[3]).parent_path().string() + "/");
        // Until published, the previous file is untouched.
        EXPECT_EQ(ReadText(FFile), Previous);
        // The second argument is the code Publish returns when it cannot put the result under the
        // chosen name.
        EXPECT_EQ(steps.Publish(*save, TStepCode::BinaryNotRenamed), TStepCode::Ok);
    }
    // Checked after the save is destroyed, so its clean-up of the work folder is part of what
    // ExpectFolderClean sees.
    EXPECT_EQ(ReadText(FFile), "BINARY");
    ExpectFolderClean({ "fw.hex" });
}

TEST_F(FirmwareSteps, SignOadImageCommandLine)
{
    TFirmwareOutput output = MakeOutput();
    auto save = Staged();
    EXPECT_EQ(Steps().BuildOtaFile(*save, output), TStepCode::Ok);
    ASSERT_GE(FRunner.FCalls.size(), 1u);
    const auto& call = FRunner.FCalls[0];
    EXPECT_EQ(call.Program, FApp + "tools/oad_image_tool");
    EXPECT_EQ(call.WorkDir, save->Work());
    // OAD tool arguments are compared literally, including the key beside the tools and the output
    // name without its ".bin".
    std::vector<std::string> want = { "--verbose", "iar", FApp + "tools", "7", "-hex1", save->Work() + "firmware.hex",
        "-k", FApp + "tools/private.pem", "-o", call.WorkDir + "firmware_oad" };
    EXPECT_EQ(call.Args, want);
    ASSERT_EQ(FRunner.FCalls.size(), 2u);
    const auto& ota = FRunner.FCalls[1];
    EXPECT_EQ(ota.Program, FApp + "tools/zOTAfileGen");
    // The OTA generator gets the work folder without its trailing slash.
    want = { call.WorkDir + "firmware_oad.bin", call.WorkDir.substr(0, call.WorkDir.size() - 1), "1234", "0009",
        "20240102" };
    EXPECT_EQ(ota.Args, want);
}

// Every result code, each reached through the runner's scripted tools or the file seam.
struct TCodeCase {
    const char* Name;
    std::function<void(FirmwareSteps&)> Setup; // may be empty
    std::function<TStepCode(TFirmwareSteps&, TStagedSave&, const TFirmwareOutput&)> Step;
    TStepCode Want;
    std::vector<std::string> Left; // files the step leaves in the output folder, besides the user's and fw.hex
};

// Each step as the save command runs it: the step, then its result published under the chosen name.
TStepCode RunConvert(TFirmwareSteps& s, TStagedSave& f, const TFirmwareOutput&)
{
    TStepCode code = s.ConvertHexToBin(f);
    return code == TStepCode::Ok ? s.Publish(f, TStepCode::BinaryNotRenamed) : code;
}
// No Publish call: BuildOtaFile puts its result under the chosen name itself, as OtaFileAndIndex
// reads the file right after it.
TStepCode RunOtaFile(TFirmwareSteps& s, TStagedSave& f, const TFirmwareOutput& o)
{
    return s.BuildOtaFile(f, o);
}
TStepCode RunConfig(TFirmwareSteps& s, TStagedSave& f, const TFirmwareOutput& o)
{
    TStepCode code = s.BuildConfigUpdate(f, o, 9);
    return code == TStepCode::Ok ? s.Publish(f, TStepCode::RenameFailed) : code;
}
TStepCode RunFirmware(TFirmwareSteps& s, TStagedSave& f, const TFirmwareOutput& o)
{
    TStepCode code = s.BuildOtaFirmware(f, o, 7);
    return code == TStepCode::Ok ? s.Publish(f, TStepCode::SaveFailed) : code;
}

// Each case gets its own fixture instance and so its own temporary folders and fresh flags.
class FirmwareStepCodes : public FirmwareSteps, public ::testing::WithParamInterface<TCodeCase>
{
};

TEST_P(FirmwareStepCodes, ReachesItsCode)
{
    const TCodeCase& c = GetParam();
    // The setup runs before Steps() and Staged(), so flags such as FNothingStaged and
    // FFailWorkFolder are in force when the save is made.
    if (c.Setup)
        c.Setup(*this);
    TFirmwareOutput output = MakeOutput();
    // Set for every case so the OTA firmware cases include SBL activation, which FirmwareSblFails
    // reaches with the SBL records stripped.
    output.SblPin = 0x84;
    TFirmwareSteps steps = Steps();
    {
        auto save = Staged(!FNothingStaged);
        EXPECT_EQ(c.Step(steps, *save, output), c.Want);
    }
    std::vector<std::string> left = c.Left;
    left.push_back("fw.hex");
    ExpectFolderClean(left);
    // A failed step keeps the previous file; only a whole result replaces it.
    if (c.Want != TStepCode::Ok && c.Want != TStepCode::IndexNotWritten)
        EXPECT_EQ(ReadText(FFile), Previous);
    else
        EXPECT_NE(ReadText(FFile), Previous);
}

struct TAccess {
    // Nothing is staged, so each step finds no input.
    static void NoInput(FirmwareSteps& t) { t.FNothingStaged = true; }
    static void NoSrec(FirmwareSteps& t) { t.FSrecWrites = false; }
    // The tool writes its output, but only part of it, and says so with its exit code (a full disk).
    static void Exits(FirmwareSteps& t, const char* tool) { t.FRunner.FExitCodes[tool] = 1; }
    static void EmptyOutput(FirmwareSteps& t) { t.FEmptyOutputs = true; }
    static void NoOad(FirmwareSteps& t) { t.FOadWrites = false; }
    static void NoOta(FirmwareSteps& t) { t.FOtaWrites = false; }
    static void NoWorkFolder(FirmwareSteps& t) { t.FFiles.FFailWorkFolder = true; }
    static void FailRename(FirmwareSteps& t) { t.FFiles.FFailRenameNames.insert("fw.hex"); }
    static void FailWrite(FirmwareSteps& t, const char* name) { t.FFiles.FFailWriteNames.insert(name); }
    static void Merged(FirmwareSteps& t, std::vector<std::string> lines) { t.FMerged = lines; }
};

// For example ConvertToolExitsNonZero: srec_cat still writes "BINARY", but exit code 1 gives
// NoBinary and the previous firmware stays.
const TCodeCase kCodeCases[] = {
    { "ConvertOk", {}, RunConvert, TStepCode::Ok, {} },
    { "ConvertInputMissing", TAccess::NoInput, RunConvert, TStepCode::NoBinary, {} },
    { "ConvertNothingProduced", TAccess::NoSrec, RunConvert, TStepCode::NoBinary, {} },
    { "ConvertRenameFails", TAccess::FailRename, RunConvert, TStepCode::BinaryNotRenamed, {} },
    { "ConvertToolExitsNonZero", [](FirmwareSteps& t) { TAccess::Exits(t, "srec_cat"); }, RunConvert,
        TStepCode::NoBinary, {} },
    { "ConvertEmptyOutput", TAccess::EmptyOutput, RunConvert, TStepCode::NoBinary, {} },
    { "OtaFileOk", {}, RunOtaFile, TStepCode::Ok, { "fw.ota_index.json" } },
    { "OtaFileSignToolExitsNonZero", [](FirmwareSteps& t) { TAccess::Exits(t, "oad_image_tool"); }, RunOtaFile,
        TStepCode::NoOadImage, {} },
    { "OtaFileToolExitsNonZero", [](FirmwareSteps& t) { TAccess::Exits(t, "zOTAfileGen"); }, RunOtaFile,
        TStepCode::NoOtaFile, {} },
    { "OtaFileEmptyOutputs", TAccess::EmptyOutput, RunOtaFile, TStepCode::NoOadImage, {} },
    { "OtaFileInputMissing", TAccess::NoInput, RunOtaFile, TStepCode::InputMissing, {} },
    { "OtaFileNoOadImage", TAccess::NoOad, RunOtaFile, TStepCode::NoOadImage, {} },
    { "OtaFileNoWorkFolder", TAccess::NoWorkFolder, RunOtaFile, TStepCode::InputMissing, {} },
    { "OtaFileNothingProduced", TAccess::NoOta, RunOtaFile, TStepCode::NoOtaFile, {} },
    { "OtaFileRenameFails", TAccess::FailRename, RunOtaFile, TStepCode::RenameFailed, {} },
    { "OtaFileIndexNotWritten", [](FirmwareSteps& t) { TAccess::FailWrite(t, "fw.ota_index.json"); }, RunOtaFile,
        TStepCode::IndexNotWritten, {} },
    { "ConfigOk", {}, RunConfig, TStepCode::Ok, {} },
    { "ConfigNotConverted", TAccess::NoSrec, RunConfig, TStepCode::InputMissing, {} },
    { "ConfigToolExitsNonZero", [](FirmwareSteps& t) { TAccess::Exits(t, "srec_cat"); }, RunConfig,
        TStepCode::InputMissing, {} },
    { "ConfigEmptyOutput", TAccess::EmptyOutput, RunConfig, TStepCode::InputMissing, {} },
    { "ConfigImageNotWritten", [](FirmwareSteps& t) { TAccess::FailWrite(t, "config.bin"); }, RunConfig,
        TStepCode::InputMissing, {} },
    { "ConfigRenameFails", TAccess::FailRename, RunConfig, TStepCode::RenameFailed, {} },
    { "ConfigNoWorkFolder", TAccess::NoWorkFolder, RunConfig, TStepCode::InputMissing, {} },
    { "FirmwareOk", {}, RunFirmware, TStepCode::Ok, {} },
    { "FirmwareInputMissing", TAccess::NoInput, RunFirmware, TStepCode::InputMissing, {} },
    { "FirmwareNoOadImage", TAccess::NoOad, RunFirmware, TStepCode::NoOadImage, {} },
    { "FirmwareNoWorkFolder", TAccess::NoWorkFolder, RunFirmware, TStepCode::InputMissing, {} },
    { "FirmwareMergeFails", TAccess::NoSrec, RunFirmware, TStepCode::MergeFailed, {} },
    { "FirmwareMergeToolExitsNonZero", [](FirmwareSteps& t) { TAccess::Exits(t, "srec_cat"); }, RunFirmware,
        TStepCode::MergeFailed, {} },
    { "FirmwareSignToolExitsNonZero", [](FirmwareSteps& t) { TAccess::Exits(t, "oad_image_tool"); }, RunFirmware,
        TStepCode::NoOadImage, {} },
    { "FirmwareNoFlashPinArea",
        [](FirmwareSteps& t) {
            // Another chip's template as merge output gives a firmware without the flash-pin area.
            auto lines = MakeCc2530RouterTemplate().Lines;
            TAccess::Merged(t, lines);
        },
        RunFirmware, TStepCode::FlashPinsMissing, {} },
    { "FirmwareSaveFails", [](FirmwareSteps& t) { TAccess::FailWrite(t, "firmware-ota.hex"); }, RunFirmware,
        TStepCode::SaveFailed, {} },
    { "FirmwareNotPublished", TAccess::FailRename, RunFirmware, TStepCode::SaveFailed, {} },
    { "FirmwareSblFails",
        [](FirmwareSteps& t) { TAccess::Merged(t, WithoutSblRecords(MakeBootloaderTemplate().Lines)); }, RunFirmware,
        TStepCode::SblFailed, {} },
};

// Instances are named after each case, such as ConvertOk.
INSTANTIATE_TEST_SUITE_P(All, FirmwareStepCodes, ::testing::ValuesIn(kCodeCases),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FirmwareSteps, OtaFileAndIndex)
{
    // The model id adds a backslash to the quotes; the index must hold each quote as \" and the
    // backslash as \\.
    TFirmwareOutput output = MakeOutput("my.\"dev\"\\x");
    ASSERT_EQ(Steps().BuildOtaFile(*Staged(), output), TStepCode::Ok);
    EXPECT_EQ(ReadText(FFile), "OTA:OAD IMAGE");
    // 0x20240102 gives 539230466 and 0x1234 gives 4660 in decimal; url and path carry the chosen
    // file's name fw.hex.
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
    auto save = Staged();
    TFirmwareSteps steps = Steps();
    ASSERT_EQ(steps.BuildConfigUpdate(*save, output, 10), TStepCode::Ok);
    // The image srec_cat received must equal MakeConfigUpdateImage for chip 10 over the same main
    // block, so the step passes its chip number through unchanged.
    std::vector<uint8_t> want = MakeConfigUpdateImage(10, output.MainBlock);
    EXPECT_EQ(FConfigImage, std::string(want.begin(), want.end()));
    ASSERT_EQ(steps.Publish(*save, TStepCode::RenameFailed), TStepCode::Ok);
    EXPECT_EQ(ReadText(FFile), ":00000001FF\r\n");
}

TEST_F(FirmwareSteps, OtaFirmwareActivatesSblAndWritesFlashPins)
{
    TFirmwareOutput output = MakeOutput();
    output.SblPin = 0x8F; // DIO15
    auto save = Staged();
    TFirmwareSteps steps = Steps();
    ASSERT_EQ(steps.BuildOtaFirmware(*save, output, 7), TStepCode::Ok);
    ASSERT_EQ(steps.Publish(*save, TStepCode::SaveFailed), TStepCode::Ok);
    // Call 1 is the merge, whose fourth argument is chip 7's bootloader HEX under the program
    // folder.
    const auto& merge = FRunner.FCalls.at(1);
    EXPECT_EQ(merge.Args.at(3), FApp + "hex/bootloader/cc2652r1_bim_offchip.hex");
    std::vector<std::string> lines = HexSplitLines(ReadText(FFile));
    // The expected SBL line is this record text plus the checksum HexRecordChecksum computes,
    // prefixed with ':'.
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
    // A failed work folder stops the step before any tool runs, and the previous firmware stays.
    EXPECT_EQ(Steps().ConvertHexToBin(*Staged()), TStepCode::NoBinary);
    EXPECT_TRUE(FRunner.FCalls.empty());
    ExpectFolderClean({ "fw.hex" });
    EXPECT_EQ(ReadText(FFile), Previous);
}

// Someone who may write the output folder swaps the work folder for another folder of
// the user's while a tool runs: the clean-up removes only the folder the save made.
TEST_F(FirmwareSteps, WorkFolderSwappedForAnotherOfTheUsersFoldersIsLeftAlone)
{
    fs::create_directories(FOut + "photos");
    TScriptedRunner::WriteFile(FOut + "photos/summer.jpg", "user's own");
    std::string work;
    {
        std::unique_ptr<TStagedSave> save = Staged();
        work = save->Work();
        ASSERT_FALSE(work.empty());
        // Work() ends in a slash, so parent_path gives the work folder itself; it is moved away
        // and the user's photos folder takes its name.
        const std::string name = fs::path(work).parent_path().string();
        fs::rename(name, FOut + "moved-away");
        fs::rename(FOut + "photos", name);
    }
    const std::string swapped = fs::path(work).parent_path().string();
    // After clean-up the folder now under that name still holds the user's file.
    EXPECT_EQ(ReadText(swapped + "/summer.jpg"), "user's own");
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
        // 8 id bytes, 48 header bytes and the main block make 513, so MakeMainBlock gives 457
        // bytes here.
        ASSERT_EQ(image.size(), 513u);
        // Chips 9 and 10 get the CC13x2R1 id, the others CC26x2R1.
        const char* id = (chip == 9 || chip == 10) ? "CC13x2R1" : "CC26x2R1";
        std::vector<uint8_t> want;
        want.reserve(513); // room for everything at once: gcc then sees no copy past the first buffer
        want.insert(want.end(), id, id + 8);
        const uint8_t rest[] = { 0, 0, 0, 0, 3, 1, 0xF7, 0xFF, 0xFF, 0xFF, 7, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0,
            0, 0xA8, 0, 0, 0, '0', '0', '0', '1', 0x00, 0x02, 0, 0, 44, 0, 0xFF, 0xFF,
            // segment header: 1, 0xFFF7, 0xFF, 469, 0
            1, 0xF7, 0xFF, 0xFF, 0xD5, 0x01, 0, 0, 0, 0, 0, 0 };
        want.insert(want.end(), std::begin(rest), std::end(rest));
        want.insert(want.end(), main.begin(), main.end());
        EXPECT_EQ(image, want);
    }
    // A main block one byte short of 457 yields an empty image.
    EXPECT_TRUE(MakeConfigUpdateImage(7, std::vector<uint8_t>(456)).empty());
}

TEST(OtaIndex, ModelIdFromTheMainBlock)
{
    TDeviceConfig record = TDeviceConfig::WithDefaults();
    // Default configuration gives the default id, and the same default comes back for a length of
    // 17 or a block too short to hold the field.
    EXPECT_EQ(ModelIdFromMainBlock(MakeMainBlock(record)), "zorv.switch");
    record.SetU8(TDeviceConfig::ModelId, 3);
    // Single bytes are taken as Latin-1, so 0xE9 comes back as the UTF-8 pair C3 A9.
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

// File names are bytes: whatever they hold, the index is valid JSON (UTF-8 text).
TEST(OtaIndex, NamesThatAreNotUtf8GiveValidJson)
{
    const struct {
        std::string Name;
        std::string Want;
    } cases[] = {
        { "fw\xE9.zigbee", "fw\\u00E9.zigbee" }, // Latin-1
        { "\xC3\xA9t\xC3", "\xC3\xA9t\\u00C3" }, // a sequence cut off at the end
        { "a\x80\xBF", "a\\u0080\\u00BF" }, // stray continuation bytes
        { "\xC0\x80", "\\u00C0\\u0080" }, // overlong NUL
        { "\xED\xA0\x80", "\\u00ED\\u00A0\\u0080" }, // a surrogate
        { "\xF4\x90\x80\x80", "\\u00F4\\u0090\\u0080\\u0080" }, // above U+10FFFF
        { "\xF0\x9F\x98\x80\xE2\x82\xAC", "\xF0\x9F\x98\x80\xE2\x82\xAC" }, // kept as they are
        { "\xFF\xFE", "\\u00FF\\u00FE" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(JsonEscape(c.Name), c.Want);
        const std::string json = MakeOtaIndexJson(1, 2, 3, "m", c.Name);
        // The index's url embeds the name escaped the same way.
        EXPECT_NE(json.find("\"images/zorv/" + c.Want + "\""), std::string::npos) << json;
    }
}

TEST(OtaIndex, JsonEscape)
{
    EXPECT_EQ(JsonEscape("a\"b\\c\n\x01/\xC3\xA9"), "a\\\"b\\\\c\\n\\u0001/\xC3\xA9");
    // Manufacturer and image type take four hex digits each and the version eight.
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
    // 4294967295 must print whole, not wrapped to a negative int.
    EXPECT_EQ(DecimalText(4294967295), "4294967295");
    const uint8_t latin1[] = { 'A', 0xE9, 0x7F, 0xFF };
    // Bytes below 0x80 stay as they are, and 0xE9 and 0xFF become two-byte UTF-8 sequences.
    EXPECT_EQ(Latin1ToUtf8(latin1), "A\xC3\xA9\x7F\xC3\xBF");
}

} // namespace
