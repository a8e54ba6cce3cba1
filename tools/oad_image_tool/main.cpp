// oad_image_tool: turns a CC26x2 / CC13x2 firmware HEX file into an OAD image.
//
//   oad_image_tool [--verbose] {iar|ccs|gcc} <projdir> <imgType> -hex1 <file.hex> [-k <key.pem>] -o <base>
//
// Writes <base>.bin: the image from its first to its last byte (gaps 0xFF), with the
// OAD header's image type, length, end address and CRC-32 filled in. The image is
// not signed; the key file is accepted and not read.
//
// The chip, and so where its flash ends and its bootloader's page begins, is the one the
// firmware's extended configuration block names; data the chip cannot hold is refused.
// An image without that block is cut before the bootloader's page its highest address
// suggests.

#include "toolcore/HexImage.h"
#include "toolcore/OadImage.h"
#include "toolcore/ToolFile.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace
{

struct TOptions {
    bool Verbose { false };
    std::string HexFile;
    std::string KeyFile;
    std::string Output;
    std::vector<std::string> Positional;
};

int Usage(const char* why)
{
    std::fprintf(stderr, "oad_image_tool: %s\n", why);
    std::fprintf(stderr,
        "usage: oad_image_tool [--verbose] {iar|ccs|gcc} projdir imgType -hex1 file.hex"
        " [-k key.pem] -o outbase\n");
    return 2;
}

bool ParseOptions(int argc, char** argv, TOptions& options, std::string& why)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                why = std::string(arg) + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (arg == "--verbose" || arg == "-v") {
            options.Verbose = true;
        } else if (arg == "-hex1") {
            if (!value(options.HexFile))
                return false;
        } else if (arg == "-k") {
            if (!value(options.KeyFile))
                return false;
        } else if (arg == "-o") {
            if (!value(options.Output))
                return false;
        } else if (arg.size() > 1 && arg[0] == '-') {
            why = "unknown option " + std::string(arg);
            return false;
        } else {
            options.Positional.emplace_back(arg);
        }
    }
    if (options.Positional.size() != 3) {
        why = "expected the IDE, the project folder and the image type";
        return false;
    }
    const std::string& ide = options.Positional[0];
    if (ide != "iar" && ide != "ccs" && ide != "gcc") {
        why = "unknown IDE " + ide;
        return false;
    }
    if (options.HexFile.empty() || options.Output.empty()) {
        why = "-hex1 and -o are required";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    TOptions options;
    std::string why;
    if (!ParseOptions(argc, argv, options, why))
        return Usage(why.c_str());

    const std::string& typeText = options.Positional[2];
    unsigned imageType = 0;
    auto [end, ec] = std::from_chars(typeText.data(), typeText.data() + typeText.size(), imageType);
    if (ec != std::errc() || end != typeText.data() + typeText.size() || imageType > 255)
        return Usage("the image type must be a number 0..255");

    std::optional<std::vector<uint8_t>> text = ReadToolFile(options.HexFile);
    if (!text) {
        std::fprintf(stderr, "oad_image_tool: cannot read %s\n", options.HexFile.c_str());
        return 1;
    }
    THexReadError readError;
    std::optional<THexImage> hex
        = THexImage::Parse(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), &readError);
    if (!hex) {
        std::fprintf(stderr, "oad_image_tool: %s, line %zu: %s\n", options.HexFile.c_str(), readError.Line,
            readError.Reason.c_str());
        return 1;
    }

    std::string error;
    const std::optional<TOadFlash> flash = OadFlashOfImage(*hex);
    std::optional<std::vector<uint8_t>> image = MakeOadImage(*hex, static_cast<uint8_t>(imageType), &error, flash);
    if (!image) {
        std::fprintf(stderr, "oad_image_tool: %s: %s\n", options.HexFile.c_str(), error.c_str());
        return 1;
    }

    std::string outFile = options.Output + ".bin";
    if (!WriteToolFile(outFile, *image)) {
        std::fprintf(stderr, "oad_image_tool: cannot write %s\n", outFile.c_str());
        return 1;
    }
    if (options.Verbose) {
        if (flash)
            std::printf("Chip flash %u bytes, bootloader page from 0x%08X\n", flash->Size, flash->BootloaderStart);
        std::printf("Image start 0x%08X, length %zu bytes, CRC-32 0x%08X\n", hex->MinAddress(), image->size(),
            OadImageCrc(*image));
        std::printf("Unsigned image written to %s\n", outFile.c_str());
    }
    return 0;
}
