#include "config/StartupSettings.h"

#include "config/Tables.h"
#include "support/BigIniFile.h"
#include "support/FileUtils.h"
#include "support/LanguageLocale.h"
#include "support/StrUtils.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

std::string AppDir;
std::string IniFileName;
std::string TranslationFile;
std::string LanguageCode;

namespace {

// The file-name part of a path, extension kept.
std::string FileNamePart(const std::string& path)
{
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FolderWithSlash(const std::string& path)
{
    size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The path with the extension of its file name replaced (or added).
std::string ChangeFileExt(const std::string& path, const std::string& extension)
{
    size_t nameStart = path.find_last_of('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart)
        return path + extension;
    return path.substr(0, dot) + extension;
}

// The language menu writes these codes where the system names the language otherwise.
std::string MenuLanguageCode(const std::string& code)
{
    std::string upper = UpperCaseAscii(code);
    if (upper == "ES")
        return "SP";
    if (upper == "PT")
        return "BR";
    if (upper == "ZH")
        return "CN";
    return {};
}

uint8_t EditionFromProgramName(const std::string& programPath)
{
    std::string name = LowerCaseAscii(FileNamePart(programPath));
    for (uint8_t i = 2; i < EditionNames.size(); ++i) {
        std::string edition = LowerCaseAscii(std::string(EditionNames[i]));
        if (!edition.empty() && name.find(edition) != std::string::npos)
            return i;
    }
    return EditionRegular;
}

uint8_t EditionFromSwitches(const std::vector<std::string>& args)
{
    for (size_t p = 1; p < args.size(); ++p) {
        for (uint8_t i = 2; i < EditionNames.size(); ++i) {
            std::string edition = LowerCaseAscii(std::string(EditionNames[i]));
            if (!edition.empty() && args[p] == "/" + edition)
                return i;
        }
    }
    return EditionRegular;
}

} // namespace

TStartupSettings DecideStartupSettings(const TStartupEnvironment& env)
{
    TStartupSettings result;
    const std::vector<std::string>& args = env.Args;
    size_t paramCount = args.empty() ? 0 : args.size() - 1;

    result.Edition = EditionFromProgramName(args.empty() ? env.ProgramFile : args[0]);
    if (result.Edition == EditionRegular && paramCount >= 1)
        result.Edition = EditionFromSwitches(args);

    std::string settingsOverride;
    std::string language;
    if (paramCount >= 2) {
        size_t i = 1;
        while (i < paramCount) {
            if (args[i] == "-f") {
                settingsOverride = args[i + 1];
                i += 2;
            } else if (args[i] == "-l") {
                language = UpperCaseAscii(args[i + 1]);
                i += 2;
            } else {
                ++i;
            }
        }
    }

    result.AppDir = FolderWithSlash(env.ProgramFile);
    if (!settingsOverride.empty())
        result.IniFileName = settingsOverride;
    else if (result.Edition != EditionRegular)
        result.IniFileName = result.AppDir + "Brenn" + std::string(EditionNames[result.Edition]) + ".ini";
    else
        result.IniFileName = ChangeFileExt(env.ProgramFile, ".ini");

    const bool settingsExist = env.FileExists && env.FileExists(result.IniFileName);
    if (!settingsExist && env.OtherThanFile && env.OtherThanFile(result.IniFileName)) {
        result.RefusedSettingsFile = result.IniFileName;
        return result;
    }
    // A link is followed here, once: every later read and write-back uses the file it names,
    // so that saving replaces that file and the link keeps naming it.
    if (env.ResolveLink)
        result.IniFileName = env.ResolveLink(result.IniFileName);
    if (!settingsExist)
        return result;

    // A settings file that cannot be read, or any failure while choosing the language,
    // leaves the program untranslated without a message.
    try {
        // The settings file is read first, "-l" or not: when it cannot be read, no
        // language is chosen at all.
        std::string stored = env.ReadSetting ? env.ReadSetting(result.IniFileName, "Common", "Language") : "";
        if (language.empty())
            language = stored;
        if (language.empty())
            language = UpperCaseAscii(env.SystemLanguage);
        if (language.empty() || !env.FindFileNoCase)
            return result;
        // The code as given, then the language menu's code for it.
        const std::string codes[] { language, MenuLanguageCode(language) };
        auto languageFile = [&](const std::string& code) { return result.AppDir + "Brenn." + code + ".lng"; };
        for (const std::string& code : codes) {
            const std::string found = code.empty() ? std::string() : env.FindFileNoCase(languageFile(code));
            if (!found.empty()) {
                result.TranslationFile = found;
                result.LanguageCode = code;
                return result;
            }
        }
        for (const std::string& code : codes) {
            if (!code.empty() && env.OtherThanFile && env.OtherThanFile(languageFile(code))) {
                result.RefusedLanguageFile = languageFile(code);
                break;
            }
        }
    } catch (...) {
    }
    return result;
}

std::string FindFileNoCase(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_regular_file(path, ec))
        return path;
    fs::path wanted(path);
    fs::path folder = wanted.parent_path();
    std::string name = LowerCaseAscii(wanted.filename().string());
    if (name.empty())
        return {};
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (LowerCaseAscii(it->path().filename().string()) == name && it->is_regular_file(ec))
            matches.push_back((folder / it->path().filename()).string());
    }
    if (matches.empty())
        return {};
    // Several spellings of one name: take a fixed one, not the directory order.
    return *std::min_element(matches.begin(), matches.end());
}

TStartupEnvironment RealStartupEnvironment(const std::vector<std::string>& args)
{
    TStartupEnvironment env;
    env.Args = args;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        env.ProgramFile = exe.string();
    else if (!args.empty())
        env.ProgramFile = std::filesystem::absolute(args[0], ec).string();
    env.FileExists = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::is_regular_file(path, error);
    };
    env.OtherThanFile = [](const std::string& path) {
        std::error_code error;
        const auto status = std::filesystem::status(path, error);
        return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    };
    env.ResolveLink = ResolveChosenFile;
    env.FindFileNoCase = FindFileNoCase;
    env.ReadSetting = [](const std::string& iniFile, const std::string& section, const std::string& key) {
        TBigIniFile ini(iniFile);
        if (ini.LoadError())
            throw std::system_error(ini.LoadError(), iniFile);
        return ini.ReadText(section, key, "");
    };
    env.SystemLanguage = SystemLanguageName();
    return env;
}

TStartupSettings LoadStartupSettings(const TStartupEnvironment& env)
{
    TStartupSettings settings = DecideStartupSettings(env);
    CurrentEdition = settings.Edition;
    AppDir = settings.AppDir;
    IniFileName = settings.IniFileName;
    TranslationFile = settings.TranslationFile;
    LanguageCode = settings.LanguageCode;
    if (!TranslationFile.empty()) {
        try {
            ApplyLanguageLocale(TranslationFile);
        } catch (...) {
        }
    }
    return settings;
}

bool CheckOtaIndexMode(const std::vector<std::string>& args,
                       const std::function<bool(const std::string& path)>& fileExists, std::ostream& out)
{
    if (args.size() < 2 || LowerCaseAscii(args[1]) != "/ota_index")
        return false;
    std::string path = args.size() > 2 ? args[2] : std::string();
    if (!fileExists || !fileExists(path))
        out << "File not found: " << path << std::endl;
    return true;
}
