#ifndef BRENN_SUPPORT_FILEUTILS_H
#define BRENN_SUPPORT_FILEUTILS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

// The whole content of a regular file; nullopt when it cannot be opened or read, or is
// not a regular file (a pipe or a device there never blocks the call).
// `error` (when given) receives the reason on failure (EISDIR for a folder, EINVAL for
// another entry that is not a regular file).
std::optional<std::string> ReadFileBytes(const std::string& path, std::error_code* error = nullptr);

// Writes `bytes` to a new file in a work folder (TWorkFolder) beside the target and renames it over
// `path`, so readers see either the old or the whole new file. An existing target
// keeps its permission bits. Returns false (the old file untouched, no temporary
// file left behind) when any step fails, and then sets `error` (when given) to the
// failing step's errno.
// What ReplaceRefusal names is refused, so it is never silently replaced: a folder
// (EISDIR), a pipe or device (EINVAL), a read-only target — no write bit, or not
// writable by this user — (EACCES), a link that leads round in a circle (ELOOP).
// In a folder where nothing may be made (EACCES, EPERM), or that refuses to replace another
// user's file (sticky), an existing file the user may write is rewritten in place instead:
// the room is taken first, so only a failure while writing (not a full disk) can leave it
// damaged.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::error_code* error = nullptr);

// Writes `bytes` to a new file `path` (an existing entry, a link included, is refused)
// without making it durable: for intermediate files in a private work folder, which
// nobody needs after a crash. Returns false, and sets `error`, when any step fails.
bool WriteNewFile(const std::string& path, std::string_view bytes, std::error_code* error = nullptr);

// Makes the finished file `from` durable, then renames it over `to` in one step and
// makes the rename durable: readers of `to` see the old or the whole new file, and
// the old one survives every failure. A read-only `to` is refused with EACCES, a link loop
// with ELOOP; an existing `to` lends its permission bits. Another user's `to` that this user
// may write, in a sticky folder where no rename may replace it, is rewritten in place, as
// WriteFileAtomically does. Returns false, and sets `error`, on failure.
bool ReplaceWithFile(const std::string& from, const std::string& to, std::error_code* error = nullptr);

// How many times these helpers asked the system to make a file or a folder durable
// (fsync) in this process. For tests and measurements.
uint64_t DurableSyncCount();

// Why `path` must not be replaced by a save: nullopt when it does not exist or is a
// writable regular file; otherwise the reason.
enum class TReplaceRefusal { Folder, NotRegular, ReadOnly };
std::optional<TReplaceRefusal> ReplaceRefusal(const std::string& path);

// The file a save chosen as `path` writes to: a symbolic link there is followed to
// the file it names (through a chain of links, also when that file does not exist
// yet); any other path, and a link loop, is returned as it is. Resolved once, when the user
// confirms the name, so that no later step follows a link.
std::string ResolveChosenFile(const std::string& path);

// Identity of a folder, to check that a path still names the folder we made.
struct TFolderId {
    uint64_t Device { 0 };
    uint64_t Inode { 0 };
};

// The identity of the folder `path` names (no link followed); nullopt when it is not a folder.
std::optional<TFolderId> FolderIdOf(const std::string& path);

// Removes the folder `path` (a trailing "/" is ignored) with everything in it, relative
// to open folder handles and without ever following a symbolic link: nothing happens
// when `path` is a link, not a folder, not owned by this user or, when `expected` is
// given, not that folder any more. Links inside are removed as links. Returns true
// when the folder is gone.
bool RemoveOwnFolder(const std::string& path, const std::optional<TFolderId>& expected = std::nullopt);

// The entries of the open folder `dirFd` but "." and ".."; none when it cannot be listed.
std::vector<std::string> NamesIn(int dirFd);

// RemoveOwnFolder for the folder `name` inside the open folder `parentFd`.
bool RemoveOwnFolderAt(int parentFd, const std::string& name, const std::optional<TFolderId>& expected);

// Writes all of `bytes` to the open file `fd`, going on after an interrupted or partial
// write; false when a write fails.
bool WriteAllToFile(int fd, std::string_view bytes);

#endif
