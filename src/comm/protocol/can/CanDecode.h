#pragma once
// Decoding of frames received outside an exchange, without threads: one event and, for
// every class but the pseudo boot-up, one history record per frame.

#include <cstdint>
#include <vector>

#include "IAdapter.h"
#include "ProtRecords.h"

namespace protocol {

// Node-guarding state of one error-control COB-ID.
struct SGuardEntry {
  uint32_t cobId = 0;
  int32_t pending = 0;          // remote requests sent and not answered yet
  int32_t toggleClearSeen = 0;  // a toggle-clear answer counted since the last boot-up or toggle-set answer
};

class CGuardList {
 public:
  // The entry for cobId, appended as {cobId, 0, 0} when missing.
  SGuardEntry& Find(uint32_t cobId);
  const std::vector<SGuardEntry>& Entries() const { return entries_; }

 private:
  std::vector<SGuardEntry> entries_;
};

struct SDecodedFrame {
  int kind = eProtEventAsync;
  bool writeHistory = true;
  SHistoryRecord record;
};

// Classifies the frame, fills the event (which it first clears), updates the guard list and
// builds the history record. currentNode is the node of the latest SDO request.
SDecodedFrame DecodeCanFrame(const CanFrame& frame, int currentNode, CGuardList& guards, SProtEvent* event);

}  // namespace protocol
