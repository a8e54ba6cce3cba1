#ifndef BRENN_CONFIG_FIRMWAREOUTPUT_H
#define BRENN_CONFIG_FIRMWAREOUTPUT_H

#include <cstdint>
#include <string>
#include <vector>

// What a firmware write pass leaves for the tool steps that follow it: the file it
// saved and copies of the blocks it wrote. The save command owns one.
struct TFirmwareOutput {
    std::string OutputFile; // the saved HEX file; "" when the last pass saved nothing
    std::string SummaryFile; // the ".txt" summary written beside it; "" when none was written
    std::vector<uint8_t> MainBlock; // 457 bytes after a successful write pass, else as before
    std::vector<uint8_t> ExtendedBlock; // 47 bytes after a successful write pass, else as before
    uint8_t SblPin { 0 }; // SBL pin code of the last pass; 0 when none
};

#endif
