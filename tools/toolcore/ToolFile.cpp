/*
 * Adapts the string-based file helpers to byte vectors, copying read bytes into a vector and
 * handing written bytes over as a char view.
 */
#include "toolcore/ToolFile.h"

#include "support/FileUtils.h"

#include <filesystem>
#include <string_view>
#include <system_error>

std::optional<std::vector<uint8_t>> ReadToolFile(const std::string& path)
{
    std::error_code ec;
    // Missing paths, folders and filesystem errors all give nullopt here.
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

bool WriteToolFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
