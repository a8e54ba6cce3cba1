#include "app/WindowTestSupport.h"
#include "settings/Wtransl.h"
#include "support/FileUtils.h"
#include "support/Integer.h"
#include "support/LanguageFileParser.h"
#include "support/StrUtils.h"
#include "support/TranslationText.h"
#include "support/WtranslLanguagesList.h"

#include <QLabel>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

// The source texts the translator asks for (data/lang/sources.txt) are recorded from real
// windows of every edition; every language file beside them must translate them all.
// Setting BRENN_UPDATE_LANG_SOURCES=1 rewrites sources.txt instead of comparing it.

namespace
{

const std::string LangDir = BRENN_LANG_DIR;
const std::string SourcesFile = LangDir + "/sources.txt";

std::string ReadAll(const std::string& path)
{
    return ReadFileBytes(path).value_or(std::string());
}

bool IsControlEscape(const std::string& text, size_t at)
{
    if (at + 3 > text.size() || text[at] != '%')
        return false;
    const int high = HexDigitValue(text[at + 1]);
    const int low = HexDigitValue(text[at + 2]);
    return high >= 0 && low >= 0 && high * 16 + low < 33;
}

// The recorder keeps a text as it stood; lookups trim it first. A recorded text is cut to the
// key a lookup builds: no blanks and no escaped control characters at either end.
std::string LookupKey(std::string entry)
{
    bool cut = true;
    while (cut && !entry.empty()) {
        cut = false;
        if (entry.front() == ' ') {
            entry.erase(0, 1);
            cut = true;
        } else if (IsControlEscape(entry, 0)) {
            entry.erase(0, 3);
            cut = true;
        }
        if (!entry.empty() && entry.back() == ' ') {
            entry.pop_back();
            cut = true;
        } else if (entry.size() >= 3 && IsControlEscape(entry, entry.size() - 3)) {
            entry.resize(entry.size() - 3);
            cut = true;
        }
    }
    return entry;
}

std::vector<std::string> LanguageFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(LangDir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Brenn.", 0) == 0 && entry.path().extension() == ".lng")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// "Brenn.DE.lng" -> "DE"
std::string CodeOf(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    return name.substr(6, name.size() - 6 - 4);
}

// Placeholders a translation must keep: %s, %d, %x, %0:s, %1:d ... as a sorted multiset.
std::multiset<std::string> Placeholders(const std::string& text)
{
    static const std::regex placeholder(R"(%(\d+:)?-?\d*(\.\d+)?[sdxXuefgnmp])");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// Accelerator "&"s of a text ("&&" is a literal ampersand).
int Accelerators(const std::string& text)
{
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '&') {
            ++i;
            continue;
        }
        ++count;
    }
    return count;
}

int ControlEscapes(const std::string& text)
{
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i)
        count += IsControlEscape(text, i) ? 1 : 0;
    return count;
}

// Language codes (the Language menu's hints, which pick the file) and the languages' own names
// stay as they are in every language.
const std::set<std::string> KeptTexts { "EN", "DE", "SP", "FR", "BR", "RU", "CN", "English", "Deutsch", "Español",
    "Français", "Português", "Русский", "中文" };

} // namespace

class TLanguageFiles : public TWindowTest
{
protected:
    // Builds the window of `edition` with a language file that only records, and returns the
    // lookup keys the translator wrote to the side file.
    std::set<std::string> RecordEdition(uint8_t edition)
    {
        const std::string languageFile = Path("Record" + std::to_string(edition) + ".lng");
        {
            std::ofstream out(languageFile, std::ios::binary);
            out << "//saveuntr\n//filerewrite\nEncoding=utf-8\n\n";
        }
        CurrentEdition = edition;
        TranslationFile = languageFile;
        LanguageCode = "XX";
        {
            auto window = NewWindow();
            EXPECT_NE(window->findChild<TWtransl*>(QStringLiteral("Wtransl1")), nullptr);
        } // the side file is written when the translator goes
        std::set<std::string> keys;
        for (const std::string& line : SplitLines(ReadAll(languageFile + ".new"))) {
            if (line.rfind("EN:>", 0) != 0)
                continue;
            const std::string key = LookupKey(line.substr(4));
            if (!key.empty())
                keys.insert(key);
        }
        EXPECT_FALSE(keys.empty()) << "edition " << int(edition) << " recorded nothing";
        return keys;
    }

    std::set<std::string> RecordAllEditions()
    {
        std::set<std::string> all;
        for (uint8_t edition : { EditionRegular, EditionLed, EditionFlower, EditionKeypad }) {
            const std::set<std::string> keys = RecordEdition(edition);
            all.insert(keys.begin(), keys.end());
        }
        return all;
    }
};

TEST_F(TLanguageFiles, SourcesListIsWhatTheWindowsAskFor)
{
    const std::set<std::string> recorded = RecordAllEditions();
    // Texts every window shows, from the design, the message table and its box captions.
    for (const char* expected : { "Board", "Save firmware", "Successfully completed.", "Error" })
        EXPECT_TRUE(recorded.count(expected)) << expected;

    std::string expectedText;
    for (const std::string& key : recorded)
        expectedText += key + "\n";
    if (const char* update = std::getenv("BRENN_UPDATE_LANG_SOURCES"); update && std::string(update) == "1") {
        ASSERT_TRUE(WriteFileAtomically(SourcesFile, expectedText));
        GTEST_SKIP() << "rewrote " << SourcesFile << " with " << recorded.size() << " texts";
    }
    const std::vector<std::string> listed = SplitLines(ReadAll(SourcesFile));
    const std::set<std::string> listedSet(listed.begin(), listed.end());
    for (const std::string& key : recorded)
        EXPECT_TRUE(listedSet.count(key)) << "missing from sources.txt: " << key;
    for (const std::string& key : listedSet)
        EXPECT_TRUE(recorded.count(key)) << "no longer asked for, remove from sources.txt: " << key;
    EXPECT_TRUE(ReadAll(SourcesFile) == expectedText) << "sources.txt must be sorted, without duplicates, one text "
                                                         "a line; rerun the test with BRENN_UPDATE_LANG_SOURCES=1";
}

TEST_F(TLanguageFiles, EveryLanguageFileTranslatesEverySource)
{
    const std::vector<std::string> sources = SplitLines(ReadAll(SourcesFile));
    ASSERT_FALSE(sources.empty());
    for (const std::string& path : LanguageFiles()) {
        SCOPED_TRACE(path);
        const std::string code = CodeOf(path);
        const std::string bytes = ReadAll(path);
        TWtranslLanguagesList dictionaries;
        TLanguageSettings settings;
        const int count = ParseLanguageText(bytes, "EN", code, dictionaries, settings);
        EXPECT_EQ(settings.Encoding, 1) << "the header must say Encoding=utf-8";
        EXPECT_EQ(settings.SaveMode, 0) << "a shipped file must not record";
        EXPECT_GE(count, static_cast<int>(sources.size()));

        // Every block has one source line and one translation line, and the last block is closed.
        const std::vector<std::string> lines = SplitLines(bytes);
        ASSERT_FALSE(lines.empty());
        // The translations as written (a lookup drops the "&" a text without one is given).
        std::map<std::string, std::string> written;
        int sourceLines = 0;
        int targetLines = 0;
        int otherLines = 0; // a misspelt prefix, or text after the header
        bool inBlocks = false;
        std::string blockSource;
        std::string blockTarget;
        for (size_t i = 0; i <= lines.size(); ++i) {
            const std::string line = i < lines.size() ? TrimBelow33(lines[i]) : std::string();
            if (line.rfind("EN:>", 0) == 0) {
                ++sourceLines;
                inBlocks = true;
                blockSource = line.substr(4);
            } else if (line.rfind(code + ":>", 0) == 0) {
                ++targetLines;
                blockTarget = line.substr(code.size() + 2);
            } else if (!line.empty() && line.rfind("//", 0) != 0) {
                ++otherLines;
            }
            if (line.empty()) {
                const bool anyLine = sourceLines + targetLines + otherLines > 0;
                if (inBlocks && anyLine && (sourceLines != 1 || targetLines != 1 || otherLines != 0))
                    ADD_FAILURE() << "malformed block ending at line " << i + 1;
                if (sourceLines == 1 && targetLines == 1) {
                    EXPECT_FALSE(written.count(blockSource)) << "translated twice: " << blockSource;
                    written[blockSource] = blockTarget;
                }
                sourceLines = targetLines = otherLines = 0;
            }
        }
        EXPECT_TRUE(bytes.ends_with("\n\n") || bytes.ends_with("\r\n\r\n")) << "the last block needs an empty line";

        for (const std::string& source : sources) {
            const TLookupResult found = dictionaries.LookupTranslation(source);
            if (!found.Found || found.Text.empty()) {
                ADD_FAILURE() << "no translation for: " << source;
                continue;
            }
            const std::string text = written.count(source) ? written[source] : found.Text;
            EXPECT_EQ(Placeholders(text), Placeholders(source)) << source << " -> " << text;
            EXPECT_LE(Accelerators(text), 1) << source << " -> " << text;
            // "a|b|c" lists are split into items by position, and "%0D%0A" are line breaks.
            EXPECT_EQ(std::count(text.begin(), text.end(), '|'), std::count(source.begin(), source.end(), '|'))
                << source << " -> " << text;
            EXPECT_EQ(ControlEscapes(text), ControlEscapes(source)) << source << " -> " << text;
            if (KeptTexts.count(source)) {
                EXPECT_EQ(found.Text, source) << "language codes and names stay unchanged";
            }
        }
    }
}

TEST_F(TLanguageFiles, WindowShowsTheLanguage)
{
    std::string englishBoard;
    std::string englishSuccess;
    {
        auto window = NewWindow();
        englishBoard = Find<QLabel>(*window, "lblBoardType")->text().toStdString();
        englishSuccess = window->Msg("MsgSuccess");
    }
    for (const std::string& path : LanguageFiles()) {
        SCOPED_TRACE(path);
        TranslationFile = path;
        LanguageCode = CodeOf(path);
        auto window = NewWindow();
        EXPECT_NE(Find<QLabel>(*window, "lblBoardType")->text().toStdString(), englishBoard);
        EXPECT_NE(window->Msg("MsgSuccess"), englishSuccess);
        EXPECT_FALSE(window->Msg("MsgSuccess").empty());
    }
}
