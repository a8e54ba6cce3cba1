#include "platform/IniFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "support/QenStringHashListBase.h"

namespace
{

// True when `path` still names the file open as `fd` (not a newer file; with `followLink` false
// not a link either).
bool PathNamesFile(const std::string& path, int fd, bool followLink = false)
{
    struct stat open {};
    struct stat named {};
    const int found = followLink ? ::stat(path.c_str(), &named) : ::lstat(path.c_str(), &named);
    return ::fstat(fd, &open) == 0 && found == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// `name` cut to a length a file name can have with room for a prefix and a suffix: a longer one
// keeps its end plus a hash of the whole, so long names still lock and never share a lock.
std::string ShortName(std::string name)
{
    constexpr size_t MaxName = 200;
    if (name.size() > MaxName) {
        char hash[9];
        std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(QenXxHash32(name)));
        name = name.substr(name.size() - MaxName) + "_" + hash;
    }
    return name;
}

using TClock = std::chrono::steady_clock;

// True when the open `fd` is a regular file; else closes it and sets `error`. `info` receives
// what fstat found.
bool IsRegularOrClose(int fd, const std::string& path, std::string& error, struct stat& info)
{
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        return true;
    error = path + " is not a regular file";
    ::close(fd);
    return false;
}

// Opens (creating it when missing) the lock file: never through a link, and without waiting,
// so that a pipe put there cannot stall the open. -1, with `error` set, when that fails or the
// path names no regular file of this user. `openError` receives the open's errno, 0 when the
// open itself succeeded.
int OpenLockFile(const std::string& path, std::string& error, int& openError)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    openError = fd < 0 ? errno : 0;
    struct stat info {};
    if (fd < 0) {
        error = openError == ELOOP ? path + " is a symbolic link, not a lock file"
                                   : "cannot open lock file " + path + ": " + std::strerror(openError);
        return -1;
    }
    if (!IsRegularOrClose(fd, path, error, info))
        return -1;
    if (info.st_uid != ::geteuid()) {
        error = path + " belongs to another user";
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the entry at `path` (not followed when it is a link) is this user's.
bool IsOwnEntry(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && info.st_uid == ::geteuid();
}

// Opens the settings file itself for its lock: read-only, without waiting (a pipe put there
// cannot stall the open). -1, with `error` set and `missing` telling whether nothing is there,
// when that fails or it is no regular file.
int OpenSettingsFile(const std::string& path, std::string& error, bool& missing)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    missing = fd < 0 && errno == ENOENT;
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (!IsRegularOrClose(fd, path, error, info))
        return -1;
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
    : FSettingsFile(iniFile)
{
    // Named after the settings file alone, beside it: every instance that uses this settings
    // file takes this lock, whatever its environment.
    const size_t name = iniFile.rfind('/') + 1; // 0 when there is no folder part
    FLockPath = iniFile.substr(0, name) + "." + ShortName(iniFile.substr(name)) + ".lock";
}

TIniFileLock::~TIniFileLock()
{
    Leave();
}

bool TIniFileLock::Enter(int timeoutMs)
{
    if (FFd >= 0)
        return true;
    FError.clear();
    FLockingSettingsFile = false;
    const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        bool missing = false;
        int lockOpenError = 0;
        int fd = FLockingSettingsFile ? OpenSettingsFile(FSettingsFile, FError, missing)
                                      : OpenLockFile(FLockPath, FError, lockOpenError);
        // Something of this user's in the lock file's place (a link, a folder, a pipe) is
        // reported, never used.
        if (fd < 0 && !FLockingSettingsFile && !IsOwnEntry(FLockPath)) {
            // No lock file of ours can be made beside the settings file (a folder the user may
            // not write, or another user's entry in its place, which they could hold or swap):
            // the settings file itself is locked. Every instance of this user finds the same, so they still exclude each other.
            std::string fileError;
            fd = OpenSettingsFile(FSettingsFile, fileError, missing);
            FLockingSettingsFile = fd >= 0;
            // A settings file that is there but cannot be opened is what the user must hear of;
            // for a missing one, why no lock file could be made beside it.
            if (fd < 0 && !missing)
                FError = fileError;
            // A missing one whose folder takes no new file (not there, not writable, full) cannot
            // be made either: that is the settings file's reason.
            const bool folderRefuses = lockOpenError == EACCES || lockOpenError == EPERM || lockOpenError == EROFS
                || lockOpenError == ENOENT || lockOpenError == ENOTDIR || lockOpenError == ENOSPC
                || lockOpenError == EDQUOT;
            if (fd < 0 && missing && folderRefuses)
                FError = "cannot create " + FSettingsFile + ": " + std::strerror(lockOpenError);
        }
        if (fd < 0)
            return false;
        const std::string& locked = FLockingSettingsFile ? FSettingsFile : FLockPath;
        FError = WaitForLock(fd, locked, deadline);
        // The holder before us removes the lock file when it leaves, and a save replaces the
        // settings file: a lock on a file the path no longer names excludes nobody, so start
        // again with the path's current file.
        if (FError.empty() && PathNamesFile(locked, fd, FLockingSettingsFile)) {
            FFd = fd;
            return true;
        }
        ::close(fd);
        if (FError.empty() && TClock::now() >= deadline)
            FError = "timed out waiting for " + locked;
        if (!FError.empty())
            return false;
    }
}

void TIniFileLock::Leave()
{
    if (FFd < 0)
        return;
    // Removed only while it is locked and still the path's file; waiters that opened it start
    // again on a new file. A locked settings file stays, of course.
    if (!FLockingSettingsFile && PathNamesFile(FLockPath, FFd))
        ::unlink(FLockPath.c_str());
    ::flock(FFd, LOCK_UN);
    ::close(FFd);
    FFd = -1;
}
