#pragma once
// The object dictionary of one drive: its entries, typed reads and writes through the protocol
// object of the drive's port, store and restore, and the cyclic updater.
//
// Lifetime of entries (every holder of an SObjEntry* relies on this):
// - Every entry is owned by the dictionary's object list. Entry pointers held elsewhere (bindings,
//   groups, PDO lists, updater elements, exceptions) are borrowed.
// - Entries are replaced only by LoadDescription, and only on the main thread. LoadDescription
//   first waits until every transfer running on another thread (an operation of this class that
//   reads or writes entries) has ended, and keeps new ones out until the new entries are in place.
// - GetOrAddObject adds an entry on any thread, for an object the description lacks. It frees
//   nothing: the list is published anew with the entry, and every list and group handed out
//   before (GetObjects, GetObjectsBy..., GetObjectsInRange) stays valid, without the entry, until
//   the next LoadDescription. A walk over such a list, on the main thread or inside a transfer
//   whose object callback adds an entry, therefore goes on safely.
// - After the replacement the updater's watch entries point to the new entries, and observers get
//   eNotifyDescriptionLoaded: every pointer taken before is invalid, holders must look their entries
//   up again. Answers still on their way to the updater carry index and sub-index, never a pointer.
// - A transfer on a worker thread writes the value fields (Value, ValueText, NewValue, NewValueText)
//   of entries under LockValues(); code on the main thread that reads these fields while such a
//   transfer may run takes the same lock. The updater applies its answers under it too.
// - Object callbacks run on the thread that made the write; since a reload may be waiting for that
//   thread, they must not wait for the main thread (queue to it instead). UnregisterObjectCallback
//   returns only when no other thread is inside a call of that callback, and it is not called
//   after; from inside its own call it returns at once. So a callback must not wait for a thread
//   that may be unregistering it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CNotifier.h"
#include "CObjectList.h"
#include "CObjUpdater.h"
#include "EObjError.h"
#include "IObjDictn.h"

class IDevice;
class IProt;
class ISys;

class __attribute__((visibility("default"))) CObjDictn : public CNotifier, public IObjDictn
{
public:
  // sys gives texts, message boxes and the updater's timer and main-thread hand-off; not owned,
  // outlives the dictionary; null takes the module's GetSys(). Construct on the main thread.
  explicit CObjDictn(IDevice* device, ISys* sys = nullptr);
  ~CObjDictn() override;

  CObjDictn(const CObjDictn&) = delete;
  CObjDictn& operator=(const CObjDictn&) = delete;

  void Register(TNotifyCallback fn, void* context) override;
  void Unregister(TNotifyCallback fn, void* context) override;

  const std::vector<SObjEntry*>& GetObjects() override;
  std::vector<SObjEntry*>& GetObjectsByAccess(int32_t mask) override;
  std::vector<SObjEntry*>& GetObjectsByAccessFilter(signed char include, signed char exclude) override;
  std::vector<SObjEntry*>& GetObjectsByArea(const std::string& area) override;
  std::vector<SObjEntry*>& GetObjectsInRange(int minIndex, int maxIndex, bool onlyWithSubEntries) override;
  SObjEntry* FindObject(int index, int subIndex) override;
  SObjEntry* GetOrAddObject(const SObjRef& ref) override;
  bool ObjectExistsByRef(const SObjRef& ref) override;
  bool ObjectExists(int index, int subIndex) override;
  bool UploadAll(bool notify) override;
  bool UploadObjects(const std::vector<SObjEntry*>& entries, bool withSubEntries, bool notify) override;
  void UploadObject(SObjEntry* entry, bool notify) override;
  bool DownloadAll() override;
  bool DownloadObjects(const std::vector<SObjEntry*>& entries, bool withSubEntries, bool force) override;
  void DownloadObject(SObjEntry* entry) override;
  bool StoreParameters(int group) override;
  bool RestoreParameters(int group) override;
  IObjUpdater* GetObjUpdater() override;
  void ShowError(const EObjError& error) override;
  std::string GetErrorText(const EObjError& error) override;
  void SetObjectByRef(const SObjRef& ref, int64_t value) override;
  void SetObjectTextByRef(const SObjRef& ref, const std::string& text) override;
  void SetObject(int index, int subIndex, int size, int64_t value) override;
  void SetObjectText(int index, int subIndex, const std::string& text) override;
  int64_t GetObject(int index, int subIndex) override;
  int64_t GetObjectByRef(const SObjRef& ref) override;
  std::string GetObjectText(int index, int subIndex) override;
  std::string GetObjectTextByRef(const SObjRef& ref) override;
  std::string GetValueText(const SObjEntry* entry) override;
  std::string GetNewValueText(const SObjEntry* entry) override;
  bool LoadDescription(const std::string& fileName) override;
  bool ImportValues(const std::string& fileName) override;
  void TakeOverValues(const std::vector<SObjEntry*>& entries) override;
  bool WriteXdc(const std::string& fileName) override;
  bool IsCobIdObject(int index, int subIndex) override;
  void RegisterObjectCallback(TObjectCallback fn, void* context) override;
  void UnregisterObjectCallback(TObjectCallback fn, void* context) override;
  void NotifyChanged() override;

  // Guards the value fields of entries against a transfer on another thread (see above).
  std::unique_lock<std::mutex> LockValues() { return std::unique_lock<std::mutex>(ValuesMutex); }
  // The value or text the dictionary holds for the object, without a transfer (a drive offline):
  // read inside a transfer scope and under the values lock, so neither a reload nor a transfer
  // of another thread changes the entry meanwhile. The entry is made from the reference when
  // the dictionary has none.
  int64_t GetKnownValueByRef(const SObjRef& ref);
  std::string GetKnownTextByRef(const SObjRef& ref);
  // Unregistrations now waiting for a call of their callback on another thread (for diagnostics).
  int GetWaitingUnregisters();
  // The abort code of the last write made by DownloadObject.
  uint32_t GetLastAbortCode() const { return LastAbortCode.load(); }

  // The dictionary's own object references.
  static const SObjRef StoreAll, StoreComm, StoreApp;
  static const SObjRef RestoreAll, RestoreComm, RestoreApp, Restore4, Restore5, Restore6;

protected:
  // Counts a transfer for LoadDescription's wait; nests on one thread.
  class CTransferScope
  {
  public:
    explicit CTransferScope(CObjDictn& d);
    ~CTransferScope();
    CTransferScope(const CTransferScope&) = delete;
    CTransferScope& operator=(const CTransferScope&) = delete;

  private:
    CObjDictn& Dictn;
  };

  // The protocol object of the drive's port, fetched afresh for every access; null when the port
  // has not been set up.
  IProt* Protocol();
  // Repeats `write` of `entry` after a refusal for its length, with wider sizes; true when one
  // succeeded. Size and DataType are restored afterwards.
  bool RetryWider(SObjEntry* entry, const std::function<void()>& write);
  // Writes a COB-ID back after its new value was refused; tells the user when that fails too,
  // or when the value was not known (never read from the drive) and nothing was written.
  void RestoreCobId(SObjEntry* entry, uint32_t value, bool known);

  CObjectList ObjectList;
  std::atomic<uint32_t> LastAbortCode{0};
  // One registration of an object callback. A write calls the registrations of its own copy of
  // the list: one removed meanwhile is skipped, and its removal waits for the calls under way.
  struct SObjectCallback {
    TObjectCallback Fn;
    void* Context;
    std::vector<std::thread::id> Callers;  // guarded by CallbacksMutex: threads inside its call
    bool Removed = false;                  // guarded by CallbacksMutex
  };
  // Calls every object callback with the written entry, in registration order.
  void CallObjectCallbacks(SObjEntry* entry);

  std::mutex CallbacksMutex;
  std::condition_variable CallbackEnded;  // with CallbacksMutex
  std::vector<std::shared_ptr<SObjectCallback>> ObjectCallbacks;  // guarded by CallbacksMutex
  int WaitingUnregisters = 0;                                     // guarded by CallbacksMutex
  IDevice* Device;  // not owned
  ISys* Sys;        // not owned
  std::mutex ValuesMutex;
  std::mutex GateMutex;
  std::condition_variable GateChanged;
  int Transfers = 0;       // guarded by GateMutex: threads inside a transfer
  int Suspended = 0;       // guarded by GateMutex: transfers stepped aside while their thread adds an entry
  bool Reloading = false;  // guarded by GateMutex
  bool Adding = false;     // guarded by GateMutex: an entry goes into the list
  std::unique_ptr<CObjUpdater> Updater;  // declared last: destroyed first
};
