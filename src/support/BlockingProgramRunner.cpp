#include "support/BlockingProgramRunner.h"

#include "support/SpawnProgram.h"

#include <cerrno>
#include <sys/wait.h>

int TBlockingProgramRunner::Run(
    const std::string& program, const std::vector<std::string>& args, const std::string& workDir, bool elevated)
{
    if (elevated)
        return RunNotStarted;
    return RunKeepingErrors(program, args, workDir, {});
}

int TBlockingProgramRunner::RunKeepingErrors(const std::string& program, const std::vector<std::string>& args,
    const std::string& workDir, const std::string& errorFile)
{
    const pid_t pid = SpawnProgram(program, args, workDir, false, errorFile);
    if (pid < 0)
        return RunNotStarted;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return RunCrashed;
    }
    const int code = ExitCodeFromWaitStatus(status);
    return code < 0 ? RunCrashed : code;
}
