#pragma once
// A scripted CANopen node as the peer of the in-memory CAN adapter: an SDO server with an
// object table (expedited and segmented upload and download, aborts, silence) and an LSS
// slave. Pure: a frame in, the answering frames out.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "IAdapter.h"

namespace protocol::test {

CanFrame MakeFrame(uint32_t cobId, std::initializer_list<uint8_t> bytes);

class CScriptedNode {
 public:
  using Key = std::pair<int, int>;

  int nodeId = 5;
  int bitRate = 500000;                       // the node answers only at this rate
  std::map<Key, std::vector<uint8_t>> objects;
  std::map<Key, uint32_t> aborts;             // objects that answer with an abort
  std::set<Key> silentObjects;                // objects that never answer
  bool silent = false;                        // the node answers nothing at all
  bool sizeIndicated = true;                  // segmented upload indicates its size
  // LSS slave.
  bool lssPresent = true;
  bool lssConfigState = false;
  uint8_t lssNodeId = 5;
  uint32_t lssStoreError = 0;
  uint8_t lssBitTimingError = 0;
  uint32_t identity[4] = {0x004B5300, 0x30, 0x10000, 12345};  // vendor, product, revision, serial
  // A hook that replaces the answers of one request (returns nullopt to keep the default).
  std::function<std::optional<std::vector<CanFrame>>(const CanFrame&)> override;

  std::vector<CanFrame> Handle(const CanFrame& request);

  // Bytes of the last completed download per object.
  std::map<Key, std::vector<uint8_t>> written;

 private:
  std::vector<CanFrame> HandleSdo(const CanFrame& request);
  std::vector<CanFrame> HandleLss(const CanFrame& request);
  CanFrame Answer(std::initializer_list<uint8_t> bytes) const;

  // Segmented transfer in progress.
  Key segmentKey_{0, 0};
  std::vector<uint8_t> uploadData_;
  size_t uploadOffset_ = 0;
  std::vector<uint8_t> downloadData_;
  bool downloading_ = false;
  uint32_t selective_[4] = {};
};

}  // namespace protocol::test
