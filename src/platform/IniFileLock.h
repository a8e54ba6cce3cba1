#ifndef BRENN_PLATFORM_INIFILELOCK_H
#define BRENN_PLATFORM_INIFILELOCK_H

#include <string>

// Named cross-process lock held around every access to a settings INI file. It lives in a lock
// file of its own (the INI write-back renames the INI file itself), so the system releases it
// when its holder dies. Lock files live in a folder only the user can write (the runtime folder,
// else "brenn-locks" in the user's cache; BRENN_LOCK_DIR names another private folder) and are
// removed by the holder when it leaves. A user without any such folder (no runtime folder, a home
// where nothing can be made) locks a hidden lock file of their own beside the settings file
// (".NAME.lock"), or, where none can be made there, the settings file itself.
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

    // Waits up to `timeoutMs` for the lock. Returns false when the private lock folder is unsafe
    // (a link, open to others), the lock file cannot be opened (also when a link or another kind
    // of file is in its place) or the wait timed out; Error() then says which.
    bool Enter(int timeoutMs = DefaultTimeoutMs);
    // Removes the lock file (never the settings file) and releases the lock; nothing when it is
    // not held.
    void Leave();

    bool Held() const { return FFd >= 0; }
    const std::string& Error() const { return FError; }
    // The lock file's path; empty when the private lock folder is unsafe.
    const std::string& LockPath() const { return FLockPath; }

    static constexpr int DefaultTimeoutMs = 10000;

private:
    std::string FLockPath;
    // The settings file, when its own folder holds the lock file.
    std::string FSettingsFile;
    std::string FError;
    int FFd { -1 };
    bool FLockingSettingsFile { false }; // the lock file could not be made: the settings file is locked
};

#endif
