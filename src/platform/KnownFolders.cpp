#include "KnownFolders.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace platform {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::string WithoutSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// XDG variables count only when they hold an absolute path.
std::string XdgDir(const char* name, const char* fallbackBelowHome) {
  std::string v = Env(name);
  if (!v.empty() && v.front() == '/') return WithoutSlash(v);
  const std::string home = HomeDir();
  return home.empty() ? std::string() : home + fallbackBelowHome;
}

}  // namespace

std::string ExecutablePath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string ExecutableDir() {
  const std::string exe = ExecutablePath();
  const auto slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

std::string InstallDir() {
  const std::string v = Env("KS_INSTALL_DIR");
  return v.empty() ? ExecutableDir() : WithSlash(v);
}

std::string MachineDataDir() { return InstallDir() + "share/"; }

std::string HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty()) return WithoutSlash(home);
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
    return WithoutSlash(result->pw_dir);
  return {};
}

std::string ConfigHome() { return XdgDir("XDG_CONFIG_HOME", "/.config"); }

std::string LocalAppDataPath(bool create) {
  std::string dir = XdgDir("XDG_DATA_HOME", "/.local/share");
  if (create && !dir.empty()) ForceDirectories(dir);
  return dir;
}

std::string DocumentsPath() {
  const std::string home = HomeDir();
  const std::string config = ConfigHome();
  if (!config.empty()) {
    // Lines look like XDG_DOCUMENTS_DIR="$HOME/Dokumente"; only "$HOME/..." and
    // absolute paths are valid values.
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
      const std::string key = "XDG_DOCUMENTS_DIR=";
      const auto start = line.find_first_not_of(" \t");
      if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
      std::string value = line.substr(start + key.size());
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
        value.pop_back();
      if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
      value = value.substr(1, value.size() - 2);
      std::string unescaped;
      for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        unescaped += value[i];
      }
      if (unescaped.rfind("$HOME", 0) == 0 && (unescaped.size() == 5 || unescaped[5] == '/')) {
        if (home.empty()) continue;
        return WithoutSlash(home + unescaped.substr(5));
      }
      if (!unescaped.empty() && unescaped.front() == '/') return WithoutSlash(unescaped);
    }
  }
  return home.empty() ? std::string() : home + "/Documents";
}

std::string PublicDocumentsPath() { return InstallDir() + "share"; }

std::string MakeTempDir(const std::string& prefix) {
  std::string base = Env("TMPDIR");
  if (base.empty() || base.front() != '/') base = "/tmp";
  std::string templ = WithSlash(base) + prefix + "XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data()))
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + templ);
  return buf.data();
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return !ec && std::filesystem::is_directory(path, ec);
}

}  // namespace platform
