#ifndef BRENN_TESTS_TOOLS_HEXIMAGEFUZZCHECK_H
#define BRENN_TESTS_TOOLS_HEXIMAGEFUZZCHECK_H

#include "toolcore/HexImage.h"
#include "toolcore/OadImage.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A plain Intel HEX reader to hold the tools' reader against: every byte in a std::map, the text
// cut into lines first, one record decoded at a time. It reads the same dialect: LF or CR LF line
// ends, trailing blanks and empty lines ignored, record types 00 to 05, segment offsets wrapping
// inside 64 KiB and linear ones running on, nothing read after the end-of-file record, and a
// second record may set a byte again only to the same value.
struct TReferenceHex {
    bool Ok { false };
    size_t ErrorLine { 0 };
    std::map<uint32_t, uint8_t> Bytes;
};

inline TReferenceHex ReadReferenceHex(std::string_view text)
{
    TReferenceHex result;
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        lines.push_back(current);

    auto digit = [](char c) -> int {
        const std::string digits = "0123456789abcdef";
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        const size_t at = digits.find(lower);
        return c != '\0' && at != std::string::npos ? static_cast<int>(at) : -1;
    };
    uint32_t segmentBase = 0;
    uint32_t linearBase = 0;
    bool segmented = false;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string line = lines[n];
        while (!line.empty() && std::string("\r \t").find(line.back()) != std::string::npos)
            line.pop_back();
        if (line.empty())
            continue;
        result.ErrorLine = n + 1;
        if (line[0] != ':' || line.size() % 2 == 0 || line.size() < 11)
            return result;
        std::vector<uint8_t> record;
        for (size_t i = 1; i + 1 < line.size(); i += 2) {
            const int high = digit(line[i]);
            const int low = digit(line[i + 1]);
            if (high < 0 || low < 0)
                return result;
            record.push_back(static_cast<uint8_t>(high * 16 + low));
        }
        const size_t count = record[0];
        if (record.size() != count + 5)
            return result;
        unsigned sum = 0;
        for (uint8_t b : record)
            sum += b;
        if (sum % 256 != 0)
            return result;
        const unsigned offset = record[1] * 256u + record[2];
        const uint8_t type = record[3];
        if (type == 0) {
            for (size_t i = 0; i < count; ++i) {
                uint32_t address;
                if (segmented)
                    address = segmentBase + ((offset + i) % 0x10000);
                else
                    address = static_cast<uint32_t>((uint64_t(linearBase) + offset + i) % 0x100000000ull);
                const uint8_t value = record[4 + i];
                auto known = result.Bytes.find(address);
                if (known != result.Bytes.end() && known->second != value)
                    return result;
                result.Bytes[address] = value;
            }
        } else if (type == 1) {
            result.Ok = true;
            result.ErrorLine = 0;
            return result;
        } else if (type == 2 && count == 2) {
            segmentBase = (record[4] * 256u + record[5]) * 16u;
            segmented = true;
        } else if (type == 4 && count == 2) {
            linearBase = (record[4] * 256u + record[5]) * 65536u;
            segmentBase = 0;
            segmented = false;
        } else if ((type == 3 || type == 5) && count == 4) {
            // start addresses: nothing to store
        } else {
            return result;
        }
    }
    // No end-of-file record: the fault is reported at the last line.
    result.ErrorLine = lines.size();
    return result;
}

// Reads `text` with the tools' reader and the reference and says where they disagree, then checks
// that what the tools' reader accepted writes and reads back the same and cuts into a sane OAD
// image. Returns what went wrong, empty when all is well. Shared by the unit test and the
// libFuzzer entry.
inline std::string CheckHexImageInput(std::string_view text)
{
    THexReadError error;
    const std::optional<THexImage> image = THexImage::Parse(text, &error);
    const TReferenceHex reference = ReadReferenceHex(text);
    if (image.has_value() != reference.Ok)
        return image ? "accepted what the reference refuses at line " + std::to_string(reference.ErrorLine)
                     : "refused at line " + std::to_string(error.Line) + " (" + error.Reason
                + ") what the reference reads";
    if (!image) {
        if (error.Line != reference.ErrorLine)
            return "refused at line " + std::to_string(error.Line) + ", the reference at line "
                + std::to_string(reference.ErrorLine);
        if (error.Reason.empty())
            return "refused without a reason";
        return {};
    }
    // Every byte the reference holds, and no other: walk the image's set addresses downwards.
    for (const auto& [address, value] : reference.Bytes) {
        if (image->Get(address) != std::optional<uint8_t>(value))
            return "byte at " + std::to_string(address) + " differs from the reference";
    }
    size_t found = 0;
    for (uint64_t limit = 0x100000000ull;;) {
        const std::optional<uint32_t> address = image->MaxAddressBelow(limit);
        if (!address)
            break;
        if (!reference.Bytes.count(*address))
            return "byte at " + std::to_string(*address) + " that the reference does not set";
        ++found;
        limit = *address;
    }
    if (found != reference.Bytes.size())
        return "set bytes differ in number from the reference";
    if (image->Empty() != reference.Bytes.empty())
        return "emptiness differs from the reference";
    if (!reference.Bytes.empty()
        && (image->MinAddress() != reference.Bytes.begin()->first
            || image->MaxAddress() != reference.Bytes.rbegin()->first))
        return "address range differs from the reference";

    // What we write must read back to the same bytes.
    const std::optional<THexImage> again = THexImage::Parse(image->ToIntelHex());
    if (!again || again->MinAddress() != image->MinAddress() || again->MaxAddress() != image->MaxAddress())
        return "written text does not read back";
    for (const auto& [address, value] : reference.Bytes) {
        if (again->Get(address) != std::optional<uint8_t>(value))
            return "written text reads back another byte at " + std::to_string(address);
    }
    std::string reason;
    const std::optional<std::vector<uint8_t>> oad = MakeOadImage(*image, 7, &reason);
    if (oad && (oad->size() < OadHeaderSize || oad->size() > OadMaxImageSize))
        return "OAD image of impossible size";
    return {};
}

#endif
