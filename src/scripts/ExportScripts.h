#ifndef BRENN_SCRIPTS_EXPORTSCRIPTS_H
#define BRENN_SCRIPTS_EXPORTSCRIPTS_H

#include "config/CaptionText.h"
#include "config/ConfigForm.h"
#include "scripts/CustomExposePrepare.h"

#include <optional>
#include <string>

// The assembly behind the three export commands: the window asks for the file,
// then calls one of the Build*Script functions and SaveScriptFile. User text
// (model ID, manufacturer, description, icon) is escaped for the host language;
// all placeholders of a template are filled in one pass, so inserted text is
// never scanned for placeholders again.

// The neutral description used when the user gives none.
inline constexpr const char* DefaultScriptDescription = "Zigbee device configured with Brenn";

// The generator context from the window: chip, device type, the item indices of
// the four external-flash pin combos (MOSI, MISO, CLK, CS), the "disable
// reporting configuration" box and `edition`. Never fails.
TExposeContext ExposeContextFromForm(const TConfigForm& form, uint8_t edition);

// True when the model ID may not be used for a script: its box is unchecked or
// the text is exactly the firmware's own "zorv.switch". Never fails.
bool IsModelIdRefused(const TConfigForm& form);

// The proposed file name (without folder) for a model ID: strict (Python) drops
// " ' * + / : ; < = > ? [ \ ] | and turns ~ ` ! # = @ $ % ^ & . , into "_";
// otherwise only " * / : < > ? \ | are dropped. A reserved device name gets "_" in
// front. Never fails.
std::string ConverterFileName(const std::string& modelId, const std::string& extension, bool strict);

// Zigbee2MQTT converter from `templateFolder` + "zorv_exposes.js".
// @return the error {"MsgJsErr", "MsgTplMissing", path} when that file is missing
//         or unreadable; `text` is then untouched.
std::optional<TScriptError> BuildZ2MScript(const TConfigForm& form, const TExposeContext& context,
    const std::string& templateFolder, const TMsgLookup& msg, std::string& text);

// ZHA quirk from the template folder; errors as for BuildZ2MScript when the device
// template "zorv_device.py" is missing or a template cannot be read.
std::optional<TScriptError> BuildZhaScript(const TConfigForm& form, const TExposeContext& context,
    const std::string& templateFolder, const TMsgLookup& msg, std::string& text);

// deCONZ device description file; errors as for BuildZhaScript ("zorv_device.json").
std::optional<TScriptError> BuildDeconzScript(const TConfigForm& form, const TExposeContext& context,
    const std::string& templateFolder, const TMsgLookup& msg, std::string& text);

// Writes the script through a temporary file in the same folder. `path` is the chosen
// file with a link there already followed (ResolveChosenFile), so the link stays.
// @return {"MsgJsErr", reason key, path, reason} when it cannot be written: a read-only
//         file ("MsgFileReadOnly") or one that is not a regular file ("MsgNotRegularFile")
//         is refused, anything else carries the system's reason; the old file stays.
std::optional<TScriptError> SaveScriptFile(const std::string& path, const std::string& text);

#endif
