#include "HistoryBuffer.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace protocol {

CHistoryBuffer::CHistoryBuffer() = default;

std::string CHistoryBuffer::TimeStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&secs, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(ms % 1000));
  return text;
}

void CHistoryBuffer::Write(const SHistoryRecord& record) {
  std::string stamp = TimeStamp();
  std::lock_guard lock(mutex_);
  if (hiddenDepth_ > 0 && record.status == HistoryOk && record.kind != HistoryReceived) return;
  SHistoryRecord& slot = records_[writeIndex_];
  slot.kind = record.kind;
  slot.text = record.text;
  slot.frames = record.frames;
  slot.status = record.status;
  slot.index = record.index;
  slot.subIndex = record.subIndex;
  slot.time.swap(stamp);
  writeIndex_ = (writeIndex_ + 1) % kCapacity;
  // A reader that falls behind loses the oldest records, never the newest.
  if (unread_ < kCapacity) ++unread_;
}

bool CHistoryBuffer::Read(SHistoryRecord& out) {
  std::lock_guard lock(mutex_);
  if (unread_ == 0) return false;
  const int32_t readIndex = (writeIndex_ - unread_ + kCapacity) % kCapacity;
  out = records_[readIndex];
  --unread_;
  return true;
}

void CHistoryBuffer::Enable(bool enable) {
  std::lock_guard lock(mutex_);
  if (!enable)
    ++hiddenDepth_;
  else if (hiddenDepth_ > 0)
    --hiddenDepth_;
}

bool CHistoryBuffer::IsHidden() {
  std::lock_guard lock(mutex_);
  return hiddenDepth_ > 0;
}

}  // namespace protocol
