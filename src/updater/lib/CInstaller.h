#pragma once
// Installs an update package: a signed ZIP archive of a whole installation.
//
// 1. A new folder is made beside the installation (".<name>.new-XXXXXX").
// 2. The package, then the language pack when there is one, are extracted
//    into it (confined extraction, ArchiveExtractor.h).
//    The package's main program must carry the package's version: the next
//    check reads the installed version from it.
// 3. The machine hive, when it lives inside the installation, is carried
//    over into the new folder (it holds the machine's settings, not the
//    package's), and the installed version is written into it below the
//    package's uninstall key: VerMajor and VerRelease (DWORD).
// 4. The folders are switched with renames: an atomic exchange where the
//    file system has one, else installation -> ".<name>.old-XXXXXX" and new
//    folder -> installation, undone when the second rename fails. The old
//    installation stays until the switch has succeeded and is removed then.
// Any failure before the switch removes the new folder and leaves the
// installation as it was.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "ArchiveExtractor.h"
#include "MainProgram.h"
#include "VersionFile.h"

namespace updater {

using platform::EArchiveError;
using platform::ExtractArchive;
using platform::SExtractLimits;

// "No installation folder is given" in the string table.
inline constexpr int kTextNoInstallationFolder = 15675;

class EInstallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // `what` for the log, `userText` for the user where the two differ (a refused package).
  EInstallError(const std::string& what, std::string userText)
      : std::runtime_error(what), UserText_(std::move(userText)) {}
  explicit EInstallError(const SReason& why) : EInstallError(why.Log, why.User) {}
  // The reason as the user reads it.
  std::string UserText() const { return UserText_.empty() ? what() : UserText_; }

 private:
  std::string UserText_;
};

// The renames of the switch; tests replace them to make one fail.
class IFolderOps {
 public:
  virtual ~IFolderOps() = default;
  // Swaps the two folders atomically; false with errno set when not done.
  virtual bool Exchange(const std::string& a, const std::string& b);
  virtual bool Rename(const std::string& from, const std::string& to);
};

struct SInstallJob {
  std::string InstallDir;     // the installation, without a trailing '/'
  int PackageFd = -1;         // the checked package, open for reading
  int LanguagePackFd = -1;    // the checked language pack, or -1
  std::string MachineHive;    // the machine hive file now in use
  std::string UninstallKey;   // below the product key (IsUninstallKey); "" writes no version
  SVersion Version;
  std::string MainProgram = kMainProgramFile;  // must carry Version; "" checks nothing
  SExtractLimits Limits;
};

class CInstaller {
 public:
  explicit CInstaller(IFolderOps* ops = nullptr);
  // Throws EInstallError with a reason the log can show (and one for the user). `progress` gets 0..100.
  // Notes on things that went wrong after the switch (the old folder could
  // not be removed, say) go to `note`; the installation is in place then.
  void Install(const SInstallJob& job, const std::function<void(int)>& progress,
               const std::function<void(const std::string&)>& note);

 private:
  IFolderOps DefaultOps_;
  IFolderOps* Ops_;
};

// Writes VerMajor and VerRelease of `version` below `key` into the hive file.
void WriteInstalledVersion(const std::string& hiveFile, const std::string& key, SVersion version);

}  // namespace updater
