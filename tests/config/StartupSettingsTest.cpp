#include "config/StartupSettings.h"
#include "config/Tables.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sstream>
#include <stdexcept>

namespace {

const std::string Dir = "/opt/brenn/";

// An in-memory file system: the files that exist and the Language value of each
// settings file ("!" makes reading it fail).
struct TFakeWorld {
    TFakeWorld(std::set<std::string> files = {}, std::string stored = "", std::string system = "en")
        : Files(std::move(files)), StoredLanguage(std::move(stored)), SystemLanguage(std::move(system))
    {
    }
    std::set<std::string> Files;
    std::string StoredLanguage;
    std::string SystemLanguage;
};

TStartupEnvironment MakeEnv(const std::vector<std::string>& args, const TFakeWorld& world,
                            const std::string& programFile = Dir + "Brenn")
{
    TStartupEnvironment env;
    env.Args = args;
    env.ProgramFile = programFile;
    env.FileExists = [files = world.Files](const std::string& path) { return files.count(path) > 0; };
    env.FindFileNoCase = [files = world.Files](const std::string& path) {
        auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
            return s;
        };
        for (const auto& f : files) {
            if (lower(f) == lower(path))
                return f;
        }
        return std::string();
    };
    env.ReadSetting = [stored = world.StoredLanguage](const std::string&, const std::string& section,
                                                      const std::string& key) -> std::string {
        if (stored == "!")
            throw std::runtime_error("unreadable");
        return (section == "Common" && key == "Language") ? stored : "";
    };
    env.SystemLanguage = world.SystemLanguage;
    return env;
}

struct TCase {
    const char* Name;
    std::vector<std::string> Args;
    TFakeWorld World;
    uint8_t Edition;
    std::string Ini;
    std::string Translation;
    std::string Code;
};

TEST(StartupSettings, Decisions)
{
    const std::string ini = Dir + "Brenn.ini";
    const std::string flowerIni = Dir + "BrennFlower.ini";
    const TCase cases[] = {
        {"plain start", {Dir + "Brenn"}, {{}, "", "en"}, 1, ini, "", ""},
        {"name with led", {"/usr/bin/brennled"}, {}, 2, Dir + "BrennLED.ini", "", ""},
        {"name with LED in capitals, switch ignored", {"/x/BRENNLED", "/keypad"}, {}, 2, Dir + "BrennLED.ini", "", ""},
        {"name with Flower", {"./BrennFlower"}, {}, 3, flowerIni, "", ""},
        {"led wins over flower", {"flowerled-brenn"}, {}, 2, Dir + "BrennLED.ini", "", ""},
        {"keypad name", {"Brenn-keypad.bin"}, {}, 4, Dir + "BrennKeypad.ini", "", ""},
        {"switch /led", {"Brenn", "x", "/led"}, {}, 2, Dir + "BrennLED.ini", "", ""},
        {"switch /LED does not match", {"Brenn", "/LED"}, {}, 1, ini, "", ""},
        {"switch /Flower does not match", {"Brenn", "/Flower"}, {}, 1, ini, "", ""},
        {"first switch wins", {"Brenn", "/flower", "/led"}, {}, 3, flowerIni, "", ""},
        {"-f uses the path as given", {"Brenn", "-f", "my.ini"}, {}, 1, "my.ini", "", ""},
        {"-f given twice uses the second", {"Brenn", "-f", "a.ini", "-f", "b.ini"}, {}, 1, "b.ini", "", ""},
        {"-f as last argument is ignored", {"Brenn", "/led", "-f"}, {}, 2, Dir + "BrennLED.ini", "", ""},
        {"-f beats the edition file", {"Brenn", "/flower", "-f", "c.ini"}, {}, 3, "c.ini", "", ""},
        {"-l without settings file gives no language",
         {"Brenn", "-l", "de"}, {{Dir + "Brenn.DE.lng"}}, 1, ini, "", ""},
        {"-l with settings and language file", {"Brenn", "-l", "de"}, {{ini, Dir + "Brenn.DE.lng"}, "FR"}, 1, ini,
         Dir + "Brenn.DE.lng", "DE"},
        {"-l repeated uses the last", {"Brenn", "-l", "de", "-l", "fr"},
         {{ini, Dir + "Brenn.DE.lng", Dir + "Brenn.FR.lng"}}, 1, ini, Dir + "Brenn.FR.lng", "FR"},
        {"-l as an option value is not an option", {"Brenn", "-f", "-l", "de"}, {{"-l"}}, 1, "-l", "", ""},
        {"language file missing", {"Brenn", "-l", "de"}, {{ini}}, 1, ini, "", ""},
        {"stored language used as stored", {"Brenn"}, {{ini, Dir + "Brenn.DE.lng"}, "de"}, 1, ini,
         Dir + "Brenn.DE.lng", "de"},
        {"system language upper-cased", {"Brenn"}, {{ini, Dir + "Brenn.IT.lng"}, "", "it"}, 1, ini,
         Dir + "Brenn.IT.lng", "IT"},
        {"system language without a file", {"Brenn"}, {{ini}, "", "it"}, 1, ini, "", ""},
        {"unreadable settings file is swallowed", {"Brenn"}, {{ini, Dir + "Brenn.EN.lng"}, "!"}, 1, ini, "", ""},
        {"-l with an unreadable settings file gives no language", {"Brenn", "-l", "de"},
         {{ini, Dir + "Brenn.DE.lng"}, "!"}, 1, ini, "", ""},
        {"ES finds the menu's SP file", {"Brenn"}, {{ini, Dir + "Brenn.SP.lng"}, "", "es"}, 1, ini,
         Dir + "Brenn.SP.lng", "SP"},
        {"PT finds the menu's BR file", {"Brenn", "-l", "pt"}, {{ini, Dir + "Brenn.BR.lng"}}, 1, ini,
         Dir + "Brenn.BR.lng", "BR"},
        {"ZH finds the menu's CN file", {"Brenn"}, {{ini, Dir + "Brenn.CN.lng"}, "zh"}, 1, ini, Dir + "Brenn.CN.lng",
         "CN"},
        {"an exact ES file wins", {"Brenn"}, {{ini, Dir + "Brenn.ES.lng", Dir + "Brenn.SP.lng"}, "ES"}, 1, ini,
         Dir + "Brenn.ES.lng", "ES"},
        {"flower settings file decides the language", {"BrennFlower"}, {{flowerIni, Dir + "Brenn.DE.lng"}, "DE"}, 3,
         flowerIni, Dir + "Brenn.DE.lng", "DE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TStartupSettings got = DecideStartupSettings(MakeEnv(c.Args, c.World));
        EXPECT_EQ(got.Edition, c.Edition);
        EXPECT_EQ(got.AppDir, Dir);
        EXPECT_EQ(got.IniFileName, c.Ini);
        EXPECT_EQ(got.TranslationFile, c.Translation);
        EXPECT_EQ(got.LanguageCode, c.Code);
    }
}

TEST(StartupSettings, DefaultSettingsFileFollowsTheProgramFile)
{
    struct {
        std::string Program;
        std::string Ini;
    } cases[] = {
        {"/a/b/Brenn", "/a/b/Brenn.ini"},
        {"/a/b.d/Brenn", "/a/b.d/Brenn.ini"},
        {"/a/Brenn.exe", "/a/Brenn.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Program);
        TStartupSettings got = DecideStartupSettings(MakeEnv({"Brenn"}, {}, c.Program));
        EXPECT_EQ(got.IniFileName, c.Ini);
    }
    // An edition's settings file lies in the program folder, wherever the name came from.
    TStartupSettings flower = DecideStartupSettings(MakeEnv({"../elsewhere/BrennFlower"}, {}, "/p/Brenn"));
    EXPECT_EQ(flower.IniFileName, "/p/BrennFlower.ini");
}

TEST(StartupSettings, OtaIndexCheck)
{
    std::set<std::string> files{"fw.zigbee"};
    auto exists = [&](const std::string& p) { return files.count(p) > 0; };
    struct {
        std::vector<std::string> Args;
        bool Result;
        std::string Output;
    } cases[] = {
        {{"Brenn"}, false, ""},
        {{"Brenn", "-l", "de"}, false, ""},
        {{"Brenn", "x", "/ota_index"}, false, ""},
        {{"Brenn", "/ota_index", "nofile"}, true, "File not found: nofile\n"},
        {{"Brenn", "/OTA_INDEX", "nofile"}, true, "File not found: nofile\n"},
        {{"Brenn", "/ota_index", "fw.zigbee"}, true, ""},
        {{"Brenn", "/ota_index"}, true, "File not found: \n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        EXPECT_EQ(CheckOtaIndexMode(c.Args, exists, out), c.Result);
        EXPECT_EQ(out.str(), c.Output);
    }
}

// On a file system that minds letter case a language file is still found whatever the
// case of the code.
TEST(StartupSettings, FindFileNoCaseOnDisk)
{
    namespace fs = std::filesystem;
    TTempFolder folder("startupsettings");
    ASSERT_TRUE(folder.Ok());
    const fs::path dir(folder.Path());
    fs::create_directories(dir / "Brenn.FR.lng");
    std::ofstream(dir / "Brenn.DE.lng") << "x";
    EXPECT_EQ(FindFileNoCase((dir / "Brenn.DE.lng").string()), (dir / "Brenn.DE.lng").string());
    EXPECT_EQ(FindFileNoCase((dir / "Brenn.de.lng").string()), (dir / "Brenn.DE.lng").string());
    EXPECT_EQ(FindFileNoCase((dir / "brenn.De.LNG").string()), (dir / "Brenn.DE.lng").string());
    EXPECT_EQ(FindFileNoCase((dir / "Brenn.fr.lng").string()), "") << "a folder is not a language file";
    EXPECT_EQ(FindFileNoCase((dir / "Brenn.IT.lng").string()), "");
    EXPECT_EQ(FindFileNoCase((dir / "missing" / "Brenn.DE.lng").string()), "");

    // The real environment: a stored "de" finds Brenn.DE.lng and keeps its spelling.
    std::ofstream(dir / "Brenn.ini") << "[Common]\nLanguage=de\n";
    TStartupEnvironment env = RealStartupEnvironment({"Brenn"});
    env.ProgramFile = (dir / "Brenn").string();
    TStartupSettings got = DecideStartupSettings(env);
    EXPECT_EQ(got.IniFileName, (dir / "Brenn.ini").string());
    EXPECT_EQ(got.TranslationFile, (dir / "Brenn.DE.lng").string());
    EXPECT_EQ(got.LanguageCode, "de");

    // A settings file that exists but cannot be read makes the real reader fail, so that
    // start-up chooses no language (a folder stands in: it cannot be read even by root).
    fs::create_directories(dir / "Unreadable.ini");
    EXPECT_ANY_THROW(env.ReadSetting((dir / "Unreadable.ini").string(), "Common", "Language"));
}

TEST(StartupSettings, OtherKindsOfFileAreRefused)
{
    // A pipe, a folder or a link to one in place of the settings or language file is named, so
    // that start-up can refuse it instead of opening it (a pipe would wait for a writer for ever).
    namespace fs = std::filesystem;
    TTempFolder folder("startupsettings");
    ASSERT_TRUE(folder.Ok());
    const fs::path dir(folder.Path());
    ASSERT_EQ(::mkfifo((dir / "settings.fifo").c_str(), 0600), 0);
    fs::create_directories(dir / "settings.folder");
    fs::create_symlink(dir / "settings.fifo", dir / "settings.link");
    std::ofstream(dir / "Brenn.ini") << "[Common]\nLanguage=DE\n";
    std::ofstream(dir / "ok.ini") << "[Common]\nLanguage=FR\n";
    std::ofstream(dir / "Brenn.FR.lng") << "x";
    ASSERT_EQ(::mkfifo((dir / "Brenn.DE.lng").c_str(), 0600), 0);
    struct TCase {
        const char* Name;
        std::vector<std::string> Args;
        std::string RefusedSettings;
        std::string RefusedLanguage;
        std::string Translation;
    };
    const std::string fifo = (dir / "settings.fifo").string();
    const std::string folderIni = (dir / "settings.folder").string();
    const std::string link = (dir / "settings.link").string();
    const TCase cases[] = {
        { "pipe", { "Brenn", "-f", fifo }, fifo, "", "" },
        { "folder", { "Brenn", "-f", folderIni }, folderIni, "", "" },
        { "link to a pipe", { "Brenn", "-f", link }, link, "", "" },
        { "missing settings file", { "Brenn", "-f", (dir / "none.ini").string() }, "", "", "" },
        { "pipe as language file", { "Brenn" }, "", (dir / "Brenn.DE.lng").string(), "" },
        { "regular files", { "Brenn", "-f", (dir / "ok.ini").string() }, "", "", (dir / "Brenn.FR.lng").string() },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TStartupEnvironment env = RealStartupEnvironment(c.Args);
        env.ProgramFile = (dir / "Brenn").string();
        TStartupSettings got = DecideStartupSettings(env);
        EXPECT_EQ(got.RefusedSettingsFile, c.RefusedSettings);
        EXPECT_EQ(got.RefusedLanguageFile, c.RefusedLanguage);
        EXPECT_EQ(got.TranslationFile, c.Translation);
    }
}

TEST(StartupSettings, LoadFillsTheGlobals)
{
    TFakeWorld world{{Dir + "BrennLED.ini", Dir + "Brenn.DE.lng"}, "DE"};
    LoadStartupSettings(MakeEnv({"brennled"}, world));
    EXPECT_EQ(CurrentEdition, 2);
    EXPECT_EQ(AppDir, Dir);
    EXPECT_EQ(IniFileName, Dir + "BrennLED.ini");
    EXPECT_EQ(TranslationFile, Dir + "Brenn.DE.lng");
    EXPECT_EQ(LanguageCode, "DE");
    LoadStartupSettings(MakeEnv({"Brenn"}, {}));
    EXPECT_EQ(CurrentEdition, 1);
    EXPECT_EQ(TranslationFile, "");
    EXPECT_EQ(LanguageCode, "");
}

} // namespace
