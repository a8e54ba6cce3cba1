/*
 * Builds the byte blocks a save writes into a firmware template. Framed puts a body between a
 * start and an end marker. Bitmap blocks get an empty end because the template already holds its
 * closing marker. The description block is padded with zeros to a fixed size set by its limit.
 */
#include "config/FirmwareBlocks.h"

#include "config/SingleByteText.h"
#include "config/Tables.h"

#include <algorithm>
#include <span>

namespace
{

void Append(std::vector<uint8_t>& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

template <typename Bytes> void Append(std::vector<uint8_t>& out, const Bytes& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// `body` between its start and end markers.
std::vector<uint8_t> Framed(std::string_view start, std::span<const uint8_t> body, std::string_view end)
{
    std::vector<uint8_t> out;
    out.reserve(start.size() + body.size() + end.size());
    Append(out, start);
    Append(out, body);
    Append(out, end);
    return out;
}

} // namespace

std::vector<uint8_t> MakeMainBlock(const TDeviceConfig& record)
{
    return Framed(MarkerMainStart, record.Bytes(), MarkerMainEnd);
}

std::vector<uint8_t> MakeExtendedBlock(const TExtendedConfig& extended)
{
    return Framed(MarkerExtendedStart, extended.Bytes(), MarkerExtendedEnd);
}

std::vector<uint8_t> MakeFlashPinBlock(const TExtendedConfig& extended)
{
    // The span runs from LedPin through FlashCs inclusive, hence the + 1.
    const std::span<const uint8_t> pins = extended.Bytes().subspan(
        TExtendedConfig::LedPin, TExtendedConfig::FlashCs + 1 - TExtendedConfig::LedPin);
    return Framed(MarkerFlashPinStart, pins, MarkerFlashPinEnd);
}

std::vector<uint8_t> MakeBitmapBlock(const std::vector<uint8_t>& imageData)
{
    return Framed(MarkerBitmapStart, imageData, {});
}

int DescriptionLimit(int chipIndex, int deviceType)
{
    return (deviceType == DeviceTypeRouter && IsChipCC2530(chipIndex)) ? 128 : 210;
}

TDescriptionBlock MakeDescriptionBlock(const std::vector<std::string>& lines, int limit)
{
    limit = std::clamp(limit, 0, 255);
    TDescriptionBlock block;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Text is converted before it is measured, so the limit counts single-byte characters,
        // including each CR separator.
        std::string next = (i == 0 ? std::string() : std::string("\r")) + ToSingleByteText(lines[i]);
        // Example: limit 10, text "abcd" (4) and next "\rxyzab" (6) gives exactly 10, which still
        // fits. Any longer line stops the loop, and no later line is tried.
        if (block.Text.size() + next.size() > size_t(limit)) {
            block.Truncated = true;
            break;
        }
        block.Text += next;
    }
    block.Bytes.reserve(size_t(2 * MarkerSize + 1 + limit));
    Append(block.Bytes, MarkerDescriptionStart);
    // The clamp to 255 lets the text size fit this one byte.
    block.Bytes.push_back(uint8_t(block.Text.size()));
    Append(block.Bytes, block.Text);
    // Zero padding fixes the length whatever the text is, e.g. limit 128 gives 9 + 1 + 128 + 9 =
    // 147 bytes in all.
    block.Bytes.resize(size_t(MarkerSize + 1 + limit), 0);
    Append(block.Bytes, MarkerDescriptionEnd);
    return block;
}
