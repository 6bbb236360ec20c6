#include "DownloadStarterVX5.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>

#include "Bixfile.h"
#include "CObjDictn.h"
#include "EObjError.h"
#include "HexText.h"
#include "FirmwareImage.h"
#include "Hlpstr.h"
#include "IDevice.h"
#include "IPort.h"
#include "IProt.h"
#include "PlainFile.h"
#include "SObjEntry.h"
#include "StringTable.h"
#include "TextUtil.h"

namespace firmware {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSaveSignature = 0x65766173;  // "save"

bool Exists(const std::string& path)
{
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

void Remove(const std::string& path)
{
  std::error_code ec;
  fs::remove(path, ec);
}

// An image file's bytes; false for a file that cannot be read or is too large to be one.
bool ReadImageFile(const std::string& path, std::string& bytes)
{
  std::string error;
  return platform::ReadPlainFile(path, kMaxImageFileBytes, bytes, error);
}

std::span<const uint8_t> AsBytes(const std::string& bytes)
{
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// The first part of a package entry's name names a drive's saved factory configuration
// ("<serial>_Fact.xdc", any case): the only copy of that drive's factory data.
bool IsFactoryFileName(const std::string& entry)
{
  const std::string first = platform::LowerAscii(entry.substr(0, entry.find('/')));
  constexpr std::string_view kEnd = "_fact.xdc";
  if (first.size() <= kEnd.size() || !first.ends_with(kEnd))
    return false;
  return std::all_of(first.begin(), first.end() - static_cast<std::ptrdiff_t>(kEnd.size()),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::string Extension(const std::string& path)
{
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return {};
  return platform::LowerAscii(path.substr(dot));
}

// Plain files of `folder` whose names match `pattern`, in directory order.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& pattern)
{
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.empty() && name.front() != '.' && it->is_regular_file(ec) &&
        MatchWildcard(pattern.c_str(), name.c_str()))
      names.push_back(name);
  }
  return names;
}

std::string LastChars(const std::string& text, size_t n) { return text.size() <= n ? text : text.substr(text.size() - n); }

// "0xIIII.SS" and the entry's name, as the user finds the object in the object browser.
std::string ObjectName(const SObjEntry& entry)
{
  std::string text = "0x" + ToHexStr(entry.Index, 4) + "." + ToHexStr(entry.SubIndex, 2);
  if (!entry.Name.empty())
    text += " " + entry.Name;
  return text;
}

// The refused objects one a line; a long list ends with how many more there are.
std::string JoinRefused(const std::vector<std::string>& names)
{
  constexpr size_t kShown = 12;
  std::string text;
  for (size_t i = 0; i < names.size() && i < kShown; ++i)
    text += "\n" + names[i];
  if (names.size() > kShown)
    text += "\n" + platform::LoadString(kTextMoreRefusedValues, {std::to_string(names.size() - kShown)});
  return text;
}

constexpr SObjRef kMarkerRef{0x3003, 0, eObjDataTypeUnsigned32, 0, 0xFFFFFFFF};
constexpr SObjRef kVersionRef{0x100A, 0, eObjDataTypeVisibleString, 0, 0};
constexpr SObjRef kNameRef{0x1008, 0, eObjDataTypeVisibleString, 0, 0};
constexpr SObjRef kProductRef{0x1018, 2, eObjDataTypeUnsigned32, 0, 0xFFFFFFFF};
constexpr SObjRef kRevisionRef{0x1018, 3, eObjDataTypeUnsigned32, 0, 0xFFFFFFFF};

}  // namespace

TDownloadStarterVX5::TDownloadStarterVX5(IDevice* device, const SStarterEnvironment& environment,
                                         const SAccessCodes& codes)
    : TDownloadStarter(device, environment),
      Downloader(std::make_unique<TDownloaderVX5>(device->GetPort(), NodeNumber, codes))
{
}

TDownloadStarterVX5::~TDownloadStarterVX5() = default;

IProt* TDownloadStarterVX5::Prot() { return Device->GetPort()->GetProtocol(); }

void TDownloadStarterVX5::ResetCheck()
{
  SettingsTransferPending = false;
  DeviceConfigurationKnown = false;
  DataOption = -1;
  FactoryDataOption = -1;
  DeviceConfigFile.clear();
  FactoryFile.clear();
  PackageConfigFiles.clear();
  PackageFiles.clear();
  // A configuration file picked before must not be sent in place of the firmware found now.
  XdcFile.clear();
  // A boot-loader image of an earlier check must not ride along with this one.
  Downloader->ResetBootloaderImage();
}

void TDownloadStarterVX5::ReadIdentity()
{
  IProt* prot = Prot();
  uint32_t value = 0;
  uint32_t abort = 0;
  HasOsCommand = prot->GetObj(NodeNumber, 0x1023, 0, &value, &abort) == 0;
  VersionText.clear();
  std::string text;
  abort = 0;
  if (prot->GetStrObj(NodeNumber, HasOsCommand ? 0x100A : 0x2405, 0, text, &abort) == 0)
    VersionText = text;
  abort = 0;
  if (prot->GetObj(NodeNumber, 0x1018, 4, &value, &abort) == 0)
    FactoryFile = UserEdsFolder + std::to_string(value) + "_Fact.xdc";
  Mode = umPlain;
}

bool TDownloadStarterVX5::LookUpConfigurationNumber()
{
  ConfigurationNumber = Downloader->GetConfigurationNumber(DcfFolder + "DevicenameXDC.ini");
  return ConfigurationNumber > 0;
}

std::string TDownloadStarterVX5::FormatConfigurationName() const
{
  const int32_t high = ConfigurationNumber / 100;
  const int32_t low = ConfigurationNumber - high * 100;
  return "605." + LastChars("0000" + std::to_string(high), 4) + "." + LastChars("00" + std::to_string(low), 2);
}

bool TDownloadStarterVX5::SelectBootloaderImage(const std::string& versionText)
{
  if (versionText.size() < 8)
    return false;
  std::string folder;
  switch (Downloader->GetImageLayout()) {
    case 0: folder = BlFolder; break;
    case 1: folder = BlFolder + "V1/"; break;
    default: return false;
  }
  int status = 2;
  const auto found = FindFiles(folder, "605." + SanitizeFileNamePart(versionText.substr(0, 7)) + "*.bin");
  std::string bytes;
  if (!found.empty() && ReadImageFile(folder + found.front(), bytes))
    status = MapDownloadResult(Downloader->LoadBootloaderImage(AsBytes(bytes)));
  Downloader->SetBootloaderFolder(BlInjectorFolder);
  return status == 0;
}

bool TDownloadStarterVX5::CheckForUpdate(int& state, std::string& deviceFirmware, std::string& updateVersion)
{
  deviceFirmware.clear();
  updateVersion.clear();
  state = 2;
  ResetCheck();
  ReadIdentity();
  std::string text;
  if (const int r = Downloader->ReadDeviceFirmware(text); r != 0) {
    ShowDownloadError(MapDownloadResult(r), false);
    return false;
  }
  deviceFirmware = text;
  std::vector<std::string> lines;
  for (const auto& name : FindFiles(FirmwareFolder, "605.01??.??" "-*-EK-1.bin")) {
    const std::string line = name.substr(0, 11);
    if (std::find(lines.begin(), lines.end(), line) == lines.end())
      lines.push_back(line);
  }
  int error = 0;
  for (const auto& line : lines) {
    const std::string file = FindLatestFile(FirmwareFolder + line + "-*-EK-1.bin");
    if (file.empty())
      continue;
    std::string bytes;
    if (!ReadImageFile(file, bytes)) {
      error = 7;
      continue;
    }
    if (const int r = Downloader->LoadFirmwareImage(AsBytes(bytes)); r != 0) {
      error = MapDownloadResult(r);
      continue;
    }
    std::string version;
    bool newer = false;
    bool differs = false;
    if (!Downloader->ComparePackageFirmware(version, newer, differs))
      continue;
    updateVersion = version;
    if (newer) {
      state = 0;
      if (differs)
        SettingsTransferPending = true;
      if (HasOsCommand) {
        Mode = umBootloader;
      } else {
        DeviceConfigurationKnown = LookUpConfigurationNumber();
        Mode = DeviceConfigurationKnown && SettingsTransferPending ? umFactoryData : umPlain;
      }
      SelectBootloaderImage(VersionText);
    } else {
      state = 1;
    }
    break;
  }
  if (error != 0) {
    ShowDownloadError(error, false);
    return false;
  }
  return true;
}

bool TDownloadStarterVX5::CheckLoadedFile(const std::string& path, std::string& deviceFirmware,
                                          std::string& fileVersion, bool& downgrade)
{
  deviceFirmware.clear();
  fileVersion.clear();
  downgrade = false;
  const std::string acceptedXdc = XdcFile;
  ResetCheck();
  ReadIdentity();
  const std::string ext = Extension(path);
  int status = 0;
  eUpdateMode defaultMode = umBootloader;
  bool loaded = false;

  if (ext == ".xdc") {
    // Execute transmits the configuration file that CheckFile accepted, and no other.
    if (acceptedXdc.empty() || acceptedXdc != path) {
      Message(eMessageKind::Error, platform::LoadString(12060));
      return false;
    }
    XdcFile = acceptedXdc;
    return true;
  }

  // A package stays open until every question about it is answered: nothing of it is written
  // before.
  std::unique_ptr<CPackageArchive> package;
  if (ext == ".bix") {
    NewPackageArchive(package);
    CPackageArchive& archive = *package;
    std::array<std::string, 3> info;
    std::string deviceText;
    int packageStatus = 2;
    std::string refusal;  // why the package's files cannot be taken, already in words
    std::string unusable;  // why the package cannot be read at all, or holds no firmware
    if (!OpenPackage(archive, path)) {
      // The archive's own reason (libzip's among them) goes to the error output; the box says
      // it in the program's words.
      std::fprintf(stderr, "Firmware package %s refused: %s\n", path.c_str(), archive.Error().c_str());
      unusable = archive.ErrorText().empty() ? platform::LoadString(kTextPackageUnreadable) : archive.ErrorText();
    } else {
      std::vector<uint8_t> image;
      packageStatus = 2;
      if (ExtractFirstImage(archive, image))
        packageStatus = Downloader->LoadFirmwareImage(image) != 0 ? 7 : 0;
      else
        unusable = platform::LoadString(kTextPackageWithoutImage);
      // The boot-loader image is read from its own bytes only, so none of the
      // firmware image's records can end up in it.
      std::vector<uint8_t> boot;
      if (ExtractSecondImage(archive, boot)) {
        if (Downloader->LoadBootloaderImage(boot) != 0 && packageStatus == 0)
          packageStatus = 7;
        Downloader->SetBootloaderFolder(BlInjectorFolder);
      } else {
        SelectBootloaderImage(VersionText);
      }
      if (packageStatus == 0) {
        bool older = false;
        bool needed = false;
        Downloader->CheckUpdateNeeded(older, needed);
        DeviceConfigurationKnown = LookUpConfigurationNumber();
        std::vector<std::string> entries;
        const bool signedInfo = ReadPackageInfo(archive, entries, info);
        std::string firmwareText;
        Downloader->GetFirmwareTexts(deviceText, firmwareText);
        // Nothing of a package leaves it before its key and its fit to the drive are checked.
        // A wrong key says so: the requirements it carries are not to be trusted.
        if (!HasPackageKey(archive))
          unusable = platform::LoadString(kTextPackageKeyWrong);
        if (!unusable.empty() || !IsPackageCompatible(archive, deviceText))
          packageStatus = 1;
        else if (signedInfo)
          refusal = PlanPackageFiles(entries);
      }
    }
    if (!refusal.empty()) {
      Message(eMessageKind::Error, platform::LoadString(12060) + "\n\n" + refusal);
      DeviceConfigFile.clear();
      PackageConfigFiles.clear();
      PackageFiles.clear();
      status = 1;
    } else if (packageStatus != 0) {
      // One box that says why: the package's own refusal or what is wrong with its image,
      // never a second one with only the download error.
      std::string message = platform::LoadString(12060);
      if (!unusable.empty())
        message += "\n\n" + unusable;
      else if (packageStatus != 1)
        message += "\n\n" + GetDownloadErrorText(packageStatus, false, "", "");
      if (unusable.empty() && !info[0].empty()) {
        message += "\n\n" + platform::LoadString(12026) + " " + info[0] + "\n" + platform::LoadString(12028) + " " +
                   info[1] + "\n" + platform::LoadString(12029) + " " + info[2] + "\n\n" +
                   platform::LoadString(12027) + " " + deviceText;
      }
      Message(eMessageKind::Error, message);
      status = 1;
    }
  } else {
    if (!Exists(path)) {
      Message(eMessageKind::Error, platform::LoadString(12060));
      return false;
    }
    std::string bytes;
    if (!ReadImageFile(path, bytes)) {
      // Unreadable, or larger than any image: no valid file for the drive.
      ShowDownloadError(7, false);
      return false;
    }
    if (ext == ".bin") {
      status = Downloader->LoadFirmwareImage(AsBytes(bytes)) != 0 ? 7 : 0;
      if (status == 0)
        SelectBootloaderImage(VersionText);
    } else {
      status = Downloader->LoadFirmwareHexFile(AsBytes(bytes)) != 0 ? 7 : 0;
      defaultMode = umPlain;
    }
  }

  if (status == 0) {
    loaded = true;
    bool older = false;
    bool needed = false;
    const int d = MapDownloadResult(Downloader->CheckUpdateNeeded(older, needed));
    if (d == 8) {
      if (!MakerMode) {
        status = 8;
      } else if (Message(eMessageKind::ConfirmYesNo,
                         platform::LoadString(12043) + "\n\n" + platform::LoadString(12019))) {
        needed = true;
      } else {
        status = 1;
      }
    } else if (d == 5) {
      if (!MakerMode) {
        status = 5;
      } else {
        const std::string text = UnsupportedInterfaceText(Downloader->GetBootloaderInterfaces());
        if (Message(eMessageKind::CancelIgnore, text))
          needed = true;
        else
          status = 1;
      }
    } else if (d != 0) {
      status = d;
    }
    if (status == 0) {
      if (older) {
        if (Message(eMessageKind::ConfirmYesNo, platform::LoadString(12018)))
          downgrade = true;
        else
          status = 1;
      }
      if (needed)
        SettingsTransferPending = true;
    }
    // Every question about the package is answered: only now do its files reach the folder.
    if (status == 0 && package) {
      if (const std::string why = InstallPackageFiles(*package); !why.empty()) {
        Message(eMessageKind::Error, platform::LoadString(12060) + "\n\n" + why);
        status = 1;
      }
    }
    if (status == 0) {
      if (!DeviceConfigFile.empty() || !PackageConfigFiles.empty()) {
        Mode = HasOsCommand ? umBootloaderConfig : umPackageConfig;
      } else if (HasOsCommand) {
        Mode = defaultMode;
      } else {
        DeviceConfigurationKnown = LookUpConfigurationNumber();
        Mode = DeviceConfigurationKnown && SettingsTransferPending ? umFactoryData : umPlain;
      }
    }
  }
  if (loaded)
    Downloader->GetFirmwareTexts(deviceFirmware, fileVersion);
  if (status == 0)
    return true;
  // A refused package leaves no configuration behind to be sent.
  DeviceConfigFile.clear();
  PackageConfigFiles.clear();
  PackageFiles.clear();
  if (status != 1)
    ShowDownloadError(status, false);
  return false;
}

namespace {

std::string NotExtractedText(const std::string& why)
{
  std::string text = platform::LoadString(kTextPackageNotExtracted);
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, why);
  return text;
}

}  // namespace

std::string TDownloadStarterVX5::PlanPackageFiles(const std::vector<std::string>& entries)
{
  PackageFiles.clear();
  std::vector<std::string> files;
  for (const auto& entry : entries) {
    const std::string entryExt = Extension(entry);
    if (entryExt != ".xdc" && entryExt != ".xdd")
      continue;
    if (IsFactoryFileName(entry)) {
      std::string text = platform::LoadString(kTextPackageHasFactoryFile);
      if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, entry);
      return text;
    }
    files.push_back(entry);
  }
  // Every file is checked before the first is written: a refused package leaves nothing behind.
  for (const auto& entry : files)
    if (const std::string why = FindExtractObstacle(entry, UserEdsFolder); !why.empty())
      return NotExtractedText(why);
  const std::string name = FormatConfigurationName();
  for (const auto& entry : files) {
    if (Extension(entry) != ".xdc")
      continue;
    if (DeviceConfigurationKnown && entry.find(name) != std::string::npos)
      DeviceConfigFile = entry;
    else
      PackageConfigFiles.push_back(entry);
  }
  PackageFiles = std::move(files);
  return {};
}

std::string TDownloadStarterVX5::InstallPackageFiles(const CPackageArchive& archive)
{
  const std::vector<std::string> files = std::move(PackageFiles);
  PackageFiles.clear();
  if (files.empty())
    return {};
  const auto refused = [this](const std::string& why) {
    DeviceConfigFile.clear();
    PackageConfigFiles.clear();
    return why;
  };
  // The folder may have changed while the questions were open.
  for (const auto& entry : files)
    if (const std::string why = FindExtractObstacle(entry, UserEdsFolder); !why.empty())
      return refused(NotExtractedText(why));
  try {
    // Only a package written whole reaches the folder; a user's own file of the same name is
    // replaced only when the user says so.
    InstallPackageEntries(archive, files, UserEdsFolder, [this](const std::string& entry) {
      std::string text = platform::LoadString(kTextReplaceUserFile);
      if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, entry);
      return !Message(eMessageKind::ConfirmYesNo, text);
    });
  } catch (const std::exception& e) {
    // A disk that refuses, or the folder changed meanwhile: the package is not taken.
    return refused(NotExtractedText(e.what()));
  }
  return {};
}

// ---- execution ----

void TDownloadStarterVX5::ClosingCaption() { Downloader->ProgressCaptionHandler(platform::LoadString(12031)); }

void TDownloadStarterVX5::DownloadStep(int& status)
{
  ReadFactoryMarker();
  int r = Downloader->EnterBootloaderMode();
  if (r == 0)
    r = Downloader->Download(SettingsTransferPending, true);
  ReconnectDevice();
  status = MapDownloadResult(r);
}

int TDownloadStarterVX5::Execute()
{
  RefusedValues.clear();
  if (!XdcFile.empty()) {
    const std::string file = XdcFile;
    XdcFile.clear();
    if (TransmitFactoryXDC(file, xdcConfiguration))
      return 0;
    Message(eMessageKind::Error, WithRefusedValues(GetDownloadErrorText(2, false, "", "")));
    return 2;
  }
  if (DataOption >= 0)
    SettingsTransferPending = DataOption != 0;
  if (FactoryDataOption == 0) {
    if (Mode == umFactoryData)
      Mode = umPlain;
    else if (Mode == umBootloaderConfig)
      Mode = umBootloader;
  }
  FactoryRestored = false;
  int status = 0;
  switch (Mode) {
    case umPlain:
      DownloadStep(status);
      break;
    case umFactoryData:
      status = SaveFactoryData();
      if (status == 0)
        DownloadStep(status);
      if (status == 0) {
        ClosingCaption();
        status = TransmitFactoryFile();
      }
      break;
    case umPackageConfig: {
      bool factorySaved = false;
      status = PrepareDeviceConfiguration(factorySaved);
      if (status == 0)
        DownloadStep(status);
      if (status == 0) {
        ClosingCaption();
        status = TransmitPackageConfiguration(factorySaved);
      }
      break;
    }
    case umBootloader:
      status = BlModeDownload(false);
      break;
    case umBootloaderConfig:
      status = BlModeDownload(true);
      break;
    default:
      status = 6;
  }
  if (status >= 2) {
    ShowDownloadError(status, true);
    return status;
  }
  if (status == 1)
    return 1;
  // The factory file has served its purpose only when this run wrote it back: after a plain or
  // boot-loader update a file left by an earlier one is still the drive's only copy.
  if (FactoryRestored && Exists(FactoryFile))
    Remove(FactoryFile);
  return 0;
}

int TDownloadStarterVX5::BlModeDownload(bool withPackageConfiguration)
{
  SettingsTransferPending = false;
  bool proceed = false;
  int r = Downloader->EnterBootloaderMode();
  bool secondPass = false;
  if (r == 0) {
    r = Downloader->Download(false, true);
    if (r == 1) {
      SettingsTransferPending = true;
      secondPass = true;
    } else if (r == 0) {
      bool older = false;
      bool needed = false;
      r = Downloader->CheckUpdateNeeded(older, needed);
      SettingsTransferPending = needed;
      secondPass = MapDownloadResult(r) == 0 && SettingsTransferPending;
    }
  }
  if (secondPass) {
    r = Downloader->EnterBootloaderMode();
    if (r == 0)
      r = Downloader->Download(true, true);
    if (r == 0) {
      proceed = LookUpConfigurationNumber();
      r = 0;
    }
  }
  if (const int status = MapDownloadResult(r); status != 0)
    return status;
  ReconnectDevice();
  LoadDeviceDescription();
  if (!proceed)
    return 0;
  ClosingCaption();
  int status = TransmitFactoryFile();
  if (status == 0)
    return 0;
  if (!withPackageConfiguration)
    return status;
  status = TransmitPackageConfiguration(false);
  if (status != 0)
    return status;
  Message(eMessageKind::Information, platform::LoadString(12025));
  return 0;
}

bool TDownloadStarterVX5::FactoryAccess(bool open)
{
  uint32_t abort = 0;
  return Prot()->SetObj(NodeNumber, 0x2410, 1, open ? Downloader->GetAccessCodes().FactoryAccessCode : 0, 4, &abort) ==
         0;
}

void TDownloadStarterVX5::ReadFactoryMarker()
{
  TDownloaderVX5::CHiddenHistory hidden(*Downloader);
  FactoryAccess(true);
  try {
    FactoryMarker = static_cast<uint32_t>(ObjDictn->GetObjectByRef(kMarkerRef));
  } catch (const EObjError&) {
    // A drive without the value keeps nothing to restore.
  }
  FactoryAccess(false);
}

eMarkerRestore TDownloadStarterVX5::RestoreFactoryMarker()
{
  if (FactoryMarker == 0)
    return eMarkerRestore::Restored;
  TDownloaderVX5::CHiddenHistory hidden(*Downloader);
  struct SUnlock {
    IDevice* Device;
    ~SUnlock() { Device->LockModified(false); }
  } unlock{Device};
  Device->LockModified(true);
  // The value is the program memory's key: a drive that keeps the new firmware's leaves the
  // memory open, which the user has to know.
  bool back = false;
  try {
    ObjDictn->SetObjectByRef(kMarkerRef, FactoryMarker);
    back = true;
  } catch (const EObjError&) {
  }
  FactoryMarker = 0;
  // The settings written back live in the working values only until this store: a restart
  // without it brings the drive up on the new firmware's defaults.
  bool stored = false;
  try {
    stored = ObjDictn->StoreParameters(0);
  } catch (const EObjError&) {
  }
  if (!stored)
    return back ? eMarkerRestore::NotStored : eMarkerRestore::NeitherTaken;
  // The stored values take effect with the restart; a drive that does not come back has not
  // shown that it runs with them.
  if (Downloader->RestartDrive(2, 0) != 0)
    return eMarkerRestore::DriveAway;
  return back ? eMarkerRestore::Restored : eMarkerRestore::NotTaken;
}

bool TDownloadStarterVX5::GetEsiFileName(std::string& name)
{
  name.clear();
  const std::string text = ObjDictn->GetObjectTextByRef(kNameRef);
  if (text.size() < 3 || text.substr(text.size() - 2) != "ET")
    return false;
  const auto a = static_cast<int32_t>(ObjDictn->GetObjectByRef(kProductRef));
  const auto b = static_cast<int32_t>(ObjDictn->GetObjectByRef(kRevisionRef));
  name = "*_" + LastChars("000000" + std::to_string(a), 6) + "_" + LastChars("00" + std::to_string(b), 2) + ".xml";
  return true;
}

int TDownloadStarterVX5::UploadToStream(int kind, int address, int length, std::ostream& stream)
{
  int r = Downloader->EnterBootloaderMode();
  if (r == 0) {
    std::vector<std::string> lines;
    r = Downloader->UploadFirmware(kind, address, length, lines);
    if (r == 0)
      for (const auto& line : lines)
        stream << line << "\r\n";
  }
  return MapDownloadResult(r);
}

// ---- factory configuration ----

bool TDownloadStarterVX5::HasFactoryDataFile()
{
  uint32_t serial = 0;
  uint32_t abort = 0;
  if (Prot()->GetObj(NodeNumber, 0x1018, 4, &serial, &abort) != 0)
    return false;
  return Exists(UserEdsFolder + std::to_string(serial) + "_Fact.xdc");
}

bool TDownloadStarterVX5::TransmitFactoryXDC(const std::string& file, eXdcMode mode)
{
  RefusedValues.clear();
  std::vector<std::string> refused;
  const auto refuse = [&refused](const std::string& name) {
    if (std::find(refused.begin(), refused.end(), name) == refused.end())
      refused.push_back(name);
  };
  // A factory file that cannot be loaded now (a transient error) stays: it
  // may be the only copy of the drive's factory data.
  if (!ObjDictn->LoadDescription(file))
    return false;
  if (!ObjDictn->UploadAll(true))
    return false;
  // The factory access code stays out of the history.
  TDownloaderVX5::CHiddenHistory hidden(*Downloader);
  uint32_t abort = 0;
  if (Prot()->SetObj(NodeNumber, 0x2410, 1, Downloader->GetAccessCodes().FactoryAccessCode, 4, &abort) != 0) {
    FactoryAccess(false);
    return false;
  }
  Downloader->LogMessageHandler("Transmit factory settings");
  if (mode == xdcFactoryRestore) {
    // A value the drive refuses was found all the same: it is named, and the transfer fails.
    bool found = false;
    for (SObjEntry* entry : ObjDictn->GetObjects()) {
      if (entry->Index < 0x2001 || (entry->ObjFlags & 0x10000) == 0)
        continue;
      found = true;
      try {
        if (entry->DataType == eObjDataTypeVisibleString) {
          if (!platform::SameTextAscii(entry->ValueText, entry->NewValueText))
            ObjDictn->SetObjectText(entry->Index, entry->SubIndex, entry->NewValueText);
        } else if (entry->Value != entry->NewValue) {
          ObjDictn->SetObject(entry->Index, entry->SubIndex, entry->Size, entry->NewValue);
        }
      } catch (const EObjError&) {
        refuse(ObjectName(*entry));
      }
    }
    if (!found)
      Message(eMessageKind::Warning, platform::LoadString(12054));
  } else if (mode == xdcFactoryWrite) {
    for (SObjEntry* entry : ObjDictn->GetObjects()) {
      if ((entry->Access & eObjAccessWrite) == 0 || (entry->ObjFlags & 1) == 0)
        continue;
      try {
        ObjDictn->SetObject(entry->Index, entry->SubIndex, entry->Size, entry->NewValue);
      } catch (const EObjError&) {
        refuse(ObjectName(*entry));
      }
    }
  }
  for (const std::string& name : DownloadPendingValues())
    refuse(name);
  // What the drive refused is not stored as if it were its configuration.
  if (!refused.empty()) {
    RefusedValues = JoinRefused(refused);
    FactoryAccess(false);
    return false;
  }
  Downloader->LogMessageHandler("Save factory settings");
  if (!ObjDictn->StoreParameters(0)) {
    FactoryAccess(false);
    return false;
  }
  Prot()->SetObjTimeout(5000);
  abort = 0;
  const bool ok = Prot()->SetObj(NodeNumber, 0x1010, 7, kSaveSignature, 4, &abort) == 0;
  Prot()->SetObjTimeout(0);
  // A drive left open for factory writes is not done: the transfer is said to have failed.
  const bool closed = FactoryAccess(false);
  return ok && closed;
}

std::vector<std::string> TDownloadStarterVX5::DownloadPendingValues()
{
  // One object at a time, so that each refusal has its name; a PDO mapping goes whole, as the
  // dictionary writes it with its communication object.
  std::vector<std::string> refused;
  for (SObjEntry* entry : ObjDictn->GetObjects()) {
    // The store and restore objects take commands: what a file holds of them is what they read
    // (the drive's abilities), never a value to write back.
    if (entry == nullptr || entry->Index == 0x1010 || entry->Index == 0x1011)
      continue;
    const bool mapping = (entry->Index >= 0x1600 && entry->Index <= 0x160F) || (entry->Index >= 0x1A00 && entry->Index <= 0x1A0F);
    if (mapping) {
      if (!ObjDictn->DownloadObjects({entry}, true, false))
        refused.push_back("0x" + ToHexStr(entry->Index, 4));
      continue;
    }
    if (!ObjDictn->DownloadObjects({entry}, false, false))
      refused.push_back(ObjectName(*entry));
    for (SObjEntry* sub : entry->SubEntries)
      if (sub != nullptr && !ObjDictn->DownloadObjects({sub}, false, false))
        refused.push_back(ObjectName(*sub));
  }
  return refused;
}

bool TDownloadStarterVX5::StoreDefaultSettings(const std::string& file, const std::string& templateFile)
{
  TDownloaderVX5::CHiddenHistory hidden(*Downloader);
  Downloader->LogMessageHandler("Store default settings to file");
  if (!templateFile.empty() && !ObjDictn->LoadDescription(templateFile))
    return false;
  if (ObjDictn->UploadAll(true)) {
    if (!templateFile.empty()) {
      for (SObjEntry* entry : ObjDictn->GetObjects()) {
        if ((entry->Access & eObjAccessWrite) != 0 && (entry->ObjFlags & 1) != 0)
          continue;
        if (entry->DataType == eObjDataTypeVisibleString)
          entry->ValueText = entry->NewValueText;
        else
          entry->Value = entry->NewValue;
      }
    }
    ObjDictn->WriteXdc(file);
  }
  return Exists(file) && ObjDictn->LoadDescription(file);
}

int TDownloadStarterVX5::SaveFactoryData()
{
  if (Exists(FactoryFile))
    return 0;
  Device->LockModified(true);
  // A drive that refused the restore still holds the user's settings: they never become the
  // factory file.
  const bool restored = ObjDictn->RestoreParameters(0);
  Device->LockModified(false);
  if (!restored || Downloader->RestartDrive(2, 0) != 0)
    return 14;
  return StoreDefaultSettings(FactoryFile, {}) ? 0 : 14;
}

int TDownloadStarterVX5::PrepareDeviceConfiguration(bool& factorySaved)
{
  factorySaved = false;
  const std::string name = FormatConfigurationName();
  if (DeviceConfigFile.size() >= 12 && DeviceConfigFile.compare(0, 11, name) == 0) {
    if (Exists(FactoryFile)) {
      factorySaved = true;
      return 0;
    }
    const std::string path = UserEdsFolder + DeviceConfigFile;
    if (!Exists(path)) {
      ConfigurationFileName = path;
      return 13;
    }
    Device->LockModified(true);
    const bool restored = ObjDictn->RestoreParameters(0);
    Device->LockModified(false);
    if (!restored || Downloader->RestartDrive(2, 0) != 0)
      return 14;
    if (!StoreDefaultSettings(FactoryFile, path))
      return 14;
    factorySaved = true;
    return 0;
  }
  if (DeviceConfigurationKnown) {
    ConfigurationFileName = name;
    return 17;
  }
  return 0;
}

int TDownloadStarterVX5::TransmitPackageConfiguration(bool factorySaved)
{
  if (factorySaved) {
    if (!Exists(FactoryFile)) {
      ConfigurationFileName = FactoryFile;
      return 13;
    }
    if (!TransmitFactoryXDC(FactoryFile, xdcFactoryWrite))
      return 16;
    FactoryRestored = true;
  } else {
    const std::string path = UserEdsFolder + DeviceConfigFile;
    if (!DeviceConfigFile.empty() && Exists(path)) {
      if (!TransmitFactoryXDC(path, xdcConfiguration))
        return 16;
    } else {
      const std::string name = FormatConfigurationName();
      const bool any = std::any_of(PackageConfigFiles.begin(), PackageConfigFiles.end(), [&](const std::string& e) {
        return e.size() >= 12 && e.compare(0, 11, name) == 0;
      });
      if (!any && DeviceConfigurationKnown)
        return 18;
    }
  }
  for (const auto& entry : PackageConfigFiles)
    if (!TransmitFactoryXDC(UserEdsFolder + entry, xdcConfiguration))
      return 16;
  return 0;
}

int TDownloadStarterVX5::TransmitFactoryFile()
{
  if (!Exists(FactoryFile))
    return 15;
  TDownloaderVX5::CHiddenHistory hidden(*Downloader);
  bool ok = TransmitFactoryXDC(FactoryFile, xdcFactoryRestore);
  if (ok) {
    const std::string version = ObjDictn->GetObjectTextByRef(kVersionRef);
    const std::string file = DcfFolder + SanitizeFileNamePart(version) + ".xdc";
    if (Exists(file))
      ok = TransmitFactoryXDC(file, xdcConfiguration);
  }
  FactoryRestored = FactoryRestored || ok;
  return ok ? 0 : 16;
}

bool TDownloadStarterVX5::RestoreFactoryData()
{
  // The file goes only once the drive has taken and stored every value of it.
  RefusedValues.clear();
  if (TransmitFactoryFile() != 0) {
    Message(eMessageKind::Error, WithRefusedValues(platform::LoadString(12057)));
    return false;
  }
  Remove(FactoryFile);
  return true;
}

}  // namespace firmware
