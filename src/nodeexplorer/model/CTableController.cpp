#include "CTableController.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "PlainFile.h"
#include "Settings.h"
#include "StrEquals.h"
#include "TextUtil.h"

namespace {

int32_t StrictInt(const std::string& text)
{
  int32_t v = 0;
  if (!platform::TryStrToInt(text, v))
    throw std::invalid_argument("'" + text + "' is not a valid integer value");
  return v;
}

int32_t IntOrZero(const std::string& text)
{
  int32_t v = 0;
  return platform::TryStrToInt(text, v) ? v : 0;
}

}  // namespace

std::vector<std::string> ReadTextLines(const std::string& fileName)
{
  // The controller catalogue is a few hundred lines; a file far larger, or a pipe in its place,
  // is no catalogue and is not waited on.
  constexpr uint64_t kMaxBytes = 4u << 20;
  std::string bytes;
  std::string error;
  if (!platform::ReadPlainFile(fileName, kMaxBytes, bytes, error))
    throw std::runtime_error(fileName + ": " + error);
  std::string text;
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
    text = bytes.substr(3);
  else if (bytes.rfind("\xFF\xFE", 0) == 0)
    text = platform::Utf16LeToUtf8(std::string_view(bytes).substr(2));
  else if (bytes.rfind("\xFE\xFF", 0) == 0) {
    std::string le = bytes.substr(2);
    for (size_t i = 0; i + 1 < le.size(); i += 2)
      std::swap(le[i], le[i + 1]);
    text = platform::Utf16LeToUtf8(le);
  } else
    text = platform::IsValidUtf8(bytes) ? bytes : platform::Cp1252ToUtf8(bytes);

  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(cur));
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else
      cur += c;
  }
  if (!cur.empty())
    lines.push_back(std::move(cur));
  return lines;
}

int CTableController::FindRow(const std::string& key) const
{
  for (size_t i = 0; i < Rows.size(); ++i) {
    const std::string& pattern = Rows[i].Name;
    if (StrEquals(pattern, key, false))
      return static_cast<int>(i);
    const size_t star = pattern.find('*');
    if (star != std::string::npos && key.compare(0, star, pattern, 0, star) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

int CTableController::GetRow(const std::string& key, SProductRow& row) const
{
  const int index = FindRow(key);
  if (index >= 0)
    row = Rows[static_cast<size_t>(index)];
  return index;
}

TTableControllerCsv::TTableControllerCsv()
{
  std::map<std::string, std::string> aliases;
  std::string file;
  try {
    std::vector<hlp::settings::SAdditionalDevice> devices;
    hlp::settings::GetAdditionalDevices(devices);
    for (const auto& d : devices)
      aliases.emplace(d.Name, d.Device);
    file = hlp::settings::GetPaths()->Machine.Database + "MotionControllers.tab";
  } catch (...) {
    return;
  }
  Load(file, aliases);
}

TTableControllerCsv::TTableControllerCsv(const std::string& fileName,
                                         const std::map<std::string, std::string>& aliases)
{
  Load(fileName, aliases);
}

void TTableControllerCsv::Load(const std::string& fileName, const std::map<std::string, std::string>& aliases)
{
  std::vector<std::string> lines;
  try {
    lines = ReadTextLines(fileName);
  } catch (...) {
    return;  // no catalogue: every lookup answers "unknown"
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> f;
    try {
      f = SplitCommaText(lines[i]);
    } catch (...) {
      return;
    }
    if (f.size() < 9)
      continue;
    SProductRow row;
    try {
      row.Name = f[0];
      row.Profile = StrictInt(f[1]);
      row.Controller = f[2];
      row.Number3 = StrictInt(f[3]);
      row.Number4 = StrictInt(f[4]);
      row.Flag5 = IntOrZero(f[5]) != 0;
      row.Picture = StrictInt(f[6]);
      row.Default1 = IntOrZero(f[7]);
      row.Default2 = IntOrZero(f[8]);
      row.Default3 = f.size() >= 10 ? IntOrZero(f[9]) : 0;
      if (f.size() >= 12) {
        row.CanProtocol = f[10];
        row.SerialProtocol = f[11];
      }
    } catch (...) {
      continue;  // a malformed line is skipped with its aliases
    }
    Rows.push_back(row);
    for (const auto& [alias, device] : aliases) {
      if (device == row.Name) {
        SProductRow copy = row;
        copy.Name = alias;
        Rows.push_back(std::move(copy));
      }
    }
  }
}

int LookUpProduct(const CTableController& table, const std::string& deviceName, SProductRow& row)
{
  if (table.GetRow(deviceName, row) < 0)
    return 2;
  if (row.Profile != 301)
    return 2;
  if (row.Name.find(" ET") != std::string::npos) {
    row.Variant = true;
    return 1;
  }
  const size_t star = row.Name.find('*');
  if (row.CanProtocol.empty() || row.SerialProtocol.empty() || row.Name.empty() || star == std::string::npos ||
      deviceName.size() < 2)
    return 1;
  const size_t rs = deviceName.find("RS");
  const size_t co = deviceName.find("CO");
  if (rs != std::string::npos) {
    if (rs > star && co == std::string::npos)
      row.CanProtocol.clear();
  } else if (co != std::string::npos && co > star) {
    row.SerialProtocol.clear();
  }
  return 1;
}

int LookUpProduct(const std::string& deviceName, SProductRow& row)
{
  TTableControllerCsv table;
  return LookUpProduct(table, deviceName, row);
}
