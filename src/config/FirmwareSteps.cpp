#include "config/FirmwareSteps.h"

#include "config/DeviceConfig.h"
#include "config/ExtendedConfig.h"
#include "config/FirmwareBlocks.h"
#include "config/GeneratedText.h"
#include "config/HexPatcher.h"
#include "config/Tables.h"
#include "support/FileUtils.h"
#include "support/StrUtils.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>

namespace
{

// Name of the write pass's HEX inside the work folder.
constexpr const char* StagedHexName = "firmware.hex";
// Where a tool's error output goes inside the work folder.
constexpr const char* ToolErrorsName = "tool-errors.txt";
// At most this much of a tool's error output is shown: its last lines hold the reason.
constexpr size_t ToolReasonLines = 6;
constexpr size_t ToolReasonChars = 1000;

// The last lines of a tool's error output, trimmed; "" when it wrote nothing.
std::string ToolReasonText(const std::string& output)
{
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(output))
        if (line.find_first_not_of(" \t") != std::string::npos)
            lines.push_back(TrimBlanks(line));
    if (lines.size() > ToolReasonLines)
        lines.erase(lines.begin(), lines.end() - ToolReasonLines);
    std::string text = JoinStrings(lines, "\r\n", false);
    if (text.size() > ToolReasonChars)
        text = "..." + text.substr(text.size() - ToolReasonChars);
    return text;
}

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

namespace
{

// Length of the well-formed UTF-8 sequence at the start of `text`; 0 when it is not one
// (a stray or missing continuation byte, an overlong form, a surrogate, above U+10FFFF).
size_t Utf8SequenceLength(std::string_view text)
{
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

} // namespace

std::string JsonEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // JSON text is UTF-8: a well-formed sequence is kept, any other byte (a file
            // name in another encoding) is written as the Latin-1 character of its value.
            const size_t length = Utf8SequenceLength(text.substr(at));
            if (length == 0) {
                out += "\\u" + UpperHexText(static_cast<unsigned char>(c), 4);
            } else {
                out.append(text.substr(at, length));
                at += length - 1;
            }
            continue;
        }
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

TStagedSave::TStagedSave(TFileOps& files, std::string target)
    : FFiles(files)
    , FTarget(AbsolutePath(target))
    , FWork(files.CreateWorkFolder(FolderOf(FTarget)))
{
    if (FWork.empty())
        FWorkError = std::error_code(errno, std::generic_category());
    else
        FWorkId = FolderIdOf(FWork);
}

TStagedSave::~TStagedSave()
{
    FFiles.RemoveFolder(FWork, FWorkId);
}

bool TStagedSave::Stage(std::string_view hexText, std::error_code* error)
{
    if (FWork.empty()) {
        if (error && FWorkError.value() != 0)
            *error = FWorkError;
        return false;
    }
    const std::string path = FWork + StagedHexName;
    if (!FFiles.WriteWork(path, hexText, error))
        return false;
    FCurrent = path;
    return true;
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

bool TFirmwareSteps::Produced(const std::string& path, int exitCode) const
{
    return exitCode == 0 && FFiles.Exists(path) && GetFileSize64(path) > 0;
}

bool TFirmwareSteps::RunTool(const std::string& program, const std::vector<std::string>& args,
    const std::string& workFolder, const std::string& output)
{
    const std::string errors = workFolder + ToolErrorsName;
    const int exitCode = FRunner.RunKeepingErrors(program, args, workFolder, errors);
    if (Produced(output, exitCode))
        return true;
    FToolReason = ToolReasonText(FFiles.Read(errors).value_or(""));
    return false;
}

TStepCode TFirmwareSteps::ConvertHexToBin(TStagedSave& save)
{
    if (save.Work().empty() || !FFiles.Exists(save.Current()))
        return TStepCode::NoBinary;
    const std::string bin = save.Work() + "converted.bin";
    if (!RunTool(ToolPath("srec_cat", true), { save.Current(), "-intel", "-o", bin, "-binary" }, save.Work(), bin))
        return TStepCode::NoBinary;
    save.SetCurrent(bin);
    return TStepCode::Ok;
}

TStepCode TFirmwareSteps::SignOadImage(const std::string& hexFile, const std::string& workFolder, std::string& oadFile)
{
    oadFile.clear();
    if (workFolder.empty() || !FFiles.Exists(hexFile))
        return TStepCode::NoOadImage;
    const std::string base = workFolder + std::filesystem::path(hexFile).stem().string() + "_oad";
    oadFile = base + ".bin";
    const bool signedImage = RunTool(ToolPath("oad_image_tool", false),
        { "--verbose", "iar", WithoutTrailingSlash(FFolders.ToolsDir), "7", "-hex1", hexFile, "-k",
            FFolders.ToolsDir + "private.pem", "-o", base },
        workFolder, oadFile);
    return signedImage ? TStepCode::Ok : TStepCode::NoOadImage;
}

TStepCode TFirmwareSteps::BuildOtaFirmware(TStagedSave& save, const TFirmwareOutput& output, int chipIndex)
{
    const std::optional<std::string> firmware = FFiles.Read(save.Current());
    if (!firmware)
        return TStepCode::InputMissing;
    std::string oadFile;
    if (TStepCode code = SignOadImage(save.Current(), save.Work(), oadFile); code != TStepCode::Ok)
        return code;

    // The OAD image is a bare binary: it goes back to the address the firmware starts at.
    std::vector<std::string> args { "-Output_Block_Size=16", oadFile, "-binary" };
    const uint32_t start = THexText(*firmware).LowestAddress().value_or(0);
    if (start != 0)
        args.insert(args.end(), { "-offset", AddressHexText(start) });
    const std::string merged = save.Work() + "merged.hex";
    args.insert(args.end(), { BootloaderImagePath(FFolders, chipIndex), "-intel", "-o", merged, "-intel" });
    if (!RunTool(ToolPath("srec_cat", true), args, save.Work(), merged))
        return TStepCode::MergeFailed;

    std::optional<std::string> text = FFiles.Read(merged);
    if (!text)
        return TStepCode::FlashPinsMissing;
    if (output.SblPin != 0 && !HexPatchSblPin(*text, output.SblPin))
        return TStepCode::SblFailed;
    const std::optional<TExtendedConfig> extended = ExtendedRecord(output);
    if (!extended)
        return TStepCode::FlashPinsMissing;
    THexText image(std::move(*text));
    if (!image.PatchBlock(MarkerFlashPinStart, MarkerFlashPinEnd, MakeFlashPinBlock(*extended)))
        return TStepCode::FlashPinsMissing;
    const std::string result = save.Work() + "firmware-ota.hex";
    if (!FFiles.WriteWork(result, image.TakeSaveText()))
        return TStepCode::SaveFailed;
    save.SetCurrent(result);
    return TStepCode::Ok;
}

TStepCode TFirmwareSteps::BuildConfigUpdate(TStagedSave& save, const TFirmwareOutput& output, int chipIndex)
{
    std::vector<uint8_t> image = MakeConfigUpdateImage(chipIndex, output.MainBlock);
    if (image.empty() || save.Work().empty())
        return TStepCode::InputMissing;
    const std::string bin = save.Work() + "config.bin";
    const std::string hex = save.Work() + "config.hex";
    if (!FFiles.WriteWork(bin, std::string_view(reinterpret_cast<const char*>(image.data()), image.size())))
        return TStepCode::InputMissing;
    if (!RunTool(ToolPath("srec_cat", true), { "-Output_Block_Size=16", bin, "-binary", "-o", hex, "-intel" },
            save.Work(), hex))
        return TStepCode::InputMissing;
    save.SetCurrent(hex);
    return TStepCode::Ok;
}

TStepCode TFirmwareSteps::BuildOtaFile(TStagedSave& save, const TFirmwareOutput& output)
{
    if (!FFiles.Exists(save.Current()))
        return TStepCode::InputMissing;
    std::string oadFile;
    if (TStepCode code = SignOadImage(save.Current(), save.Work(), oadFile); code != TStepCode::Ok)
        return code;
    const std::optional<TExtendedConfig> extended = ExtendedRecord(output);
    if (!extended)
        return TStepCode::NoOtaFile;

    const uint16_t manufacturer = extended->U16(TExtendedConfig::ManufacturerId);
    const uint16_t imageType = extended->U16(TExtendedConfig::ImageType);
    const uint32_t fileVersion = extended->U32(TExtendedConfig::FileVersion);
    const std::string produced = save.Work() + OtaFileName(manufacturer, imageType, fileVersion);
    if (!RunTool(ToolPath("zOTAfileGen", false),
            { oadFile, WithoutTrailingSlash(save.Work()), UpperHexText(manufacturer, 4), UpperHexText(imageType, 4),
                UpperHexText(fileVersion, 8) },
            save.Work(), produced))
        return TStepCode::NoOtaFile;
    save.SetCurrent(produced);
    if (TStepCode code = Publish(save, TStepCode::RenameFailed); code != TStepCode::Ok)
        return code;

    std::filesystem::path index(save.Target());
    index.replace_extension(".ota_index.json");
    const std::string json = MakeOtaIndexJson(fileVersion, manufacturer, imageType,
        ModelIdFromMainBlock(output.MainBlock), std::filesystem::path(save.Target()).filename().string());
    std::error_code error;
    if (!FFiles.Write(index.string(), json, &error)) {
        FFileFailure = { index.string(), error.message() };
        return TStepCode::IndexNotWritten;
    }
    return TStepCode::Ok;
}

TStepCode TFirmwareSteps::Publish(TStagedSave& save, TStepCode failure)
{
    // Replace itself fails when there is no result to put in place.
    if (save.Current().empty())
        return failure;
    std::error_code error;
    if (!FFiles.Replace(save.Current(), save.Target(), &error)) {
        FFileFailure = { save.Target(), error.message() };
        return failure;
    }
    save.SetCurrent({});
    save.SetPublished();
    return TStepCode::Ok;
}
