#include "config/FirmwareFileReader.h"
#include "config/FakeConfigWindow.h"
#include "config/FirmwareBlocks.h"
#include "config/HexPatcher.h"
#include "fixtures/TemplateGenerator.h"
#include "support/BlockingProgramRunner.h"
#include "support/FileUtils.h"
#include "support/TempFolder.h"
#include "config/ScriptedRunner.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

using R = TDeviceConfig;

bool HaveSrecCat()
{
    return std::system("command -v srec_cat >/dev/null 2>&1") == 0;
}

// A record full of zero runs: a converter that drops zero runs would lose them.
TDeviceConfig ZeroRunRecord()
{
    TDeviceConfig record;
    for (int i = 0; i < R::Size; ++i)
        record.SetU8(i, i % 40 < 20 ? 0 : uint8_t(i));
    record.SetU8(0, 0x81);
    record.SetU8(R::Size - 1, 0x5A);
    return record;
}

// The activated SBL record's 16 data bytes for pin byte 0x84 (signature row 0).
std::vector<uint8_t> SblBytes()
{
    return { 0xC5, 0x84, 0xFE, 0xC5, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xC5, 0xC5, 0xFF };
}

// An image whose main block ends on 0x57FA7, the last byte of the configuration
// area, with the extended block inside the area and the SBL record at 0x57FD8.
TTemplateImage FirmwareImage(const TDeviceConfig& record, const TExtendedConfig& extended)
{
    std::vector<uint8_t> main = MakeMainBlock(record);
    std::vector<uint8_t> ext = MakeExtendedBlock(extended);
    TTemplateImage image;
    image.Fill(0x57000 + 0x100).Raw(ext);
    image.Fill(0x57FA8 - image.Size() - main.size()).Raw(main);
    image.Fill(0x57FD8 - image.Size()).Raw(SblBytes()).Fill(0x100);
    return image;
}

struct TFiles {
    TTempFolder Folder { "readertest" };
    std::string Hex;
    std::string Bin;
};

// t.hex from the image and t.bin made from it as a user would: srec_cat t.hex -intel -o t.bin -binary.
void MakeFiles(TFiles& files, const TTemplateImage& image)
{
    ASSERT_TRUE(files.Folder.Ok());
    files.Hex = files.Folder.FilePath("t.hex");
    files.Bin = files.Folder.FilePath("t.bin");
    // As in a real firmware, the SBL record is one record at 0x57FD8.
    THexLayout layout;
    layout.BreaksAt = { 0x57FD8 };
    ASSERT_TRUE(WriteFileAtomically(files.Hex, HexJoinLines(ToIntelHex(image, layout))));
    TBlockingProgramRunner runner;
    ASSERT_EQ(runner.Run("srec_cat", { "t.hex", "-intel", "-o", "t.bin", "-binary" }, files.Folder.Path(), false), 0);
    ASSERT_EQ(GetFileSize64(files.Bin), int64_t(image.Size()));
}

TEST(FirmwareFileReader, BinaryNamesByExtension)
{
    struct {
        const char* Path;
        bool Binary;
    } cases[] { { "/x/fw.bin", true }, { "/x/FW.BIN", true }, { "\"/x/fw.Bin\"", true }, { "/x/fw.hex", false },
        { "/x/bin", false }, { "/x/fw.bin.hex", false }, { "", false } };
    for (const auto& c : cases)
        EXPECT_EQ(IsBinaryFirmwareName(c.Path), c.Binary) << c.Path;
}

TEST(FirmwareFileReader, SrecCatFromToolsFolderFirst)
{
    TTempFolder tools("readertools");
    ASSERT_TRUE(tools.Ok());
    EXPECT_EQ(SrecCatPath(tools.Path()), "srec_cat");
    ASSERT_TRUE(WriteFileAtomically(tools.FilePath("srec_cat"), "#!/bin/sh\n"));
    EXPECT_EQ(SrecCatPath(tools.Path()), tools.FilePath("srec_cat"));
}

TEST(FirmwareFileReader, BinaryKeepsEveryByteAndTheSblRecord)
{
    if (!HaveSrecCat())
        GTEST_SKIP() << "srec_cat is not installed";
    const TDeviceConfig record = ZeroRunRecord();
    TExtendedConfig extended;
    for (int i = 0; i < TExtendedConfig::Size; ++i)
        extended.SetU8(i, i % 10 == 0 ? 0xEE : 0);
    TFiles files;
    MakeFiles(files, FirmwareImage(record, extended));

    const std::string upper = files.Folder.FilePath("FW.BIN");
    std::filesystem::copy_file(files.Bin, upper);
    TBlockingProgramRunner runner;
    for (const std::string& path : { files.Hex, files.Bin, upper }) {
        SCOPED_TRACE(path);
        TFirmwareConfig config;
        ASSERT_TRUE(ReadFirmwareConfig(path, runner, "/nonexistent/tools/", config));
        EXPECT_EQ(config.Record, record);
        EXPECT_EQ(config.Extended, extended);
        EXPECT_EQ(config.Sbl, (TSblInfo { 1, 0x84 }));
    }
}

// A CC2652P7 binary (704 KiB) keeps its SBL activation too: its SBL record lies at 0xAFFD8,
// at the end of that chip's flash.
TEST(FirmwareFileReader, Cc2652p7BinaryKeepsTheSblRecord)
{
    if (!HaveSrecCat())
        GTEST_SKIP() << "srec_cat is not installed";
    const TDeviceConfig record = ZeroRunRecord();
    TTemplateImage image;
    image.Fill(0x100).Raw(MakeMainBlock(record));
    image.Fill(0xAFFD8 - image.Size()).Raw(SblBytes()).Fill(0xB0000 - 0xAFFE8);
    TTempFolder folder("readertest");
    ASSERT_TRUE(folder.Ok());
    const std::string bin = folder.FilePath("p7.bin");
    ASSERT_TRUE(WriteFileAtomically(bin, std::string(image.Bytes().begin(), image.Bytes().end())));
    TBlockingProgramRunner runner;
    TFirmwareConfig config;
    ASSERT_TRUE(ReadFirmwareConfig(bin, runner, "/nonexistent/tools/", config));
    EXPECT_EQ(config.Record, record);
    EXPECT_EQ(config.Sbl, (TSblInfo { 1, 0x84 }));
}

// A saved firmware rewritten in lower-case digits (still Intel HEX) reads back the same:
// record, extended block and SBL activation.
TEST(FirmwareFileReader, LowerCaseHexReadsBack)
{
    const TDeviceConfig record = ZeroRunRecord();
    TExtendedConfig extended;
    for (int i = 0; i < TExtendedConfig::Size; ++i)
        extended.SetU8(i, uint8_t(0xA0 + i));
    TTempFolder folder("readertest");
    ASSERT_TRUE(folder.Ok());
    THexLayout layout;
    layout.BreaksAt = { 0x57FD8 };
    layout.LowerCase = true;
    const std::string path = folder.FilePath("lower.hex");
    ASSERT_TRUE(WriteFileAtomically(path, HexJoinLines(ToIntelHex(FirmwareImage(record, extended), layout))));
    TBlockingProgramRunner runner;
    TFirmwareConfig config;
    ASSERT_TRUE(ReadFirmwareConfig(path, runner, "/nonexistent/tools/", config));
    EXPECT_EQ(config.Record, record);
    EXPECT_EQ(config.Extended, extended);
    EXPECT_EQ(config.Sbl, (TSblInfo { 1, 0x84 }));
}

TEST(FirmwareFileReader, ConvertedLinesHoldTheWholeImage)
{
    if (!HaveSrecCat())
        GTEST_SKIP() << "srec_cat is not installed";
    TTemplateImage image = FirmwareImage(ZeroRunRecord(), TExtendedConfig());
    TFiles files;
    MakeFiles(files, image);
    TBlockingProgramRunner runner;
    std::vector<std::string> lines;
    ASSERT_TRUE(ConvertBinaryToHex(runner, "srec_cat", files.Bin, lines));
    // Data records in address order carry every byte of the image, and one of them
    // is the whole SBL record at 0x57FD8.
    std::vector<uint8_t> data;
    bool sblRecord = false;
    for (const std::string& line : lines) {
        if (line.size() < 11 || line.compare(7, 2, "00") != 0)
            continue;
        std::string body = HexRecordData(line);
        if (body.compare(0, 6, "107FD8") == 0)
            sblRecord = true;
        for (size_t i = 8; i + 1 < body.size(); i += 2)
            data.push_back(uint8_t(std::stoul(body.substr(i, 2), nullptr, 16)));
    }
    EXPECT_EQ(data, image.Bytes());
    EXPECT_TRUE(sblRecord);
    EXPECT_EQ(lines.back(), ":00000001FF");
}

// A runner that makes nothing: the conversion leaves no file. Its result says whether
// the tool ran (0, or an exit code) or could not be started.
class TIdleRunner : public TProgramRunner
{
public:
    int Runs { 0 };
    int Result { 0 };
    int Run(const std::string&, const std::vector<std::string>&, const std::string&, bool) override
    {
        ++Runs;
        return Result;
    }
};

TEST(FirmwareFileReader, FailuresReportUnknownFormatAndChangeNothing)
{
    TTempFolder folder("readerbad");
    ASSERT_TRUE(folder.Ok());
    const std::string bin = folder.FilePath("fw.bin");
    ASSERT_TRUE(WriteFileAtomically(bin, std::string(64, '\x01')));
    const std::string noMarkers = folder.FilePath("plain.hex");
    TTemplateImage plain;
    plain.Fill(300);
    ASSERT_TRUE(WriteFileAtomically(noMarkers, HexJoinLines(ToIntelHex(plain))));
    const std::string wrongSize = folder.FilePath("wrong.hex");
    TTemplateImage wrong;
    wrong.Fill(10).Area("DEDURUVO1", 300, "ZORVSIGN2");
    ASSERT_TRUE(WriteFileAtomically(wrongSize, HexJoinLines(ToIntelHex(wrong))));

    struct {
        const char* Name;
        std::string Path;
    } cases[] { { "conversion produced nothing", bin }, { "no markers", noMarkers },
        { "block of another size", wrongSize }, { "missing file", folder.FilePath("missing.hex") } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeConfigWindow w;
        w.SetText("edtModelId", "kept");
        w.SetRow(3, "P03", 0);
        TIdleRunner runner;
        EXPECT_FALSE(ReadConfigIntoWindow(w, c.Path, runner, folder.Path()));
        ASSERT_EQ(w.FPrompts.Calls().size(), 1u);
        EXPECT_EQ(w.FPrompts.Calls()[0].Key, "MsgFwErr2");
        EXPECT_EQ(w.FPrompts.Calls()[0].Kind, TMsgKind::Error);
        EXPECT_EQ(w.Text("edtModelId"), "kept");
        EXPECT_EQ(w.Text("comboOut3"), "P03");
        EXPECT_EQ(w.FResets, 0);
    }
}

// Files refused before any reading or converting, each with its own reason; the window
// keeps its state.
TEST(FirmwareFileReader, RefusedFilesSayWhyBeforeAnyWork)
{
    TTempFolder folder("readerrefused");
    ASSERT_TRUE(folder.Ok());
    const std::string bigBin = folder.FilePath("big.bin");
    const std::string bigHex = folder.FilePath("big.hex");
    const std::string fifo = folder.FilePath("pipe.hex");
    const std::string fifoBin = folder.FilePath("pipe.bin");
    // Sparse files: the size counts, not the disk space.
    ASSERT_TRUE(WriteFileAtomically(bigBin, ""));
    std::filesystem::resize_file(bigBin, MaxBinaryImageSize + 1);
    ASSERT_TRUE(WriteFileAtomically(bigHex, ""));
    std::filesystem::resize_file(bigHex, MaxReadHexSize + 1);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(fifoBin.c_str(), 0600), 0);
    TFakeConfigWindow messages;
    auto text = [&messages](const char* key) { return messages.Issues().Messages().GetMessageText(key); };
    const struct {
        const char* Name;
        std::string Path;
        std::string Text;
    } cases[] = {
        { "binary above 1 MiB", bigBin, text("MsgBinTooLarge") + " (" + bigBin + ")" },
        { "HEX above 8 MiB", bigHex, text("MsgHexTooLarge") + " (" + bigHex + ")" },
        { "pipe as HEX", fifo, text("MsgNotRegularFile") + " (" + fifo + ")" },
        { "pipe as binary", fifoBin, text("MsgNotRegularFile") + " (" + fifoBin + ")" },
        { "folder", folder.FilePath("sub.hex"), text("MsgNotRegularFile") + " (" + folder.FilePath("sub.hex") + ")" },
    };
    std::filesystem::create_directory(folder.FilePath("sub.hex"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeConfigWindow w;
        w.SetText("edtModelId", "kept");
        TIdleRunner runner;
        EXPECT_FALSE(ReadConfigIntoWindow(w, c.Path, runner, folder.Path()));
        EXPECT_EQ(runner.Runs, 0);
        ASSERT_EQ(w.FPrompts.Calls().size(), 1u);
        EXPECT_EQ(w.FPrompts.Calls()[0].Text, c.Text);
        EXPECT_EQ(w.FPrompts.Calls()[0].Kind, TMsgKind::Error);
        EXPECT_EQ(w.Text("edtModelId"), "kept");
        EXPECT_EQ(w.FResets, 0);
    }
}

// Only the Read command bounds a HEX file: a template of any size is read.
TEST(FirmwareFileReader, TemplatesHaveNoHexSizeLimit)
{
    TTempFolder folder("readerbig");
    ASSERT_TRUE(folder.Ok());
    TTemplateImage image;
    image.Fill(0x10).Area("DEDURUVO1", 439, "ZORVSIGN2").Fill(MaxReadHexSize / 2);
    const std::string hex = folder.FilePath("template.hex");
    ASSERT_TRUE(WriteFileAtomically(hex, HexJoinLines(ToIntelHex(image))));
    ASSERT_GT(GetFileSize64(hex), MaxReadHexSize);
    TIdleRunner runner;
    TFirmwareConfig config;
    TFirmwareReadFault fault = TFirmwareReadFault::UnknownFormat;
    EXPECT_TRUE(ReadFirmwareConfig(hex, runner, folder.Path(), config, &fault));
    EXPECT_EQ(fault, TFirmwareReadFault::None);
    EXPECT_FALSE(ReadFirmwareConfig(hex, runner, folder.Path(), config, &fault, MaxReadHexSize));
    EXPECT_EQ(fault, TFirmwareReadFault::HexTooLarge);
}

// A converter that cannot be started is named, with where it was looked for; one that
// fails (non-zero exit code) is an unknown format, even when it left output behind.
TEST(FirmwareFileReader, MissingOrFailingConverterIsReported)
{
    TTempFolder folder("readertool");
    ASSERT_TRUE(folder.Ok());
    const std::string bin = folder.FilePath("fw.bin");
    ASSERT_TRUE(WriteFileAtomically(bin, std::string(64, '\x01')));
    const std::string tools = folder.FilePath("tools/");
    {
        TFakeConfigWindow w;
        TIdleRunner runner;
        runner.Result = TProgramRunner::RunNotStarted;
        EXPECT_FALSE(ReadConfigIntoWindow(w, bin, runner, tools));
        ASSERT_EQ(w.FPrompts.Calls().size(), 1u);
        EXPECT_EQ(w.FPrompts.Calls()[0].Text,
            w.Issues().Messages().GetMessageTextFmt("MsgToolMissing", { "srec_cat", tools + ", PATH" }));
        EXPECT_NE(w.FPrompts.Calls()[0].Text.find("srec_cat"), std::string::npos);
        EXPECT_NE(w.FPrompts.Calls()[0].Text.find(tools), std::string::npos);
    }
    {
        TFakeConfigWindow w;
        TScriptedRunner runner;
        runner.FActions["srec_cat"] = [](const TScriptedRunner::TCall& call) {
            TScriptedRunner::WriteFile(call.WorkDir + TScriptedRunner::ArgAfter(call, "-o"), ":00000001FF\r\n");
        };
        runner.FExitCodes["srec_cat"] = 1;
        const uint64_t syncs = DurableSyncCount();
        EXPECT_FALSE(ReadConfigIntoWindow(w, bin, runner, tools));
        // The image's copy for the converter lives only in a private folder: never made durable.
        EXPECT_EQ(DurableSyncCount(), syncs);
        ASSERT_EQ(w.FPrompts.Calls().size(), 1u);
        EXPECT_EQ(w.FPrompts.Calls()[0].Key, "MsgFwErr2");
    }
}

} // namespace
