/*
 * Plays a CAN interface and the node behind it in memory. A sent frame is recorded and, if the
 * port is open at the node's bit rate, answered by the scripted node: on the sending thread in
 * inline mode, otherwise by the receive thread through the work queue. Injected frames take the
 * same queue but skip the node. Both ways end in Deliver, which passes a frame to the trace
 * callback or stores it for ReadData and rings the data callback. The mutex is released before the
 * node or a callback runs.
 */
#include "FakeCanAdapter.h"

#include <algorithm>

namespace protocol::test {

CFakeCanAdapter::CFakeCanAdapter(int portNumber, int channel, bool inlineAnswers)
    : portNumber_(portNumber), channel_(channel), inline_(inlineAnswers) {
  thread_ = std::thread([this] { ReceiveThread(); });
}

CFakeCanAdapter::~CFakeCanAdapter() {
  {
    // Set under the mutex, so the receive thread cannot miss the wake-up between testing stop_ and
    // going to sleep. Work still queued is then dropped.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  signal_.notify_all();
  thread_.join();
}

int CFakeCanAdapter::Open() {
  const int result = openResult.load();
  std::lock_guard lock(mutex_);
  if (result == 0) open_ = true;
  return result;
}

void CFakeCanAdapter::Close() {
  std::lock_guard lock(mutex_);
  open_ = false;
}

void CFakeCanAdapter::GetPortSetting(std::string& kind, int* portNumber, int* channel) {
  kind = "CAN";
  *portNumber = portNumber_;
  *channel = channel_;
}

int CFakeCanAdapter::SetBaudrate(int rate) {
  static constexpr int kRates[] = {10, 20, 50, 100, 125, 250, 500, 800, 1000};
  // The division drops the remainder: 83333 becomes 83 and is refused, while 125999 becomes 125
  // and is stored as 125000. A refused rate leaves the earlier one set.
  const int kbit = rate / 1000;
  if (std::find(std::begin(kRates), std::end(kRates), kbit) == std::end(kRates)) return -3;
  std::lock_guard lock(mutex_);
  bitRate_ = kbit * 1000;
  return 0;
}

int CFakeCanAdapter::GetBaudrate() {
  std::lock_guard lock(mutex_);
  return bitRate_;
}

int CFakeCanAdapter::SendData(int cobId, const uint8_t* data, int length) {
  if (cobId > 0x8FF || (length > 8 && length != 255) || length < 0) return -1;
  const int result = sendResult.load();
  if (result != 0) return result;
  int room = sendRoom.load();
  // Takes one place atomically, so two senders cannot share the last one. A failed exchange
  // reloads room; -1 skips the loop and stays unlimited.
  while (room > 0 && !sendRoom.compare_exchange_weak(room, room - 1)) {
  }
  if (room == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(fullWaitMs.load()));
    ++refusedSends;
    return -1;
  }
  CanFrame frame{};
  frame.cobId = static_cast<uint32_t>(cobId);
  frame.length = static_cast<uint8_t>(length);
  if (length <= 8 && data) std::copy_n(data, length, frame.data);
  bool answer;
  {
    std::lock_guard lock(mutex_);
    sent_.push_back(frame);
    answer = open_ && bitRate_ == node_.bitRate;
    if (answer && !inline_) {
      work_.push_back({true, frame});
      signal_.notify_all();
    }
  }
  if (answer && inline_) {
    for (const auto& f : node_.Handle(frame)) Deliver(f);
  }
  return 0;
}

bool CFakeCanAdapter::ReadData(CanFrame* frame) {
  std::lock_guard lock(mutex_);
  if (rx_.empty()) return false;
  *frame = rx_.front();
  rx_.pop_front();
  return true;
}

void CFakeCanAdapter::SetupTrace(int cobId, int firstByte, bool add) {
  std::lock_guard lock(mutex_);
  auto it = std::find(traces_.begin(), traces_.end(), std::make_pair(cobId, firstByte));
  if (add && it == traces_.end()) traces_.emplace_back(cobId, firstByte);
  if (!add && it != traces_.end()) traces_.erase(it);
}

void CFakeCanAdapter::SetupMessageFilter(const SMessageFilter* filter) {
  std::lock_guard lock(mutex_);
  lastFilter_ = *filter;
  filterIds_.assign(filter->ids, filter->ids + (filter->ids ? filter->count : 0));
  // The id array is the caller's; only the copy in filterIds_ is kept.
  lastFilter_.ids = nullptr;
}

std::vector<int32_t> CFakeCanAdapter::FilterIds() {
  std::lock_guard lock(mutex_);
  return filterIds_;
}

SMessageFilter CFakeCanAdapter::LastFilter() {
  std::lock_guard lock(mutex_);
  return lastFilter_;
}

void CFakeCanAdapter::Inject(const CanFrame& frame) {
  {
    std::lock_guard lock(mutex_);
    work_.push_back({false, frame});
  }
  signal_.notify_all();
}

void CFakeCanAdapter::WaitIdle() {
  std::unique_lock lock(mutex_);
  // busy_ covers the item already taken off the queue but still being delivered. A callback on the
  // receive thread must not wait here, as busy_ stays true until it returns.
  signal_.wait(lock, [&] { return work_.empty() && !busy_; });
}

std::vector<CanFrame> CFakeCanAdapter::Sent() {
  std::lock_guard lock(mutex_);
  return sent_;
}

void CFakeCanAdapter::ClearSent() {
  std::lock_guard lock(mutex_);
  sent_.clear();
}

int CFakeCanAdapter::SentCount(uint32_t cobId) {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(sent_.begin(), sent_.end(), [&](const CanFrame& f) { return f.cobId == cobId; }));
}

void CFakeCanAdapter::Deliver(const CanFrame& frame) {
  bool traced = false;
  {
    std::lock_guard lock(mutex_);
    if (!open_ && !deliverWhenClosed.load()) return;
    for (const auto& [cobId, firstByte] : traces_) {
      // A firstByte of 0 matches every frame with that id.
      if (static_cast<uint32_t>(cobId) == frame.cobId && (firstByte == 0 || firstByte == frame.data[0])) traced = true;
    }
    if (!traced) rx_.push_back(frame);
  }
  // Callbacks run unlocked so that they can call ReadData. A traced frame with no trace callback
  // set is dropped.
  if (traced) {
    if (auto fn = traceCallback_.load()) fn(portNumber_, channel_, &frame);
  } else if (auto fn = dataCallback_.load()) {
    fn(portNumber_, channel_);
  }
}

void CFakeCanAdapter::OnTheWire() {
  if (!wireTime.load()) return;
  // An unset rate of 0 would divide by zero below. At 20000 bit/s a frame takes 135 * 1000000 /
  // 20000 = 6750 microseconds.
  const int rate = std::max(GetBaudrate(), 1);
  // Scheduled from when the bus is free, so that late wake-ups do not add up.
  busFree_ = std::max(busFree_, std::chrono::steady_clock::now()) + std::chrono::microseconds(135LL * 1000000 / rate);
  std::this_thread::sleep_until(busFree_);
}

void CFakeCanAdapter::ReceiveThread() {
  std::unique_lock lock(mutex_);
  for (;;) {
    signal_.wait(lock, [&] { return stop_ || !work_.empty(); });
    if (stop_) return;
    SItem item = work_.front();
    work_.pop_front();
    busy_ = true;
    lock.unlock();
    if (item.fromPc) {
      OnTheWire();
      for (const auto& f : node_.Handle(item.frame)) {
        OnTheWire();
        Deliver(f);
      }
    } else {
      Deliver(item.frame);
    }
    lock.lock();
    busy_ = false;
    signal_.notify_all();
  }
}

}  // namespace protocol::test
