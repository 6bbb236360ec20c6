#pragma once
// Points every folder and both registry hives of the platform layer at a
// fresh temporary folder for the lifetime of the object, and puts the
// environment back afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "KnownFolders.h"

namespace kstest {

class CScopedEnv {
 public:
  CScopedEnv(const char* name, const std::optional<std::string>& value) : Name_(name) {
    if (const char* old = std::getenv(name)) Old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~CScopedEnv() {
    if (Old_)
      ::setenv(Name_.c_str(), Old_->c_str(), 1);
    else
      ::unsetenv(Name_.c_str());
  }
  CScopedEnv(const CScopedEnv&) = delete;
  CScopedEnv& operator=(const CScopedEnv&) = delete;

 private:
  std::string Name_;
  std::optional<std::string> Old_;
};

class CScopedTestHome {
 public:
  CScopedTestHome()
      : Root(platform::MakeTempDir("ks-test-")),
        Home_("HOME", Root + "/home"),
        Config_("XDG_CONFIG_HOME", Root + "/home/.config"),
        Data_("XDG_DATA_HOME", Root + "/home/.local/share"),
        Install_("KS_INSTALL_DIR", Root + "/install"),
        Hkcu_("KS_REGISTRY_HKCU", Root + "/home/.config/hkcu.reg"),
        Hklm_("KS_REGISTRY_HKLM", Root + "/install/registry/HKLM.reg") {
    std::filesystem::create_directories(Root + "/home");
    std::filesystem::create_directories(Root + "/install/registry");
  }
  ~CScopedTestHome() {
    std::error_code ec;
    std::filesystem::remove_all(Root, ec);
  }

  std::string HkcuPath() const { return Root + "/home/.config/hkcu.reg"; }
  std::string HklmPath() const { return Root + "/install/registry/HKLM.reg"; }

  const std::string Root;

 private:
  CScopedEnv Home_, Config_, Data_, Install_, Hkcu_, Hklm_;
};

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace kstest
