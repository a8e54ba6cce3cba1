#ifndef BRENN_CONFIG_APPLYCONFIG_H
#define BRENN_CONFIG_APPLYCONFIG_H

#include "config/ConfigReader.h"
#include "config/ConfigWindow.h"
#include "config/DeviceConfig.h"
#include "config/ExtendedConfig.h"

#include <cstdint>
#include <string>

// Puts a configuration record back into the window: the inverse of the firmware
// build. Controls that lack the wanted item fall back to their first item (type,
// pull, device type, bind command) or to no selection (pins).

// The row's enable box := bit 7 of the code; when on, its pin combo selects the
// code's pin (none: no selection), else nothing; the combo's Hint := its text.
// Always returns true.
bool SetPinRow(TConfigForm& form, int row, uint8_t pinCode);

/**
 * The parameters of output rows 1..16: each row's editors are rebuilt for its type,
 * then the type's hand decoder, descriptor or the default decoder fills them, and
 * the link byte reaches the Role editor. Throws EParamEncodingError on a descriptor-table fault.
 */
void ApplyPinConfig(TConfigWindow& window, const TDeviceConfig& record);

/**
 * Sets every control of the window from a record: identity, key, date-code box,
 * device type, board and PA pins, options, LED row, output and input rows,
 * parameters, SBL (when given) and external flash pins (when given). The window's
 * updates are suspended for the run and resumed also after an error. The date-code
 * box is checked only for a stored date that differs from both the default date and
 * the version text a build would store, so an unchanged configuration reads back
 * unchanged. Throws EParamEncodingError on a descriptor-table fault.
 */
void ApplyConfigToForm(
    TConfigWindow& window, const TDeviceConfig& record, const TSblInfo* sbl, const TExtendedConfig* extended);

// The record of the reset command: zeros, the identity defaults at 81..162 and a
// report interval of 60. Never fails.
TDeviceConfig DefaultResetRecord();

/**
 * Resets the window and applies a configuration read from a firmware file, with the
 * validation collecting (as while settings load): no box appears in between, no pin
 * is refused, and the notes collected are shown once at the end.
 * Throws EParamEncodingError on a descriptor-table fault (the flags are restored).
 */
void ApplyReadConfig(
    TConfigWindow& window, const TDeviceConfig& record, const TSblInfo& sbl, const TExtendedConfig& extended);

#endif
