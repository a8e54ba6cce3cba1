#ifndef BRENN_APP_SETTINGSSTORE_H
#define BRENN_APP_SETTINGSSTORE_H

#include "config/CaptionText.h"

#include <cstdint>
#include <span>
#include <string>
#include <system_error>

// File rewrites around the settings of the main window.

// Removes the old key prefixes "Statechk", "Linkchk", "Switchchk", "Holdchk",
// "Doublechk" and "Tripplechk" (exact case, at most one per line) from the lines of
// an INI file. Returns true when the file was rewritten; a missing, unreadable or
// unwritable file is left as it is (false).
bool MigrateIniKeys(const std::string& path);

// Removes from a saved settings file every item saved without a value (nothing after
// its first "="; a value itself may end in "=") and, for a preset file, the window
// position, size and language lines. Returns true when the file was rewritten;
// failures leave it as it is (false).
bool CleanSavedIni(const std::string& path, bool presets);

// `storeError` (the persistence store's LastError) without its "... <file>: " lead: the reason
// to show beside `file` for settings not loaded or saved there.
std::string SettingsFailureReason(const std::string& file, const std::string& storeError);

// The reason to show for a failed save of settings at `file`: ReplaceRefusalText when it gives
// one, else SettingsFailureReason.
std::string SettingsSaveFailure(const std::string& file, const std::string& storeError, const TMsgLookup& msg);

// 16 bytes as 32 upper-case hexadecimal digits in byte order. Never fails.
std::string LinkKeyToHex(std::span<const uint8_t, 16> key);

#endif
