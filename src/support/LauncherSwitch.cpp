#include "support/LauncherSwitch.h"

#include "support/StrUtils.h"

std::string LauncherEditionSwitch(std::string_view ownPath, std::string_view mainBaseName)
{
    std::string_view name = ownPath.substr(ownPath.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(0, dot);
    if (name.size() < mainBaseName.size() + 3)
        return {};
    return "/" + LowerCaseAscii(name.substr(mainBaseName.size()));
}
