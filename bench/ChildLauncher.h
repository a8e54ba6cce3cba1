#ifndef BRENN_BENCH_CHILDLAUNCHER_H
#define BRENN_BENCH_CHILDLAUNCHER_H

// Runs measured child processes from a small helper process.
//
// A child's ru_maxrss starts at what it inherits: a forked child counts the parent's
// anonymous memory as its own, and exec keeps that high-water mark. Children forked
// from this benchmark after it has built templates and windows would report the
// benchmark's size, not their own. So the launcher is forked first, while the program
// is still small, and every measured child is forked from it.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// What the launcher saw of one child, from fork to wait4.
struct TChildUsage {
    bool Ok { false }; // the child ran and exited with status 0
    int ExitStatus { -1 }; // exit status; -1 when it did not exit normally
    double WallMs { 0 };
    double CpuMs { 0 }; // user + system, from wait4
    double MaxRssMiB { 0 }; // ru_maxrss
};

class TChildLauncher
{
public:
    // A task a forked child runs with the arguments of Call; its result is the exit status.
    using TTask = std::function<int(const std::vector<std::string>& args)>;

    // Forks the launcher now. Call it before the program grows (first thing in main),
    // with stdout flushed. The tasks are copied into the launcher.
    explicit TChildLauncher(std::vector<TTask> tasks);
    // Ends the launcher and waits for it.
    ~TChildLauncher();

    TChildLauncher(const TChildLauncher&) = delete;
    TChildLauncher& operator=(const TChildLauncher&) = delete;

    // False when the launcher could not be started (then every run fails).
    bool Ok() const { return FPid > 0; }

    // Runs a program (searched in PATH) with its stdout sent to /dev/null.
    // @return the child's usage; Ok false when it could not run or did not exit with 0
    TChildUsage Exec(const std::vector<std::string>& argv);
    // Runs task `task` in a forked child (no exec).
    TChildUsage Call(size_t task, const std::vector<std::string>& args);

private:
    TChildUsage Request(int kind, size_t task, const std::vector<std::string>& args);

    int FPid { -1 };
    int FToLauncher { -1 };
    int FFromLauncher { -1 };
};

#endif
