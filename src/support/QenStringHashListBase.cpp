#include "support/QenStringHashListBase.h"

#include <xxhash.h>

uint32_t QenXxHash32(std::string_view bytes)
{
    return XXH32(bytes.data(), bytes.size(), 0);
}
