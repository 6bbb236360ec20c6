#pragma once
// Identity values of the controller family that the protocol engine and the dialogs share.

#include <cstdint>

namespace protocol {

// The controller family's CANopen vendor id; the family's device description and the
// emulated drives report the same value in 0x1018 sub 1.
inline constexpr int32_t kFamilyVendorId = 0x004B5300;
// The family's LSS address parts besides vendor id and serial number: the family's drives
// accept this product code in a selective switch whatever their 0x1018 sub 2 says.
inline constexpr uint32_t kFamilyLssProductCode = 0x30;
inline constexpr uint32_t kFamilyLssRevision = 0x00010000;

}  // namespace protocol
