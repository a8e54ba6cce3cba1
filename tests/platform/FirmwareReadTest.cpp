#include "platform/FirmwareRead.h"
#include "config/FirmwareBlocks.h"
#include "config/HexPatcher.h"
#include "fixtures/TemplateGenerator.h"
#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

TDeviceConfig SampleRecord()
{
    TDeviceConfig record;
    for (int i = 0; i < TDeviceConfig::Size; ++i)
        record.SetU8(i, i % 24 < 12 ? 0 : uint8_t(i * 3 + 1));
    return record;
}

// A HEX firmware and the binary image srec_cat makes of it, with a tools folder
// holding a srec_cat of its own that only logs and then runs the real one.
struct TFirmwareFiles {
    TTempFolder Folder { "firmwareread" };
    std::string Hex, Bin, Upper, Tools, Log;

    explicit TFirmwareFiles(const TDeviceConfig& record)
    {
        TTemplateImage image;
        image.Fill(0x57000 + 0x40).Raw(MakeMainBlock(record)).Fill(0x200);
        Hex = Folder.FilePath("fw.hex");
        Bin = Folder.FilePath("fw.bin");
        Upper = Folder.FilePath("FW.BIN");
        Tools = Folder.FilePath("tools/");
        Log = Folder.FilePath("log.txt");
        WriteFileAtomically(Hex, HexJoinLines(ToIntelHex(image)));
        std::string command = "srec_cat '" + Hex + "' -intel -o '" + Bin + "' -binary";
        if (std::system(command.c_str()) == 0)
            std::filesystem::copy_file(Bin, Upper);
        std::filesystem::create_directory(Tools);
        const std::string tool = Tools + "srec_cat";
        WriteFileAtomically(tool, "#!/bin/sh\necho run >> '" + Log + "'\nexec srec_cat \"$@\"\n");
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    }
};

TEST(FirmwareRead, HexAndBinaryThroughTheWindowRunner)
{
    if (std::system("command -v srec_cat >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "srec_cat is not installed";
    const TDeviceConfig record = SampleRecord();
    TFirmwareFiles files(record);
    ASSERT_TRUE(files.Folder.Ok());
    ASSERT_TRUE(FileExistsNotDir(files.Upper));

    struct {
        std::string Path;
        bool Converted;
    } cases[] { { files.Hex, false }, { files.Bin, true }, { files.Upper, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        std::filesystem::remove(files.Log);
        TFirmwareConfig config;
        ASSERT_TRUE(ReadFirmwareFile(c.Path, config, files.Tools));
        EXPECT_EQ(config.Record, record);
        // The tools folder's srec_cat is the one that ran.
        EXPECT_EQ(FileExistsNotDir(files.Log), c.Converted);
    }
}

TEST(FirmwareRead, NothingConvertedIsNoConfiguration)
{
    TTempFolder folder("firmwarereadbad");
    ASSERT_TRUE(folder.Ok());
    const std::string bin = folder.FilePath("fw.bin");
    ASSERT_TRUE(WriteFileAtomically(bin, std::string(32, '\x7F')));
    const std::string tools = folder.FilePath("tools/");
    std::filesystem::create_directory(tools);
    // A converter that leaves no file.
    ASSERT_TRUE(WriteFileAtomically(tools + "srec_cat", "#!/bin/sh\nexit 0\n"));
    std::filesystem::permissions(tools + "srec_cat", std::filesystem::perms::owner_all);
    TFirmwareConfig config;
    config.Record.SetU8(0, 1);
    EXPECT_FALSE(ReadFirmwareFile(bin, config, tools));
    EXPECT_EQ(config.Record, TDeviceConfig());
}

// No srec_cat in the tools folder nor in PATH: the fault names the missing tool instead
// of an unknown format; a binary too large is refused before any tool runs.
TEST(FirmwareRead, MissingConverterAndTooLargeImageAreTheirOwnFaults)
{
    TTempFolder folder("firmwarereadtool");
    ASSERT_TRUE(folder.Ok());
    const std::string bin = folder.FilePath("fw.bin");
    ASSERT_TRUE(WriteFileAtomically(bin, std::string(32, '\x7F')));
    const std::string tools = folder.FilePath("tools/");
    std::filesystem::create_directory(tools);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", tools.c_str(), 1);
    TFirmwareConfig config;
    TFirmwareReadFault fault = TFirmwareReadFault::None;
    const bool read = ReadFirmwareFile(bin, config, tools, &fault);
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_FALSE(read);
    EXPECT_EQ(fault, TFirmwareReadFault::ToolMissing);

    std::filesystem::resize_file(bin, MaxBinaryImageSize + 1);
    EXPECT_FALSE(ReadFirmwareFile(bin, config, tools, &fault));
    EXPECT_EQ(fault, TFirmwareReadFault::BinaryTooLarge);
}

} // namespace
