#ifndef BRENN_SUPPORT_BIGINIFILE_H
#define BRENN_SUPPORT_BIGINIFILE_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

// Days since 1899-12-30 with the time of day as fraction, the settings files' date type.
using TDateTime = double;

// A whole INI file held in memory as sections of raw lines. Typed reads and writes work on the
// lines; the file is written back only when a caller changed something, always through a
// temporary file in the same folder that is renamed over the old one.
//
// Not for concurrent use, not even for reads: lookups move a cursor.
//
// Section names compare ASCII case-insensitively, and so do key names. A line's name is the
// text before its first "=" (trimmed of characters below 33), its value the text after it
// (trimmed the same way); a line without "=" is all name and has an empty value.
class TBigIniFile
{
public:
    // Called for two sections of one name (compared case-insensitively): the section name, the
    // earlier section's lines, the later section's lines. True keeps the earlier one, False the
    // later one; the handler may move lines between the two before the other is dropped.
    using TDuplicateSectionHandler = std::function<bool(
        const std::string& section, std::vector<std::string>& earlier, std::vector<std::string>& later)>;

    // Line adjustments applied while loading; all off by default and in this program.
    struct TOptions {
        bool ClearOnReadSectionValues { false };
        bool DropCommentLines { false };
        bool DropLinesWithoutEquals { false };
        bool TrimAroundEquals { false };
        bool StripValueQuotes { false };
        bool TrimLineEnd { false };
    };

    // An engine without a file: reads give defaults, write-back writes nothing.
    TBigIniFile() = default;
    // Loads `fileName` (nothing when it does not exist). When an existing file cannot be read
    // the engine stays empty and LoadError() says why.
    explicit TBigIniFile(const std::string& fileName);
    // Writes back when modified. A failure here cannot be reported: callers that must know
    // call UpdateFile() first.
    ~TBigIniFile();

    TBigIniFile(const TBigIniFile&) = delete;
    TBigIniFile& operator=(const TBigIniFile&) = delete;
    // The moved-from engine is left without a file and unmodified.
    TBigIniFile(TBigIniFile&& other) noexcept;
    TBigIniFile& operator=(TBigIniFile&& other) noexcept;

    // An engine over INI text in memory, without a file name. Never fails: malformed lines are
    // kept as ordinary lines or dropped as loading drops them.
    static TBigIniFile Parse(std::string_view text);

    // The error of the last load from a file; empty when it worked or the file was missing.
    std::error_code LoadError() const { return FLoadError; }

    // True after any change the file does not hold yet.
    bool Modified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }

    const TDuplicateSectionHandler& OnDuplicateSection() const { return FOnDuplicateSection; }
    void SetOnDuplicateSection(TDuplicateSectionHandler handler) { FOnDuplicateSection = std::move(handler); }

    const TOptions& Options() const { return FOptions; }
    void SetOptions(const TOptions& options) { FOptions = options; }

    const std::string& FileName() const { return FFileName; }
    // Writes back the current file when modified, drops every section, then loads `fileName`
    // (when not empty) and clears Modified. Returns false, with the reason in `error`, when the
    // write-back failed (nothing else is changed then) or the new file could not be read (the
    // engine is left empty).
    bool SetFileName(const std::string& fileName, std::error_code* error = nullptr);

    // Parses the file and adds its sections to those held; a missing file adds nothing and
    // succeeds. Returns false, with the reason in `error`, when the file exists but cannot be
    // read; nothing is added then. Only a regular file is read, without ever waiting: a folder
    // gives EISDIR, a pipe or a device EINVAL.
    bool LoadFile(const std::string& fileName, std::error_code* error = nullptr);
    // Parses INI text and adds its sections, exactly as LoadFile does with a file's bytes.
    void LoadText(std::string_view text);
    // Drops every section; does not set Modified.
    void Clear();

    // Deletes the key's first line; the section is created empty when missing. Sets Modified
    // only when a line was deleted.
    void DeleteKey(const std::string& section, const std::string& ident);
    // Drops the section with all its lines; nothing when it does not exist.
    void EraseSection(const std::string& section);

    // Appends the file's text as lines to `list`: per section with lines, "[name]", the lines,
    // one empty line.
    void GetStrings(std::vector<std::string>& list) const;
    // Parses `list` as lines of an INI file, adding to the sections held; sets Modified when
    // anything was added.
    void SetStrings(const std::vector<std::string>& list);
    // The text a write-back writes: the lines of GetStrings, each ended by CR LF.
    std::string GetText() const;

    // Writes the file back when modified: a temporary file in the same folder, renamed over the
    // old one. Returns false, with the reason in `error`, when writing failed, when the file
    // existed but could not be read at load (writing would lose its content), when a folder
    // (EISDIR), a pipe or a device (EINVAL) is at the name, or when the file is read-only
    // (EACCES); the old file is then untouched and Modified stays set. A symbolic link at the
    // name is replaced, never followed: callers resolve a link once, when the name is chosen.
    // Without a file name it only clears Modified.
    bool UpdateFile(std::error_code* error = nullptr);
    // UpdateFile.
    bool Flush(std::error_code* error = nullptr) { return UpdateFile(error); }

    // The key's trimmed value; `defaultValue` when the section or key is missing. A key line
    // without "=" gives an empty text.
    std::string ReadString(const std::string& section, const std::string& ident, const std::string& defaultValue) const;
    // ReadString.
    std::string ReadText(const std::string& section, const std::string& ident, const std::string& defaultValue) const;
    // The value as a 32-bit integer (decimal, "$" or "0x" hexadecimal); `defaultValue` when it
    // is empty, not a number or out of range.
    int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t defaultValue) const;
    // ReadInteger != 0; `defaultValue` when the value is not a number (such as "true").
    bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;
    // The value as a number, with "." or "," as decimal separator; `defaultValue` when it is
    // empty or not a finite number.
    double ReadFloat(const std::string& section, const std::string& ident, double defaultValue) const;
    // "yyyy-mm-dd"; `defaultValue` when empty or not a valid date.
    TDateTime ReadDate(const std::string& section, const std::string& ident, TDateTime defaultValue) const;
    // "yyyy-mm-dd hh:nn:ss" (or either part alone); `defaultValue` when empty or invalid.
    TDateTime ReadDateTime(const std::string& section, const std::string& ident, TDateTime defaultValue) const;
    // "hh:nn:ss" or "hh:nn"; `defaultValue` when empty or invalid.
    TDateTime ReadTime(const std::string& section, const std::string& ident, TDateTime defaultValue) const;
    // Appends the value's hexadecimal pairs as bytes to `data` (an invalid pair gives 0, an odd
    // last digit is ignored); returns the number of bytes appended, 0 when the key is missing.
    int ReadBinaryData(const std::string& section, const std::string& ident, std::vector<uint8_t>& data) const;

    // Appends the non-empty names of the section's lines to `list`; nothing when it is missing.
    void ReadSection(const std::string& section, std::vector<std::string>& list) const;
    // Replaces `list` by the section names in file order.
    void ReadSections(std::vector<std::string>& list) const;
    // Appends the section's raw lines to `list` (cleared first with ClearOnReadSectionValues);
    // nothing when the section is missing.
    void ReadSectionValues(const std::string& section, std::vector<std::string>& list) const;
    // True when the section exists.
    bool SectionExists(const std::string& section) const;
    // True when a line name of the section equals `ident` (case-insensitive); false when the
    // section is missing.
    bool ValueExists(const std::string& section, const std::string& ident) const;

    // Sets the line ident "=" value: replaces the key's first line when it differs, appends it
    // to the section (created at the end when missing) otherwise. An empty `ident` erases the
    // section instead, or writes the file back when section and value are empty too. Returns
    // false only when that write-back failed.
    bool WriteString(const std::string& section, const std::string& ident, const std::string& value);
    // WriteString.
    bool WriteText(const std::string& section, const std::string& ident, const std::string& value);
    // Writes decimal text. Never fails.
    void WriteInteger(const std::string& section, const std::string& ident, int32_t value);
    // Writes "1" or "0". Never fails.
    void WriteBool(const std::string& section, const std::string& ident, bool value);
    // Writes the shortest text that reads back as the same double, "." as separator. Never fails.
    void WriteFloat(const std::string& section, const std::string& ident, double value);
    // Writes "yyyy-mm-dd". Never fails.
    void WriteDate(const std::string& section, const std::string& ident, TDateTime value);
    // Writes "yyyy-mm-dd hh:nn:ss". Never fails.
    void WriteDateTime(const std::string& section, const std::string& ident, TDateTime value);
    // Writes "hh:nn:ss". Never fails.
    void WriteTime(const std::string& section, const std::string& ident, TDateTime value);
    // Writes the bytes as upper-case hexadecimal pairs (an empty value for no bytes). Never fails.
    void WriteBinaryData(const std::string& section, const std::string& ident, const std::vector<uint8_t>& data);

    // Index of the section the last key lookup found (diagnostics and tests).
    int SectionCursor() const { return FSectionCursor; }

private:
    struct TSection {
        std::string Name;
        std::vector<std::string> Lines;
        // Upper-cased line name -> index of the first line with that name, built by the first
        // key lookup after the lines changed (Indexed false).
        mutable std::unordered_map<std::string, int> FirstLine;
        mutable bool Indexed { false };
    };

    void ParseLines(std::string_view text, bool isFile);
    static constexpr size_t NoSection = static_cast<size_t>(-1);

    // Adds one line to section `current` (NoSection: lines before the first header are dropped);
    // a header line opens a new section and makes it current.
    void AddLine(std::string line, size_t& current);
    bool ResolveDuplicateSections();
    int FindSection(const std::string& section) const;
    int FindKey(const std::string& section, const std::string& ident, bool createSection, int* sectionIndex);
    int FindKey(const std::string& section, const std::string& ident, int* sectionIndex) const;
    // Index of the first line of section `s` whose name equals `ident`; -1 when none.
    int FindLineIn(size_t s, std::string_view ident) const;
    const std::string* FindLine(const std::string& section, const std::string& ident) const;

    bool FModified { false };
    TDuplicateSectionHandler FOnDuplicateSection;
    std::string FFileName;
    mutable int FSectionCursor { 0 };
    TOptions FOptions;
    std::vector<TSection> FSections;
    std::error_code FLoadError;
    // The engine's own file exists but could not be read: never replace it.
    std::error_code FOwnFileError;
};

#endif
