#include "CObjectBrowser.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <thread>

#include "CObjDictn.h"
#include "CObjectList.h"
#include "IProt.h"
#include "ISys.h"
#include "SecretObjects.h"
#include "StringTable.h"

namespace {

std::string Hex(uint32_t value, int digits)
{
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, static_cast<unsigned>(value));
  return buffer;
}

// A limit or default as the status bar shows it.
std::string LimitText(const SObjEntry& entry, int64_t value)
{
  if (entry.Hex) {
    const int size = ObjDataTypeSize(entry.DataType);
    return "0x" + Hex(static_cast<uint32_t>(value), size >= 1 && size <= 4 ? 2 * size : 0);
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%" PRId64, value);
  return buffer;
}

bool SameText(std::string a, std::string b)
{
  const auto lower = [](std::string& s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c + 32);
  };
  lower(a);
  lower(b);
  return a == b;
}

// The drive holds the pending value already (the download skips such entries).
bool HoldsValue(const SObjEntry& entry, int64_t newValue, const std::string& newText)
{
  return entry.DataType == eObjDataTypeVisibleString ? SameText(entry.ValueText, newText) : entry.Value == newValue;
}

struct SPending
{
  SObjEntry* Entry;
  int64_t NewValue;
  std::string NewValueText;
};

std::string JoinNames(const std::vector<std::string>& names)
{
  std::string out;
  for (const std::string& name : names)
    out += (out.empty() ? "" : ", ") + name;
  return out;
}

std::string IdentityText(const std::optional<int64_t>& value)
{
  return value ? "0x" + Hex(static_cast<uint32_t>(*value), 8) : "-";
}

// The objects the controller's settings list counts as commands, and the CiA 402 set-points the
// family does not use.
struct SCommandObjects
{
  int First;
  int Last;
  int SubIndex;  // -1: every sub-index
};
constexpr SCommandObjects kCommandObjects[] = {
  {0x1010, 0x1011, -1},  // store parameters, restore defaults
  {0x2311, 0x2311, 4},   // digital output command
  {0x2341, 0x2341, -1},  // target voltage
  {0x2390, 0x2390, 2},   // STO reset
  {0x3000, 0x3006, -1},  // program memory and interpreter
  {0x6040, 0x6040, -1},  // controlword
  {0x6042, 0x6042, -1},  // vl target velocity
  {0x6071, 0x6071, -1},  // target torque
  {0x607A, 0x607A, -1},  // target position
  {0x60B0, 0x60B2, -1},  // position, velocity and torque offsets
  {0x60C1, 0x60C1, -1},  // interpolation data record
  {0x60FE, 0x60FE, -1},  // digital outputs
  {0x60FF, 0x60FF, -1},  // target velocity
};

const SObjRef kStatusword{0x6041, 0, eObjDataTypeUnsigned16, 0, 65535};
// Statusword bit "switched on": set in Switched On, Operation Enabled, Quick Stop Active and
// Fault Reaction Active, the states with the power stage on.
constexpr int64_t kSwSwitchedOn = 0x0002;
constexpr int kTextPowerStageOn = 16300;
constexpr int kTextStateUnread = 16301;

}  // namespace

bool IsBrowserReadable(const SObjEntry& entry) { return (entry.Access & eObjAccessRead) != 0; }

bool CanTakeNewValue(const SObjEntry& entry)
{
  return (entry.Access & eObjAccessWrite) != 0 && (entry.ObjFlags & 1) == 0;
}

bool IsBrowserListed(const SObjEntry& entry)
{
  return (entry.Flags & eObjEntryAddedAtRunTime) == 0 && (entry.ObjFlags & 2) == 0;
}

std::string DataTypeText(int32_t dataType)
{
  switch (dataType) {
    case 2: return "S8";
    case 3: return "S16";
    case 4: return "S32";
    case 5: return "U8";
    case 6: return "U16";
    case 7: return "U32";
    case 9: return "Str";
    default: return {};
  }
}

SBrowserStatus BrowserStatus(const SObjEntry* entry, bool selected, const std::string& dataTypeCaption)
{
  SBrowserStatus status;
  status.Simple = !selected;
  if (!selected || entry == nullptr || entry->DataType == eObjDataTypeNone)
    return status;
  status.Panels[0] = dataTypeCaption + ": " + DataTypeText(entry->DataType);
  if (entry->DataType == eObjDataTypeVisibleString || (entry->Access & eObjAccessWrite) == 0)
    return status;
  if (entry->LowLimit != std::numeric_limits<int64_t>::min())
    status.Panels[1] = "Min: " + LimitText(*entry, entry->LowLimit);
  if (entry->HighLimit != std::numeric_limits<int64_t>::max())
    status.Panels[2] = "Max: " + LimitText(*entry, entry->HighLimit);
  if (entry->DefaultValue != std::numeric_limits<int64_t>::min())
    status.Panels[3] = "Default: " + LimitText(*entry, entry->DefaultValue);
  return status;
}

std::vector<SBrowserRow> MakeBrowserRows(const std::vector<SObjEntry*>& entries)
{
  std::vector<SBrowserRow> rows;
  rows.reserve(entries.size());
  for (SObjEntry* entry : entries) {
    if (entry == nullptr || !IsBrowserListed(*entry))
      continue;
    SBrowserRow row;
    row.Entry = entry;
    if (entry->SubIndex == 0) {
      row.Texts[eColObject] = entry->ObjectName;
      row.Texts[eColIndex] = Hex(static_cast<uint32_t>(entry->Index), 4);
    }
    row.Texts[eColSubIndex] = Hex(static_cast<uint32_t>(entry->SubIndex), 2);
    row.Texts[eColParameter] = entry->Name;
    row.Texts[eColNewValue] = CanTakeNewValue(*entry) ? std::string() : "-";
    row.Texts[eColUnit] = entry->Unit;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string ValueColumnText(const SObjEntry& entry) { return IsBrowserReadable(entry) ? entry.ValueText : "-"; }

std::string NewValueColumnText(const SObjEntry& entry)
{
  if (!CanTakeNewValue(entry))
    return "-";
  if (!entry.NewValueText.empty() && IsSecretObject(entry.Index, entry.SubIndex))
    return kMaskedValue;
  return entry.NewValueText;
}

std::vector<std::pair<int, int>> UpdateBrowserRows(std::vector<SBrowserRow>& rows, bool clearValues)
{
  std::vector<std::pair<int, int>> changed;
  for (size_t i = 0; i < rows.size(); ++i) {
    SBrowserRow& row = rows[i];
    if (row.Entry == nullptr)
      continue;
    std::string value = clearValues ? std::string() : ValueColumnText(*row.Entry);
    std::string newValue = clearValues ? row.Texts[eColNewValue] : NewValueColumnText(*row.Entry);
    if (value == row.Texts[eColValue] && newValue == row.Texts[eColNewValue])
      continue;
    row.Texts[eColValue] = std::move(value);
    row.Texts[eColNewValue] = std::move(newValue);
    const int r = static_cast<int>(i);
    if (!changed.empty() && changed.back().second == r - 1)
      changed.back().second = r;
    else
      changed.emplace_back(r, r);
  }
  return changed;
}

std::vector<std::string> BrowserSearchTexts(const SBrowserRow& row)
{
  std::vector<std::string> texts(row.Texts.begin(), row.Texts.end());
  if (row.Entry != nullptr) {
    texts[0] = row.Entry->ObjectName;
    texts[1] = Hex(static_cast<uint32_t>(row.Entry->Index), 4);
  }
  return texts;
}

std::string BrowserEntryName(const SObjEntry& entry)
{
  return Hex(static_cast<uint32_t>(entry.Index), 4) + "." + Hex(static_cast<uint32_t>(entry.SubIndex), 2) + " " +
         entry.Name;
}

bool IsDriveCommandObject(int index, int subIndex)
{
  for (const SCommandObjects& c : kCommandObjects)
    if (index >= c.First && index <= c.Last && (c.SubIndex < 0 || c.SubIndex == subIndex))
      return true;
  return false;
}

CObjectBrowser::CObjectBrowser(CObjDictn& dictn, ISys& sys, TProtocol protocol)
  : Dictn(dictn), Sys(sys), Protocol(std::move(protocol))
{
  Dictn.RegisterObjectCallback(&CObjectBrowser::OnObjectWritten, this);
}

CObjectBrowser::~CObjectBrowser()
{
  StopBackgroundUpdates();
  Life.Kill();
  Dictn.UnregisterObjectCallback(&CObjectBrowser::OnObjectWritten, this);
}

void CObjectBrowser::OnObjectWritten(void* context, SObjEntry* entry)
{
  auto* self = static_cast<CObjectBrowser*>(context);
  self->ValuesStale = true;
  const std::lock_guard<std::mutex> lock(self->WrittenLock);
  if (self->Written != nullptr)
    self->Written->push_back(entry);
}

void CObjectBrowser::StartBackgroundUpdate(std::function<void()> apply)
{
  StopBackgroundUpdates();
  ValuesStale = false;
  Updates.push_back(std::async(std::launch::async, &CObjectBrowser::UploadInBackground, this, std::move(apply)));
}

bool CObjectBrowser::UploadInBackground(std::function<void()> apply)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // No value notifications from here: the dictionary's observers live on the main thread.
  if (Dictn.UploadAll(false) && !StopUpdates.load() && apply)
    Sys.Queue(Life.Token(), std::move(apply));
  return true;
}

void CObjectBrowser::StopBackgroundUpdates()
{
  StopUpdates = true;
  while (!Updates.empty()) {
    Updates.back().get();
    Updates.pop_back();
  }
  StopUpdates = false;
}

void CObjectBrowser::RunAndWait(const std::function<void()>& work)
{
  // The dictionary is the drive's: the drive stays in the project until the work has ended.
  const CWaitScope wait(Sys);
  std::future<void> done = std::async(std::launch::async, work);
  while (done.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
    Sys.Delay(5, false);
  done.get();
}

bool CObjectBrowser::RefreshValues()
{
  StopBackgroundUpdates();
  bool ok = false;
  // The observers of value notifications live on the main thread: notify from there.
  RunAndWait([&] { ok = Dictn.UploadAll(false); });
  if (ok)
    Dictn.NotifyChanged();
  return ok;
}

std::string CObjectBrowser::CheckIdentity()
{
  if (!ImportedIdentity.VendorId && !ImportedIdentity.ProductCode)
    return {};
  SDeviceIdentity drive;
  bool read = true;
  RunAndWait([&] {
    try {
      drive.VendorId = static_cast<uint32_t>(Dictn.GetObject(0x1018, 1));
      drive.ProductCode = static_cast<uint32_t>(Dictn.GetObject(0x1018, 2));
    } catch (...) {
      read = false;
    }
  });
  if (!read)
    return Sys.LoadText(3192);
  const auto differs = [](const std::optional<int64_t>& file, const std::optional<int64_t>& device) {
    return file && static_cast<uint32_t>(*file) != static_cast<uint32_t>(*device);
  };
  if (!differs(ImportedIdentity.VendorId, drive.VendorId) && !differs(ImportedIdentity.ProductCode, drive.ProductCode))
    return {};
  return platform::FillText(Sys.LoadText(3191),
                            {IdentityText(ImportedIdentity.VendorId), IdentityText(ImportedIdentity.ProductCode),
                             IdentityText(drive.VendorId), IdentityText(drive.ProductCode)});
}

std::string CObjectBrowser::CheckPowerStageOff()
{
  if (Dictn.FindObject(kStatusword.Index, kStatusword.SubIndex) == nullptr)
    return {};
  int64_t statusword = 0;
  bool read = true;
  RunAndWait([&] {
    try {
      statusword = Dictn.GetObjectByRef(kStatusword);
    } catch (...) {
      read = false;
    }
  });
  if (!read)
    return Sys.LoadText(kTextStateUnread);
  return (statusword & kSwSwitchedOn) != 0 ? Sys.LoadText(kTextPowerStageOn) : std::string();
}

SDownloadReport CObjectBrowser::Download(bool importedConfiguration)
{
  SDownloadReport report;
  StopBackgroundUpdates();
  if (importedConfiguration) {
    // A configuration goes in index order: with the power stage on, each of its values would
    // act on the motor as soon as it arrives.
    report.Message = CheckIdentity();
    if (report.Message.empty())
      report.Message = CheckPowerStageOff();
    if (!report.Message.empty()) {
      report.Refused = true;
      return report;
    }
  }
  std::vector<SPending> pending;
  {
    auto lock = Dictn.LockValues();
    for (SObjEntry* entry : Dictn.GetObjects())
      if (entry != nullptr && !entry->NewValueText.empty() && CanTakeNewValue(*entry) &&
          !HoldsValue(*entry, entry->NewValue, entry->NewValueText))
        pending.push_back({entry, entry->NewValue, entry->NewValueText});
  }
  std::vector<SObjEntry*> written;
  {
    const std::lock_guard<std::mutex> lock(WrittenLock);
    Written = &written;
  }
  RunAndWait([&] {
    std::vector<SObjEntry*> held;
    const auto hold = [&](SObjEntry* entry) {
      auto lock = Dictn.LockValues();
      if ((entry->Flags & eObjEntryNoDownload) == 0) {
        entry->Flags |= eObjEntryNoDownload;
        held.push_back(entry);
      }
    };
    // With a configuration, a command entered by hand waits for a download of its own.
    if (importedConfiguration)
      for (const SPending& p : pending)
        if (IsDriveCommandObject(p.Entry->Index, p.Entry->SubIndex))
          hold(p.Entry);
    // A secret's value never reaches the port's history: those go first, one by one, with the
    // history off.
    IProt* prot = Protocol ? Protocol() : nullptr;
    for (const SPending& p : pending) {
      if (!IsSecretObject(p.Entry->Index, p.Entry->SubIndex) ||
          std::find(held.begin(), held.end(), p.Entry) != held.end())
        continue;
      if (prot == nullptr) {
        // Without the history switch the value would show there: it stays pending.
        hold(p.Entry);
        continue;
      }
      prot->WriteHistory(false);
      Dictn.DownloadObjects({p.Entry}, false, false);
      prot->WriteHistory(true);
    }
    Dictn.DownloadAll();
    auto lock = Dictn.LockValues();
    for (SObjEntry* entry : held)
      entry->Flags &= static_cast<uint16_t>(~eObjEntryNoDownload);
  });
  {
    const std::lock_guard<std::mutex> lock(WrittenLock);
    Written = nullptr;
  }
  // The dictionary drops the pending value of a write that failed; it stays pending here, so
  // the user sees what did not reach the drive and can send it again.
  auto lock = Dictn.LockValues();
  for (const SPending& p : pending) {
    const std::string name = BrowserEntryName(*p.Entry);
    if (std::find(written.begin(), written.end(), p.Entry) != written.end()) {
      report.Written.push_back(name);
    } else if (!HoldsValue(*p.Entry, p.NewValue, p.NewValueText)) {
      p.Entry->NewValue = p.NewValue;
      p.Entry->NewValueText = p.NewValueText;
      report.NotWritten.push_back(name);
    }
  }
  if (!report.NotWritten.empty())
    report.Message = platform::FillText(Sys.LoadText(3190), {JoinNames(report.Written), JoinNames(report.NotWritten)});
  return report;
}

bool CObjectBrowser::ImportConfigurationValues(const std::string& fileName)
{
  CObjectList file;
  if (!file.Load(fileName))
    return false;
  StopBackgroundUpdates();
  ImportedIdentity = {};
  auto lock = Dictn.LockValues();
  for (SObjEntry* source : file.GetObjects()) {
    if (source == nullptr)
      continue;
    // 0 is no vendor id or product code: the file does not say (written before the values were read).
    if (source->Index == 0x1018 && !source->NewValueText.empty() && source->NewValue != 0) {
      if (source->SubIndex == 1)
        ImportedIdentity.VendorId = source->NewValue;
      else if (source->SubIndex == 2)
        ImportedIdentity.ProductCode = source->NewValue;
    }
    // The file says what the drive held: of its commands, an enabled power stage or a
    // set-point, nothing is sent.
    if (IsDriveCommandObject(source->Index, source->SubIndex))
      continue;
    if (SObjEntry* target = Dictn.FindObject(source->Index, source->SubIndex)) {
      target->NewValue = source->NewValue;
      target->NewValueText = source->NewValueText;
    }
  }
  return true;
}

void CObjectBrowser::ClearPendingValues()
{
  StopBackgroundUpdates();
  ImportedIdentity = {};
  auto lock = Dictn.LockValues();
  for (SObjEntry* entry : Dictn.GetObjects())
    if (entry != nullptr) {
      entry->NewValue = 0;
      entry->NewValueText.clear();
    }
}

bool CObjectBrowser::IsValidDescriptionFile(const std::string& fileName)
{
  CObjectList list;
  return list.Load(fileName);
}
