#pragma once
// The bounds of a segmented upload, on CAN and on the serial telegram alike: no more bytes than
// the client takes, and an overall deadline that a node answering every segment just within the
// SDO timeout cannot stretch. The caller and the port's access lock are free again in bounded
// time. A stop on the port (its close, an abort) does not wait for these bounds: the transfer
// ends at its next segment, on CAN with the client's abort, on the serial telegram by the PC
// asking for no further segment.

#include <algorithm>
#include <cstdint>

namespace protocol {

// The most bytes a segmented upload delivers when the node announces no size. The largest
// objects the workbench reads (trace buffers, firmware read-back blocks) hold 2 KiB.
inline constexpr uint32_t kMaxUploadBytes = 0x10000;
// The abort code of an upload ended for its length (CiA 301: length of service parameter too
// high).
inline constexpr uint32_t kUploadTooLongAbort = 0x06070012;
// The abort code of a transfer ended by a stop on the port (CiA 301: general error).
inline constexpr uint32_t kTransferStoppedAbort = 0x08000000;

// What the node may take to answer one segment, on average over the whole upload.
inline constexpr int64_t kSegmentTurnaroundUs = 1000;

// What one segment exchange (request or acknowledgement out, segment back) may take on a link of
// `bitRate` bit/s carrying `wireBits` for it: the node's turnaround and the bits on the wire,
// twice over for a busy link. The deadline follows the link's real rate: a slow allowance for
// every rate would let a dawdling node hold a fast port for minutes.
constexpr int64_t SegmentAllowanceUs(int64_t wireBits, int32_t bitRate)
{
  const int64_t rate = std::max<int64_t>(bitRate, 1);
  return 2 * (kSegmentTurnaroundUs + (wireBits * 1000000 + rate - 1) / rate);
}

// The longest a whole upload of `segments` segments may take: four SDO timeouts for a few slow
// answers, and every segment at its allowance.
constexpr int64_t UploadDeadlineMs(int timeoutMs, int64_t segments, int64_t segmentAllowanceUs)
{
  return 4 * static_cast<int64_t>(std::max(timeoutMs, 0)) +
         (std::max<int64_t>(segments, 0) * segmentAllowanceUs + 999) / 1000;
}

}  // namespace protocol
