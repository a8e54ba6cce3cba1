// The launcher program end to end: an edition copy starts the main program from its
// own folder with the edition switch and does not wait for it.
#include "support/BlockingProgramRunner.h"
#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;

namespace
{

// A stand-in main program: marks that it began, then records its arguments and working
// folder after a pause.
const char* FakeMain = "#!/bin/sh\ntouch \"$(dirname \"$0\")/began\"\nsleep 1\nprintf '%s|' \"$@\" \"$(pwd)\" > "
                       "\"$(dirname \"$0\")/started.tmp\"\n"
                       "mv \"$(dirname \"$0\")/started.tmp\" \"$(dirname \"$0\")/started\"\n";

// Waits up to five seconds for a file to appear.
bool WaitForFile(const std::string& path)
{
    for (int i = 0; i < 500; ++i) {
        if (FileExistsNotDir(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct TLaunchCase {
    const char* copyName;
    const char* wantSwitch; // "" = nothing started
};

const TLaunchCase kLaunchCases[] = {
    { "BrennLED", "/led" },
    { "BRENNFLOWER", "/flower" },
    { "BrennKeypad", "/keypad" },
    { "BrennXY", "" },
    { "Brenn", "" },
};

TEST(Launcher, EditionCopiesStartMainProgram)
{
    for (const auto& c : kLaunchCases) {
        SCOPED_TRACE(c.copyName);
        // A folder with a blank: the main program's path must reach the system whole.
        TTempFolder base("brenn-launch-");
        ASSERT_TRUE(base.Ok());
        const std::string folder = base.Path() + "my programs/";
        fs::create_directory(folder);
        const std::string copy = folder + c.copyName;
        fs::copy_file(BRENN_LAUNCHER, copy);
        if (std::string(c.copyName) != "Brenn") {
            ASSERT_TRUE(WriteFileAtomically(folder + "Brenn", FakeMain));
            fs::permissions(folder + "Brenn", fs::perms::owner_all);
        }

        TBlockingProgramRunner runner;
        ASSERT_EQ(runner.Run(copy, { "ignored-argument" }, base.Path(), false), 0);
        EXPECT_FALSE(FileExistsNotDir(folder + "started")); // the launcher did not wait for it

        if (*c.wantSwitch == '\0') {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_FALSE(FileExistsNotDir(folder + "began"));
            continue;
        }
        ASSERT_TRUE(WaitForFile(folder + "started"));
        const std::string folderNoSlash = folder.substr(0, folder.size() - 1);
        EXPECT_EQ(ReadFileBytes(folder + "started"), std::string(c.wantSwitch) + "|" + folderNoSlash + "|");
    }
}

// A link chooses the edition by its own name, as a copy does, and the main program still
// starts from the folder the launcher really is in.
TEST(Launcher, LinksChooseTheEditionByTheirOwnName)
{
    struct TLinkCase {
        const char* Name;
        bool OtherFolder; // the link lies outside the program folder
        const char* WantSwitch;
    };
    const TLinkCase cases[] = {
        { "BrennKeypad", false, "/keypad" },
        { "BrennFlower", true, "/flower" },
        { "Brenn", true, "" },
    };
    for (const TLinkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder base("brenn-launch-");
        ASSERT_TRUE(base.Ok());
        const std::string folder = base.Path() + "prog/";
        const std::string linkFolder = c.OtherFolder ? base.Path() + "bin/" : folder;
        fs::create_directories(folder);
        fs::create_directories(linkFolder);
        fs::copy_file(BRENN_LAUNCHER, folder + "BrennLED");
        ASSERT_TRUE(WriteFileAtomically(folder + "Brenn", FakeMain));
        fs::permissions(folder + "Brenn", fs::perms::owner_all);
        fs::create_symlink(folder + "BrennLED", linkFolder + c.Name);

        TBlockingProgramRunner runner;
        ASSERT_EQ(runner.Run(linkFolder + c.Name, {}, base.Path(), false), 0);
        if (*c.WantSwitch == '\0') {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_FALSE(FileExistsNotDir(folder + "began"));
            continue;
        }
        ASSERT_TRUE(WaitForFile(folder + "started"));
        EXPECT_EQ(ReadFileBytes(folder + "started"), std::string(c.WantSwitch) + "|" + base.Path() + "prog|");
    }
}

TEST(Launcher, MissingMainProgramIsSilent)
{
    TTempFolder base("brenn-launch-");
    ASSERT_TRUE(base.Ok());
    const std::string copy = base.FilePath("BrennLED");
    fs::copy_file(BRENN_LAUNCHER, copy);
    TBlockingProgramRunner runner;
    EXPECT_EQ(runner.Run(copy, {}, "", false), 0);
}

} // namespace
