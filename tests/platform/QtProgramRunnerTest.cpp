/*
 * Tests a runner that starts an external program and keeps processing events while it waits for
 * the program to finish. A static busy flag, shared between runner objects, allows one program at
 * a time. Run returns the exit code, or one of the TProgramRunner codes for busy, not started,
 * crashed and abandoned. Shell commands run through /bin/sh take the place of real tools. The last
 * test quits the application event loop, so it has to run last.
 */
#include "platform/QtProgramRunner.h"
#include "support/FileUtils.h"
#include "support/Integer.h"
#include "support/StrUtils.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace
{

TEST(QtProgramRunner, WaitsWithEventsAndRefusesSecondRun)
{
    TQtProgramRunner runner;
    int ticks = 0;
    int secondResult = 0;
    bool busyDuringWait = false;
    QTimer ticker;
    ticker.setInterval(20);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // This fires at 50 ms while the 0.3 s shell command is still running, so it runs inside the
    // wait in Run.
    QTimer::singleShot(50, [&] {
        busyDuringWait = TQtProgramRunner::IsBusy();
        // Another runner object shares the rule: one tool at a time in the program.
        TQtProgramRunner other;
        secondResult = other.Run("/bin/sh", { "-c", "exit 0" }, "", false);
    });
    ticker.start();

    QElapsedTimer clock;
    clock.start();
    const int result = runner.Run("/bin/sh", { "-c", "sleep 0.3; exit 3" }, "", false);
    ticker.stop();

    EXPECT_EQ(result, 3);
    // Sleeping 0.3 s guarantees at least 280 ms; a 20 ms ticker allows about 15 ticks, so 5 is a
    // loose lower bound.
    EXPECT_GE(clock.elapsed(), 280);
    EXPECT_GE(ticks, 5); // timers fired while the tool ran
    EXPECT_TRUE(busyDuringWait);
    EXPECT_EQ(secondResult, TProgramRunner::RunBusy);
    EXPECT_FALSE(TQtProgramRunner::IsBusy());
    // Free again: the next command runs.
    EXPECT_EQ(runner.Run("/bin/sh", { "-c", "exit 0" }, "", false), 0);
}

struct TFailCase {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    std::string workDir;
    bool elevated;
    int want;
};

TEST(QtProgramRunner, Failures)
{
    // Each case gives a program, its arguments, a working folder, the elevated flag and the
    // expected result. A missing program, a missing folder and an elevated request all return
    // RunNotStarted.
    const TFailCase cases[] = {
        { "missing program", "/nonexistent/srec_cat", {}, "", false, TProgramRunner::RunNotStarted },
        { "missing folder", "/bin/sh", { "-c", "exit 0" }, "/nonexistent-folder", false,
            TProgramRunner::RunNotStarted },
        { "elevated", "/bin/sh", { "-c", "exit 0" }, "", true, TProgramRunner::RunNotStarted },
        { "killed", "/bin/sh", { "-c", "kill -9 $$" }, "", false, TProgramRunner::RunCrashed },
        { "exit 255", "/bin/sh", { "-c", "exit 255" }, "", false, 255 },
    };
    TQtProgramRunner runner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runner.Run(c.program, c.args, c.workDir, c.elevated), c.want);
        // The busy flag has to be cleared after every outcome, failures included.
        EXPECT_FALSE(TQtProgramRunner::IsBusy());
    }
}

TEST(QtProgramRunner, ArgumentsAndWorkingFolder)
{
    TTempFolder folder("brenn-runner-");
    ASSERT_TRUE(folder.Ok());
    TQtProgramRunner runner;
    const std::string odd = "my file \"x\".hex";
    // The "sh" argument fills $0, so odd arrives as $1 with its spaces and quotes intact, and out
    // is written relative to the working folder.
    ASSERT_EQ(runner.Run("/bin/sh", { "-c", "printf '%s' \"$1\" > out", "sh", odd }, folder.Path(), false), 0);
    EXPECT_EQ(ReadFileBytes(folder.FilePath("out")), odd);
}

// Runs last: it quits an application event loop.
TEST(QtProgramRunner, QuitAbandonsWaitAndLeavesToolRunning)
{
    TTempFolder folder("brenn-runner-");
    ASSERT_TRUE(folder.Ok());
    const std::string pidFile = folder.FilePath("pid");
    TQtProgramRunner runner;
    int result = 0;
    QTimer::singleShot(0, [&] {
        result = runner.Run("/bin/sh", { "-c", "echo $$ > pid; exec sleep 5" }, folder.Path(), false);
    });
    // Quitting at 300 ms ends the wait long before the 5 s sleep would finish.
    QTimer::singleShot(300, [] { QCoreApplication::quit(); });
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::exec();

    EXPECT_EQ(result, TProgramRunner::RunAbandoned);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(TQtProgramRunner::IsBusy());
    const auto pidText = ReadFileBytes(pidFile);
    ASSERT_TRUE(pidText.has_value());
    const auto pid = ParseInteger(TrimBlanks(*pidText));
    ASSERT_TRUE(pid.has_value());
    int status = 0;
    // WNOHANG returning 0 means the child still exists and has not exited, which shows that Run
    // left the tool running.
    EXPECT_EQ(::waitpid(static_cast<pid_t>(*pid), &status, WNOHANG), 0); // still running
    // Clean up the tool this test started.
    ::kill(static_cast<pid_t>(*pid), SIGKILL);
    ::waitpid(static_cast<pid_t>(*pid), &status, 0);
}

} // namespace
