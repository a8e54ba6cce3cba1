#include "config/FirmwareBlocks.h"

#include "config/SingleByteText.h"
#include "config/Tables.h"

#include <algorithm>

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

} // namespace

std::vector<uint8_t> MakeMainBlock(const TDeviceConfig& record)
{
    std::vector<uint8_t> out;
    out.reserve(MainBlockSize);
    Append(out, MarkerMainStart);
    Append(out, record.Bytes());
    Append(out, MarkerMainEnd);
    return out;
}

std::vector<uint8_t> MakeExtendedBlock(const TExtendedConfig& extended)
{
    std::vector<uint8_t> out;
    out.reserve(ExtendedBlockSize);
    Append(out, MarkerExtendedStart);
    Append(out, extended.Bytes());
    Append(out, MarkerExtendedEnd);
    return out;
}

std::vector<uint8_t> MakeFlashPinBlock(const TExtendedConfig& extended)
{
    std::vector<uint8_t> out;
    out.reserve(FlashPinBlockSize);
    Append(out, MarkerFlashPinStart);
    auto bytes = extended.Bytes();
    out.insert(out.end(), bytes.begin() + TExtendedConfig::LedPin, bytes.begin() + TExtendedConfig::FlashCs + 1);
    Append(out, MarkerFlashPinEnd);
    return out;
}

std::vector<uint8_t> MakeBitmapBlock(const std::vector<uint8_t>& imageData)
{
    std::vector<uint8_t> out;
    out.reserve(MarkerSize + imageData.size());
    Append(out, MarkerBitmapStart);
    Append(out, imageData);
    return out;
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
        std::string next = (i == 0 ? std::string() : std::string("\r")) + ToSingleByteText(lines[i]);
        if (block.Text.size() + next.size() > size_t(limit)) {
            block.Truncated = true;
            break;
        }
        block.Text += next;
    }
    block.Bytes.reserve(size_t(2 * MarkerSize + 1 + limit));
    Append(block.Bytes, MarkerDescriptionStart);
    block.Bytes.push_back(uint8_t(block.Text.size()));
    Append(block.Bytes, block.Text);
    block.Bytes.resize(size_t(MarkerSize + 1 + limit), 0);
    Append(block.Bytes, MarkerDescriptionEnd);
    return block;
}
