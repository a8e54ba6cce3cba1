#ifndef BRENN_CONFIG_HEXPATCHER_H
#define BRENN_CONFIG_HEXPATCHER_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Patches marked blocks of an Intel HEX firmware template held as a list of
// text lines. The data fields of the data records (type 00) are read as one
// string of hex digits; a block is found by the upper-case hex spelling of its
// 9-character start marker, on a byte boundary, and written by re-encoding the
// records it covers, each keeping its length and address and getting a fresh
// checksum. Other records are never read or written.

// Why a block could not be read or written.
enum class THexPatchError : uint8_t {
    None,
    StartMarkerMissing, // no start marker on a byte boundary
    EndMarkerMissing, // no end marker after the start marker
    EndMarkerTooClose, // the block would run over the template's end marker
    FileEndsInBlock, // the data records end before the block does
    NonDataRecord, // a line inside the block is not a data record
    MalformedRecord, // a record inside the block whose data field does not match its length
};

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
// other block must end before the template's end marker starts. False, with
// every line untouched, when the markers are missing, the block would overrun
// the end marker, the file ends inside the block, or a line inside the block is
// not a well-formed data record.
bool HexWriteAfterMarker(std::vector<std::string>& lines, std::string_view startHex, std::string_view endHex,
    std::span<const uint8_t> bytes, THexPatchError* error = nullptr);

// HexWriteAfterMarker with both 9-character markers spelled as hex; same failures.
bool HexPatchBlock(std::vector<std::string>& lines, std::string_view startMarker, std::string_view endMarker,
    std::span<const uint8_t> bytes, THexPatchError* error = nullptr);

// Activates the serial bootloader: the first SBL signature line found in the
// file is replaced (every occurrence) by the same record carrying the pin
// number (flags stripped) and a fresh checksum. False, lines untouched, when
// none of the signature lines is present.
bool HexPatchSblPin(std::vector<std::string>& lines, uint8_t pinCode);

#endif
