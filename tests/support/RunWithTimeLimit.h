#ifndef BRENN_TESTS_SUPPORT_RUNWITHTIMELIMIT_H
#define BRENN_TESTS_SUPPORT_RUNWITHTIMELIMIT_H

#include <sys/wait.h>
#include <unistd.h>

// Runs `body` in a child process that the system ends after `seconds`; returns its exit code, or
// -1 when it was ended (it hung) or crashed. For calls that must not block on hostile files.
template <typename TBody> int RunWithTimeLimit(unsigned seconds, TBody body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(seconds);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

#endif
