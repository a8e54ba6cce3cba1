#ifndef BRENN_SUPPORT_SPAWNPROGRAM_H
#define BRENN_SUPPORT_SPAWNPROGRAM_H

#include <string>
#include <sys/types.h>
#include <vector>

// Starts `program` with `args` (argv[0] is the program itself) in `workDir` ("" keeps
// the current folder), with the caller's environment. With `newProcessGroup` the
// child leads a process group of its own, so signals sent to the caller's group
// (Ctrl+C in a terminal) do not reach it. Does not wait.
// With `errorFile` the child's error output goes to that file, made anew.
// Returns the child's process id, or -1 when the program could not be started
// (missing, not executable, a working folder that cannot be entered, or an error
// file that cannot be made).
pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
    bool newProcessGroup, const std::string& errorFile = {});

// Decodes a wait status: the exit code 0..255, or -1 when the child ended by a signal.
int ExitCodeFromWaitStatus(int status);

#endif
