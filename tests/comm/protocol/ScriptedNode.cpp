/*
 * Routes each request by COB-ID to an SDO or an LSS handler and returns the answering frames, with
 * an empty vector standing for silence. A segmented transfer spans several calls, so its buffer,
 * offset and key live in the node: the initiate request sets them up and the segment requests use
 * them. A finished download is stored in the object table, where a later upload reads it back, and
 * also in the record that tests inspect.
 */
#include "ScriptedNode.h"

#include <algorithm>

namespace protocol::test {

CanFrame MakeFrame(uint32_t cobId, std::initializer_list<uint8_t> bytes) {
  CanFrame frame{};
  frame.cobId = cobId;
  frame.length = static_cast<uint8_t>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), frame.data);
  return frame;
}

CanFrame CScriptedNode::Answer(std::initializer_list<uint8_t> bytes) const {
  CanFrame frame = MakeFrame(static_cast<uint32_t>(0x580 + nodeId), bytes);
  frame.length = 8;
  return frame;
}

std::vector<CanFrame> CScriptedNode::Handle(const CanFrame& request) {
  if (silent) return {};
  if (override) {
    // Only nullopt falls through to the normal handlers; an empty vector counts as an answer and
    // makes the node ignore this one request.
    if (auto answers = override(request)) return *answers;
  }
  if (request.cobId == static_cast<uint32_t>(0x600 + nodeId)) return HandleSdo(request);
  if (request.cobId == 0x7E5 && lssPresent) return HandleLss(request);
  return {};
}

std::vector<CanFrame> CScriptedNode::HandleSdo(const CanFrame& r) {
  const uint8_t c = r.data[0];
  const uint8_t cs = c & 0xE0;
  const int index = r.data[1] | r.data[2] << 8;
  const int sub = r.data[3];
  const uint8_t i0 = r.data[1], i1 = r.data[2], s0 = r.data[3];
  const Key key{index, sub};

  // Segment frames name no object, so both segment branches come before the lookups by key; bytes
  // 1 to 3 of a download segment are data.
  if (cs == 0x60) {  // upload segment request
    const size_t n = std::min<size_t>(7, uploadData_.size() - uploadOffset_);
    const bool last = uploadOffset_ + n >= uploadData_.size();
    CanFrame f = Answer({});
    // The client's toggle bit is echoed, followed by the unused byte count and the last flag. A
    // 9-byte value gives 0x00 with 7 bytes, then for toggle 1 0x10 | 5 << 1 | 1 = 0x1B with 2.
    f.data[0] = static_cast<uint8_t>((c & 0x10) | ((7 - n) << 1) | (last ? 1 : 0));
    std::copy_n(uploadData_.begin() + uploadOffset_, n, f.data + 1);
    uploadOffset_ += n;
    return {f};
  }
  if (cs == 0x00 && downloading_) {  // download segment
    const size_t n = 7 - ((c >> 1) & 7);
    downloadData_.insert(downloadData_.end(), r.data + 1, r.data + 1 + n);
    if (c & 1) {
      written[segmentKey_] = downloadData_;
      objects[segmentKey_] = downloadData_;
      downloading_ = false;
    }
    return {Answer({static_cast<uint8_t>(0x20 | (c & 0x10))})};
  }
  if (c == 0x80) return {};  // abort from the client: no answer
  if (silentObjects.count(key)) return {};
  if (auto it = aborts.find(key); it != aborts.end()) {
    const uint32_t code = it->second;
    return {Answer({0x80, i0, i1, s0, static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8),
                    static_cast<uint8_t>(code >> 16), static_cast<uint8_t>(code >> 24)})};
  }
  if (cs == 0x40) {  // initiate upload
    auto it = objects.find(key);
    if (it == objects.end()) return {Answer({0x80, i0, i1, s0, 0x00, 0x00, 0x02, 0x06})};
    const auto& value = it->second;
    if (value.size() <= 4) {
      CanFrame f = Answer({static_cast<uint8_t>(0x43 | ((4 - value.size()) << 2)), i0, i1, s0});
      std::copy(value.begin(), value.end(), f.data + 4);
      return {f};
    }
    uploadData_ = value;
    uploadOffset_ = 0;
    const uint32_t size = static_cast<uint32_t>(value.size());
    if (sizeIndicated) {
      return {Answer({0x41, i0, i1, s0, static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                      static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)})};
    }
    return {Answer({0x40, i0, i1, s0})};
  }
  if (cs == 0x20) {  // initiate download
    if (c & 0x02) {
      // Without the size bit all four bytes count; 0x2B has it and marks 2 bytes unused, so 2 are
      // stored.
      const size_t n = (c & 0x01) ? 4 - ((c >> 2) & 3) : 4;
      std::vector<uint8_t> value(r.data + 4, r.data + 4 + n);
      written[key] = value;
      objects[key] = value;
    } else {
      segmentKey_ = key;
      downloadData_.clear();
      downloading_ = true;
    }
    return {Answer({0x60, i0, i1, s0})};
  }
  return {Answer({0x80, i0, i1, s0, 0x01, 0x00, 0x04, 0x05})};
}

std::vector<CanFrame> CScriptedNode::HandleLss(const CanFrame& r) {
  auto answer = [](std::initializer_list<uint8_t> bytes) {
    CanFrame f = MakeFrame(0x7E4, bytes);
    f.length = 8;
    return f;
  };
  switch (r.data[0]) {
    case 0x04:
      lssConfigState = r.data[1] == 1;
      return {};
    case 0x5E:
      if (!lssConfigState) return {};
      return {answer({0x5E, lssNodeId})};
    case 0x11:
      if (!lssConfigState) return {};
      lssNodeId = r.data[1];
      return {answer({0x11, 0})};
    case 0x13:
      if (!lssConfigState) return {};
      return {answer({0x13, lssBitTimingError})};
    case 0x17:
      if (!lssConfigState) return {};
      return {answer({0x17, static_cast<uint8_t>(lssStoreError)})};
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43: {
      // Each command fills its own slot, kept between calls, and just 0x43 triggers the comparison
      // of all four. The top byte is cast before the shift so that it can't reach the sign bit of
      // an int.
      selective_[r.data[0] - 0x40] = static_cast<uint32_t>(r.data[1] | r.data[2] << 8 | r.data[3] << 16) |
                                     static_cast<uint32_t>(r.data[4]) << 24;
      if (r.data[0] != 0x43 || !std::equal(selective_, selective_ + 4, identity)) return {};
      lssConfigState = true;
      return {answer({0x44})};
    }
    case 0x4C:
      // Answers only while the node has no valid node ID (0xFF), whatever the configuration state.
      return lssNodeId == 0xFF ? std::vector<CanFrame>{answer({0x50})} : std::vector<CanFrame>{};
    default:
      return {};
  }
}

}  // namespace protocol::test
