#include "config/FirmwareFileReader.h"

#include "config/ApplyConfig.h"
#include "config/HexPatcher.h"
#include "support/FileUtils.h"
#include "support/StrUtils.h"
#include "support/TempFolder.h"
#include "support/Utils.h"

#include <array>
#include <sys/stat.h>

namespace
{

// The SBL signature record starts at 0x57FD8 (0xAFFD8 on a 704 KiB chip): converted
// records restart 48 bytes before it so that it is one whole 16-byte record, as in the
// HEX firmware.
constexpr std::array<const char*, 2> RecordRestarts { "0x57FA8", "0xAFFA8" };

bool IsEndOfFileRecord(const std::string& line)
{
    return line.size() >= 9 && line.compare(7, 2, "01") == 0;
}

} // namespace

bool IsBinaryFirmwareName(const std::string& path)
{
    std::string name = StripEnclosingChar(path, '"');
    if (name.size() < 4)
        return false;
    return LowerCaseAscii(name.substr(name.size() - 4)) == ".bin";
}

std::string SrecCatPath(const std::string& toolsDir)
{
    std::string own = toolsDir + "srec_cat";
    return FileExistsNotDir(own) ? own : "srec_cat";
}

TFirmwareReadFault CheckFirmwareFile(const std::string& path, int64_t hexLimit)
{
    const std::string file = StripEnclosingChar(path, '"');
    struct stat info {
    };
    if (::stat(file.c_str(), &info) != 0)
        return TFirmwareReadFault::None;
    if (!S_ISREG(info.st_mode))
        return TFirmwareReadFault::NotRegular;
    if (IsBinaryFirmwareName(file))
        return info.st_size > MaxBinaryImageSize ? TFirmwareReadFault::BinaryTooLarge : TFirmwareReadFault::None;
    return hexLimit > 0 && info.st_size > hexLimit ? TFirmwareReadFault::HexTooLarge : TFirmwareReadFault::None;
}

bool ConvertBinaryToHex(TProgramRunner& runner, const std::string& srecCat, const std::string& binaryPath,
    std::vector<std::string>& lines, TFirmwareReadFault* fault)
{
    if (fault)
        *fault = TFirmwareReadFault::UnknownFormat;
    // The image is copied under a plain name into a private folder, so no file name
    // (quotes, a leading "-") ever reaches the converter's command line.
    TTempFolder work("zorv");
    std::optional<std::string> image = ReadFileBytes(StripEnclosingChar(binaryPath, '"'));
    if (!work.Ok() || !image || !WriteNewFile(work.FilePath("firmware.bin"), *image))
        return false;
    // One conversion below each restart address and one from the last on: srec_cat
    // writes contiguous data in records aligned from the start of the data, so one run
    // would put the SBL bytes across two records.
    lines.clear();
    for (size_t piece = 0; piece <= RecordRestarts.size(); ++piece) {
        const std::string from = piece == 0 ? "0" : RecordRestarts[piece - 1];
        std::vector<std::string> args { "firmware.bin", "-binary", "-crop", from };
        if (piece < RecordRestarts.size())
            args.push_back(RecordRestarts[piece]);
        const std::string output = "piece" + std::to_string(piece) + ".hex";
        args.insert(args.end(), { "-o", output, "-intel", "-Output_Block_Size=16" });
        const int code = runner.Run(srecCat, args, work.Path(), false);
        if (code == TProgramRunner::RunNotStarted && fault)
            *fault = TFirmwareReadFault::ToolMissing;
        if (code != 0)
            return false;
        const std::optional<std::vector<std::string>> pieceLines = HexLoadLines(work.FilePath(output));
        if (!pieceLines)
            return false;
        // Only the last piece keeps its end-of-file record.
        for (const std::string& line : *pieceLines)
            if (piece == RecordRestarts.size() || !IsEndOfFileRecord(line))
                lines.push_back(line);
    }
    if (lines.empty())
        return false;
    if (fault)
        *fault = TFirmwareReadFault::None;
    return true;
}

bool ReadFirmwareConfig(const std::string& path, TProgramRunner& runner, const std::string& toolsDir,
    TFirmwareConfig& config, TFirmwareReadFault* fault, int64_t hexLimit)
{
    config = TFirmwareConfig();
    TFirmwareReadFault found = CheckFirmwareFile(path, hexLimit);
    if (fault)
        *fault = found;
    if (found != TFirmwareReadFault::None)
        return false;
    // A HEX file is read into one buffer and indexed there; converted lines are indexed as they are.
    THexText hex;
    bool loaded = false;
    if (IsBinaryFirmwareName(path)) {
        std::vector<std::string> lines;
        loaded = ConvertBinaryToHex(runner, SrecCatPath(toolsDir), path, lines, &found);
        if (loaded)
            hex = THexText(lines);
    } else {
        std::optional<std::string> text = ReadFileBytes(StripEnclosingChar(path, '"'));
        loaded = text.has_value();
        if (loaded)
            hex = THexText(std::move(*text));
    }
    if (fault)
        *fault = found == TFirmwareReadFault::None ? TFirmwareReadFault::UnknownFormat : found;
    if (!loaded)
        return false;
    if (ReadDeviceConfig(hex, config.Record, &config.Sbl, &config.Extended)) {
        if (fault)
            *fault = TFirmwareReadFault::None;
        return true;
    }
    config = TFirmwareConfig();
    return false;
}

bool ReadConfigIntoWindow(
    TConfigWindow& window, const std::string& path, TProgramRunner& runner, const std::string& toolsDir)
{
    TFirmwareConfig config;
    TFirmwareReadFault fault = TFirmwareReadFault::None;
    if (!ReadFirmwareConfig(path, runner, toolsDir, config, &fault, MaxReadHexSize)) {
        TPrompts& prompts = window.Issues().Prompts();
        const TMsgArray& messages = window.Issues().Messages();
        // A file refused before reading is named with the reason.
        const char* refusal = fault == TFirmwareReadFault::NotRegular ? "MsgNotRegularFile"
            : fault == TFirmwareReadFault::BinaryTooLarge             ? "MsgBinTooLarge"
            : fault == TFirmwareReadFault::HexTooLarge                ? "MsgHexTooLarge"
                                                                      : nullptr;
        if (refusal)
            prompts.ShowText(
                TMsgKind::Error, messages.GetMessageText(refusal) + " (" + StripEnclosingChar(path, '"') + ")");
        else if (fault == TFirmwareReadFault::ToolMissing)
            prompts.ShowText(
                TMsgKind::Error, messages.GetMessageTextFmt("MsgToolMissing", { "srec_cat", toolsDir + ", PATH" }));
        else
            prompts.ShowMessage(TMsgKind::Error, "MsgFwErr2");
        return false;
    }
    ApplyReadConfig(window, config.Record, config.Sbl, config.Extended);
    window.Issues().Prompts().ShowMessage(TMsgKind::Information, "MsgSuccess");
    return true;
}
