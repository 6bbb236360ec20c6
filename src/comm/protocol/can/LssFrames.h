#pragma once
// LSS master requests (COB-ID 0x7E5) and answers (0x7E4).

#include <cstdint>

#include "ProtRecords.h"

namespace protocol::lss {

inline constexpr int kRequestId = 0x7E5;
inline constexpr int kAnswerId = 0x7E4;

struct SLssCommand {
  uint8_t cs;
  uint8_t byte1;  // fixed byte 1 where the service has one
  const char* text;
};

inline constexpr SLssCommand kGlobalWaiting{0x04, 0, "LSS global waiting"};
inline constexpr SLssCommand kGlobalConfig{0x04, 1, "LSS global config"};
inline constexpr SLssCommand kSelectiveVendor{0x40, 0, "LSS selective config - vendor-id"};
inline constexpr SLssCommand kSelectiveProduct{0x41, 0, "LSS selective config - product code"};
inline constexpr SLssCommand kSelectiveRevision{0x42, 0, "LSS selective config - revision number"};
inline constexpr SLssCommand kSelectiveSerial{0x43, 0, "LSS selective config - serial number"};
inline constexpr SLssCommand kIdentifyVendor{0x46, 0, "LSS identify slave - vendor-id"};
inline constexpr SLssCommand kIdentifyProduct{0x47, 0, "LSS identify slave - product-code"};
inline constexpr SLssCommand kIdentifyRevisionLow{0x48, 0, "LSS identify slave - revision-number low"};
inline constexpr SLssCommand kIdentifyRevisionHigh{0x49, 0, "LSS identify slave - revision-number high"};
inline constexpr SLssCommand kIdentifySerialLow{0x4A, 0, "LSS identify slave - serial-number low"};
inline constexpr SLssCommand kIdentifySerialHigh{0x4B, 0, "LSS identify slave - serial-number high"};
inline constexpr SLssCommand kIdentifyNonConfigured{0x4C, 0, "LSS identify non-configured slave"};
inline constexpr SLssCommand kConfigNodeId{0x11, 0, "LSS config node Id"};
inline constexpr SLssCommand kConfigBitTiming{0x13, 0, "LSS config bit timing"};
inline constexpr SLssCommand kStoreConfig{0x17, 0, "LSS store configuration"};
inline constexpr SLssCommand kActivateBitTiming{0x15, 0, "LSS activate bit timing parameters"};
inline constexpr SLssCommand kInquireNodeId{0x5E, 0, "LSS inquire node-ID"};

inline constexpr uint8_t kSelectiveAnswer = 0x44;
inline constexpr uint8_t kIdentifyAnswer = 0x4F;
inline constexpr uint8_t kNonConfiguredAnswer = 0x50;

// Bit rate (bit/s) to the index of table selector 0; -1 when the rate has none.
inline int BitTimingIndex(int bitRate) {
  struct SEntry {
    int bitRate;
    int index;
  };
  static constexpr SEntry kTable[] = {{1000000, 0}, {800000, 1}, {500000, 2}, {250000, 3}, {125000, 4}, {100000, 5},
                                      {50000, 6},   {20000, 7},  {10000, 8},  {0, 9},      {255, 255}};
  for (const auto& e : kTable) {
    if (e.bitRate == bitRate) return e.index;
  }
  return -1;
}

// The request telegram: cs, then byte 1 or the 32-bit value in bytes 1 to 4.
inline STelegram Request(const SLssCommand& command, uint32_t value = 0) {
  STelegram t;
  t.id = kRequestId;
  t.length = 8;
  t.data[0] = command.cs;
  if (command.byte1 != 0) {
    t.data[1] = command.byte1;
  } else {
    for (int i = 0; i < 4; ++i) t.data[1 + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  return t;
}

}  // namespace protocol::lss
