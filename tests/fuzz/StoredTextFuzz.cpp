// libFuzzer entry for the stored-text codec and the item-line grammar
// (clang only, see tests/support/CMakeLists.txt):
//   ./tests/support_stored_text_fuzz -max_total_time=60
#include "support/StoredTextFuzzCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem = CheckStoredTextInput(std::string(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
