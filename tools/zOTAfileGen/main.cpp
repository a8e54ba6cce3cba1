// zOTAfileGen: wraps an OAD image into a Zigbee OTA upgrade file.
//
//   zOTAfileGen <image.bin> <outdir> <manufacturer> <imageType> <fileVersion>
//
// The three numbers are hexadecimal (up to 4, 4 and 8 digits). Writes
// <outdir>/<MFR>-<TYPE>-<VER>.zigbee with the numbers as 4, 4 and 8 upper-case digits.

#include "toolcore/ToolFile.h"
#include "toolcore/ZigbeeOtaFile.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace
{

// Accepts an optional 0x prefix, then 1 to maxDigits hex digits with nothing after them; "0x1234"
// with maxDigits 4 gives 0x1234, "12345" fails the length check, and a bare "0x" fails because
// only "0" parses.
std::optional<uint32_t> ParseHex(std::string_view text, size_t maxDigits)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    // Capping the digit count keeps four-digit values within uint16_t and eight-digit values
    // within uint32_t, so parsing cannot overflow and the casts below cannot truncate.
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Exit code 2 marks argument errors, apart from the 1 used for read, size and write failures.
int Usage(const char* why)
{
    std::fprintf(stderr, "zOTAfileGen: %s\n", why);
    std::fprintf(stderr, "usage: zOTAfileGen image.bin outdir manufacturer imageType fileVersion (hexadecimal)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        return Usage("expected five arguments");
    std::optional<uint32_t> manufacturer = ParseHex(argv[3], 4);
    std::optional<uint32_t> imageType = ParseHex(argv[4], 4);
    std::optional<uint32_t> fileVersion = ParseHex(argv[5], 8);
    if (!manufacturer || !imageType || !fileVersion)
        return Usage("manufacturer, image type and file version must be hexadecimal numbers");

    std::error_code ec;
    std::filesystem::path folder(argv[2]);
    if (!std::filesystem::is_directory(folder, ec))
        return Usage("the output folder does not exist");

    std::optional<std::vector<uint8_t>> image = ReadToolFile(argv[1]);
    // An empty image is refused the same way as an unreadable one.
    if (!image || image->empty()) {
        std::fprintf(stderr, "zOTAfileGen: cannot read %s\n", argv[1]);
        return 1;
    }

    TOtaFileInfo info;
    info.ManufacturerCode = static_cast<uint16_t>(*manufacturer);
    info.ImageType = static_cast<uint16_t>(*imageType);
    info.FileVersion = *fileVersion;
    // Fixed text of 22 bytes, so it fits the 32-byte header field without being cut.
    info.HeaderString = "Brenn firmware upgrade";
    std::optional<std::vector<uint8_t>> file = BuildZigbeeOtaFile(info, *image);
    if (!file) {
        std::fprintf(stderr, "zOTAfileGen: %s is too large for an OTA file\n", argv[1]);
        return 1;
    }
    // The name comes from the same info as the header, so the file name matches the header's
    // manufacturer, type and version.
    std::string outFile = (folder / ZigbeeOtaFileName(info)).string();
    if (!WriteToolFile(outFile, *file)) {
        std::fprintf(stderr, "zOTAfileGen: cannot write %s\n", outFile.c_str());
        return 1;
    }
    // On success only the written path goes to stdout; every error goes to stderr.
    std::printf("%s\n", outFile.c_str());
    return 0;
}
