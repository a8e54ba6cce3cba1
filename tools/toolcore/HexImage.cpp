/*
 * Keeps a sparse byte image as a map of 256-byte pages, each with a bitset of which bytes are set,
 * so a stored zero differs from an unset byte. Parse walks Intel HEX text record by record, tracks
 * the base from type 02 or 04 records and stores each data byte through Get and Set, stopping at
 * the first fault or at the end-of-file record. The query methods walk the ordered pages forward
 * or backward. Bytes cuts a range with a fill, and ToIntelHex writes the set bytes back out as
 * runs of records through AppendRecord.
 */
#include "toolcore/HexImage.h"

#include "support/Integer.h"

#include <algorithm>

namespace
{

// Stores the line and reason only when the caller passed somewhere to put them; Parse returns
// nullopt right after each call, so only the first fault is kept.
bool Fail(THexReadError* error, size_t line, const char* reason)
{
    if (error) {
        error->Line = line;
        error->Reason = reason;
    }
    return false;
}

// Writes a colon, the count, the big-endian offset, the type, the data and a checksum; count must
// fit in a byte. The checksum is the two's complement of the byte sum, e.g. an end record (count
// 0, offset 0, type 01) sums to 0x01 and gets 0xFF.
void AppendRecord(std::string& out, uint8_t type, uint16_t address, const uint8_t* data, size_t count)
{
    uint8_t sum = static_cast<uint8_t>(count + (address >> 8) + (address & 0xFF) + type);
    out.push_back(':');
    AppendHexByte(out, static_cast<uint8_t>(count));
    AppendHexByte(out, static_cast<uint8_t>(address >> 8));
    AppendHexByte(out, static_cast<uint8_t>(address & 0xFF));
    AppendHexByte(out, type);
    for (size_t i = 0; i < count; ++i) {
        AppendHexByte(out, data[i]);
        sum = static_cast<uint8_t>(sum + data[i]);
    }
    AppendHexByte(out, static_cast<uint8_t>(-sum));
    out += "\r\n";
}

} // namespace

std::optional<THexImage> THexImage::Parse(std::string_view text, THexReadError* error)
{
    THexImage image;
    uint32_t base = 0;
    bool segmented = false; // after a type 02 record offsets wrap inside 64 KiB
    bool ended = false;
    size_t lineNo = 0;
    size_t pos = 0;
    // Stops at the end-of-file record, so any text after it is ignored; lineNo counts every line,
    // blank ones included, so reported lines match the file.
    while (pos < text.size() && !ended) {
        size_t eol = text.find('\n', pos);
        std::string_view line = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? text.size() : eol + 1;
        ++lineNo;
        // Dropping trailing CR, spaces and tabs accepts both CR LF and LF line ends; a line left
        // empty is skipped.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        // A record is a colon and an even number of digits, at least five bytes: count, two offset
        // bytes, type and checksum.
        if (line[0] != ':' || line.size() < 11 || (line.size() - 1) % 2 != 0) {
            Fail(error, lineNo, "not an Intel HEX record");
            return std::nullopt;
        }
        std::vector<uint8_t> bytes;
        bytes.reserve((line.size() - 1) / 2);
        for (size_t i = 1; i < line.size(); i += 2) {
            int hi = HexDigitValue(line[i]);
            int lo = HexDigitValue(line[i + 1]);
            if (hi < 0 || lo < 0) {
                Fail(error, lineNo, "invalid hexadecimal digit");
                return std::nullopt;
            }
            bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
        size_t count = bytes[0];
        // The count byte covers only the data, so a record holds count plus five bytes; extra or
        // missing digits fail here.
        if (bytes.size() != count + 5) {
            Fail(error, lineNo, "record length does not match its byte count");
            return std::nullopt;
        }
        // All bytes of a good record, the checksum included, sum to zero mod 256, e.g. count 01,
        // offset 0000, type 00 and data 01 need checksum FE.
        uint8_t sum = 0;
        for (uint8_t b : bytes)
            sum = static_cast<uint8_t>(sum + b);
        if (sum != 0) {
            Fail(error, lineNo, "checksum mismatch");
            return std::nullopt;
        }
        uint16_t offset = static_cast<uint16_t>(bytes[1] << 8 | bytes[2]);
        uint8_t type = bytes[3];
        const uint8_t* data = bytes.data() + 4;
        switch (type) {
        case 0x00:
            // Example: after a 02 record with segment 0x1000 the base is 0x10000, and offset
            // 0xFFFF plus one wraps to 0x10000; after a 04 record with 0x0001 the same step gives
            // 0x20000.
            for (size_t i = 0; i < count; ++i) {
                // Segment addresses wrap inside 64 KiB; linear ones run on (srec_cat
                // writes records that cross a 64 KiB boundary).
                uint32_t address
                    = segmented ? base + static_cast<uint16_t>(offset + i) : static_cast<uint32_t>(base + offset + i);
                // Setting an address again to the same value is accepted; only a conflicting value
                // fails.
                std::optional<uint8_t> old = image.Get(address);
                if (old && *old != data[i]) {
                    Fail(error, lineNo, "two records set one address to different values");
                    return std::nullopt;
                }
                image.Set(address, data[i]);
            }
            break;
        case 0x01:
            ended = true;
            break;
        case 0x02:
            if (count != 2) {
                Fail(error, lineNo, "bad extended segment address record");
                return std::nullopt;
            }
            // The segment value times 16 becomes the base, e.g. 0x1000 gives 0x10000.
            base = static_cast<uint32_t>(data[0] << 8 | data[1]) << 4;
            segmented = true;
            break;
        case 0x04:
            if (count != 2) {
                Fail(error, lineNo, "bad extended linear address record");
                return std::nullopt;
            }
            // The value is the upper 16 address bits, e.g. 0x0001 gives base 0x10000.
            base = static_cast<uint32_t>(data[0] << 8 | data[1]) << 16;
            segmented = false;
            break;
        // Start address records are only checked for length; their value is not kept.
        case 0x03:
        case 0x05:
            if (count != 4) {
                Fail(error, lineNo, "bad start address record");
                return std::nullopt;
            }
            break;
        default:
            Fail(error, lineNo, "unknown record type");
            return std::nullopt;
        }
    }
    // Text without an end record is refused even when every record in it was good.
    if (!ended) {
        Fail(error, lineNo, "missing end-of-file record");
        return std::nullopt;
    }
    return image;
}

void THexImage::Set(uint32_t address, uint8_t value)
{
    // operator[] creates the page on first use; the Used bit is what lets Get tell a stored 0 from
    // an unset byte.
    TPage& page = FPages[address / PageSize];
    page.Data[address % PageSize] = value;
    page.Used.set(address % PageSize);
}

void THexImage::SetBytes(uint32_t address, const std::vector<uint8_t>& bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The sum is taken in 64 bits so a run reaching past 0xFFFFFFFF stops instead of wrapping
        // to address 0.
        uint64_t at = static_cast<uint64_t>(address) + i;
        if (at > 0xFFFFFFFFu)
            break;
        Set(static_cast<uint32_t>(at), bytes[i]);
    }
}

std::optional<uint8_t> THexImage::Get(uint32_t address) const
{
    // find rather than operator[], so a lookup never adds an empty page.
    auto it = FPages.find(address / PageSize);
    if (it == FPages.end() || !it->second.Used.test(address % PageSize))
        return std::nullopt;
    return it->second.Data[address % PageSize];
}

uint32_t THexImage::MinAddress() const
{
    if (FPages.empty())
        return 0;
    // The map is ordered by page index, so the first page holds the lowest set byte.
    const auto& [index, page] = *FPages.begin();
    for (uint32_t i = 0; i < PageSize; ++i)
        if (page.Used.test(i))
            return index * PageSize + i;
    return index * PageSize;
}

std::optional<uint32_t> THexImage::MaxAddressBelow(uint64_t limit) const
{
    // Walks pages from the highest down; a page starting at or above limit is skipped whole, and
    // in the page that straddles it only bytes below limit count, e.g. limit 0x56000 with data at
    // 0x56010 and 0x55FFF gives 0x55FFF.
    for (auto it = FPages.rbegin(); it != FPages.rend(); ++it) {
        uint64_t pageBase = static_cast<uint64_t>(it->first) * PageSize;
        if (pageBase >= limit)
            continue;
        for (uint32_t i = PageSize; i-- > 0;)
            if (it->second.Used.test(i) && pageBase + i < limit)
                return static_cast<uint32_t>(pageBase + i);
    }
    return std::nullopt;
}

uint32_t THexImage::MaxAddress() const
{
    // A limit of 2^32 admits every 32-bit address.
    return MaxAddressBelow(0x100000000ull).value_or(0);
}

std::optional<uint32_t> THexImage::MinAddressFrom(uint64_t limit) const
{
    // No 32-bit address lies at or above a limit beyond 0xFFFFFFFF.
    if (limit > 0xFFFFFFFFull)
        return std::nullopt;
    // Starts at the page that holds limit; inside it, bytes below limit are still skipped one by
    // one.
    for (auto it = FPages.lower_bound(static_cast<uint32_t>(limit / PageSize)); it != FPages.end(); ++it) {
        const uint64_t pageBase = static_cast<uint64_t>(it->first) * PageSize;
        for (uint32_t i = 0; i < PageSize; ++i)
            if (it->second.Used.test(i) && pageBase + i >= limit)
                return static_cast<uint32_t>(pageBase + i);
    }
    return std::nullopt;
}

std::optional<uint32_t> THexImage::Find(std::string_view bytes) const
{
    if (bytes.empty())
        return std::nullopt;
    // The last bytes seen, all at consecutive addresses ending at `last`.
    std::string window;
    uint64_t last = 0;
    for (const auto& [index, page] : FPages) {
        for (uint32_t i = 0; i < PageSize; ++i) {
            if (!page.Used.test(i))
                continue;
            const uint64_t address = static_cast<uint64_t>(index) * PageSize + i;
            // Any gap between set addresses, inside a page or between pages, restarts the window,
            // so a match never spans unset bytes.
            if (!window.empty() && address != last + 1)
                window.clear();
            window.push_back(static_cast<char>(page.Data[i]));
            last = address;
            // The window is kept at the pattern's length; a match's start is its last address
            // minus the length plus one, e.g. three bytes ending at 0x102 start at 0x100.
            if (window.size() > bytes.size())
                window.erase(0, 1);
            if (window == bytes)
                return static_cast<uint32_t>(address + 1 - bytes.size());
        }
    }
    return std::nullopt;
}

std::vector<uint8_t> THexImage::Bytes(uint32_t first, uint32_t last, uint8_t fill) const
{
    std::vector<uint8_t> out;
    if (last < first)
        return out;
    // Every byte starts as fill and only set bytes in range are copied over, e.g. first 0x100,
    // last 0x103 with only 0x101 set gives fill, value, fill, fill.
    out.assign(static_cast<size_t>(last - first) + 1, fill);
    for (auto it = FPages.lower_bound(first / PageSize); it != FPages.end(); ++it) {
        uint64_t pageBase = static_cast<uint64_t>(it->first) * PageSize;
        // Pages come in address order, so the walk ends at the first page past last.
        if (pageBase > last)
            break;
        for (uint32_t i = 0; i < PageSize; ++i) {
            uint64_t at = pageBase + i;
            if (at >= first && at <= last && it->second.Used.test(i))
                out[static_cast<size_t>(at - first)] = it->second.Data[i];
        }
    }
    return out;
}

std::string THexImage::ToIntelHex(size_t recordSize) const
{
    if (recordSize < 1 || recordSize > 255)
        recordSize = 16;
    std::string out;
    // Holds the upper 16 bits of the last 04 record written; it starts empty, so the first run
    // always gets a 04 record, even below 64 KiB.
    std::optional<uint32_t> upper;
    std::vector<uint8_t> run;
    uint32_t runStart = 0;
    // Writes the pending run as one data record, preceded by a 04 record when its upper address
    // bits differ from the last one written.
    auto flush = [&]() {
        if (run.empty())
            return;
        uint32_t high = runStart >> 16;
        if (!upper || *upper != high) {
            uint8_t ext[2] = { static_cast<uint8_t>(high >> 8), static_cast<uint8_t>(high & 0xFF) };
            AppendRecord(out, 0x04, 0, ext, 2);
            upper = high;
        }
        AppendRecord(out, 0x00, static_cast<uint16_t>(runStart & 0xFFFF), run.data(), run.size());
        run.clear();
    };
    for (const auto& [index, page] : FPages) {
        for (uint32_t i = 0; i < PageSize; ++i) {
            if (!page.Used.test(i))
                continue;
            uint32_t address = index * PageSize + i;
            // A byte joins the run only when it directly follows the run's last byte.
            bool contiguous = !run.empty() && address == runStart + run.size();
            // A record never crosses a 64 KiB boundary: its offset field has 16 bits.
            if (!contiguous || run.size() >= recordSize || (address & 0xFFFF) == 0)
                flush();
            if (run.empty())
                runStart = address;
            run.push_back(page.Data[i]);
        }
    }
    // Writes the last pending run before the end-of-file record.
    flush();
    AppendRecord(out, 0x01, 0, nullptr, 0);
    return out;
}
