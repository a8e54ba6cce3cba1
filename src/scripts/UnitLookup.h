#ifndef BRENN_SCRIPTS_UNITLOOKUP_H
#define BRENN_SCRIPTS_UNITLOOKUP_H

#include "config/Tables.h"

#include <cstdint>
#include <span>
#include <string>

// Looks for the model id `model` (the low byte of Code) among entries 0..lastIndex
// of `table`, stopping at an entry with an empty name. On success `info` is the
// entry and the result true; otherwise `info` gets model byte 0xFF (Code 0xFF)
// and the result is false.
bool FindExtSensorInfo(std::span<const TExtSensorInfo> table, int lastIndex, int model, TExtSensorInfo& info);

// Caption of the first engineering unit whose unit code is `code`; `fallback` when none has it.
std::string EngUnitCaption(int code, const std::string& fallback);

// Symbol of the first engineering unit whose unit code is `code`, when its symbol
// is shown; `fallback` when it is not or no unit has that code.
std::string EngUnitSymbol(int code, const std::string& fallback);

#endif
