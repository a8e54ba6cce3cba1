#ifndef BRENN_SCRIPTS_EXPORTWALK_H
#define BRENN_SCRIPTS_EXPORTWALK_H

#include "config/CaptionText.h"
#include "config/ConfigForm.h"
#include "scripts/CustomExposePrepare.h"
#include "scripts/ExposeData.h"

#include <string>
#include <vector>

class TZ2MExposePrepare;

// The pin walks of the three exports: rows 1..16 (inputs false) or 17..32
// (inputs true), each active row handed to the generator. `msg` gives the texts
// of "SensPWM", "TxtOn" and "TxtOff" (the caption of held-back PWM channels and
// of LED on/off switches); a missing key gives "".

// True for the light channel types 25, 26 and 40.
bool IsLightChannelType(uint8_t type);

// Of editors 1..7 of `row`, the first with help context 99 (the Role editor):
// `text` its displayed text, `value` its value text; both "" when there is none.
void GetRoleEditorValue(const TConfigForm& form, int row, std::string& text, std::string& value);

// Emits the held-back light channels: Red+Green+Blue as one colour light on the
// Red endpoint, else White+White (warm) as one colour-temperature light, else
// each channel as its own row with the PWM caption. Then all channels are empty.
void FlushLightChannels(TExposeData& data, const TConfigForm& form, const TMsgLookup& msg);

// Keypad edition bookkeeping of one output row (see AddKeypadInputs).
void CollectKeypadKeys(TExposeData& data, const TConfigForm& form, bool inputs, uint8_t type, int endpoint);
// Adds a button input on every endpoint 16..32 whose bit is set in data.KeypadMask.
void AddKeypadInputs(TExposeData& data, bool inputs);

// The walks of each host; data.Generator must be set. Never fails.
void BuildZ2MPins(TExposeData& data, const TConfigForm& form, bool inputs, const TMsgLookup& msg);
void BuildZhaPins(TExposeData& data, const TConfigForm& form, bool inputs, const TMsgLookup& msg);
void BuildDeconzPins(TExposeData& data, const TConfigForm& form, bool inputs, const TMsgLookup& msg);

// Starts the device on `g` and runs the Zigbee2MQTT walk over the output rows, then the
// input rows, with `data` feeding `g`. Never fails.
void WalkZ2MDevice(TZ2MExposePrepare& g, TExposeData& data, const TConfigForm& form, const TMsgLookup& msg);

// Each non-empty line followed by ","; items separated by `indent` + the line
// end (multiline, CR LF after every item) or one blank. Empty list gives "".
std::string JoinList(const std::vector<std::string>& list, const std::string& indent, bool multiline);

// The description lines the firmware build stores: the Zigbee2MQTT walk over
// rows 1..32 without any template or file. Empty when no row is active.
std::vector<std::string> Z2MDescriptionLines(
    const TConfigForm& form, const TExposeContext& context, const TMsgLookup& msg);

#endif
