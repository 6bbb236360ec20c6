#include "TUpdater.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileDescriptor.h"
#include "MainProgram.h"
#include "PackageSignature.h"
#include "PackageVersion.h"
#include "Registry.h"
#include "TSettingsData.h"
#include "TextUtil.h"
#include "Version.h"

namespace updater {

namespace {

constexpr const char* kCheckFile = "Check.txt";
constexpr const char* kVersionFile = "Version.ini";
constexpr const char* kPartSuffix = ".part";
constexpr const char* kSigSuffix = ".sig";
constexpr size_t kMaxSignatureFile = 4096;

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

TUpdater::TUpdater(std::string publicKeyPem) : PublicKey_(std::move(publicKeyPem)) {
  SmallLimits_.MaxBytes = 64 * 1024;
  SmallLimits_.TotalTimeoutS = 60;
  PackageLimits_.MaxBytes = int64_t{4} << 30;
  Http_.SetCancelFlag(&Cancel_);
  Http_.SetUserAgent(std::string("UpdateLoaderKS7/") + platform::VersionString());
  Http_.OnRequestError = [this](const std::string& error) {
    AddLog("ReceiveFile::Error HTTPRequest \"" + error + "\"");
  };
  Http_.OnReceiveData = [this](int64_t contentLength, int64_t read) {
    if (FObserver != nullptr) FObserver->SetProgress(ProgressPercent(read, contentLength));
  };
}

TUpdater::~TUpdater() = default;

void TUpdater::SetServer(const std::string& host, const std::string& path) {
  FHostname = host;
  FPathToUpdateFiles = path;
}

void TUpdater::SetUpdatePath(const std::string& folder) { FUpdatePath = folder; }

void TUpdater::SetInstallation(const std::string& installDir, const std::string& machineHive) {
  InstallDir_ = WithoutTrailingSlash(installDir);
  MachineHive_ = machineHive;
}

void TUpdater::SetLimits(const SHttpLimits& small, const SHttpLimits& package) {
  SmallLimits_ = small;
  PackageLimits_ = package;
}

void TUpdater::AddLog(const std::string& text) { FLog.push_back(LogTimePrefix() + text); }

void TUpdater::GetLog(std::vector<std::string>& destination) {
  destination = FLog;
  FLog.clear();
}

std::string TUpdater::GetFileVersion(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return "0";
  return platform::GetFileVersion(fileName);
}

int TUpdater::OpenUpdateFolder(const char* operation) {
  const std::string dir = WithoutTrailingSlash(FUpdatePath);
  if (dir.empty() || dir.front() != '/') {
    AddLog(std::string(operation) + "::Error no update folder");
    return -1;
  }
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    AddLog(std::string(operation) + "::Error opening the update folder " + dir + ": " + std::strerror(errno));
    if (fd >= 0) ::close(fd);
    return -1;
  }
  // Files in it are checked and then used: nobody else may put files there.
  if (st.st_uid != ::geteuid()) {
    AddLog(std::string(operation) + "::Error the update folder " + dir + " belongs to another user");
    ::close(fd);
    return -1;
  }
  if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
    AddLog(std::string(operation) + "::Error the update folder " + dir + " is open to other users");
    ::close(fd);
    return -1;
  }
  return fd;
}

bool TUpdater::ReceiveFile(const std::string& remotePath, const std::string& localName, std::string& body,
                           const SHttpLimits& limits) {
  CFd dir;
  CFd out;
  const std::string part = localName + kPartSuffix;
  if (!localName.empty()) {
    dir.Reset(OpenUpdateFolder("ReceiveFile"));
    if (dir.Get() < 0) return false;
    ::unlinkat(dir.Get(), localName.c_str(), 0);
    ::unlinkat(dir.Get(), part.c_str(), 0);
    out.Reset(::openat(dir.Get(), part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.Get() < 0) {
      AddLog("ReceiveFile::Error creating file " + FUpdatePath + part + ": " + std::strerror(errno));
      return false;
    }
  }
  std::string buffer;
  bool ok = false;
  try {
    const CHttpClient::TSink sink = [&](const char* data, size_t size) {
      if (out.Get() < 0) {
        buffer.append(data, size);
        return true;
      }
      return WriteAll(out.Get(), data, size);
    };
    const CHttpClient::TReset reset = [&] {
      buffer.clear();
      if (out.Get() >= 0) {
        if (::ftruncate(out.Get(), 0) != 0 || ::lseek(out.Get(), 0, SEEK_SET) != 0) return;
      }
    };
    const auto response = Http_.Get(FHostname + remotePath, sink, reset, limits);
    if (!response) {
      AddLog("ReceiveFile::No response");
    } else if (response->Status == 200) {
      ok = true;
    } else {
      AddLog("ReceiveFile::Error receiving data, StatusCode=" + std::to_string(response->Status) + "(" +
             response->StatusText + ")");
    }
  } catch (const std::exception& e) {
    AddLog(std::string("ReceiveFile::Exception receiving data \"") + e.what() + "\"");
    ok = false;
  }
  if (localName.empty()) {
    body = std::move(buffer);
    return ok;
  }
  // Only a complete answer takes the file's name.
  if (ok && (::fsync(out.Get()) != 0 || ::renameat(dir.Get(), part.c_str(), dir.Get(), localName.c_str()) != 0)) {
    AddLog("ReceiveFile::Error storing " + FUpdatePath + localName + ": " + std::strerror(errno));
    ok = false;
  }
  if (!ok) ::unlinkat(dir.Get(), part.c_str(), 0);
  return ok;
}

bool TUpdater::CheckInetConnection() {
  AddLog("CheckInetConnection::Testing direct connection");
  AddLog("  Hostname: " + FHostname);
  std::string body;
  if (ReceiveFile(FPathToUpdateFiles + kCheckFile, "", body, SmallLimits_)) {
    AddLog("CheckInetConnection::Direct connection successful");
    return true;
  }
  AddLog("CheckInetConnection::Direct connection not successful");
  return false;
}

bool TUpdater::VerifyVersionFile(const std::string& bytes) {
  SHttpLimits sigLimits = SmallLimits_;
  sigLimits.MaxBytes = kMaxSignatureFile;
  std::string signature;
  std::string why;
  if (!ReceiveFile(FPathToUpdateFiles + kVersionFile + kSigSuffix, "", signature, sigLimits))
    why = std::string("the signature file ") + kVersionFile + kSigSuffix + " is missing";
  else if (VerifyData(bytes, signature, PublicKey_, why))
    return true;
  AddLog(std::string("CheckForUpdate::Signature check failed for ") + kVersionFile + ": " + why);
  return false;
}

bool TUpdater::ReadInstalledVersion(SVersion& installed) const {
  installed = {};
  try {
    platform::CRegistry reg(platform::eRootKey::LocalMachine);
    if (!reg.OpenKeyReadOnly("\\" + FUninstallKey)) return false;
    installed.MS = static_cast<uint32_t>(reg.ReadInteger("VerMajor"));
    installed.LS = static_cast<uint32_t>(reg.ReadInteger("VerRelease"));
    return true;
  } catch (const std::exception&) {
    installed = {};
    return false;
  }
}

int TUpdater::CheckForUpdate() {
  FUpdateFile.clear();
  FOnlineVersion.clear();
  FUninstallKey.clear();
  FUpdateFileCHS.clear();
  std::string bytes;
  ReceiveFile(FPathToUpdateFiles + kVersionFile, "", bytes, SmallLimits_);
  const std::vector<std::string> lines = DecodeVersionLines(bytes);
  if (lines.size() < 3) {
    AddLog("CheckForUpdate::Error Version File");
    return 0;
  }
  if (!VerifyVersionFile(bytes)) return 0;
  std::string updateFile = VersionValue(lines, "File");
  std::string updateFileCHS = VersionValue(lines, "FileCHS");
  std::string key = VersionValue(lines, "Uninstkey");
  while (!key.empty() && key.front() == '\\') key.erase(0, 1);
  // The names go into local paths and addresses: plain names only. The key is written into
  // the machine hive: a plain key of its own below the product's.
  if ((!updateFile.empty() && !IsPlainFileName(updateFile)) ||
      (!updateFileCHS.empty() && !IsPlainFileName(updateFileCHS))) {
    AddLog("CheckForUpdate::Error Version File");
    return 0;
  }
  if (!key.empty() && !IsUninstallKey(key, hlp::settings::kProductKey)) {
    AddLog("CheckForUpdate::Error Version File");
    AddLog(std::string("CheckForUpdate::Uninstkey is no key of at most ") + std::to_string(kMaxUninstallKeyDepth) +
           " plain names below " + hlp::settings::kProductKey);
    return 0;
  }
  FUpdateFile = updateFile;
  FUpdateFileCHS = updateFileCHS;
  FOnlineVersion = VersionValue(lines, "Version");
  FUninstallKey = key;
  if (!FUpdateFile.empty()) AddLog("Online Version=" + FOnlineVersion + ", File=" + FUpdateFile);
  else AddLog("Online Version not available");

  SVersion installed;
  if (ReadInstalledVersion(installed)) AddLog("Local Version=" + FormatVersion(installed));
  else AddLog("CheckForUpdate::Error reading registry key '" + FUninstallKey + "'");
  if (!IsNewerVersion(ParseVersion(FOnlineVersion), installed)) return 0;
  AddLog("CheckForUpdate::There is an Update available");
  return CheckLangCHS() ? 1 : 0;
}

bool TUpdater::CheckLangCHS() {
  std::string language;
  try {
    platform::CRegistry reg(platform::eRootKey::LocalMachine);
    if (reg.OpenKeyReadOnly(std::string("\\") + hlp::settings::kProductKey)) language = reg.ReadString("Language");
  } catch (const std::exception&) {
    // An unreadable language is no Chinese installation.
  }
  if (language == "CHS") {
    if (FUpdateFileCHS.empty()) {
      AddLog("CheckLangCHS::No Languagepack available");
      return false;
    }
    return true;
  }
  FUpdateFileCHS.clear();
  return true;
}

int TUpdater::GetUpdateInfo(std::string& sizeText, std::string& version) {
  version = FOnlineVersion;
  return GetUpdateFileSize(FPathToUpdateFiles + FUpdateFile, sizeText);
}

int TUpdater::GetUpdateFileSize(const std::string& remotePath, std::string& sizeText) {
  sizeText.clear();
  int32_t size = -1;
  try {
    const auto response = Http_.Head(FHostname + remotePath, SmallLimits_);
    if (response) {
      for (const auto& [name, value] : response->Headers) {
        if (!platform::SameTextAscii(name, "Content-Length")) continue;
        int32_t v = 0;
        size = platform::TryStrToInt(value, v) ? v : -1;
      }
    }
  } catch (const std::exception&) {
    return -1;
  }
  if (size < 0) {
    AddLog("GetUpdateFileSize::Error getting Content-Length");
    return -1;
  }
  sizeText = FormatFileSize(size, DecimalPoint_);
  AddLog("GetUpdateFileSize::Size of update = " + sizeText);
  return 1;
}

bool TUpdater::DownloadUpdate() {
  // A version file without a package offers nothing that could be downloaded.
  if (FUpdateFile.empty()) {
    AddLog("DownloadUpdate::Error no update file");
    return false;
  }
  SHttpLimits sigLimits = SmallLimits_;
  sigLimits.MaxBytes = kMaxSignatureFile;
  std::string unused;
  bool ok = ReceiveFile(FPathToUpdateFiles + FUpdateFile, FUpdateFile, unused, PackageLimits_);
  ok = ReceiveFile(FPathToUpdateFiles + FUpdateFile + kSigSuffix, FUpdateFile + kSigSuffix, unused, sigLimits) && ok;
  if (!FUpdateFileCHS.empty()) {
    ok = ReceiveFile(FPathToUpdateFiles + FUpdateFileCHS, FUpdateFileCHS, unused, PackageLimits_) && ok;
    ok = ReceiveFile(FPathToUpdateFiles + FUpdateFileCHS + kSigSuffix, FUpdateFileCHS + kSigSuffix, unused,
                     sigLimits) &&
         ok;
  }
  return ok;
}

bool TUpdater::VerifyFile(int dirFd, const std::string& name, CFd& fd) {
  std::string why;
  fd.Reset(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "the package is missing";
  } else {
    std::string signature;
    CFd sig(::openat(dirFd, (name + kSigSuffix).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (sig.Get() < 0) {
      why = "the signature file " + name + kSigSuffix + " is missing";
    } else {
      char buf[kMaxSignatureFile + 1];
      ssize_t n = 0;
      while ((n = ::read(sig.Get(), buf, sizeof buf)) > 0 && signature.size() <= kMaxSignatureFile)
        signature.append(buf, static_cast<size_t>(n));
      if (VerifyPackage(fd.Get(), signature, PublicKey_, why)) return true;
    }
  }
  AddLog("InstallUpdate::Signature check failed for " + FUpdatePath + name + ": " + why);
  LastError_ = name + ": " + why;
  return false;
}

bool TUpdater::CheckPackageVersion(int fd, const std::string& name, SVersion installed) {
  std::string carried;
  std::string why;
  const SVersion offered = ParseVersion(FOnlineVersion);
  if (ReadPackageVersion(fd, carried, why)) {
    const SVersion version = ParseVersion(carried);
    if (version.MS != offered.MS || version.LS != offered.LS)
      why = "the package holds version " + FormatVersion(version) + ", not the offered " + FormatVersion(offered);
    else if (!IsNewerVersion(version, installed))
      why = "version " + FormatVersion(version) + " is not newer than the installed " + FormatVersion(installed);
    else
      return true;
  }
  AddLog("InstallUpdate::Version check failed for " + FUpdatePath + name + ": " + why);
  LastError_ = name + ": " + why;
  return false;
}

bool TUpdater::InstallUpdate() {
  LastError_.clear();
  if (!MainProgram_.empty() && IsProcessRunning(MainProgram_)) {
    LastError_ = MainProgram_ + " is still running";
    AddLog("InstallUpdate::Error " + LastError_);
    return false;
  }
  CFd dir(OpenUpdateFolder("InstallUpdate"));
  if (dir.Get() < 0) {
    LastError_ = "the update folder cannot be used";
    return false;
  }
  // Checked and installed from the same open files.
  CFd package;
  CFd language;
  if (!VerifyFile(dir.Get(), FUpdateFile, package)) return false;
  if (!FUpdateFileCHS.empty() && !VerifyFile(dir.Get(), FUpdateFileCHS, language)) return false;
  // A validly signed package of another version is no rollback under a new number.
  SVersion installed;
  ReadInstalledVersion(installed);
  if (!CheckPackageVersion(package.Get(), FUpdateFile, installed)) return false;
  if (!FUpdateFileCHS.empty() && !CheckPackageVersion(language.Get(), FUpdateFileCHS, installed)) return false;

  SInstallJob job;
  job.InstallDir = InstallDir_;
  job.PackageFd = package.Get();
  job.LanguagePackFd = FUpdateFileCHS.empty() ? -1 : language.Get();
  job.MachineHive = MachineHive_;
  job.UninstallKey = FUninstallKey;
  job.Version = ParseVersion(FOnlineVersion);
  try {
    CInstaller installer(FolderOps_);
    installer.Install(
        job, [this](int percent) { if (FObserver != nullptr) FObserver->SetProgress(percent); },
        [this](const std::string& note) { AddLog("InstallUpdate::" + note); });
  } catch (const std::exception& e) {
    LastError_ = e.what();
    AddLog("InstallUpdate::Error " + LastError_);
    return false;
  }
  AddLog("InstallUpdate::Version " + FOnlineVersion + " installed in " + InstallDir_);
  return true;
}

}  // namespace updater
