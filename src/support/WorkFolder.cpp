#include "support/WorkFolder.h"

#include "support/FileUtils.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr std::string_view Prefix = ".brenn-work-";
constexpr const char* MarkerName = ".brenn-work";

// The marker's content: it names the folder it lies in, so a copy elsewhere is not ours.
std::string MarkerText(const std::string& name, const struct stat& folder)
{
    return "Brenn work folder\n" + name + "\n" + std::to_string(uint64_t(folder.st_dev)) + " "
        + std::to_string(uint64_t(folder.st_ino)) + "\n";
}

// ".brenn-work-" and six letters or digits, the names mkdtemp gives our pattern.
bool IsWorkFolderName(std::string_view name)
{
    if (name.size() != Prefix.size() + 6 || name.substr(0, Prefix.size()) != Prefix)
        return false;
    for (char c : name.substr(Prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The locked marker of the folder `name` (open as `folderFd`, described by `info`) when it is one
// we wrote and no running instance holds it; -1 otherwise.
int LockAbandonedMarker(int folderFd, const std::string& name, const struct stat& info)
{
    const int fd = ::openat(folderFd, MarkerName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const std::string want = MarkerText(name, info);
    struct stat marker {
    };
    std::string text(want.size() + 1, '\0');
    bool ours = ::fstat(fd, &marker) == 0 && S_ISREG(marker.st_mode) && marker.st_uid == ::geteuid()
        && marker.st_size == off_t(want.size());
    if (ours) {
        const ssize_t got = ::read(fd, text.data(), text.size());
        ours = got == ssize_t(want.size()) && text.compare(0, want.size(), want) == 0;
    }
    // A running instance holds the lock for as long as it uses the folder.
    if (!ours || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

TWorkFolder::TWorkFolder(const std::string& parent)
{
    std::string folder = parent.empty() ? std::string("./") : parent;
    if (folder.back() != '/')
        folder += '/';
    std::string pattern = folder + std::string(Prefix) + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        FError = std::error_code(errno, std::generic_category());
        return;
    }
    const std::string made(buffer.data());
    const std::string name = made.substr(folder.size());
    struct stat info {
    };
    int code = 0;
    const int dirFd = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0 || ::fstat(dirFd, &info) != 0)
        code = errno;
    if (code == 0) {
        FLock = ::openat(dirFd, MarkerName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // A file system without locks still takes the save; the sweep, unable to lock the
        // marker either, then leaves the folder alone.
        if (FLock >= 0)
            ::flock(FLock, LOCK_EX | LOCK_NB);
        if (FLock < 0 || !WriteAllToFile(FLock, MarkerText(name, info)))
            code = errno != 0 ? errno : EIO;
    }
    if (dirFd >= 0)
        ::close(dirFd);
    FId = TFolderId { uint64_t(info.st_dev), uint64_t(info.st_ino) };
    if (code != 0) {
        RemoveOwnFolder(made, FId);
        if (FLock >= 0)
            ::close(FLock);
        FLock = -1;
        FId.reset();
        FError = std::error_code(code, std::generic_category());
        return;
    }
    FPath = made + "/";
}

TWorkFolder::~TWorkFolder()
{
    if (!FPath.empty())
        RemoveOwnFolder(FPath, FId);
    // Released only now: until the folder is gone, no sweep takes it for a leftover.
    if (FLock >= 0)
        ::close(FLock);
}

std::string TWorkFolder::FilePath(const std::string& name) const
{
    return FPath.empty() ? std::string() : FPath + name;
}

void RemoveStaleLeftovers(const std::string& folder)
{
    const std::string parent = folder.empty() ? std::string(".") : folder;
    const int dirFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    const std::time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
    for (const std::string& name : NamesIn(dirFd)) {
        struct stat info {
        };
        if (!IsWorkFolderName(name) || ::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || info.st_mtime >= dayAgo)
            continue;
        const int folderFd = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folderFd < 0)
            continue;
        struct stat opened {
        };
        const bool same
            = ::fstat(folderFd, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino;
        const int lock = same ? LockAbandonedMarker(folderFd, name, opened) : -1;
        ::close(folderFd);
        if (lock < 0)
            continue;
        RemoveOwnFolderAt(dirFd, name, TFolderId { uint64_t(opened.st_dev), uint64_t(opened.st_ino) });
        ::close(lock);
    }
    ::close(dirFd);
}
