// libFuzzer entry for the hash-trie maps, held against std::map
// (clang only, see tests/support/CMakeLists.txt):
//   ./tests/support_hash_list_fuzz -max_total_time=60
#include "support/QenHashListFuzzCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem = CheckHashListInput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
