#ifndef BRENN_PLATFORM_INIFILELOCK_H
#define BRENN_PLATFORM_INIFILELOCK_H

#include <string>

// Named cross-process lock held around every access to a settings INI file. It lives in a lock
// file of its own (the INI write-back renames the INI file itself), so the system releases it
// when its holder dies. The lock file is named after the settings file alone and lies beside it
// (".NAME.lock", which only this user may open), so that every instance using that settings
// file takes the same lock, whatever its environment; its holder removes it when it leaves.
// Where no lock file of this user's can be made there (a folder the user may not write, or
// another user's entry in its place, which is never used), the settings file itself is locked.
class TIniFileLock
{
public:
    // Lock named after the INI file (a name too long for a lock file's name keeps its end plus a
    // hash of the whole); nothing is locked yet.
    explicit TIniFileLock(const std::string& iniFile);
    // Releases the lock when held.
    ~TIniFileLock();

    TIniFileLock(const TIniFileLock&) = delete;
    TIniFileLock& operator=(const TIniFileLock&) = delete;

    // Waits up to `timeoutMs` for the lock. Returns false when something of this user's that is
    // no lock file (a link, a folder, a pipe) is in the lock file's place, when neither the lock
    // file nor the settings file can be opened, or when the wait timed out; Error() then says which.
    bool Enter(int timeoutMs = DefaultTimeoutMs);
    // Removes the lock file (never the settings file) and releases the lock; nothing when it is
    // not held.
    void Leave();

    bool Held() const { return FFd >= 0; }
    const std::string& Error() const { return FError; }
    // The lock file's path, beside the settings file.
    const std::string& LockPath() const { return FLockPath; }

    static constexpr int DefaultTimeoutMs = 10000;

private:
    std::string FLockPath;
    std::string FSettingsFile;
    std::string FError;
    int FFd { -1 };
    bool FLockingSettingsFile { false }; // the lock file could not be made: the settings file is locked
};

#endif
