#ifndef BRENN_CONFIG_CONFIGREADER_H
#define BRENN_CONFIG_CONFIGREADER_H

#include "config/DeviceConfig.h"
#include "config/ExtendedConfig.h"
#include "config/HexPatcher.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads a configuration record back out of an Intel HEX firmware held as lines:
// the record between "DEDURUVO1" and "ZORVSIGN2" in the current 439-byte layout
// or one of the older layouts of 17, 116, 234 and 248 bytes (upgraded here), the
// serial-bootloader line and the extended block.

// SBL information: byte 0 is 1 when the bootloader line is activated, byte 1 the pin code found in it.
using TSblInfo = std::array<uint8_t, 2>;

// Widens six bytes to six u16 values; never fails.
void CopyBytesToWords(std::array<uint16_t, 6>& words, std::span<const uint8_t, 6> bytes);

// The layout conversions. Each starts from an all-zero record; a source shorter
// than its layout leaves the record all zero.
void UpgradeConfig17(TDeviceConfig& record, std::span<const uint8_t> source);
void UpgradeConfig116(TDeviceConfig& record, std::span<const uint8_t> source);
void UpgradeConfig234(TDeviceConfig& record, std::span<const uint8_t> source);
void UpgradeConfig248(TDeviceConfig& record, std::span<const uint8_t> source);

// Searches the firmware text for the first SBL signature row (in table order) whose
// activated form is present; {0, 0} when none is.
TSblInfo ReadSblInfo(const THexText& text);
TSblInfo ReadSblInfo(const std::vector<std::string>& lines);

/**
 * Reads the configuration of a firmware held as HEX text or lines.
 * @param sbl      when given, receives the SBL information
 * @param extended when given, receives the 29-byte extended block, or zeros when
 *                 the block is missing or of another size (read whatever the
 *                 record's outcome)
 * @return false, with the record all zero, when the markers are missing or the
 *         block is of none of the five sizes
 */
bool ReadDeviceConfig(
    const THexText& text, TDeviceConfig& record, TSblInfo* sbl = nullptr, TExtendedConfig* extended = nullptr);
bool ReadDeviceConfig(const std::vector<std::string>& lines, TDeviceConfig& record, TSblInfo* sbl = nullptr,
    TExtendedConfig* extended = nullptr);

// ReadDeviceConfig over an Intel HEX file; false (record all zero, sbl and
// extended zeroed when given) when the file cannot be read.
bool ReadDeviceConfigFile(
    const std::string& path, TDeviceConfig& record, TSblInfo* sbl = nullptr, TExtendedConfig* extended = nullptr);

#endif
