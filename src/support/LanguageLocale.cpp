#include "support/LanguageLocale.h"

#include "support/FileUtils.h"
#include "support/Integer.h"
#include "support/StrUtils.h"
#include "support/Utils.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace {

struct TLanguageLocale {
    std::string_view Iso;
    uint32_t Lcid;
};

// Primary locale ids of the languages language files are likely to name.
constexpr TLanguageLocale KnownLanguages[] = {
    {"ar", 0x0401}, {"bg", 0x0402}, {"ca", 0x0403}, {"zh", 0x0804}, {"cs", 0x0405}, {"da", 0x0406},
    {"de", 0x0407}, {"el", 0x0408}, {"en", 0x0409}, {"es", 0x0C0A}, {"fi", 0x040B}, {"fr", 0x040C},
    {"he", 0x040D}, {"hu", 0x040E}, {"is", 0x040F}, {"it", 0x0410}, {"ja", 0x0411}, {"ko", 0x0412},
    {"nl", 0x0413}, {"nb", 0x0414}, {"no", 0x0414}, {"pl", 0x0415}, {"pt", 0x0416}, {"ro", 0x0418},
    {"ru", 0x0419}, {"hr", 0x041A}, {"sk", 0x041B}, {"sq", 0x041C}, {"sv", 0x041D}, {"th", 0x041E},
    {"tr", 0x041F}, {"id", 0x0421}, {"uk", 0x0422}, {"be", 0x0423}, {"sl", 0x0424}, {"et", 0x0425},
    {"lv", 0x0426}, {"lt", 0x0427}, {"fa", 0x0429}, {"vi", 0x042A}, {"sr", 0x081A}, {"kk", 0x043F},
};

uint32_t InitialLocale()
{
    return LocaleIdOfLanguage(SystemLanguageName()).value_or(0x0409);
}

std::atomic<uint32_t>& ThreadLocale()
{
    static std::atomic<uint32_t> locale{InitialLocale()};
    return locale;
}

std::string OwnLanguageFile()
{
    const std::string exe = GetModulePath();
    if (exe.empty())
        return {};
    return std::filesystem::path(exe).replace_extension(".lng").string();
}

} // namespace

uint32_t GetThreadLocaleId()
{
    return ThreadLocale().load();
}

void SetThreadLocaleId(uint32_t lcid)
{
    ThreadLocale().store(lcid);
}

std::optional<uint32_t> DefaultAnsiCodePage(uint32_t lcid)
{
    uint32_t primary = lcid & 0x3FF;
    uint32_t sub = lcid >> 10;
    switch (primary) {
    case 0x02: case 0x19: case 0x22: case 0x23: case 0x2F: case 0x3F: case 0x44: case 0x50:
        return 1251;
    case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1B: case 0x1C: case 0x24:
        return 1250;
    case 0x1A:
        // Serbian in Cyrillic script uses 1251; Croatian and Latin Serbian 1250.
        return (sub == 3 || sub == 7) ? 1251 : 1250;
    case 0x08:
        return 1253;
    case 0x1F: case 0x2C: case 0x43:
        return 1254;
    case 0x0D:
        return 1255;
    case 0x01: case 0x20: case 0x29:
        return 1256;
    case 0x25: case 0x26: case 0x27:
        return 1257;
    case 0x2A:
        return 1258;
    case 0x1E:
        return 874;
    case 0x11:
        return 932;
    case 0x12:
        return 949;
    case 0x04:
        // Traditional Chinese (Taiwan, Hong Kong, Macao) uses Big5.
        return (lcid == 0x0404 || lcid == 0x0C04 || lcid == 0x1404) ? 950 : 936;
    case 0x03: case 0x06: case 0x07: case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0F: case 0x10:
    case 0x13: case 0x14: case 0x16: case 0x1D: case 0x21: case 0x2D: case 0x36: case 0x38: case 0x3E:
    case 0x41: case 0x56:
        return 1252;
    default:
        return std::nullopt;
    }
}

std::optional<uint32_t> LocaleIdOfLanguage(std::string_view isoName)
{
    std::string name = LowerCaseAscii(TrimBlanksView(isoName));
    for (const auto& known : KnownLanguages) {
        if (known.Iso == name)
            return known.Lcid;
    }
    return std::nullopt;
}

std::string SystemLanguageName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        std::string name(value);
        name = name.substr(0, name.find_first_of("_.@-"));
        name = LowerCaseAscii(name);
        if (name.empty() || name == "c" || name == "posix")
            return "en";
        return name;
    }
    return "en";
}

int64_t ParseLocaleNumber(std::string_view text)
{
    std::string value = LowerCaseAscii(TrimBlanksView(text));
    if (value.rfind("0x", 0) == 0)
        value = "$" + value.substr(2);
    if (value.empty() || (value[0] != '$' && (value[0] < '0' || value[0] > '9')))
        return -1;
    auto number = ParseInteger(value);
    if (!number || *number < 0 || *number > INT32_MAX)
        return -1;
    return *number;
}

uint32_t ReadLanguageLocale(const std::string& fileName)
{
    uint32_t current = GetThreadLocaleId();
    std::string name = fileName.empty() ? OwnLanguageFile() : fileName;
    if (name.empty())
        return current;
    // Only a regular file: a pipe would wait for a writer for ever.
    const std::optional<std::string> content = ReadFileBytes(name);
    if (!content)
        return current;
    std::string_view rest = *content;
    for (int lineNumber = 1; lineNumber <= 19 && !rest.empty(); ++lineNumber) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        std::string_view trimmed = TrimBlanksView(line);
        if (trimmed.substr(0, 50).find("Locale=") == std::string_view::npos)
            continue;
        std::string_view value = trimmed.substr(trimmed.find('=') + 1).substr(0, 255);
        int64_t locale = ParseLocaleNumber(value);
        if (locale > 0)
            return static_cast<uint32_t>(locale);
    }
    return current;
}

void ApplyLanguageLocale(const std::string& fileName)
{
    uint32_t wanted = ReadLanguageLocale(fileName);
    uint32_t current = GetThreadLocaleId();
    if (wanted == current)
        return;
    auto wantedPage = DefaultAnsiCodePage(wanted);
    auto currentPage = DefaultAnsiCodePage(current);
    if (wantedPage && currentPage && *wantedPage == *currentPage)
        return;
    SetThreadLocaleId(wanted);
}
