#ifndef BRENN_CONFIG_VALIDATIONRULES_H
#define BRENN_CONFIG_VALIDATIONRULES_H

#include "config/ConfigWindow.h"
#include "config/Tables.h"

#include <string>
#include <string_view>

// The rules that check a pin row against the chip's limits and the other rows.
// Rows are 0 (status LED), 1..16 (outputs) and 17..32 (inputs); the pseudo rows
// -1, -2 and -3 stand for the PA, SBL and OTA flash pin groups. Every rule reports
// through ReportConfigIssue; every rule but CheckPinInUse does nothing while
// settings load, and every rule of one row but CheckPinInUse nothing for a row
// without a type combo. A rule that refuses a choice
// (clears a type or a pin) also clears what the settings store keeps for it and
// rebuilds the row's editors, without validating again.

// The limits row of the window's board: the 16-channel copy for a regular-edition
// 16-channel device, else the constant table; row 0 for an unknown chip index.
const TChipLimits& FormChipLimits(const TConfigForm& form);

// "[P00][P01]" -> "P00, P01"; other texts ("*", "") unchanged but for the brackets.
std::string FormatPinList(std::string_view list);

// Whether "[" + name + "]" is in the list; an empty list holds nothing, "*" holds
// every pin unless starMeansNo.
bool PinInList(const std::string& name, std::string_view list, bool starMeansNo);

/**
 * Reports one issue of a row: the text is the row's enable-box caption (or the pin
 * group's caption for a pseudo row, "???" for other negative rows) + ": " + message.
 * Nothing is reported for a row whose enable box is not visible.
 */
void ReportConfigIssue(TConfigWindow& window, int row, const std::string& message, bool isWarning);

// Each rule checks one row and reports what it finds; none fails.
void CheckAdcPins(TConfigWindow& window, int row);
void CheckPwmPins(TConfigWindow& window, int row);
void CheckUartPins(TConfigWindow& window, int row);
void CheckPowerEnable(TConfigWindow& window, int row);
void CheckSdaFirst(TConfigWindow& window, int row);
void CheckSensorLimit(TConfigWindow& window, int row);
void CheckCC2530Support(TConfigWindow& window, int row);
void CheckPortPullModes(TConfigWindow& window, int row);

/**
 * On a CC2530 board, refuses a model or mode of parameter 2 that only the CC26xx
 * firmware has (the list then shows nothing). Such a choice made on a CC26xx board
 * survives a change to a CC2530 board, so the build runs this for every row. Not part
 * of ValidateRow: while a row's type changes, its editors still belong to the old type.
 */
void CheckCC2530Models(TConfigWindow& window, int row);

// Runs CheckAdcPins, CheckPwmPins, CheckUartPins, CheckPowerEnable, CheckSdaFirst,
// CheckSensorLimit and CheckCC2530Support for the row, in that order.
void ValidateRow(TConfigWindow& window, int row);

/**
 * Reports every other checked row (0..32) whose pin combo shows `pinName`, unless
 * both may share it (the same shared-bus type, GPIO rows on one virtual pin, two I2C
 * or two UART types). Pseudo rows and GPIO input rows get warnings, other rows
 * errors; after an error the pin combo `combo` loses its selection and its stored
 * pin name, unless settings are loading. Runs while loading too; an empty pin name
 * reports nothing.
 */
void CheckPinInUse(TConfigWindow& window, const std::string& combo, const std::string& pinName, int row);

/**
 * Reports every row (0..32), the SBL pin and each external flash pin whose pin, as the build
 * takes it, the power amplifier's control drives too (IsPaControlPin): "MsgPinPaErr" with the
 * pin and what else uses it, the caption of the amplifier combo that holds it, else of the
 * amplifier group. Errors, like picking such a pin; nothing while settings load.
 */
void CheckPaControlPins(TConfigWindow& window);

/**
 * Reports every checked row that the build leaves out for want of a pin (none chosen, or the
 * board's pin list lacks it): the status LED and the output and input rows of the device's
 * channels. Warnings; nothing while settings load.
 */
void CheckRowsWithoutPin(TConfigWindow& window);

/**
 * Reports every parameter of the output rows the build takes whose value its field in the
 * record cannot hold: "MsgParamRange" with the editor's caption, the value and the range the
 * field holds; a text longer than its fields: "MsgTextCut" with the caption, the text, the bytes
 * the fields hold and what the firmware gets. Warnings: the build writes the nearest value the
 * field holds, and the start of a text, instead. The rows
 * are encoded into scratch slots; the window keeps its display picture. Nothing while settings
 * load.
 */
void CheckParamRanges(TConfigWindow& window);

/**
 * Reports each identity text the build writes (manufacturer name, model ID, location) that
 * holds characters the record's single-byte text cannot: "MsgTextChars" with the text the
 * firmware gets. Warnings; nothing while settings load.
 */
void CheckIdentityTexts(TConfigWindow& window);

// Whether the pin usually drives the board's power amplifier: in the chip's PA pin
// list ("*" counts as none), or on a high-gain PA chip one of the two pins the firmware
// gets for the amplifier (GetPaPinCode: a PA combo's pin, else its default). False for
// an unknown chip index.
bool IsPaControlPin(const TConfigForm& form, int chipIndex, const std::string& pinName);

#endif
