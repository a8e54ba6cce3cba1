#ifndef BRENN_CONFIG_FIRMWAREFILEREADER_H
#define BRENN_CONFIG_FIRMWAREFILEREADER_H

#include "config/ConfigReader.h"
#include "config/ConfigWindow.h"
#include "support/ProgramRunner.h"

#include <string>
#include <vector>

// Reading a configuration out of a firmware file: an Intel HEX file is read as it
// is; a binary image (extension ".bin", any letter case) is first converted to
// Intel HEX by srec_cat in a private temporary folder.

// What a firmware file holds besides its code.
struct TFirmwareConfig {
    TDeviceConfig Record;
    TSblInfo Sbl {};
    TExtendedConfig Extended;
};

// Whether the file is read as a binary image: its extension is ".bin" in any letter
// case (enclosing double quotes ignored).
bool IsBinaryFirmwareName(const std::string& path);

// srec_cat in the tools folder when it is there, else the bare name for a PATH search.
std::string SrecCatPath(const std::string& toolsDir);

/**
 * Converts a binary image to Intel HEX lines with srec_cat, keeping every byte, in
 * 16-byte records that restart at 0x57FA8 so that the SBL line at 0x57FD8 is one
 * whole record as in the HEX firmware.
 * @return false when the image cannot be read or a conversion leaves no output file
 */
bool ConvertBinaryToHex(
    TProgramRunner& runner, const std::string& srecCat, const std::string& binaryPath, std::vector<std::string>& lines);

/**
 * Reads the configuration, SBL information and extended block of a HEX or binary
 * firmware file.
 * @return false, with `config` all zero, when the file cannot be read or converted,
 *         or holds no configuration record of a known size
 */
bool ReadFirmwareConfig(
    const std::string& path, TProgramRunner& runner, const std::string& toolsDir, TFirmwareConfig& config);

/**
 * The read command after the file is chosen: reads the file; on failure shows
 * "MsgFwErr2" in an error box and leaves the window as it was; on success resets
 * the window, applies the configuration with the notes shown once afterwards, and
 * shows "MsgSuccess". Throws EParamEncodingError on a descriptor-table fault.
 * @return true when a configuration was applied
 */
bool ReadConfigIntoWindow(
    TConfigWindow& window, const std::string& path, TProgramRunner& runner, const std::string& toolsDir);

#endif
