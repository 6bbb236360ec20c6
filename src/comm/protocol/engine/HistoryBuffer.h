#pragma once
// The communication history of one port: a ring of the newest records.

#include <array>
#include <cstdint>
#include <mutex>

#include "ProtRecords.h"

namespace protocol {

class CHistoryBuffer {
 public:
  static constexpr int32_t kCapacity = 2000;

  CHistoryBuffer();

  // Stores a copy stamped with the current local time, unless the history is hidden and the
  // record is ordinary traffic (status ok and not a received frame). When the ring is full
  // the oldest unread record gives way.
  void Write(const SHistoryRecord& record);
  // Oldest unread record; false (out untouched) when none is left.
  bool Read(SHistoryRecord& out);
  // Hiding nests: each Enable(false) needs its Enable(true) before ordinary traffic shows again,
  // so one module's end of a secret write never uncovers another's. An extra Enable(true) is
  // ignored.
  void Enable(bool enable);
  bool IsHidden();

  // "hh:mm:ss.mmm" of the current local time.
  static std::string TimeStamp();

 private:
  std::mutex mutex_;
  std::array<SHistoryRecord, kCapacity> records_;  // guarded by mutex_
  int32_t writeIndex_ = 0;                         // guarded by mutex_
  int32_t unread_ = 0;                             // guarded by mutex_
  int32_t hiddenDepth_ = 0;                        // guarded by mutex_
};

}  // namespace protocol
