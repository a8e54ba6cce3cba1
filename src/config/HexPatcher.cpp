#include "config/HexPatcher.h"

#include "support/Integer.h"

#include "config/Predicates.h"
#include "config/Tables.h"
#include "support/FileUtils.h"
#include "support/StrUtils.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{

constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr size_t HeaderSize = 9; // ":" + length, address and type digits

// A digit's value by its character, 0xFF for a character that is no hex digit: whole
// templates are checked and searched digit by digit, so this is kept to one look-up.
constexpr std::array<uint8_t, 256> DigitValues = [] {
    std::array<uint8_t, 256> values {};
    values.fill(0xFF);
    for (int c = 0; c < 10; ++c)
        values[size_t('0' + c)] = uint8_t(c);
    for (int c = 0; c < 6; ++c)
        values[size_t('A' + c)] = values[size_t('a' + c)] = uint8_t(10 + c);
    return values;
}();

uint8_t DigitValue(char c)
{
    return DigitValues[uint8_t(c)];
}

// Value of two hex digits; -1 when either is not a digit.
int PairValue(std::string_view text, size_t at)
{
    const int hi = DigitValue(text[at]);
    const int lo = DigitValue(text[at + 1]);
    return (hi | lo) > 15 ? -1 : hi * 16 + lo;
}

// Value of four hex digits, a big-endian 16-bit word; -1 when any is not a digit.
int WordValue(std::string_view text, size_t at)
{
    const int high = PairValue(text, at);
    const int low = PairValue(text, at + 2);
    return high < 0 || low < 0 ? -1 : high << 8 | low;
}

void AppendHex(std::string& out, uint8_t byte)
{
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 15];
}

bool IsDataRecord(std::string_view line)
{
    return line.size() >= 11 && line[0] == ':' && line[7] == '0' && line[8] == '0';
}

// The address an extended segment (02) or linear (04) address record sets the data
// records after it to count from; nullopt for any other line.
std::optional<uint32_t> AddressRecordBase(std::string_view line)
{
    if (line.size() < 15 || line[0] != ':' || PairValue(line, 1) != 2 || line[7] != '0')
        return std::nullopt;
    const int word = WordValue(line, 9);
    if (word < 0)
        return std::nullopt;
    const uint32_t value = uint32_t(word);
    if (line[8] == '4')
        return value << 16;
    if (line[8] == '2')
        return value << 4;
    return std::nullopt;
}

// Appends hex digits with their letters in upper case: markers are searched in that spelling.
void AppendUpper(std::string& out, std::string_view digits)
{
    const size_t at = out.size();
    out.append(digits);
    // Without a branch per character, so that the compiler can do many at once.
    for (size_t i = at; i < out.size(); ++i)
        out[i] = char(out[i] - (uint8_t(out[i] - 'a') < 6 ? 'a' - 'A' : 0));
}

// Whether any character of `text` is a letter a-f, eight characters at a time: most
// templates have none, and are then searched as they are.
bool AnyLowerCaseLetter(std::string_view text)
{
    constexpr uint64_t Ones = ~uint64_t(0) / 255;
    // A byte's top bit is set where the byte lies strictly between 'a' - 1 and 'g'.
    auto between = [](uint64_t x) {
        return ((Ones * (127 + 'g') - (x & Ones * 127)) & ~x & ((x & Ones * 127) + Ones * (127 - ('a' - 1))))
            & Ones * 128;
    };
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (between(word))
            return true;
    }
    for (; i < text.size(); ++i)
        if (uint8_t(text[i] - 'a') < 6)
            return true;
    return false;
}

bool AllHex(std::string_view digits)
{
    uint8_t any = 0;
    for (char c : digits)
        any |= DigitValue(c);
    return any <= 15;
}

void SetError(THexPatchError* error, THexPatchError value)
{
    if (error)
        *error = value;
}

// First match of `pattern` in `text` at or after `from`; npos when none. The C
// library's search skips ahead by pairs of characters: in hex digits the first
// character of a marker matches far too often for a search that starts from it.
size_t FindFrom(std::string_view text, std::string_view pattern, size_t from)
{
    if (from > text.size() || pattern.empty())
        return std::string::npos;
    const void* at = ::memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size());
    return at ? size_t(static_cast<const char*>(at) - text.data()) : std::string::npos;
}

// The joined data is searched in pieces of this many digits (plus the overlap a
// marker split between two pieces needs), so it is never held whole.
constexpr size_t ScanPiece = 64 * 1024;

} // namespace

THexText::THexText(std::string text)
    : FText(std::move(text))
{
    const size_t n = FText.size();
    if (n > UINT32_MAX) {
        FSaveForm = false;
        return;
    }
    const char* base = FText.data();
    FRecords.reserve(n / 12 + 1); // the shortest data record with its line end
    size_t pos = 0;
    size_t nextLf = 0; // kept between lines: a file with CR line ends has no LF to find
    bool lfFound = false;
    while (pos < n) {
        if (!lfFound || nextLf < pos) {
            const void* lf = std::memchr(base + pos, '\n', n - pos);
            nextLf = lf ? size_t(static_cast<const char*>(lf) - base) : n;
            lfFound = true;
        }
        const void* cr = std::memchr(base + pos, '\r', nextLf - pos);
        const size_t end = cr ? size_t(static_cast<const char*>(cr) - base) : nextLf;
        AddLine(pos, end - pos);
        pos = end;
        const bool crEnd = pos < n && base[pos] == '\r';
        pos += crEnd;
        const bool lfEnd = pos < n && base[pos] == '\n';
        pos += lfEnd;
        FSaveForm = FSaveForm && crEnd && lfEnd;
    }
    FLowerCase = AnyLowerCaseLetter(FText);
}

THexText::THexText(const std::vector<std::string>& lines)
    : FFromLines(true)
    , FSaveForm(false)
{
    size_t n = 0;
    for (const std::string& line : lines)
        n += line.size() + 1;
    if (n > UINT32_MAX) {
        FLineCount = lines.size();
        return;
    }
    FText.reserve(n);
    for (const std::string& line : lines) {
        FText += line;
        FText += '\n';
    }
    FRecords.reserve(lines.size());
    size_t pos = 0;
    for (const std::string& line : lines) {
        AddLine(pos, line.size());
        pos += line.size() + 1;
    }
    FLowerCase = AnyLowerCaseLetter(FText);
}

void THexText::AddLine(size_t begin, size_t length)
{
    const std::string_view line(FText.data() + begin, length);
    if (IsDataRecord(line)) {
        const int word = WordValue(line, 3);
        const uint32_t offset = word < 0 ? 0 : uint32_t(word);
        FRecords.push_back(
            { uint32_t(begin), uint32_t(length), uint32_t(FLineCount), uint32_t(FDigitCount), FBase + offset });
        FDigitCount += length - 11;
    } else if (const std::optional<uint32_t> base = AddressRecordBase(line)) {
        FBase = *base;
    }
    ++FLineCount;
}

size_t THexText::Find(std::string_view pattern, size_t from) const
{
    return FindFrom(FText, pattern, from);
}

bool THexText::HasLowerCaseLetters() const
{
    return FLowerCase;
}

void THexText::AppendDigits(std::string& out, size_t at, size_t count) const
{
    if (FLowerCase)
        AppendUpper(out, std::string_view(FText).substr(at, count));
    else
        out.append(FText, at, count);
}

std::string THexText::JoinedLinesAt(size_t offset, size_t count) const
{
    if (FFromLines)
        return offset < FText.size() ? FText.substr(offset, count) : std::string();
    std::string out;
    size_t i = offset;
    const size_t n = FText.size();
    while (out.size() < count && i < n) {
        const char c = FText[i++];
        if (c == '\r' && i < n && FText[i] == '\n')
            ++i;
        out += c == '\r' ? '\n' : c;
    }
    // The last line ends with a line break in the joined text whether or not the file has one.
    if (out.size() < count && i == n && n > 0 && FText[n - 1] != '\n' && FText[n - 1] != '\r')
        out += '\n';
    return out;
}

std::string_view THexText::SaveText(std::string& spare) const
{
    if (FSaveForm)
        return FText;
    spare.clear();
    spare.reserve(FText.size() + FLineCount);
    const size_t n = FText.size();
    size_t i = 0;
    while (i < n) {
        const size_t end = std::min(FText.find_first_of("\r\n", i), n);
        spare.append(FText, i, end - i);
        spare += "\r\n";
        i = end;
        if (i < n && FText[i] == '\r')
            ++i;
        if (i < n && FText[i] == '\n')
            ++i;
    }
    return spare;
}

std::string THexText::TakeSaveText()
{
    std::string text;
    if (FSaveForm)
        text = std::move(FText);
    else
        SaveText(text);
    *this = THexText();
    return text;
}

// The record holding joined digit `pos`; FRecords.size() past the data.
size_t THexText::RecordAt(size_t pos) const
{
    auto it = std::upper_bound(
        FRecords.begin(), FRecords.end(), pos, [](size_t p, const TRecord& r) { return p < r.Digit; });
    if (it == FRecords.begin())
        return FRecords.size();
    --it;
    return pos < size_t(it->Digit) + it->DigitCount() ? size_t(it - FRecords.begin()) : FRecords.size();
}

// Whether joined digit `pos` starts a byte of its record.
bool THexText::Aligned(size_t pos) const
{
    const size_t r = RecordAt(pos);
    return r < FRecords.size() && (pos - FRecords[r].Digit) % 2 == 0;
}

// The joined digits from `from` to `to`.
std::string THexText::Digits(size_t from, size_t to) const
{
    std::string out;
    if (from >= to)
        return out;
    out.reserve(to - from);
    for (size_t r = RecordAt(from); r < FRecords.size() && FRecords[r].Digit < to; ++r) {
        const TRecord& rec = FRecords[r];
        const size_t a = std::max<size_t>(from, rec.Digit);
        const size_t b = std::min<size_t>(to, rec.Digit + rec.DigitCount());
        if (a < b)
            AppendDigits(out, rec.Begin + 9 + (a - rec.Digit), b - a);
    }
    return out;
}

// Locates every block in one walk: for each, the first start marker on a byte
// boundary, then the first end marker on one after it.
void THexText::Scan(std::vector<TBlock>& blocks) const
{
    struct TCursor {
        size_t NextStart { 0 };
        size_t NextEnd { 0 };
        bool Done { false };
    };
    std::vector<TCursor> cursors(blocks.size());
    size_t longest = 1;
    size_t open = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        TBlock& b = blocks[i];
        b.StartPos = b.EndPos = std::string::npos;
        longest = std::max({ longest, b.Start.size(), b.End.size() });
        cursors[i].Done = b.Start.empty();
        open += !cursors[i].Done;
    }
    // Next position not yet tested for a pattern of `length` digits once `piece` was searched.
    auto untested
        = [](size_t base, size_t piece, size_t length) { return piece >= length ? base + piece - length + 1 : base; };
    std::string piece;
    piece.reserve(ScanPiece + longest);
    size_t base = 0; // joined position of piece[0]
    for (size_t r = 0; r <= FRecords.size() && open > 0; ++r) {
        if (r < FRecords.size()) {
            const TRecord& rec = FRecords[r];
            AppendDigits(piece, rec.Begin + 9, rec.DigitCount());
            if (piece.size() < ScanPiece)
                continue;
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            TBlock& b = blocks[i];
            TCursor& c = cursors[i];
            if (c.Done)
                continue;
            if (b.StartPos == std::string::npos) {
                for (size_t p = FindFrom(piece, b.Start, std::max(c.NextStart, base) - base); p != std::string::npos;
                     p = FindFrom(piece, b.Start, p + 1)) {
                    if (Aligned(base + p)) {
                        b.StartPos = base + p;
                        break;
                    }
                }
                if (b.StartPos == std::string::npos) {
                    c.NextStart = std::max(c.NextStart, untested(base, piece.size(), b.Start.size()));
                    continue;
                }
                c.NextEnd = b.StartPos + b.Start.size();
            }
            if (b.End.empty() || c.NextEnd >= base + piece.size())
                continue;
            for (size_t p = FindFrom(piece, b.End, std::max(c.NextEnd, base) - base); p != std::string::npos;
                 p = FindFrom(piece, b.End, p + 1)) {
                if (Aligned(base + p)) {
                    b.EndPos = base + p;
                    break;
                }
            }
            if (b.EndPos != std::string::npos) {
                c.Done = true;
                --open;
            } else {
                c.NextEnd = std::max(c.NextEnd, untested(base, piece.size(), b.End.size()));
            }
        }
        const size_t keep = std::min(piece.size(), longest - 1);
        base += piece.size() - keep;
        piece.erase(0, piece.size() - keep);
    }
    for (TBlock& b : blocks) {
        b.Error = b.StartPos == std::string::npos ? THexPatchError::StartMarkerMissing
            : b.EndPos == std::string::npos       ? THexPatchError::EndMarkerMissing
                                                  : THexPatchError::None;
        b.Base = b.Checked = FWrites.size();
    }
}

// Whether the blocks written since `block` was located left its markers where they
// were and put no new start or end marker in: a write that touches either marker,
// or whose digits with their surroundings spell either, sends it back to a scan.
bool THexText::StillValid(TBlock& block) const
{
    const size_t longest = std::max(block.Start.size(), block.End.size());
    auto overlaps = [](const TRange& w, size_t at, size_t length) {
        return at != std::string::npos && at < w.To && w.From < at + length;
    };
    for (size_t k = block.Checked; k < FWrites.size(); ++k) {
        const TRange& w = FWrites[k];
        if (overlaps(w, block.StartPos, block.Start.size()) || overlaps(w, block.EndPos, block.End.size()))
            return false;
        const size_t from = w.From >= longest ? w.From - longest + 1 : 0;
        const std::string around = Digits(from, std::min(FDigitCount, w.To + longest - 1));
        if ((!block.Start.empty() && around.find(block.Start) != std::string::npos)
            || (!block.End.empty() && around.find(block.End) != std::string::npos))
            return false;
    }
    block.Checked = FWrites.size();
    return true;
}

const THexText::TBlock& THexText::Locate(std::string_view startHex, std::string_view endHex) const
{
    for (size_t i = 0; i < FBlocks.size(); ++i) {
        if (FBlocks[i].Start != startHex || FBlocks[i].End != endHex)
            continue;
        if (StillValid(FBlocks[i]))
            return FBlocks[i];
        FBlocks.erase(FBlocks.begin() + std::ptrdiff_t(i));
        break;
    }
    std::vector<TBlock> found { TBlock { std::string(startHex), std::string(endHex), 0, 0, {}, 0, 0 } };
    Scan(found);
    FBlocks.push_back(std::move(found[0]));
    return FBlocks.back();
}

void THexText::FindBlocks(std::span<const TMarkerPair> pairs) const
{
    std::vector<TBlock> found;
    for (const TMarkerPair& pair : pairs) {
        // Plain names, not a structured binding: clang before 16 refuses a binding captured by a lambda.
        const std::string_view start = pair.first;
        const std::string_view end = pair.second;
        auto same = [&](const TBlock& b) { return b.Start == start && b.End == end; };
        if (std::none_of(FBlocks.begin(), FBlocks.end(), same) && std::none_of(found.begin(), found.end(), same))
            found.push_back({ std::string(start), std::string(end), 0, 0, {}, 0, 0 });
    }
    if (found.empty())
        return;
    Scan(found);
    FBlocks.insert(FBlocks.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

std::string THexText::ReadBetween(std::string_view startHex, std::string_view endHex, THexPatchError* error) const
{
    const TBlock& at = Locate(startHex, endHex);
    SetError(error, at.Error);
    if (at.Error != THexPatchError::None)
        return {};
    // A record with an odd number of digits would shift every digit after it by half a byte.
    const size_t last = RecordAt(at.EndPos + endHex.size() - 1);
    for (size_t r = RecordAt(at.StartPos); r <= last && r < FRecords.size(); ++r)
        if (FRecords[r].DigitCount() % 2 != 0) {
            SetError(error, THexPatchError::MalformedRecord);
            return {};
        }
    return Digits(at.StartPos + startHex.size(), at.EndPos);
}

bool THexText::WriteAfter(
    std::string_view startHex, std::string_view endHex, std::span<const uint8_t> bytes, THexPatchError* error)
{
    const TBlock& at = Locate(startHex, endHex);
    if (at.Error != THexPatchError::None) {
        SetError(error, at.Error);
        return false;
    }

    // A block that brings its own end marker may overwrite the template's one
    // in place; any other block must stop before it.
    const std::string newHex = BytesToHex(bytes);
    size_t ownEnd = 0;
    if (newHex.size() >= endHex.size() && newHex.compare(newHex.size() - endHex.size(), endHex.size(), endHex) == 0)
        ownEnd = endHex.size();
    const size_t blockEnd = at.StartPos + newHex.size();
    // The area's records must follow on in address as far as the block reaches, or its
    // bytes would not land where the firmware reads them.
    const size_t reach = std::min({ blockEnd, at.EndPos + endHex.size(), FDigitCount });
    if (reach > at.StartPos) {
        const THexPatchError run = CheckRun(RecordAt(at.StartPos), RecordAt(reach - 1));
        if (run != THexPatchError::None) {
            SetError(error, run);
            return false;
        }
    }
    if (at.EndPos < at.StartPos + newHex.size() - ownEnd) {
        SetError(error, THexPatchError::EndMarkerTooClose);
        return false;
    }
    if (blockEnd > FDigitCount) {
        SetError(error, THexPatchError::FileEndsInBlock);
        return false;
    }

    const size_t first = RecordAt(at.StartPos);
    const size_t last = newHex.empty() ? first : RecordAt(blockEnd - 1);
    // The records to rewrite, each with the joined digits it takes and where they come from in
    // the block: the area's run, then any other record that sets an address of the block again
    // (Intel HEX lets a file repeat bytes it sets), or the file would hold both old and new bytes.
    struct TPiece {
        size_t Record;
        size_t From; // joined digits From..To
        size_t To;
        size_t Source; // digit of newHex for From
    };
    std::vector<TPiece> pieces;
    for (size_t r = first; r <= last; ++r) {
        const TRecord& rec = FRecords[r];
        const size_t from = std::max<size_t>(at.StartPos, rec.Digit);
        pieces.push_back({ r, from, std::min<size_t>(blockEnd, rec.Digit + rec.DigitCount()), from - at.StartPos });
    }
    if (!newHex.empty()) {
        const uint64_t blockAddress = FRecords[first].Address + uint64_t(at.StartPos - FRecords[first].Digit) / 2;
        const uint64_t blockLimit = blockAddress + newHex.size() / 2;
        for (size_t r = 0; r < FRecords.size(); ++r) {
            const TRecord& rec = FRecords[r];
            const uint64_t a0 = std::max<uint64_t>(blockAddress, rec.Address);
            const uint64_t a1 = std::min<uint64_t>(blockLimit, uint64_t(rec.Address) + rec.DigitCount() / 2);
            // A line that is no record sets no known address: the template check names it.
            const std::string_view line(FText.data() + rec.Begin, rec.Length);
            if ((r >= first && r <= last) || a0 >= a1 || !HexIsRecord(line))
                continue;
            const size_t from = rec.Digit + size_t(a0 - rec.Address) * 2;
            const size_t to = rec.Digit + size_t(a1 - rec.Address) * 2;
            const size_t source = size_t(a0 - blockAddress) * 2;
            // Only a repeat of the area's bytes is the area again; a record that sets other
            // values there contradicts it, which the template check names, and stays as it is.
            if (Digits(from, to) != Digits(at.StartPos + source, at.StartPos + source + (to - from)))
                continue;
            pieces.push_back({ r, from, to, source });
        }
    }
    // Every record is checked before any is changed. A rewritten record gets a fresh
    // checksum over its header and the data it keeps, so those must be hex digits.
    for (const TPiece& piece : pieces) {
        const TRecord& rec = FRecords[piece.Record];
        const std::string_view line(FText.data() + rec.Begin, rec.Length);
        const int length = PairValue(line, 1);
        const std::string_view data = line.substr(HeaderSize, rec.DigitCount());
        if (length < 0 || rec.DigitCount() != size_t(length) * 2 || !AllHex(line.substr(3, 4))
            || !AllHex(data.substr(0, piece.From - rec.Digit)) || !AllHex(data.substr(piece.To - rec.Digit))) {
            SetError(error, THexPatchError::MalformedRecord);
            return false;
        }
    }
    // A record written in lower-case digits keeps them; one without letters follows the file.
    std::optional<bool> lowerFile;
    auto lowerCase = [this, &lowerFile](std::string_view line) {
        if (!FLowerCase)
            return false;
        auto count = [](std::string_view text, char from, char to) {
            return std::count_if(text.begin(), text.end(), [from, to](char c) { return c >= from && c <= to; });
        };
        const auto lower = count(line, 'a', 'f');
        const auto upper = count(line, 'A', 'F');
        if (lower != upper && (lower == 0 || upper == 0))
            return lower > upper;
        if (!lowerFile)
            lowerFile = count(FText, 'a', 'f') > count(FText, 'A', 'F');
        return *lowerFile;
    };
    for (const TPiece& piece : pieces) {
        const TRecord& rec = FRecords[piece.Record];
        char* line = FText.data() + rec.Begin;
        const bool lower = lowerCase(std::string_view(line + 1, rec.Length - 1));
        FUndo.push_back({ piece.Record, std::string(line, rec.Length) });
        if (piece.From < piece.To)
            newHex.copy(line + HeaderSize + (piece.From - rec.Digit), piece.To - piece.From, piece.Source);
        const uint8_t sum = HexRecordChecksum(std::string_view(line + 1, rec.Length - 3));
        line[rec.Length - 2] = HexDigits[sum >> 4];
        line[rec.Length - 1] = HexDigits[sum & 15];
        if (lower)
            std::transform(line + 1, line + rec.Length, line + 1,
                [](char c) { return c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : c; });
        if (piece.Record < first || piece.Record > last)
            FWrites.push_back({ piece.From, piece.To });
    }
    if (blockEnd > at.StartPos)
        FWrites.push_back({ at.StartPos, blockEnd });
    SetError(error, THexPatchError::None);
    return true;
}

bool THexText::PatchBlock(
    std::string_view startMarker, std::string_view endMarker, std::span<const uint8_t> bytes, THexPatchError* error)
{
    return WriteAfter(BytesToHex(startMarker), BytesToHex(endMarker), bytes, error);
}

// Whether data records first..last follow on in address: each starts where the one before
// it ends, and the lines between them are blank or records that set no data (address and
// start records). A record whose header is not hex, or whose data does not match its
// length, has no address to compare. A gap is kept in FLastGap.
THexPatchError THexText::CheckRun(size_t first, size_t last)
{
    for (size_t r = first; r <= last && r < FRecords.size(); ++r) {
        const TRecord& rec = FRecords[r];
        const std::string_view line(FText.data() + rec.Begin, rec.Length);
        const int length = PairValue(line, 1);
        if (length < 0 || rec.DigitCount() != size_t(length) * 2 || !AllHex(line.substr(3, 4)))
            return THexPatchError::MalformedRecord;
        if (r == first)
            continue;
        const TRecord& before = FRecords[r - 1];
        const size_t gapBegin = size_t(before.Begin) + before.Length;
        for (std::string_view other : SplitLines(std::string_view(FText).substr(gapBegin, rec.Begin - gapBegin))) {
            while (!other.empty() && (other.back() == ' ' || other.back() == '\t'))
                other.remove_suffix(1);
            if (other.empty())
                continue;
            const int type = HexIsRecord(other) ? PairValue(other, 7) : -1;
            if (type < 2 || type > 5)
                return THexPatchError::NonDataRecord;
        }
        const uint32_t expected = before.Address + before.DigitCount() / 2;
        if (rec.Address != expected) {
            FLastGap = { size_t(rec.Line) + 1, rec.Address, expected };
            return THexPatchError::AddressGap;
        }
    }
    return THexPatchError::None;
}

std::optional<uint32_t> THexText::LowestAddress() const
{
    return LowestAddressFrom(0);
}

std::optional<uint32_t> THexText::LowestAddressFrom(uint64_t limit) const
{
    std::optional<uint32_t> lowest;
    for (const TRecord& rec : FRecords) {
        const uint64_t end = uint64_t(rec.Address) + rec.DigitCount() / 2;
        if (end <= limit || end == rec.Address)
            continue;
        const uint32_t from = uint32_t(std::max<uint64_t>(rec.Address, limit));
        if (!lowest || from < *lowest)
            lowest = from;
    }
    return lowest;
}

std::optional<uint8_t> THexText::ByteAt(uint32_t address) const
{
    for (const TRecord& rec : FRecords) {
        if (address < rec.Address || uint64_t(address) >= uint64_t(rec.Address) + rec.DigitCount() / 2)
            continue;
        const int value = PairValue(std::string_view(FText).substr(rec.Begin + HeaderSize), 2 * (address - rec.Address));
        if (value >= 0)
            return uint8_t(value);
    }
    return std::nullopt;
}

std::optional<uint32_t> THexText::BlockEndAddress(std::string_view startHex, std::string_view endHex) const
{
    const TBlock& at = Locate(startHex, endHex);
    if (at.Error != THexPatchError::None || endHex.size() < 2)
        return std::nullopt;
    const size_t lastByte = at.EndPos + endHex.size() - 2;
    const size_t r = RecordAt(lastByte);
    if (r >= FRecords.size())
        return std::nullopt;
    return FRecords[r].Address + uint32_t((lastByte - FRecords[r].Digit) / 2);
}

std::optional<THexGap> THexText::AreaOutOfOrder(std::string_view startHex, std::string_view endHex) const
{
    // The data in address order: each record's digits after those of the records below it.
    std::vector<size_t> order(FRecords.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
        [this](size_t a, size_t b) { return FRecords[a].Address < FRecords[b].Address; });
    std::string sorted;
    std::vector<uint32_t> addressOf; // address of each byte of `sorted`
    for (size_t r : order) {
        const TRecord& rec = FRecords[r];
        if (rec.DigitCount() % 2 != 0)
            return std::nullopt;
        AppendDigits(sorted, rec.Begin + HeaderSize, rec.DigitCount());
        for (uint32_t i = 0; i < rec.DigitCount() / 2; ++i)
            addressOf.push_back(rec.Address + i);
    }
    auto findAligned = [&sorted](std::string_view pattern, size_t from) {
        size_t p = FindFrom(sorted, pattern, from);
        while (p != std::string::npos && p % 2 != 0)
            p = FindFrom(sorted, pattern, p + 1);
        return p;
    };
    const size_t start = findAligned(startHex, 0);
    const size_t end = start == std::string::npos ? start : findAligned(endHex, start + startHex.size());
    if (end == std::string::npos)
        return std::nullopt;
    const uint32_t first = addressOf[start / 2];
    const uint32_t last = addressOf[(end + endHex.size()) / 2 - 1];
    for (size_t r = 0; r < FRecords.size(); ++r) {
        const TRecord& rec = FRecords[r];
        if (first < rec.Address || first >= rec.Address + rec.DigitCount() / 2)
            continue;
        for (size_t next = r + 1; next < FRecords.size(); ++next) {
            const uint32_t expected = FRecords[next - 1].Address + FRecords[next - 1].DigitCount() / 2;
            if (expected > last)
                break;
            if (FRecords[next].Address != expected)
                return THexGap { size_t(FRecords[next].Line) + 1, FRecords[next].Address, expected };
        }
        break;
    }
    return std::nullopt;
}

void THexText::Revert()
{
    for (auto it = FUndo.rbegin(); it != FUndo.rend(); ++it)
        it->Old.copy(FText.data() + FRecords[it->Record].Begin, it->Old.size());
    FUndo.clear();
    FWrites.clear();
    // Positions found on the text as it was made hold again; later ones may not.
    std::erase_if(FBlocks, [](const TBlock& b) { return b.Base != 0; });
    for (TBlock& b : FBlocks)
        b.Checked = 0;
}

void THexText::StoreWrittenLines(std::vector<std::string>& lines) const
{
    for (const TUndo& undo : FUndo) {
        const TRecord& rec = FRecords[undo.Record];
        lines[rec.Line].assign(FText, rec.Begin, rec.Length);
    }
}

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

bool HexIsRecord(std::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    if (line.size() < 11 || line[0] != ':' || !AllHex(line.substr(1)))
        return false;
    return line.size() == 11 + 2 * size_t(PairValue(line, 1));
}

namespace
{

// A data record as HexCheckText sees it.
struct TDataRecord {
    uint32_t Address;
    uint32_t Count;
    size_t Line;
    std::string_view Digits;
};

// The first address two data records set to different values, with the later record's
// line first; nullopt when they agree wherever they overlap.
std::optional<THexTextFault> FindContradiction(std::vector<TDataRecord> records)
{
    auto byAddress = [](const TDataRecord& a, const TDataRecord& b) { return a.Address < b.Address; };
    // Most templates list their records in address order already.
    if (!std::is_sorted(records.begin(), records.end(), byAddress))
        std::stable_sort(records.begin(), records.end(), byAddress);
    std::vector<const TDataRecord*> open; // records that reach past the current start
    for (const TDataRecord& record : records) {
        const uint64_t start = record.Address;
        std::erase_if(open, [start](const TDataRecord* o) { return uint64_t(o->Address) + o->Count <= start; });
        for (const TDataRecord* other : open) {
            const uint64_t end = std::min(uint64_t(other->Address) + other->Count, start + record.Count);
            for (uint64_t a = start; a < end; ++a)
                if (PairValue(other->Digits, 2 * size_t(a - other->Address)) != PairValue(record.Digits, 2 * size_t(a - start)))
                    return THexTextFault { THexTextError::Contradiction, std::max(record.Line, other->Line),
                        std::min(record.Line, other->Line), uint32_t(a) };
        }
        open.push_back(&record);
    }
    return std::nullopt;
}

} // namespace

namespace
{

// Checks every line of `text` as a record, in order; the first fault, else NoRecord when there
// is no record, else None. `data` (when given) receives the data records; `overlap` is set when
// a data record starts below where an earlier one reached, `ended` when there is an end record.
THexTextFault WalkRecords(std::string_view text, std::vector<TDataRecord>* data, bool& overlap, bool& ended)
{
    size_t number = 0;
    bool anyRecord = false;
    uint32_t base = 0;
    uint64_t reach = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        // A plain loop: find_first_of would look each character up in the set of two.
        size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        std::string_view line = text.substr(pos, end - pos);
        // CR LF, LF or CR ends a line, as HexSplitLines takes them.
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
        ++number;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        // One walk over the digits tells whether the line is a record and sums it.
        if (line.size() < 11 || line[0] != ':' || line.size() % 2 == 0)
            return { THexTextError::NotRecord, number };
        uint8_t any = 0;
        unsigned sum = 0;
        for (size_t i = 1; i < line.size(); i += 2) {
            const uint8_t hi = DigitValue(line[i]);
            const uint8_t lo = DigitValue(line[i + 1]);
            any |= hi | lo;
            sum += unsigned(hi) * 16 + lo;
        }
        if (any > 15 || line.size() != 11 + 2 * size_t(PairValue(line, 1)))
            return { THexTextError::NotRecord, number };
        anyRecord = true;
        if (sum % 256 != 0)
            return { THexTextError::Checksum, number };
        if (ended)
            return { THexTextError::AfterEnd, number };
        const uint32_t count = uint32_t(PairValue(line, 1));
        const int type = PairValue(line, 7);
        const bool sized = (type == 0) || (type == 1 && count == 0) || ((type == 2 || type == 4) && count == 2)
            || ((type == 3 || type == 5) && count == 4);
        if (type > 5)
            return { THexTextError::RecordType, number };
        if (!sized)
            return { THexTextError::RecordLength, number };
        if (type == 0) {
            const uint32_t address = base + uint32_t(WordValue(line, 3));
            overlap = overlap || address < reach;
            reach = std::max(reach, uint64_t(address) + count);
            if (data)
                data->push_back({ address, count, number, line.substr(HeaderSize, 2 * count) });
        } else if (type == 1) {
            ended = true;
        } else if (type == 2 || type == 4) {
            base = *AddressRecordBase(line);
        }
    }
    return anyRecord ? THexTextFault {} : THexTextFault { THexTextError::NoRecord, 0 };
}

} // namespace

THexTextFault HexCheckText(std::string_view text)
{
    bool overlap = false;
    bool ended = false;
    if (THexTextFault fault = WalkRecords(text, nullptr, overlap, ended); fault.Error != THexTextError::None)
        return fault;
    if (overlap) {
        // Only records that go back below where others reached can set an address twice: the
        // records are kept and compared then, on a second walk.
        std::vector<TDataRecord> data;
        bool again = false;
        bool endedAgain = false;
        WalkRecords(text, &data, again, endedAgain);
        if (std::optional<THexTextFault> contradiction = FindContradiction(std::move(data)))
            return *contradiction;
    }
    if (!ended)
        return { THexTextError::NoEnd, 0 };
    return {};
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
    return THexText(lines).ReadBetween(startHex, endHex, error);
}

bool HexWriteAfterMarker(std::vector<std::string>& lines, std::string_view startHex, std::string_view endHex,
    std::span<const uint8_t> bytes, THexPatchError* error)
{
    THexText text(lines);
    if (!text.WriteAfter(startHex, endHex, bytes, error))
        return false;
    text.StoreWrittenLines(lines);
    return true;
}

bool HexPatchBlock(std::vector<std::string>& lines, std::string_view startMarker, std::string_view endMarker,
    std::span<const uint8_t> bytes, THexPatchError* error)
{
    return HexWriteAfterMarker(lines, BytesToHex(startMarker), BytesToHex(endMarker), bytes, error);
}

namespace
{

// HexPatchSblPin over texts that each hold whole lines: the lines themselves, or a whole file.
bool PatchSblPin(std::span<std::string> texts, uint8_t pinCode)
{
    for (const TSblSign& sign : SblSigns) {
        std::string body = std::string(sign.Head);
        AppendHex(body, StripPinFlags(pinCode));
        body += sign.Tail;
        std::string record = ":" + body;
        AppendHex(record, HexRecordChecksum(body));
        // A row changes the file only when its line is there and the pin makes a new record.
        auto holdsSign = [&sign](const std::string& text) { return text.find(sign.Line) != std::string::npos; };
        if (record == sign.Line || std::none_of(texts.begin(), texts.end(), holdsSign))
            continue;
        for (auto& text : texts)
            for (size_t p = text.find(sign.Line); p != std::string::npos; p = text.find(sign.Line, p + record.size()))
                text.replace(p, sign.Line.size(), record);
        return true;
    }
    return false;
}

} // namespace

bool HexPatchSblPin(std::vector<std::string>& lines, uint8_t pinCode)
{
    return PatchSblPin(lines, pinCode);
}

bool HexPatchSblPin(std::string& text, uint8_t pinCode)
{
    return PatchSblPin(std::span(&text, 1), pinCode);
}
