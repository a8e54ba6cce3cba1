#ifndef BRENN_SUPPORT_TEMPFOLDER_H
#define BRENN_SUPPORT_TEMPFOLDER_H

#include "support/FileUtils.h"

#include <optional>
#include <string>

// A private folder for the temporary files of one command, created in the user's
// temporary folder with owner-only access and removed with everything in it when
// the object goes, never through a link that may have taken its place. Tools get
// names inside it, so no other process can take or replace a name between its
// choice and its use.
class TTempFolder
{
public:
    // Creates the folder "<temp dir><prefix>XXXXXX". Ok() is false when that fails.
    explicit TTempFolder(const std::string& prefix);
    ~TTempFolder();

    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // True when the folder exists.
    bool Ok() const { return !FPath.empty(); }

    // The folder with a trailing "/"; "" when it could not be created.
    const std::string& Path() const { return FPath; }

    // Path() + name; "" when the folder could not be created.
    std::string FilePath(const std::string& name) const;

private:
    std::string FPath;
    std::optional<TFolderId> FId; // what the folder was when made: only that one is removed
};

#endif
