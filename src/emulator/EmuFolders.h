// Folders of the virtual devices, from the settings object.
#pragma once

#include <string>

// The user's "Offline Devices" folder, with a trailing separator.
std::string EmuOfflineFolder();
// The machine data folder's "Preset" folder, with a trailing separator.
std::string EmuPresetFolder();
// A relative path from a data file ("Factory\605.A.xdc") in this platform's form.
std::string EmuLocalPath(std::string path);
