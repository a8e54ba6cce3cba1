#ifndef BRENN_CONFIG_STARTUPSETTINGS_H
#define BRENN_CONFIG_STARTUPSETTINGS_H

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Process-wide values fixed once at start-up, before any window exists; nothing
// changes them later. (The edition, CurrentEdition, lives in config/Tables.h.)
// The program's folder with a trailing "/".
extern std::string AppDir;
// The settings INI file.
extern std::string IniFileName;
// The chosen language file, or empty.
extern std::string TranslationFile;
// The language code that chose TranslationFile, or empty.
extern std::string LanguageCode;

// What start-up looks at: the command line, the program file, the file system, the
// settings file and the system language.
struct TStartupEnvironment {
    // The command line; [0] is the program as it was started (its name may carry the edition).
    std::vector<std::string> Args;
    // Full path of the running program file.
    std::string ProgramFile;
    // Whether a regular file (not a folder) exists at the path.
    std::function<bool(const std::string& path)> FileExists;
    // Whether something other than a regular file (a folder, a pipe, a device) is at the path.
    std::function<bool(const std::string& path)> OtherThanFile;
    // The existing regular file whose path equals `path` with the file name compared
    // ignoring ASCII letter case; "" when none.
    std::function<std::string(const std::string& path)> FindFileNoCase;
    // The value of `key` in `section` of the INI file `iniFile`; throws when the file
    // exists but cannot be read.
    std::function<std::string(const std::string& iniFile, const std::string& section, const std::string& key)>
        ReadSetting;
    // The system's language as an ISO 639 name ("de"), any letter case.
    std::string SystemLanguage;
};

// The start-up decisions.
struct TStartupSettings {
    uint8_t Edition{1};
    std::string AppDir;
    std::string IniFileName;
    std::string TranslationFile;
    std::string LanguageCode;
    // The settings file, when something other than a regular file is in its place: the program
    // cannot use it (opening a pipe would wait for a writer for ever).
    std::string RefusedSettingsFile;
    // The language file that would have been chosen, when it is not a regular file.
    std::string RefusedLanguageFile;
};

// Edition, settings file and language file from the environment. Never throws: a
// settings file that cannot be read leaves the program untranslated.
TStartupSettings DecideStartupSettings(const TStartupEnvironment& env);

// The environment of this process: `args` as given, the real file system, the INI engine
// and the system language. Never fails.
TStartupEnvironment RealStartupEnvironment(const std::vector<std::string>& args);

// The existing regular file at `path`, or one whose file name differs only in ASCII
// letter case (the language files were named on a file system that ignores case);
// "" when none.
std::string FindFileNoCase(const std::string& path);

// Decides the start-up settings, stores them in the globals (and CurrentEdition) and
// makes the chosen language file's locale the process locale; returns the decisions. Never throws.
TStartupSettings LoadStartupSettings(const TStartupEnvironment& env);

// True when the first parameter is "/ota_index" (any letter case): then writes
// "File not found: " and the second parameter to `out` when no regular file exists there.
// False, writing nothing, otherwise.
bool CheckOtaIndexMode(const std::vector<std::string>& args,
                       const std::function<bool(const std::string& path)>& fileExists, std::ostream& out);

#endif
