#include "config/FileOps.h"

#include "support/FileUtils.h"

#include <cerrno>

bool TFileOps::Exists(const std::string& path)
{
    return FileExistsNotDir(path);
}

bool TFileOps::Write(const std::string& path, std::string_view bytes, std::error_code* error)
{
    return WriteFileAtomically(path, bytes, error);
}

bool TFileOps::WriteWork(const std::string& path, std::string_view bytes, std::error_code* error)
{
    return WriteNewFile(path, bytes, error);
}

bool TFileOps::Replace(const std::string& from, const std::string& to, std::error_code* error)
{
    return ReplaceWithFile(from, to, error);
}

std::optional<std::string> TFileOps::Read(const std::string& path, std::error_code* error)
{
    return ReadFileBytes(path, error);
}

TFileOps::TFileOps() = default;

TFileOps::~TFileOps() = default;

std::string TFileOps::CreateWorkFolder(const std::string& parent)
{
    auto folder = std::make_unique<TWorkFolder>(parent);
    if (!folder->Ok()) {
        errno = folder->Error().value();
        return {};
    }
    std::string path = folder->Path();
    FWorkFolders[path] = std::move(folder);
    return path;
}

void TFileOps::RemoveFolder(const std::string& path, const std::optional<TFolderId>& expected)
{
    if (path.empty())
        return;
    // A folder made here goes with its lock, and only while it is still the one that was made.
    if (FWorkFolders.erase(path) == 0)
        RemoveOwnFolder(path, expected);
}

std::string FileFailureText(const std::string& message, const std::string& reason, const std::string& file)
{
    return message + ": " + (reason.empty() ? std::string() : reason + " ") + "(" + file + ")";
}

std::string ReadFailureReason(std::error_code error, const TMsgLookup& msg)
{
    if (error == std::errc::invalid_argument)
        return LookupText(msg, "MsgNotRegularFile");
    return error ? error.message() : std::string();
}

namespace
{

// The message key naming `refusal`; "" for a folder, which the system's own words name.
std::string RefusalKey(TReplaceRefusal refusal)
{
    switch (refusal) {
    case TReplaceRefusal::Folder:
        return {};
    case TReplaceRefusal::NotRegular:
        return "MsgNotRegularFile";
    case TReplaceRefusal::ReadOnly:
        return "MsgFileReadOnly";
    }
    return {};
}

} // namespace

std::string ReplaceRefusalKey(const std::string& path)
{
    const std::optional<TReplaceRefusal> refusal = ReplaceRefusal(path);
    return refusal ? RefusalKey(*refusal) : std::string();
}

std::string ReplaceRefusalText(const std::string& path, const TMsgLookup& msg)
{
    const std::optional<TReplaceRefusal> refusal = ReplaceRefusal(path);
    if (!refusal)
        return {};
    const std::string key = RefusalKey(*refusal);
    return key.empty() ? std::make_error_code(std::errc::is_a_directory).message() : LookupText(msg, key);
}
