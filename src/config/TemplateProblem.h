#ifndef BRENN_CONFIG_TEMPLATEPROBLEM_H
#define BRENN_CONFIG_TEMPLATEPROBLEM_H

#include "config/CaptionText.h"
#include "config/HexPatcher.h"

#include <string>
#include <string_view>

// The marked block of a firmware template that could not be written, and why.
struct TTemplateFault {
    std::string_view Start; // 9-character markers
    std::string_view End;
    THexPatchError Error { THexPatchError::None };
};

// What is wrong with the firmware template `text` when `fault` could not be written, in
// the interface language: the template is empty, or one of its lines (the first, by
// number) is not an Intel HEX record, or else the block's own problem (no such marked
// area, too small, damaged). Looked at only after a failure, so a template that works is
// never checked line by line. Never fails.
std::string TemplateProblemText(std::string_view text, const TTemplateFault& fault, const TMsgLookup& msg);

#endif
