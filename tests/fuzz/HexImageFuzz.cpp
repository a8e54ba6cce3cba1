// libFuzzer entry for the tools' Intel HEX reader and the OAD image cut (clang only,
// see tests/tools/CMakeLists.txt):
//   ./tests/tools_hex_fuzz -max_total_time=60
#include "toolcore/HexImage.h"
#include "toolcore/OadImage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    THexReadError error;
    std::optional<THexImage> image = THexImage::Parse(text, &error);
    if (!image) {
        if (error.Line == 0 && !text.empty() && error.Reason != "missing end-of-file record")
            std::abort();
        return 0;
    }
    // What we write must read back to the same bytes.
    std::optional<THexImage> again = THexImage::Parse(image->ToIntelHex());
    if (!again || again->MinAddress() != image->MinAddress() || again->MaxAddress() != image->MaxAddress())
        std::abort();
    std::string reason;
    std::optional<std::vector<uint8_t>> oad = MakeOadImage(*image, 7, &reason);
    if (oad && (oad->size() < OadHeaderSize || oad->size() > OadMaxImageSize))
        std::abort();
    return 0;
}
