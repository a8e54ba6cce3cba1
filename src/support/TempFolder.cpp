#include "support/TempFolder.h"

#include "support/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

TTempFolder::TTempFolder(const std::string& prefix)
{
    const std::string pattern = GetTempDir() + prefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr)
        FPath = std::string(buffer.data()) + "/";
}

TTempFolder::~TTempFolder()
{
    if (FPath.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
}

std::string TTempFolder::FilePath(const std::string& name) const
{
    return FPath.empty() ? std::string() : FPath + name;
}
