#include "Downloadstarter.h"

#include <algorithm>
#include <filesystem>

#include "CObjDictn.h"
#include "Downloaderbasis.h"
#include "Hlpstr.h"
#include "IDevice.h"
#include "IPort.h"
#include "ISys.h"
#include "Settings.h"
#include "StringTable.h"
#include "TextUtil.h"

namespace firmware {

namespace {

namespace fs = std::filesystem;

std::string WithSeparator(std::string folder)
{
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
    folder += '/';
  return folder;
}

// The first "%s" of a string-table text replaced; the rest stays as it is.
std::string FormatOne(std::string text, const std::string& value)
{
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, value);
  return text;
}

bool IsFile(const std::string& path)
{
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

constexpr int kTextUnsupportedInterface = 12046;
constexpr int kTextNoUpdateInterface = 15504;

struct SStatusText {
  int Status;
  int TextId;
  bool Hint;
};
constexpr SStatusText kStatusTexts[] = {
    {2, 12040, true},   {3, 12042, true},   {4, 12041, true},   {5, 12046, true},   {6, 12050, true},
    {7, 12048, true},   {8, 12043, true},   {9, 12045, true},   {10, 12047, true},  {11, 12044, true},
    {13, 12052, false}, {14, 12051, false}, {15, 12055, false}, {16, 12057, true},  {17, 12053, false},
    {18, 12056, false}, {19, 12058, true},  {20, 12059, true},
};

struct SResultMap {
  int Result;
  int Status;
};
constexpr SResultMap kResultMap[] = {
    {1, 1},  {0, 0},  {-1, 2},  {-2, 4},   {-3, 3},  {-4, 6},   {-5, 8},   {-6, 9},  {-7, 5},
    {-8, 10}, {-9, 2}, {-10, 11}, {-11, 7}, {-12, 12}, {-13, 2}, {-14, 2}, {-15, 2}, {-16, 19},
};

}  // namespace

SStarterEnvironment SStarterEnvironment::FromSettings()
{
  SStarterEnvironment env;
  const auto* paths = hlp::settings::GetPaths();
  env.FirmwareFolder = WithSeparator(paths->Machine.Firmware);
  env.DcfFolder = WithSeparator(paths->Machine.Dcf);
  env.UserEdsFolder = WithSeparator(paths->User.Eds);
  // The settings read maker mode from the machine hive only.
  env.MakerMode = hlp::settings::IsTvnMode();
  try {
    env.AllowHexDownloadValue = hlp::settings::ReadInteger("Downloader", "AllowHexDownload", 0);
  } catch (const std::exception&) {
    env.AllowHexDownloadValue = 0;
  }
  return env;
}

std::string UnsupportedInterfaceText(const std::string& interfaces)
{
  // A drive that names no update interface must not read as a list with nothing in it.
  if (interfaces.empty())
    return platform::LoadString(kTextNoUpdateInterface);
  return FormatOne(platform::LoadString(kTextUnsupportedInterface), interfaces);
}

std::string GetDownloadErrorText(int status, bool withHint, const std::string& interfaces,
                                 const std::string& configurationFileName)
{
  std::string message = "Unknown Error";
  bool hint = true;
  for (const auto& entry : kStatusTexts) {
    if (entry.Status != status)
      continue;
    message = platform::LoadString(entry.TextId);
    if (status == 5)
      message = UnsupportedInterfaceText(interfaces);
    else if (status == 13 || status == 17)
      message = FormatOne(message, configurationFileName);
    hint = entry.Hint;
    break;
  }
  if (withHint && hint)
    return platform::LoadString(12023) + " " + message + "\n\n" + platform::LoadString(12024);
  return message;
}

int MapDownloadResult(int engineResult)
{
  for (const auto& entry : kResultMap)
    if (entry.Result == engineResult)
      return entry.Status;
  return 2;
}

std::string SanitizeFileNamePart(const std::string& text)
{
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
        c == '<' || c == '>' || c == '|')
      out += '_';
    else
      out += c;
  }
  // ".." or a name of dots only would leave the folder or name it.
  if (out.find_first_not_of('.') == std::string::npos)
    std::replace(out.begin(), out.end(), '.', '_');
  return out;
}

TDownloadStarter::TDownloadStarter(IDevice* device, const SStarterEnvironment& environment)
    : Device(device)
{
  NodeNumber = Device->GetNodeNumber();
  FirmwareFolder = WithSeparator(environment.FirmwareFolder);
  DcfFolder = WithSeparator(environment.DcfFolder);
  UserEdsFolder = WithSeparator(environment.UserEdsFolder);
  BlFolder = FirmwareFolder + "BL/";
  BlInjectorFolder = FirmwareFolder + "BL/Injector/";
  MakerMode = environment.MakerMode;
  AllowHexDownload = environment.AllowHexDownloadValue != 0 || MakerMode;
  if (IPort* port = Device->GetPort())
    port->Open();
  ObjDictn = std::make_unique<CObjDictn>(Device);
  LoadDeviceDescription();
}

TDownloadStarter::~TDownloadStarter() = default;

void TDownloadStarter::SetCallbacks(std::function<void(const std::string&)> progressCaption,
                                    std::function<void(int)> progressPosition,
                                    std::function<void(const std::string&)> logMessage)
{
  GetDownloader()->ProgressCaptionHandler = std::move(progressCaption);
  GetDownloader()->ProgressPositionHandler = [fn = std::move(progressPosition)](int32_t p) { fn(p); };
  GetDownloader()->LogMessageHandler = std::move(logMessage);
}

void TDownloadStarter::SetOptions(int dataOption, int factoryDataOption)
{
  DataOption = dataOption;
  FactoryDataOption = factoryDataOption;
}

std::string TDownloadStarter::GetFileFilter() { return platform::LoadString(AllowHexDownload ? 12020 : 12021); }

bool TDownloadStarter::CheckFile(const std::string& path, std::string& message)
{
  message.clear();
  XdcFile.clear();
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = path.find_last_of('.');
  const std::string ext =
      (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? std::string()
                                                                                : platform::LowerAscii(path.substr(dot));
  if (ext == ".bix") {
    message = FormatOne(platform::LoadString(12016), name);
    return true;
  }
  if (!AllowHexDownload)
    return false;
  if (ext == ".xdc") {
    message = FormatOne(platform::LoadString(12017), name);
    XdcFile = path;
    return true;
  }
  message = FormatOne(platform::LoadString(12016), name);
  return true;
}

bool TDownloadStarter::LoadDeviceDescription()
{
  const std::string f = Device->GetFirmware();
  const std::string prefix = SanitizeFileNamePart(f.substr(0, 7));
  const std::string rest = f.size() > 7 ? SanitizeFileNamePart(f.substr(7)) : std::string();
  const std::string stem = "605." + prefix + "-" + rest;
  const std::string name = stem + ".xdd";
  const std::string edsFolder = FirmwareFolder + "EDS/";
  std::string found;
  if (IsFile(edsFolder + name)) {
    found = edsFolder + name;
  } else if (IsFile(UserEdsFolder + name)) {
    found = UserEdsFolder + name;
  } else {
    std::error_code ec;
    const std::string pattern = stem + "*.xdd";
    for (fs::directory_iterator it(UserEdsFolder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string candidate = it->path().filename().string();
      if (it->is_regular_file(ec) && MatchWildcard(pattern.c_str(), candidate.c_str())) {
        found = UserEdsFolder + candidate;
        break;
      }
    }
    if (found.empty()) {
      const std::string latest = FindLatestFile(edsFolder + "605." + prefix + "-*.xdd");
      if (!latest.empty() && IsFile(latest))
        found = latest;
    }
  }
  if (found.empty())
    return false;
  return ObjDictn->LoadDescription(found);
}

void TDownloadStarter::ReconnectDevice()
{
  GetSys().Synchronize([this] { Device->Reconnect(); });
}

std::string TDownloadStarter::WithRefusedValues(const std::string& text) const
{
  if (RefusedValues.empty())
    return text;
  return text + "\n\n" + platform::LoadString(kTextRefusedValues, {RefusedValues});
}

void TDownloadStarter::ShowDownloadError(int status, bool withHint)
{
  const std::string interfaces = status == 5 ? GetDownloader()->GetBootloaderInterfaces() : std::string();
  std::string text = GetDownloadErrorText(status, withHint, interfaces, ConfigurationFileName);
  // A failed transfer of configuration data says which values the drive would not take.
  if (status == 16)
    text = WithRefusedValues(text);
  Message(eMessageKind::Error, text);
}

}  // namespace firmware
