// libFuzzer entry for message-table lines
// (clang only, see tests/support/CMakeLists.txt):
//   ./tests/support_msg_array_fuzz -max_total_time=60
#include "support/MsgArrayFuzzCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem = CheckMsgArrayInput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
