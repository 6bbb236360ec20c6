// Before anything reads the settings: this process's installation is a folder of links to the
// build's libraries and data, with the test plug-ins as the drive plug-ins.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string g_root;

void RemoveInstall() { std::error_code ec; fs::remove_all(g_root, ec); }

const bool g_installed = [] {
  g_root = std::string(KS_PANE_TEST_INSTALL) + "/" + std::to_string(::getpid());
  const fs::path root = g_root, dist = KS_DIST_DIR, plugins = KS_TEST_DRIVE_PLUGINS;
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root / "Plugin", ec);
  fs::create_directory_symlink(dist / "Plugin" / "Interface", root / "Plugin" / "Interface", ec);
  fs::create_directory_symlink(dist / "Plugin" / "Protocol", root / "Plugin" / "Protocol", ec);
  fs::create_directory_symlink(plugins / "Controller", root / "Plugin" / "Controller", ec);
  fs::create_symlink(plugins / "CANopen.so", root / "Plugin" / "CANopen.so", ec);
  // Everything else of the build's installation as it is (machine data, registry, libraries).
  for (const auto& entry : fs::directory_iterator(dist, ec))
    if (entry.path().filename() != "Plugin")
      fs::create_symlink(entry.path(), root / entry.path().filename(), ec);
  ::setenv("KS_INSTALL_DIR", g_root.c_str(), 1);
  std::atexit(&RemoveInstall);
  return true;
}();

}  // namespace
