#include "ProtCO.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "NodeNumber.h"
#include "Strbuilderprot.h"

namespace protocol {

int32_t MapTransferResult(int result) {
  switch (result) {
    case eTransferAcknowledged:
    case eTransferDone:
      return 0;
    case eTransferTimeout:
      return -2;
    case eTransferAborted:
      return -3;
    default:
      return -1;
  }
}

namespace {

// Takes the port for a stop: a transfer that holds it ends at its next segment instead of
// running on to its end, and the stop no longer counts once the port is taken.
class CStopAsked {
 public:
  CStopAsked(CProtocol& transport, std::mutex& access) : lock_(Ask(transport, access)) { transport.EndStop(); }
  CStopAsked(const CStopAsked&) = delete;
  CStopAsked& operator=(const CStopAsked&) = delete;

 private:
  static std::unique_lock<std::mutex> Ask(CProtocol& transport, std::mutex& access) {
    transport.BeginStop();
    try {
      return std::unique_lock<std::mutex>(access);
    } catch (...) {
      transport.EndStop();
      throw;
    }
  }
  std::unique_lock<std::mutex> lock_;
};

}  // namespace

CProtCO::CProtCO(int32_t portId) : CProt(portId) {
  eventWorker_ = std::thread([this] { EventWorker(); });
  try {
    requestWorker_ = std::thread([this] { RequestWorker(); });
  } catch (...) {
    StopWorkers();
    throw;
  }
}

CProtCO::~CProtCO() {
  StopWorkers();
  transport_.store(nullptr);
  ownedTransport_.reset();
}

void CProtCO::StopWorkers() {
  {
    std::lock_guard lock(eventWorkerMutex_);
    std::lock_guard lock2(requestMutex_);
    stopFlag_.store(true);
  }
  eventWorkerSignal_.notify_all();
  requestSignal_.notify_all();
  if (eventWorker_.joinable()) eventWorker_.join();
  if (requestWorker_.joinable()) requestWorker_.join();
}

void CProtCO::AttachTransport(std::unique_ptr<CProtocol> transport) {
  CProtocol* t = transport.get();
  ownedTransport_ = std::move(transport);
  t->SetOnEventQueued(&CProtCO::WakeEventWorker, this);
  t->SetOnTraceData(&CProtCO::RouteTraceData, this);
  t->SetOnSendCmd(&CProtCO::QueueSendCmdText, this);
  {
    std::lock_guard lock(eventWorkerMutex_);
    std::lock_guard lock2(requestMutex_);
    transport_.store(t);
    eventPending_ = true;
  }
  eventWorkerSignal_.notify_all();
  requestSignal_.notify_all();
}

void CProtCO::SetBootupAllowance(int32_t shortMs, int32_t longMs) {
  bootupShortMs_.store(shortMs);
  bootupLongMs_.store(longMs);
}

bool CProtCO::HasShortBootupWait() { return true; }

// ---- notifications from the transport ----

void CProtCO::WakeEventWorker(void* context) {
  auto* self = static_cast<CProtCO*>(context);
  {
    std::lock_guard lock(self->eventWorkerMutex_);
    self->eventPending_ = true;
  }
  self->eventWorkerSignal_.notify_one();
}

void CProtCO::RouteTraceData(void* context, int cobId, int length, const uint8_t* data) {
  auto* self = static_cast<CProtCO*>(context);
  self->Deliver(self->traceDataList_, static_cast<int32_t>(cobId), data, static_cast<int32_t>(length));
}

void CProtCO::QueueSendCmdText(void* context, const std::string* text) {
  auto* self = static_cast<CProtCO*>(context);
  if (!self->sendCmdEventsEnabled_.load() || !text) return;
  {
    std::lock_guard lock(self->requestMutex_);
    self->sendCmdQueue_.push_back(*text);
  }
  self->requestSignal_.notify_one();
}

// ---- workers ----

void CProtCO::EventWorker() {
  SProtEvent event;
  for (;;) {
    std::unique_lock lock(eventWorkerMutex_);
    if (stopFlag_.load()) return;
    CProtocol* transport = transport_.load();
    if (!transport) {
      eventWorkerSignal_.wait(lock, [&] { return stopFlag_.load() || transport_.load() != nullptr; });
      continue;
    }
    eventPending_ = false;
    int kind = eProtEventNone;
    try {
      kind = transport->ReceiveEvent(&event);
    } catch (...) {
      // The frame is lost; the worker goes on with the next one.
      continue;
    }
    if (kind == eProtEventNone) {
      eventWorkerSignal_.wait(lock, [&] { return stopFlag_.load() || eventPending_; });
      continue;
    }
    lock.unlock();
    Dispatch(kind, event);
  }
}

void CProtCO::Dispatch(int kind, const SProtEvent& event) {
  const bool disabled = eventsDisabled_.load();
  const char* text = event.text.c_str();
  switch (kind) {
    case eProtEventEmcy:
      if (!disabled) Deliver(emcyList_, static_cast<int32_t>(event.id), static_cast<int32_t>(event.value), text);
      break;
    case eProtEventNmt:
      if (!disabled) Deliver(nmtList_, static_cast<int32_t>(event.id), static_cast<int32_t>(event.value), text);
      break;
    case eProtEventBootup:
      if (HasShortBootupWait() && awaitedBootupNode_.load() == event.id) {
        EndBootupWait();
      } else if (!disabled) {
        Deliver(bootupList_, static_cast<int32_t>(event.id), text);
      }
      break;
    case eProtEventNmtRequest:
      break;
    default:
      if (!disabled) Deliver(asyncList_, static_cast<int32_t>(event.id), text);
      break;
  }
}

void CProtCO::RequestWorker() {
  for (;;) {
    std::unique_lock lock(requestMutex_);
    requestSignal_.wait(lock, [&] {
      return stopFlag_.load() || (transport_.load() != nullptr &&
                                  (!sendCmdQueue_.empty() || !sdoQueue_.empty() || !telegramQueue_.empty()));
    });
    if (stopFlag_.load()) return;
    if (!sendCmdQueue_.empty()) {
      std::string text = std::move(sendCmdQueue_.front());
      sendCmdQueue_.pop_front();
      lock.unlock();
      if (!eventsDisabled_.load()) Deliver(sendCmdList_, text.c_str());
    } else if (!sdoQueue_.empty()) {
      SSdoio request = sdoQueue_.front();
      sdoQueue_.pop_front();
      lock.unlock();
      if (!eventsDisabled_.load()) ExecuteSdo(request);
    } else {
      STelegram telegram = telegramQueue_.front();
      telegramQueue_.pop_front();
      lock.unlock();
      if (!eventsDisabled_.load()) {
        try {
          std::lock_guard access(accessMutex_);
          const std::string text = BuildTelegramText(telegram);
          transport_.load()->SendRaw(&telegram, &text, true);
        } catch (...) {
          // A telegram that could not be sent is not reported.
        }
      }
    }
    ++requestsTaken_;
  }
}

void CProtCO::ExecuteSdo(SSdoio request) {
  uint32_t abortCode = 0;
  int result = -1;
  CProtocol* transport = transport_.load();
  // A write longer than the record's data field would read past it: refused like a
  // negative length, without a transfer.
  if (request.length >= 0 && request.length <= static_cast<int32_t>(sizeof request.data)) {
    try {
      std::vector<uint8_t> buffer;
      if (request.length == 0) {
        {
          std::lock_guard access(accessMutex_);
          if (BeginTransfer(request.node))
            result = request.dataRead == 0
                         ? transport->ReadObject(request.node, request.index, request.subIndex, &buffer, &abortCode)
                         : transport->ReadObjectData(request.node, request.index, request.subIndex, &buffer,
                                                     &abortCode);
        }
        request.length = static_cast<int32_t>(buffer.size());
        if (!buffer.empty()) std::memcpy(request.data, buffer.data(), std::min(buffer.size(), sizeof request.data));
      } else {
        buffer.assign(request.data, request.data + request.length);
        std::lock_guard access(accessMutex_);
        if (BeginTransfer(request.node))
          result = buffer.size() <= 4
                       ? transport->WriteObject(request.node, request.index, request.subIndex, &buffer, &abortCode)
                       : transport->WriteObjectData(request.node, request.index, request.subIndex, &buffer,
                                                    &abortCode);
      }
    } catch (...) {
      result = -1;
    }
  }
  const bool failed = result != eTransferDone;
  Deliver(sdoList_, request, abortCode, failed);
}

bool CProtCO::SendTelegram(int32_t id, const void* data, uint32_t length) {
  STelegram telegram;
  telegram.id = id;
  if (length <= 64) {
    telegram.length = static_cast<int>(length);
    if (length > 0 && data) std::memcpy(telegram.data, data, length);
  } else if (length == 255) {
    telegram.length = 255;
  } else {
    return false;
  }
  {
    std::lock_guard lock(requestMutex_);
    telegramQueue_.push_back(telegram);
  }
  requestSignal_.notify_one();
  return true;
}

void CProtCO::RequestSDO(SSdoio request) {
  {
    std::lock_guard lock(requestMutex_);
    sdoQueue_.push_back(request);
  }
  requestSignal_.notify_one();
}

// ---- history ----

void CProtCO::WriteHistory(bool enable) {
  CHistoryBuffer* history = transport_.load()->GetHistory();
  if (!enable && !history->IsHidden()) {
    SHistoryRecord record;
    record.kind = HistoryInfo;
    record.text = "Hidden communication...";
    record.status = HistoryOk;
    history->Write(record);
  }
  history->Enable(enable);
}

bool CProtCO::GetCommunicationHistory(SHistoryRecord& record) {
  try {
    return transport_.load()->GetHistory()->Read(record);
  } catch (...) {
    return false;
  }
}

// ---- object access ----

namespace {

// A node the link can address: a CAN or serial drive has 1 to 127, and 255 is the drive
// without number that the search asks once the bus answered with it; a network drive's number
// is its AMS port. Anything else would reach the bus cut to its low bits or on another
// service's identifier (485 is 0x7E5 on CAN, the LSS master's; 257 is drive 1 on a serial line).
bool IsAddressableNode(int32_t node, int linkKind) {
  if (linkKind == 2) return node >= 1 && node <= 0xFFFF;
  return IsValidNodeNumber(node) || node == kNodeUnconfigured;
}

}  // namespace

bool CProtCO::BeginTransfer(int32_t node) {
  CProtocol* transport = transport_.load();
  if (!IsAddressableNode(node, transport->GetLinkKind())) return false;
  transport->SetTimeout(CallerTimeout());
  return true;
}

bool CProtCO::SendNmtTo(int32_t node, int32_t command) {
  // The command frame keeps the node's low byte only: 257 would reset drive 1.
  const int kind = transport_.load()->GetLinkKind();
  const bool valid = node == 0 || (kind == 2 ? IsAddressableNode(node, kind) : IsValidNodeNumber(node));
  return valid && SendNMT(node, command);
}

int32_t CProtCO::CallerTimeout() {
  std::lock_guard lock(timeoutsMutex_);
  const auto self = std::this_thread::get_id();
  for (const auto& [thread, ms] : timeouts_)
    if (thread == self) return ms;
  return 0;
}

int32_t CProtCO::GetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t* value, uint32_t* abortCode) {
  std::lock_guard lock(accessMutex_);
  uint32_t scratch = 0;
  if (!abortCode) abortCode = &scratch;
  *abortCode = 0;
  if (value) *value = 0;
  if (!BeginTransfer(node)) return -4;
  try {
    std::vector<uint8_t> data;
    const int result = transport_.load()->ReadObject(node, index, subIndex, &data, abortCode);
    if (result == eTransferDone && value) {
      uint32_t v = 0;
      for (size_t i = 0; i < data.size() && i < 4; ++i) v |= static_cast<uint32_t>(data[i]) << (8 * i);
      *value = v;
    }
    return MapTransferResult(result);
  } catch (...) {
    return -1;
  }
}

int32_t CProtCO::GetStrObj(int32_t node, int32_t index, int32_t subIndex, std::string& text, uint32_t* abortCode) {
  std::lock_guard lock(accessMutex_);
  uint32_t scratch = 0;
  if (!abortCode) abortCode = &scratch;
  *abortCode = 0;
  text.clear();
  if (!BeginTransfer(node)) return -4;
  try {
    std::vector<uint8_t> data;
    const int result = transport_.load()->ReadObjectData(node, index, subIndex, &data, abortCode);
    if (result == eTransferDone) {
      const auto end = std::find(data.begin(), data.end(), uint8_t{0});
      text.assign(data.begin(), end);
    }
    return MapTransferResult(result);
  } catch (...) {
    return -1;
  }
}

int32_t CProtCO::GetBufObj(int32_t node, int32_t index, int32_t subIndex, std::vector<uint8_t>& data,
                           uint32_t* abortCode) {
  std::lock_guard lock(accessMutex_);
  uint32_t scratch = 0;
  if (!abortCode) abortCode = &scratch;
  *abortCode = 0;
  data.clear();
  if (!BeginTransfer(node)) return -4;
  try {
    return MapTransferResult(transport_.load()->ReadObjectData(node, index, subIndex, &data, abortCode));
  } catch (...) {
    return -1;
  }
}

int32_t CProtCO::SetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t value, int32_t size,
                        uint32_t* abortCode) {
  std::lock_guard lock(accessMutex_);
  uint32_t scratch = 0;
  if (!abortCode) abortCode = &scratch;
  *abortCode = 0;
  // No bytes would go out as four zero bytes and count as written: a size of 0 is refused.
  if (!BeginTransfer(node) || size > 4 || size == 0) return -4;
  if (size < 0) return -1;
  try {
    std::vector<uint8_t> data(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(value >> (8 * i));
    return MapTransferResult(transport_.load()->WriteObject(node, index, subIndex, &data, abortCode));
  } catch (...) {
    return -1;
  }
}

int32_t CProtCO::SetStrObj(int32_t node, int32_t index, int32_t subIndex, const std::string& text,
                           uint32_t* abortCode) {
  std::lock_guard lock(accessMutex_);
  uint32_t scratch = 0;
  if (!abortCode) abortCode = &scratch;
  *abortCode = 0;
  if (!BeginTransfer(node)) return -4;
  try {
    std::vector<uint8_t> data(text.begin(), text.end());
    if (data.empty()) data.push_back(0);
    return MapTransferResult(transport_.load()->WriteObjectData(node, index, subIndex, &data, abortCode));
  } catch (...) {
    return -1;
  }
}

int32_t CProtCO::SetBufObj(int32_t node, int32_t index, int32_t subIndex, const std::vector<uint8_t>& data,
                           uint32_t* abortCode) {
  std::lock_guard lock(accessMutex_);
  uint32_t scratch = 0;
  if (!abortCode) abortCode = &scratch;
  *abortCode = 0;
  if (!BeginTransfer(node)) return -4;
  try {
    return MapTransferResult(transport_.load()->WriteObjectData(node, index, subIndex, &data, abortCode));
  } catch (...) {
    return -1;
  }
}

int32_t CProtCO::AbortSDO(int32_t node, int32_t index, int32_t subIndex, uint32_t abortCode) {
  // An abort for no drive of the link must not stop the transfer that runs.
  if (!IsAddressableNode(node, transport_.load()->GetLinkKind())) return -4;
  const CStopAsked stop(*transport_.load(), accessMutex_);
  if (!BeginTransfer(node)) return -4;
  try {
    return MapTransferResult(transport_.load()->SendAbort(node, index, subIndex, abortCode));
  } catch (...) {
    return -1;
  }
}

void CProtCO::SetObjTimeout(int32_t ms) {
  // The time-out belongs to the thread that sets it, for its own transfers that follow: a
  // store given three seconds must not end at another thread's 500 ms, set while the store
  // waited for the port or ran.
  std::lock_guard lock(timeoutsMutex_);
  const auto self = std::this_thread::get_id();
  const auto own = std::find_if(timeouts_.begin(), timeouts_.end(), [&](const auto& t) { return t.first == self; });
  if (own != timeouts_.end()) timeouts_.erase(own);
  if (ms > 0) timeouts_.emplace_back(self, ms);
}

std::string CProtCO::GetAbortMessage(uint32_t abortCode) {
  return abortCode == 0 ? std::string() : CProtocol::GetAbortText(abortCode);
}

std::string CProtCO::GetEmcyMessage(uint32_t errorCode) {
  return errorCode == 0 ? std::string() : CProtocol::GetEmcyText(errorCode);
}

// ---- port state, scan, boot-up wait ----

int32_t CProtCO::OpenCom() {
  std::lock_guard lock(accessMutex_);
  portOpen_ = false;
  const int result = transport_.load()->Open();
  if (result == 0) {
    portOpen_ = true;
    return 0;
  }
  return result == 15 ? -5 : -1;
}

void CProtCO::CloseCom() {
  const CStopAsked stop(*transport_.load(), accessMutex_);
  transport_.load()->Close();
  portOpen_ = false;
}

void CProtCO::StopTransfers(bool stop) {
  // No lock of the port: the stop must reach a transfer that holds it.
  if (stop)
    transport_.load()->BeginStop();
  else
    transport_.load()->EndStop();
}

bool CProtCO::ScanNode(int32_t node, SNode& record) {
  std::lock_guard scan(scanMutex_);
  record.serialNumber = 0;
  record.deviceName.clear();
  uint32_t abortCode = 0;
  uint32_t deviceType = 0;
  if (GetObj(node, 0x1000, 0, &deviceType, &abortCode) != 0) return false;
  record.nodeId = node;
  record.deviceMode = 4;
  const int16_t profile = static_cast<int16_t>(deviceType & 0xFFFF);
  const uint32_t topByte = deviceType >> 24;

  std::string name;
  if (GetStrObj(node, 0x1008, 0, name, &abortCode) != 0) {
    name = "Unknown Device";
    if (transport_.load()->GetLinkKind() == 0) {
      if (topByte == 0x01 && profile == 0) {
        name = "TERVANI VX4";
        record.deviceMode = 2;
      } else if (profile != 0) {
        uint32_t dummy = 0;
        if (GetObj(node, 0x1F50, 0, &dummy, &abortCode) == 0) {
          name = "TERVANI VX4";
          record.deviceMode = 1;
        }
      }
    }
  } else if (name.empty() || (name.size() > 1 && static_cast<uint8_t>(name[1]) == 0xFF)) {
    name = "Nameless Device";
  }
  record.deviceName = name;

  uint32_t vendorId = 0;
  GetObj(node, 0x1018, 1, &vendorId, &abortCode);
  if (record.deviceMode == 4) {
    const int32_t vendor = static_cast<int32_t>(vendorId);
    const bool family = vendor == kFamilyVendorId ||
                        std::find(extraVendorIds_.begin(), extraVendorIds_.end(), vendor) != extraVendorIds_.end();
    if (!family) {
      if (profile == 402) record.deviceMode = 3;
    } else {
      uint32_t dummy = 0;
      record.deviceMode = GetObj(node, 0x1023, 0, &dummy, &abortCode) == 0 ? 1 : 0;
    }
  }

  uint32_t serial = 0;
  if (GetObj(node, 0x1018, 4, &serial, &abortCode) == 0) {
    if (GetStrObj(node, 0x100A, 0, record.softwareVersion, &abortCode) == 0) {
      GetStrObj(node, 0x1009, 0, record.hardwareVersion, &abortCode);
    }
  }
  record.serialNumber = serial;
  return true;
}

int32_t CProtCO::NetworkService(int32_t service, int32_t vendorId, int32_t productCode, int32_t revisionNumber,
                                int32_t serialNumber) {
  std::lock_guard lock(accessMutex_);
  if (service == 4) {
    // Every set-up of a port registers its vendor ids again: each is kept once, or a failing
    // LSS request would be repeated for it once per set-up, each try waiting its timeout.
    if (std::find(extraVendorIds_.begin(), extraVendorIds_.end(), vendorId) == extraVendorIds_.end())
      extraVendorIds_.push_back(vendorId);
    return 0;
  }
  CProtocol* transport = transport_.load();
  auto attempt = [&](int32_t vendor, int32_t fallback) {
    try {
      return transport->LssService(service, static_cast<uint32_t>(vendor), static_cast<uint32_t>(productCode),
                                   static_cast<uint32_t>(revisionNumber), static_cast<uint32_t>(serialNumber));
    } catch (...) {
      return fallback;
    }
  };
  int32_t result = attempt(vendorId, -1);
  if (result != -1 || vendorId <= 0) return result;
  for (int32_t extra : extraVendorIds_) {
    result = attempt(extra, result);
    if (result == 0) return 0;
  }
  return result;
}

bool CProtCO::IsConnected(int32_t node) {
  if (node > 0) {
    uint32_t value = 0;
    uint32_t abortCode = 0;
    return GetObj(node, 0x1000, 0, &value, &abortCode) == 0;
  }
  if (node == -1) return !transport_.load()->HasBusError();
  return false;
}

bool CProtCO::ResetWaitBootup(int32_t node, int32_t command, int32_t timeoutMs) {
  const int32_t high = (command >> 8) & 0xFF;
  const int32_t target = high != 0 ? high : node;
  std::unique_lock lock(bootupMutex_);
  // A boot-up matched just after an earlier wait ended must not end this one.
  bootupSeen_ = false;
  awaitedBootupNode_.store(node);
  bool sent = false;
  try {
    sent = SendNmtTo(target, command);
  } catch (...) {
    awaitedBootupNode_.store(-1);
    throw;
  }
  if (!sent) {
    // The drive answering afterwards would only show that it never restarted.
    awaitedBootupNode_.store(-1);
    bootupSeen_ = false;
    return false;
  }
  return WaitForBootup(lock, timeoutMs);
}

int32_t CProtCO::ResetObjWaitBootup(int32_t node, int32_t index, int32_t subIndex, uint32_t value, int32_t size,
                                    uint32_t* abortCode, int32_t timeoutMs) {
  std::unique_lock lock(bootupMutex_);
  bootupSeen_ = false;
  awaitedBootupNode_.store(node);
  // The write that restarts the drive gets two seconds; the caller's own time-out is back after.
  const int32_t own = CallerTimeout();
  SetObjTimeout(2000);
  int32_t result = SetObj(node, index, subIndex, value, size, abortCode);
  if (result == 0) {
    result = WaitForBootup(lock, timeoutMs) ? 0 : -6;
  } else {
    awaitedBootupNode_.store(-1);
    bootupSeen_ = false;
  }
  SetObjTimeout(own);
  return result;
}

void CProtCO::EndBootupWait() {
  {
    std::lock_guard lock(bootupMutex_);
    bootupSeen_ = true;
  }
  bootupSignal_.notify_one();
}

bool CProtCO::WaitForBootup(std::unique_lock<std::mutex>& lock, int32_t timeoutMs) {
  const int64_t allowance =
      static_cast<int64_t>(timeoutMs) + (HasShortBootupWait() ? bootupShortMs_.load() : bootupLongMs_.load());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(allowance);
  while (!bootupSeen_) {
    if (bootupSignal_.wait_until(lock, deadline) == std::cv_status::timeout && !bootupSeen_) break;
  }
  bool result;
  if (bootupSeen_) {
    bootupSeen_ = false;
    result = true;
  } else {
    bootupSeen_ = false;
    if (!IsOpen()) {
      result = false;
    } else if (IsConnected(awaitedBootupNode_.load())) {
      result = true;
    } else {
      {
        // The stimulus collects its answers from the same exchange as the transfers.
        std::lock_guard access(accessMutex_);
        transport_.load()->StimulateAutoBaud();
      }
      result = IsConnected(awaitedBootupNode_.load());
    }
  }
  awaitedBootupNode_.store(-1);
  return result;
}

}  // namespace protocol
