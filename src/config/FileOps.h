#ifndef BRENN_CONFIG_FILEOPS_H
#define BRENN_CONFIG_FILEOPS_H

#include "config/CaptionText.h"
#include "support/FileUtils.h"
#include "support/WorkFolder.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

/**
 * The file operations of the firmware build and its tool steps. The default
 * implementation works on the real file system; tests override single members to
 * make a write or a replacement fail where permissions cannot (the tests may run as root).
 */
class TFileOps
{
public:
    TFileOps();
    virtual ~TFileOps();
    TFileOps(const TFileOps&) = delete;
    TFileOps& operator=(const TFileOps&) = delete;

    /** @return true when `path` names an existing file that is not a folder; false otherwise. */
    virtual bool Exists(const std::string& path);
    /**
     * Writes a file that outlives the command: through a temporary file beside `path`, made durable, and a rename.
     * A read-only `path` is refused. @return false, old file untouched and `error` set (when given), on any failure.
     */
    virtual bool Write(const std::string& path, std::string_view bytes, std::error_code* error = nullptr);
    /**
     * Writes an intermediate file into a work folder: a new file, not made durable (nobody needs it after a crash).
     * @return false, `error` set (when given), when it cannot be written completely.
     */
    virtual bool WriteWork(const std::string& path, std::string_view bytes, std::error_code* error = nullptr);
    /**
     * Puts the finished result `from` (in a work folder) in place of `to` in one rename, after making it durable;
     * the old `to` survives every failure, and a read-only `to` is refused. @return false, `error` set, on failure.
     */
    virtual bool Replace(const std::string& from, const std::string& to, std::error_code* error = nullptr);
    /** @return the whole file; nullopt, `error` set (when given), when it cannot be read. */
    virtual std::optional<std::string> Read(const std::string& path, std::error_code* error = nullptr);
    /**
     * Creates a work folder (TWorkFolder: owner-only, marked as ours and locked while in use) inside
     * `parent`, so tools can work beside their output on the same file system.
     * @return the folder with a trailing "/"; "" (errno set) when it cannot be created.
     */
    virtual std::string CreateWorkFolder(const std::string& parent);
    /**
     * Removes a folder made by CreateWorkFolder with everything in it, never following a link (a link
     * put in its place is left alone) and only while it is still `expected` (when given), the folder
     * that was made; failures are ignored.
     */
    virtual void RemoveFolder(const std::string& path, const std::optional<TFolderId>& expected = std::nullopt);

private:
    std::map<std::string, std::unique_ptr<TWorkFolder>> FWorkFolders; // made by CreateWorkFolder, by path
};

// The text of a box about a file that could not be read or written: "message: reason (file)",
// without the reason when it is "". Never fails.
std::string FileFailureText(const std::string& message, const std::string& reason, const std::string& file);

// Why a file could not be read: ours for an entry that is not a regular file (which is
// never read: EINVAL), else the system's reason; "" without an error.
std::string ReadFailureReason(std::error_code error, const TMsgLookup& msg);

// The message key saying why a save must not replace `path` ("MsgNotRegularFile",
// "MsgFileReadOnly"); "" when it may, and for a folder, which the system's own words name.
std::string ReplaceRefusalKey(const std::string& path);

// Why a save must not replace `path` (a folder, not a regular file, read-only), in the
// interface language; "" when it may.
std::string ReplaceRefusalText(const std::string& path, const TMsgLookup& msg);

#endif
