#pragma once
// The settings object of one module: folders, installed version and
// language, and the user's switches. Each module (the main program and every
// plug-in that links ks_settings) has its own global object, reached through
// the free functions of Settings.h.
//
// Where things are read (see KnownFolders.h and Registry.h for the
// environment variables that move them, as the tests do):
//   HKEY_LOCAL_MACHINE\Software\Tervani\Kinetra Studio\7.0  "Language",
//       "Version", "AppDataDir", subkey "Additional\Devices"; read only
//   HKEY_CURRENT_USER\Software\Tervani\Kinetra Studio\7.0   the user's values
// Folder texts use '/' and end with '/' where noted in TSettingsPaths.
#include <memory>
#include <string>
#include <vector>

#include "RegIniFile.h"

namespace hlp::settings {

// The product key below both roots.
inline constexpr const char* kProductKey = "Software\\Tervani\\Kinetra Studio\\7.0";

struct SDataFolders {
  std::string Root;
  std::string Firmware;
  std::string Eds;
  std::string Dcf;
  std::string Database;
  std::string Macros;
  std::string Preset;
  std::string Html;
  std::string OfflineDevices;
};

struct SPluginFolders {
  std::string Root;
  std::string Controller;
  std::string Protocol;
  std::string Interface;
  std::string AddOn;
};

struct TSettingsPaths {
  SDataFolders Machine;  // from "AppDataDir" as stored; sub-folders end with '/'
  SDataFolders User;     // local app data + product folder; Dcf stays empty
  std::string Install;   // the main program's folder, ending with '/'
  SPluginFolders Plugin;
  std::string Examples;           // public documents + product + "Examples/VX Basic/"
  std::string ProjectPath;        // user value "Preset"/"ProjectPath" as stored, else the default
  std::string DeviceDescription;  // public documents + product + "Device description/"
};

struct SAdditionalDevice {
  std::string Name;
  std::string Device;
  int VendorId = 0;
};

class TSettingsData {
 public:
  // Computes the folders and reads both hives; creates the user folders.
  TSettingsData();
  // Writes CheckForUpdates back; failures are ignored.
  virtual ~TSettingsData();
  TSettingsData(const TSettingsData&) = delete;
  TSettingsData& operator=(const TSettingsData&) = delete;

  // Writes swallow registry failures; reads pass them on (ERegistryError).
  virtual void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  virtual void WriteInteger(const std::string& section, const std::string& ident, int value);
  virtual int ReadInteger(const std::string& section, const std::string& ident, int defaultValue);
  virtual std::string ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue);
  // Whether `key`, relative to the user's product key, exists.
  virtual bool KeyExists(const std::string& key);
  virtual void SetProjectPath(const std::string& path);
  virtual std::string GetDefaultProjectPath();
  virtual void GetAdditionalDevices(std::vector<SAdditionalDevice>& devices);

  // Messages meant for a message box while there was no window yet (each
  // is also printed to stderr when it arises). Returns them and forgets them.
  std::vector<std::string> TakeStartupMessages();

  // Used on the user interface thread only; no lock.
  std::unique_ptr<platform::CRegIniFile> RegIni;
  TSettingsPaths Paths;
  std::string Version;
  std::string Language;
  std::string ExeName;
  bool TvnMode = false;  // maker mode: from the machine hive only
  bool CheckForUpdates = true;
  bool UpdateAvailable = false;

 private:
  void InitUserFolders();
  void ReadRegistry();
  void SetMachineFolders(const std::string& root);
  void StartupMessage(const std::string& text);

  std::vector<std::string> StartupMessages_;
};

}  // namespace hlp::settings
