#ifndef BRENN_TESTS_CONFIG_SCRIPTEDRUNNER_H
#define BRENN_TESTS_CONFIG_SCRIPTEDRUNNER_H

#include "config/FileOps.h"
#include "support/ProgramRunner.h"

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// A runner that records every call and plays a scripted tool: the action given for
// the program's file name (without folder) runs instead of the program.
class TScriptedRunner : public TProgramRunner
{
public:
    struct TCall {
        std::string Program;
        std::vector<std::string> Args;
        std::string WorkDir;
    };
    using TAction = std::function<void(const TCall& call)>;

    std::map<std::string, TAction> FActions;
    std::map<std::string, int> FExitCodes; // by program file name; 0 when not given
    std::vector<TCall> FCalls;

    int Run(const std::string& program, const std::vector<std::string>& args, const std::string& workDir, bool) override
    {
        FCalls.push_back({ program, args, workDir });
        auto it = FActions.find(std::filesystem::path(program).filename().string());
        if (it == FActions.end())
            return RunNotStarted;
        it->second(FCalls.back());
        auto code = FExitCodes.find(it->first);
        return code == FExitCodes.end() ? 0 : code->second;
    }

    // The argument after `option`; "" when absent.
    static std::string ArgAfter(const TCall& call, const std::string& option)
    {
        for (size_t i = 0; i + 1 < call.Args.size(); ++i)
            if (call.Args[i] == option)
                return call.Args[i + 1];
        return {};
    }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
};

// Real file operations, except that writes and renames to chosen names fail, as a
// full disk or a locked file would make them (tests may run as root).
class TFailingFileOps : public TFileOps
{
public:
    std::set<std::string> FFailWriteNames; // file names (without folder), durable and work-folder writes
    std::set<std::string> FFailRenameNames; // target file names (without folder) of replacements
    int FFailErrno { ENOSPC }; // the reason a refused write or replacement gives
    bool FFailWorkFolder { false };

    bool Write(const std::string& path, std::string_view bytes, std::error_code* error = nullptr) override
    {
        if (FFailWriteNames.count(std::filesystem::path(path).filename().string())) {
            if (error)
                *error = std::error_code(FFailErrno, std::generic_category());
            return false;
        }
        return TFileOps::Write(path, bytes, error);
    }
    bool WriteWork(const std::string& path, std::string_view bytes, std::error_code* error = nullptr) override
    {
        if (FFailWriteNames.count(std::filesystem::path(path).filename().string())) {
            if (error)
                *error = std::error_code(FFailErrno, std::generic_category());
            return false;
        }
        return TFileOps::WriteWork(path, bytes, error);
    }
    bool Replace(const std::string& from, const std::string& to, std::error_code* error = nullptr) override
    {
        if (FFailRenameNames.count(std::filesystem::path(to).filename().string())) {
            if (error)
                *error = std::error_code(FFailErrno, std::generic_category());
            return false;
        }
        return TFileOps::Replace(from, to, error);
    }
    std::string CreateWorkFolder(const std::string& parent) override
    {
        return FFailWorkFolder ? std::string() : TFileOps::CreateWorkFolder(parent);
    }
};

#endif
