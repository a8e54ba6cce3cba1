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

// What keeps the firmware template `text` from being used at all, in the interface
// language, naming the line where it can: it is empty, a line is not an Intel HEX record,
// has a wrong checksum, an unknown record type or a length that does not fit its type,
// follows the end-of-file record, sets an address an earlier line set to another value,
// or there is no end-of-file record. "" when the whole text is sound.
std::string TemplateTextProblem(std::string_view text, const TMsgLookup& msg);

// What is wrong with the marked area of the sound template `hex` when `fault` is the last
// block it could not write, in the interface language: no such marked area, too small,
// records that do not follow on in address, damaged. Never fails.
std::string TemplateProblemText(const THexText& hex, const TTemplateFault& fault, const TMsgLookup& msg);

// What keeps a CC26xx template from making a whole firmware for the chip: data at or
// above the first address of the bootloader's flash page (inside that page, or beyond
// the flash), or an image header whose end address (when the image tool would use it)
// leaves a marked area out of the image. "" when neither, and for a CC2530 chip.
std::string Cc26xxTemplateProblem(const THexText& hex, int chipIndex, const TMsgLookup& msg);

#endif
