#include "support/LanguageFileParser.h"

#include <iconv.h>

#include <iterator>

#include "support/FileUtils.h"
#include "support/Integer.h"
#include "support/StrUtils.h"

namespace
{

struct TCharsetRow {
    const char* Name;
    uint8_t Charset;
    uint32_t CodePage;
};

const TCharsetRow CharsetTable[] = {
    { "windows-1250", 238, 1250 },
    { "windows-1251", 204, 1251 },
    { "windows-1252", 0, 1252 },
    { "windows-1253", 161, 1253 },
    { "windows-1254", 162, 1254 },
    { "windows-1255", 177, 1255 },
    { "windows-1256", 178, 1256 },
    { "windows-1257", 186, 1257 },
    { "windows-1258", 163, 1258 },
    { "windows-874", 222, 874 },
    { "shift-jis", 128, 932 },
    { "hangeul", 129, 949 },
    { "johab", 130, 1361 },
    { "gb2312", 134, 936 },
    { "chinesebig5", 136, 950 },
};

std::string TrimSpaces(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string ValueAfterEquals(const std::string& line)
{
    const size_t eq = line.find('=');
    return LowerCaseAscii(TrimSpaces(std::string_view(line).substr(eq + 1)));
}

bool IsValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string IconvName(uint32_t codePage)
{
    switch (codePage) {
    case 932:
        return "CP932";
    case 949:
        return "UHC";
    case 1361:
        return "JOHAB";
    case 936:
        return "GBK";
    case 950:
        return "BIG5";
    default:
        return "CP" + std::to_string(codePage);
    }
}

// Applies a header directive; returns true when the line is used up by it.
bool ApplyDirective(const std::string& line, TLanguageSettings& settings)
{
    const std::string cut = TrimSpaces(std::string_view(line).substr(0, 50));
    if (cut == "//filenew") {
        settings.FileMode = 0;
    } else if (cut == "//filerewrite") {
        settings.FileMode = 1;
    } else if (cut == "//fileappend") {
        settings.FileMode = 2;
    } else if (cut == "//saveuntr") {
        settings.SaveMode = 1;
    } else if (cut == "//saveuntrobj") {
        settings.SaveMode = 4;
    } else if (cut == "//saveunused") {
        settings.SaveMode = 3;
    } else if (cut == "//saveall") {
        settings.SaveMode = 2;
    } else if (cut.find("Encoding=") != std::string::npos) {
        const std::string value = ValueAfterEquals(cut);
        if (value == "utf-8")
            settings.Encoding = 1;
        else if (value == "utf-16")
            settings.Encoding = 2;
        else if (value == "unicode")
            settings.Encoding = 3;
        return true;
    } else if (cut.find("BiDiMode=") != std::string::npos) {
        const std::string value = ValueAfterEquals(cut);
        if (value == "righttoleft")
            settings.BiDiMode = 1;
        else if (value == "righttoleftnoalign")
            settings.BiDiMode = 2;
        else if (value == "righttoleftreadingonly")
            settings.BiDiMode = 3;
        return true;
    } else if (cut.find("Locale=") != std::string::npos) {
        const int64_t locale = ParseLocaleNumber(cut.substr(cut.find('=') + 1));
        if (locale > 0)
            settings.Locale = locale;
        return true;
    } else if (cut.find("Charset=") != std::string::npos) {
        const std::string value = ValueAfterEquals(cut);
        for (const TCharsetRow& row : CharsetTable) {
            if (value == row.Name) {
                settings.Charset = row.Charset;
                settings.CodePage = row.CodePage;
            }
        }
        return true;
    }
    return false; // "//" directives stay comment lines of the body
}

} // namespace

int64_t ParseLocaleNumber(const std::string& text)
{
    std::string value = LowerCaseAscii(TrimSpaces(text));
    if (value.rfind("0x", 0) == 0)
        value = "$" + value.substr(2);
    if (value.empty() || (value[0] != '$' && (value[0] < '0' || value[0] > '9') && value[0] != '-'))
        return -1;
    const auto number = ParseInteger(value);
    return number ? *number : -1;
}

std::string DecodeCodePage(const std::string& bytes, uint32_t codePage)
{
    if (codePage == 0) {
        if (IsValidUtf8(bytes))
            return bytes;
        codePage = 1252;
    }
    if (codePage == 65001)
        return bytes;
    iconv_t cd = iconv_open("UTF-8", IconvName(codePage).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return bytes;
    std::string in = bytes;
    std::string out(in.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        return bytes;
    out.resize(out.size() - outLeft);
    return out;
}

int ParseLanguageText(std::string_view bytes, const std::string& source, const std::string& target,
    TWtranslLanguagesList& dictionaries, TLanguageSettings& settings, std::vector<std::string>* unused)
{
    const std::string sourcePrefix = source + ":>";
    const std::string targetPrefix = target + ":>";
    int count = 0;
    int lineNumber = 0;
    std::vector<std::string> block;
    // A UTF-8 byte-order mark, as editors often write one, is no part of the first line.
    size_t pos = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine)
            end = bytes.size();
        std::string_view raw = bytes.substr(pos, end - pos);
        if (!lastLine && !raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        pos = lastLine ? bytes.size() : end + 1;
        ++lineNumber;
        const std::string line = TrimSpaces(raw);
        if (lineNumber < 20 && ApplyDirective(line, settings))
            continue;
        if (line.rfind("//", 0) == 0)
            continue;
        if (!line.empty()) {
            block.push_back(line);
            continue;
        }
        std::string sourceText;
        std::string translation;
        for (const std::string& item : block) {
            if (item.rfind(sourcePrefix, 0) == 0)
                sourceText = item.substr(sourcePrefix.size());
            if (item.rfind(targetPrefix, 0) == 0)
                translation = item.substr(targetPrefix.size());
        }
        block.clear();
        if (sourceText.empty() || translation.empty())
            continue;
        dictionaries.Add(
            sourceText, settings.Encoding == 1 ? translation : DecodeCodePage(translation, settings.CodePage));
        if (settings.SaveMode == 3 && unused)
            unused->push_back(sourceText);
        ++count;
    }
    return count; // a block still open here had no closing empty line and is dropped
}

int ParseLanguageFiles(const std::string& languageFile, const std::string& source, const std::string& target,
    TWtranslLanguagesList& dictionaries, TLanguageSettings& settings, int64_t creationLocale,
    std::vector<std::string>* unused)
{
    dictionaries.Clear();
    settings.Encoding = 0;
    settings.Charset = 1;
    settings.CodePage = 0;
    settings.Locale = creationLocale;
    settings.BiDiMode = 0;
    int count = -1;
    size_t start = 0;
    while (start <= languageFile.size()) {
        size_t bar = languageFile.find('|', start);
        if (bar == std::string::npos)
            bar = languageFile.size();
        const std::string name = languageFile.substr(start, bar - start);
        start = bar + 1;
        if (name.empty())
            continue;
        // Only regular files, opened without waiting (a pipe would wait for a writer for ever). A
        // file that cannot be opened, or is no regular file, is skipped; one that fails while it
        // is read ends the list.
        std::error_code error;
        const std::optional<std::string> content = ReadFileBytes(name, &error);
        if (!content && error == std::errc::io_error)
            return count < 0 ? 0 : count;
        if (!content)
            continue;
        count = ParseLanguageText(*content, source, target, dictionaries, settings, unused);
    }
    return count;
}
