// libFuzzer entry for the tools' Intel HEX reader, held against a plain reference reader, and the
// OAD image cut (clang only, see tests/tools/CMakeLists.txt):
//   ./tests/tools_hex_fuzz -max_total_time=60
#include "tools/HexImageFuzzCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = CheckHexImageInput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
