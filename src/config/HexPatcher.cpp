#include "config/HexPatcher.h"

#include "support/Integer.h"

#include "config/Predicates.h"
#include "config/Tables.h"
#include "support/FileUtils.h"
#include "support/StrUtils.h"

#include <algorithm>

namespace
{

constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr size_t HeaderSize = 9; // ":" + length, address and type digits

// Value of two hex digits; -1 when either is not a digit.
int PairValue(std::string_view text, size_t at)
{
    int hi = HexDigitValue(text[at]);
    int lo = HexDigitValue(text[at + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

void AppendHex(std::string& out, uint8_t byte)
{
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 15];
}

bool IsDataRecord(const std::string& line)
{
    return line.size() >= 11 && line[0] == ':' && line[7] == '0' && line[8] == '0';
}

// The data fields of the data records, joined, with where each came from.
struct TDataRecord {
    size_t Line; // index into the lines
    size_t Offset; // first digit in the joined text
    size_t Length; // digits
};

struct TJoinedData {
    std::string Digits;
    std::vector<TDataRecord> Records;

    explicit TJoinedData(const std::vector<std::string>& lines)
    {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!IsDataRecord(lines[i]))
                continue;
            size_t length = lines[i].size() - HeaderSize - 2;
            Records.push_back({ i, Digits.size(), length });
            Digits.append(lines[i], HeaderSize, length);
        }
    }

    // The record holding joined digit `pos`; Records.end() past the data.
    std::vector<TDataRecord>::const_iterator RecordAt(size_t pos) const
    {
        auto it = std::upper_bound(
            Records.begin(), Records.end(), pos, [](size_t p, const TDataRecord& r) { return p < r.Offset; });
        if (it == Records.begin())
            return Records.end();
        --it;
        return pos < it->Offset + it->Length ? it : Records.end();
    }

    // First match of `pattern` at or after `from` that starts on a byte boundary of its record.
    size_t FindAligned(std::string_view pattern, size_t from) const
    {
        if (pattern.empty())
            return std::string::npos;
        for (size_t p = Digits.find(pattern, from); p != std::string::npos; p = Digits.find(pattern, p + 1)) {
            auto rec = RecordAt(p);
            if (rec != Records.end() && (p - rec->Offset) % 2 == 0)
                return p;
        }
        return std::string::npos;
    }
};

struct TBlockPosition {
    size_t Start { std::string::npos }; // first digit of the start marker
    size_t End { std::string::npos }; // first digit of the end marker
};

THexPatchError Locate(const TJoinedData& data, std::string_view startHex, std::string_view endHex, TBlockPosition& at)
{
    at.Start = data.FindAligned(startHex, 0);
    if (at.Start == std::string::npos)
        return THexPatchError::StartMarkerMissing;
    at.End = data.FindAligned(endHex, at.Start + startHex.size());
    if (at.End == std::string::npos)
        return THexPatchError::EndMarkerMissing;
    return THexPatchError::None;
}

void SetError(THexPatchError* error, THexPatchError value)
{
    if (error)
        *error = value;
}

} // namespace

std::vector<std::string> HexSplitLines(std::string_view text)
{
    return SplitLines(text);
}

std::string HexJoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::optional<std::vector<std::string>> HexLoadLines(const std::string& path)
{
    auto bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return HexSplitLines(*bytes);
}

bool HexSaveLines(const std::string& path, const std::vector<std::string>& lines)
{
    return WriteFileAtomically(path, HexJoinLines(lines));
}

uint8_t HexRecordChecksum(std::string_view body)
{
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < body.size(); i += 2) {
        int v = PairValue(body, i);
        sum += v < 0 ? 0 : unsigned(v);
    }
    return uint8_t(0x100 - (sum & 0xFF));
}

std::string HexRecordData(const std::string& line)
{
    return line.size() < 3 ? std::string() : line.substr(1, line.size() - 3);
}

std::string BytesToHex(std::span<const uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes)
        AppendHex(out, b);
    return out;
}

std::string BytesToHex(std::string_view bytes)
{
    return BytesToHex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string BytesToString(std::span<const uint8_t> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string HexReadBetweenMarkers(
    const std::vector<std::string>& lines, std::string_view startHex, std::string_view endHex, THexPatchError* error)
{
    TJoinedData data(lines);
    TBlockPosition at;
    THexPatchError result = Locate(data, startHex, endHex, at);
    SetError(error, result);
    if (result != THexPatchError::None)
        return {};
    size_t from = at.Start + startHex.size();
    return data.Digits.substr(from, at.End - from);
}

bool HexWriteAfterMarker(std::vector<std::string>& lines, std::string_view startHex, std::string_view endHex,
    std::span<const uint8_t> bytes, THexPatchError* error)
{
    TJoinedData data(lines);
    TBlockPosition at;
    THexPatchError result = Locate(data, startHex, endHex, at);
    if (result != THexPatchError::None) {
        SetError(error, result);
        return false;
    }

    // A block that brings its own end marker may overwrite the template's one
    // in place; any other block must stop before it.
    const std::string newHex = BytesToHex(bytes);
    size_t ownEnd = 0;
    if (newHex.size() >= endHex.size() && newHex.compare(newHex.size() - endHex.size(), endHex.size(), endHex) == 0)
        ownEnd = endHex.size();
    if (at.End < at.Start + newHex.size() - ownEnd) {
        SetError(error, THexPatchError::EndMarkerTooClose);
        return false;
    }
    const size_t blockEnd = at.Start + newHex.size();
    if (blockEnd > data.Digits.size()) {
        SetError(error, THexPatchError::FileEndsInBlock);
        return false;
    }

    auto first = data.RecordAt(at.Start);
    auto last = newHex.empty() ? first : data.RecordAt(blockEnd - 1);
    for (size_t line = first->Line; line <= last->Line; ++line)
        if (!IsDataRecord(lines[line])) {
            SetError(error, THexPatchError::NonDataRecord);
            return false;
        }

    std::vector<std::string> patched;
    for (auto rec = first; rec <= last; ++rec) {
        const std::string& line = lines[rec->Line];
        int length = PairValue(line, 1);
        if (length < 0 || rec->Length != size_t(length) * 2) {
            SetError(error, THexPatchError::MalformedRecord);
            return false;
        }
        std::string body = line.substr(1);
        body.resize(body.size() - 2); // drop the old checksum
        size_t from = std::max(at.Start, rec->Offset);
        size_t to = std::min(blockEnd, rec->Offset + rec->Length);
        body.replace(HeaderSize - 1 + (from - rec->Offset), to - from, newHex, from - at.Start, to - from);
        std::string newLine = ":" + body;
        AppendHex(newLine, HexRecordChecksum(body));
        patched.push_back(std::move(newLine));
    }
    size_t k = 0;
    for (auto rec = first; rec <= last; ++rec)
        lines[rec->Line] = std::move(patched[k++]);
    SetError(error, THexPatchError::None);
    return true;
}

bool HexPatchBlock(std::vector<std::string>& lines, std::string_view startMarker, std::string_view endMarker,
    std::span<const uint8_t> bytes, THexPatchError* error)
{
    return HexWriteAfterMarker(lines, BytesToHex(startMarker), BytesToHex(endMarker), bytes, error);
}

bool HexPatchSblPin(std::vector<std::string>& lines, uint8_t pinCode)
{
    for (const TSblSign& sign : SblSigns) {
        std::string body = std::string(sign.Head);
        AppendHex(body, StripPinFlags(pinCode));
        body += sign.Tail;
        std::string record = ":" + body;
        AppendHex(record, HexRecordChecksum(body));

        std::vector<std::string> patched = lines;
        bool changed = false;
        for (auto& line : patched)
            for (size_t p = line.find(sign.Line); p != std::string::npos; p = line.find(sign.Line, p + record.size())) {
                line.replace(p, sign.Line.size(), record);
                changed = changed || record != sign.Line;
            }
        if (changed) {
            lines = std::move(patched);
            return true;
        }
    }
    return false;
}
