#include "platform/AppPaths.h"

#include "support/Utils.h"

std::string ProgramFolder()
{
    return GetModuleFolder();
}
