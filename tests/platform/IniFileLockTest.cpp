#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/IniFileLock.h"
#include "support/BigIniFile.h"

namespace
{

TEST(IniFileLock, TwoProcessesIncrementWithoutLosingUpdates)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Brenn shared.ini");
    const QString worker = QStringLiteral(BRENN_BINARY_DIR "/tests/platform_ini_lock_worker");
    QProcess first;
    QProcess second;
    first.start(worker, { ini, "100" });
    second.start(worker, { ini, "100" });
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    TBigIniFile file(ini.toStdString());
    EXPECT_EQ(file.ReadInteger("Common", "Counter", -1), 200);
}

TEST(IniFileLock, WaitTimesOutWithAClearError)
{
    QTemporaryDir dir;
    const std::string ini = dir.filePath("a.ini").toStdString();
    TIniFileLock holder(ini);
    ASSERT_TRUE(holder.Enter());
    TIniFileLock waiter(ini);
    EXPECT_FALSE(waiter.Enter(100));
    EXPECT_NE(waiter.Error().find("timed out"), std::string::npos);
    EXPECT_FALSE(waiter.Held());
    holder.Leave();
    EXPECT_TRUE(waiter.Enter(100));
    // Other INI files have other locks.
    TIniFileLock other(dir.filePath("b.ini").toStdString());
    EXPECT_TRUE(other.Enter(100));
}

TEST(IniFileLock, LongPathsStillLock)
{
    QTemporaryDir dir;
    const std::string deep = dir.path().toStdString() + "/" + std::string(120, 'd') + "/" + std::string(120, 'e') + "/";
    struct TCase {
        std::string Ini;
        std::string Other; // a different file that must not share the lock
    };
    const TCase cases[] = {
        { deep + "Brenn.ini", deep + "BrennLED.ini" },
        { deep + std::string(200, 'x') + "1.ini", deep + std::string(200, 'x') + "2.ini" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ini.size());
        TIniFileLock holder(c.Ini);
        ASSERT_TRUE(holder.Enter(100)) << holder.Error();
        EXPECT_LE(holder.LockPath().size() - holder.LockPath().rfind('/') - 1, 255u);
        TIniFileLock waiter(c.Ini);
        EXPECT_FALSE(waiter.Enter(50)); // the same file: the same lock
        TIniFileLock other(c.Other);
        EXPECT_TRUE(other.Enter(100)) << other.Error();
    }
}

TEST(IniFileLock, DeadHolderReleasesTheLock)
{
    QTemporaryDir dir;
    const std::string ini = dir.filePath("dead.ini").toStdString();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TIniFileLock lock(ini);
        const char ok = lock.Enter(1000) ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        pause(); // holds the lock until killed
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    TIniFileLock lock(ini);
    EXPECT_FALSE(lock.Enter(50));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(lock.Enter(2000));
    close(ready[0]);
    close(ready[1]);
}

} // namespace
