#ifndef BRENN_CONFIG_FILEOPS_H
#define BRENN_CONFIG_FILEOPS_H

#include <optional>
#include <string>
#include <string_view>

/**
 * The file operations of the firmware build and its tool steps. The default
 * implementation works on the real file system; tests override single members to
 * make a write or a rename fail where permissions cannot (the tests may run as root).
 */
class TFileOps
{
public:
    virtual ~TFileOps() = default;

    /** @return true when `path` names an existing file that is not a folder; false otherwise. */
    virtual bool Exists(const std::string& path);
    /** Removes a file. @return false when it is still there afterwards (a missing file counts as removed). */
    virtual bool Remove(const std::string& path);
    /** Renames `from` over `to` on the same file system. @return false when that fails; both names untouched. */
    virtual bool Rename(const std::string& from, const std::string& to);
    /** Writes through a temporary file beside `path` and a rename. @return false, old file untouched, on any failure.
     */
    virtual bool Write(const std::string& path, std::string_view bytes);
    /** @return the whole file; nullopt when it cannot be read. */
    virtual std::optional<std::string> Read(const std::string& path);
    /**
     * Creates a new folder with owner-only access inside `parent` (a hidden name with a
     * random part), so tools can work beside their output on the same file system.
     * @return the folder with a trailing "/"; "" when it cannot be created.
     */
    virtual std::string CreateWorkFolder(const std::string& parent);
    /** Removes a folder made by CreateWorkFolder with everything in it; failures are ignored. */
    virtual void RemoveFolder(const std::string& path);
};

#endif
