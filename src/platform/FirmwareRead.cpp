#include "platform/FirmwareRead.h"

#include "platform/AppPaths.h"
#include "platform/QtProgramRunner.h"

bool ReadFirmwareFile(
    const std::string& path, TFirmwareConfig& config, const std::string& toolsDir, TFirmwareReadFault* fault)
{
    TQtProgramRunner runner;
    return ReadFirmwareConfig(
        path, runner, toolsDir.empty() ? ProgramFolder() + "tools/" : toolsDir, config, fault, MaxReadHexSize);
}
