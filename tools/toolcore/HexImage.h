#ifndef BRENN_TOOLCORE_HEXIMAGE_H
#define BRENN_TOOLCORE_HEXIMAGE_H

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where and why an Intel HEX text could not be read.
struct THexReadError {
    size_t Line { 0 }; // 1-based line of the first fault
    std::string Reason; // short English text for the tool's console
};

// A sparse memory image: the bytes an Intel HEX file sets, by 32-bit address.
// Unset addresses have no value; callers pick the fill when they cut a range.
class THexImage
{
public:
    // Reads Intel HEX text (record types 00, 01, 02, 03, 04, 05; CR LF or LF).
    // Returns nullopt and fills `error` with the first fault: a bad record, a checksum
    // mismatch, a missing end-of-file record, or two records setting one address to
    // different values.
    static std::optional<THexImage> Parse(std::string_view text, THexReadError* error = nullptr);

    // Sets one byte.
    void Set(uint32_t address, uint8_t value);
    // Sets `bytes` from `address` on; bytes past 0xFFFFFFFF are dropped.
    void SetBytes(uint32_t address, const std::vector<uint8_t>& bytes);
    // The byte at `address`; nullopt when the image does not set it.
    std::optional<uint8_t> Get(uint32_t address) const;

    // True when no byte is set.
    bool Empty() const { return FPages.empty(); }
    // Lowest set address; 0 for an empty image.
    uint32_t MinAddress() const;
    // Highest set address below `limit`; nullopt when there is none.
    std::optional<uint32_t> MaxAddressBelow(uint64_t limit) const;
    // Highest set address; 0 for an empty image.
    uint32_t MaxAddress() const;
    // Lowest set address at or above `limit`; nullopt when there is none.
    std::optional<uint32_t> MinAddressFrom(uint64_t limit) const;
    // Address of the first run of consecutive set bytes that spells `bytes`; nullopt when none does.
    std::optional<uint32_t> Find(std::string_view bytes) const;

    // The bytes first..last inclusive, unset ones as `fill`; empty when last < first.
    std::vector<uint8_t> Bytes(uint32_t first, uint32_t last, uint8_t fill) const;

    // Intel HEX text with upper-case digits and CR LF line ends: an extended linear
    // address record (04) wherever the upper 16 address bits change, data records of
    // at most `recordSize` bytes (1..255; other values mean 16) that never cross a
    // 64 KiB boundary, and the end-of-file record.
    std::string ToIntelHex(size_t recordSize = 16) const;

private:
    static constexpr uint32_t PageSize = 256;
    struct TPage {
        std::array<uint8_t, PageSize> Data {};
        std::bitset<PageSize> Used;
    };
    std::map<uint32_t, TPage> FPages; // keyed by address / PageSize
};

#endif
