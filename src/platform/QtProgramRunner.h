#ifndef BRENN_PLATFORM_QTPROGRAMRUNNER_H
#define BRENN_PLATFORM_QTPROGRAMRUNNER_H

#include "support/ProgramRunner.h"

// The run-and-wait of the window (ExecuteProcess): while a tool runs, the calling (GUI) thread
// keeps processing events, so the window repaints and stays usable.
//
// Only one tool runs at a time in the whole program: a Run while another waits
// returns RunBusy at once and starts nothing (two saves would share the window's
// output fields and delete each other's intermediate files); the caller tells the
// user. When the application quits during the wait, Run returns RunAbandoned and the
// tool is left running to finish on its own.
class TQtProgramRunner : public TProgramRunner
{
public:
    // See base class for documentation. Elevation is not available on this
    // platform: an elevated request returns RunNotStarted.
    int Run(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
        bool elevated) override;
    int RunKeepingErrors(const std::string& program, const std::vector<std::string>& args,
        const std::string& workDir, const std::string& errorFile) override;

    // True while a tool started through any TQtProgramRunner is being waited for;
    // commands that will run tools check it first and refuse.
    static bool IsBusy();
};

#endif
