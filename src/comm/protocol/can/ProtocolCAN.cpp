#include "ProtocolCAN.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "CanFrameText.h"
#include "DecText.h"
#include "Strbuilderprot.h"
#include "TransportRegistry.h"

namespace protocol {

using CCanRegistry = CTransportRegistry<CProtocolCAN>;

CProtocolCAN::CProtocolCAN(IAdapterCAN* adapter) : adapter_(adapter) {
  adapter_->SetTraceDataCallback(&CProtocolCAN::OnAdapterTraceData);
  adapter_->SetDataCallback(&CProtocolCAN::OnAdapterData);
  CCanRegistry::Instance().Add(this);
}

CProtocolCAN::~CProtocolCAN() {
  // The adapter may outlive this library: it must not keep calling into it.
  adapter_->SetDataCallback(nullptr);
  adapter_->SetTraceDataCallback(nullptr);
  CCanRegistry::Instance().Remove(this);
}

void CProtocolCAN::OnAdapterData(int first, int second) {
  auto transport = CCanRegistry::Instance().Acquire(first, second, [](CProtocolCAN* t) { return t->adapter_; });
  if (!transport) return;
  try {
    CanFrame frame{};
    if (transport->adapter_->ReadData(&frame)) transport->RouteFrame(frame);
  } catch (...) {
    // Nothing may leave the adapter's receive thread.
  }
}

void CProtocolCAN::OnAdapterTraceData(int first, int second, const CanFrame* frame) {
  if (!frame) return;
  auto transport = CCanRegistry::Instance().Acquire(first, second, [](CProtocolCAN* t) { return t->adapter_; });
  if (!transport) return;
  try {
    CanFrame copy = *frame;
    // The listeners read `length` bytes: a data-length code above 8 must not send them
    // past the frame's eight.
    const int length = std::min<int>(copy.length, sizeof copy.data);
    transport->NotifyTraceData(static_cast<int>(copy.cobId), length, copy.data);
  } catch (...) {
  }
}

void CProtocolCAN::RouteFrame(const CanFrame& frame) {
  {
    std::lock_guard lock(exchangeMutex_);
    if (exchangeActive_.load()) {
      exchangeQueue_.push_back(frame);
      exchangeQueued_.store(exchangeQueue_.size());
      exchangeSignal_.notify_one();
      return;
    }
  }
  QueueEventFrame(frame);
}

void CProtocolCAN::QueueEventFrame(const CanFrame& frame) {
  if (!HasEventQueued()) return;
  {
    std::lock_guard lock(eventMutex_);
    eventQueue_.push_back(frame);
  }
  NotifyEventQueued();
}

bool CProtocolCAN::PopEventFrame(CanFrame& out) {
  std::lock_guard lock(eventMutex_);
  if (eventQueue_.empty()) return false;
  out = eventQueue_.front();
  eventQueue_.pop_front();
  return true;
}

bool CProtocolCAN::PopExchangeFrame(CanFrame& out) {
  std::lock_guard lock(exchangeMutex_);
  if (exchangeQueue_.empty()) return false;
  out = exchangeQueue_.front();
  exchangeQueue_.pop_front();
  exchangeQueued_.store(exchangeQueue_.size());
  return true;
}

void CProtocolCAN::BeginExchange() {
  std::deque<CanFrame> stale;
  {
    std::lock_guard lock(exchangeMutex_);
    stale.swap(exchangeQueue_);
    exchangeQueued_.store(0);
    exchangeActive_.store(true);
  }
  for (const auto& frame : stale) QueueEventFrame(frame);
}

std::deque<CanFrame> CProtocolCAN::EndExchange() {
  std::deque<CanFrame> left;
  std::lock_guard lock(exchangeMutex_);
  exchangeActive_.store(false);
  left.swap(exchangeQueue_);
  exchangeQueued_.store(0);
  return left;
}

void CProtocolCAN::EndExchangeToEvents() {
  for (const auto& frame : EndExchange()) QueueEventFrame(frame);
}

bool CProtocolCAN::WaitExchangeFrame(std::chrono::steady_clock::time_point deadline) {
  // An answer often follows within microseconds: a short spin spares the waiter the
  // sleep and wake-up on the condition variable, which costs more than the round trip.
  constexpr auto kSpin = std::chrono::microseconds(50);
  const auto spinEnd = std::min(deadline, std::chrono::steady_clock::now() + kSpin);
  while (exchangeQueued_.load() == 0 && std::chrono::steady_clock::now() < spinEnd) std::this_thread::yield();
  std::unique_lock lock(exchangeMutex_);
  return exchangeSignal_.wait_until(lock, deadline, [&] { return !exchangeQueue_.empty(); });
}

void CProtocolCAN::SetTimings(const SCanTimings& timings) {
  std::lock_guard lock(timingMutex_);
  timings_ = timings;
}

void CProtocolCAN::Sleep(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::vector<SGuardEntry> CProtocolCAN::GuardEntries() {
  std::lock_guard lock(guardMutex_);
  return guardList_.Entries();
}

// ---- link ----

bool CProtocolCAN::HasBusError() { return adapter_->BusError(); }

int CProtocolCAN::Open() {
  const int result = adapter_->Open();
  if (result == -2) return 15;
  if (result != 0) return 1;
  std::string kind;
  int first = 0;
  int second = 0;
  adapter_->GetPortSetting(kind, &first, &second);
  const int bitRate = adapter_->GetBaudrate();
  std::string name = kind;
  name.append(ToDecStr(first));
  if (second != 0) {
    name.append("-");
    name.append(ToDecStr(second));
  }
  WriteInfoLine(name + " opened (" + ToDecStr(bitRate / 1000) + " kBit/s)");
  int delay;
  {
    std::lock_guard lock(timingMutex_);
    delay = timings_.openDelayMs;
  }
  Sleep(delay);
  StimulateAutoBaud();
  return 0;
}

void CProtocolCAN::Close() {
  adapter_->Close();
  WriteClosedLine(*adapter_);
}

bool CProtocolCAN::SendRaw(const STelegram* telegram, const std::string* text, bool notify) {
  CanFrame frame{};
  frame.cobId = static_cast<uint32_t>(telegram->id);
  frame.length = static_cast<uint8_t>(telegram->length & 0xFF);
  if (telegram->length >= 0 && telegram->length <= 8) std::memcpy(frame.data, telegram->data, telegram->length);
  if (frame.cobId > kMaxCobId) return false;  // refused as the adapter refuses it
  if (adapter_->SendData(static_cast<int>(frame.cobId), frame.data, frame.length) != 0) return false;

  const int c = telegram->id;
  SSentTelegram sent;
  if ((c & 0x700) == 0x700 && frame.length == 255) {
    std::lock_guard lock(guardMutex_);
    guardList_.Find(static_cast<uint32_t>(c)).pending += 1;
  }
  const bool sdoRequest = (c & 0x700) != 0x700 && c != 0 && (c & 0x600) == 0x600;
  if (sdoRequest) {
    currentNode_.store(c - 0x600);
    sent.kind = 0;
    sent.sdo.node = c - 0x600;
    sent.sdo.index = telegram->data[1] | telegram->data[2] << 8;
    sent.sdo.subIndex = telegram->data[3];
  } else {
    sent.sdo.node = c;
    sent.sdo.length = telegram->length;
    if (c == 0) {
      sent.kind = 0;
    } else if ((c & 0x700) == 0x700 && frame.length == 255) {
      sent.kind = c;
    } else if (telegram->length == 255) {
      sent.kind = c;
    } else {
      sent.kind = -1;
    }
    if (!notify) sent.kind = -1;
  }
  if (text) sent.text = *text;
  sent.frameText = TransmitFrameText(frame);
  LogSentTelegram(sent);
  return true;
}

void CProtocolCAN::StimulateAutoBaud() {
  WriteInfoLine("Stimulate AutoBaud...");

  SCanTimings timings;
  {
    std::lock_guard lock(timingMutex_);
    timings = timings_;
  }
  static constexpr uint8_t kStimulus[8] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
  std::vector<CanFrame> bootups;
  std::vector<CanFrame> others;
  auto collect = [&](const CanFrame& received) {
    CanFrame frame = received;
    if ((frame.cobId & 0x700) == 0x700 && frame.cobId <= 0x7FF && frame.length == 1 && frame.data[0] == 0) {
      SHistoryRecord record;
      record.kind = HistoryReceived;
      record.text = BuildBootupText(static_cast<int32_t>(frame.cobId & 0xFF), "");
      record.frames = ReceivedFrameText(frame);
      record.status = HistoryOk;
      GetHistory()->Write(record);
      frame.length = 2;
      frame.data[1] = 0xFF;
      bootups.push_back(frame);
    } else {
      others.push_back(frame);
    }
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timings.autoBaudMs);
  int sent = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    BeginExchange();
    if (sent < 24) {
      adapter_->SendData(0x7EE, kStimulus, 8);
      ++sent;
    }
    const auto slice = std::min(deadline, std::chrono::steady_clock::now() +
                                              std::chrono::milliseconds(timings.autoBaudSliceMs));
    WaitExchangeFrame(slice);
    CanFrame frame{};
    while (PopExchangeFrame(frame)) collect(frame);
    for (const auto& left : EndExchange()) collect(left);
  }
  for (const auto& frame : bootups) QueueEventFrame(frame);
  for (const auto& frame : others) QueueEventFrame(frame);
}

void CProtocolCAN::SetupTrace(int cobId, bool add) { adapter_->SetupTrace(cobId, 0, add); }

void CProtocolCAN::SendTraceRequest(int cobId) {
  if (static_cast<uint32_t>(cobId) > kMaxCobId) return;
  adapter_->SendData(cobId, nullptr, 255);
}

// ---- texts and log ----

std::string CProtocolCAN::TransmitFrameText(const CanFrame& frame) { return protocol::TransmitFrameText(frame); }

std::string CProtocolCAN::ReceivedFrameText(const CanFrame& frame) { return protocol::ReceivedFrameText(frame); }

void CProtocolCAN::LogSentTelegram(const SSentTelegram& telegram) {
  SHistoryRecord record;
  record.kind = HistorySent;
  record.text = telegram.text;
  record.frames = telegram.frameText;
  record.status = HistoryOk;
  if (telegram.kind == 0) {
    record.index = telegram.sdo.index;
    record.subIndex = telegram.sdo.subIndex;
  }
  GetHistory()->Write(record);
  if (telegram.kind > 0 && telegram.sdo.length <= 254) NotifySendCmd(&telegram.text);
}

// ---- receive path ----

int CProtocolCAN::ReceiveEvent(SProtEvent* event) {
  CanFrame frame{};
  if (!PopEventFrame(frame)) return eProtEventNone;
  return DecodeFrame(frame, event);
}

int CProtocolCAN::DecodeFrame(const CanFrame& frame, SProtEvent* event) {
  SDecodedFrame decoded;
  {
    std::lock_guard lock(guardMutex_);
    decoded = DecodeCanFrame(frame, currentNode_.load(), guardList_, event);
  }
  if (decoded.writeHistory) GetHistory()->Write(decoded.record);
  return decoded.kind;
}

}  // namespace protocol
