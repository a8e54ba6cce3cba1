// libFuzzer entry for applying an arbitrary configuration record to the fake window
// (clang only, see tests/config/CMakeLists.txt):
//   ./tests/config_apply_fuzz -max_total_time=60
#include "config/ApplyConfigFuzzCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem = CheckApplyRecordInput(std::span<const uint8_t>(data, size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
