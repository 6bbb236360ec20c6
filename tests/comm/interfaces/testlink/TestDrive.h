#pragma once
// A scripted CANopen drive for the test interface library: an SDO server (expedited and
// segmented, both directions) over a small object store, boot-up on NMT reset and an
// answer to node guarding.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "IAdapter.h"

class CTestDrive {
 public:
  explicit CTestDrive(int node);

  int Node() const { return node_; }
  void SetObject(int index, int subIndex, std::vector<uint8_t> data);
  bool GetObject(int index, int subIndex, std::vector<uint8_t>& data);

  // Frames the drive answers to one received frame (length 255: remote request).
  std::vector<CanFrame> Process(const CanFrame& request);

 private:
  using Key = std::pair<int, int>;

  CanFrame Answer(std::initializer_list<uint8_t> bytes) const;
  CanFrame Abort(int index, int subIndex, uint32_t code) const;
  std::optional<CanFrame> ProcessSdo(const CanFrame& request);

  const int node_;
  std::mutex mutex_;
  std::map<Key, std::vector<uint8_t>> objects_;  // guarded by mutex_
  // Segmented transfer in progress; guarded by mutex_.
  enum class eTransfer { None, Upload, Download } transfer_ = eTransfer::None;
  Key transferKey_{0, 0};
  std::vector<uint8_t> transferData_;
  size_t transferPos_ = 0;
  uint8_t toggle_ = 0;
};
