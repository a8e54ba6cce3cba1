// libFuzzer entry for PNG decoding and bitmap packing (clang only, see
// tests/config/CMakeLists.txt):
//   ./tests/config_png_fuzz -max_total_time=60
#include "config/MonoBitmap.h"
#include "config/PngPicture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TMonoBitmapLoad load = MonoBitmapFromPng(bytes);
    if (!load.Block.empty() && (!load.ErrorKey.empty() || MonoBitmapTooLarge(load.Block)))
        std::abort();
    std::optional<TPngPicture> picture = TPngPicture::Decode(bytes);
    if (picture && (picture->Width() == 0 || picture->Height() == 0))
        std::abort();
    return 0;
}
