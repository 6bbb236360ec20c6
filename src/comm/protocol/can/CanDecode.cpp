#include "CanDecode.h"

#include <algorithm>

#include "CanFrameText.h"
#include "Protocol.h"
#include "Strbuilderprot.h"

namespace protocol {

SGuardEntry& CGuardList::Find(uint32_t cobId) {
  for (auto& entry : entries_) {
    if (entry.cobId == cobId) return entry;
  }
  entries_.push_back(SGuardEntry{cobId, 0, 0});
  return entries_.back();
}

namespace {

void ErrorControlState(const CanFrame& frame, int node, CGuardList& guards, SProtEvent* event, SDecodedFrame& out) {
  const uint8_t s = frame.data[0];
  SGuardEntry& entry = guards.Find(frame.cobId);
  if (s == 0x00) {
    entry.pending = 0;
    entry.toggleClearSeen = 0;
    out.kind = eProtEventBootup;
    event->id = node;
    event->text = BuildBootupText(node, "");
    return;
  }
  out.kind = eProtEventNmt;
  event->id = node;
  if (s & 0x80) {
    entry.toggleClearSeen = 0;
    entry.pending = std::max(entry.pending - 1, 0);
    event->value = s & 0x7F;
    event->text = BuildNmtText(node, s & 0x7F);
  } else if (entry.toggleClearSeen == 1) {
    entry.pending = std::max(entry.pending - 1, 0);
    event->value = s;
    event->text = BuildHeartbeatText(node, s);
  } else {
    entry.toggleClearSeen = 1;
    const int32_t p = entry.pending;
    entry.pending = std::max(p - 1, 0);
    event->value = s;
    event->text = p != 0 ? BuildNmtText(node, s) : BuildHeartbeatText(node, s);
  }
}

}  // namespace

SDecodedFrame DecodeCanFrame(const CanFrame& frame, int currentNode, CGuardList& guards, SProtEvent* event) {
  SDecodedFrame out;
  event->id = 0;
  event->value = 0;
  event->text.clear();
  const uint32_t c = frame.cobId;
  const int length = frame.length;
  out.record.kind = HistoryReceived;
  out.record.status = HistoryOk;
  out.record.frames = ReceivedFrameText(frame);

  bool classified = false;
  if (c >= 0x81 && c <= 0xFF) {
    out.kind = eProtEventEmcy;
    event->id = static_cast<int>(c - 0x80);
    event->value = frame.data[0] | frame.data[1] << 8;
    event->text = CProtocol::GetEmcyText(frame.data[0], frame.data[1]);
    out.record.text = BuildEmcyText(static_cast<int32_t>(c), event->text);
    out.record.status = HistoryEmcy;
    return out;
  }
  if ((c & 0x700) == 0x700 && c <= 0x7FF) {
    const int node = static_cast<int>(c - 0x700);
    if (length == 0) {
      out.kind = eProtEventNmtRequest;
      event->text = BuildNmtText(node, -1);
      classified = true;
    } else if (length == 1) {
      ErrorControlState(frame, node, guards, event, out);
      classified = true;
    } else if (length == 2 && frame.data[0] == 0x00 && frame.data[1] == 0xFF) {
      out.kind = eProtEventBootup;
      event->id = node;
      event->text = BuildBootupText(node, "");
      out.writeHistory = false;
      return out;
    }
  }
  if (!classified) {
    out.kind = eProtEventAsync;
    const std::string value = ValueText(frame);
    if (c == 0x7E4) {
      event->text = value;
      out.record.text = BuildLssText(0x7E4, value);
      return out;
    }
    // Unsigned sums: the current node may be any number a caller passed.
    if (currentNode >= 0 && c == 0x580u + static_cast<uint32_t>(currentNode)) {
      event->id = static_cast<int>(0x600u + static_cast<uint32_t>(currentNode));
      if (frame.data[0] == 0x80) {
        event->text = BuildAbortText(static_cast<int32_t>(c), CProtocol::GetAbortText(frame.data[4], frame.data[5],
                                                                                      frame.data[6], frame.data[7]));
        out.record.status = HistoryError;
      } else {
        event->text = BuildIdText(static_cast<int32_t>(c), value);
      }
    } else {
      event->id = static_cast<int>(c);
      event->text = BuildIdText(static_cast<int32_t>(c), value);
    }
  }
  out.record.text = event->text;
  return out;
}

}  // namespace protocol
