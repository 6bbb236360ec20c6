#include "ScriptedSerialDrive.h"

#include <algorithm>

namespace protocol::test {

namespace {

constexpr size_t kValueAnswerBytes = SerialMaxDataBytes - 3;  // 55
constexpr size_t kFirstSegmentBytes = SerialMaxDataBytes - 5;  // 53
constexpr size_t kSegmentBytes = SerialMaxDataBytes - 1;       // 57

Bytes ObjectFields(const CScriptedSerialDrive::Key& key) {
  return {static_cast<uint8_t>(key.first), static_cast<uint8_t>(key.first >> 8), static_cast<uint8_t>(key.second)};
}

Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

Bytes FrameBytes(const SSerialFrame& frame) { return {frame.bytes.begin(), frame.bytes.begin() + frame.length}; }

Bytes Telegram(uint8_t node, uint8_t command, const Bytes& data) {
  return FrameBytes(BuildSerialFrame(node, command, data.data(), data.size()));
}

Bytes CScriptedSerialDrive::Answer(uint8_t command, const Bytes& data) const {
  return Telegram(static_cast<uint8_t>(nodeId), command, data);
}

std::vector<Bytes> CScriptedSerialDrive::Handle(const SSerialTelegram& request) {
  if (silent) return {};
  if (request.node != nodeId && request.node != 0) return {};
  if (override) {
    if (auto answers = override(request)) return *answers;
  }
  return HandleDefault(request);
}

Bytes CScriptedSerialDrive::NextUploadSegment() {
  uploadSequence_ = uploadSequence_ >= 255 ? 1 : static_cast<uint8_t>(uploadSequence_ + 1);
  const size_t count = std::min(kSegmentBytes, upload_.size() - uploadOffset_);
  Bytes data = {uploadSequence_};
  data.insert(data.end(), upload_.begin() + static_cast<long>(uploadOffset_),
              upload_.begin() + static_cast<long>(uploadOffset_ + count));
  uploadOffset_ += count;
  lastSegment_ = Answer(uploadOffset_ >= upload_.size() ? 10 : 9, data);
  return lastSegment_;
}

std::vector<Bytes> CScriptedSerialDrive::HandleDefault(const SSerialTelegram& request) {
  const uint8_t* d = request.data.data();
  const int n = request.dataLength;
  const Key key = n >= 3 ? Key{d[0] | (d[1] << 8), d[2]} : Key{-1, -1};
  const Bytes fields = n >= 3 ? ObjectFields(key) : Bytes{};
  switch (request.command) {
    case 0:  // reset: the drive restarts and reports its boot-up
      return {Answer(0, Bytes(bootupText.begin(), bootupText.end()))};
    case 6:
      return {Answer(6, traceData)};
    case 3:  // the PC aborts: confirmed
      return {Answer(3, fields)};
    case 9:
      if (n == 0) return {NextUploadSegment()};
      if (d[0] == 0) return {lastSegment_};   // refused: the same segment again
      if (uploadOffset_ < upload_.size()) return {NextUploadSegment()};
      return {};
    case 10:
      return {};
    case 12:
    case 13: {
      segmentCommands.push_back(request.command);
      if (refuseSegments > 0) {
        --refuseSegments;
        return {Answer(12, {0})};
      }
      download_.insert(download_.end(), d + 1, d + n);
      if (request.command == 13) {
        written[downloadKey_] = download_;
        return {Answer(13, {d[0]})};
      }
      return {Answer(12, {d[0]})};
    }
    default:
      break;
  }
  if (silentObjects.count(key)) return {};
  if (auto it = aborts.find(key); it != aborts.end()) {
    const uint32_t c = it->second;
    return {Answer(3, Join(fields, {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                    static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 24)}))};
  }
  switch (request.command) {
    case 1:
    case 8: {
      auto it = objects.find(key);
      if (it == objects.end()) {
        return {Answer(3, Join(fields, {0x00, 0x00, 0x02, 0x06}))};
      }
      const Bytes& value = it->second;
      if (request.command == 1 || value.size() <= kValueAnswerBytes) return {Answer(1, Join(fields, value))};
      upload_ = value;
      uploadKey_ = key;
      uploadOffset_ = kFirstSegmentBytes;
      uploadSequence_ = 0;
      Bytes first = Join(fields, {static_cast<uint8_t>(value.size()), static_cast<uint8_t>(value.size() >> 8)});
      first.insert(first.end(), value.begin(), value.begin() + static_cast<long>(kFirstSegmentBytes));
      return {Answer(8, first)};
    }
    case 2:
      written[key] = Bytes(d + 3, d + n);
      objects[key] = written[key];
      return {Answer(2, fields)};
    case 11: {
      const size_t total = static_cast<size_t>(d[3] | (d[4] << 8));
      downloadKey_ = key;
      download_.assign(d + 5, d + n);
      if (acceptWholeBlock && download_.size() == total) {
        written[key] = download_;
        return {Answer(2, fields)};
      }
      return {Answer(11, fields)};
    }
    default:
      return {};
  }
}

}  // namespace protocol::test
