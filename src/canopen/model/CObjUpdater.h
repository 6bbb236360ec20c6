#pragma once
// Cyclic refresh of the objects that windows watch. Everything runs on the main thread except
// OnSDO, which the protocol object calls on its request worker and which only hands the answer
// over to the main thread.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "IObjUpdater.h"
#include "IProt.h"
#include "ISys.h"
#include "SObjEntry.h"

class IDevice;
class CObjUpdater;

class CUpdateElement : public IUpdateElement
{
public:
  CUpdateElement(TUpdateCallback callback, void* context, bool option, CObjUpdater* updater)
    : Callback(callback), Context(context), Option(option), Updater(updater) {}

  void SetEnabled(bool enabled) override;
  bool IsUpdating() override { return Enabled && Active; }
  void SetActive(bool active) override { Active = active; }
  bool IsActive() override { return Active; }
  void Update(bool immediately) override;
  void SetOption(bool option) override { Option = option; }
  bool GetOption() override { return Option; }

  TUpdateCallback Callback;
  void* Context;
  bool Active = false;
  bool Enabled = false;
  bool PendingEnabled = false;  // becomes Enabled at the end of the next sending cycle
  bool Changed = false;         // Enabled changed since the end of the last sending cycle
  bool Option;                  // skip the callback for answers that leave the value unchanged
  CObjUpdater* Updater;         // not owned
};

// One watched object of one updater.
struct SUpdateEntry {
  SObjEntry* Entry = nullptr;              // not owned
  // The object's address, kept here: a reload frees the old entry before the rebind looks it up.
  int32_t Index = 0;
  int32_t SubIndex = 0;
  std::vector<CUpdateElement*> Elements;  // not owned; each at most once
  bool Valid = true;                       // false after an SDO abort: left out of the cyclic reading
};

class __attribute__((visibility("default"))) CObjUpdater : public IObjUpdater
{
public:
  // Construct and destroy on the main thread. valuesLock, when given, guards the value fields of
  // entries against transfers on other threads (the dictionary's lock).
  CObjUpdater(int periodMs, IDevice* device, ISys* sys, std::mutex* valuesLock = nullptr);
  ~CObjUpdater() override;

  CObjUpdater(const CObjUpdater&) = delete;
  CObjUpdater& operator=(const CObjUpdater&) = delete;

  IUpdateElement* AddElement(TUpdateCallback callback, void* context, const std::vector<SObjEntry*>& entries) override;
  IUpdateElement* AddElementEx(TUpdateCallback callback, void* context, const std::vector<SObjEntry*>& entries,
                               bool option) override;
  void RemoveElement(IUpdateElement* element) override;
  void RegisterObserver(TUpdateCallback callback, void* context) override;
  void UnregisterObserver(TUpdateCallback callback, void* context) override;
  bool SetValue(int index, int subIndex, int64_t value) override;
  void SetPaused(bool paused) override;
  void RequestAll() override;

  // Applies a value text that the dictionary read or wrote itself. From another thread the text
  // is handed over to the main thread and applied there.
  bool SetValueText(int index, int subIndex, const std::string& text);
  // Re-points the watch entries after a new description was loaded.
  void RebindEntries(const std::vector<SObjEntry*>& entries);

  static void OnTimer(void* context);
  static void OnSDO(void* context, protocol::SSdoio answer, uint32_t abortCode, bool failed);

  // For CUpdateElement.
  void ReadNow(CUpdateElement* element);
  void RestartTimer();

  // State as tests and diagnostics see it.
  bool IsArmed() const { return Armed; }
  bool IsPaused() const { return Paused; }
  int GetRetries() const { return Retries; }
  size_t GetWatchCount() const { return Entries.size(); }
  size_t GetQueueLength() const { return Queue.size(); }

  static constexpr int SlowPeriodMs = 2500;

private:
  struct SAnswer {
    protocol::SSdoio Answer;
    uint32_t AbortCode;
    bool Failed;
  };
  struct CSdoLink;

  bool PortOpen();
  IProt* Protocol();
  void SendRequests();
  void ProcessAnswer(const SAnswer& answer);
  void ApplyValue(int index, int subIndex, const std::string& text);
  void AttachElement(CUpdateElement* element, const std::vector<SObjEntry*>& entries);
  void DetachElement(const IUpdateElement* element);
  bool OwnsElement(const CUpdateElement* element) const;
  void Rearm();
  static int64_t ParseInt64(const std::string& text);
  void PostTextToMain(int index, int subIndex, const std::string& text);

  IDevice* Device;  // not owned
  ISys* Sys;        // not owned
  std::unique_ptr<ITimer> Timer;
  std::vector<std::pair<TUpdateCallback, void*>> Observers;
  int PeriodMs;
  bool Armed = true;
  int Retries = 0;
  std::vector<std::unique_ptr<CUpdateElement>> Elements;
  std::vector<std::unique_ptr<SUpdateEntry>> Entries;
  std::deque<SUpdateEntry*> Queue;  // points into Entries; emptied whenever Entries change
  bool Paused = false;
  std::mutex* ValuesLock;  // not owned; may be null
  CLifeGuard Life;         // calls handed to the main thread run only while this is alive
  CSdoLink* Link;          // the SDO handler's context; retired, never freed, on destruction
};
