// libFuzzer entry for the language-file parser
// (clang only, see tests/support/CMakeLists.txt):
//   ./tests/support_language_fuzz -max_total_time=60
#include "support/LanguageFileFuzzCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem = CheckLanguageFileInput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
