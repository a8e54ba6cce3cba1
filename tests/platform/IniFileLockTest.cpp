#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <pwd.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>

#include "platform/IniFileLock.h"
#include "support/BigIniFile.h"
#include "support/RegItemLine.h"
#include "support/RerunAsNobody.h"
#include "support/ScopedEnvironment.h"

namespace
{

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

// Runs the lock worker `worker` with exactly `env` as its environment, as the user `nobody` when this test
// runs as root (root would open any file, which hides what another user's file does to us).
// Returns the exit code, or -1 when it could not be run.
int RunWorkerAt(const std::string& worker, const std::vector<std::string>& args, const std::vector<std::string>& env,
    const passwd* asUser)
{
    std::vector<char*> argv { const_cast<char*>(worker.c_str()) };
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (asUser && (::setgroups(0, nullptr) != 0 || ::setgid(asUser->pw_gid) != 0 || ::setuid(asUser->pw_uid) != 0))
            _exit(126);
        ::execve(worker.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The worker for `asUser`: the user nobody runs a copy (the build tree may lie where nobody cannot
// reach it). Path is "" when no copy could be made.
struct TWorkerFor {
    explicit TWorkerFor(const passwd* asUser)
    {
        if (asUser)
            Copy.emplace(Own);
        Path = Copy ? Copy->Path : Own;
    }
    const std::string Own = BRENN_BINARY_DIR "/tests/platform_ini_lock_worker";
    std::optional<TProgramEverybodyMayRun> Copy;
    std::string Path;
};

int RunWorker(const std::vector<std::string>& args, const std::vector<std::string>& env, const passwd* asUser)
{
    const TWorkerFor worker(asUser);
    return worker.Path.empty() ? -1 : RunWorkerAt(worker.Path, args, env, asUser);
}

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
    EXPECT_FALSE(std::filesystem::exists(TIniFileLock(ini.toStdString()).LockPath()));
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
    ASSERT_TRUE(std::filesystem::create_directories(deep));
    struct TCase {
        std::string Ini;
        std::string Other; // a different file that must not share the lock
    };
    const TCase cases[] = {
        { deep + "Brenn.ini", deep + "BrennLED.ini" },
        { deep + std::string(246, 'x') + "1.ini", deep + std::string(246, 'x') + "2.ini" },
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

TEST(IniFileLock, LockFilesAreRemovedAfterUse)
{
    QTemporaryDir dir;
    const std::string ini = dir.filePath("used.ini").toStdString();
    std::string path;
    {
        TIniFileLock lock(ini);
        path = lock.LockPath();
        ASSERT_TRUE(lock.Enter(1000)) << lock.Error();
        EXPECT_TRUE(std::filesystem::exists(path));
        lock.Leave();
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
        // Entered again and left by the destructor.
        ASSERT_TRUE(lock.Enter(1000)) << lock.Error();
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << path;

    // A waiter that gives up leaves the holder's file alone: the lock still excludes others.
    TIniFileLock holder(ini);
    ASSERT_TRUE(holder.Enter(1000));
    {
        TIniFileLock waiter(ini);
        EXPECT_FALSE(waiter.Enter(50));
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    TIniFileLock third(ini);
    EXPECT_FALSE(third.Enter(50));
    holder.Leave();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(IniFileLock, WaiterOfARemovedFileLocksTheFileThePathNames)
{
    QTemporaryDir dir;
    const std::string ini = dir.filePath("handover.ini").toStdString();
    for (int round = 0; round < 20; ++round) {
        TIniFileLock holder(ini);
        ASSERT_TRUE(holder.Enter(1000)) << holder.Error();
        TIniFileLock waiter(ini);
        std::future<bool> waited = std::async(std::launch::async, [&] { return waiter.Enter(10000); });
        // Let the waiter open the file before the holder removes it (it may also come later:
        // both orders must end with the waiter holding the path's lock).
        waited.wait_for(std::chrono::milliseconds(round % 4));
        holder.Leave();
        ASSERT_TRUE(waited.get()) << waiter.Error();
        // Held on the file the path names: nobody else gets in.
        TIniFileLock other(ini);
        EXPECT_FALSE(other.Enter(20)) << "round " << round;
        EXPECT_TRUE(std::filesystem::exists(waiter.LockPath()));
    }
}

// The environments two instances of one user may start with: a private runtime folder or none,
// a home where a cache folder can be made or one where nothing can be made.
std::vector<std::vector<std::string>> InstanceEnvironments(const std::string& base)
{
    const std::string runtime = base + "/run";
    const std::string home = base + "/home";
    const std::string homeFile = base + "/home-file"; // nothing can be made under a file
    ::mkdir(runtime.c_str(), 0700);
    ::mkdir(home.c_str(), 0700);
    std::ofstream touch(homeFile);
    const std::vector<std::string> common { "PATH=/usr/bin:/bin", "LANG=C.UTF-8" };
    auto with = [&](std::vector<std::string> words) {
        words.insert(words.end(), common.begin(), common.end());
        return words;
    };
    return {
        with({ "HOME=" + home, "XDG_RUNTIME_DIR=" + runtime, "TMPDIR=" + runtime }),
        with({ "HOME=" + home }),
        with({ "HOME=" + homeFile, "XDG_CACHE_HOME=" + homeFile + "/cache" }),
        with({ "HOME=" + homeFile, "XDG_RUNTIME_DIR=" + base + "/no-such-folder", "TMPDIR=" + base }),
    };
}

// Two instances of one user on one settings file take the same lock whatever their environment
// says, so that neither loses the other's updates; nothing is left beside the settings file.
TEST(IniFileLock, InstancesWithDifferentEnvironmentsShareTheLock)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const std::vector<std::vector<std::string>> envs = InstanceEnvironments(base);
    const std::string data = base + "/data";
    ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
    const std::string worker = BRENN_BINARY_DIR "/tests/platform_ini_lock_worker";
    const struct {
        size_t First;
        size_t Second;
    } pairs[] = { { 0, 1 }, { 1, 2 }, { 0, 3 } };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::to_string(pair.First) + " with " + std::to_string(pair.Second));
        const std::string ini = data + "/Brenn " + std::to_string(pair.First) + std::to_string(pair.Second) + ".ini";
        auto first = std::async(std::launch::async, [&] { return RunWorkerAt(worker, { ini, "300" }, envs[pair.First], nullptr); });
        auto second = std::async(std::launch::async, [&] { return RunWorkerAt(worker, { ini, "300" }, envs[pair.Second], nullptr); });
        EXPECT_EQ(first.get(), 0);
        EXPECT_EQ(second.get(), 0);
        EXPECT_EQ(TBigIniFile(ini).ReadInteger("Common", "Counter", -1), 600);
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> { "Brenn 01.ini", "Brenn 03.ini", "Brenn 12.ini" }));
}

// The lock file lies beside the settings file, named after it, made for this user only, whatever
// the environment names as runtime, cache or temporary folder.
TEST(IniFileLock, TheLockFileLiesBesideTheSettingsFileInEveryEnvironment)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const std::string ini = base + "/s.ini";
    for (const std::vector<std::string>& words : InstanceEnvironments(base)) {
        TScopedEnvironment env;
        for (const char* name : { "HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "TMPDIR" })
            env.Set(name, nullptr);
        std::string trace;
        for (const std::string& word : words) {
            const size_t equals = word.find('=');
            env.Set(word.substr(0, equals), word.c_str() + equals + 1);
            trace += word + " ";
        }
        SCOPED_TRACE(trace);
        TIniFileLock lock(ini);
        EXPECT_EQ(lock.LockPath(), base + "/.s.ini.lock");
        ASSERT_TRUE(lock.Enter(1000)) << lock.Error();
        EXPECT_EQ(ModeOf(lock.LockPath()) & 07777, 0600u);
    }
    EXPECT_FALSE(std::filesystem::exists(base + "/.s.ini.lock"));
}

// The settings file's own folder holds the lock file: it excludes, other settings files have other
// locks, and nothing is left there afterwards.
TEST(IniFileLock, SettingsFolderHoldsTheLockFile)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const std::string data = base + "/data";
    ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
    const std::string ini = data + "/s.ini";
    {
        TIniFileLock holder(ini);
        ASSERT_TRUE(holder.Enter(1000)) << holder.Error();
        EXPECT_EQ(FolderOf(holder.LockPath()), data);
        EXPECT_EQ(ModeOf(holder.LockPath()) & 07777, 0600u);
        TIniFileLock waiter(ini);
        EXPECT_FALSE(waiter.Enter(50));
        TIniFileLock other(data + "/t.ini");
        EXPECT_TRUE(other.Enter(100)) << other.Error();
        other.Leave();
        holder.Leave();
        EXPECT_TRUE(waiter.Enter(1000)) << waiter.Error();
    }
    EXPECT_TRUE(std::filesystem::is_empty(data));
}

// A link of the user's own at the lock file's place is reported, never followed.
TEST(IniFileLock, SymbolicLinkAtTheLockPathIsNotFollowed)
{
    QTemporaryDir elsewhere;
    const std::string target = elsewhere.filePath("victim").toStdString();
    TIniFileLock lock(elsewhere.filePath("a.ini").toStdString());
    ASSERT_EQ(::symlink(target.c_str(), lock.LockPath().c_str()), 0);
    EXPECT_FALSE(lock.Enter(100));
    EXPECT_FALSE(std::filesystem::exists(target)) << "the lock followed the link";
    EXPECT_NE(lock.Error().find(lock.LockPath()), std::string::npos) << lock.Error();
    // The link is left as it was.
    EXPECT_TRUE(S_ISLNK(ModeOf(lock.LockPath())));
}

// A user with no runtime folder and a home where nothing can be made (a container run with another
// user id, a service account whose home does not exist) still saves settings: two instances lose
// no update and nothing is left beside the settings file. A settings file in a folder the user may
// not write is still read. As root the workers run as the user nobody.
TEST(IniFileLock, UserWithoutAPrivateFolderKeepsSettings)
{
    QTemporaryDir dir(QStringLiteral("/tmp/platform_ini_lock-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
    if (::geteuid() == 0 && !nobody)
        GTEST_SKIP() << "no user nobody to run the workers as";
    const std::string base = dir.path().toStdString();
    const std::string data = base + "/data";
    const std::string shared = base + "/shared"; // the user may read it, not write into it
    ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    const std::string readOnlyIni = shared + "/Brenn.ini";
    {
        std::ofstream write(readOnlyIni);
        write << "[Common]\r\nCounter=7\r\n";
    }
    // nobody cannot make /nonexistent; a home that is a file serves the same for anyone.
    std::string home = "/nonexistent";
    if (!nobody || std::filesystem::exists(home)) {
        home = base + "/home-file";
        std::ofstream touch(home);
    }
    if (nobody) {
        ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
        ASSERT_EQ(::chown(data.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    } else {
        ASSERT_EQ(::chmod(shared.c_str(), 0555), 0);
    }
    const std::vector<std::string> env { "HOME=" + home, "PATH=/usr/bin:/bin", "LANG=C.UTF-8" };
    const std::string ini = data + "/Brenn settings.ini";
    // One copy for both: a copy still being written while the other starts could not be run.
    const TWorkerFor worker(nobody);
    ASSERT_FALSE(worker.Path.empty());
    auto first = std::async(std::launch::async, [&] { return RunWorkerAt(worker.Path, { ini, "100" }, env, nobody); });
    auto second = std::async(std::launch::async, [&] { return RunWorkerAt(worker.Path, { ini, "100" }, env, nobody); });
    EXPECT_EQ(first.get(), 0);
    EXPECT_EQ(second.get(), 0);
    TBigIniFile file(ini);
    EXPECT_EQ(file.ReadInteger("Common", "Counter", -1), 200);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string> { "Brenn settings.ini" });

    EXPECT_EQ(RunWorker({ readOnlyIni, "0" }, env, nobody), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);

    // A file there that everybody may write: rewritten in place under the file's own lock, and
    // still no update is lost.
    const std::string openIni = shared + "/Open.ini";
    ::chmod(shared.c_str(), 0755);
    {
        std::ofstream write(openIni);
        write << "[Common]\r\nCounter=7\r\n";
    }
    ASSERT_EQ(::chmod(openIni.c_str(), 0666), 0);
    if (!nobody) {
        ASSERT_EQ(::chmod(shared.c_str(), 0555), 0);
    }
    auto third = std::async(std::launch::async, [&] { return RunWorkerAt(worker.Path, { openIni, "50" }, env, nobody); });
    auto fourth = std::async(std::launch::async, [&] { return RunWorkerAt(worker.Path, { openIni, "50" }, env, nobody); });
    EXPECT_EQ(third.get(), 0);
    EXPECT_EQ(fourth.get(), 0);
    EXPECT_EQ(TBigIniFile(openIni).ReadInteger("Common", "Counter", -1), 107);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 2);
    EXPECT_FALSE(home == "/nonexistent" && std::filesystem::exists(home));
    ::chmod(shared.c_str(), 0755);
}

TEST(IniFileLock, AnotherUsersFileAtTheOldTempNameDoesNotStopSaving)
{
    // Lock files used to be /tmp/brenn-<path>.lock: anyone could create that name first.
    // The worker's folders are in /tmp too, where the user nobody can reach them.
    QTemporaryDir dir(QStringLiteral("/tmp/platform_ini_lock-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
    if (::geteuid() == 0 && !nobody)
        GTEST_SKIP() << "no user nobody to run the worker as";
    const std::string base = dir.path().toStdString();
    const std::string home = base + "/home";
    const std::string data = base + "/data";
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
    if (nobody) {
        ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
        ASSERT_EQ(::chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chown(data.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    const std::string ini = data + "/Brenn settings.ini";
    const std::string planted = "/tmp/brenn-" + RegIniLockName(ini) + ".lock";
    {
        std::ofstream plant(planted);
    }
    // Owned by this test (root or not), readable but not writable by the worker.
    ASSERT_EQ(::chmod(planted.c_str(), 0444), 0);
    const int rc = RunWorker({ ini, "5" }, { "HOME=" + home, "PATH=/usr/bin:/bin", "LANG=C.UTF-8" }, nobody);
    ::unlink(planted.c_str());
    ASSERT_EQ(rc, 0);
    TBigIniFile file(ini);
    EXPECT_EQ(file.ReadInteger("Common", "Counter", -1), 5);
    // Nothing is left, beside the settings file or in the worker's home.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), {}), 1);
    EXPECT_TRUE(std::filesystem::is_empty(home));
}

// Another user's entry at the lock file's place beside the settings file (where that user may
// make files, as in /tmp) is never used: a file of theirs could be held by them for ever, a link
// of theirs could lead anywhere. The settings file itself is locked instead, and still excludes
// every instance of this user. Needs root, to make entries of another user.
TEST(IniFileLock, AnotherUsersEntryAtTheLockFilesPlaceIsNeverUsed)
{
    const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
    if (!nobody)
        GTEST_SKIP() << "needs root and the user nobody";
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const std::string ini = base + "/s.ini";
    {
        std::ofstream write(ini);
        write << "[Common]\r\nCounter=1\r\n";
    }
    const std::string victim = base + "/victim";
    const std::string planted = TIniFileLock(ini).LockPath();
    const struct {
        const char* Name;
        bool Link;
    } cases[] = { { "a file of theirs they hold", false }, { "a link of theirs", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        int theirs = -1;
        if (c.Link) {
            ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
            ASSERT_EQ(::lchown(planted.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        } else {
            theirs = ::open(planted.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            ASSERT_GE(theirs, 0);
            ASSERT_EQ(::fchown(theirs, nobody->pw_uid, nobody->pw_gid), 0);
            ASSERT_EQ(::flock(theirs, LOCK_EX), 0);
        }
        {
            TIniFileLock lock(ini);
            ASSERT_TRUE(lock.Enter(500)) << lock.Error();
            TIniFileLock waiter(ini);
            EXPECT_FALSE(waiter.Enter(50)) << "two holders at once";
            lock.Leave();
            EXPECT_TRUE(waiter.Enter(500)) << waiter.Error();
        }
        EXPECT_FALSE(std::filesystem::exists(victim)) << "the lock followed their link";
        struct stat info {};
        ASSERT_EQ(::lstat(planted.c_str(), &info), 0) << "their entry was removed";
        EXPECT_EQ(info.st_uid, nobody->pw_uid);
        EXPECT_TRUE(std::filesystem::exists(ini));
        if (theirs >= 0)
            ::close(theirs);
        ::unlink(planted.c_str());
    }
}

} // namespace
