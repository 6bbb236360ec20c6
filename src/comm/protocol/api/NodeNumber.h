#pragma once
// The node numbers a drive can be given. Everything that changes a node number checks it here,
// before anything is sent: the bus and the drive's objects keep only the low bits, so 383 would
// arrive as 127 and 511 as 255.

#include <cstdint>

namespace protocol {

inline constexpr int32_t kMinNodeNumber = 1;
inline constexpr int32_t kMaxNodeNumber = 127;
// The LSS node number of an unconfigured CAN node: no number, no SDO channel.
inline constexpr int32_t kNodeUnconfigured = 255;

constexpr bool IsValidNodeNumber(int64_t node) { return node >= kMinNodeNumber && node <= kMaxNodeNumber; }

}  // namespace protocol
