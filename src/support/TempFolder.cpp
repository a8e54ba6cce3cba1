#include "support/TempFolder.h"

#include "support/FileUtils.h"

#include <cstdlib>
#include <vector>

TTempFolder::TTempFolder(const std::string& prefix)
{
    const std::string pattern = GetTempDir() + prefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr) {
        FPath = std::string(buffer.data()) + "/";
        FId = FolderIdOf(buffer.data());
    }
}

TTempFolder::~TTempFolder()
{
    if (FPath.empty())
        return;
    RemoveOwnFolder(FPath, FId);
}

std::string TTempFolder::FilePath(const std::string& name) const
{
    return FPath.empty() ? std::string() : FPath + name;
}
