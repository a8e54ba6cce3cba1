// libFuzzer entry for FillPlaceholders over an arbitrary template and values (NUL-separated)
// (clang only, see tests/scripts/CMakeLists.txt):
//   ./tests/scripts_fill_fuzz -max_total_time=60
#include "scripts/ScriptTextFuzzCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem = CheckFillPlaceholdersInput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
