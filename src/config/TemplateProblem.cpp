#include "config/TemplateProblem.h"

#include "config/FirmwareBlocks.h"
#include "config/GeneratedText.h"
#include "config/Tables.h"
#include "support/SafeFormat.h"

namespace
{

std::string AreaName(std::string_view start, std::string_view end)
{
    return std::string(start) + "-" + std::string(end);
}

} // namespace

std::string TemplateTextProblem(std::string_view text, const TMsgLookup& msg)
{
    const THexTextFault fault = HexCheckText(text);
    auto lineText = [&](const char* key) { return SafeFormat(LookupText(msg, key), { fault.Line }); };
    switch (fault.Error) {
    case THexTextError::None:
        return {};
    case THexTextError::NoRecord:
        return LookupText(msg, "MsgTplEmpty");
    case THexTextError::NotRecord:
        return lineText("MsgTplNotHex");
    case THexTextError::Checksum:
        return lineText("MsgTplChecksum");
    case THexTextError::RecordType:
        return lineText("MsgTplRecordType");
    case THexTextError::RecordLength:
        return lineText("MsgTplRecordLength");
    case THexTextError::AfterEnd:
        return lineText("MsgTplAfterEnd");
    case THexTextError::NoEnd:
        return LookupText(msg, "MsgTplNoEnd");
    case THexTextError::Contradiction:
        return SafeFormat(
            LookupText(msg, "MsgTplContradiction"), { fault.Line, AddressHexText(fault.Address), fault.OtherLine });
    }
    return {};
}

std::string TemplateProblemText(const THexText& hex, const TTemplateFault& fault, const TMsgLookup& msg)
{
    const std::string area = AreaName(fault.Start, fault.End);
    auto gapText = [&msg, &area](const THexGap& gap) {
        return SafeFormat(LookupText(msg, "MsgTplAreaGap"),
            { area, gap.Line, AddressHexText(gap.Address), AddressHexText(gap.Expected) });
    };
    // An area missing or too small in line order may be whole in address order.
    if (fault.Error != THexPatchError::None && fault.Error != THexPatchError::AddressGap) {
        const std::optional<THexGap> gap = hex.AreaOutOfOrder(BytesToHex(fault.Start), BytesToHex(fault.End));
        if (gap)
            return gapText(*gap);
    }
    switch (fault.Error) {
    case THexPatchError::EndMarkerTooClose:
        return SafeFormat(LookupText(msg, "MsgTplSmallArea"), { area });
    case THexPatchError::AddressGap:
        return gapText(hex.LastGap());
    case THexPatchError::FileEndsInBlock:
    case THexPatchError::NonDataRecord:
    case THexPatchError::MalformedRecord:
        return SafeFormat(LookupText(msg, "MsgTplBadArea"), { area });
    case THexPatchError::None:
    case THexPatchError::StartMarkerMissing:
    case THexPatchError::EndMarkerMissing:
        break;
    }
    return SafeFormat(LookupText(msg, "MsgTplNoArea"), { area });
}

std::string Cc26xxTemplateProblem(const THexText& hex, int chipIndex, const TMsgLookup& msg)
{
    const uint32_t flash = ChipFlashSize(chipIndex);
    const std::optional<uint32_t> start = hex.LowestAddress();
    if (flash == 0 || !start)
        return {};
    const uint32_t bootloader = flash - BootloaderPageSize;
    if (const std::optional<uint32_t> over = hex.LowestAddressFrom(bootloader)) {
        if (*over >= flash)
            return SafeFormat(
                LookupText(msg, "MsgTplBeyondFlash"), { AddressHexText(*over), AddressHexText(flash - 1) });
        return SafeFormat(
            LookupText(msg, "MsgTplOverBootloader"), { AddressHexText(*over), AddressHexText(bootloader) });
    }

    // The image tool ends the image at the header's end address when that is set and lies
    // between the header's end and the bootloader's page; a byte the template leaves
    // unset reads as 0xFF there too.
    uint32_t recorded = 0;
    for (uint32_t i = 0; i < 4; ++i)
        recorded |= uint32_t(hex.ByteAt(*start + OadEndAddressOffset + i).value_or(0xFF)) << (8 * i);
    if (recorded == 0xFFFFFFFF || uint64_t(recorded) < uint64_t(*start) + OadHeaderSize - 1 || recorded >= bootloader)
        return {};
    for (const auto& [startMarker, endMarker] : TemplateAreas) {
        const std::optional<uint32_t> end = hex.BlockEndAddress(BytesToHex(startMarker), BytesToHex(endMarker));
        if (end && *end > recorded)
            return SafeFormat(LookupText(msg, "MsgTplEndBeforeArea"),
                { AddressHexText(recorded), AreaName(startMarker, endMarker), AddressHexText(*end) });
    }
    return {};
}
