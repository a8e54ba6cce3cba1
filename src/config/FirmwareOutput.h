#ifndef BRENN_CONFIG_FIRMWAREOUTPUT_H
#define BRENN_CONFIG_FIRMWAREOUTPUT_H

#include <cstdint>
#include <string>
#include <vector>

// What a firmware write pass leaves for the tool steps that follow it: the file it
// saved and copies of the blocks it wrote. The save command owns one.
struct TFirmwareOutput {
    // Set by the caller before a write pass whose result tool steps turn into the final
    // file: the pass then keeps the HEX in HexText and writes nothing.
    bool KeepHex { false };
    std::string HexText; // the HEX of the last write pass when KeepHex is set, else ""
    // The saved HEX file (with KeepHex: the file the result is to replace); a symbolic link
    // at the chosen name is resolved to its target. "" when the last pass saved nothing.
    std::string OutputFile;
    std::string SummaryFile; // the ".txt" summary written beside it; "" when none was written
    std::vector<uint8_t> MainBlock; // 457 bytes after a successful write pass, else as before
    std::vector<uint8_t> ExtendedBlock; // 47 bytes after a successful write pass, else as before
    uint8_t SblPin { 0 }; // SBL pin code of the last pass; 0 when none
};

#endif
