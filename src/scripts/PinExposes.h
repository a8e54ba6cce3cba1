#ifndef BRENN_SCRIPTS_PINEXPOSES_H
#define BRENN_SCRIPTS_PINEXPOSES_H

#include "config/ConfigForm.h"
#include "scripts/ExposeData.h"

#include <cstdint>
#include <string>

// Appends one description line: endpoint in upper-case hex, access letter and
// marker, then "," + a when a or b is set and "," + b when b is set. Lines after
// the first are preceded by one CR. Never fails.
void AppendDescriptionItem(std::string& description, int endpoint, const std::string& access, const std::string& marker,
    const std::string& a, const std::string& b);

// Appends the line of engineering-unit row `unitRow` (1..19): marker = its symbol,
// A = `caption` or its caption, B = `unitText` or its symbol when shown. A row
// outside 1..19 appends nothing.
void AppendEngUnitItem(std::string& description, int endpoint, const std::string& access, int unitRow,
    const std::string& caption = "", const std::string& unitText = "");

/**
 * Runs the generator operations of one active pin row and appends its
 * description lines to data.Description. `value` is the role editor's value on
 * output rows (binary kind or light role), `text` its displayed text (or the PWM
 * caption for held-back channels), `linked` and `bind` the input GPIO extras.
 * Unknown type codes, models that are not found and parameters that are not
 * numbers add nothing or fall back to defaults; nothing is reported.
 */
void BuildPinExposes(TExposeData& data, const TConfigForm& form, uint8_t type, uint8_t endpoint, uint8_t value,
    const std::string& text, bool inputs, uint8_t linked, uint8_t bind);

#endif
