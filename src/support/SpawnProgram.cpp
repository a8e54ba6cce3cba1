#include "support/SpawnProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

extern char** environ;

pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
    bool newProcessGroup, const std::string& errorFile)
{
    if (program.empty())
        return -1;
    std::vector<std::string> argvStrings;
    argvStrings.reserve(args.size() + 1);
    argvStrings.push_back(program);
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argvStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    // The error file is opened before the folder changes, so a relative name means the caller's folder.
    bool ok = errorFile.empty()
        || posix_spawn_file_actions_addopen(
               &actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
            == 0;
    ok = ok && (workDir.empty() || posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str()) == 0);
    // The child starts with default signal handling and an empty mask, whatever the
    // caller (a GUI toolkit) installed for itself.
    sigset_t defaults;
    sigset_t empty;
    sigfillset(&defaults);
    sigemptyset(&empty);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (newProcessGroup)
        flags |= POSIX_SPAWN_SETPGROUP;
    ok = ok && posix_spawnattr_setsigdefault(&attr, &defaults) == 0 && posix_spawnattr_setsigmask(&attr, &empty) == 0
        && posix_spawnattr_setpgroup(&attr, 0) == 0 && posix_spawnattr_setflags(&attr, flags) == 0;
    pid_t pid = -1;
    // glibc reports a failed exec or chdir as the return value, so a missing program
    // is known here rather than as a strange exit code later.
    if (ok && posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int ExitCodeFromWaitStatus(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
