#ifndef BRENN_SUPPORT_BLOCKINGPROGRAMRUNNER_H
#define BRENN_SUPPORT_BLOCKINGPROGRAMRUNNER_H

#include "support/ProgramRunner.h"

// A runner that blocks the calling thread until the tool ends: for programs without
// a window (our own tools, tests of the tool steps). The window uses the Qt runner.
class TBlockingProgramRunner : public TProgramRunner
{
public:
    // See base class for documentation.
    int Run(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
        bool elevated) override;
    int RunKeepingErrors(const std::string& program, const std::vector<std::string>& args,
        const std::string& workDir, const std::string& errorFile) override;
};

#endif
