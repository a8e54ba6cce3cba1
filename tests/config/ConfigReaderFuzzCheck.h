#ifndef BRENN_TESTS_CONFIG_CONFIGREADERFUZZCHECK_H
#define BRENN_TESTS_CONFIG_CONFIGREADERFUZZCHECK_H

#include "config/ConfigReader.h"
#include "config/HexPatcher.h"

#include <string>
#include <string_view>
#include <vector>

// Reads the configuration out of firmware lines the way the read command does; returns what
// went wrong, empty when all is well. Shared by the unit test and the libFuzzer entry.
inline std::string CheckConfigReaderLines(const std::vector<std::string>& lines)
{
    TDeviceConfig record = TDeviceConfig::WithDefaults();
    TSblInfo sbl { 7, 7 };
    TExtendedConfig extended;
    extended.Bytes()[0] = 7;
    const bool found = ReadDeviceConfig(lines, record, &sbl, &extended);
    if (!found && record != TDeviceConfig())
        return "a file without a configuration left record bytes behind";
    if (sbl[0] > 1 || (sbl[0] == 0 && sbl[1] != 0))
        return "SBL information out of range";
    // The same lines read the same way again.
    TDeviceConfig again;
    TSblInfo sblAgain {};
    TExtendedConfig extendedAgain;
    if (ReadDeviceConfig(lines, again, &sblAgain, &extendedAgain) != found || again != record || sblAgain != sbl
        || extendedAgain != extended)
        return "reading twice gave two answers";
    return {};
}

// CheckConfigReaderLines over a whole HEX text.
inline std::string CheckConfigReaderInput(std::string_view text)
{
    return CheckConfigReaderLines(HexSplitLines(text));
}

#endif
