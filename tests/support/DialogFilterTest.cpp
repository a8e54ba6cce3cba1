/*
 * Table-driven tests of the file dialog filter helpers. Pairs are a flat list of alternating
 * description and mask. Each build case checks the pipe-separated filter and the Qt filter made
 * from those pairs. Each choose case checks the 1-based filter index and default extension that
 * the dialog and the filename edit get.
 */
#include "support/DialogFilter.h"

#include <gtest/gtest.h>

namespace
{

using TPairs = std::vector<std::string>;

const TPairs kHexBin = { "HEX files", "hex", "Binary files", "bin" };

struct TBuildCase {
    const char* name;
    TPairs pairs;
    const char* filter;
    const char* qtFilter;
};

const TBuildCase kBuildCases[] = {
    { "one pair", { "HEX files", "hex" }, "HEX files (*.hex)|*.hex", "HEX files (*.hex)" },
    { "two pairs", kHexBin, "HEX files (*.hex)|*.hex|Binary files (*.bin)|*.bin",
        "HEX files (*.hex);;Binary files (*.bin)" },
    { "patterns kept", { "Firmware", "*.hex;*.bin" }, "Firmware (*.hex;*.bin)|*.hex;*.bin", "Firmware (*.hex *.bin)" },
    { "unpaired description ignored", { "HEX files", "hex", "Orphan" }, "HEX files (*.hex)|*.hex",
        "HEX files (*.hex)" },
    { "no pairs", {}, "", "" },
    { "only a description", { "Orphan" }, "", "" },
    { "all files", { "All files", "*.*" }, "All files (*.*)|*.*", "All files (*.*)" },
};

TEST(DialogFilter, Build)
{
    for (const auto& c : kBuildCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildDialogFilter(c.pairs), c.filter);
        EXPECT_EQ(BuildQtDialogFilter(c.pairs), c.qtFilter);
        // One Qt name filter per complete pair; the integer division drops an unpaired trailing
        // description, so three entries give one filter.
        EXPECT_EQ(BuildQtNameFilters(c.pairs).size(), c.pairs.size() / 2);
    }
}

struct TChooseCase {
    const char* name;
    TPairs pairs;
    int askedIndex;
    int index;
    std::optional<std::string> dialogExt;
    std::optional<std::string> editExt;
};

// Asked indexes outside 1..pair count fall back to 1, and no pairs give no extension. The edit
// takes the first extension of a multi-pattern mask without its "*.", while the dialog keeps the
// mask as written.
const TChooseCase kChooseCases[] = {
    { "first pair", kHexBin, 1, 1, "hex", "hex" },
    { "second pair", kHexBin, 2, 2, "bin", "bin" },
    { "index beyond the pairs", kHexBin, 3, 1, "hex", "hex" },
    { "index zero", kHexBin, 0, 1, "hex", "hex" },
    { "negative index", kHexBin, -4, 1, "hex", "hex" },
    { "no pairs", {}, 2, 1, std::nullopt, std::nullopt },
    { "patterns: edit takes the first extension", { "Firmware", "*.hex;*.bin" }, 1, 1, "*.hex;*.bin", "hex" },
    { "empty mask leaves the edit's extension", { "Anything", "" }, 1, 1, "", std::nullopt },
    { "ota file", { "OTA binary files", "zigbee" }, 1, 1, "zigbee", "zigbee" },
};

TEST(DialogFilter, Choose)
{
    for (const auto& c : kChooseCases) {
        SCOPED_TRACE(c.name);
        TDialogFilterChoice dialog = ChooseDialogFilter(c.pairs, c.askedIndex);
        EXPECT_EQ(dialog.FilterIndex, c.index);
        EXPECT_EQ(dialog.DefaultExt, c.dialogExt);
        // The choice carries the same strings the build functions make, so it is checked against
        // them rather than fixed text.
        EXPECT_EQ(dialog.Filter, BuildDialogFilter(c.pairs));
        EXPECT_EQ(dialog.QtNameFilters, BuildQtNameFilters(c.pairs));
        TDialogFilterChoice edit = ChooseFilenameEditFilter(c.pairs, c.askedIndex);
        EXPECT_EQ(edit.FilterIndex, c.index);
        EXPECT_EQ(edit.DefaultExt, c.editExt);
    }
}

} // namespace
