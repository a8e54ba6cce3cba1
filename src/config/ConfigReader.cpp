#include "config/ConfigReader.h"

#include "support/Integer.h"

#include "config/FirmwareBlocks.h"
#include "config/HexPatcher.h"
#include "config/Tables.h"
#include "support/FileUtils.h"
#include "support/StrUtils.h"

#include <algorithm>
#include <string_view>

namespace
{

using R = TDeviceConfig;

// Two hex digits as a byte; 0 when either is not a hex digit.
uint8_t HexByte(std::string_view text, size_t at)
{
    if (at + 2 > text.size())
        return 0;
    int high = HexDigitValue(text[at]);
    int low = HexDigitValue(text[at + 1]);
    return (high < 0 || low < 0) ? 0 : uint8_t(high << 4 | low);
}

std::vector<uint8_t> HexToBytes(std::string_view hex)
{
    std::vector<uint8_t> bytes(hex.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = HexByte(hex, i * 2);
    return bytes;
}

// Where each part of an older layout lies in its source bytes.
struct TOldLayout {
    size_t Size;
    size_t OutputPins, OutputPinCount;
    size_t InputPins, InputPinCount;
    size_t Masks;
    size_t LedPin;
    size_t FlagsByte;
    size_t OutputFunctions, OutputFunctionCount; // count 0: none
    size_t InputFunctions, InputFunctionCount;
    size_t ReportInterval; // SIZE_MAX: none
    size_t Identity; // SIZE_MAX: none
    size_t SlotsA; // SIZE_MAX: none (8 slots each)
    size_t SlotsB;
    size_t LinkSlots;
    size_t ChipAndPa; // SIZE_MAX: none (4 bytes)
    bool OldLedInvertBit; // bit 0 of the flags byte was "LED inverted"
};

constexpr size_t None = SIZE_MAX;
constexpr size_t IdentitySize = 82;
constexpr size_t OldSlotCount = 8;

constexpr TOldLayout Layout17 { 17, 0, 5, 5, 4, 9, 15, 16, 0, 0, 0, 0, None, None, None, None, None, None, true };
constexpr TOldLayout Layout116 { 116, 0, 8, 8, 4, 12, 18, 19, 20, 8, 28, 4, 32, 34, None, None, None, None, true };
constexpr TOldLayout Layout234 { 234, 0, 8, 8, 2, 10, 16, 17, 18, 8, 26, 4, 30, 32, 114, 154, 194, None, true };
constexpr TOldLayout Layout248 { 248, 0, 8, 8, 8, 16, 22, 23, 24, 8, 32, 8, 40, 42, 124, 164, 204, 244, false };

void CopyTo(TDeviceConfig& record, int offset, std::span<const uint8_t> source, size_t from, size_t count)
{
    std::copy_n(source.begin() + std::ptrdiff_t(from), count, record.Bytes().begin() + offset);
}

void Upgrade(TDeviceConfig& record, std::span<const uint8_t> source, const TOldLayout& layout)
{
    record = TDeviceConfig();
    if (source.size() < layout.Size)
        return;
    CopyTo(record, R::OutputPins, source, layout.OutputPins, layout.OutputPinCount);
    CopyTo(record, R::InputPins, source, layout.InputPins, layout.InputPinCount);
    std::array<uint16_t, 6> masks {};
    CopyBytesToWords(masks, source.subspan(layout.Masks).first<6>());
    for (int i = 0; i < 6; ++i)
        record.SetU16(R::OutputStateMask + 2 * i, masks[size_t(i)]);

    uint8_t led = source[layout.LedPin];
    uint8_t flags = source[layout.FlagsByte];
    if (layout.OldLedInvertBit) {
        if (flags & 0x01)
            led |= 0x40;
        flags &= uint8_t(~0x01);
    }
    record.SetU8(R::LedPin, led);
    record.SetU16(R::Flags, flags);

    CopyTo(record, R::OutputFunctions, source, layout.OutputFunctions, layout.OutputFunctionCount);
    CopyTo(record, R::InputFunctions, source, layout.InputFunctions, layout.InputFunctionCount);
    if (layout.ReportInterval != None)
        CopyTo(record, R::ReportInterval, source, layout.ReportInterval, 2);
    if (layout.Identity != None)
        CopyTo(record, R::NetworkKeyLength, source, layout.Identity, IdentitySize);
    if (layout.SlotsA != None) {
        CopyTo(record, R::ParamSlotA, source, layout.SlotsA, OldSlotCount * R::SlotSize);
        CopyTo(record, R::ParamSlotB, source, layout.SlotsB, OldSlotCount * R::SlotSize);
        CopyTo(record, R::LinkSlots, source, layout.LinkSlots, OldSlotCount * R::SlotSize);
    }
    if (layout.ChipAndPa != None)
        CopyTo(record, R::ChipByte, source, layout.ChipAndPa, 4);
}

std::string MarkerHex(std::string_view marker)
{
    return BytesToHex(marker);
}

} // namespace

void CopyBytesToWords(std::array<uint16_t, 6>& words, std::span<const uint8_t, 6> bytes)
{
    for (size_t i = 0; i < 6; ++i)
        words[i] = bytes[i];
}

void UpgradeConfig17(TDeviceConfig& record, std::span<const uint8_t> source)
{
    Upgrade(record, source, Layout17);
    if (source.size() < Layout17.Size)
        return;
    // The oldest layout had no date code; its firmware dates from this day.
    constexpr std::string_view date = "2018-01-01";
    record.SetU8(R::DateCode, uint8_t(R::DateCodeSize));
    std::copy(date.begin(), date.end(), record.Bytes().begin() + R::DateCode + 1);
}

void UpgradeConfig116(TDeviceConfig& record, std::span<const uint8_t> source)
{
    Upgrade(record, source, Layout116);
}

void UpgradeConfig234(TDeviceConfig& record, std::span<const uint8_t> source)
{
    Upgrade(record, source, Layout234);
}

void UpgradeConfig248(TDeviceConfig& record, std::span<const uint8_t> source)
{
    Upgrade(record, source, Layout248);
}

TSblInfo ReadSblInfo(const THexText& text)
{
    // The signature is searched as in the file's lines joined with line feeds; the
    // buffer differs from that only in its line ends, which no pattern holds. A file in
    // lower-case digits is searched in that spelling too.
    const bool lowerCase = text.HasLowerCaseLetters();
    for (const TSblSign& sign : SblSigns) {
        std::vector<std::string> patterns { ":" + std::string(sign.Head) };
        if (lowerCase)
            patterns.push_back(LowerCaseAscii(patterns[0]));
        for (const std::string& pattern : patterns) {
            for (size_t at = text.Find(pattern); at != std::string::npos; at = text.Find(pattern, at + 1)) {
                const std::string rest = text.JoinedLinesAt(at + pattern.size(), 2 + sign.Tail.size());
                if (rest.size() == 2 + sign.Tail.size()
                    && UpperCaseAscii(rest.substr(2)) == sign.Tail)
                    return { 1, HexByte(rest, 0) };
            }
        }
    }
    return { 0, 0 };
}

TSblInfo ReadSblInfo(const std::vector<std::string>& lines)
{
    return ReadSblInfo(THexText(lines));
}

bool ReadDeviceConfig(const THexText& text, TDeviceConfig& record, TSblInfo* sbl, TExtendedConfig* extended)
{
    if (sbl)
        *sbl = ReadSblInfo(text);

    const std::string mainStart = MarkerHex(MarkerMainStart);
    const std::string mainEnd = MarkerHex(MarkerMainEnd);
    const std::string extendedStart = MarkerHex(MarkerExtendedStart);
    const std::string extendedEnd = MarkerHex(MarkerExtendedEnd);
    const THexText::TMarkerPair pairs[] { { mainStart, mainEnd }, { extendedStart, extendedEnd } };
    text.FindBlocks(std::span(pairs, extended ? 2 : 1));

    record = TDeviceConfig();
    const std::string hex = text.ReadBetween(mainStart, mainEnd);
    const std::vector<uint8_t> bytes = HexToBytes(hex);
    bool found = true;
    switch (bytes.size()) {
    case 17:
        UpgradeConfig17(record, bytes);
        break;
    case 116:
        UpgradeConfig116(record, bytes);
        break;
    case 234:
        UpgradeConfig234(record, bytes);
        break;
    case 248:
        UpgradeConfig248(record, bytes);
        break;
    case size_t(R::Size):
        std::copy(bytes.begin(), bytes.end(), record.Bytes().begin());
        break;
    default:
        found = false;
        break;
    }

    if (extended) {
        *extended = TExtendedConfig();
        const std::string ext = text.ReadBetween(extendedStart, extendedEnd);
        if (ext.size() == size_t(TExtendedConfig::Size) * 2) {
            const std::vector<uint8_t> extBytes = HexToBytes(ext);
            std::copy(extBytes.begin(), extBytes.end(), extended->Bytes().begin());
        }
    }
    return found;
}

bool ReadDeviceConfig(
    const std::vector<std::string>& lines, TDeviceConfig& record, TSblInfo* sbl, TExtendedConfig* extended)
{
    return ReadDeviceConfig(THexText(lines), record, sbl, extended);
}

bool ReadDeviceConfigFile(const std::string& path, TDeviceConfig& record, TSblInfo* sbl, TExtendedConfig* extended)
{
    std::optional<std::string> text = ReadFileBytes(path);
    return ReadDeviceConfig(THexText(text ? std::move(*text) : std::string()), record, sbl, extended);
}
