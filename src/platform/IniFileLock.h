#ifndef BRENN_PLATFORM_INIFILELOCK_H
#define BRENN_PLATFORM_INIFILELOCK_H

#include <string>

// Named cross-process lock held around every access to a settings INI file. It lives in a lock
// file of its own (the INI write-back renames the INI file itself), so the system releases it
// when its holder dies. Lock files live in a folder only the user can write (the runtime folder,
// else "brenn-locks" in the user's cache; BRENN_LOCK_DIR names another private folder) and are
// removed by the holder when it leaves.
class TIniFileLock
{
public:
    // Lock named after the INI file path (see RegIniLockName; a name too long for a file name
    // keeps its end plus a hash of the whole); nothing is locked yet.
    explicit TIniFileLock(const std::string& iniFile);
    // Releases the lock when held.
    ~TIniFileLock();

    TIniFileLock(const TIniFileLock&) = delete;
    TIniFileLock& operator=(const TIniFileLock&) = delete;

    // Waits up to `timeoutMs` for the lock. Returns false when there is no private folder, the
    // lock file cannot be opened (also when a link or another kind of file is in its place) or
    // the wait timed out; Error() then says which.
    bool Enter(int timeoutMs = DefaultTimeoutMs);
    // Removes the lock file and releases the lock; nothing when it is not held.
    void Leave();

    bool Held() const { return FFd >= 0; }
    const std::string& Error() const { return FError; }
    // The lock file's path; empty when there is no private folder for it.
    const std::string& LockPath() const { return FLockPath; }

    static constexpr int DefaultTimeoutMs = 10000;

private:
    std::string FLockPath;
    std::string FError;
    int FFd { -1 };
};

#endif
