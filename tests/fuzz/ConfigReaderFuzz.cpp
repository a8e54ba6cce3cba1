// libFuzzer entry for ReadDeviceConfig over arbitrary Intel HEX text
// (clang only, see tests/config/CMakeLists.txt):
//   ./tests/config_reader_fuzz -max_total_time=60
#include "config/ConfigReaderFuzzCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem = CheckConfigReaderInput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
