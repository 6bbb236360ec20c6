#pragma once
// The only way the rest of a module reaches its settings. Every function
// works on the module's own global TSettingsData, which is built on first
// use and writes "Preset"/"CheckForUpdates" back when the module ends.
// Use on the user interface thread.
#include <string>
#include <vector>

#include "TSettingsData.h"

namespace hlp::settings {

// Accessors: the pointers stay valid while the module is loaded.
TSettingsPaths* GetPaths();
const std::string* GetExeName();
const std::string* GetVersion();
const std::string* GetLanguage();
bool IsTvnMode();
bool GetCheckForUpdates();
bool IsUpdateAvailable();
// In memory only; written to the user's registry when the module ends.
void SetCheckForUpdates(bool value);

void SetProjectPath(const std::string& path);
std::string GetDefaultProjectPath();
void GetAdditionalDevices(std::vector<SAdditionalDevice>& devices);

// Values below the user's product key; a section names a subkey ('\' for
// deeper ones), an ident a value. Writes never report failures; reads return
// the default for a missing section or value and throw
// platform::ERegistryError for a value of another type or a damaged hive.
void WriteString(const std::string& section, const std::string& ident, const std::string& value);
void WriteStringUtf8(const std::string& section, const std::string& ident, const std::string& utf8Value);
void WriteInteger(const std::string& section, const std::string& ident, int value);
std::string ReadString(const std::string& section, const std::string& ident, const std::string& defaultValue);
int ReadInteger(const std::string& section, const std::string& ident, int defaultValue);
// Whether the section exists below the user's product key.
bool KeyExists(const std::string& section);

// Start-up messages of the global object that no window has shown yet.
std::vector<std::string> TakeStartupMessages();

}  // namespace hlp::settings
