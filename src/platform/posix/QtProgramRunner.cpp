#include "platform/QtProgramRunner.h"

#include "support/SpawnProgram.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <sys/wait.h>

namespace
{

// Set while a tool is waited for; only the GUI thread runs tools.
bool gBusy = false;

// How often the wait checks whether the tool has ended.
constexpr int PollIntervalMs = 10;

class TBusyGuard
{
public:
    TBusyGuard() { gBusy = true; }
    ~TBusyGuard() { gBusy = false; }
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;
};

// The result of a finished child's wait status.
int ResultFromStatus(int status)
{
    const int code = ExitCodeFromWaitStatus(status);
    return code < 0 ? TProgramRunner::RunCrashed : code;
}

// Without an application object there are no events to keep processing: wait plainly.
int WaitBlocking(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return TProgramRunner::RunCrashed;
    }
    return ResultFromStatus(status);
}

} // namespace

bool TQtProgramRunner::IsBusy()
{
    return gBusy;
}

int TQtProgramRunner::Run(
    const std::string& program, const std::vector<std::string>& args, const std::string& workDir, bool elevated)
{
    if (elevated)
        return gBusy ? RunBusy : RunNotStarted;
    return RunKeepingErrors(program, args, workDir, {});
}

int TQtProgramRunner::RunKeepingErrors(const std::string& program, const std::vector<std::string>& args,
    const std::string& workDir, const std::string& errorFile)
{
    if (gBusy)
        return RunBusy;
    if (QCoreApplication::closingDown())
        return RunAbandoned;
    TBusyGuard busy;
    const pid_t pid = SpawnProgram(program, args, workDir, false, errorFile);
    if (pid < 0)
        return RunNotStarted;
    if (QCoreApplication::instance() == nullptr)
        return WaitBlocking(pid);

    int result = RunAbandoned;
    bool finished = false;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(PollIntervalMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR))
            return;
        finished = true;
        result = done == pid ? ResultFromStatus(status) : RunCrashed;
        loop.quit();
    });
    poll.start();
    // The loop also ends when the application quits (QCoreApplication::exit ends every
    // running event loop); the tool is then left running, unwaited.
    loop.exec(QEventLoop::AllEvents);
    poll.stop();
    return finished ? result : RunAbandoned;
}
