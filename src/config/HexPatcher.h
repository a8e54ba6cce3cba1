#ifndef BRENN_CONFIG_HEXPATCHER_H
#define BRENN_CONFIG_HEXPATCHER_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Patches marked blocks of an Intel HEX firmware template held as a list of
// text lines. The data fields of the data records (type 00) are read as one
// string of hex digits; a block is found by the hex spelling of its 9-character
// start marker (digits in either letter case), on a byte boundary, and written by
// re-encoding the records it covers, each keeping its length, address and letter
// case and getting a fresh checksum. Other records are never written; address
// records are read only for the addresses of the data records.

// Why a block could not be read or written.
enum class THexPatchError : uint8_t {
    None,
    StartMarkerMissing, // no start marker on a byte boundary
    EndMarkerMissing, // no end marker after the start marker
    EndMarkerTooClose, // the block would run over the template's end marker
    FileEndsInBlock, // the data records end before the block does
    NonDataRecord, // a line inside the block is neither a data, address nor start record
    MalformedRecord, // a record inside the block whose data field does not match its length
    AddressGap, // the records inside the area do not follow on in address (a hole, or out of order)
};

// Where the records of a marked area stop following on in address.
struct THexGap {
    size_t Line { 0 }; // 1-based line of the record that does not follow on
    uint32_t Address { 0 }; // where that record's data starts
    uint32_t Expected { 0 }; // where the record before it ends
};

// Why an Intel HEX text cannot be used as a whole.
enum class THexTextError : uint8_t {
    None,
    NoRecord, // no line holds a record
    NotRecord, // a line that is not ":" and hex digits for length, address, type, data and checksum
    Checksum, // a record whose checksum does not match its digits
    RecordType, // a record type other than 00..05
    RecordLength, // an end-of-file, address or start record with the wrong number of data bytes
    AfterEnd, // a record after the end-of-file record (readers ignore it)
    NoEnd, // no end-of-file record
    Contradiction, // a data record that sets an address an earlier one set to another value
};

// The first fault of an Intel HEX text, by line.
struct THexTextFault {
    THexTextError Error { THexTextError::None };
    size_t Line { 0 }; // 1-based, lines split as HexSplitLines splits them
    size_t OtherLine { 0 }; // Contradiction: the record that set the address first
    uint32_t Address { 0 }; // Contradiction: the address set to two values
};

// Reads every line of an Intel HEX text (digits in either letter case; blank lines and
// blanks after a record are let pass) and reports its first fault in line order, whatever
// its kind; only a text whose every line is sound is then checked as a whole: two values for
// one address, then a missing end-of-file record. Never fails.
THexTextFault HexCheckText(std::string_view text);

// Splits file text into lines at CR LF, LF or CR; a final line break adds no empty line.
std::vector<std::string> HexSplitLines(std::string_view text);
// Joins lines, each followed by CR LF.
std::string HexJoinLines(const std::vector<std::string>& lines);

// The lines of a HEX file (CR LF, LF or CR line ends); nullopt when it cannot be read.
std::optional<std::vector<std::string>> HexLoadLines(const std::string& path);
// Writes the lines with CR LF through a temporary file renamed over `path`; false
// (any old file untouched) when that fails.
bool HexSaveLines(const std::string& path, const std::vector<std::string>& lines);

// Two's complement of the sum of the body's digit pairs, modulo 256. The body
// is a record without ":" and without checksum. An unparsable pair counts as 0
// and a trailing odd digit is ignored.
uint8_t HexRecordChecksum(std::string_view body);
// Whether the line, trailing blanks aside, is an Intel HEX record of any type: ":" and
// hex digits for length, address, type, data and checksum, as many as the length says.
bool HexIsRecord(std::string_view line);
// The line without its leading ":" and its last two characters; "" for lines shorter than 3.
std::string HexRecordData(const std::string& line);
// Two upper-case hex digits per byte.
std::string BytesToHex(std::span<const uint8_t> bytes);
std::string BytesToHex(std::string_view bytes);
// The bytes as a string of single-byte characters.
std::string BytesToString(std::span<const uint8_t> bytes);

// Hex text of the bytes strictly between the markers (given as hex digits);
// "" when the start marker is missing or no end marker follows it (error says which).
std::string HexReadBetweenMarkers(const std::vector<std::string>& lines, std::string_view startHex,
    std::string_view endHex, THexPatchError* error = nullptr);

// Overwrites bytes.size() bytes of the data records from the start marker on.
// A block that ends with the end marker's bytes carries its own end marker: the
// template's end marker must then start no earlier than start + size - 9; any
// other block must end before the template's end marker starts. The area's data
// records must follow on in address as far as the block reaches; address and start
// records and blank lines may stand between them. False, with every line untouched,
// when the markers are missing, the block would overrun the end marker, the file ends
// inside the block, the records do not follow on, or another line stands inside the
// block or a record there is not a well-formed data record.
bool HexWriteAfterMarker(std::vector<std::string>& lines, std::string_view startHex, std::string_view endHex,
    std::span<const uint8_t> bytes, THexPatchError* error = nullptr);

// HexWriteAfterMarker with both 9-character markers spelled as hex; same failures.
bool HexPatchBlock(std::vector<std::string>& lines, std::string_view startMarker, std::string_view endMarker,
    std::span<const uint8_t> bytes, THexPatchError* error = nullptr);

// A HEX file's text held in one buffer and indexed once: the lines are views into
// the buffer and the data records are listed with where their digits fall in the
// joined data. Blocks are located, read and written as by the functions above; a
// written record keeps its length, so a block goes into the buffer in place.
class THexText
{
public:
    // Marker pair of one block, both spelled as hex digits.
    using TMarkerPair = std::pair<std::string_view, std::string_view>;

    THexText() = default;
    // The text of a HEX file with CR LF, LF or CR line ends. A text of 4 GiB or more
    // has no records (the index counts in 32 bits).
    explicit THexText(std::string text);
    // Lines already split; the buffer then holds each followed by LF (nothing for 4 GiB or more).
    explicit THexText(const std::vector<std::string>& lines);

    // First match of `pattern` in the buffer at or after `from`; npos when none.
    size_t Find(std::string_view pattern, size_t from = 0) const;
    // Whether any letter a-f in the buffer is in lower case. Never fails.
    bool HasLowerCaseLetters() const;
    // `count` characters of the lines joined each followed by LF, from `offset` in the
    // buffer (inside a line) on; fewer at the end of the text.
    std::string JoinedLinesAt(size_t offset, size_t count) const;
    // The text as saved, each line followed by CR LF: the buffer itself when it is in
    // that form already, else built in `spare` (splitting the buffer at CR and LF).
    std::string_view SaveText(std::string& spare) const;
    // The text as saved, moved out of the buffer when it is in that form already; the
    // text is empty afterwards.
    std::string TakeSaveText();

    // Locates the blocks of several marker pairs in one walk over the data. Later reads
    // and writes of these pairs use the positions found as long as nothing written
    // since could have moved them.
    void FindBlocks(std::span<const TMarkerPair> pairs) const;
    // As HexReadBetweenMarkers.
    std::string ReadBetween(std::string_view startHex, std::string_view endHex, THexPatchError* error = nullptr) const;
    // As HexWriteAfterMarker, on the buffer.
    bool WriteAfter(std::string_view startHex, std::string_view endHex, std::span<const uint8_t> bytes,
        THexPatchError* error = nullptr);
    // As HexPatchBlock, on the buffer.
    bool PatchBlock(std::string_view startMarker, std::string_view endMarker, std::span<const uint8_t> bytes,
        THexPatchError* error = nullptr);
    // Puts back every line written since the text was made or last put back.
    void Revert();
    // Where the area of the last WriteAfter that failed with AddressGap stops following on.
    const THexGap& LastGap() const { return FLastGap; }

    // Lowest address a data record sets; nullopt when there is none.
    std::optional<uint32_t> LowestAddress() const;
    // Lowest address at or above `limit` that a data record sets; nullopt when none is.
    std::optional<uint32_t> LowestAddressFrom(uint64_t limit) const;
    // The byte a data record sets at `address` (the first such record); nullopt when none does.
    std::optional<uint8_t> ByteAt(uint32_t address) const;
    // Address of the last byte of the end marker of the block between the markers (hex
    // digits); nullopt when the block is not found.
    std::optional<uint32_t> BlockEndAddress(std::string_view startHex, std::string_view endHex) const;
    // For an area not found, or found too small, in the order of the lines: when the data
    // records put in address order hold it, the first record (from the one holding its
    // start on, in line order) that does not follow on, up to the area's end; nullopt otherwise.
    std::optional<THexGap> AreaOutOfOrder(std::string_view startHex, std::string_view endHex) const;
    // Copies the lines written so far into `lines` (the lines the text was made from).
    void StoreWrittenLines(std::vector<std::string>& lines) const;

private:
    // One data record: where its line lies in the buffer and its first digit in the joined data.
    struct TRecord {
        uint32_t Begin;
        uint32_t Length;
        uint32_t Line;
        uint32_t Digit;
        uint32_t Address; // of its first data byte, after the address records before it
        uint32_t DigitCount() const { return Length - 11; }
    };
    struct TBlock {
        std::string Start;
        std::string End;
        size_t StartPos;
        size_t EndPos;
        THexPatchError Error;
        size_t Base; // writes made when it was located
        size_t Checked; // writes it has been checked against
    };
    struct TUndo {
        size_t Record;
        std::string Old;
    };
    struct TRange {
        size_t From;
        size_t To;
    };

    void AddLine(size_t begin, size_t length);
    size_t RecordAt(size_t pos) const;
    bool Aligned(size_t pos) const;
    THexPatchError CheckRun(size_t first, size_t last);
    std::string Digits(size_t from, size_t to) const;
    void AppendDigits(std::string& out, size_t at, size_t count) const;
    void Scan(std::vector<TBlock>& blocks) const;
    bool StillValid(TBlock& block) const;
    const TBlock& Locate(std::string_view startHex, std::string_view endHex) const;

    std::string FText;
    std::vector<TRecord> FRecords;
    size_t FLineCount { 0 };
    size_t FDigitCount { 0 };
    uint32_t FBase { 0 }; // address the offsets of the next data records count from
    THexGap FLastGap;
    bool FFromLines { false };
    bool FSaveForm { true };
    bool FLowerCase { false }; // some letter a-f is in lower case: searches then fold the digits
    std::vector<TUndo> FUndo;
    std::vector<TRange> FWrites;
    mutable std::vector<TBlock> FBlocks;
};

// Activates the serial bootloader: the first SBL signature line found in the
// file is replaced (every occurrence) by the same record carrying the pin
// number (flags stripped) and a fresh checksum. False, lines untouched, when
// none of the signature lines is present.
bool HexPatchSblPin(std::vector<std::string>& lines, uint8_t pinCode);
// The same on a file's whole text, line ends as they are: a signature line holds no
// line break, so it is found and replaced as in the file's lines.
bool HexPatchSblPin(std::string& text, uint8_t pinCode);

#endif
