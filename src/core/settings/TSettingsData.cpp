#include "TSettingsData.h"

#include <cstdio>
#include <exception>
#include <initializer_list>

#include "KnownFolders.h"
#include "Registry.h"
#include "TextUtil.h"

namespace hlp::settings {

using platform::CRegistry;
using platform::eRootKey;

namespace {

const std::string kAdditionalDevicesKey = std::string(kProductKey) + "\\Additional\\Devices";

std::string NameOf(const std::string& file) {
  const auto slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

TSettingsData::TSettingsData() {
  // 1. The user's key; a damaged hive must not stop the start.
  try {
    RegIni = std::make_unique<platform::CRegIniFile>(eRootKey::CurrentUser, kProductKey);
  } catch (const std::exception& e) {
    StartupMessage(e.what());
    RegIni = std::make_unique<platform::CRegIniFile>(eRootKey::CurrentUser, kProductKey, false);
  }
  // 2, 3. The executable path is the main program's also inside a plug-in.
  // The build output folder is a complete installation, so there is no
  // development suffix to cut; KS_INSTALL_DIR moves the installation.
  const std::string exe = platform::ExecutablePath();
  ExeName = NameOf(exe);
  Paths.Install = platform::InstallDir();
  // 4.
  Paths.Plugin.Root = Paths.Install + "Plugin/";
  Paths.Plugin.Interface = Paths.Plugin.Root + "Interface/";
  Paths.Plugin.Protocol = Paths.Plugin.Root + "Protocol/";
  Paths.Plugin.Controller = Paths.Plugin.Root + "Controller/";
  Paths.Plugin.AddOn = Paths.Plugin.Root + "AddOn/";
  // 5.
  const std::string publicProduct = platform::PublicDocumentsPath() + "/" + platform::kProductFolder;
  Paths.DeviceDescription = publicProduct + "Device description/";
  Paths.Examples = publicProduct + "Examples/VX Basic/";
  // 6 to 8.
  InitUserFolders();
  ReadRegistry();
}

TSettingsData::~TSettingsData() {
  try {
    RegIni->WriteBool("Preset", "CheckForUpdates", CheckForUpdates);
  } catch (...) {
    // The flag is simply not stored; ending the module goes on.
  }
}

void TSettingsData::InitUserFolders() {
  // Without a home there is no base for the user folders: they stay empty.
  const std::string localAppData = platform::LocalAppDataPath(true);
  if (!localAppData.empty()) {
    SDataFolders& u = Paths.User;
    u.Root = localAppData + "/" + platform::kProductFolder;
    u.Firmware = u.Root + "Firmware/";
    u.Eds = u.Root + "EDS/";
    u.Database = u.Root + "Database/";
    u.Preset = u.Root + "Preset/";
    u.Macros = u.Root + "Macros/";
    u.OfflineDevices = u.Root + "Offline Devices/";
    u.Html = u.Root + "HTML/";
  }
  std::string stored;
  try {
    stored = RegIni->ReadString("Preset", "ProjectPath", "");
  } catch (const std::exception&) {
    // A value of another type counts as missing.
  }
  Paths.ProjectPath = stored.empty() ? GetDefaultProjectPath() : stored;
  const SDataFolders& u = Paths.User;
  for (const std::string* dir : std::initializer_list<const std::string*>{&u.Root, &u.Firmware, &u.Eds, &u.Database, &u.Preset, &u.Macros,
                                 &u.OfflineDevices, &u.Html, &Paths.ProjectPath})
    if (!dir->empty()) platform::ForceDirectories(*dir);
}

void TSettingsData::SetMachineFolders(const std::string& root) {
  SDataFolders& m = Paths.Machine;
  m.Root = root;
  m.Database = m.Root + "Database/";
  m.Preset = m.Root + "Preset/";
  m.Firmware = m.Root + "Firmware/";
  m.Eds = m.Firmware + "EDS/";
  m.Dcf = m.Firmware + "DCF/";
  m.Macros = m.Root + "Macros/";
  m.Html = m.Root + "HTML/";
  m.OfflineDevices = m.Root + "Offline Devices/";
}

void TSettingsData::ReadRegistry() {
  // 7. The installation's values.
  try {
    CRegistry reg(eRootKey::LocalMachine);
    bool open = false;
    try {
      open = reg.OpenKeyReadOnly(std::string("\\") + kProductKey);
    } catch (const std::exception& e) {
      // A damaged machine hive is named in its own message.
      StartupMessage(e.what());
    }
    if (!open) {
      StartupMessage(std::string(kProductKey) + " not found in HKEY_LOCAL_MACHINE!");
    } else {
      try {
        Language = reg.ReadString("Language");
      } catch (const std::exception&) {
      }
      try {
        Version = reg.ReadString("Version");
      } catch (const std::exception&) {
      }
      // The installation's data lie in its own "share/" folder, wherever it was copied or
      // installed to; "AppDataDir" moves them, and a relative value counts from the
      // installation's folder, never from the folder the program was started in.
      std::string root;
      try {
        root = reg.ReadString("AppDataDir");
      } catch (const std::exception&) {
      }
      if (root.empty())
        root = platform::MachineDataDir();
      else if (root.front() != '/')
        root = Paths.Install + root;
      SetMachineFolders(root);
      // Maker mode unlocks protected drive writes: only the installation may switch it on,
      // never a value in the user's own hive.
      try {
        TvnMode = reg.ReadInteger("TvnMode") != 0;
      } catch (const std::exception&) {
      }
      reg.CloseKey();
    }
  } catch (const std::exception&) {
  }
  if (Language.empty()) Language = "DE";
  // 7.4 (the class library's per-program locale key) has no counterpart here.

  // 8. The user's switches; a value that cannot be read keeps its default.
  auto readBool = [this](const char* section, const char* ident, bool def) {
    try {
      return RegIni->ReadBool(section, ident, def);
    } catch (const std::exception&) {
      return def;
    }
  };
  CheckForUpdates = readBool("Preset", "CheckForUpdates", true);
  UpdateAvailable = readBool("Update", "UpdateAvailable", false);
}

void TSettingsData::StartupMessage(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  StartupMessages_.push_back(text);
}

std::vector<std::string> TSettingsData::TakeStartupMessages() {
  std::vector<std::string> out;
  out.swap(StartupMessages_);
  return out;
}

void TSettingsData::WriteString(const std::string& section, const std::string& ident,
                                const std::string& value) {
  try {
    RegIni->WriteString(section, ident, value);
  } catch (const std::exception&) {
  }
}

void TSettingsData::WriteInteger(const std::string& section, const std::string& ident, int value) {
  try {
    RegIni->WriteInteger(section, ident, value);
  } catch (const std::exception&) {
  }
}

int TSettingsData::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) {
  return RegIni->ReadInteger(section, ident, defaultValue);
}

std::string TSettingsData::ReadString(const std::string& section, const std::string& ident,
                                      const std::string& defaultValue) {
  return RegIni->ReadString(section, ident, defaultValue);
}

bool TSettingsData::KeyExists(const std::string& key) {
  return RegIni->SectionExists(key);
}

void TSettingsData::SetProjectPath(const std::string& path) {
  try {
    Paths.ProjectPath = path;
    if (Paths.ProjectPath.empty()) Paths.ProjectPath = GetDefaultProjectPath();
    RegIni->WriteString("Preset", "ProjectPath", Paths.ProjectPath);
  } catch (const std::exception&) {
  }
}

std::string TSettingsData::GetDefaultProjectPath() {
  const std::string documents = platform::DocumentsPath();
  if (documents.empty()) return {};
  return documents + "/" + platform::kProductFolder + "Projects/";
}

void TSettingsData::GetAdditionalDevices(std::vector<SAdditionalDevice>& devices) {
  try {
    CRegistry reg(eRootKey::LocalMachine);
    if (!reg.OpenKeyReadOnly("\\" + kAdditionalDevicesKey)) return;
    const std::vector<std::string> names = reg.GetKeyNames();
    reg.CloseKey();
    for (const std::string& name : names) {
      // One device whose values cannot be read (a VendorId that is missing, no number or of
      // another type) is left out; the devices after it are still offered.
      try {
        if (!reg.OpenKeyReadOnly("\\" + kAdditionalDevicesKey + "\\" + name)) continue;
        SAdditionalDevice d;
        d.Name = name;
        d.Device = reg.ReadString("Device");
        int32_t vendor = 0;
        const bool numeric = platform::TryStrToInt(reg.ReadString("VendorId"), vendor);
        reg.CloseKey();
        if (!numeric) continue;
        d.VendorId = vendor;
        devices.push_back(std::move(d));
      } catch (const std::exception&) {
        reg.CloseKey();
      }
    }
  } catch (const std::exception&) {
  }
}

}  // namespace hlp::settings
