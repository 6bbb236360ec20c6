#pragma once
// A scripted drive speaking the serial telegram, as the peer of the in-memory serial adapter:
// value and block reads (with segmented uploads), value writes, segmented downloads, aborts,
// the reset command with its boot-up telegram and trace requests. Pure: a telegram in, the
// answering telegrams out.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SerialTelegram.h"

namespace protocol::test {

using Bytes = std::vector<uint8_t>;

Bytes FrameBytes(const SSerialFrame& frame);
Bytes Telegram(uint8_t node, uint8_t command, const Bytes& data);

class CScriptedSerialDrive {
 public:
  using Key = std::pair<int, int>;

  int nodeId = 1;
  int bitRate = 115200;                 // the drive answers only at this rate
  std::map<Key, Bytes> objects;
  std::map<Key, uint32_t> aborts;       // objects that answer with an abort
  std::set<Key> silentObjects;          // objects that never answer
  bool silent = false;
  bool acceptWholeBlock = false;        // a block that fits its first telegram is answered "OK"
  int refuseSegments = 0;               // the next n download segments are refused
  std::string bootupText = "VX5";
  Bytes traceData = {0x01, 0x02, 0x03};
  // Replaces the answers to one telegram (nullopt keeps the scripted ones).
  std::function<std::optional<std::vector<Bytes>>(const SSerialTelegram&)> override;

  std::map<Key, Bytes> written;         // the last completed write per object
  std::vector<uint8_t> segmentCommands; // commands of the download segments received

  std::vector<Bytes> Handle(const SSerialTelegram& request);

 private:
  std::vector<Bytes> HandleDefault(const SSerialTelegram& request);
  Bytes Answer(uint8_t command, const Bytes& data) const;
  Bytes NextUploadSegment();

  Key uploadKey_{0, 0};
  Bytes upload_;
  size_t uploadOffset_ = 0;
  uint8_t uploadSequence_ = 0;
  Bytes lastSegment_;
  Key downloadKey_{0, 0};
  Bytes download_;
};

}  // namespace protocol::test
