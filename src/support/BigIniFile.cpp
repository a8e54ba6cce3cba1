#include "support/BigIniFile.h"

#include "support/FastStrings.h"
#include "support/FileUtils.h"
#include "support/Integer.h"
#include "support/StrUtils.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace
{

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) < 33;
}

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (UpperCaseByte(a[i]) != UpperCaseByte(b[i]))
            return false;
    }
    return true;
}

bool LessText(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(UpperCaseByte(x)) < static_cast<unsigned char>(UpperCaseByte(y));
    });
}

// A line without "=" is all name, untrimmed.
std::string_view LineName(std::string_view line)
{
    size_t eq = line.find('=');
    return eq == std::string_view::npos ? line : TrimBlanksView(line.substr(0, eq));
}

std::string_view LineValue(std::string_view line)
{
    size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : TrimBlanksView(line.substr(eq + 1));
}

bool IsHexText(std::string_view text)
{
    text = TrimBlanksView(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return !text.empty() && (text.front() == '$' || (text.size() > 1 && text[0] == '0' && (text[1] | 0x20) == 'x'));
}

// Settings files hold 32-bit integers. Decimal texts outside that range are not numbers, but a
// hexadecimal text of up to 32 bits is the integer's bit pattern, so "$FFFFFFFF" reads as -1
// (our rule for values the file format leaves open).
std::optional<int32_t> ParseIniInteger(std::string_view text)
{
    std::optional<int64_t> value = ParseInteger(text);
    if (!value)
        return std::nullopt;
    if (*value >= INT32_MIN && *value <= INT32_MAX)
        return static_cast<int32_t>(*value);
    if (IsHexText(text) && *value > INT32_MAX && *value <= static_cast<int64_t>(UINT32_MAX))
        return ParseInt32Wrapped(text);
    return std::nullopt;
}

std::optional<double> ParseIniFloat(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    std::string_view view = TrimBlanksView(text);
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
        if (!view.empty() && view.front() == '-')
            return std::nullopt;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (ec != std::errc() || end != view.data() + view.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// --- dates: days since 1899-12-30, the fraction is the time of day ---

constexpr int DaysBefore1970 = 25569;
constexpr int64_t MsPerDay = 86400000;

bool TakeNumber(std::string_view& text, int digitsMin, int digitsMax, int& out)
{
    size_t n = 0;
    while (n < text.size() && n < static_cast<size_t>(digitsMax) && text[n] >= '0' && text[n] <= '9')
        ++n;
    if (n < static_cast<size_t>(digitsMin))
        return false;
    std::from_chars(text.data(), text.data() + n, out);
    text.remove_prefix(n);
    return true;
}

bool TakeChar(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

std::optional<double> ParseDatePart(std::string_view text)
{
    int y = 0, m = 0, d = 0;
    if (!TakeNumber(text, 4, 4, y) || !TakeChar(text, '-') || !TakeNumber(text, 1, 2, m) || !TakeChar(text, '-')
        || !TakeNumber(text, 1, 2, d) || !text.empty())
        return std::nullopt;
    std::chrono::year_month_day ymd { std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
        std::chrono::day(static_cast<unsigned>(d)) };
    if (!ymd.ok())
        return std::nullopt;
    return static_cast<double>(std::chrono::sys_days(ymd).time_since_epoch().count() + DaysBefore1970);
}

std::optional<double> ParseTimePart(std::string_view text)
{
    int h = 0, n = 0, s = 0;
    if (!TakeNumber(text, 1, 2, h) || !TakeChar(text, ':') || !TakeNumber(text, 1, 2, n))
        return std::nullopt;
    if (TakeChar(text, ':') && !TakeNumber(text, 1, 2, s))
        return std::nullopt;
    if (!text.empty() || h > 23 || n > 59 || s > 59)
        return std::nullopt;
    return (h * 3600.0 + n * 60.0 + s) / 86400.0;
}

std::optional<double> ParseDateTimeText(std::string_view text)
{
    text = TrimBlanksView(text);
    size_t space = text.find(' ');
    if (space == std::string_view::npos) {
        if (auto date = ParseDatePart(text))
            return date;
        return ParseTimePart(text);
    }
    auto date = ParseDatePart(text.substr(0, space));
    auto time = ParseTimePart(TrimBlanksView(text.substr(space + 1)));
    if (!date || !time)
        return std::nullopt;
    return *date + *time;
}

struct TSplitDateTime {
    std::chrono::year_month_day Date;
    int64_t MsOfDay { 0 };
};

TSplitDateTime SplitDateTime(TDateTime value)
{
    int64_t totalMs = std::llround(value * static_cast<double>(MsPerDay));
    int64_t days = totalMs / MsPerDay;
    int64_t ms = totalMs % MsPerDay;
    if (ms < 0) {
        ms += MsPerDay;
        --days;
    }
    std::chrono::sys_days sd { std::chrono::days(days - DaysBefore1970) };
    return { std::chrono::year_month_day(sd), ms };
}

std::string FormatDate(TDateTime value)
{
    auto ymd = SplitDateTime(value).Date;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
        static_cast<unsigned>(ymd.day()));
    return buf;
}

std::string FormatTime(TDateTime value)
{
    int64_t secs = SplitDateTime(value).MsOfDay / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
        static_cast<int>(secs % 60));
    return buf;
}

} // namespace

TBigIniFile::TBigIniFile(const std::string& fileName)
{
    SetFileName(fileName);
}

TBigIniFile::~TBigIniFile()
{
    UpdateFile();
}

TBigIniFile::TBigIniFile(TBigIniFile&& other) noexcept
    : FModified(other.FModified)
    , FOnDuplicateSection(std::move(other.FOnDuplicateSection))
    , FFileName(std::move(other.FFileName))
    , FSectionCursor(other.FSectionCursor)
    , FOptions(other.FOptions)
    , FSections(std::move(other.FSections))
    , FLoadError(other.FLoadError)
    , FOwnFileError(other.FOwnFileError)
{
    other.FModified = false;
    other.FFileName.clear();
    other.FSections.clear();
    other.FSectionCursor = 0;
}

TBigIniFile& TBigIniFile::operator=(TBigIniFile&& other) noexcept
{
    if (this != &other) {
        UpdateFile();
        FModified = other.FModified;
        FOnDuplicateSection = std::move(other.FOnDuplicateSection);
        FFileName = std::move(other.FFileName);
        FSectionCursor = other.FSectionCursor;
        FOptions = other.FOptions;
        FSections = std::move(other.FSections);
        FLoadError = other.FLoadError;
        FOwnFileError = other.FOwnFileError;
        other.FModified = false;
        other.FFileName.clear();
        other.FSections.clear();
        other.FSectionCursor = 0;
    }
    return *this;
}

TBigIniFile TBigIniFile::Parse(std::string_view text)
{
    TBigIniFile ini;
    ini.LoadText(text);
    return ini;
}

bool TBigIniFile::SetFileName(const std::string& fileName, std::error_code* error)
{
    std::error_code ec;
    if (!UpdateFile(&ec)) {
        if (error)
            *error = ec;
        return false;
    }
    FSections.clear();
    FFileName = fileName;
    FSectionCursor = 0;
    FLoadError.clear();
    bool ok = fileName.empty() || LoadFile(fileName, &ec);
    FOwnFileError = ok ? std::error_code() : ec;
    FModified = false;
    if (!ok && error)
        *error = ec;
    return ok;
}

bool TBigIniFile::LoadFile(const std::string& fileName, std::error_code* error)
{
    FSectionCursor = 0;
    FLoadError.clear();
    // Only a regular file is read, and opening never waits: a pipe at the name would block an
    // ordinary open until some writer came.
    std::error_code ec;
    const std::optional<std::string> bytes = ReadFileBytes(fileName, &ec);
    if (bytes)
        LoadText(*bytes);
    else if (ec != std::errc::no_such_file_or_directory)
        FLoadError = ec ? ec : std::make_error_code(std::errc::io_error);
    if (FLoadError && error)
        *error = FLoadError;
    return !FLoadError;
}

void TBigIniFile::LoadText(std::string_view text)
{
    ParseLines(text, true);
    // Duplicates are dropped in memory only: a file that is only read stays as it is, and the
    // next write-back after a real change leaves them out.
    ResolveDuplicateSections();
}

void TBigIniFile::ParseLines(std::string_view text, bool isFile)
{
    // Editors on some systems start UTF-8 files with a byte-order mark; it is not part of the
    // first line, or the first section header would not be recognised.
    if (isFile && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    size_t current = NoSection;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size()) {
            pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
        }
        if (isFile && line == "\x1A")
            continue;
        AddLine(std::move(line), current);
    }
}

void TBigIniFile::AddLine(std::string line, size_t& current)
{
    if (FOptions.DropCommentLines && !line.empty() && line.front() == ';')
        return;
    if (line.empty())
        return;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        FSections.push_back(TSection { line.substr(1, line.size() - 2), {}, {}, false });
        current = FSections.size() - 1;
        return;
    }
    if (FOptions.TrimAroundEquals) {
        size_t eq = line.find('=');
        if (eq != std::string::npos && eq >= 1) {
            while (eq >= 1 && (line[eq - 1] == ' ' || line[eq - 1] == '\t'))
                line.erase(--eq, 1);
            while (eq + 1 < line.size() && (line[eq + 1] == ' ' || line[eq + 1] == '\t'))
                line.erase(eq + 1, 1);
        }
    }
    if (FOptions.StripValueQuotes) {
        size_t eq = line.find('=');
        if (eq != std::string::npos && eq >= 1 && line.size() - eq - 1 >= 2 && line.back() == line[eq + 1]
            && (line.back() == '"' || line.back() == '\'')) {
            line.pop_back();
            line.erase(eq + 1, 1);
        }
    }
    if (FOptions.TrimLineEnd) {
        while (!line.empty() && IsBlank(line.back()))
            line.pop_back();
    }
    if (FOptions.DropLinesWithoutEquals && line.find('=') == std::string::npos)
        return;
    if (current != NoSection) {
        FSections[current].Lines.push_back(std::move(line));
        FSections[current].Indexed = false;
    }
}

bool TBigIniFile::ResolveDuplicateSections()
{
    if (FSections.size() < 2)
        return false;
    std::vector<size_t> order(FSections.size());
    std::iota(order.begin(), order.end(), size_t { 0 });
    std::stable_sort(order.begin(), order.end(),
        [this](size_t a, size_t b) { return LessText(FSections[a].Name, FSections[b].Name); });

    std::vector<bool> dropped(FSections.size(), false);
    bool any = false;
    size_t kept = order[0];
    for (size_t k = 1; k < order.size(); ++k) {
        size_t other = order[k];
        if (!SameText(FSections[other].Name, FSections[kept].Name)) {
            kept = other;
            continue;
        }
        size_t earlier = std::min(kept, other);
        size_t later = std::max(kept, other);
        bool keepEarlier = true;
        if (FOnDuplicateSection)
            keepEarlier
                = FOnDuplicateSection(FSections[earlier].Name, FSections[earlier].Lines, FSections[later].Lines);
        // The handler may have moved lines between the two.
        FSections[earlier].Indexed = false;
        FSections[later].Indexed = false;
        size_t drop = keepEarlier ? later : earlier;
        kept = keepEarlier ? earlier : later;
        FSections[drop].Lines.clear();
        dropped[drop] = true;
        any = true;
    }
    if (!any)
        return false;
    std::vector<TSection> remaining;
    remaining.reserve(FSections.size());
    for (size_t i = 0; i < FSections.size(); ++i) {
        if (!dropped[i])
            remaining.push_back(std::move(FSections[i]));
    }
    FSections = std::move(remaining);
    FSectionCursor = 0;
    return true;
}

void TBigIniFile::Clear()
{
    FSections.clear();
    FSectionCursor = 0;
}

int TBigIniFile::FindSection(const std::string& section) const
{
    int count = static_cast<int>(FSections.size());
    if (FSectionCursor >= count)
        FSectionCursor = 0;
    for (int k = 0; k < count; ++k) {
        int i = (FSectionCursor + k) % count;
        if (SameText(FSections[static_cast<size_t>(i)].Name, section)) {
            FSectionCursor = i;
            return i;
        }
    }
    return -1;
}

int TBigIniFile::FindKey(const std::string& section, const std::string& ident, int* sectionIndex) const
{
    int s = FindSection(section);
    *sectionIndex = s;
    if (s < 0)
        return -1;
    return FindLineIn(static_cast<size_t>(s), ident);
}

int TBigIniFile::FindLineIn(size_t s, std::string_view ident) const
{
    // A settings load asks for hundreds of keys of one section: one pass over its lines
    // indexes them all instead of one pass per key.
    const TSection& section = FSections[s];
    if (!section.Indexed) {
        section.FirstLine.clear();
        section.FirstLine.reserve(section.Lines.size());
        for (size_t j = 0; j < section.Lines.size(); ++j)
            section.FirstLine.try_emplace(UpperCaseAscii(LineName(section.Lines[j])), static_cast<int>(j));
        section.Indexed = true;
    }
    const auto found = section.FirstLine.find(UpperCaseAscii(ident));
    return found == section.FirstLine.end() ? -1 : found->second;
}

int TBigIniFile::FindKey(const std::string& section, const std::string& ident, bool createSection, int* sectionIndex)
{
    int j = static_cast<const TBigIniFile*>(this)->FindKey(section, ident, sectionIndex);
    if (*sectionIndex < 0 && createSection) {
        FSections.push_back(TSection { section, {}, {}, false });
        FSectionCursor = static_cast<int>(FSections.size()) - 1;
        *sectionIndex = FSectionCursor;
    }
    return j;
}

const std::string* TBigIniFile::FindLine(const std::string& section, const std::string& ident) const
{
    int s = -1;
    int j = FindKey(section, ident, &s);
    return j < 0 ? nullptr : &FSections[static_cast<size_t>(s)].Lines[static_cast<size_t>(j)];
}

void TBigIniFile::DeleteKey(const std::string& section, const std::string& ident)
{
    int s = -1;
    int j = FindKey(section, ident, true, &s);
    if (j >= 0) {
        auto& lines = FSections[static_cast<size_t>(s)].Lines;
        lines.erase(lines.begin() + j);
        FSections[static_cast<size_t>(s)].Indexed = false;
        FModified = true;
    }
}

void TBigIniFile::EraseSection(const std::string& section)
{
    int s = FindSection(section);
    if (s < 0)
        return;
    FSections.erase(FSections.begin() + s);
    FModified = true;
    if (FSectionCursor >= static_cast<int>(FSections.size()))
        FSectionCursor = 0;
}

void TBigIniFile::GetStrings(std::vector<std::string>& list) const
{
    for (const auto& section : FSections) {
        if (section.Lines.empty())
            continue;
        list.push_back("[" + section.Name + "]");
        list.insert(list.end(), section.Lines.begin(), section.Lines.end());
        list.emplace_back();
    }
}

void TBigIniFile::SetStrings(const std::vector<std::string>& list)
{
    size_t sectionsBefore = FSections.size();
    size_t linesBefore = 0;
    for (const auto& section : FSections)
        linesBefore += section.Lines.size();
    size_t current = NoSection;
    for (const auto& line : list)
        AddLine(line, current);
    size_t linesAfter = 0;
    for (const auto& section : FSections)
        linesAfter += section.Lines.size();
    bool added = FSections.size() != sectionsBefore || linesAfter != linesBefore;
    ResolveDuplicateSections();
    if (added)
        FModified = true;
}

std::string TBigIniFile::GetText() const
{
    std::vector<std::string> lines;
    GetStrings(lines);
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool TBigIniFile::UpdateFile(std::error_code* error)
{
    if (!FModified)
        return true;
    if (!FFileName.empty()) {
        // A file that exists but could not be read must not be replaced by what little this
        // engine holds (nor, by the writer's own rule, a folder, pipe or device in its place).
        std::error_code ec = FOwnFileError;
        if (ec || !WriteFileAtomically(FFileName, GetText(), &ec)) {
            if (error)
                *error = ec;
            return false;
        }
    }
    FModified = false;
    return true;
}

std::string TBigIniFile::ReadString(
    const std::string& section, const std::string& ident, const std::string& defaultValue) const
{
    const std::string* line = FindLine(section, ident);
    return line ? std::string(LineValue(*line)) : defaultValue;
}

std::string TBigIniFile::ReadText(
    const std::string& section, const std::string& ident, const std::string& defaultValue) const
{
    return ReadString(section, ident, defaultValue);
}

int32_t TBigIniFile::ReadInteger(const std::string& section, const std::string& ident, int32_t defaultValue) const
{
    return ParseIniInteger(ReadString(section, ident, "")).value_or(defaultValue);
}

bool TBigIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

double TBigIniFile::ReadFloat(const std::string& section, const std::string& ident, double defaultValue) const
{
    std::string text = ReadString(section, ident, "");
    if (text.empty())
        return defaultValue;
    return ParseIniFloat(std::move(text)).value_or(defaultValue);
}

TDateTime TBigIniFile::ReadDate(const std::string& section, const std::string& ident, TDateTime defaultValue) const
{
    return ParseDatePart(ReadString(section, ident, "")).value_or(defaultValue);
}

TDateTime TBigIniFile::ReadDateTime(const std::string& section, const std::string& ident, TDateTime defaultValue) const
{
    return ParseDateTimeText(ReadString(section, ident, "")).value_or(defaultValue);
}

TDateTime TBigIniFile::ReadTime(const std::string& section, const std::string& ident, TDateTime defaultValue) const
{
    return ParseTimePart(ReadString(section, ident, "")).value_or(defaultValue);
}

int TBigIniFile::ReadBinaryData(const std::string& section, const std::string& ident, std::vector<uint8_t>& data) const
{
    std::string text = ReadText(section, ident, "");
    size_t count = text.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        std::string pair = "$" + text.substr(2 * i, 2);
        data.push_back(static_cast<uint8_t>(ParseIntegerOr(pair, 0)));
    }
    return static_cast<int>(count);
}

void TBigIniFile::ReadSection(const std::string& section, std::vector<std::string>& list) const
{
    int s = FindSection(section);
    if (s < 0)
        return;
    for (const auto& line : FSections[static_cast<size_t>(s)].Lines) {
        std::string_view name = LineName(line);
        if (name.empty() || (FOptions.DropCommentLines && name.front() == ';'))
            continue;
        list.emplace_back(name);
    }
}

void TBigIniFile::ReadSections(std::vector<std::string>& list) const
{
    list.clear();
    for (const auto& section : FSections)
        list.push_back(section.Name);
}

void TBigIniFile::ReadSectionValues(const std::string& section, std::vector<std::string>& list) const
{
    if (FOptions.ClearOnReadSectionValues)
        list.clear();
    int s = FindSection(section);
    if (s < 0)
        return;
    const auto& lines = FSections[static_cast<size_t>(s)].Lines;
    list.insert(list.end(), lines.begin(), lines.end());
}

bool TBigIniFile::SectionExists(const std::string& section) const
{
    return FindSection(section) >= 0;
}

bool TBigIniFile::ValueExists(const std::string& section, const std::string& ident) const
{
    // Whether ReadSection would list the name. It lists no empty name, and with
    // DropCommentLines none starting with ";": such an ident is never listed. Any other
    // ident is listed exactly when a line's name equals it.
    int s = FindSection(section);
    if (s < 0 || ident.empty() || (FOptions.DropCommentLines && ident.front() == ';'))
        return false;
    return FindLineIn(static_cast<size_t>(s), ident) >= 0;
}

bool TBigIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    if (ident.empty()) {
        if (section.empty() && value.empty())
            return UpdateFile();
        EraseSection(section);
        return true;
    }
    std::string line = ident + "=" + value;
    int s = -1;
    int j = FindKey(section, ident, true, &s);
    TSection& target = FSections[static_cast<size_t>(s)];
    auto& lines = target.Lines;
    if (j >= 0) {
        if (lines[static_cast<size_t>(j)] != line) {
            if (target.Indexed && !SameText(LineName(lines[static_cast<size_t>(j)]), LineName(line)))
                target.Indexed = false;
            lines[static_cast<size_t>(j)] = std::move(line);
            FModified = true;
        }
    } else {
        if (target.Indexed)
            target.FirstLine.try_emplace(UpperCaseAscii(LineName(line)), static_cast<int>(lines.size()));
        lines.push_back(std::move(line));
        FModified = true;
    }
    return true;
}

bool TBigIniFile::WriteText(const std::string& section, const std::string& ident, const std::string& value)
{
    return WriteString(section, ident, value);
}

void TBigIniFile::WriteInteger(const std::string& section, const std::string& ident, int32_t value)
{
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    WriteString(section, ident, std::string(buf, end));
}

void TBigIniFile::WriteBool(const std::string& section, const std::string& ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

void TBigIniFile::WriteFloat(const std::string& section, const std::string& ident, double value)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    WriteString(section, ident, std::string(buf, end));
}

void TBigIniFile::WriteDate(const std::string& section, const std::string& ident, TDateTime value)
{
    WriteString(section, ident, FormatDate(value));
}

void TBigIniFile::WriteDateTime(const std::string& section, const std::string& ident, TDateTime value)
{
    WriteString(section, ident, FormatDate(value) + " " + FormatTime(value));
}

void TBigIniFile::WriteTime(const std::string& section, const std::string& ident, TDateTime value)
{
    WriteString(section, ident, FormatTime(value));
}

void TBigIniFile::WriteBinaryData(
    const std::string& section, const std::string& ident, const std::vector<uint8_t>& data)
{
    std::string text;
    text.reserve(data.size() * 2);
    for (uint8_t byte : data)
        AppendHexByte(text, byte);
    WriteText(section, ident, text);
}
