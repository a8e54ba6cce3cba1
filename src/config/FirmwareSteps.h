#ifndef BRENN_CONFIG_FIRMWARESTEPS_H
#define BRENN_CONFIG_FIRMWARESTEPS_H

#include "config/FileOps.h"
#include "config/FirmwareOutput.h"
#include "support/ProgramRunner.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The post-processing steps that turn the HEX of a write pass into the file the user
// asked for, with the external tools: srec_cat, oad_image_tool and zOTAfileGen.
// A tool has failed when it exits with a non-zero code or leaves its output missing
// or empty; what it wrote to its error output then is kept as the reason. Every intermediate file lives in one private folder beside the chosen
// file, removed with everything in it when the save ends; the chosen file is replaced
// in one rename once the whole result is ready, so the previous file survives any
// failure. No other file of the user's is touched.

// Result codes of the steps; 0 is success.
enum class TStepCode : int {
    Ok = 0,
    InputMissing = 1, // input missing; configuration image not converted
    NoBinary = 2, // ConvertHexToBin: input missing or no binary produced
    BinaryNotRenamed = 3, // ConvertHexToBin: the binary could not take the chosen name
    NoOadImage = 4, // SignOadImage: input missing or no OAD image produced
    NoOtaFile = 5, // BuildOtaFile: no OTA file produced
    RenameFailed = 6, // BuildConfigUpdate, BuildOtaFile: renaming to the chosen name failed
    IndexNotWritten = 7, // BuildOtaFile: index file not written
    MergeFailed = 8, // BuildOtaFirmware: merge with the bootloader produced nothing
    FlashPinsMissing = 9, // BuildOtaFirmware: flash pin markers missing in the merged image
    SaveFailed = 10, // BuildOtaFirmware: saving the merged image failed
    SblFailed = 11, // BuildOtaFirmware: SBL activation failed
};

// The program's folders, each with a trailing "/".
struct TProgramFolders {
    std::string AppDir;
    std::string ToolsDir; // AppDir + "tools/"
    std::string FirmwareDir; // AppDir + "hex/"
};

// The folders of a program folder (a trailing "/" is added when missing). Never fails.
TProgramFolders MakeProgramFolders(const std::string& appDir);

// Length of the configuration-only OAD image: OAD header, segment header, main block.
inline constexpr int ConfigUpdateImageSize = 513;
// The model ID written into the index when the record holds none.
inline constexpr std::string_view DefaultModelId = "zorv.switch";

// The configuration-only OAD image of a chip: the 44-byte OAD image header
// ("CC13x2R1" for chips 9 and 10, else "CC26x2R1"), the 12-byte segment header
// and the 457-byte main block. Empty when mainBlock is not 457 bytes long.
std::vector<uint8_t> MakeConfigUpdateImage(int chipIndex, std::span<const uint8_t> mainBlock);

// `text` as the inside of a JSON string, always valid UTF-8: quote, backslash and
// control characters escaped; well-formed UTF-8 kept; every other byte (a name in
// another encoding) written as "\u00XX", the Latin-1 character of its value. Never fails.
std::string JsonEscape(std::string_view text);

// The model ID stored in a 457-byte main block (length byte and text of the record's
// ModelId field, single-byte characters read as Latin-1) as UTF-8; DefaultModelId
// when the block is not 457 bytes long or the length byte is 0 or above 16.
std::string ModelIdFromMainBlock(std::span<const uint8_t> mainBlock);

// The nine lines (CR LF) of the ".ota_index.json" file for one OTA image whose
// file name (without folder) is `fileName`. Never fails.
std::string MakeOtaIndexJson(uint32_t fileVersion, uint16_t manufacturer, uint16_t imageType,
    const std::string& modelId, const std::string& fileName);

// "MMMM-TTTT-VVVVVVVV.zigbee" in upper-case hex, the name zOTAfileGen gives its output.
std::string OtaFileName(uint16_t manufacturer, uint16_t imageType, uint32_t fileVersion);

// The bootloader image a CC26xx firmware is merged with:
// AppDir + "hex/bootloader/" + lower-case chip name + "_bim_offchip.hex"; "" for a CC2530 chip.
std::string BootloaderImagePath(const TProgramFolders& folders, int chipIndex);

/**
 * One save's files while its tool steps run: the private work folder beside the
 * chosen file (made here, removed with everything in it when the object goes),
 * the newest result inside it, and the chosen file that Publish replaces.
 */
class TStagedSave
{
public:
    /** Makes the work folder beside `target` (a link there already resolved); Work() is "" when that fails. */
    TStagedSave(TFileOps& files, std::string target);
    ~TStagedSave();
    TStagedSave(const TStagedSave&) = delete;
    TStagedSave& operator=(const TStagedSave&) = delete;

    /** Writes the write pass's HEX into the work folder as the first result. @return false, `error` set, when not. */
    bool Stage(std::string_view hexText, std::error_code* error = nullptr);

    const std::string& Target() const { return FTarget; }
    /** The work folder with a trailing "/"; "" when it could not be made. */
    const std::string& Work() const { return FWork; }
    /** The newest result in the work folder; "" before Stage. */
    const std::string& Current() const { return FCurrent; }
    void SetCurrent(std::string path) { FCurrent = std::move(path); }
    /** True once a result has replaced the chosen file. */
    bool Published() const { return FPublished; }
    void SetPublished() { FPublished = true; }

private:
    TFileOps& FFiles;
    std::string FTarget;
    std::string FWork;
    std::optional<TFolderId> FWorkId; // the folder made: a folder put in its place is not removed
    std::string FCurrent;
    bool FPublished { false };
    std::error_code FWorkError; // why the work folder could not be made
};

/**
 * Runs the tool steps through a runner and the file operations seam. Each step takes
 * the staged save's current result and leaves its own in the work folder.
 */
class TFirmwareSteps
{
public:
    TFirmwareSteps(TProgramRunner& runner, TFileOps& files, TProgramFolders folders);

    /**
     * The tool's path: the program's tools folder first; a tool missing there is run
     * by its bare name (searched in PATH) when `searchPath` is set, else by its path there.
     * @return the program path to hand to the runner; never fails.
     */
    std::string ToolPath(const std::string& name, bool searchPath) const;

    /** @return the program's folders the steps work with. */
    const TProgramFolders& Folders() const { return FFolders; }

    /**
     * Converts the current HEX result to a binary image (holes filled with 0x00).
     * @return Ok, or NoBinary when the input is missing or the tool failed.
     */
    TStepCode ConvertHexToBin(TStagedSave& save);

    /**
     * Signs `hexFile` as an OAD image inside `workFolder`.
     * @param workFolder the save's private folder; empty when none could be made, which gives NoOadImage
     * @param oadFile receives the OAD image's path (inside workFolder)
     * @return Ok, or NoOadImage when the input is missing, there is no work folder or the tool failed.
     */
    TStepCode SignOadImage(const std::string& hexFile, const std::string& workFolder, std::string& oadFile);

    /**
     * CC26xx firmware: signs the current HEX, merges it (at the HEX's lowest address) with the chip's bootloader image,
     * activates the SBL (when output.SblPin is set) and writes the flash pin block.
     * @return Ok, InputMissing, NoOadImage, MergeFailed, FlashPinsMissing, SaveFailed or SblFailed.
     */
    TStepCode BuildOtaFirmware(TStagedSave& save, const TFirmwareOutput& output, int chipIndex);

    /**
     * Makes the configuration-only OAD image (as Intel HEX) from output.MainBlock; the
     * write pass's HEX is not used. @return Ok or InputMissing (image not converted).
     */
    TStepCode BuildConfigUpdate(TStagedSave& save, const TFirmwareOutput& output, int chipIndex);

    /**
     * Signs the current HEX, wraps it into a Zigbee OTA file, publishes that under the
     * chosen name and writes the ".ota_index.json" beside it, whose model ID is the one in
     * output.MainBlock. @return Ok, InputMissing, NoOadImage, NoOtaFile, RenameFailed or IndexNotWritten.
     */
    TStepCode BuildOtaFile(TStagedSave& save, const TFirmwareOutput& output);

    /** @return what the last tool that failed wrote to its error output (its last lines); "" when none failed since ForgetToolReason. */
    const std::string& ToolReason() const { return FToolReason; }
    /** A file a step could not write, and the system's reason. */
    struct TFileFailure {
        std::string File; // "" when no step failed to write a file since ForgetToolReason
        std::string Reason;
    };
    /** @return the file the last failed step could not write; File empty when none. */
    const TFileFailure& FileFailure() const { return FFileFailure; }
    /** Forgets the reasons of an earlier failure, so that a save reports only its own. */
    void ForgetToolReason()
    {
        FToolReason.clear();
        FFileFailure = {};
    }

    /**
     * Replaces the chosen file by the current result in one rename, after making it durable.
     * @return Ok, or `failure` when there is no result or it cannot take the chosen name (the old file stays).
     */
    TStepCode Publish(TStagedSave& save, TStepCode failure);

private:
    // True when a tool that exited with `exitCode` left a non-empty `path`.
    bool Produced(const std::string& path, int exitCode) const;
    // Runs a tool in `workFolder`, its error output kept in a file there, and judges it by
    // `output`; on failure ToolReason holds what it wrote there.
    bool RunTool(const std::string& program, const std::vector<std::string>& args, const std::string& workFolder,
        const std::string& output);

    TProgramRunner& FRunner;
    TFileOps& FFiles;
    TProgramFolders FFolders;
    std::string FToolReason;
    TFileFailure FFileFailure;
};

#endif
