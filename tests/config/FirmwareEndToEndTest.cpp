// The save command end to end with the real tools: Debian's srec_cat from PATH and our
// own oad_image_tool and zOTAfileGen from the build's tools folder.

#include "config/SaveCommand.h"

#include "config/BuildTestSupport.h"
#include "config/FirmwareBlocks.h"
#include "config/HexPatcher.h"
#include "config/Pins.h"
#include "config/ScriptedRunner.h"
#include "config/Tables.h"
#include "fixtures/TemplateGenerator.h"
#include "support/BlockingProgramRunner.h"
#include "support/FakePrompts.h"
#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

namespace fs = std::filesystem;

std::string ReadText(const std::string& path)
{
    return ReadFileBytes(path).value_or("<missing>");
}

uint32_t LittleEndian(const std::string& bytes, size_t offset, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | uint8_t(bytes.at(offset + size_t(i)));
    return value;
}

// A CC26xx firmware image from address 0: an OAD image header the tool completes, code,
// and the marked areas; it ends far below the bootloader's page.
std::vector<std::string> Cc26xxFirmware()
{
    std::vector<uint8_t> header(44, 0xFF);
    const std::string id = "CC26x2R1";
    std::copy(id.begin(), id.end(), header.begin());
    header[12] = 3;
    header[13] = 1;
    TTemplateImage image(0);
    image.Raw(header)
        .Fill(0x200)
        .Area("DEDURUVO1", 439, "ZORVSIGN2")
        .Fill(16)
        .Area("ZORVSIGN3", 29, "ZORVSIGN4")
        .Fill(16)
        .Area("ZORVSIGN7", 211, "ZORVSIGN8")
        .Fill(0x100);
    return ToIntelHex(image);
}

// A CC26xx firmware image from `base` on: an OAD image header, the marked areas, and code
// (the fixture's filler) up to and including `last`.
std::vector<std::string> Cc26xxFirmwareAt(uint32_t base, uint32_t last)
{
    std::vector<uint8_t> header(44, 0xFF);
    const std::string id = "CC26x2R1";
    std::copy(id.begin(), id.end(), header.begin());
    header[12] = 3;
    header[13] = 1;
    TTemplateImage image(base);
    image.Raw(header).Fill(0x200).Area("DEDURUVO1", 439, "ZORVSIGN2").Fill(16).Area("ZORVSIGN3", 29, "ZORVSIGN4");
    image.Fill(last + 1 - base - image.Size());
    return ToIntelHex(image);
}

// A bootloader image for a chip whose bootloader page starts at `page`: code with the flash
// pin area, then erased bytes up to the end of the page.
std::vector<std::string> BootloaderAt(uint32_t page)
{
    TTemplateImage code(page);
    code.Fill(0x40).Area("ZORVSIGN5", 5, "ZORVSIGN6").Fill(0x40);
    code.Raw(std::vector<uint8_t>(0x2000 - code.Size(), 0xFF));
    return ToIntelHex(code);
}

// The off-chip bootloader image: code with the flash pin area at 0x56000 and the
// configuration page's last 88 bytes, holding the SBL signature record at 0x57FD8.
std::vector<std::string> Bootloader()
{
    TTemplateImage code(0x56000);
    code.Fill(0x40).Area("ZORVSIGN5", 5, "ZORVSIGN6").Fill(0x40);
    std::vector<std::string> lines = ToIntelHex(code);
    lines.pop_back(); // end-of-file record
    std::vector<uint8_t> ccfg(0x58000 - 0x57FA8, 0xFF);
    const uint8_t sbl[16]
        = { 0xFF, 0xFF, 0xFF, 0xC5, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xC5, 0xC5, 0xFF };
    std::copy(std::begin(sbl), std::end(sbl), ccfg.begin() + (0x57FD8 - 0x57FA8));
    TTemplateImage page(0x57FA8);
    page.Raw(ccfg);
    std::vector<std::string> tail = ToIntelHex(page);
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

class FirmwareEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTemp.Ok());
        FApp = FTemp.FilePath("app/");
        FOut = FTemp.FilePath("out/");
        fs::create_directories(FApp + "hex/bootloader");
        fs::create_directories(FApp + "tools");
        fs::create_directories(FOut);
        for (const char* tool : { "oad_image_tool", "zOTAfileGen" }) {
            const std::string built = std::string(BRENN_APP_DIR) + "/tools/" + tool;
            ASSERT_TRUE(FileExistsNotDir(built)) << built;
            fs::create_symlink(built, FApp + "tools/" + tool);
        }
        TScriptedRunner::WriteFile(FApp + "hex/cc2530.hex", HexJoinLines(MakeCc2530RouterTemplate().Lines));
        TScriptedRunner::WriteFile(FApp + "hex/cc2652r1.hex", HexJoinLines(Cc26xxFirmware()));
        TScriptedRunner::WriteFile(FApp + "hex/bootloader/cc2652r1_bim_offchip.hex", HexJoinLines(Bootloader()));
        FPrompts.SetDefaultAnswer(TAnswer::Yes);
    }

    void SetupCc26xx()
    {
        FForm.FChipIndex = 7;
        FForm.SetChecked("chkOut1", true);
        FForm.SelectItem("comboOut1", "P07");
        FForm.SelectItem("comboOutType1", "Relay", 0);
        FForm.AddControl("gbSBL").Caption = "SBL";
        FForm.SetChecked("chkSBL", true);
        FForm.SelectItem("comboSBL", "P15");
        FForm.SetChecked("chkModelId", true);
        FForm.SetText("edtModelId", "e2e.device");
        FForm.SetChecked("chkManufacturerId", true);
        FForm.SetText("edtManufacturerId", "0x1234");
        const char* pins[4] = { "P09", "P10", "P11", "P20" };
        for (int i = 0; i < 4; ++i)
            FForm.SelectItem(FlashPinCombos[i], pins[i]);
    }

    std::optional<TStepCode> Save(TSaveButton button, const std::string& file, int filterIndex = 1)
    {
        FDialog.FAnswers = { FOut + file };
        FDialog.FUserIndex = filterIndex;
        TFirmwareBuild build({ FForm, FPrompts, FDialog, FFiles, Msg(), FApp + "hex/", nullptr, {}, {} });
        TFirmwareSteps steps(FRunner, FFiles, MakeProgramFolders(FApp));
        TSaveCommand command({ FForm, FPrompts, FDialog, FFiles, Msg(), {} }, build, steps);
        auto code = command.Run(button);
        FOutput = command.Output();
        return code;
    }

    static TMsgLookup Msg()
    {
        return [](const std::string& key) { return MsgText(key); };
    }

    // srec_cat reads the file as Intel HEX without complaint.
    bool SrecCatAccepts(const std::string& file)
    {
        TBlockingProgramRunner runner;
        return runner.Run("srec_cat", { file, "-intel", "-o", FTemp.FilePath("check.bin"), "-binary" }, "", false) == 0;
    }

    std::vector<std::string> OutEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(FOut))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Saves the CC26xx set-up as one Intel HEX file and checks what every such firmware holds:
    // srec_cat reads it, the SBL is activated with DIO15, the flash pin block holds LED none,
    // MOSI, MISO, CLK and CS, and the record is the one built. The file's lines, for more checks.
    std::vector<std::string> SaveMergedCc26xxHex()
    {
        EXPECT_EQ(Save(TSaveButton::Save, "fw.hex"), TStepCode::Ok) << FPrompts.Calls().back().Text;
        EXPECT_EQ(FPrompts.Calls().back().Key, "MsgSuccess");
        const std::string merged = FOut + "fw.hex";
        EXPECT_TRUE(SrecCatAccepts(merged));
        auto lines = HexSplitLines(ReadText(merged));
        const std::string body = "107FD800C50FFEC5FFFFFFFF00FFFFFF00C5C5FF";
        const std::string activated = ":" + body + BytesToHex(std::vector<uint8_t> { HexRecordChecksum(body) });
        EXPECT_NE(std::find(lines.begin(), lines.end(), activated), lines.end());
        EXPECT_EQ(HexReadBetweenMarkers(
                      lines, BytesToHex(std::string_view("ZORVSIGN5")), BytesToHex(std::string_view("ZORVSIGN6"))),
            "FF090A0B14");
        EXPECT_EQ(HexReadBetweenMarkers(
                      lines, BytesToHex(std::string_view("DEDURUVO1")), BytesToHex(std::string_view("ZORVSIGN2"))),
            BytesToHex(std::span(FOutput.MainBlock).subspan(9, 439)));
        EXPECT_EQ(OutEntries(), (std::vector<std::string> { "fw.hex", "fw.txt" }));
        return lines;
    }

    TTempFolder FTemp { "brenn-e2e-" };
    std::string FApp;
    std::string FOut;
    TFakeConfigForm FForm;
    TFakePrompts FPrompts { &BuiltInMessageTable() };
    TFakeFileDialog FDialog;
    TFileOps FFiles;
    TBlockingProgramRunner FRunner;
    TFirmwareOutput FOutput;
};

TEST_F(FirmwareEndToEnd, Cc2530HexAndBinary)
{
    FForm.SetChecked("chkOut1", true);
    FForm.SelectItem("comboOut1", "P10");
    FForm.SelectItem("comboOutType1", "Relay", 0);
    ASSERT_EQ(Save(TSaveButton::Save, "fw.hex"), TStepCode::Ok);
    EXPECT_TRUE(SrecCatAccepts(FOut + "fw.hex"));
    auto lines = HexSplitLines(ReadText(FOut + "fw.hex"));
    EXPECT_EQ(HexReadBetweenMarkers(
                  lines, BytesToHex(std::string_view("DEDURUVO1")), BytesToHex(std::string_view("ZORVSIGN2"))),
        BytesToHex(std::span(FOutput.MainBlock).subspan(9, 439)));

    ASSERT_EQ(Save(TSaveButton::Save, "fw.bin", 2), TStepCode::Ok);
    const std::string bin = ReadText(FOut + "fw.bin");
    const TTemplateFixture templ = MakeCc2530RouterTemplate();
    // The binary holds the image from address 0 with the main block where its marker was.
    const size_t at = 0x107;
    ASSERT_GE(bin.size(), at + 457);
    EXPECT_EQ(bin.substr(at, 457), std::string(FOutput.MainBlock.begin(), FOutput.MainBlock.end()));
    EXPECT_EQ(OutEntries(), (std::vector<std::string> { "fw.bin", "fw.hex", "fw.txt" }));
    EXPECT_EQ(FPrompts.Calls().back().Key, "MsgSuccess");
}

TEST_F(FirmwareEndToEnd, Cc26xxFirmwareMergedWithTheBootloader)
{
    SetupCc26xx();
    const auto lines = SaveMergedCc26xxHex();
    // The OAD image from address 0 was completed by the tool.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(9, 16), BytesToHex(std::string_view("CC26x2R1")));
}

TEST_F(FirmwareEndToEnd, Cc26xxFirmwareAsBinary)
{
    SetupCc26xx();
    ASSERT_EQ(Save(TSaveButton::Save, "fw.bin", 2), TStepCode::Ok) << FPrompts.Calls().back().Text;
    const std::string bin = ReadText(FOut + "fw.bin");
    // From address 0 to the end of the bootloader's page, holes filled with zeros.
    ASSERT_EQ(bin.size(), 0x58000u);
    EXPECT_EQ(bin.substr(0, 8), "CC26x2R1");
    EXPECT_EQ(bin.substr(0x56040, 23), "ZORVSIGN5\xFF\x09\x0A\x0B\x14ZORVSIGN6");
    EXPECT_EQ(bin.substr(0x57FD8, 4), "\xC5\x0F\xFE\xC5");
    EXPECT_EQ(bin.substr(0x56000 - 16, 16), std::string(16, '\0'));
    EXPECT_EQ(OutEntries(), (std::vector<std::string> { "fw.bin", "fw.txt" }));
}

TEST_F(FirmwareEndToEnd, Cc26xxConfigurationUpdateAndFullOtaFile)
{
    SetupCc26xx();
    struct TCase {
        TSaveButton Button;
        const char* Name;
    } cases[] = { { TSaveButton::OtaUpdateCfg, "cfg.zigbee" }, { TSaveButton::OtaUpdate, "full.zigbee" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(Save(c.Button, c.Name), TStepCode::Ok) << FPrompts.Calls().back().Text;
        const std::string ota = ReadText(FOut + c.Name);
        ASSERT_GE(ota.size(), 56u + 6u);
        EXPECT_EQ(LittleEndian(ota, 0, 4), 0x0BEEF11Eu);
        EXPECT_EQ(LittleEndian(ota, 10, 2), 0x1234u);
        EXPECT_EQ(LittleEndian(ota, 12, 2), 7u);
        const uint32_t version
            = LittleEndian(std::string(FOutput.ExtendedBlock.begin(), FOutput.ExtendedBlock.end()), 9 + 4, 4);
        EXPECT_EQ(LittleEndian(ota, 14, 4), version);
        EXPECT_EQ(LittleEndian(ota, 52, 4), ota.size());
        const std::string name = c.Name;
        const std::string base = name.substr(0, name.find('.'));
        EXPECT_EQ(ReadText(FOut + base + ".ota_index.json"),
            "[{\r\n \"force\": true,\r\n \"fileVersion\": " + std::to_string(version)
                + ",\r\n \"manufacturerCode\": 4660,\r\n \"imageType\": 7,\r\n"
                  " \"modelId\": \"e2e.device\",\r\n \"url\": \"images/zorv/"
                + name + "\",\r\n \"path\": \"images/zorv/" + name + "\"\r\n}]\r\n");
    }
    // The configuration image is far smaller than the whole firmware.
    EXPECT_LT(fs::file_size(FOut + "cfg.zigbee") + 1000, fs::file_size(FOut + "full.zigbee"));
    EXPECT_EQ(OutEntries(),
        (std::vector<std::string> {
            "cfg.ota_index.json", "cfg.txt", "cfg.zigbee", "full.ota_index.json", "full.txt", "full.zigbee" }));
}

// The templates the fixture generator writes (and write_templates puts on disk for trying
// the program by hand) make a working SBL firmware: its bootloader image carries the
// configuration record the activation rewrites.
TEST_F(FirmwareEndToEnd, GeneratorTemplatesSaveAnSblFirmware)
{
    TScriptedRunner::WriteFile(FApp + "hex/cc2652r1.hex", HexJoinLines(MakeCc26xxTemplate().Lines));
    TScriptedRunner::WriteFile(
        FApp + "hex/bootloader/cc2652r1_bim_offchip.hex", HexJoinLines(MakeBootloaderTemplate().Lines));
    SetupCc26xx();
    SaveMergedCc26xxHex();
}

// The OAD image is cut where the chip's flash says, not where the highest address suggests:
// a CC2652P7 (704 KiB, bootloader page from 0xAE000) application reaching above 344 KiB
// keeps its top in the HEX, the binary and the OTA file.
TEST_F(FirmwareEndToEnd, Cc2652p7ApplicationAbove344KiBIsKeptWhole)
{
    const std::vector<std::string> firmware = Cc26xxFirmwareAt(0, 0x56FFF);
    TScriptedRunner::WriteFile(FApp + "hex/cc2652p7.hex", HexJoinLines(firmware));
    TScriptedRunner::WriteFile(FApp + "hex/bootloader/cc2652p7_bim_offchip.hex", HexJoinLines(BootloaderAt(0xAE000)));
    SetupCc26xx();
    FForm.FChipIndex = 10;
    FForm.SetChecked("chkSBL", false); // this test's bootloader image has no SBL record
    const auto code = FixtureMemory(firmware);
    const std::vector<int> top = FixtureBytes(code, 0x56000, 0x1000);
    ASSERT_EQ(top.back(), code.at(0x56FFF));

    ASSERT_EQ(Save(TSaveButton::Save, "fw.hex"), TStepCode::Ok) << FPrompts.Calls().back().Text;
    const auto merged = FixtureMemory(HexSplitLines(ReadText(FOut + "fw.hex")));
    EXPECT_EQ(FixtureBytes(merged, 0x56000, 0x1000), top);
    EXPECT_EQ(FixtureBytes(merged, 0xAE040, 9), std::vector<int>({ 'Z', 'O', 'R', 'V', 'S', 'I', 'G', 'N', '5' }));

    ASSERT_EQ(Save(TSaveButton::Save, "fw.bin", 2), TStepCode::Ok) << FPrompts.Calls().back().Text;
    const std::string bin = ReadText(FOut + "fw.bin");
    ASSERT_EQ(bin.size(), 0xB0000u);
    EXPECT_EQ(std::vector<int>(bin.begin() + 0x56000, bin.begin() + 0x57000), top);

    ASSERT_EQ(Save(TSaveButton::OtaUpdate, "full.zigbee"), TStepCode::Ok) << FPrompts.Calls().back().Text;
    const std::string ota = ReadText(FOut + "full.zigbee");
    ASSERT_EQ(ota.size(), 62u + 0x57000);
    EXPECT_EQ(LittleEndian(ota, 58, 4), 0x57000u);
    EXPECT_EQ(LittleEndian(ota, 62 + 36, 4), 0x56FFFu); // the OAD header's end address
    EXPECT_EQ(std::vector<int>(ota.begin() + 62 + 0x56000, ota.end()), top);
}

// An image whose header starts above 0 goes back to its own address in the merged firmware.
TEST_F(FirmwareEndToEnd, ImageStartingAbove0IsMergedAtItsAddress)
{
    const std::vector<std::string> firmware = Cc26xxFirmwareAt(0x2000, 0x2FFF);
    TScriptedRunner::WriteFile(FApp + "hex/cc2652r1.hex", HexJoinLines(firmware));
    SetupCc26xx();
    const auto lines = SaveMergedCc26xxHex();
    const auto merged = FixtureMemory(lines);
    EXPECT_EQ(merged.begin()->first, 0x2000u);
    EXPECT_EQ(FixtureBytes(merged, 0x2000, 8), std::vector<int>({ 'C', 'C', '2', '6', 'x', '2', 'R', '1' }));
    const auto code = FixtureMemory(firmware);
    EXPECT_EQ(FixtureBytes(merged, 0x2F00, 0x100), FixtureBytes(code, 0x2F00, 0x100));
}

// A tool that fails says why in its own words, after the step number.
TEST_F(FirmwareEndToEnd, ToolFailureCarriesTheToolsReason)
{
    std::vector<std::string> boot = Bootloader();
    boot[3].back() = boot[3].back() == '0' ? '1' : '0'; // a wrong checksum srec_cat refuses
    TScriptedRunner::WriteFile(FApp + "hex/bootloader/cc2652r1_bim_offchip.hex", HexJoinLines(boot));
    SetupCc26xx();
    EXPECT_EQ(Save(TSaveButton::Save, "fw.hex"), TStepCode::MergeFailed);
    const std::string text = FPrompts.Calls().back().Text;
    EXPECT_EQ(text.rfind(MsgText("MsgMakeFailed") + "08\r\n\r\n" + MsgText("MsgToolSaid") + "\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("cc2652r1_bim_offchip.hex: 4:"), std::string::npos) << text;
    EXPECT_NE(text.find("checksum mismatch"), std::string::npos) << text;
    EXPECT_EQ(OutEntries(), std::vector<std::string> {});
}

// Lower-case digits are Intel HEX too: such a template is saved as HEX and as binary.
TEST_F(FirmwareEndToEnd, LowerCaseTemplateIsSaved)
{
    TScriptedRunner::WriteFile(FApp + "hex/cc2530.hex", HexJoinLines(MakeLowerCaseTemplate().Lines));
    FForm.SetChecked("chkOut1", true);
    FForm.SelectItem("comboOut1", "P10");
    FForm.SelectItem("comboOutType1", "Relay", 0);
    ASSERT_EQ(Save(TSaveButton::Save, "fw.hex"), TStepCode::Ok) << FPrompts.Calls().back().Text;
    EXPECT_TRUE(SrecCatAccepts(FOut + "fw.hex"));
    const std::string block(FOutput.MainBlock.begin(), FOutput.MainBlock.end());
    EXPECT_EQ(FixtureBytes(FixtureMemory(HexSplitLines(ReadText(FOut + "fw.hex"))), 0x107, block.size()),
        std::vector<int>(FOutput.MainBlock.begin(), FOutput.MainBlock.end()));
    ASSERT_EQ(Save(TSaveButton::Save, "fw.bin", 2), TStepCode::Ok) << FPrompts.Calls().back().Text;
    EXPECT_EQ(ReadText(FOut + "fw.bin").substr(0x107, block.size()), block);
}

// Without the bootloader image the firmware save names the missing file, as a missing
// template is named, instead of failing at the merge.
TEST_F(FirmwareEndToEnd, MissingBootloaderImageIsNamed)
{
    const std::string image = FApp + "hex/bootloader/cc2652r1_bim_offchip.hex";
    fs::remove(image);
    SetupCc26xx();
    EXPECT_EQ(Save(TSaveButton::Save, "fw.hex"), std::nullopt);
    ASSERT_FALSE(FPrompts.Calls().empty());
    EXPECT_EQ(FPrompts.Calls().back().Text, MsgText("MsgFwErr1") + " (" + image + ")");
    EXPECT_EQ(OutEntries(), std::vector<std::string> {});
}

} // namespace
