#pragma once
// The update loader's client of the update web server: connection test,
// version file, size query, downloads with their signatures, installation.
//
// Every operation blocks; the dialog runs them off its GUI thread, one at a
// time. Cancel() may be called from any thread and aborts a running transfer.
//
// The update folder is private: made with mode 0700, it must belong to the
// user and let nobody else in, or nothing is downloaded or installed from it.
// A download goes to "<name>.part" and takes its name only when complete, so
// a transfer that breaks off leaves nothing that passes for a package.
//
// The version file is signed like the packages ("Version.ini.sig"), and every
// package carries its own version in its signed bytes: a package is installed
// only when it is the version offered and newer than the installed one. The
// installed version is the one the installation's main program carries; an
// installation whose version cannot be read is offered and given nothing.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CHttpClient.h"
#include "CInstaller.h"
#include "FileDescriptor.h"
#include "MainProgram.h"
#include "TObserverProgress.h"
#include "VersionFile.h"

namespace updater {

using platform::CFd;
using platform::WriteAll;

class TUpdater {
 public:
  explicit TUpdater(std::string publicKeyPem);
  ~TUpdater();
  TUpdater(const TUpdater&) = delete;
  TUpdater& operator=(const TUpdater&) = delete;

  void SetServer(const std::string& host, const std::string& path);
  void SetUpdatePath(const std::string& folder);
  void SetObserver(TObserverProgress* observer) { FObserver = observer; }
  // An extra CA certificate file trusted besides the system's (machine setting).
  void SetExtraCaFile(const std::string& file) { Http_.SetExtraCaFile(file); }
  void SetDecimalPoint(const std::string& point) { DecimalPoint_ = point; }
  // Where the update goes and which program must not run meanwhile.
  void SetInstallation(const std::string& installDir, const std::string& machineHive);
  void SetMainProgram(const std::string& exeName) { MainProgram_ = exeName; }
  const std::string& MainProgram() const { return MainProgram_; }
  void SetLimits(const SHttpLimits& small, const SHttpLimits& package);
  void SetFolderOps(IFolderOps* ops) { FolderOps_ = ops; }

  // "0" for a missing file, "" for one without a version mark.
  static std::string GetFileVersion(const std::string& fileName);

  bool CheckInetConnection();
  // 1 when a newer version suits the installed language, else 0.
  int CheckForUpdate();
  // 1 with the size text, -1 when no size was found.
  int GetUpdateInfo(std::string& sizeText, std::string& version);
  bool DownloadUpdate();
  bool InstallUpdate();
  // Replaces `destination` with the collected lines and forgets them.
  void GetLog(std::vector<std::string>& destination);

  void Cancel() { Cancel_ = true; }
  bool Cancelled() const { return Cancel_; }
  // The reason of the last failed CheckInetConnection, refused CheckForUpdate, failed
  // DownloadUpdate or InstallUpdate, for the user; empty when the step went well or simply
  // found nothing newer.
  const std::string& LastError() const { return LastError_; }

  const std::string& OnlineVersion() const { return FOnlineVersion; }
  const std::string& UpdateFile() const { return FUpdateFile; }
  const std::string& UpdateFileCHS() const { return FUpdateFileCHS; }

 private:
  // Into memory (`body`, the bytes as they came) when `localName` is empty, else into the
  // update folder. False with the reason in ReceiveError_.
  bool ReceiveFile(const std::string& remotePath, const std::string& localName, std::string& body,
                   const SHttpLimits& limits);
  // The version file's bytes checked against "Version.ini.sig": its values are what the maker
  // signed, as the packages are.
  bool VerifyVersionFile(const std::string& bytes);
  // The version the installed main program carries; false (0.0.0.0) with the reason when it
  // cannot be read.
  bool ReadInstalledVersion(SVersion& installed, SReason& why) const;
  // Logs a refused version file and keeps the reason for the user; returns 0.
  int RefuseVersionFile(const SReason& why);
  // The archive behind `fd` carries the offered version, and that version is newer than the
  // installed one.
  bool CheckPackageVersion(int fd, const std::string& name, SVersion installed);
  int GetUpdateFileSize(const std::string& remotePath, std::string& sizeText);
  bool CheckLangCHS();
  void AddLog(const std::string& text);
  // Opens the update folder, checked to be private; -1 (logged) when it is not.
  int OpenUpdateFolder(const char* operation);
  // Opens `name` in the update folder into `fd` and checks its signature.
  bool VerifyFile(int dirFd, const std::string& name, CFd& fd);

  std::string FHostname;
  std::string FPathToUpdateFiles;
  std::string FOnlineVersion;
  std::string FUpdatePath;
  std::string FUpdateFile;
  std::string FUpdateFileCHS;
  std::string FUninstallKey;
  std::vector<std::string> FLog;
  TObserverProgress* FObserver = nullptr;

  std::string PublicKey_;
  std::string DecimalPoint_ = ".";
  std::string InstallDir_;
  std::string MachineHive_;
  std::string MainProgram_ = kMainProgramFile;
  std::string LastError_;
  std::string ReceiveError_;
  SHttpLimits SmallLimits_;
  SHttpLimits PackageLimits_;
  IFolderOps* FolderOps_ = nullptr;
  std::atomic<bool> Cancel_{false};
  CHttpClient Http_;
};

}  // namespace updater
