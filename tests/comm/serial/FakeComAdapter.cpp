#include "FakeComAdapter.h"

#include <algorithm>
#include <iterator>

namespace protocol::test {

namespace {

// Sizes of the pieces in which received bytes arrive, in turn.
constexpr size_t kPieces[] = {1, 3, 2, 7, 1, 5, 11, 4};
constexpr int kRates[] = {9600, 19200, 57600, 115200};

}  // namespace

CFakeComAdapter::CFakeComAdapter(int portNumber, int channel, std::string kind)
    : portNumber_(portNumber), channel_(channel), kind_(std::move(kind)) {
  thread_ = std::thread([this] { ReceiveThread(); });
}

CFakeComAdapter::~CFakeComAdapter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  signal_.notify_all();
  thread_.join();
}

int CFakeComAdapter::Open() {
  const int result = openResult.load();
  std::lock_guard lock(mutex_);
  if (result == 0) {
    open_ = true;
    rate_ = pendingRate_;
  }
  return result;
}

void CFakeComAdapter::Close() {
  std::lock_guard lock(mutex_);
  open_ = false;
}

bool CFakeComAdapter::IsOpen() {
  std::lock_guard lock(mutex_);
  return open_;
}

void CFakeComAdapter::GetPortSetting(std::string& kind, int* portNumber, int* channel) {
  kind = kind_;
  *portNumber = portNumber_;
  *channel = channel_;
}

int CFakeComAdapter::SetBaudrate(int baud) {
  if (baudrateResult.load() != 0) return baudrateResult.load();
  if (std::find(std::begin(kRates), std::end(kRates), baud) == std::end(kRates)) return -1;
  std::lock_guard lock(mutex_);
  pendingRate_ = baud;
  return 0;
}

int CFakeComAdapter::GetBaudrate() {
  std::lock_guard lock(mutex_);
  return open_ ? rate_ : pendingRate_;
}

int CFakeComAdapter::SendData(const uint8_t* data, int length) {
  if (length <= 0) return -1;
  std::lock_guard lock(mutex_);
  if (refuseSend && refuseSend(Bytes(data, data + length))) return -1;
  sent_.emplace_back(data, data + length);
  if (open_ && rate_ == drive_.bitRate) {
    work_.push_back({eItem::FromPc, Bytes(data, data + length)});
    signal_.notify_all();
  }
  return 0;
}

int CFakeComAdapter::ReadReceivedData(int maxCount, uint8_t* buffer) {
  std::lock_guard lock(mutex_);
  int count = 0;
  while (count < maxCount && !rx_.empty()) {
    buffer[count++] = rx_.front();
    rx_.pop_front();
  }
  return count;
}

void CFakeComAdapter::Inject(const Bytes& bytes) {
  std::lock_guard lock(mutex_);
  work_.push_back({eItem::FromDrive, bytes});
  signal_.notify_all();
}

void CFakeComAdapter::HotPlug(bool arrived) {
  std::lock_guard lock(mutex_);
  work_.push_back({arrived ? eItem::Arrived : eItem::Left, {}});
  signal_.notify_all();
}

void CFakeComAdapter::WaitIdle() {
  std::unique_lock lock(mutex_);
  signal_.wait(lock, [&] { return work_.empty() && !busy_; });
}

std::vector<Bytes> CFakeComAdapter::Sent() {
  std::lock_guard lock(mutex_);
  return sent_;
}

void CFakeComAdapter::ClearSent() {
  std::lock_guard lock(mutex_);
  sent_.clear();
}

void CFakeComAdapter::Deliver(const Bytes& bytes) {
  size_t offset = 0;
  while (offset < bytes.size()) {
    size_t count;
    {
      std::lock_guard lock(mutex_);
      count = std::min(kPieces[piece_++ % std::size(kPieces)], bytes.size() - offset);
      rx_.insert(rx_.end(), bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + count));
    }
    offset += count;
    if (DataCallback fn = dataCallback_.load()) fn(portNumber_, channel_);
  }
}

void CFakeComAdapter::ReceiveThread() {
  for (;;) {
    SItem item;
    {
      std::unique_lock lock(mutex_);
      busy_ = false;
      signal_.notify_all();
      signal_.wait(lock, [&] { return stop_ || !work_.empty(); });
      if (stop_) return;
      item = std::move(work_.front());
      work_.pop_front();
      busy_ = true;
    }
    switch (item.kind) {
      case eItem::FromPc:
        for (uint8_t b : item.bytes) {
          if (auto record = driveReceiver_.Feed(b, 0); record && record->telegram.status == SerialGood) {
            for (const Bytes& answer : drive_.Handle(record->telegram)) Deliver(answer);
          }
        }
        break;
      case eItem::FromDrive:
        Deliver(item.bytes);
        break;
      case eItem::Arrived:
      case eItem::Left:
        if (HotPlugCallback fn = hotPlugCallback_.load()) fn(portNumber_, item.kind == eItem::Arrived, 1234);
        break;
    }
  }
}

}  // namespace protocol::test
