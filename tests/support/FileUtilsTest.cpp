#include "support/FileUtils.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{

void MakeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Everything in a folder except "." and "..".
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TempFolder, PrivateAndRemovedWithContent)
{
    std::string path;
    {
        TTempFolder folder("brenn-test-");
        ASSERT_TRUE(folder.Ok());
        path = folder.Path();
        EXPECT_EQ(path.back(), '/');
        EXPECT_EQ(path.rfind(GetTempDir() + "brenn-test-", 0), 0u);
        struct stat info {
        };
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u); // nobody else can plant or swap files here
        EXPECT_EQ(folder.FilePath("x.hex"), path + "x.hex");
        MakeFile(folder.FilePath("x.hex"), "data");
        fs::create_directory(path + "sub");
        MakeFile(path + "sub/y", "more");

        TTempFolder other("brenn-test-");
        ASSERT_TRUE(other.Ok());
        EXPECT_NE(other.Path(), path); // one folder per command
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(TempFolder, FailureIsReported)
{
    ::setenv("TMPDIR", "/nonexistent-brenn-folder", 1);
    TTempFolder folder("brenn-test-");
    ::unsetenv("TMPDIR");
    EXPECT_FALSE(folder.Ok());
    EXPECT_EQ(folder.Path(), "");
    EXPECT_EQ(folder.FilePath("a"), "");
}

TEST(FileHelpers, ExistsAndSize)
{
    TTempFolder folder("brenn-test-");
    ASSERT_TRUE(folder.Ok());
    const std::string empty = folder.FilePath("empty");
    const std::string data = folder.FilePath("data");
    const std::string readOnly = folder.FilePath("readonly");
    MakeFile(empty, "");
    MakeFile(data, std::string(70000, 'x'));
    MakeFile(readOnly, "r");
    ::chmod(readOnly.c_str(), 0444);

    EXPECT_FALSE(FileExistsNotDir(""));
    EXPECT_FALSE(FileExistsNotDir(folder.Path()));
    EXPECT_FALSE(FileExistsNotDir(folder.FilePath("missing")));
    EXPECT_TRUE(FileExistsNotDir(empty));
    EXPECT_TRUE(FileExistsNotDir(readOnly));

    EXPECT_EQ(GetFileSize64(folder.FilePath("missing")), -1);
    EXPECT_EQ(GetFileSize64(""), -1);
    EXPECT_EQ(GetFileSize64(empty), 0);
    EXPECT_EQ(GetFileSize64(data), 70000);
    EXPECT_EQ(GetFileSize64(folder.Path()), 0);

    EXPECT_EQ(ReadFileBytes(data), std::string(70000, 'x'));
    EXPECT_EQ(ReadFileBytes(empty), "");
    EXPECT_EQ(ReadFileBytes(folder.FilePath("missing")), std::nullopt);
}

TEST(FileHelpers, TempDirAndNul)
{
    ::setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(GetTempDir(), "/var/tmp/");
    ::setenv("TMPDIR", "/var/tmp/", 1);
    EXPECT_EQ(GetTempDir(), "/var/tmp/");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(GetTempDir(), "/tmp/");
    EXPECT_EQ(TrimAtNul(std::string("abc\0def", 7)), "abc");
    EXPECT_EQ(TrimAtNul("abc"), "abc");
    EXPECT_EQ(TrimAtNul(std::string("\0", 1)), "");
}

TEST(WriteFileAtomically, ReplacesWholeFileAndKeepsMode)
{
    TTempFolder folder("brenn-test-");
    ASSERT_TRUE(folder.Ok());
    const std::string target = folder.FilePath("out.ini");

    ASSERT_TRUE(WriteFileAtomically(target, "first"));
    EXPECT_EQ(ReadFileBytes(target), "first");

    ::chmod(target.c_str(), 0640);
    const std::string binary("a\0b\r\n", 5);
    ASSERT_TRUE(WriteFileAtomically(target, binary));
    EXPECT_EQ(ReadFileBytes(target), binary);
    struct stat info {
    };
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    ASSERT_TRUE(WriteFileAtomically(target, ""));
    EXPECT_EQ(GetFileSize64(target), 0);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string> { "out.ini" }); // no temporary file left
}

TEST(WriteFileAtomically, FailureLeavesOldFile)
{
    TTempFolder folder("brenn-test-");
    ASSERT_TRUE(folder.Ok());
    // The target is a folder holding a file: rename must fail, whoever we run as.
    const std::string target = folder.FilePath("busy");
    fs::create_directory(target);
    MakeFile(target + "/old", "old");

    EXPECT_FALSE(WriteFileAtomically(target, "new"));
    EXPECT_EQ(ReadFileBytes(target + "/old"), "old");
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string> { "busy" }); // the temporary file is gone
    EXPECT_EQ(Entries(target), std::vector<std::string> { "old" });

    EXPECT_FALSE(WriteFileAtomically(folder.FilePath("no/such/folder/file"), "x"));
    EXPECT_FALSE(WriteFileAtomically(folder.Path(), "x"));
    EXPECT_FALSE(WriteFileAtomically("", "x"));
}

} // namespace
