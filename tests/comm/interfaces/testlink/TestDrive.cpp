/*
 * Plays one CANopen node: Process takes the lock, sorts a frame by its COB id, and passes SDO
 * requests to ProcessSdo, which reads or writes the object map and builds its reply with Answer or
 * Abort. A segmented transfer spans several calls, so its key, data, position and toggle bit live
 * in members between them; there is one such set, hence one transfer at a time, and segments need
 * an initiate request first. SetObject and GetObject reach the same map under the same lock
 * without any frame.
 */
#include "TestDrive.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr uint32_t kAbortNoObject = 0x06020000;
constexpr uint32_t kAbortReadOnly = 0x06010002;
constexpr uint32_t kAbortCommand = 0x05040001;
constexpr uint32_t kAbortToggle = 0x05030000;

// Low byte first, as CANopen sends numbers: 0x00020192 becomes 92 01 02 00.
std::vector<uint8_t> U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }
}  // namespace

CTestDrive::CTestDrive(int node) : node_(node) {
  objects_[{0x1000, 0}] = U32(0x00020192);
  // At 14 characters this is too long for an expedited answer and is read in two segments of 7.
  objects_[{0x1008, 0}] = Text("VX5 Test Drive");
  objects_[{0x1009, 0}] = Text("HW1");
  objects_[{0x100A, 0}] = Text("SW 1.2.3");
  // Sub-index 0 gives the highest sub-index, so it must follow the entries below.
  objects_[{0x1018, 0}] = {4};
  objects_[{0x1018, 1}] = U32(0x000002A5);
  objects_[{0x1018, 2}] = U32(0x00000030);
  objects_[{0x1018, 3}] = U32(0x00010002);
  objects_[{0x1018, 4}] = U32(12345);
  objects_[{0x2000, 0}] = U32(0);
}

void CTestDrive::SetObject(int index, int subIndex, std::vector<uint8_t> data) {
  std::lock_guard lock(mutex_);
  objects_[{index, subIndex}] = std::move(data);
}

bool CTestDrive::GetObject(int index, int subIndex, std::vector<uint8_t>& data) {
  std::lock_guard lock(mutex_);
  const auto it = objects_.find({index, subIndex});
  if (it == objects_.end()) return false;
  data = it->second;
  return true;
}

// The frame starts zeroed, so bytes not given go out as 0. At most eight may be given.
CanFrame CTestDrive::Answer(std::initializer_list<uint8_t> bytes) const {
  CanFrame f{};
  f.cobId = 0x580 + node_;
  f.length = 8;
  std::copy(bytes.begin(), bytes.end(), f.data);
  return f;
}

CanFrame CTestDrive::Abort(int index, int subIndex, uint32_t code) const {
  return Answer({0x80, uint8_t(index), uint8_t(index >> 8), uint8_t(subIndex), uint8_t(code), uint8_t(code >> 8),
                 uint8_t(code >> 16), uint8_t(code >> 24)});
}

std::vector<CanFrame> CTestDrive::Process(const CanFrame& request) {
  // Held for the whole request; ProcessSdo relies on it and must not lock again, as the mutex is
  // not recursive.
  std::lock_guard lock(mutex_);
  const uint32_t id = request.cobId;
  // In an NMT command, node 0 addresses every node.
  if (id == 0x000 && request.length >= 2 && (request.data[1] == 0 || request.data[1] == node_)) {
    if (request.data[0] == 0x81 || request.data[0] == 0x82) {
      CanFrame boot{};
      boot.cobId = 0x700 + node_;
      boot.length = 1;
      return {boot};
    }
    return {};
  }
  if (id == uint32_t(0x700 + node_) && request.length == 255) {
    CanFrame state{};
    state.cobId = 0x700 + node_;
    state.length = 1;
    // Pre-operational, with the toggle bit (bit 7) left at 0 in every answer.
    state.data[0] = 0x7F;
    return {state};
  }
  if (id == uint32_t(0x600 + node_) && request.length == 8) {
    if (auto answer = ProcessSdo(request)) return {*answer};
  }
  return {};
}

std::optional<CanFrame> CTestDrive::ProcessSdo(const CanFrame& rq) {
  const uint8_t cmd = rq.data[0];
  const int index = rq.data[1] | (rq.data[2] << 8);
  const int sub = rq.data[3];
  // The top three bits select the service: 0x40 gives 2, 0x60 gives 3.
  switch (cmd >> 5) {
    case 1: {  // initiate download
      if (index == 0x1000) return Abort(index, sub, kAbortReadOnly);
      if (cmd & 0x02) {  // expedited
        // Bits 2 and 3 count the unused bytes if bit 0 is set: 0x2B has 2 unused, so n is 2.
        const size_t n = (cmd & 0x01) ? 4 - ((cmd >> 2) & 0x03) : 4;
        objects_[{index, sub}].assign(rq.data + 4, rq.data + 4 + n);
        transfer_ = eTransfer::None;
      } else {
        transfer_ = eTransfer::Download;
        transferKey_ = {index, sub};
        transferData_.clear();
        toggle_ = 0;
      }
      return Answer({0x60, uint8_t(index), uint8_t(index >> 8), uint8_t(sub)});
    }
    case 0: {  // download segment
      // A segment carries no index, so with no transfer to name the abort says 0:0.
      if (transfer_ != eTransfer::Download) return Abort(0, 0, kAbortCommand);
      const auto [tIndex, tSub] = transferKey_;
      // The toggle starts at 0 and must alternate; a repeated segment ends the transfer and the
      // object keeps its old value.
      if (((cmd >> 4) & 1) != toggle_) {
        transfer_ = eTransfer::None;
        return Abort(tIndex, tSub, kAbortToggle);
      }
      const size_t n = 7 - ((cmd >> 1) & 0x07);
      transferData_.insert(transferData_.end(), rq.data + 1, rq.data + 1 + n);
      // Built before the flip, because the reply echoes the toggle just received: 0x20, then 0x30.
      const uint8_t answer = uint8_t(0x20 | (toggle_ << 4));
      toggle_ ^= 1;
      if (cmd & 0x01) {
        objects_[transferKey_] = transferData_;
        transfer_ = eTransfer::None;
      }
      return Answer({answer});
    }
    case 2: {  // initiate upload
      const auto it = objects_.find({index, sub});
      if (it == objects_.end()) return Abort(index, sub, kAbortNoObject);
      const std::vector<uint8_t>& data = it->second;
      // An empty object goes the segmented way, since 4 unused bytes do not fit the two-bit count.
      if (!data.empty() && data.size() <= 4) {
        CanFrame f = Answer({uint8_t(0x43 | ((4 - data.size()) << 2)), uint8_t(index), uint8_t(index >> 8),
                             uint8_t(sub)});
        std::memcpy(f.data + 4, data.data(), data.size());
        transfer_ = eTransfer::None;
        return f;
      }
      transfer_ = eTransfer::Upload;
      transferKey_ = {index, sub};
      // A copy, so a SetObject between two segments cannot mix old and new bytes.
      transferData_ = data;
      transferPos_ = 0;
      toggle_ = 0;
      const auto size = uint32_t(data.size());
      return Answer({0x41, uint8_t(index), uint8_t(index >> 8), uint8_t(sub), uint8_t(size), uint8_t(size >> 8),
                     uint8_t(size >> 16), uint8_t(size >> 24)});
    }
    case 3: {  // upload segment
      if (transfer_ != eTransfer::Upload) return Abort(0, 0, kAbortCommand);
      if (((cmd >> 4) & 1) != toggle_) {
        transfer_ = eTransfer::None;
        return Abort(transferKey_.first, transferKey_.second, kAbortToggle);
      }
      // For 8 bytes the first segment takes 7 and answers 0x00; the second takes 1 and answers
      // 0x1D: toggle 1, 6 unused, last.
      const size_t n = std::min<size_t>(7, transferData_.size() - transferPos_);
      const bool last = transferPos_ + n >= transferData_.size();
      CanFrame f = Answer({uint8_t((toggle_ << 4) | ((7 - n) << 1) | (last ? 1 : 0))});
      std::memcpy(f.data + 1, transferData_.data() + transferPos_, n);
      transferPos_ += n;
      toggle_ ^= 1;
      if (last) transfer_ = eTransfer::None;
      return f;
    }
    case 4:  // abort from the client
      transfer_ = eTransfer::None;
      return std::nullopt;
    default:
      return Abort(index, sub, kAbortCommand);
  }
}
