#include "support/FileUtils.h"
#include "support/AbandonedWorkFolder.h"
#include "support/TempFolder.h"
#include "support/WorkFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A file with the given content and last change time `age` seconds ago.
void MakeAged(const std::string& path, const std::string& bytes, long age)
{
    MakeFile(path, bytes);
    const struct timespec times[2] = { { ::time(nullptr) - age, 0 }, { ::time(nullptr) - age, 0 } };
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

void AgeFolder(const std::string& path, long age)
{
    const struct timespec times[2] = { { ::time(nullptr) - age, 0 }, { ::time(nullptr) - age, 0 } };
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Someone swaps our temporary folder for a link to another folder while we use it:
// removing ours must not empty theirs.
TEST(TempFolder, RemovalNeverFollowsALinkPutInItsPlace)
{
    TTempFolder victim("brenn-victim-");
    ASSERT_TRUE(victim.Ok());
    MakeFile(victim.FilePath("precious"), "keep me");
    std::string path;
    std::string moved;
    {
        TTempFolder folder("brenn-test-");
        ASSERT_TRUE(folder.Ok());
        path = folder.Path();
        const std::string bare = path.substr(0, path.size() - 1);
        moved = bare + "-moved";
        fs::rename(bare, moved);
        fs::create_directory_symlink(victim.Path(), bare);
    }
    EXPECT_EQ(ReadFileBytes(victim.FilePath("precious")), "keep me");
    const std::string bare = path.substr(0, path.size() - 1);
    EXPECT_TRUE(fs::is_symlink(bare));
    fs::remove(bare);
    fs::remove_all(moved);
}

// Links inside a folder being removed are removed as links; what they point to stays.
TEST(RemoveOwnFolder, RemovesLinksNotWhatTheyNameAndRefusesLinksAndOthers)
{
    TTempFolder victim("brenn-victim-");
    TTempFolder temp("brenn-test-");
    ASSERT_TRUE(victim.Ok() && temp.Ok());
    MakeFile(victim.FilePath("precious"), "keep me");
    const std::string work = temp.FilePath("work");
    fs::create_directories(work + "/sub/deeper");
    MakeFile(work + "/sub/deeper/file", "x");
    fs::create_directory_symlink(victim.Path(), work + "/link-to-folder");
    fs::create_symlink(victim.FilePath("precious"), work + "/sub/link-to-file");
    fs::create_directory_symlink(victim.Path(), temp.FilePath("link"));

    EXPECT_FALSE(RemoveOwnFolder(temp.FilePath("link/"))); // a link is never removed through
    EXPECT_TRUE(fs::is_symlink(temp.FilePath("link")));
    // Another folder than the one we made is left alone.
    EXPECT_FALSE(RemoveOwnFolder(work, FolderIdOf(victim.Path())));
    EXPECT_TRUE(fs::exists(work + "/sub/deeper/file"));

    EXPECT_TRUE(RemoveOwnFolder(work + "/", FolderIdOf(work)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(work)));
    EXPECT_EQ(Entries(victim.Path()), std::vector<std::string> { "precious" });
    EXPECT_EQ(ReadFileBytes(victim.FilePath("precious")), "keep me");
}

TEST(WorkFolder, PrivateMarkedAndRemovedWithContent)
{
    TTempFolder temp("brenn-test-");
    ASSERT_TRUE(temp.Ok());
    std::string path;
    {
        TWorkFolder work(temp.Path());
        ASSERT_TRUE(work.Ok());
        path = work.Path();
        EXPECT_EQ(path.rfind(temp.Path() + ".brenn-work-", 0), 0u);
        EXPECT_EQ(path.size(), temp.Path().size() + 12 + 6 + 1);
        struct stat info {
        };
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(Entries(path), std::vector<std::string> { ".brenn-work" });
        MakeFile(work.FilePath("x.hex"), "data");
    }
    EXPECT_FALSE(fs::exists(path));
    TWorkFolder missing(temp.FilePath("no/such/folder"));
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(Entries(temp.Path()), std::vector<std::string> {});
}

// Only work folders of ours that a run which ended left behind, older than a day, go;
// everything of the user's stays, whatever its name, and so does a folder in use.
TEST(RemoveStaleLeftovers, OnlyOurOwnAbandonedWorkFolders)
{
    TTempFolder victim("brenn-victim-");
    TTempFolder temp("brenn-test-");
    ASSERT_TRUE(victim.Ok() && temp.Ok());
    MakeFile(victim.FilePath("precious"), "keep me");
    const long day = 24 * 60 * 60;
    const std::string out = temp.Path();

    const std::string old = AbandonedWorkFolder(out, victim.Path());
    const std::string recent = AbandonedWorkFolder(out, victim.Path());
    ASSERT_FALSE(old.empty() || recent.empty());
    AgeFolder(old, 2 * day);
    AgeFolder(recent, 60); // a run that ended a minute ago may be looked at by its user
    // A copy of a leftover under another name: its marker names the folder it was copied from.
    const std::string copy = out + ".brenn-work-Copy01";
    fs::copy(old, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    AgeFolder(copy, 2 * day);
    std::optional<TWorkFolder> running;
    running.emplace(out);
    ASSERT_TRUE(running->Ok());
    const std::string inUse = running->Path().substr(0, running->Path().size() - 1);
    AgeFolder(inUse, 2 * day); // a save that has been running for days is still running

    // The user's own files and folders, three days old, with names like ours.
    const struct {
        const char* Name;
        bool Folder;
        const char* Inside; // a file inside a folder
    } users[] = {
        { ".backup.2024.01.15.tmp", false, "" },
        { ".fw.hex.1234.567890.3.tmp", false, "" },
        { ".settings.ini.99.1.0.tmp", false, "" },
        { ".brenn-work-backup", true, "sub/keep.txt" },
        { ".brenn-work-Ab12Cd", true, "firmware.hex" },
        { ".brenn-work-Mark01", true, ".brenn-work" }, // a marker of the user's own making
        { "brenn-work-Ab12Cd", true, "keep.txt" },
        { "fw.hex", false, "" },
    };
    for (const auto& u : users) {
        if (u.Folder) {
            fs::create_directories(fs::path(out + u.Name + "/" + u.Inside).parent_path());
            MakeFile(out + u.Name + "/" + u.Inside, "Brenn work folder\n");
            AgeFolder(out + u.Name, 3 * day);
        } else {
            MakeAged(out + u.Name, "mine", 3 * day);
        }
    }
    // Links with our names, and an old folder of another user, are not ours to remove.
    fs::create_directory_symlink(old, out + ".brenn-work-LINK01");
    AgeFolder(out + ".brenn-work-LINK01", 2 * day);
    const std::string other = AbandonedWorkFolder(out, victim.Path());
    ASSERT_FALSE(other.empty());
    AgeFolder(other, 2 * day);
    const bool otherOwner = ::geteuid() == 0 && ::lchown(other.c_str(), 65534, 65534) == 0;

    RemoveStaleLeftovers(out);
    EXPECT_FALSE(fs::exists(fs::symlink_status(old)));
    EXPECT_TRUE(fs::exists(recent + "/firmware.hex"));
    EXPECT_TRUE(fs::exists(copy + "/firmware.hex"));
    EXPECT_TRUE(fs::exists(inUse + "/.brenn-work"));
    for (const auto& u : users) {
        SCOPED_TRACE(u.Name);
        EXPECT_TRUE(fs::exists(out + u.Name + (u.Folder ? "/" + std::string(u.Inside) : std::string())));
    }
    EXPECT_TRUE(fs::is_symlink(out + ".brenn-work-LINK01"));
    EXPECT_EQ(fs::exists(other), otherOwner);
    EXPECT_EQ(ReadFileBytes(victim.FilePath("precious")), "keep me");

    // Once its run has ended, the folder that was in use goes with it.
    running.reset();
    EXPECT_FALSE(fs::exists(inUse));
}

// A file the user made read-only is not replaced, whoever we run as.
TEST(WriteFileAtomically, RefusesReadOnlyTarget)
{
    TTempFolder folder("brenn-test-");
    ASSERT_TRUE(folder.Ok());
    const std::string target = folder.FilePath("fw.hex");
    MakeFile(target, "protected");
    ::chmod(target.c_str(), 0444);
    std::error_code error;
    EXPECT_FALSE(WriteFileAtomically(target, "new", &error));
    EXPECT_EQ(error, std::errc::permission_denied);
    EXPECT_EQ(ReadFileBytes(target), "protected");
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string> { "fw.hex" });
    const std::string work = folder.FilePath("result");
    ASSERT_TRUE(WriteNewFile(work, "new"));
    EXPECT_FALSE(ReplaceWithFile(work, target, &error));
    EXPECT_EQ(error, std::errc::permission_denied);
    EXPECT_EQ(ReadFileBytes(target), "protected");
    EXPECT_EQ(ReplaceRefusal(target), TReplaceRefusal::ReadOnly);
}

// The finished result takes the chosen name in one rename, made durable; work-folder
// files are not made durable.
TEST(ReplaceWithFile, OneRenameMadeDurableKeepingTheTargetsMode)
{
    TTempFolder folder("brenn-test-");
    ASSERT_TRUE(folder.Ok());
    const std::string target = folder.FilePath("fw.bin");
    MakeFile(target, "old");
    ::chmod(target.c_str(), 0640);
    const std::string result = folder.FilePath("converted.bin");
    const uint64_t before = DurableSyncCount();
    ASSERT_TRUE(WriteNewFile(result, "new"));
    EXPECT_EQ(DurableSyncCount(), before);
    EXPECT_FALSE(WriteNewFile(result, "again")); // never over an existing entry
    ASSERT_TRUE(ReplaceWithFile(result, target));
    EXPECT_EQ(DurableSyncCount(), before + 2); // the file and its folder
    EXPECT_EQ(ReadFileBytes(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, fs::perms(0640));
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string> { "fw.bin" });
    std::error_code error;
    EXPECT_FALSE(ReplaceWithFile(folder.FilePath("missing"), target, &error));
    EXPECT_EQ(ReadFileBytes(target), "new");
}

// A pipe at a name is never read (it would block for ever) and never replaced.
TEST(FileHelpers, PipesAreNeitherReadNorReplaced)
{
    TTempFolder folder("brenn-test-");
    ASSERT_TRUE(folder.Ok());
    const std::string pipe = folder.FilePath("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ReadFileBytes(pipe), std::nullopt);
    EXPECT_EQ(ReplaceRefusal(pipe), TReplaceRefusal::NotRegular);
    EXPECT_EQ(ReplaceRefusal(folder.Path()), TReplaceRefusal::Folder);
    EXPECT_EQ(ReplaceRefusal(folder.FilePath("missing")), std::nullopt);
}

TEST(ResolveChosenFile, FollowsLinksAtTheNameOnly)
{
    TTempFolder folder("brenn-test-");
    ASSERT_TRUE(folder.Ok());
    fs::create_directory(folder.FilePath("real"));
    MakeFile(folder.FilePath("real/fw.hex"), "x");
    fs::create_symlink("real/fw.hex", folder.FilePath("one"));
    fs::create_symlink("one", folder.FilePath("two"));
    fs::create_symlink("real/new.hex", folder.FilePath("dangling"));
    const std::string real = fs::canonical(folder.FilePath("real")).string();
    EXPECT_EQ(ResolveChosenFile(folder.FilePath("two")), real + "/fw.hex");
    EXPECT_EQ(ResolveChosenFile(folder.FilePath("dangling")), real + "/new.hex");
    EXPECT_EQ(ResolveChosenFile(folder.FilePath("real/fw.hex")), folder.FilePath("real/fw.hex"));
    EXPECT_EQ(ResolveChosenFile(folder.FilePath("missing")), folder.FilePath("missing"));
}

// Links that lead round in a circle name no file: the chosen name stays, and a save there is
// refused with the system's reason instead of putting a file in the link's place.
TEST(ResolveChosenFile, ALinkLoopIsRefusedAndStays)
{
    TTempFolder folder("brenn-test-");
    ASSERT_TRUE(folder.Ok());
    const std::string loop = folder.FilePath("loop");
    fs::create_symlink("round", loop);
    fs::create_symlink("loop", folder.FilePath("round"));
    EXPECT_EQ(ResolveChosenFile(loop), loop);
    std::error_code error;
    EXPECT_FALSE(WriteFileAtomically(loop, "text", &error));
    EXPECT_EQ(error, std::make_error_code(std::errc::too_many_symbolic_link_levels));
    MakeFile(folder.FilePath("made"), "made");
    error.clear();
    EXPECT_FALSE(ReplaceWithFile(folder.FilePath("made"), loop, &error));
    EXPECT_EQ(error, std::make_error_code(std::errc::too_many_symbolic_link_levels));
    EXPECT_TRUE(fs::is_symlink(loop));
    EXPECT_EQ(fs::read_symlink(loop), "round");
    EXPECT_TRUE(fs::is_symlink(folder.FilePath("round")));
}

// A small file system of the given type in an image file, mounted for the life of the object
// (root only). Ok() is false when it cannot be made or mounted here.
class TLoopFileSystem
{
public:
    TLoopFileSystem(const std::string& type, int megabytes)
        : FFolder("brenn-loop-")
    {
        if (::geteuid() != 0 || !FFolder.Ok())
            return;
        const std::string image = FFolder.FilePath("image");
        const std::string mount = FFolder.FilePath("mount");
        std::error_code error;
        fs::create_directory(mount, error);
        MakeFile(image, "");
        fs::resize_file(image, uintmax_t(megabytes) << 20, error);
        const std::string quiet = " >/dev/null 2>&1";
        if (error || std::system(("mkfs." + type + " -q -F -m 0 '" + image + "'" + quiet).c_str()) != 0
            || std::system(("mount -t " + type + " -o loop '" + image + "' '" + mount + "'" + quiet).c_str()) != 0)
            return;
        FMount = mount;
    }
    ~TLoopFileSystem()
    {
        if (!FMount.empty())
            std::system(("umount '" + FMount + "' >/dev/null 2>&1").c_str());
    }
    TLoopFileSystem(const TLoopFileSystem&) = delete;
    TLoopFileSystem& operator=(const TLoopFileSystem&) = delete;

    bool Ok() const { return !FMount.empty(); }
    std::string Path(const std::string& name) const { return FMount + "/" + name; }

private:
    TTempFolder FFolder;
    std::string FMount;
};

// Sets or clears the immutable flag of `path`: in an immutable folder nothing can be made or
// renamed, not even by root, while its files can still be written.
bool SetImmutable(const std::string& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// Fills the file system of `path` with a file at `path` until no block is left, then gives
// `spare` bytes back. False when the disk never filled.
bool FillDisk(const std::string& path, off_t spare)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string chunk(65536, 'f');
    off_t size = 0;
    ssize_t written = 0;
    while ((written = ::write(fd, chunk.data(), chunk.size())) > 0)
        size += written;
    const bool full = written < 0 && errno == ENOSPC;
    const bool ok = full && ::ftruncate(fd, size > spare ? size - spare : 0) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A settings file in a folder where nothing can be made is rewritten in place. That must take
// room it has on every file system (also without native preallocation), and a rewrite that
// finds no room must leave the old file exactly as it was, content and length.
TEST(WriteFileAtomically, RewriteInPlaceSucceedsWithRoomAndChangesNothingWithout)
{
    for (const char* type : { "ext4", "ext2" }) {
        SCOPED_TRACE(type);
        const TLoopFileSystem disk(type, 8);
        if (!disk.Ok())
            GTEST_SKIP() << "no small " << type << " file system can be mounted here (needs root and loop devices)";
        const std::string folder = disk.Path("settings");
        const std::string file = folder + "/Brenn.ini";
        ASSERT_TRUE(fs::create_directory(folder));
        MakeFile(file, std::string(6000, 'a'));
        ASSERT_TRUE(SetImmutable(folder, true));
        struct TStep {
            const char* Name;
            bool FillFirst; // the disk is filled, but for a few blocks, before this step
            size_t Size; // of the new content
            bool Written;
        };
        const TStep steps[] = {
            { "growing past a block with room", false, 9001, true },
            { "growing on a full disk", true, 2 << 20, false },
            { "shrinking on a full disk", false, 100, true },
            { "the same length on a full disk", false, 100, true },
        };
        std::string expected = ReadFileBytes(file).value_or("");
        char fill = 'b';
        for (const TStep& step : steps) {
            SCOPED_TRACE(step.Name);
            if (step.FillFirst) {
                ASSERT_TRUE(FillDisk(disk.Path("filler"), 3 * 4096));
            }
            const std::string content(step.Size, fill++);
            std::error_code error;
            EXPECT_EQ(WriteFileAtomically(file, content, &error), step.Written) << error.message();
            if (step.Written) {
                expected = content;
            } else {
                EXPECT_EQ(error, std::errc::no_space_on_device);
            }
            EXPECT_EQ(GetFileSize64(file), int64_t(expected.size()));
            EXPECT_TRUE(ReadFileBytes(file) == expected);
            EXPECT_EQ(Entries(folder), std::vector<std::string> { "Brenn.ini" });
        }
        EXPECT_TRUE(SetImmutable(folder, false));
    }
}

} // namespace

