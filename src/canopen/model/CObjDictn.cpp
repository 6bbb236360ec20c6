#include "CObjDictn.h"

#include <algorithm>

#include "HexText.h"
#include "IDevice.h"
#include "IPort.h"
#include "IProt.h"
#include "ISys.h"
#include "ObjReadValue.h"
#include "ObjWriteRange.h"

namespace {

constexpr int64_t kU32Max = 4294967295LL;
constexpr uint32_t kStoreSignature = 0x65766173;    // "save"
constexpr uint32_t kRestoreSignature = 0x64616F6C;  // "load"
// "Der Wert %s liegt außerhalb des Bereichs %s bis %s."
constexpr int kTextOutOfRange = 16400;

// Transfer scopes this thread holds, so that a nested operation does not count twice and a reload
// from inside a transfer is refused instead of waiting for itself.
thread_local std::vector<const CObjDictn*> tHeldScopes;

bool HoldsScope(const CObjDictn* d)
{
  return std::find(tHeldScopes.begin(), tHeldScopes.end(), d) != tHeldScopes.end();
}

}  // namespace

const SObjRef CObjDictn::StoreAll{0x1010, 1, 7, 0, kU32Max};
const SObjRef CObjDictn::StoreComm{0x1010, 2, 7, 0, kU32Max};
const SObjRef CObjDictn::StoreApp{0x1010, 3, 7, 0, kU32Max};
const SObjRef CObjDictn::RestoreAll{0x1011, 1, 7, 0, kU32Max};
const SObjRef CObjDictn::RestoreComm{0x1011, 2, 7, 0, kU32Max};
const SObjRef CObjDictn::RestoreApp{0x1011, 3, 7, 0, kU32Max};
const SObjRef CObjDictn::Restore4{0x1011, 4, 7, 0, kU32Max};
const SObjRef CObjDictn::Restore5{0x1011, 5, 7, 0, kU32Max};
const SObjRef CObjDictn::Restore6{0x1011, 6, 7, 0, kU32Max};

CObjDictn::CTransferScope::CTransferScope(CObjDictn& d) : Dictn(d)
{
  if (!HoldsScope(&d)) {
    std::unique_lock<std::mutex> lock(d.GateMutex);
    d.GateChanged.wait(lock, [&] { return !d.Reloading && !d.Adding; });
    ++d.Transfers;
  }
  tHeldScopes.push_back(&d);
}

CObjDictn::CTransferScope::~CTransferScope()
{
  tHeldScopes.erase(std::find(tHeldScopes.begin(), tHeldScopes.end(), &Dictn));
  if (!HoldsScope(&Dictn)) {
    std::lock_guard<std::mutex> lock(Dictn.GateMutex);
    --Dictn.Transfers;
    Dictn.GateChanged.notify_all();
  }
}

CObjDictn::CObjDictn(IDevice* device, ISys* sys)
  : Device(device), Sys(sys ? sys : &GetSys()),
    Updater(std::make_unique<CObjUpdater>(1500, device, Sys, &ValuesMutex))
{
}

CObjDictn::~CObjDictn()
{
  Updater.reset();
  std::lock_guard<std::mutex> lock(CallbacksMutex);
  ObjectCallbacks.clear();
}

void CObjDictn::Register(TNotifyCallback fn, void* context) { CNotifier::Register(fn, context); }
void CObjDictn::Unregister(TNotifyCallback fn, void* context) { CNotifier::Unregister(fn, context); }

const std::vector<SObjEntry*>& CObjDictn::GetObjects() { return ObjectList.GetObjects(); }
std::vector<SObjEntry*>& CObjDictn::GetObjectsByAccess(int32_t mask) { return ObjectList.GetObjectsByAccess(mask); }

std::vector<SObjEntry*>& CObjDictn::GetObjectsByAccessFilter(signed char include, signed char exclude)
{
  return ObjectList.GetObjectsByAccessFilter(include, exclude);
}

std::vector<SObjEntry*>& CObjDictn::GetObjectsByArea(const std::string& area)
{
  return ObjectList.GetObjectsByArea(area);
}

std::vector<SObjEntry*>& CObjDictn::GetObjectsInRange(int minIndex, int maxIndex, bool onlyWithSubEntries)
{
  return ObjectList.GetObjectsInRange(minIndex, maxIndex, onlyWithSubEntries);
}

SObjEntry* CObjDictn::FindObject(int index, int subIndex) { return ObjectList.Find(index, subIndex); }
bool CObjDictn::ObjectExists(int index, int subIndex) { return ObjectList.Contains(index, subIndex); }
bool CObjDictn::ObjectExistsByRef(const SObjRef& ref) { return ObjectExists(ref.Index, ref.SubIndex); }

SObjEntry* CObjDictn::GetOrAddObject(const SObjRef& ref)
{
  {
    // Inside a transfer no other thread changes the list.
    CTransferScope scope(*this);
    if (SObjEntry* found = ObjectList.Find(ref.Index, ref.SubIndex))
      return found;
  }
  auto entry = std::make_unique<SObjEntry>();
  entry->Index = ref.Index;
  entry->SubIndex = ref.SubIndex;
  entry->ObjectName = "0x" + ToHexStr(ref.Index, 4) + "." + ToHexStr(ref.SubIndex, 2);
  entry->Name = entry->ObjectName;
  entry->Access |= eObjAccessRead | eObjAccessWrite;
  entry->DataType = ref.DataType;
  entry->Size = ObjDataTypeSize(ref.DataType);
  entry->LowLimit = ref.LowLimit;
  entry->HighLimit = ref.HighLimit;
  entry->Flags |= eObjEntryAddedAtRunTime;
  SObjEntry* added = entry.get();
  // Entries are added only while no transfer runs on another thread, as for a reload, so that a
  // transfer sees one list from its start to its end. Readers outside transfers (windows on the
  // main thread) and walks of this thread keep the list they got: the object list publishes a
  // new one and frees none before the next reload. A transfer of this thread steps aside for the
  // wait (a reload still waits for it), so that two threads adding from inside their transfers
  // do not wait for each other.
  const bool nested = HoldsScope(this);
  {
    std::unique_lock<std::mutex> lock(GateMutex);
    if (nested) {
      --Transfers;
      ++Suspended;
      GateChanged.notify_all();
    }
    GateChanged.wait(lock, [&] { return Transfers == 0 && !Reloading && !Adding; });
    Adding = true;
  }
  const auto open = [&] {
    std::lock_guard<std::mutex> lock(GateMutex);
    Adding = false;
    if (nested) {
      --Suspended;
      ++Transfers;
    }
    GateChanged.notify_all();
  };
  try {
    // Another thread may have added it while this one waited.
    if (SObjEntry* found = ObjectList.Find(ref.Index, ref.SubIndex)) {
      open();
      return found;
    }
    ObjectList.Add(std::move(entry));
  } catch (...) {
    open();
    throw;
  }
  open();
  return added;
}

IProt* CObjDictn::Protocol()
{
  IPort* port = Device ? Device->GetPort() : nullptr;
  return port ? port->GetProtocol() : nullptr;
}

void CObjDictn::UploadObject(SObjEntry* entry, bool notify)
{
  if (!entry)
    throw "error";
  CTransferScope scope(*this);
  IProt* prot = Protocol();
  const int node = Device->GetNodeNumber();
  uint32_t abortCode = 0;
  if (entry->DataType == 9) {
    std::string text;
    const int r = prot ? prot->GetStrObj(node, entry->Index, entry->SubIndex, text, &abortCode) : -1;
    if (r != 0)
      throw EGetObjError(entry, ObjErrorReasonOf(r), abortCode);
    if (notify)
      Updater->SetValueText(entry->Index, entry->SubIndex, text);
    auto lock = LockValues();
    entry->ValueText = text;
    entry->ValueRead = true;
    return;
  }
  int64_t value = 0;
  if (IsWideObjEntry(*entry)) {
    // Only the whole block holds the value: four bytes of it would stand for another number.
    std::vector<uint8_t> bytes;
    const int r = prot ? prot->GetBufObj(node, entry->Index, entry->SubIndex, bytes, &abortCode) : -1;
    if (r != 0)
      throw EGetObjError(entry, ObjErrorReasonOf(r), abortCode);
    if (bytes.size() != static_cast<size_t>(ObjDataTypeSize(entry->DataType)))
      throw EGetObjError(entry, eObjErrorValueNotAllowed, 0);
    value = ObjValueOfBytes(entry->DataType, bytes.data(), bytes.size());
  } else {
    uint32_t raw = 0;
    const int r = prot ? prot->GetObj(node, entry->Index, entry->SubIndex, &raw, &abortCode) : -1;
    if (r != 0)
      throw EGetObjError(entry, ObjErrorReasonOf(r), abortCode);
    value = ObjValueOfRaw(entry->DataType, raw);
  }
  SObjEntry copy;
  {
    auto lock = LockValues();
    copy = *entry;
  }
  copy.Value = value;
  const std::string text = GetValueText(&copy);
  if (notify)
    Updater->SetValueText(entry->Index, entry->SubIndex, text);
  auto lock = LockValues();
  entry->Value = value;
  entry->ValueText = text;
  entry->ValueRead = true;
}

void CObjDictn::DownloadObject(SObjEntry* entry)
{
  if (!entry)
    throw "error";
  CTransferScope scope(*this);
  IProt* prot = Protocol();
  const int node = Device->GetNodeNumber();
  uint32_t abortCode = 0;
  int r = -1;
  std::string newText;
  int64_t newValue = 0;
  {
    auto lock = LockValues();
    newText = entry->NewValueText;
    newValue = entry->NewValue;
  }
  const bool readable = (entry->Access & eObjAccessRead) != 0;
  if (entry->DataType == 9) {
    if (prot)
      r = prot->SetStrObj(node, entry->Index, entry->SubIndex, newText, &abortCode);
    LastAbortCode = abortCode;
    if (r != 0)
      throw ESetObjError(entry, ObjErrorReasonOf(r), abortCode);
    if (readable) {
      Updater->SetValueText(entry->Index, entry->SubIndex, newText);
      auto lock = LockValues();
      entry->ValueText = newText;
      entry->ValueRead = true;
    }
  } else {
    // Only a value that the object's size carries goes out: the drive would keep the low bytes
    // of any other, and the entry would record the uncut value as the drive's. A stale abort
    // code must not make the bulk download retry the refusal wider.
    try {
      CheckObjWriteValue(entry, newValue);
    } catch (const ESetObjError&) {
      LastAbortCode = 0;
      throw;
    }
    const uint32_t low = static_cast<uint32_t>(newValue);
    // Storing, restoring and the drive's own save commands take longer than an ordinary write.
    const bool slow = entry->Index == 0x1010 || entry->Index == 0x1011 ||
                      (entry->Index == 0x3001 && entry->SubIndex == 1 && (low == 5 || low == 6));
    if (prot) {
      prot->SetObjTimeout(slow ? 3000 : 500);
      r = prot->SetObj(node, entry->Index, entry->SubIndex, low, entry->Size, &abortCode);
      prot->SetObjTimeout(0);
    }
    LastAbortCode = abortCode;
    if (r != 0)
      throw ESetObjError(entry, ObjErrorReasonOf(r), abortCode);
    if (readable) {
      SObjEntry copy;
      {
        auto lock = LockValues();
        copy = *entry;
      }
      // A bit pattern is recorded as the number the drive now holds.
      copy.Value = ObjValueAsWritten(copy, newValue);
      const std::string text = GetValueText(&copy);
      Updater->SetValueText(entry->Index, entry->SubIndex, text);
      auto lock = LockValues();
      entry->Value = copy.Value;
      entry->ValueText = text;
      entry->ValueRead = true;
    }
  }
  CallObjectCallbacks(entry);
  auto lock = LockValues();
  entry->NewValueText.clear();
  entry->NewValue = 0;
}

bool CObjDictn::StoreParameters(int group)
{
  const SObjRef& ref = group == 1 ? StoreComm : group == 2 ? StoreApp : StoreAll;
  try {
    SetObjectByRef(ref, kStoreSignature);
    Device->SetModified(false);
    return true;
  } catch (...) {
    return false;
  }
}

bool CObjDictn::RestoreParameters(int group)
{
  static const SObjRef* const kRefs[] = {&RestoreAll, &RestoreComm, &RestoreApp, &Restore4, &Restore5, &Restore6};
  const SObjRef& ref = (group >= 1 && group <= 5) ? *kRefs[group] : RestoreAll;
  try {
    SetObjectByRef(ref, kRestoreSignature);
    return true;
  } catch (...) {
    return false;
  }
}

IObjUpdater* CObjDictn::GetObjUpdater() { return Updater.get(); }

std::string CObjDictn::GetErrorText(const EObjError& error)
{
  std::string text;
  if (error.Kind == eObjErrorKindRead)
    text = Sys->LoadText(3014) + " ";
  else if (error.Kind == eObjErrorKindWrite)
    text = Sys->LoadText(3013) + " ";
  const std::string message = error.what();
  if (!message.empty())
    text += "\"" + message + "\"";
  std::string reason;
  switch (error.Reason) {
    case eObjErrorAccessDenied: reason = Sys->LoadText(3015); break;
    case eObjErrorValueNotAllowed: reason = Sys->LoadText(3016); break;
    case eObjErrorNoAnswer: reason = Sys->LoadText(3017); break;
    case eObjErrorSdoAbort:
      if (IProt* prot = Protocol())
        reason = prot->GetAbortMessage(error.AbortCode);
      break;
    default: break;
  }
  if (!reason.empty()) {
    if (!text.empty())
      text += ": ";
    text += reason;
  }
  if (error.HasRange) {
    std::string range = Sys->LoadText(kTextOutOfRange);
    size_t from = 0;
    for (const int64_t v : {error.RefusedValue, error.RangeLow, error.RangeHigh}) {
      const size_t at = range.find("%s", from);
      if (at == std::string::npos)
        break;
      const std::string number = std::to_string(v);
      range.replace(at, 2, number);
      from = at + number.size();
    }
    text += " " + range;
  }
  return text;
}

void CObjDictn::ShowError(const EObjError& error)
{
  Sys->ShowMessage(GetErrorText(error), eMsgError, eMsgOk);
}

int64_t CObjDictn::GetKnownValueByRef(const SObjRef& ref)
{
  CTransferScope scope(*this);
  const SObjEntry* entry = GetOrAddObject(ref);
  auto lock = LockValues();
  return entry->Value;
}

std::string CObjDictn::GetKnownTextByRef(const SObjRef& ref)
{
  CTransferScope scope(*this);
  const SObjEntry* entry = GetOrAddObject(ref);
  auto lock = LockValues();
  return entry->ValueText;
}

// The accesses by reference hold one transfer from the lookup to the access: a reload in between
// would free the entry that the access then uses.
void CObjDictn::SetObjectByRef(const SObjRef& ref, int64_t value)
{
  CTransferScope scope(*this);
  SObjEntry* entry = GetOrAddObject(ref);
  {
    auto lock = LockValues();
    entry->NewValue = value;
  }
  DownloadObject(entry);
}

void CObjDictn::SetObjectTextByRef(const SObjRef& ref, const std::string& text)
{
  CTransferScope scope(*this);
  SObjEntry* entry = GetOrAddObject(ref);
  // The caller means a string object; where the loaded description types it otherwise, the
  // download would send the entry's pending number in place of the text, and report success.
  if (ref.DataType == eObjDataTypeVisibleString && entry->DataType != eObjDataTypeVisibleString)
    throw ESetObjError(entry, eObjErrorValueNotAllowed, 0);
  {
    auto lock = LockValues();
    entry->NewValueText = text;
  }
  DownloadObject(entry);
}

void CObjDictn::SetObject(int index, int subIndex, int size, int64_t value)
{
  CTransferScope scope(*this);
  if (SObjEntry* entry = FindObject(index, subIndex)) {
    {
      auto lock = LockValues();
      entry->NewValue = value;
    }
    DownloadObject(entry);
    return;
  }
  // Without an entry the size tells what the object holds.
  int64_t low = 0;
  int64_t high = 0;
  if (ObjSizeRange(size, low, high) && (value < low || value > high))
    throw ESetObjError::OutOfRange(nullptr, index, subIndex, value, low, high);
  IProt* prot = Protocol();
  uint32_t abortCode = 0;
  const int r = prot ? prot->SetObj(Device->GetNodeNumber(), index, subIndex, static_cast<uint32_t>(value), size,
                                    &abortCode)
                     : -1;
  if (r != 0)
    throw ESetObjError(nullptr, ObjErrorReasonOf(r), abortCode);
}

void CObjDictn::SetObjectText(int index, int subIndex, const std::string& text)
{
  CTransferScope scope(*this);
  if (SObjEntry* entry = FindObject(index, subIndex)) {
    {
      auto lock = LockValues();
      entry->NewValueText = text;
    }
    DownloadObject(entry);
    return;
  }
  IProt* prot = Protocol();
  uint32_t abortCode = 0;
  const int r = prot ? prot->SetStrObj(Device->GetNodeNumber(), index, subIndex, text, &abortCode) : -1;
  if (r != 0)
    throw ESetObjError(nullptr, ObjErrorReasonOf(r), abortCode);
}

int64_t CObjDictn::GetObject(int index, int subIndex)
{
  CTransferScope scope(*this);
  if (SObjEntry* entry = FindObject(index, subIndex)) {
    UploadObject(entry, true);
    auto lock = LockValues();
    return entry->Value;
  }
  IProt* prot = Protocol();
  uint32_t raw = 0;
  uint32_t abortCode = 0;
  const int r = prot ? prot->GetObj(Device->GetNodeNumber(), index, subIndex, &raw, &abortCode) : -1;
  if (r != 0)
    throw EObjError(nullptr, eObjErrorKindRead, ObjErrorReasonOf(r), abortCode);
  return static_cast<int32_t>(raw);
}

std::string CObjDictn::GetObjectText(int index, int subIndex)
{
  CTransferScope scope(*this);
  if (SObjEntry* entry = FindObject(index, subIndex)) {
    UploadObject(entry, true);
    auto lock = LockValues();
    return entry->ValueText;
  }
  IProt* prot = Protocol();
  std::string text;
  uint32_t abortCode = 0;
  const int r = prot ? prot->GetStrObj(Device->GetNodeNumber(), index, subIndex, text, &abortCode) : -1;
  if (r != 0)
    throw EObjError(nullptr, eObjErrorKindRead, ObjErrorReasonOf(r), abortCode);
  return text;
}

int64_t CObjDictn::GetObjectByRef(const SObjRef& ref)
{
  CTransferScope scope(*this);
  SObjEntry* entry = GetOrAddObject(ref);
  UploadObject(entry, true);
  auto lock = LockValues();
  return entry->Value;
}

std::string CObjDictn::GetObjectTextByRef(const SObjRef& ref)
{
  CTransferScope scope(*this);
  SObjEntry* entry = GetOrAddObject(ref);
  UploadObject(entry, true);
  auto lock = LockValues();
  return entry->ValueText;
}

std::string CObjDictn::GetValueText(const SObjEntry* entry) { return CObjectList::GetValueText(entry); }
std::string CObjDictn::GetNewValueText(const SObjEntry* entry) { return CObjectList::GetNewValueText(entry); }

bool CObjDictn::LoadDescription(const std::string& fileName)
{
  if (HoldsScope(this))
    return false;  // a reload from inside a transfer would pull the entries from under it
  {
    std::unique_lock<std::mutex> lock(GateMutex);
    GateChanged.wait(lock, [&] { return Transfers == 0 && Suspended == 0 && !Reloading && !Adding; });
    Reloading = true;
  }
  bool loaded = false;
  try {
    loaded = ObjectList.Load(fileName);
    if (loaded)
      Updater->RebindEntries(ObjectList.GetObjects());
  } catch (...) {
    std::lock_guard<std::mutex> lock(GateMutex);
    Reloading = false;
    GateChanged.notify_all();
    throw;
  }
  {
    std::lock_guard<std::mutex> lock(GateMutex);
    Reloading = false;
    GateChanged.notify_all();
  }
  if (loaded)
    Notify(eNotifyDescriptionLoaded);
  return loaded;
}

bool CObjDictn::ImportValues(const std::string& fileName)
{
  auto lock = LockValues();
  return ObjectList.ImportValues(fileName);
}

void CObjDictn::TakeOverValues(const std::vector<SObjEntry*>& entries)
{
  auto lock = LockValues();
  ObjectList.TakeOverValues(entries);
}
bool CObjDictn::WriteXdc(const std::string& fileName)
{
  // A background read (the object browser's) assigns values while the file is written: the
  // file takes them under the same lock, and no reload or add changes the list meanwhile.
  CTransferScope scope(*this);
  auto lock = LockValues();
  return ObjectList.WriteXdc(fileName);
}

bool CObjDictn::IsCobIdObject(int index, int subIndex)
{
  if (index == 0x1014 && subIndex == 0)
    return true;
  return subIndex == 1 && ((index >= 0x1400 && index <= 0x1403) || (index >= 0x1800 && index <= 0x1803));
}

void CObjDictn::RegisterObjectCallback(TObjectCallback fn, void* context)
{
  std::lock_guard<std::mutex> lock(CallbacksMutex);
  ObjectCallbacks.push_back(std::make_shared<SObjectCallback>(SObjectCallback{fn, context, {}, false}));
}

void CObjDictn::UnregisterObjectCallback(TObjectCallback fn, void* context)
{
  std::unique_lock<std::mutex> lock(CallbacksMutex);
  auto it = std::find_if(ObjectCallbacks.begin(), ObjectCallbacks.end(),
                         [&](const auto& c) { return c->Fn == fn && c->Context == context; });
  if (it == ObjectCallbacks.end())
    return;
  const std::shared_ptr<SObjectCallback> callback = *it;
  ObjectCallbacks.erase(it);
  callback->Removed = true;
  // The owner frees the context once this returns: a call on a writing thread must have ended.
  // A call on this thread is the one that unregisters itself and goes on after this returns.
  const std::thread::id self = std::this_thread::get_id();
  const auto othersInside = [&] {
    return std::any_of(callback->Callers.begin(), callback->Callers.end(), [&](std::thread::id t) { return t != self; });
  };
  if (!othersInside())
    return;
  ++WaitingUnregisters;
  CallbackEnded.wait(lock, [&] { return !othersInside(); });
  --WaitingUnregisters;
}

void CObjDictn::CallObjectCallbacks(SObjEntry* entry)
{
  std::vector<std::shared_ptr<SObjectCallback>> callbacks;
  {
    std::lock_guard<std::mutex> lock(CallbacksMutex);
    callbacks = ObjectCallbacks;
  }
  const std::thread::id self = std::this_thread::get_id();
  for (const auto& callback : callbacks) {
    {
      std::lock_guard<std::mutex> lock(CallbacksMutex);
      if (callback->Removed)
        continue;
      callback->Callers.push_back(self);
    }
    // However the call ends, an unregistration waiting for it goes on.
    struct SLeave {
      CObjDictn& Dictn;
      SObjectCallback& Callback;
      std::thread::id Self;
      ~SLeave()
      {
        std::lock_guard<std::mutex> lock(Dictn.CallbacksMutex);
        auto& callers = Callback.Callers;
        callers.erase(std::find(callers.begin(), callers.end(), Self));
        Dictn.CallbackEnded.notify_all();
      }
    } leave{*this, *callback, self};
    callback->Fn(callback->Context, entry);
  }
}

int CObjDictn::GetWaitingUnregisters()
{
  std::lock_guard<std::mutex> lock(CallbacksMutex);
  return WaitingUnregisters;
}

void CObjDictn::NotifyChanged() { Notify(eNotifyValuesChanged); }
