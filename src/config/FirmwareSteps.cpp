#include "config/FirmwareSteps.h"

#include "config/DeviceConfig.h"
#include "config/ExtendedConfig.h"
#include "config/FirmwareBlocks.h"
#include "config/GeneratedText.h"
#include "config/HexPatcher.h"
#include "config/Tables.h"
#include "support/StrUtils.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace
{

// The private folder of one step, removed with everything in it when the step ends.
class TWorkFolder
{
public:
    TWorkFolder(TFileOps& files, const std::string& parent)
        : FFiles(files)
        , FPath(files.CreateWorkFolder(parent))
    {
    }
    ~TWorkFolder() { FFiles.RemoveFolder(FPath); }
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    bool Ok() const { return !FPath.empty(); }
    const std::string& Path() const { return FPath; }

private:
    TFileOps& FFiles;
    std::string FPath;
};

// Absolute form of a path, so tools running in another folder find it.
std::string AbsolutePath(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

std::string FolderOf(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string() + "/";
}

std::string WithoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// The record inside a built extended block; nullopt when the block is missing or of another size.
std::optional<TExtendedConfig> ExtendedRecord(const TFirmwareOutput& output)
{
    if (output.ExtendedBlock.size() != size_t(ExtendedBlockSize))
        return std::nullopt;
    TExtendedConfig extended;
    std::copy_n(output.ExtendedBlock.begin() + MarkerSize, TExtendedConfig::Size, extended.Bytes().begin());
    return extended;
}

} // namespace

TProgramFolders MakeProgramFolders(const std::string& appDir)
{
    std::string app = appDir.empty() || appDir.back() == '/' ? appDir : appDir + "/";
    return { app, app + "tools/", app + "hex/" };
}

std::vector<uint8_t> MakeConfigUpdateImage(int chipIndex, std::span<const uint8_t> mainBlock)
{
    if (mainBlock.size() != size_t(MainBlockSize))
        return {};
    constexpr uint32_t segmentLength = 12 + MainBlockSize; // 469
    std::vector<uint8_t> image;
    image.reserve(ConfigUpdateImageSize);
    std::string_view id = OadImageId(chipIndex);
    image.insert(image.end(), id.begin(), id.end());
    PutU32(image, 0); // CRC: not computed for a configuration image
    image.push_back(3); // header version
    image.push_back(1); // image valid
    PutU16(image, 0xFFF7); // image type bits
    image.push_back(0xFF);
    image.push_back(0xFF);
    image.push_back(7);
    image.push_back(0);
    PutU32(image, 0xFFFFFFFF);
    PutU32(image, ConfigUpdateImageSize); // whole image length
    PutU32(image, 0xA8);
    image.insert(image.end(), { '0', '0', '0', '1' });
    PutU32(image, ConfigUpdateImageSize - 1);
    PutU16(image, 44); // header length
    PutU16(image, 0xFFFF);
    // Segment header.
    image.push_back(1);
    PutU16(image, 0xFFF7);
    image.push_back(0xFF);
    PutU32(image, segmentLength);
    PutU32(image, 0);
    image.insert(image.end(), mainBlock.begin(), mainBlock.end());
    return image;
}

std::string JsonEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += "\\u" + UpperHexText(static_cast<unsigned char>(c), 4);
            else
                out += c;
        }
    }
    return out;
}

std::string ModelIdFromMainBlock(std::span<const uint8_t> mainBlock)
{
    if (mainBlock.size() != size_t(MainBlockSize))
        return std::string(DefaultModelId);
    const size_t field = size_t(MarkerSize) + TDeviceConfig::ModelId;
    const size_t length = mainBlock[field];
    if (length == 0 || length > size_t(TDeviceConfig::IdentityTextSize))
        return std::string(DefaultModelId);
    return Latin1ToUtf8(mainBlock.subspan(field + 1, length));
}

std::string MakeOtaIndexJson(uint32_t fileVersion, uint16_t manufacturer, uint16_t imageType,
    const std::string& modelId, const std::string& fileName)
{
    const std::string url = "\"images/zorv/" + JsonEscape(fileName) + "\"";
    std::string json = "[{\r\n";
    json += " \"force\": true,\r\n";
    json += " \"fileVersion\": " + DecimalText(fileVersion) + ",\r\n";
    json += " \"manufacturerCode\": " + DecimalText(manufacturer) + ",\r\n";
    json += " \"imageType\": " + DecimalText(imageType) + ",\r\n";
    json += " \"modelId\": \"" + JsonEscape(modelId) + "\",\r\n";
    json += " \"url\": " + url + ",\r\n";
    json += " \"path\": " + url + "\r\n";
    json += "}]\r\n";
    return json;
}

std::string OtaFileName(uint16_t manufacturer, uint16_t imageType, uint32_t fileVersion)
{
    return UpperHexText(manufacturer, 4) + "-" + UpperHexText(imageType, 4) + "-" + UpperHexText(fileVersion, 8)
        + ".zigbee";
}

std::string BootloaderImagePath(const TProgramFolders& folders, int chipIndex)
{
    if (!IsChipCC26xx(chipIndex))
        return {};
    return folders.FirmwareDir + "bootloader/" + LowerCaseAscii(ChipNames[size_t(chipIndex)]) + "_bim_offchip.hex";
}

TFirmwareSteps::TFirmwareSteps(TProgramRunner& runner, TFileOps& files, TProgramFolders folders)
    : FRunner(runner)
    , FFiles(files)
    , FFolders(std::move(folders))
{
}

std::string TFirmwareSteps::ToolPath(const std::string& name, bool searchPath) const
{
    std::string own = FFolders.ToolsDir + name;
    if (FFiles.Exists(own) || !searchPath)
        return own;
    return name;
}

TStepCode TFirmwareSteps::ConvertHexToBin(const std::string& fileName)
{
    const std::string file = AbsolutePath(fileName);
    if (!FFiles.Exists(file))
        return TStepCode::NoBinary;
    TWorkFolder work(FFiles, FolderOf(file));
    const std::string bin = work.Path() + "image.bin";
    if (work.Ok())
        FRunner.Run(ToolPath("srec_cat", true), { file, "-intel", "-o", bin, "-binary" }, work.Path(), false);
    // The HEX text under the chosen (binary) name is consumed whatever happens.
    if (!work.Ok() || !FFiles.Exists(bin)) {
        FFiles.Remove(file);
        return TStepCode::NoBinary;
    }
    if (!FFiles.Rename(bin, file) || !FFiles.Exists(file)) {
        FFiles.Remove(file);
        return TStepCode::BinaryNotRenamed;
    }
    return TStepCode::Ok;
}

TStepCode TFirmwareSteps::SignOadImage(const std::string& hexFile, const std::string& workFolder, std::string& oadFile)
{
    oadFile.clear();
    // No private folder: the HEX text is consumed all the same.
    if (workFolder.empty()) {
        FFiles.Remove(hexFile);
        return TStepCode::NoOadImage;
    }
    if (!FFiles.Exists(hexFile))
        return TStepCode::NoOadImage;
    const std::string base = workFolder + std::filesystem::path(hexFile).stem().string() + "_oad";
    oadFile = base + ".bin";
    FRunner.Run(ToolPath("oad_image_tool", false),
        { "--verbose", "iar", WithoutTrailingSlash(FFolders.ToolsDir), "7", "-hex1", hexFile, "-k",
            FFolders.ToolsDir + "private.pem", "-o", base },
        workFolder, false);
    FFiles.Remove(hexFile);
    return FFiles.Exists(oadFile) ? TStepCode::Ok : TStepCode::NoOadImage;
}

TStepCode TFirmwareSteps::BuildOtaFirmware(const std::string& fileName, const TFirmwareOutput& output, int chipIndex)
{
    const std::string file = AbsolutePath(fileName);
    if (!FFiles.Exists(file))
        return TStepCode::InputMissing;
    TWorkFolder work(FFiles, FolderOf(file));
    std::string oadFile;
    if (TStepCode code = SignOadImage(file, work.Path(), oadFile); code != TStepCode::Ok)
        return code;

    const std::string merged = work.Path() + "merged.hex";
    FRunner.Run(ToolPath("srec_cat", true),
        { "-Output_Block_Size=16", oadFile, "-binary", BootloaderImagePath(FFolders, chipIndex), "-intel", "-o", merged,
            "-intel" },
        work.Path(), false);
    FFiles.Remove(oadFile);
    if (!FFiles.Exists(merged))
        return TStepCode::MergeFailed;

    std::optional<std::string> text = FFiles.Read(merged);
    if (!text)
        return TStepCode::FlashPinsMissing;
    std::vector<std::string> lines = HexSplitLines(*text);
    if (output.SblPin != 0 && !HexPatchSblPin(lines, output.SblPin))
        return TStepCode::SblFailed;
    const std::optional<TExtendedConfig> extended = ExtendedRecord(output);
    if (!extended)
        return TStepCode::FlashPinsMissing;
    if (!HexPatchBlock(lines, MarkerFlashPinStart, MarkerFlashPinEnd, MakeFlashPinBlock(*extended)))
        return TStepCode::FlashPinsMissing;
    if (!FFiles.Write(file, HexJoinLines(lines)))
        return TStepCode::SaveFailed;
    return TStepCode::Ok;
}

TStepCode TFirmwareSteps::BuildConfigUpdate(const std::string& fileName, const TFirmwareOutput& output, int chipIndex)
{
    const std::string file = AbsolutePath(fileName);
    // The firmware HEX of the write pass gives way to the configuration image.
    FFiles.Remove(file);
    std::vector<uint8_t> image = MakeConfigUpdateImage(chipIndex, output.MainBlock);
    if (image.empty())
        return TStepCode::InputMissing;
    TWorkFolder work(FFiles, FolderOf(file));
    if (!work.Ok())
        return TStepCode::InputMissing;
    const std::string bin = work.Path() + "config.bin";
    const std::string hex = work.Path() + "config.hex";
    if (!FFiles.Write(bin, std::string_view(reinterpret_cast<const char*>(image.data()), image.size())))
        return TStepCode::InputMissing;
    FRunner.Run(ToolPath("srec_cat", true), { "-Output_Block_Size=16", bin, "-binary", "-o", hex, "-intel" },
        work.Path(), false);
    FFiles.Remove(bin);
    if (!FFiles.Exists(hex))
        return TStepCode::InputMissing;
    if (!FFiles.Rename(hex, file) || !FFiles.Exists(file))
        return TStepCode::RenameFailed;
    return TStepCode::Ok;
}

TStepCode TFirmwareSteps::BuildOtaFile(const std::string& fileName, const TFirmwareOutput& output)
{
    const std::string file = AbsolutePath(fileName);
    if (!FFiles.Exists(file))
        return TStepCode::InputMissing;
    TWorkFolder work(FFiles, FolderOf(file));
    std::string oadFile;
    if (TStepCode code = SignOadImage(file, work.Path(), oadFile); code != TStepCode::Ok)
        return code;
    const std::optional<TExtendedConfig> extended = ExtendedRecord(output);
    if (!extended)
        return TStepCode::NoOtaFile;

    const uint16_t manufacturer = extended->U16(TExtendedConfig::ManufacturerId);
    const uint16_t imageType = extended->U16(TExtendedConfig::ImageType);
    const uint32_t fileVersion = extended->U32(TExtendedConfig::FileVersion);
    const std::string produced = work.Path() + OtaFileName(manufacturer, imageType, fileVersion);
    FRunner.Run(ToolPath("zOTAfileGen", false),
        { oadFile, WithoutTrailingSlash(work.Path()), UpperHexText(manufacturer, 4), UpperHexText(imageType, 4),
            UpperHexText(fileVersion, 8) },
        work.Path(), false);
    FFiles.Remove(oadFile);
    if (!FFiles.Exists(produced))
        return TStepCode::NoOtaFile;
    if (!FFiles.Rename(produced, file) || !FFiles.Exists(file))
        return TStepCode::RenameFailed;

    std::filesystem::path index(file);
    index.replace_extension(".ota_index.json");
    const std::string json = MakeOtaIndexJson(fileVersion, manufacturer, imageType,
        ModelIdFromMainBlock(output.MainBlock), std::filesystem::path(file).filename().string());
    if (!FFiles.Write(index.string(), json))
        return TStepCode::IndexNotWritten;
    return TStepCode::Ok;
}
