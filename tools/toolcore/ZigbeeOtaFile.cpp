/*
 * Builds a Zigbee OTA file in memory, with a fixed header followed by one upgrade-image
 * sub-element, and derives its file name from the same identity fields. Every multi-byte field is
 * written little-endian by the local helpers.
 */
#include "toolcore/ZigbeeOtaFile.h"

#include <algorithm>

namespace
{

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::string HexDigits(uint32_t value, int width)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text(static_cast<size_t>(width), '0');
    // Fills from the rightmost digit, so 0x1A with width 4 gives "001A"; digits above the width
    // are dropped.
    for (int i = width - 1; i >= 0; --i, value >>= 4)
        text[static_cast<size_t>(i)] = digits[value & 0x0F];
    return text;
}

} // namespace

std::optional<std::vector<uint8_t>> BuildZigbeeOtaFile(const TOtaFileInfo& info, const std::vector<uint8_t>& image)
{
    // Summed in 64 bits so the check sees the true size; a 1000-byte image gives 56 + 6 + 1000 =
    // 1062.
    uint64_t total = static_cast<uint64_t>(OtaHeaderLength) + OtaSubElementHeaderSize + image.size();
    if (total > 0xFFFFFFFFull)
        return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(total));
    PutU32(out, OtaFileMagic);
    PutU16(out, OtaHeaderVersion);
    PutU16(out, OtaHeaderLength);
    PutU16(out, 0); // header field control: no optional fields
    PutU16(out, info.ManufacturerCode);
    PutU16(out, info.ImageType);
    PutU32(out, info.FileVersion);
    PutU16(out, info.StackVersion);
    std::string text = info.HeaderString.substr(0, 32);
    out.insert(out.end(), text.begin(), text.end());
    // Pads the header string to exactly 32 bytes; a 22-byte string gets 10 zero bytes.
    out.insert(out.end(), 32 - text.size(), 0);
    // The total file size, header and sub-element included, not just the image length.
    PutU32(out, static_cast<uint32_t>(total));
    PutU16(out, OtaUpgradeImageTag);
    PutU32(out, static_cast<uint32_t>(image.size()));
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

std::string ZigbeeOtaFileName(const TOtaFileInfo& info)
{
    return HexDigits(info.ManufacturerCode, 4) + "-" + HexDigits(info.ImageType, 4) + "-"
        + HexDigits(info.FileVersion, 8) + ".zigbee";
}
