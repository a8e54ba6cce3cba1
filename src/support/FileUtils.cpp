#include "support/FileUtils.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Creates a new file with a fresh name beside `path`; returns its descriptor and
// name, or -1 when no file could be made.
int CreateSibling(const std::string& path, std::string& tempName)
{
    static std::atomic<unsigned> counter { 0 };
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = folder + "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(stamp % 1000000) + "."
            + std::to_string(counter++) + ".tmp";
        // 0666 lets the umask decide the mode of a new file, as for any other file we create.
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool FileExistsNotDir(const std::string& path)
{
    struct stat info {
    };
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

int64_t GetFileSize64(const std::string& path)
{
    struct stat info {
    };
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return -1;
    return S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : 0;
}

std::string GetTempDir()
{
    const char* value = std::getenv("TMPDIR");
    std::string folder = (value != nullptr && *value != '\0') ? value : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string TrimAtNul(std::string_view text)
{
    return std::string(text.substr(0, text.find('\0')));
}

std::optional<std::string> ReadFileBytes(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return bytes;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::error_code* error)
{
    // The first failing step's errno, kept before the clean-up calls can change it.
    auto fail = [error](int code) {
        if (error)
            *error = std::error_code(code, std::generic_category());
        return false;
    };
    if (path.empty() || path.back() == '/')
        return fail(path.empty() ? ENOENT : EISDIR);
    std::string tempName;
    const int fd = CreateSibling(path, tempName);
    if (fd < 0)
        return fail(errno);
    struct stat old {
    };
    bool ok = true;
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int code = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && std::rename(tempName.c_str(), path.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(tempName.c_str());
        return fail(code);
    }
    // Make the rename itself durable; the new content is complete either way.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
