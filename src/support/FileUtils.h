#ifndef BRENN_SUPPORT_FILEUTILS_H
#define BRENN_SUPPORT_FILEUTILS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// True when `path` names something that exists and is not a folder; false for an
// empty path, a folder, or a path that cannot be examined.
bool FileExistsNotDir(const std::string& path);

// Size of the file in bytes; 0 for a folder or another non-regular entry; -1 when
// the path cannot be examined.
int64_t GetFileSize64(const std::string& path);

// The user's temporary folder ($TMPDIR, else /tmp) with a trailing "/". Never fails.
std::string GetTempDir();

// `text` cut at its first NUL byte. Never fails.
std::string TrimAtNul(std::string_view text);

// The whole content of a file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& path);

// Writes `bytes` to a new temporary file in the target's folder and renames it over
// `path`, so readers see either the old or the whole new file. An existing target
// keeps its permission bits. Returns false (the old file untouched, no temporary
// file left behind) when any step fails, and then sets `error` (when given) to the
// failing step's errno.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::error_code* error = nullptr);

#endif
