/*
 * Cuts an OAD image out of a THexImage and fills its header. MakeOadImage takes the lowest set
 * address as the start, picks an address limit from the chip flash OadFlashOfImage reads or from
 * OadBootloaderStart's guess, settles the end from the header's end-address field or the highest
 * data below the limit, then copies the range with 0xFF gaps and writes the type, length, end
 * address and lastly the CRC from OadImageCrc. Header words are little-endian, read and written
 * through ReadU32 and WriteU32.
 */
#include "toolcore/OadImage.h"

#include "config/FirmwareBlocks.h"
#include "config/GeneratedText.h"
#include "config/Tables.h"

#include <algorithm>

#include <zlib.h>

namespace
{

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t offset)
{
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8
        | static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

void WriteU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool Fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

std::optional<uint32_t> OadBootloaderStart(uint32_t highestAddress)
{
    // The first flash size above the address wins, e.g. a highest address of 0x60000 is not below
    // 0x58000, so the page is the last one below 0xB0000.
    for (uint32_t flashSize : { 0x58000u, 0xB0000u })
        if (highestAddress < flashSize)
            return flashSize - BootloaderPageSize;
    return std::nullopt;
}

std::optional<TOadFlash> OadFlashOfImage(const THexImage& hex)
{
    // The image type is a little-endian u16 at this offset from the marker's start; ChipFlashSize
    // gives 0 for a value naming no chip, which becomes nullopt.
    constexpr uint32_t imageTypeAt = MarkerSize + TExtendedConfig::ImageType;
    std::optional<uint32_t> at = hex.Find(MarkerExtendedStart);
    if (!at)
        return std::nullopt;
    std::optional<uint8_t> low = hex.Get(*at + imageTypeAt);
    std::optional<uint8_t> high = hex.Get(*at + imageTypeAt + 1);
    if (!low || !high)
        return std::nullopt;
    const uint32_t size = ChipFlashSize(*low | *high << 8);
    if (size == 0)
        return std::nullopt;
    return TOadFlash { size, size - BootloaderPageSize };
}

uint32_t OadImageCrc(const std::vector<uint8_t>& image)
{
    if (image.size() <= OadCrcStart)
        return 0;
    // crc32 with no data returns zlib's start value; the loop feeds at most 1 GiB per call because
    // zlib takes the length as a uInt.
    uLong crc = crc32(0L, Z_NULL, 0);
    const Bytef* data = image.data() + OadCrcStart;
    size_t left = image.size() - OadCrcStart;
    while (left > 0) {
        uInt chunk = left > 0x40000000u ? 0x40000000u : static_cast<uInt>(left);
        crc = crc32(crc, data, chunk);
        data += chunk;
        left -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

std::optional<std::vector<uint8_t>> MakeOadImage(
    const THexImage& hex, uint8_t imageType, std::string* error, std::optional<TOadFlash> flash)
{
    if (hex.Empty()) {
        Fail(error, "the HEX file holds no data");
        return std::nullopt;
    }
    uint32_t start = hex.MinAddress();
    uint64_t headerEnd = static_cast<uint64_t>(start) + OadHeaderSize - 1;
    // The range is clamped to 0xFFFFFFFF, so an image starting fewer than OadHeaderSize bytes
    // below the top gets a short header and is refused.
    std::vector<uint8_t> header
        = hex.Bytes(start, static_cast<uint32_t>(std::min<uint64_t>(headerEnd, 0xFFFFFFFF)), 0xFF);
    if (header.size() < OadHeaderSize) {
        Fail(error, "the image is shorter than its header");
        return std::nullopt;
    }

    // The linker may have recorded the image's end; otherwise stop before the
    // bootloader's page, whose bytes the bootloader image supplies at the merge.
    uint64_t limit = 0x100000000ull;
    if (flash) {
        // The chip is known: what it cannot hold is refused, not left out.
        limit = flash->BootloaderStart;
        if (std::optional<uint32_t> over = hex.MinAddressFrom(limit)) {
            Fail(error,
                "data at " + AddressHexText(*over)
                    + (*over >= flash->Size
                            ? " lies beyond the chip's flash, which ends at " + AddressHexText(flash->Size - 1)
                            : " lies in the bootloader's flash page from " + AddressHexText(flash->BootloaderStart)));
            return std::nullopt;
        }
    } else if (std::optional<uint32_t> boot = OadBootloaderStart(hex.MaxAddress())) {
        limit = *boot;
    }
    uint64_t end = 0;
    uint32_t recorded = ReadU32(header, OadEndAddressOffset);
    // The recorded end is used only when set, at or past the header's last byte, below the limit
    // and within OadMaxImageSize of the start; else the highest data below the limit, never less
    // than the header's end, e.g. start 0, data up to 0x1234 and an unset field give a 0x1235-byte
    // image.
    if (recorded != OadUnsetWord && recorded >= headerEnd && recorded < limit && recorded - start < OadMaxImageSize) {
        end = recorded;
    } else {
        std::optional<uint32_t> last = hex.MaxAddressBelow(limit);
        end = last ? std::max<uint64_t>(*last, headerEnd) : headerEnd;
    }
    if (end - start + 1 > OadMaxImageSize) {
        Fail(error, "the image is too large");
        return std::nullopt;
    }

    std::vector<uint8_t> image = hex.Bytes(start, static_cast<uint32_t>(end), 0xFF);
    // end is never below headerEnd, so the image holds at least OadHeaderSize bytes.
    image[OadImageTypeOffset] = imageType;
    WriteU32(image, OadLengthOffset, static_cast<uint32_t>(image.size()));
    WriteU32(image, OadEndAddressOffset, static_cast<uint32_t>(end));
    // The CRC goes last because its range from OadCrcStart covers the type and length fields just
    // written.
    WriteU32(image, OadCrcOffset, OadImageCrc(image));
    return image;
}
