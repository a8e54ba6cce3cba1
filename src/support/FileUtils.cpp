#include "support/FileUtils.h"

#include "support/WorkFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

std::atomic<uint64_t> syncCount { 0 };

int DurableSync(int fd)
{
    ++syncCount;
    return ::fsync(fd);
}

// A regular file the user protected against writing: no write bit at all (which
// root would ignore), or not writable by this user.
bool IsReadOnlyFile(const std::string& path, const struct stat& info)
{
    return S_ISREG(info.st_mode)
        && ((info.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0);
}

// "folder/name" split at the last separator, trailing separators ignored: {".", name} for
// a bare name, {"/", ""} for "/".
std::pair<std::string, std::string> SplitFolderAndName(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return { ".", path };
    std::string name = path.substr(slash + 1);
    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    return { folder, name };
}

// Makes the entries of the folder holding `path` durable (after a rename into it).
void SyncFolderOf(const std::string& path)
{
    const int dirFd = ::open(SplitFolderAndName(path).first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        DurableSync(dirFd);
        ::close(dirFd);
    }
}

} // namespace

std::vector<std::string> NamesIn(int dirFd)
{
    std::vector<std::string> names;
    const int listFd = ::dup(dirFd);
    DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (dir == nullptr) {
        if (listFd >= 0)
            ::close(listFd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

namespace
{

// Everything inside the open folder `dirFd`, removed relative to it; subfolders are
// opened without following links, and a link is removed as a link.
void RemoveContentsAt(int dirFd, int depth)
{
    for (const std::string& name : NamesIn(dirFd)) {
        struct stat info {
        };
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode) && depth < 64) {
            const int sub = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                RemoveContentsAt(sub, depth + 1);
                ::close(sub);
            }
            ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(dirFd, name.c_str(), 0);
        }
    }
}

// Sets `error` (when given) to the system's error `code`; false, so that a failing step can return it.
bool Fail(std::error_code* error, int code)
{
    if (error)
        *error = std::error_code(code, std::generic_category());
    return false;
}

} // namespace

bool WriteAllToFile(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

namespace
{

// Writes all of `bytes` to the open file `fd` from `offset` on; false when a write fails.
bool WriteAllAt(int fd, std::string_view bytes, off_t offset)
{
    return ::lseek(fd, offset, SEEK_SET) == offset && WriteAllToFile(fd, bytes);
}

// Rewrites the existing regular file `path` in place with `bytes`. Growth is written first,
// past the old end: where the disk has no room for it, the file is cut back to its old length
// and the old content is whole (no preallocation, which some file systems emulate by reading the
// file, and which leaves what it got on a full disk). Then the old part is overwritten, which
// takes no new room. 0 when written, else the errno of the failing step (ENOENT when there is
// no such file).
int RewriteInPlace(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info {
    };
    int code = ::fstat(fd, &info) != 0 ? errno : !S_ISREG(info.st_mode) ? EINVAL : 0;
    const size_t oldSize = code == 0 ? size_t(info.st_size) : 0;
    if (code == 0 && bytes.size() > oldSize && !WriteAllAt(fd, bytes.substr(oldSize), off_t(oldSize))) {
        code = errno != 0 ? errno : EIO;
        if (::ftruncate(fd, off_t(oldSize)) != 0)
            code = errno;
    }
    if (code == 0
        && !(WriteAllAt(fd, bytes.substr(0, std::min(oldSize, bytes.size())), 0)
            && ::ftruncate(fd, off_t(bytes.size())) == 0 && DurableSync(fd) == 0))
        code = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    return code;
}

// Where making or renaming an entry beside `path` was refused (`refused` EACCES or EPERM: a folder
// where this user may make nothing, or a sticky folder that keeps another user's file from being
// replaced), an existing file there that the user may write is rewritten in place with what
// `content` gives: not in one step, but the only way to save there at all. 0 when written; else
// the refusal when no file there can be opened for writing (none, a link, not ours to write),
// or the rewrite's own reason.
int RewriteWhereRefused(
    const std::string& path, int refused, const std::function<std::optional<std::string>()>& content)
{
    if (refused != EACCES && refused != EPERM)
        return refused;
    const std::optional<std::string> bytes = content();
    if (!bytes)
        return refused;
    const int code = RewriteInPlace(path, *bytes);
    return code == ENOENT || code == ELOOP || code == EACCES || code == EPERM ? refused : code;
}

// Renames the finished file `from` over `to` and makes the rename durable; where the rename is
// refused, RewriteWhereRefused writes `content`, or `from`'s content when none is given. 0 when
// done, else the reason.
int MoveOver(const std::string& from, const std::string& to, std::optional<std::string_view> content = std::nullopt)
{
    if (std::rename(from.c_str(), to.c_str()) == 0) {
        SyncFolderOf(to);
        return 0;
    }
    const int refused = errno;
    return RewriteWhereRefused(to, refused, [&]() -> std::optional<std::string> {
        return content ? std::optional<std::string>(*content) : ReadFileBytes(from);
    });
}

// True when `path` is a symbolic link that leads round in a circle: replacing it would put a
// file in the link's place, not write through it.
bool IsLinkLoop(const std::string& path)
{
    struct stat info {
    };
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0
        && errno == ELOOP;
}

} // namespace

bool FileExistsNotDir(const std::string& path)
{
    struct stat info {
    };
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

int64_t GetFileSize64(const std::string& path)
{
    struct stat info {
    };
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return -1;
    return S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : 0;
}

std::string GetTempDir()
{
    const char* value = std::getenv("TMPDIR");
    std::string folder = (value != nullptr && *value != '\0') ? value : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string TrimAtNul(std::string_view text)
{
    return std::string(text.substr(0, text.find('\0')));
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::error_code* error)
{
    auto fail = [error](int code) -> std::optional<std::string> {
        Fail(error, code);
        return std::nullopt;
    };
    // Opened without waiting, so that a pipe or a device at the name cannot block us;
    // only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    struct stat info {
    };
    int refused = 0;
    if (::fstat(fd, &info) != 0)
        refused = errno;
    else if (S_ISDIR(info.st_mode))
        refused = EISDIR;
    else if (!S_ISREG(info.st_mode))
        refused = EINVAL;
    else if (::fcntl(fd, F_SETFL, 0) != 0)
        refused = errno;
    if (refused != 0) {
        ::close(fd);
        return fail(refused);
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int code = errno;
        ::close(fd);
        return fail(code);
    }
    // Sized once from the file: growing by doubling would leave up to twice the file resident.
    std::string bytes;
    bytes.reserve(size_t(info.st_size));
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    const int code = errno;
    std::fclose(file);
    if (failed)
        return fail(code);
    return bytes;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::error_code* error)
{
    if (path.empty() || path.back() == '/')
        return Fail(error, path.empty() ? ENOENT : EISDIR);
    // What must never be replaced: a folder, a pipe or device, a read-only file.
    if (const std::optional<TReplaceRefusal> refusal = ReplaceRefusal(path))
        return Fail(error, *refusal == TReplaceRefusal::Folder ? EISDIR
                : *refusal == TReplaceRefusal::NotRegular      ? EINVAL
                                                               : EACCES);
    if (IsLinkLoop(path))
        return Fail(error, ELOOP);
    // The new content is written in a work folder of ours beside the target: a run that
    // ends half-way leaves only that folder, which a later save can tell for ours.
    const size_t slash = path.rfind('/');
    const TWorkFolder work(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
    if (!work.Ok()) {
        const int code = RewriteWhereRefused(path, work.Error().value(), [bytes] { return std::string(bytes); });
        return code == 0 || Fail(error, code);
    }
    const std::string tempName = work.FilePath("content");
    // 0666 lets the umask decide the mode of a new file, as for any other file we create.
    const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return Fail(error, errno);
    struct stat old {
    };
    bool ok = true;
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && WriteAllToFile(fd, bytes) && DurableSync(fd) == 0;
    // The first failing step's errno, kept before the clean-up calls can change it.
    int code = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok)
        return Fail(error, code);
    code = MoveOver(tempName, path, bytes);
    return code == 0 || Fail(error, code);
}

bool WriteNewFile(const std::string& path, std::string_view bytes, std::error_code* error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return Fail(error, errno);
    bool ok = WriteAllToFile(fd, bytes);
    int code = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(path.c_str());
        return Fail(error, code);
    }
    return true;
}

bool ReplaceWithFile(const std::string& from, const std::string& to, std::error_code* error)
{
    if (to.empty() || to.back() == '/')
        return Fail(error, to.empty() ? ENOENT : EISDIR);
    struct stat target {
    };
    const bool exists = ::lstat(to.c_str(), &target) == 0;
    if (exists && IsReadOnlyFile(to, target))
        return Fail(error, EACCES);
    if (IsLinkLoop(to))
        return Fail(error, ELOOP);
    const int fd = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, errno);
    bool ok = !(exists && S_ISREG(target.st_mode)) || ::fchmod(fd, target.st_mode & 07777) == 0;
    ok = ok && DurableSync(fd) == 0;
    int code = ok ? 0 : errno;
    ::close(fd);
    if (!ok)
        return Fail(error, code);
    code = MoveOver(from, to);
    return code == 0 || Fail(error, code);
}

uint64_t DurableSyncCount()
{
    return syncCount.load();
}

std::optional<TReplaceRefusal> ReplaceRefusal(const std::string& path)
{
    struct stat info {
    };
    if (path.empty() || ::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0)
        return std::nullopt; // a link to nothing yet: the save creates its target
    if (S_ISDIR(info.st_mode))
        return TReplaceRefusal::Folder;
    if (!S_ISREG(info.st_mode))
        return TReplaceRefusal::NotRegular;
    if (IsReadOnlyFile(path, info))
        return TReplaceRefusal::ReadOnly;
    return std::nullopt;
}

std::string ResolveChosenFile(const std::string& path)
{
    struct stat info {
    };
    if (path.empty() || ::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    // Link by link, so that a link to a file not made yet still gives that file's name.
    std::filesystem::path current(path);
    for (int hop = 0;; ++hop) {
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        // Links that never end (a loop) name no file: the chosen name stays, and saving there
        // is refused.
        if (hop == 40)
            return path;
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec)
            return path;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(current, ec);
    return ec || resolved.empty() ? current.lexically_normal().string() : resolved.string();
}

std::optional<TFolderId> FolderIdOf(const std::string& path)
{
    struct stat info {
    };
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty() || ::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return TFolderId { uint64_t(info.st_dev), uint64_t(info.st_ino) };
}

bool RemoveOwnFolderAt(int parentFd, const std::string& name, const std::optional<TFolderId>& expected)
{
    const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    struct stat info {
    };
    const bool ours = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid()
        && (!expected || (uint64_t(info.st_dev) == expected->Device && uint64_t(info.st_ino) == expected->Inode));
    if (ours)
        RemoveContentsAt(fd, 0);
    ::close(fd);
    // A link put in its place meanwhile is not a folder: this removes nothing then.
    return ours && ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0;
}

bool RemoveOwnFolder(const std::string& path, const std::optional<TFolderId>& expected)
{
    const auto [folder, name] = SplitFolderAndName(path);
    if (name.empty() || name == "." || name == "..")
        return false;
    const int parentFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return false;
    const bool removed = RemoveOwnFolderAt(parentFd, name, expected);
    ::close(parentFd);
    return removed;
}
