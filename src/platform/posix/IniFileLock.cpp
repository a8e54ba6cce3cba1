#include "platform/IniFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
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

TIniFileLock::TIniFileLock(const std::string& iniFile)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* temp = std::getenv("TMPDIR");
    std::string folder = runtime && *runtime ? runtime : (temp && *temp ? temp : "/tmp");
    std::string name = RegIniLockName(iniFile);
    // A file name has at most 255 bytes: a longer lock name keeps its end (the INI file's own
    // name) and a hash of the whole name, so deep folders still lock and never share a lock.
    constexpr size_t MaxName = 200;
    if (name.size() > MaxName) {
        char hash[9];
        std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(QenXxHash32(name)));
        name = name.substr(name.size() - MaxName) + "_" + hash;
    }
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
    FError.clear();
    const int fd = ::open(FLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        FError = "cannot open lock file " + FLockPath + ": " + std::strerror(errno);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            FFd = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            FError = "cannot lock " + FLockPath + ": " + std::strerror(errno);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            FError = "timed out waiting for " + FLockPath;
            break;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    ::close(fd);
    return false;
}

void TIniFileLock::Leave()
{
    if (FFd < 0)
        return;
    ::flock(FFd, LOCK_UN);
    ::close(FFd);
    FFd = -1;
}
