#pragma once
// The object browser without its window: which entries get a row and what the row shows, the
// status texts of a selected entry, reading all values on a worker thread, downloading the
// pending values with a report of what reached the drive, and importing a configuration file's
// values as pending values.
//
// Threads: the window and this class live on the main thread. A background update reads the
// drive on a worker of its own; entry values are read here only under the dictionary's values
// lock, so the worker's writes never race the window.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CLifeGuard.h"

class CObjDictn;
class IProt;
class ISys;
struct SObjEntry;

// The three pages and the index range each lists; objects outside them appear on none.
struct SBrowserPage
{
  const char* Caption;
  int MinIndex;
  int MaxIndex;
};
inline constexpr SBrowserPage kBrowserPages[] = {
  {"Communication", 0x1000, 0x1FFF},
  {"Manufacturer", 0x2000, 0x5FFF},
  {"Device", 0x6000, 0x9FFF},
};

enum eBrowserColumn : int
{
  eColObject = 0,
  eColIndex,
  eColSubIndex,
  eColParameter,
  eColValue,
  eColNewValue,
  eColUnit,
  eBrowserColumnCount,
};

// Column titles are texts 3100 to 3106, in column order.
inline constexpr int kBrowserColumnTextId = 3100;

bool IsBrowserReadable(const SObjEntry& entry);
// Writable and not flagged "refuse write on download".
bool CanTakeNewValue(const SObjEntry& entry);
// Not added by program code and not flagged "refuse read on scan".
bool IsBrowserListed(const SObjEntry& entry);
// "S8", "S16", "S32", "U8", "U16", "U32", "Str"; empty for any other code.
std::string DataTypeText(int32_t dataType);

// What the status bar shows for a selection: the simple (empty) panel, or four panels.
struct SBrowserStatus
{
  bool Simple = true;
  std::array<std::string, 4> Panels;
};
// entry's values are read, so the caller holds the values lock or no transfer runs.
SBrowserStatus BrowserStatus(const SObjEntry* entry, bool selected, const std::string& dataTypeCaption);

struct SBrowserRow
{
  SObjEntry* Entry = nullptr;  // the dictionary's; valid until the next description load
  std::array<std::string, eBrowserColumnCount> Texts;
};

// One row per listed entry, in the given order (index, then sub-index).
std::vector<SBrowserRow> MakeBrowserRows(const std::vector<SObjEntry*>& entries);
// The "Aktueller Wert" and "Neuer Wert" texts of an entry. A pending value shows whether it
// came from the value editor or from an imported file; a secret object's pending value is masked.
std::string ValueColumnText(const SObjEntry& entry);
std::string NewValueColumnText(const SObjEntry& entry);
// Rewrites the two value columns from the entries (the caller holds the values lock);
// clearValues empties the actual values instead. Returns the ranges [first, last] of rows whose
// texts changed, so a view repaints only those.
std::vector<std::pair<int, int>> UpdateBrowserRows(std::vector<SBrowserRow>& rows, bool clearValues);
// The texts a search looks at: the row's texts with the object's name and index in the first
// two, so that sub-index rows are found by their object.
std::vector<std::string> BrowserSearchTexts(const SBrowserRow& row);
// "1018.04 Serial number": how a report names an entry.
std::string BrowserEntryName(const SObjEntry& entry);
// Objects that command the drive rather than configure it: the controlword, the set-points and
// their offsets, outputs, store and restore, the program memory and interpreter. A
// configuration file never writes them.
bool IsDriveCommandObject(int index, int subIndex);

// The vendor id and product code (0x1018 sub 1 and 2) a configuration file was made for.
struct SDeviceIdentity
{
  std::optional<int64_t> VendorId;
  std::optional<int64_t> ProductCode;
};

struct SDownloadReport
{
  bool Refused = false;                 // nothing was written; Message says why
  std::string Message;                  // empty when everything pending was written
  std::vector<std::string> Written;     // BrowserEntryName of each
  std::vector<std::string> NotWritten;  // still pending afterwards
};

class CObjectBrowser
{
public:
  // The protocol object of the drive's port, fetched for each use; may give null.
  using TProtocol = std::function<IProt*()>;

  // dictn and sys outlive the browser. protocol lets writes of secret objects stay out of the
  // port's communication history.
  CObjectBrowser(CObjDictn& dictn, ISys& sys, TProtocol protocol = {});
  ~CObjectBrowser();
  CObjectBrowser(const CObjectBrowser&) = delete;
  CObjectBrowser& operator=(const CObjectBrowser&) = delete;

  // Stops a running update, then reads every readable object on a worker thread; when that
  // succeeds and no stop came meanwhile, apply runs on the main thread (never after the
  // browser is gone). Clears the stale flag.
  void StartBackgroundUpdate(std::function<void()> apply);
  // Waits for running updates; a late result is dropped.
  void StopBackgroundUpdates();
  bool IsUpdating() const { return !Updates.empty(); }

  // An object was written through the dictionary since the last update started.
  bool IsValuesStale() const { return ValuesStale.load(); }

  // Runs work on a worker thread while the main thread keeps its events going (ISys::Delay);
  // the caller disables its window meanwhile.
  void RunAndWait(const std::function<void()>& work);
  // Reads every readable object while the caller waits; false when the drive stopped answering.
  bool RefreshValues();

  // Writes every pending value. An imported configuration is written only to a drive of the
  // file's identity whose power stage is off, and never its command objects (those stay
  // pending). What could not be written stays pending.
  SDownloadReport Download(bool importedConfiguration);

  // Copies the configuration file's values into the dictionary's entries as pending values
  // (command objects excepted) and remembers the file's identity; false (nothing changed) when
  // the file does not load.
  bool ImportConfigurationValues(const std::string& fileName);
  // Drops every pending value (a stored configuration loaded as description).
  void ClearPendingValues();
  const SDeviceIdentity& GetImportedIdentity() const { return ImportedIdentity; }

  // Whether the file loads as an object list, without touching the dictionary.
  static bool IsValidDescriptionFile(const std::string& fileName);

private:
  static void OnObjectWritten(void* context, SObjEntry* entry);
  bool UploadInBackground(std::function<void()> apply);
  std::string CheckIdentity();
  // Empty when the drive's power stage is off (or the drive has no statusword), else why not.
  std::string CheckPowerStageOff();

  CObjDictn& Dictn;
  ISys& Sys;
  TProtocol Protocol;
  std::vector<std::future<bool>> Updates;  // main thread only
  std::atomic<bool> StopUpdates{false};
  std::atomic<bool> ValuesStale{false};    // set on the writing thread
  std::mutex WrittenLock;
  std::vector<SObjEntry*>* Written = nullptr;  // guarded by WrittenLock; set during a download
  SDeviceIdentity ImportedIdentity;
  CLifeGuard Life;
};
