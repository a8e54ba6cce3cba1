#ifndef BRENN_PLATFORM_FIRMWAREREAD_H
#define BRENN_PLATFORM_FIRMWAREREAD_H

#include "config/FirmwareFileReader.h"

#include <string>

// The read command's file step for the window: a HEX file is read as it is, a
// binary image (".bin" in any letter case) is converted by srec_cat from the
// program's tools folder, or from the PATH when it is not there, while the window
// keeps processing events.

/**
 * Reads the configuration, SBL information and extended block of a firmware file.
 * @param toolsDir folder of the external tools with a trailing "/"; "" means the
 *                 program folder's "tools/"
 * @param fault    when given, receives why the file could not be read (a HEX file above
 *                 MaxReadHexSize, a binary above MaxBinaryImageSize, not a regular file,
 *                 srec_cat not found, an unknown format)
 * @return false, with `config` all zero, when the file is refused, cannot be read, the
 *         conversion fails or leaves nothing (also when another tool is still running), or
 *         no configuration record of a known size is found
 */
bool ReadFirmwareFile(const std::string& path, TFirmwareConfig& config, const std::string& toolsDir = "",
    TFirmwareReadFault* fault = nullptr);

#endif
