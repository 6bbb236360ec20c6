#include "DescriptionFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "AtomicFile.h"
#include "CObjectList.h"
#include "IObjDictn.h"
#include "ISys.h"
#include "Settings.h"
#include "TSettingsData.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTextConfigKeptAside = 18202;
constexpr int kTextConfigNotKept = 18203;

// The firmware text comes from the drive: only letters, digits, '.', '_' and '-' reach a file
// name, anything else (a path separator above all) becomes '_'.
std::string SanitisedFirmware(const std::string& firmware)
{
  std::string out = firmware;
  for (char& c : out) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
                       c == '_' || c == '-';
    if (!plain)
      c = '_';
  }
  return out;
}

}  // namespace

std::string DescriptionFileName(const std::string& drivesFirmware)
{
  const std::string firmware = SanitisedFirmware(drivesFirmware);
  if (firmware.size() < 7)
    return {};
  // Drives report "0150001-0100" as well as "01500010100": one dash either way.
  const std::string rest = firmware.substr(7);
  return "605." + firmware.substr(0, 7) + (rest.rfind('-', 0) == 0 ? "" : "-") + rest + ".xdd";
}

namespace {

// The exact name, else the first file (by name) that begins with "605." and the seven characters.
std::string FindDescription(const std::string& folder, const std::string& exact, const std::string& prefix)
{
  if (folder.empty())
    return {};
  std::error_code error;
  if (fs::is_regular_file(fs::path(folder) / exact, error))
    return (fs::path(folder) / exact).string();
  std::vector<std::string> candidates;
  for (const auto& item : fs::directory_iterator(folder, error)) {
    const std::string name = item.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".xdd")
      candidates.push_back(item.path().string());
  }
  std::sort(candidates.begin(), candidates.end());
  return candidates.empty() ? std::string() : candidates.front();
}

}  // namespace

bool LoadDriveDescription(IObjDictn& dictn, const std::string& configFile, const std::string& firmware)
{
  std::error_code error;
  if (!configFile.empty() && fs::is_regular_file(configFile, error) && dictn.LoadDescription(configFile))
    return true;
  const std::string exact = DescriptionFileName(firmware);
  if (exact.empty())
    return false;
  const std::string prefix = "605." + SanitisedFirmware(firmware).substr(0, 7);
  const hlp::settings::TSettingsPaths* paths = hlp::settings::GetPaths();
  for (const std::string& folder : {paths->User.Eds, paths->DeviceDescription}) {
    const std::string file = FindDescription(folder, exact, prefix);
    if (!file.empty())
      return dictn.LoadDescription(file);
  }
  return false;
}

bool LoadDriveDescription(IObjDictn& dictn, const std::string& configFile, const std::string& firmware,
                          const ISys& sys, const TChooseDescription& choose)
{
  std::error_code error;
  if (!configFile.empty() && fs::symlink_status(configFile, error).type() != fs::file_type::not_found) {
    if (fs::is_regular_file(configFile, error) && dictn.LoadDescription(configFile))
      return true;
  }
  // Only a file that is itself unreadable is moved; the dictionary may have refused for its own
  // reasons.
  CObjectList probe;
  if (!configFile.empty() && fs::symlink_status(configFile, error).type() != fs::file_type::not_found &&
      !probe.Load(configFile)) {
    // The description of the firmware takes its place, and an offline save would write that
    // one's values over the drive's stored configuration.
    const std::string aside = platform::MoveAside(configFile);
    std::string text = sys.LoadText(aside.empty() ? kTextConfigNotKept : kTextConfigKeptAside);
    size_t from = 0;
    for (const std::string& value : {configFile, fs::path(aside).filename().string()}) {
      const size_t at = text.find("%s", from);
      if (at == std::string::npos)
        break;
      text.replace(at, 2, value);
      from = at + value.size();
    }
    sys.ShowMessage(text, eMsgError, eMsgOk);
  }
  if (LoadDriveDescription(dictn, "", firmware))
    return true;
  if (firmware.empty())
    return false;
  // The firmware text comes from the drive: put in as it is, never used as a format.
  std::string text = sys.LoadText(3012);
  const size_t at = text.find("%s");
  if (at != std::string::npos)
    text.replace(at, 2, firmware);
  if (!sys.ShowMessage(text, eMsgWarning, eMsgYesNo) || !choose)
    return false;
  const std::string file = choose(DescriptionFileName(firmware));
  return !file.empty() && dictn.LoadDescription(file);
}
