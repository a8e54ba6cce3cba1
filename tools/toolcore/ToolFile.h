#ifndef BRENN_TOOLCORE_TOOLFILE_H
#define BRENN_TOOLCORE_TOOLFILE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadToolFile(const std::string& path);

// Writes `bytes` to a temporary file in the target's folder and renames it over
// `path`, so a failure never leaves half a file. False (and no temporary file left
// behind) when any step fails.
bool WriteToolFile(const std::string& path, const std::vector<uint8_t>& bytes);

#endif
