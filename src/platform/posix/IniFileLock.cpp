#include "platform/IniFileLock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "support/QenStringHashListBase.h"
#include "support/RegItemLine.h"

namespace
{

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Empty when `path` is a real folder (not a link) of this user that nobody else may write into
// or look at; else why not.
std::string WhyNotPrivate(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return path + ": " + std::strerror(errno);
    if (S_ISLNK(info.st_mode))
        return path + " is a symbolic link";
    if (!S_ISDIR(info.st_mode))
        return path + " is not a folder";
    if (info.st_uid != ::geteuid())
        return path + " belongs to another user";
    if ((info.st_mode & 077) != 0)
        return path + " is open to other users";
    return {};
}

// The user's cache folder: $XDG_CACHE_HOME when absolute, else ~/.cache; "" when there is no home.
std::string CacheFolder()
{
    const std::string cache = Environment("XDG_CACHE_HOME");
    if (!cache.empty() && cache[0] == '/')
        return cache;
    std::string home = Environment("HOME");
    if (home.empty() || home[0] != '/') {
        const passwd* user = ::getpwuid(::geteuid());
        home = user && user->pw_dir ? user->pw_dir : "";
    }
    return home.empty() || home[0] != '/' ? std::string() : home + "/.cache";
}

// Creates the missing folders of `path` (new ones only the user may use). Errors show later,
// when the folder is checked.
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
}

// A folder only this user can write, for the lock files: $BRENN_LOCK_DIR when set (the tests give
// each run its own), else the runtime folder when it is private, else a private folder under the
// user's cache, created when missing. Lock files in a shared folder such as /tmp could be created
// first, or replaced by links, by another user. Sets `error` when there is none.
std::string LockFolder(std::string& error)
{
    const std::string given = Environment("BRENN_LOCK_DIR");
    if (!given.empty()) {
        error = WhyNotPrivate(given);
        return error.empty() ? given : std::string();
    }
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && runtime[0] == '/' && WhyNotPrivate(runtime).empty())
        return runtime;
    const std::string cache = CacheFolder();
    if (cache.empty()) {
        error = "no runtime folder and no home folder for lock files";
        return {};
    }
    const std::string folder = cache + "/brenn-locks";
    MakeFolders(folder);
    error = WhyNotPrivate(folder);
    return error.empty() ? folder : std::string();
}

// True when `path` still names the file open as `fd` (not a link, not a newer file).
bool PathNamesFile(const std::string& path, int fd)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

using TClock = std::chrono::steady_clock;

// Opens (creating it when missing) the lock file: never through a link, and without waiting,
// so that a pipe put there cannot stall the open. -1, with `error` set, when that fails or the
// path names no regular file.
int OpenLockFile(const std::string& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        error = errno == ELOOP ? path + " is a symbolic link, not a lock file"
                               : "cannot open lock file " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path + " is not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits until `fd` is locked exclusively or `deadline` has passed. Empty when locked, else why not.
std::string WaitForLock(int fd, const std::string& path, TClock::time_point deadline)
{
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return {};
        if (errno != EWOULDBLOCK && errno != EINTR)
            return "cannot lock " + path + ": " + std::strerror(errno);
        if (TClock::now() >= deadline)
            return "timed out waiting for " + path;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

} // namespace

TIniFileLock::TIniFileLock(const std::string& iniFile)
{
    std::string name = RegIniLockName(iniFile);
    // A file name has at most 255 bytes: a longer lock name keeps its end (the INI file's own
    // name) and a hash of the whole name, so deep folders still lock and never share a lock.
    constexpr size_t MaxName = 200;
    if (name.size() > MaxName) {
        char hash[9];
        std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(QenXxHash32(name)));
        name = name.substr(name.size() - MaxName) + "_" + hash;
    }
    std::string folderError;
    const std::string folder = LockFolder(folderError);
    if (folder.empty())
        FError = "no private folder for lock files: " + folderError;
    else
        FLockPath = folder + "/brenn-" + name + ".lock";
}

TIniFileLock::~TIniFileLock()
{
    Leave();
}

bool TIniFileLock::Enter(int timeoutMs)
{
    if (FFd >= 0)
        return true;
    if (FLockPath.empty())
        return false; // FError has said why since construction
    FError.clear();
    const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int fd = OpenLockFile(FLockPath, FError);
        if (fd < 0)
            return false;
        FError = WaitForLock(fd, FLockPath, deadline);
        // The holder before us removes the file when it leaves: a lock on a file the path no
        // longer names excludes nobody, so start again with the path's current file.
        if (FError.empty() && PathNamesFile(FLockPath, fd)) {
            FFd = fd;
            return true;
        }
        ::close(fd);
        if (FError.empty() && TClock::now() >= deadline)
            FError = "timed out waiting for " + FLockPath;
        if (!FError.empty())
            return false;
    }
}

void TIniFileLock::Leave()
{
    if (FFd < 0)
        return;
    // Removed only while it is locked and still the path's file; waiters that opened it start
    // again on a new file.
    if (PathNamesFile(FLockPath, FFd))
        ::unlink(FLockPath.c_str());
    ::flock(FFd, LOCK_UN);
    ::close(FFd);
    FFd = -1;
}
