#include "EmuFolders.h"

#include "Settings.h"

#include <algorithm>

std::string EmuOfflineFolder()
{
    return hlp::settings::GetPaths()->User.OfflineDevices;
}

std::string EmuPresetFolder()
{
    return hlp::settings::GetPaths()->Machine.Preset;
}

std::string EmuLocalPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
