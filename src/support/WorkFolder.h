#ifndef BRENN_SUPPORT_WORKFOLDER_H
#define BRENN_SUPPORT_WORKFOLDER_H

#include "support/FileUtils.h"

#include <optional>
#include <string>
#include <system_error>

// A private folder ".brenn-work-XXXXXX" (random part made by mkdtemp, owner-only access)
// inside the folder of a file being written, so that the finished file reaches its name
// in one rename on the same file system. A marker file inside names the folder itself,
// and the process holds a lock on it while the object lives: a later sweep can tell a
// folder of ours left by a run that ended from a folder of a running instance, and both
// from anything of the user's that merely looks like one. Removed with everything in it
// when the object goes, never through a link put in its place.
class TWorkFolder
{
public:
    // Makes the folder inside `parent` ("" is the current folder). Ok() is false, and
    // Error() says why, when it cannot be made or marked.
    explicit TWorkFolder(const std::string& parent);
    ~TWorkFolder();

    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    bool Ok() const { return !FPath.empty(); }
    // The folder with a trailing "/"; "" when it could not be made.
    const std::string& Path() const { return FPath; }
    // Path() + name; "" when the folder could not be made.
    std::string FilePath(const std::string& name) const;
    // What the folder was when made: only that one is removed.
    const std::optional<TFolderId>& Id() const { return FId; }
    // Why the folder could not be made; no error when it was.
    std::error_code Error() const { return FError; }

private:
    std::string FPath;
    std::optional<TFolderId> FId;
    int FLock { -1 }; // the marker, locked while the folder is in use
    std::error_code FError;
};

// Removes from `folder` the work folders of ours that runs which ended left there: a
// folder is removed only when its name has the work-folder form, it belongs to this
// user, was last changed more than a day ago, holds the marker that names this very
// folder, and no running instance holds its lock. Everything else stays, whatever its
// name. Never follows a link. Never fails.
void RemoveStaleLeftovers(const std::string& folder);

#endif
