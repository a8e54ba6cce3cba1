#ifndef BRENN_TESTS_CONFIG_CONFIGREADERFUZZCHECK_H
#define BRENN_TESTS_CONFIG_CONFIGREADERFUZZCHECK_H

#include "config/ConfigReader.h"
#include "config/FirmwareBlocks.h"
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
    // Patching either succeeds and reads back, or leaves every line as it was.
    TDeviceConfig wanted = TDeviceConfig::WithDefaults();
    wanted.SetU8(TDeviceConfig::ChipByte, 0x5A);
    std::vector<std::string> patched = lines;
    THexPatchError error = THexPatchError::None;
    if (HexPatchBlock(patched, MarkerMainStart, MarkerMainEnd, MakeMainBlock(wanted), &error)) {
        TDeviceConfig back;
        if (!ReadDeviceConfig(patched, back) || back != wanted)
            return "a patched record does not read back";
        if (patched.size() != lines.size())
            return "patching changed the number of lines";
    } else if (patched != lines || error == THexPatchError::None) {
        return "a failed patch changed the lines or gave no reason";
    }
    patched = lines;
    if (!HexPatchSblPin(patched, 0x8A) && patched != lines)
        return "a failed SBL patch changed the lines";
    return {};
}

// CheckConfigReaderLines over a whole HEX text; the text read whole, as the read
// command reads a file, must give what its lines give, and a block patched into it
// must give the lines' patched file, and so must the SBL activated in it.
inline std::string CheckConfigReaderInput(std::string_view text)
{
    const std::vector<std::string> lines = HexSplitLines(text);
    std::string problem = CheckConfigReaderLines(lines);
    if (!problem.empty())
        return problem;
    TDeviceConfig fromLines;
    TSblInfo sblLines {};
    TExtendedConfig extendedLines;
    const bool foundLines = ReadDeviceConfig(lines, fromLines, &sblLines, &extendedLines);
    const THexText whole { std::string(text) };
    TDeviceConfig fromText;
    TSblInfo sblText {};
    TExtendedConfig extendedText;
    if (ReadDeviceConfig(whole, fromText, &sblText, &extendedText) != foundLines || fromText != fromLines
        || sblText != sblLines || extendedText != extendedLines)
        return "the text read whole differs from its lines";
    TDeviceConfig wanted = TDeviceConfig::WithDefaults();
    wanted.SetU8(TDeviceConfig::ChipByte, 0x3C);
    std::vector<std::string> patched = lines;
    THexText patchedText { std::string(text) };
    const bool ok = HexPatchBlock(patched, MarkerMainStart, MarkerMainEnd, MakeMainBlock(wanted));
    if (patchedText.PatchBlock(MarkerMainStart, MarkerMainEnd, MakeMainBlock(wanted)) != ok)
        return "the text read whole patches otherwise than its lines";
    std::string spare;
    if (patchedText.SaveText(spare) != HexJoinLines(patched))
        return "the text read whole saves otherwise than its patched lines";
    std::vector<std::string> activatedLines = lines;
    std::string activatedText(text);
    const bool activated = HexPatchSblPin(activatedLines, 0x8A);
    if (HexPatchSblPin(activatedText, 0x8A) != activated || HexSplitLines(activatedText) != activatedLines)
        return "the text read whole activates the SBL otherwise than its lines";
    return {};
}

#endif
