#ifndef BRENN_TESTS_SUPPORT_BIGINIFILEFUZZCHECK_H
#define BRENN_TESTS_SUPPORT_BIGINIFILEFUZZCHECK_H

#include "support/BigIniFile.h"

#include <string>
#include <string_view>
#include <vector>

// Feeds one input through parsing and every read path; returns what went wrong, empty when all
// is well. Shared by the unit test and the libFuzzer entry.
inline std::string CheckIniInput(std::string_view input)
{
    TBigIniFile ini = TBigIniFile::Parse(input);
    std::vector<std::string> sections;
    ini.ReadSections(sections);
    for (const auto& section : sections) {
        std::vector<std::string> names;
        ini.ReadSection(section, names);
        for (const auto& name : names) {
            ini.ReadString(section, name, "");
            ini.ReadInteger(section, name, 0);
            ini.ReadBool(section, name, false);
            ini.ReadFloat(section, name, 0);
            ini.ReadDateTime(section, name, 0);
            std::vector<uint8_t> bytes;
            ini.ReadBinaryData(section, name, bytes);
            if (!ini.ValueExists(section, name))
                return "listed name not found: " + name;
        }
    }
    // What a write-back would write reads back to the same text.
    std::string text = ini.GetText();
    if (TBigIniFile::Parse(text).GetText() != text)
        return "written text does not read back the same";
    if (ini.Modified())
        return "reading changed the engine";
    return {};
}

#endif
