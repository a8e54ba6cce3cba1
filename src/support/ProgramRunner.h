#ifndef BRENN_SUPPORT_PROGRAMRUNNER_H
#define BRENN_SUPPORT_PROGRAMRUNNER_H

#include <string>
#include <vector>

// The one way the program runs an external tool: program, argument list, working
// folder -> exit status. Arguments are passed as a list, never through a shell, so
// names with blanks or quotes need no quoting.
class TProgramRunner
{
public:
    // Results below zero: the tool did not run to a normal end.
    static constexpr int RunNotStarted = -1; // the program could not be started
    static constexpr int RunBusy = -2; // another tool is still running; nothing was started
    static constexpr int RunAbandoned = -3; // the application is closing; the tool was left running
    static constexpr int RunCrashed = -4; // the tool ended by a signal

    virtual ~TProgramRunner() = default;

    /**
     * Starts a program and waits for it to end.
     * @param program  path of the program (a name without "/" is searched in PATH)
     * @param args     its arguments, without the program name
     * @param workDir  working folder of the program; "" keeps the caller's
     * @param elevated run with administrator rights; refused (RunNotStarted) where the
     *                 platform offers no way to ask for them
     * @return the exit status (0..255), or one of the Run* values above
     */
    virtual int Run(
        const std::string& program, const std::vector<std::string>& args, const std::string& workDir, bool elevated)
        = 0;

    /**
     * Run (never elevated), with what the program writes to its error output kept in
     * `errorFile` (made anew) instead of going to the caller's, so that a failure can be
     * told in the tool's own words. A runner that cannot redirect runs the program as Run
     * does and leaves no file.
     */
    virtual int RunKeepingErrors(const std::string& program, const std::vector<std::string>& args,
        const std::string& workDir, const std::string& errorFile)
    {
        (void)errorFile;
        return Run(program, args, workDir, false);
    }
};

#endif
