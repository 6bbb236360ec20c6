#pragma once
// Where things live on this machine.
//
// Environment variables read here (tests point all of them at a temporary
// folder):
//   KS_INSTALL_DIR    the installation folder; default: the folder of the
//                     running program (/proc/self/exe), also inside a plug-in
//   XDG_CONFIG_HOME   user configuration (HKCU hive, user-dirs.dirs);
//                     default ~/.config
//   XDG_DATA_HOME     local application data; default ~/.local/share
//   HOME              the user's home; default from the password database
//   TMPDIR            base of temporary work folders; default /tmp
// The registry hives have their own overrides (Registry.h).
//
// Folders named "...Dir" end with '/'; the "system" folders (LocalAppData,
// Documents, PublicDocuments) come without a trailing separator, as the
// desktop reports them.
#include <string>

namespace platform {

// The vendor and product folder below the per-user and shared folders.
inline constexpr const char* kProductFolder = "Tervani/Kinetra Studio 7/";

// Full path of the running program (not of a plug-in that asks).
std::string ExecutablePath();
// ExecutablePath() without its file name, with a trailing '/'.
std::string ExecutableDir();
// $KS_INSTALL_DIR when set, else ExecutableDir(); with a trailing '/'.
std::string InstallDir();
// Machine-wide data of the installation: InstallDir() + "share/".
std::string MachineDataDir();

// The user's home folder; empty when it cannot be found.
std::string HomeDir();
// $XDG_CONFIG_HOME, else HomeDir() + "/.config".
std::string ConfigHome();
// $XDG_DATA_HOME, else HomeDir() + "/.local/share"; created (with parents)
// when `create` is set. Empty when no home is known.
std::string LocalAppDataPath(bool create);
// XDG_DOCUMENTS_DIR from ConfigHome()/user-dirs.dirs, else ~/Documents.
std::string DocumentsPath();
// Shared documents of all users: the installation's share folder.
std::string PublicDocumentsPath();

// Creates a fresh private folder "<TMPDIR>/<prefix>XXXXXX" (mkdtemp) and
// returns it without a trailing '/'. Throws std::system_error on failure.
std::string MakeTempDir(const std::string& prefix);

// Creates `path` with all missing parents; false when that fails.
bool ForceDirectories(const std::string& path);

}  // namespace platform
