#ifndef BRENN_SUPPORT_DIALOGFILTER_H
#define BRENN_SUPPORT_DIALOGFILTER_H

#include <optional>
#include <string>
#include <vector>

// File-dialog filters built from pairs: description, mask, description, mask, ...
// A mask is a bare extension ("hex") or patterns ("*.hex;*.ihx"). The descriptions
// are texts the caller took from the message table ("TxtHex" gives "HEX files").

// What a file dialog gets: the filter in both spellings, the 1-based filter index
// and the default extension.
struct TDialogFilterChoice {
    std::string Filter; // "HEX files (*.hex)|*.hex|Binary files (*.bin)|*.bin"
    std::vector<std::string> QtNameFilters; // {"HEX files (*.hex)", "Binary files (*.bin)"}
    int FilterIndex { 1 };
    std::optional<std::string> DefaultExt; // nullopt: leave the dialog's default extension as it is
};

// "description (mask)|mask" per complete pair, joined by "|"; a mask without "*." is
// written as "*." + mask. A trailing description without its mask is ignored.
// Never fails; no pairs give "".
std::string BuildDialogFilter(const std::vector<std::string>& pairs);

// The same pairs as Qt name filters, "description (patterns)" with the patterns
// separated by spaces. Never fails; no pairs give an empty list.
std::vector<std::string> BuildQtNameFilters(const std::vector<std::string>& pairs);

// The Qt name filters joined by ";;", the form QFileDialog takes as one string.
std::string BuildQtDialogFilter(const std::vector<std::string>& pairs);

// For a file dialog: the pair `filterIndex` (1-based) when it exists, with that pair's
// mask as given as the default extension; otherwise index 1 and the first pair's mask
// (no default extension when there are no pairs).
TDialogFilterChoice ChooseDialogFilter(const std::vector<std::string>& pairs, int filterIndex);

// For a file-name edit: as ChooseDialogFilter, but the default extension is taken out
// of the chosen mask: from "*.hex;*.ihx" the text after the "." of its first
// ";"-separated part ("hex"); a mask without "*." as it is; an empty mask leaves the
// default extension unchanged (nullopt).
TDialogFilterChoice ChooseFilenameEditFilter(const std::vector<std::string>& pairs, int filterIndex);

#endif
