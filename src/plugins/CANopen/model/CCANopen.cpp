/*
 * Ties the parts of one drive's CANopen support to protocol events, device notices, updater ticks
 * and dictionary writes. Protocol handlers copy their arguments and pass through QueueToMain,
 * which finds the object in a process-wide live list and queues a call that looks it up again
 * before it runs. Active and HeartbeatKnown decide whether node guarding goes on, and
 * AwaitedAnswer holds the identifier whose reply the terminal logs. The constructor enters the
 * live list before it attaches the protocol handlers, and the destructor leaves the list before it
 * takes anything else down.
 */
#include "CCANopen.h"

#include <algorithm>

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "CObjectList.h"
#include "IDevice.h"
#include "IObjUpdater.h"
#include "IPort.h"
#include "IProt.h"
#include "ISys.h"
#include "ProtRecords.h"
#include "SecretObjects.h"
#include "Strbuilderprot.h"

const SObjRef CCANopen::StatuswordRef{0x6041, 0, eObjDataTypeUnsigned16, 0, 0xFFFF};
const SObjRef CCANopen::HeartbeatTimeRef{0x1017, 0, eObjDataTypeUnsigned16, 0, 0xFFFF};

namespace {

// The CANopen objects that exist, with an id each so that a new object at a freed address is
// never taken for the old one, and the system services each hands its events to. The protocol
// handlers look their object up here instead of reading it, since it may be going.
struct SLiveEntry
{
  CCANopen* Object;
  uint64_t Id;
  ISys* Sys;
};
struct SLiveList
{
  std::mutex Lock;
  std::vector<SLiveEntry> Entries;  // guarded by Lock
  uint64_t NextId = 0;              // guarded by Lock
};
SLiveList& Live()
{
  // A function-local static is built on first use, and C++ makes that thread-safe, so a handler
  // thread may be the first caller.
  static SLiveList list;
  return list;
}

bool IsLive(CCANopen* object, uint64_t id)
{
  std::lock_guard lock(Live().Lock);
  // Address and id must both match: if the object with id 3 is freed and a new one with id 4 lands
  // at the same address, a call queued for id 3 finds no match and is dropped.
  for (const SLiveEntry& e : Live().Entries)
    if (e.Object == object && e.Id == id)
      return true;
  return false;
}

}  // namespace

// Members are built in the order the class declares them, not in the order of this list. Terminal
// therefore receives the address of Interpreter before Interpreter exists, and Interpreter
// receives this before Dictn and DeviceControl do; the constructors may keep these pointers but
// not use what they point to.
CCANopen::CCANopen(IDevice* device, ISys* sys)
  : Sys(sys != nullptr ? sys : &GetSys()),
    Device(device),
    Terminal(&Interpreter, device),
    Interpreter(device, this, Sys),
    Nmt(device),
    Dictn(device, Sys),
    DeviceControl(&Dictn, device->IsApplicationMode()),
    PDOMapping(&Dictn),
    FactorGroup(&Dictn)
{
  DeviceControl.Register(&CCANopen::OnDeviceNotify, this);
  Device->Register(&CCANopen::OnDeviceNotify, this);
  {
    // QueueToMain drops an event whose object is not in the list, so the entry is made before
    // AttachProtocol can let events in.
    std::lock_guard lock(Live().Lock);
    LiveId = ++Live().NextId;
    Live().Entries.push_back({this, LiveId, Sys});
  }
  IPort* port = Device->GetPort();
  if (IProt* prot = port != nullptr ? port->GetProtocol() : nullptr)
    AttachProtocol(prot);
  Dictn.RegisterObjectCallback(&CCANopen::OnObjectWritten, this);
  Interpreter.SetHook([this](int id) { OnTelegramSent(id); });
}

CCANopen::~CCANopen()
{
  {
    // Leaving the list comes first: from here on new protocol events find no entry, and calls
    // already queued fail IsLive instead of reaching a half-destroyed object.
    std::lock_guard lock(Live().Lock);
    std::erase_if(Live().Entries, [this](const SLiveEntry& e) { return e.Object == this; });
  }
  DetachProtocol();
  DeviceControl.Unregister(&CCANopen::OnDeviceNotify, this);
  Device->Unregister(&CCANopen::OnDeviceNotify, this);
  // Dictn is destroyed only after this body has ended, so the updater it hands out can still be
  // used here.
  IObjUpdater* updater = Dictn.GetObjUpdater();
  updater->RemoveElement(StatusElement);
  updater->RemoveElement(HeartbeatElement);
  updater->UnregisterObserver(&CCANopen::OnGuardingTick, this);
  Dictn.UnregisterObjectCallback(&CCANopen::OnObjectWritten, this);
  Interpreter.SetHook(nullptr);
}

void CCANopen::AttachProtocol(IProt* prot)
{
  prot->AddHotPlugHandler(&CCANopen::OnHotPlug, this);
  prot->AddBootupHandler(&CCANopen::OnBootup, this);
  prot->AddNMTHandler(&CCANopen::OnNMT, this);
  prot->AddAsyncHandler(&CCANopen::OnAsync, this);
  Registered = prot;
}

void CCANopen::DetachProtocol()
{
  IPort* port = Device->GetPort();
  IProt* current = port != nullptr ? port->GetProtocol() : nullptr;
  // A protocol object that the port no longer holds has been freed with its handler lists.
  if (Registered != nullptr && Registered == current) {
    Registered->RemoveHotPlugHandler(&CCANopen::OnHotPlug, this);
    Registered->RemoveBootupHandler(&CCANopen::OnBootup, this);
    Registered->RemoveNMTHandler(&CCANopen::OnNMT, this);
    Registered->RemoveAsyncHandler(&CCANopen::OnAsync, this);
  }
  Registered = nullptr;
}

void CCANopen::FollowProtocol()
{
  IPort* port = Device->GetPort();
  IProt* current = port != nullptr ? port->GetProtocol() : nullptr;
  // The replaced protocol object may already be freed, so its pointer is compared and forgotten
  // but not dereferenced. With no current object Registered stays null until a later call finds
  // one.
  if (current != Registered) {
    Registered = nullptr;
    if (current != nullptr)
      AttachProtocol(current);
  }
  Terminal.FollowProtocol();
}

bool CCANopen::ReachedOverCan() { return Device->GetConnectionKind() == 0; }

void CCANopen::RegisterGuarding()
{
  // Guarding is for drives reached directly over CAN that are not known to send a heartbeat; with
  // any other connection kind the call does nothing.
  if (!ReachedOverCan() || HeartbeatKnown)
    return;
  Dictn.GetObjUpdater()->RegisterObserver(&CCANopen::OnGuardingTick, this);
  Guarding = true;
}

void CCANopen::RestartStatusword()
{
  // The element ends up as Active says: for an inactive object the second call takes back what the
  // first one enabled.
  if (StatusElement != nullptr) {
    StatusElement->SetEnabled(true);
    StatusElement->SetEnabled(Active);
  }
  RegisterGuarding();
}

void CCANopen::SetActive(bool on)
{
  // Switching off does not unregister the guarding observer here; OnGuardingTick does that itself
  // on its next run, when it sees Active false.
  Active = on;
  if (StatusElement != nullptr)
    StatusElement->SetEnabled(on);
  if (on)
    RegisterGuarding();
}

void CCANopen::UpdateStatusword()
{
  if (StatusElement != nullptr)
    StatusElement->Update(true);
}

std::string CCANopen::GetFirmwareVersion(const std::string& descriptionFile)
{
  if (descriptionFile.empty())
    return {};
  // The version is read from the description file, not from the drive, so it needs no connection.
  // The list is local and its entries die with it, which is why the text is returned by value. An
  // empty path, a failed load and a missing object 0x100A all give an empty string.
  CObjectList list;
  if (!list.Load(descriptionFile))
    return {};
  const SObjEntry* entry = list.Find(0x100A, 0);
  return entry != nullptr ? entry->NewValueText : std::string();
}

void CCANopen::StartUpdates()
{
  // May be called repeatedly: an element is added only while its pointer is null. A first call
  // outside application mode leaves StatusElement null, and a later call in application mode
  // creates it.
  IObjUpdater* updater = Dictn.GetObjUpdater();
  if (StatusElement == nullptr && Device->IsApplicationMode())
    StatusElement = updater->AddElement(nullptr, nullptr, {Dictn.GetOrAddObject(StatuswordRef)});
  // The heartbeat time is read only when the dictionary has object 0x1017; without it
  // HeartbeatKnown can still change through NmtEvent.
  if (HeartbeatElement == nullptr && Dictn.ObjectExistsByRef(HeartbeatTimeRef)) {
    HeartbeatElement = updater->AddElement(&CCANopen::OnHeartbeatTime, this, {Dictn.GetOrAddObject(HeartbeatTimeRef)});
    HeartbeatElement->SetActive(true);
  }
  if (StatusElement != nullptr) {
    if (Device->IsApplicationMode())
      StatusElement->SetEnabled(true);
    StatusElement->SetEnabled(Active);
  }
  RegisterGuarding();
}

void CCANopen::OnHeartbeatTime(void* context, SObjEntry* entry)
{
  auto* self = static_cast<CCANopen*>(context);
  if (entry == nullptr || entry->Index != 0x1017)
    return;
  // A non-zero time in 0x1017 means that the drive produces its own heartbeat, so guarding stops
  // at its next tick. When the value is back at 0 and the object is active, guarding is registered
  // again below.
  self->HeartbeatKnown = entry->Value != 0;
  if (self->HeartbeatKnown || !self->Active)
    return;
  if (self->StatusElement != nullptr)
    self->StatusElement->SetEnabled(true);
  self->RegisterGuarding();
}

void CCANopen::OnGuardingTick(void* context, SObjEntry*)
{
  auto* self = static_cast<CCANopen*>(context);
  if (!self->ReachedOverCan())
    return;
  if (!self->Active || self->HeartbeatKnown) {
    self->Dictn.GetObjUpdater()->UnregisterObserver(&CCANopen::OnGuardingTick, self);
    self->Guarding = false;
    if (self->HeartbeatKnown)
      return;
  }
  const int node = self->Device->GetNodeNumber();
  // Guarding identifiers are 0x700 plus the node, so node 5 is asked on 0x705 and node 127 on
  // 0x77F. A number outside 1 to 127 would address some other identifier. Length 255 without data
  // is the same form that the terminal's TRANSMIT command uses for REQUEST.
  if (node < 1 || node > 127)
    return;
  IPort* port = self->Device->GetPort();
  if (IProt* prot = port != nullptr ? port->GetProtocol() : nullptr)
    prot->SendTelegram(0x700 + node, nullptr, 255);
}

void CCANopen::OnDeviceNotify(void* context, eNotify event)
{
  // Registered with the device as well as with DeviceControl, so either can deliver these events.
  // On going online the handlers move to the current protocol object before RequestAll asks for
  // new values; a state change copies the fault state into the device's flag.
  auto* self = static_cast<CCANopen*>(context);
  if (event == eNotifyOnline) {
    self->FollowProtocol();
    if (self->StatusElement != nullptr)
      self->StatusElement->SetEnabled(self->Active);
    self->RegisterGuarding();
    self->Dictn.GetObjUpdater()->RequestAll();
  } else if (event == eNotifyStateChanged) {
    self->Device->SetFlag(self->DeviceControl.IsFault());
  }
}

void CCANopen::QueueToMain(void* context, std::function<void(CCANopen&)> call)
{
  // The pointer serves only as a key for the search, and Sys is taken from the list entry, so a
  // dying object is not read on the calling thread. Live().Lock is held while queuing and IsLive
  // takes the same non-recursive mutex, so Queue must not run the call at once on this thread.
  auto* object = static_cast<CCANopen*>(context);
  std::lock_guard lock(Live().Lock);
  for (const SLiveEntry& e : Live().Entries) {
    if (e.Object != object)
      continue;
    const uint64_t id = e.Id;
    e.Sys->Queue([object, id, call = std::move(call)] {
      if (IsLive(object, id))
        call(*object);
    });
    return;
  }
}

void CCANopen::OnHotPlug(void* context, bool, int32_t)
{
  QueueToMain(context, [](CCANopen& self) { self.Device->Reconnect(); });
}

void CCANopen::OnBootup(void* context, int32_t node, const char*)
{
  QueueToMain(context, [node](CCANopen& self) { self.BootupEvent(node); });
}

void CCANopen::OnNMT(void* context, int32_t node, int32_t state, const char* text)
{
  // The call runs later, when the handler's text buffer may be gone, so the text is copied now;
  // null becomes empty.
  std::string copy = text != nullptr ? text : "";
  QueueToMain(context,
              [node, state, copy = std::move(copy)](CCANopen& self) { self.NmtEvent(node, state, copy); });
}

void CCANopen::OnAsync(void* context, int32_t node, const char* text)
{
  std::string copy = text != nullptr ? text : "";
  QueueToMain(context,
              [node, copy = std::move(copy)](CCANopen& self) { self.AsyncEvent(node, copy); });
}

void CCANopen::BootupEvent(int node)
{
  if (node != Device->GetNodeNumber())
    return;
  // The reconnect has to succeed before anything else is set up again: DeviceControl is reset, the
  // cyclic reading and guarding resume and all values are requested anew.
  Device->Reconnect();
  if (!Device->IsOnline())
    return;
  DeviceControl.Reset();
  if (StatusElement != nullptr)
    StatusElement->SetEnabled(Active);
  RegisterGuarding();
  Dictn.GetObjUpdater()->RequestAll();
  Terminal.ApplyMessageFilter();
}

void CCANopen::NmtEvent(int node, int state, const std::string& text)
{
  if (node == Device->GetNodeNumber()) {
    if (!Device->IsOnline()) {
      Device->Reconnect();
      DeviceControl.Reset();
      if (StatusElement != nullptr)
        StatusElement->SetEnabled(Active);
      RegisterGuarding();
      Dictn.GetObjUpdater()->RequestAll();
    }
    if (Device->IsOnline()) {
      // Must stay ahead of SetState: the comparison with the previous state keeps repeated
      // heartbeats of an unchanged state out of the log.
      if (state != Nmt.GetState())
        Terminal.Log(eTerminalLogEvent, protocol::BuildNmtText(node, state), {});
      Nmt.SetState(static_cast<uint8_t>(state));
      HeartbeatKnown = text.find("Heartbeat") != std::string::npos;
    }
  }
  // An awaited identifier such as 0x705 matches the 0x700 mask, and its low seven bits give node
  // 5, so the next NMT event of node 5 is logged as its answer and events of other nodes leave it
  // waiting. An identifier outside that range, such as 0x185, is dropped by any NMT event.
  if ((AwaitedAnswer & 0x700) == 0x700) {
    if (node > 0 && node == (AwaitedAnswer & 0x7F)) {
      AwaitedAnswer = 0;
      Terminal.LogText(text);
    }
  } else {
    AwaitedAnswer = 0;
  }
}

void CCANopen::AsyncEvent(int node, const std::string& text)
{
  if (!text.empty() && node == Device->GetNodeNumber() && text.find("Statusword") != std::string::npos) {
    // The value is what follows the last blank. Base 0 lets the prefix choose the number system,
    // so both "0x0237" and "567" give 567, while "12ab" stops after two characters and is ignored.
    const size_t blank = text.rfind(' ');
    if (blank != std::string::npos) {
      // A part that is no number sets nothing.
      try {
        size_t used = 0;
        const std::string part = text.substr(blank + 1);
        const long long value = std::stoll(part, &used, 0);
        if (used == part.size())
          Dictn.GetObjUpdater()->SetValue(0x6041, 0, static_cast<int64_t>(value));
      } catch (const std::exception&) {
      }
    }
  }
  if (node > 0 && node == AwaitedAnswer) {
    AwaitedAnswer = 0;
    Terminal.LogText(text);
  }
}

void CCANopen::OnTelegramSent(int identifier)
{
  // One identifier is remembered at a time: a second telegram replaces the answer still awaited
  // for the first.
  AwaitedAnswer = identifier;
  RestartStatusword();
}

void CCANopen::OnObjectWritten(void* context, SObjEntry* entry)
{
  auto* self = static_cast<CCANopen*>(context);
  // With logging paused the whole notice is skipped, including the statusword restart at the end.
  if (entry == nullptr || !self->ObjectLogging)
    return;
  std::string name = entry->ObjectName;
  if (entry->Name != entry->ObjectName)
    name += " (" + entry->Name + ")";
  const int node = self->Device->GetNodeNumber();
  std::string line;
  // A secret's line is built by hand from its address and the mask, so the value never enters a
  // record or the log.
  if (IsSecretObject(entry->Index, entry->SubIndex)) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d SOBJ %04X.%02X %s", node, static_cast<unsigned>(entry->Index),
                  static_cast<unsigned>(entry->SubIndex), kMaskedValue);
    line = buffer;
  } else {
    protocol::SSdoRequest record;
    record.node = node;
    record.index = entry->Index;
    record.subIndex = entry->SubIndex;
    if (entry->DataType == eObjDataTypeVisibleString) {
      // An empty text goes to the drive as its terminating zero, and is shown as that write:
      // a size of 0 would make the line a read.
      const std::string& text = entry->NewValueText;
      record.length = static_cast<int32_t>(std::max<size_t>(text.size(), 1));
      record.SetDataPointer(reinterpret_cast<const uint8_t*>(text.c_str()));
      line = protocol::BuildSdoText(record, true);
    } else {
      // A size outside 1 to 8 is shown as 4 bytes. The bytes are laid out lowest first, as SDO
      // transfers carry them: 0x1234 becomes 34 12.
      record.length = entry->Size > 0 && entry->Size <= 8 ? entry->Size : 4;
      const uint64_t value = static_cast<uint64_t>(entry->NewValue);
      for (int i = 0; i < 8; ++i)
        record.data[i] = static_cast<uint8_t>(value >> (8 * i));
      line = protocol::BuildSdoText(record, false);
    }
  }
  self->Terminal.Log(eTerminalLogCommand, line, name);
  if (entry->Index == 0x6040 || entry->Index == 0x6060) {
    // The write happened on the caller's thread; the updater lives on the main thread.
    if (self->Sys->IsMainThread())
      self->RestartStatusword();
    else
      QueueToMain(self, [](CCANopen& s) { s.RestartStatusword(); });
  }
}
