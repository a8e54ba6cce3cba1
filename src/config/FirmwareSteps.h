#ifndef BRENN_CONFIG_FIRMWARESTEPS_H
#define BRENN_CONFIG_FIRMWARESTEPS_H

#include "config/FileOps.h"
#include "config/FirmwareOutput.h"
#include "support/ProgramRunner.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The post-processing steps that turn a saved firmware HEX file into the file the
// user asked for, with the external tools: srec_cat, oad_image_tool and zOTAfileGen.
// Tools are judged by the files they leave, never by their exit codes. Each step
// works in a private folder it makes beside the chosen file and removes with all
// its intermediate files; no other file of the user's is touched. The HEX of the
// write pass is consumed and replaced under the chosen name.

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

// `text` as the inside of a JSON string: quote, backslash and control characters
// escaped; other bytes (UTF-8) kept. Never fails.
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
 * Runs the tool steps through a runner and the file operations seam.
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

    /**
     * Converts the HEX text saved under `file` to a binary image under the same name
     * (holes filled with 0x00). @return Ok, NoBinary or BinaryNotRenamed; on failure no file is
     * left under that name.
     */
    TStepCode ConvertHexToBin(const std::string& file);

    /**
     * Signs `hexFile` as an OAD image inside `workFolder` and deletes `hexFile`.
     * @param workFolder the step's private folder; empty when none could be made, which
     *        deletes `hexFile` and gives NoOadImage
     * @param oadFile receives the OAD image's path (inside workFolder)
     * @return Ok, or NoOadImage when the input is missing, there is no work folder or no image was produced.
     */
    TStepCode SignOadImage(const std::string& hexFile, const std::string& workFolder, std::string& oadFile);

    /**
     * CC26xx firmware: signs the HEX under `file`, merges it with the chip's bootloader
     * image, activates the SBL (when output.SblPin is set) and writes the flash pin block;
     * the result replaces `file`. @return Ok, InputMissing, NoOadImage, MergeFailed,
     * FlashPinsMissing, SaveFailed or SblFailed; on failure no file is left under that name.
     */
    TStepCode BuildOtaFirmware(const std::string& file, const TFirmwareOutput& output, int chipIndex);

    /**
     * Replaces the HEX under `file` by the configuration-only OAD image (as Intel HEX)
     * made from output.MainBlock. @return Ok, InputMissing (image not converted) or RenameFailed.
     */
    TStepCode BuildConfigUpdate(const std::string& file, const TFirmwareOutput& output, int chipIndex);

    /**
     * Signs the HEX under `file`, wraps it into a Zigbee OTA file that replaces it and
     * writes the ".ota_index.json" beside it, whose model ID is the one in output.MainBlock.
     * @return Ok, InputMissing, NoOadImage, NoOtaFile, RenameFailed or IndexNotWritten.
     */
    TStepCode BuildOtaFile(const std::string& file, const TFirmwareOutput& output);

private:
    TProgramRunner& FRunner;
    TFileOps& FFiles;
    TProgramFolders FFolders;
};

#endif
