#include "support/BlockingProgramRunner.h"
#include "support/FileUtils.h"
#include "support/LauncherSwitch.h"
#include "support/SpawnProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

struct TSwitchCase {
    const char* path;
    const char* want;
};

const TSwitchCase kSwitchCases[] = {
    { "/opt/brenn/BrennLED", "/led" },
    { "/opt/brenn/BrennFlower", "/flower" },
    { "/opt/brenn/BRENNFLOWER", "/flower" },
    { "/opt/brenn/BrennKeypad.exe", "/keypad" }, // the extension goes
    { "/opt/brenn/Brenn", "" }, // the main program's own name
    { "/opt/brenn/BrennXY", "" }, // two characters are too few
    { "/opt/brenn/BrennXYZ", "/xyz" },
    { "/opt/brenn/XxxxxLED", "/led" }, // the prefix is counted, not compared
    { "/opt/my brenn/BrennLED", "/led" },
    { "/opt/brenn.d/BrennLED", "/led" }, // a dot in the folder is no extension
    { "/opt/brenn/Brenn.LED", "" },
    { "BrennLED", "/led" },
    { "", "" },
    { "/opt/brenn/", "" },
};

TEST(LauncherEditionSwitch, Table)
{
    for (const auto& c : kSwitchCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(LauncherEditionSwitch(c.path, "Brenn"), c.want);
    }
}

TEST(BlockingProgramRunner, ExitCodesAndFailures)
{
    TBlockingProgramRunner runner;
    EXPECT_EQ(runner.Run("/bin/sh", { "-c", "exit 3" }, "", false), 3);
    EXPECT_EQ(runner.Run("sh", { "-c", "exit 0" }, "", false), 0); // found in PATH
    EXPECT_EQ(runner.Run("/nonexistent/tool", {}, "", false), TProgramRunner::RunNotStarted);
    EXPECT_EQ(runner.Run("", {}, "", false), TProgramRunner::RunNotStarted);
    EXPECT_EQ(runner.Run("/bin/sh", { "-c", "exit 0" }, "/nonexistent-folder", false), TProgramRunner::RunNotStarted);
    EXPECT_EQ(runner.Run("/bin/sh", { "-c", "kill -9 $$" }, "", false), TProgramRunner::RunCrashed);
    EXPECT_EQ(runner.Run("/bin/sh", { "-c", "exit 0" }, "", true), TProgramRunner::RunNotStarted);
}

TEST(BlockingProgramRunner, ArgumentsAreNotReparsedAndFolderIsUsed)
{
    TTempFolder folder("brenn-test-");
    ASSERT_TRUE(folder.Ok());
    TBlockingProgramRunner runner;
    // A name with blanks, quotes and a shell character arrives as one argument.
    const std::string odd = "a b \"c\" ;$x";
    ASSERT_EQ(
        runner.Run("/bin/sh", { "-c", "printf '%s|%s' \"$1\" \"$(pwd)\" > out", "sh", odd }, folder.Path(), false), 0);
    const std::string folderNoSlash = folder.Path().substr(0, folder.Path().size() - 1);
    EXPECT_EQ(ReadFileBytes(folder.FilePath("out")), odd + "|" + folderNoSlash);
}

TEST(SpawnProgram, NewProcessGroupDoesNotWait)
{
    const pid_t pid = SpawnProgram("/bin/sh", { "-c", "sleep 0.3" }, "", true);
    ASSERT_GT(pid, 0);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0); // still running: the call did not wait
    EXPECT_EQ(::getpgid(pid), pid); // leads its own group
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(ExitCodeFromWaitStatus(status), 0);
}

} // namespace
