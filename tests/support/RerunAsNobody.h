#ifndef BRENN_TESTS_SUPPORT_RERUNASNOBODY_H
#define BRENN_TESTS_SUPPORT_RERUNASNOBODY_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

// Checks that root would pass by right run a second time as the user "nobody": the test program
// starts itself again under runuser with the folder to use in BRENN_TEST_NOBODY_FOLDER.

// The folder of that second run; nullptr in the first.
inline const char* NobodyRerunFolder()
{
    return std::getenv("BRENN_TEST_NOBODY_FOLDER");
}

// A fresh folder under /tmp that everybody may read and enter (nobody cannot reach a private
// temporary folder of root's); "" when none could be made.
inline std::string MakeFolderEverybodyMayRead()
{
    std::string pattern = "/tmp/brenn-root-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    std::filesystem::permissions(pattern, std::filesystem::perms(0755));
    return pattern;
}

// Removes a folder made by MakeFolderEverybodyMayRead, whatever modes the test left on it.
inline void RemoveFolderEverybodyMayRead(const std::string& folder)
{
    std::filesystem::permissions(folder, std::filesystem::perms(0700));
    std::filesystem::remove_all(folder);
}

// A copy of a program that nobody may run, in a folder of its own: the build tree may lie where
// nobody cannot reach it (a checkout in a private folder). Path is "" when it could not be made;
// the copy goes with this object.
struct TProgramEverybodyMayRun {
    std::string Path;

    explicit TProgramEverybodyMayRun(const std::string& program)
    {
        const std::string folder = MakeFolderEverybodyMayRead();
        if (folder.empty())
            return;
        const std::string copy = folder + "/" + std::filesystem::path(program).filename().string();
        std::error_code error;
        std::filesystem::copy_file(program, copy, error);
        if (!error)
            std::filesystem::permissions(copy, std::filesystem::perms(0755), error);
        if (error)
            RemoveFolderEverybodyMayRead(folder);
        else
            Path = copy;
    }
    ~TProgramEverybodyMayRun()
    {
        if (!Path.empty())
            RemoveFolderEverybodyMayRead(std::filesystem::path(Path).parent_path().string());
    }
    TProgramEverybodyMayRun(const TProgramEverybodyMayRun&) = delete;
    TProgramEverybodyMayRun& operator=(const TProgramEverybodyMayRun&) = delete;
};

// Runs this test program again as "nobody" on `folder`, only the tests `filter` names, with the
// extra environment words `environment` ("NAME=value ..."); fails the calling test when that run fails.
inline void RerunAsNobody(const std::string& folder, const std::string& filter, const std::string& environment = {})
{
    const TProgramEverybodyMayRun self(std::filesystem::read_symlink("/proc/self/exe").string());
    ASSERT_FALSE(self.Path.empty()) << "no copy of the test program for nobody";
    const std::string command = "runuser -u nobody -- env BRENN_TEST_NOBODY_FOLDER='" + folder + "' TMPDIR=/tmp "
        + environment + " '" + self.Path + "' --gtest_filter=" + filter + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the check as nobody failed; run as nobody: BRENN_TEST_NOBODY_FOLDER=" << folder << " <test program>";
}

#endif
