// The serial link: registry and adapter callbacks, opening and closing, the receive path and
// its two queues.
#include "ProtocolCOM.h"

#include <algorithm>
#include <chrono>

#include "HexText.h"
#include "Strbuilderprot.h"
#include "TransportRegistry.h"

namespace protocol {
namespace {

using CComRegistry = CTransportRegistry<CProtocolCOM>;

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CProtocolCOM::CProtocolCOM(IAdapterCOM* adapter) : adapter_(adapter) {
  adapter_->SetDataCallback(&CProtocolCOM::OnAdapterData);
  adapter_->SetHotPlugCallback(&CProtocolCOM::OnAdapterHotPlug);
  CComRegistry::Instance().Add(this);
}

CProtocolCOM::~CProtocolCOM() { Unregister(); }

void CProtocolCOM::Unregister() {
  if (unregistered_.exchange(true)) return;
  // The adapter may outlive this library: it must not keep calling into it.
  adapter_->SetDataCallback(nullptr);
  adapter_->SetHotPlugCallback(nullptr);
  // A callback that found this transport before its removal finishes first.
  CComRegistry::Instance().Remove(this);
}

void CProtocolCOM::OnAdapterData(int first, int second) {
  auto transport = CComRegistry::Instance().Acquire(first, second, [](CProtocolCOM* t) { return t->adapter_; });
  if (!transport) return;
  try {
    transport->ReceiveBytes();
  } catch (...) {
    // Nothing may leave the adapter's receive thread.
  }
}

void CProtocolCOM::OnAdapterHotPlug(int first, bool arrived, uint32_t info) {
  // A plug event carries the port number only; serial adapters are made with channel 0.
  auto transport = CComRegistry::Instance().Acquire(first, 0, [](CProtocolCOM* t) { return t->adapter_; });
  if (!transport) return;
  try {
    transport->NotifyHotPlug(arrived, static_cast<int32_t>(info));
  } catch (...) {
  }
}

// ---- link ----

int CProtocolCOM::Open() {
  const int result = adapter_->Open();
  if (result == -2) return 15;
  if (result != 0) return 1;
  std::string kind;
  int first = 0;
  int second = 0;
  adapter_->GetPortSetting(kind, &first, &second);
  const int bitRate = adapter_->GetBaudrate();
  WriteInfoLine(kind + ToDecStr(first) + (bitRate >= 1 ? " opened (" + ToDecStr(bitRate) + " Bit/s)" : " opened"));
  return 0;
}

void CProtocolCOM::Close() {
  adapter_->Close();
  WriteClosedLine(*adapter_);
}

// ---- receive path ----

void CProtocolCOM::ReceiveBytes() {
  uint8_t byte = 0;
  while (adapter_->ReadReceivedData(1, &byte) > 0) {
    std::optional<SSerialRecord> record = receiver_.Feed(byte, SteadyMs());
    if (!record) continue;
    const SSerialTelegram& t = record->telegram;
    if (t.status != SerialGood) badReceived_.fetch_add(1);
    const bool traced = t.status == SerialGood && t.command == SerialTraceDataCommand && IsTraced(t.node);
    // The engine registers its trace-data handler when it takes the transport, before any
    // node can be traced, so a traced node always finds one.
    switch (RouteSerialRecord(t, traced, true)) {
      case eSerialRoute::Event:
        PushEvent(*record);
        break;
      case eSerialRoute::TraceData:
        // The data stay valid for the call only: the record lives on this stack.
        NotifyTraceData(t.node, t.dataLength, t.data.data());
        break;
      case eSerialRoute::Answer:
        PushAnswer(*record);
        break;
    }
  }
}

bool CProtocolCOM::IsTraced(uint8_t node) {
  std::lock_guard lock(traceMutex_);
  return std::find(traceNodes_.begin(), traceNodes_.end(), static_cast<int>(node)) != traceNodes_.end();
}

void CProtocolCOM::PushEvent(const SSerialRecord& record) {
  if (!HasEventQueued()) return;
  {
    std::lock_guard lock(eventMutex_);
    eventQueue_.push_back(record);
  }
  NotifyEventQueued();
}

void CProtocolCOM::PushAnswer(const SSerialRecord& record) {
  if (!answerAwaited_.load()) {
    PushEvent(record);
    return;
  }
  std::lock_guard lock(answerMutex_);
  answerQueue_.push_back(record);
  answerSignal_.notify_all();
}

bool CProtocolCOM::TakeAnswer(SSerialRecord& out) {
  std::lock_guard lock(answerMutex_);
  if (answerQueue_.empty()) return false;
  out = answerQueue_.front();
  answerQueue_.pop_front();
  return true;
}

bool CProtocolCOM::TakeEvent(SSerialRecord& out) {
  std::lock_guard lock(eventMutex_);
  if (eventQueue_.empty()) return false;
  out = eventQueue_.front();
  eventQueue_.pop_front();
  return true;
}

int32_t CProtocolCOM::BadTelegramCount() const { return badReceived_.load() + badEvents_.load() + decoder_.RefusedCount(); }

// ---- history ----

std::string CProtocolCOM::BuildTransmitText(const SSerialFrame& frame) {
  std::string text = "Transmit:";
  const int32_t count = std::clamp<int32_t>(frame.length, 0, SerialFrameBytes);
  for (int32_t i = 0; i < count; ++i) {
    text += ' ';
    text += hlp::ToHexStr(frame.bytes[i], 2);
  }
  return text;
}

void CProtocolCOM::WriteSendHistory(const SSentTelegram& entry) {
  SHistoryRecord record;
  record.kind = HistorySent;
  record.text = entry.text;
  record.frames = entry.frameText;
  record.status = HistoryOk;
  record.index = entry.kind == 0 ? entry.sdo.index : 0;
  record.subIndex = entry.kind == 0 ? entry.sdo.subIndex : 0;
  GetHistory()->Write(record);
}

void CProtocolCOM::SendFrame(const SSerialFrame& frame) { adapter_->SendData(frame.bytes.data(), frame.length); }

void CProtocolCOM::WriteHistory(const SHistoryRecord& record) { GetHistory()->Write(record); }

std::string CProtocolCOM::AbortText(uint32_t code) { return GetAbortText(code); }

}  // namespace protocol
