#ifndef BRENN_CONFIG_FIRMWAREFILEREADER_H
#define BRENN_CONFIG_FIRMWAREFILEREADER_H

#include "config/ConfigReader.h"
#include "config/ConfigWindow.h"
#include "support/ProgramRunner.h"

#include <cstdint>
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

// Largest binary image read (the largest supported chip holds 704 KB) and largest HEX
// file the Read command takes, so that a huge file is refused before it fills memory.
inline constexpr int64_t MaxBinaryImageSize = int64_t(1) << 20;
inline constexpr int64_t MaxReadHexSize = int64_t(8) << 20;

// Why reading a firmware file stopped.
enum class TFirmwareReadFault {
    None,
    UnknownFormat, // unreadable, no conversion output or no configuration record
    NotRegular, // a folder, a pipe or a device
    BinaryTooLarge, // a binary image above MaxBinaryImageSize
    HexTooLarge, // a HEX file above the caller's limit
    ToolMissing, // srec_cat could not be started
};

/**
 * The checks made before a firmware file is read: it must be a regular file, a binary
 * image at most MaxBinaryImageSize bytes, a HEX file at most `hexLimit` bytes (0: any size).
 * @return None when it may be read (also when it does not exist: reading reports that)
 */
TFirmwareReadFault CheckFirmwareFile(const std::string& path, int64_t hexLimit);

/**
 * Converts a binary image to Intel HEX lines with srec_cat, keeping every byte, in
 * 16-byte records that restart at 0x57FA8 and 0xAFFA8 so that the SBL line at 0x57FD8
 * (0xAFFD8 on a 704 KiB chip) is one whole record as in the HEX firmware.
 * @param fault when given, receives ToolMissing when srec_cat could not be started, else UnknownFormat on failure
 * @return false when the image cannot be read, or a conversion fails or leaves no output file
 */
bool ConvertBinaryToHex(TProgramRunner& runner, const std::string& srecCat, const std::string& binaryPath,
    std::vector<std::string>& lines, TFirmwareReadFault* fault = nullptr);

/**
 * Reads the configuration, SBL information and extended block of a HEX or binary
 * firmware file.
 * @param fault when given, receives why the file could not be read
 * @return false, with `config` all zero, when the file is refused by CheckFirmwareFile
 *         (templates have no HEX size limit), cannot be read or converted, or holds no
 *         configuration record of a known size
 */
bool ReadFirmwareConfig(const std::string& path, TProgramRunner& runner, const std::string& toolsDir,
    TFirmwareConfig& config, TFirmwareReadFault* fault = nullptr, int64_t hexLimit = 0);

/**
 * The read command after the file is chosen: reads the file (a HEX file at most
 * MaxReadHexSize bytes); on failure shows why in an error box ("MsgFwErr2" for an
 * unknown format; a file that is not regular, too large, or a missing srec_cat with
 * where it was looked for) and leaves the window as it was; on success resets
 * the window, applies the configuration with the notes shown once afterwards, and
 * shows "MsgSuccess". Throws EParamEncodingError on a descriptor-table fault.
 * @return true when a configuration was applied
 */
bool ReadConfigIntoWindow(
    TConfigWindow& window, const std::string& path, TProgramRunner& runner, const std::string& toolsDir);

#endif
