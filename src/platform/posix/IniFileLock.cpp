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

// True when `path` is no folder of this user: it is missing, cannot be made or looked at, or
// belongs to someone else. The user then has no private folder there at all.
bool NoFolderOfOurs(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 || info.st_uid != ::geteuid();
}

// A folder only this user can write, for the lock files: $BRENN_LOCK_DIR when set (the tests give
// each run its own), else the runtime folder when it is private, else a private folder under the
// user's cache, created when missing. Lock files in a shared folder such as /tmp could be created
// first, or replaced by links, by another user. "" when there is none: `error` then says why, or
// stays empty when the user has no such folder at all (no home, or one where nothing can be made).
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
    if (cache.empty())
        return {};
    const std::string folder = cache + "/brenn-locks";
    MakeFolders(folder);
    if (NoFolderOfOurs(folder))
        return {};
    // Ours but open to others, a link or no folder: something is wrong there, and the user is told.
    error = WhyNotPrivate(folder);
    return error.empty() ? folder : std::string();
}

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
// so that a pipe put there cannot stall the open. -1, with `error` set, when that fails, the
// path names no regular file or, with `ownOnly`, a file of another user.
// `openError` (when given) receives the open's errno, 0 when the open itself succeeded.
int OpenLockFile(const std::string& path, std::string& error, bool ownOnly, int* openError = nullptr)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (openError)
        *openError = fd < 0 ? errno : 0;
    if (fd < 0) {
        error = errno == ELOOP ? path + " is a symbolic link, not a lock file"
                               : "cannot open lock file " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (!IsRegularOrClose(fd, path, error, info))
        return -1;
    if (ownOnly && info.st_uid != ::geteuid()) {
        error = path + " belongs to another user";
        ::close(fd);
        return -1;
    }
    return fd;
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
{
    std::string folderError;
    const std::string folder = LockFolder(folderError);
    if (!folder.empty()) {
        // The name keeps the INI file's own name at its end (a file name has at most 255 bytes).
        FLockPath = folder + "/brenn-" + ShortName(RegIniLockName(iniFile)) + ".lock";
    } else if (!folderError.empty()) {
        FError = "no private folder for lock files: " + folderError;
    } else {
        // No private folder at all: whoever may save the settings file may create files beside
        // it, and a lock file made there only this user may open.
        const size_t name = iniFile.rfind('/') + 1; // 0 when there is no folder part
        FLockPath = iniFile.substr(0, name) + "." + ShortName(iniFile.substr(name)) + ".lock";
        FSettingsFile = iniFile;
    }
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
    FLockingSettingsFile = false;
    const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        bool missing = false;
        int lockOpenError = 0;
        int fd = FLockingSettingsFile ? OpenSettingsFile(FSettingsFile, FError, missing)
                                      : OpenLockFile(FLockPath, FError, !FSettingsFile.empty(), &lockOpenError);
        if (fd < 0 && !FSettingsFile.empty() && !FLockingSettingsFile) {
            // No lock file of ours can be made beside the settings file (a folder the user may
            // not write, or something else in its place): the settings file itself is locked.
            // Every instance of this user finds the same, so they still exclude each other.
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
