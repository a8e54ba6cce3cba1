#include "ChildLauncher.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace
{

enum : int { RequestExec = 1, RequestCall = 2 };

// What the launcher sends back for one child.
struct TRawUsage {
    int32_t Started { 0 };
    int32_t ExitStatus { -1 };
    int64_t WallNs { 0 };
    int64_t CpuUs { 0 };
    int64_t MaxRssKiB { 0 };
};

bool WriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t size)
{
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool WriteU32(int fd, uint32_t value)
{
    return WriteAll(fd, &value, sizeof value);
}

bool ReadU32(int fd, uint32_t& value)
{
    return ReadAll(fd, &value, sizeof value);
}

int64_t MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Forks one child for a request, waits for it and measures it.
TRawUsage RunChild(int kind, size_t task, const std::vector<std::string>& args,
    const std::vector<TChildLauncher::TTask>& tasks, int requestFd, int replyFd)
{
    TRawUsage usage;
    const int64_t start = MonotonicNs();
    const pid_t pid = fork();
    if (pid < 0)
        return usage;
    if (pid == 0) {
        close(requestFd);
        close(replyFd);
        if (kind == RequestExec) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0)
                dup2(null, STDOUT_FILENO);
            std::vector<char*> argv;
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        const int status = task < tasks.size() ? tasks[task](args) : 126;
        std::fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    rusage ru {};
    if (wait4(pid, &status, 0, &ru) != pid)
        return usage;
    usage.WallNs = MonotonicNs() - start;
    usage.Started = 1;
    usage.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usage.CpuUs
        = int64_t(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000000 + ru.ru_utime.tv_usec + ru.ru_stime.tv_usec;
    usage.MaxRssKiB = ru.ru_maxrss;
    return usage;
}

// The launcher's loop: one request, one child, one reply, until the pipe closes.
[[noreturn]] void LauncherLoop(int requestFd, int replyFd, const std::vector<TChildLauncher::TTask>& tasks)
{
    for (;;) {
        uint32_t kind = 0, task = 0, count = 0;
        if (!ReadU32(requestFd, kind) || !ReadU32(requestFd, task) || !ReadU32(requestFd, count))
            _exit(0);
        std::vector<std::string> args(count);
        for (std::string& arg : args) {
            uint32_t size = 0;
            if (!ReadU32(requestFd, size))
                _exit(0);
            arg.resize(size);
            if (size > 0 && !ReadAll(requestFd, arg.data(), size))
                _exit(0);
        }
        const TRawUsage usage = RunChild(int(kind), task, args, tasks, requestFd, replyFd);
        if (!WriteAll(replyFd, &usage, sizeof usage))
            _exit(0);
    }
}

} // namespace

TChildLauncher::TChildLauncher(std::vector<TTask> tasks)
{
    int toLauncher[2];
    int fromLauncher[2];
    if (pipe2(toLauncher, O_CLOEXEC) != 0)
        return;
    if (pipe2(fromLauncher, O_CLOEXEC) != 0) {
        close(toLauncher[0]);
        close(toLauncher[1]);
        return;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(toLauncher[1]);
        close(fromLauncher[0]);
        LauncherLoop(toLauncher[0], fromLauncher[1], tasks);
    }
    close(toLauncher[0]);
    close(fromLauncher[1]);
    if (pid < 0) {
        close(toLauncher[1]);
        close(fromLauncher[0]);
        return;
    }
    FPid = pid;
    FToLauncher = toLauncher[1];
    FFromLauncher = fromLauncher[0];
}

TChildLauncher::~TChildLauncher()
{
    if (FPid <= 0)
        return;
    close(FToLauncher);
    close(FFromLauncher);
    int status = 0;
    waitpid(FPid, &status, 0);
}

TChildUsage TChildLauncher::Exec(const std::vector<std::string>& argv)
{
    return Request(RequestExec, 0, argv);
}

TChildUsage TChildLauncher::Call(size_t task, const std::vector<std::string>& args)
{
    return Request(RequestCall, task, args);
}

TChildUsage TChildLauncher::Request(int kind, size_t task, const std::vector<std::string>& args)
{
    TChildUsage result;
    if (FPid <= 0 || (kind == RequestExec && args.empty()))
        return result;
    bool sent = WriteU32(FToLauncher, uint32_t(kind)) && WriteU32(FToLauncher, uint32_t(task))
        && WriteU32(FToLauncher, uint32_t(args.size()));
    for (const std::string& arg : args)
        sent = sent && WriteU32(FToLauncher, uint32_t(arg.size())) && WriteAll(FToLauncher, arg.data(), arg.size());
    TRawUsage usage;
    if (!sent || !ReadAll(FFromLauncher, &usage, sizeof usage) || !usage.Started)
        return result;
    result.ExitStatus = usage.ExitStatus;
    result.Ok = usage.ExitStatus == 0;
    result.WallMs = double(usage.WallNs) / 1e6;
    result.CpuMs = double(usage.CpuUs) / 1e3;
    result.MaxRssMiB = double(usage.MaxRssKiB) / 1024;
    return result;
}
