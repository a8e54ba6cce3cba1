#ifndef BRENN_SUPPORT_REGITEMLINE_H
#define BRENN_SUPPORT_REGITEMLINE_H

#include <optional>
#include <string>

// One line of a persistence item list: "component.Property,Sub\Path\Key".
struct TRegItemLine {
    std::string Path; // "comboBoard.ItemIndex"
    std::string ValueName; // "Expert\SBL\Pin" after backslash clean-up
    std::string SubPath; // "Expert\SBL"
    std::string Key; // "Pin"
};

// Parses an item line; nullopt for blank and ";" comment lines and for lines with an empty path,
// an empty value name or no key after the value name's last "\".
std::optional<TRegItemLine> ParseRegItemLine(const std::string& line);

// INI section of an item with the given sub-path under `prefix` ("Common" for items without a
// sub-path unless the prefix ends in a separator). Never fails.
std::string RegIniSectionName(const std::string& prefix, const std::string& subPath);

// Name of the cross-process lock of an INI file: ASCII lower-cased, every character other than
// 0-9 and a-z replaced by "_". Never fails.
std::string RegIniLockName(const std::string& iniFile);

#endif
