#pragma once
// The protocol object of a USB port: the serial protocol object without bit rates, whose
// connect does not search and which follows the device being unplugged and plugged in again.

#include <cstdint>

#include "ProtProtoSerial.h"

namespace protocol {

class CProtProtoUsb : public CProtProtoSerial {
 public:
  CProtProtoUsb(int32_t portId, IAdapterCOM* adapter);
  ~CProtProtoUsb() override;

  bool SetBaudrate(int32_t) override { return true; }
  int32_t Connect(int32_t* bitRate, bool searchBitRate) override;
  // The device restarts without a boot-up telegram: its return ends a reset wait instead.
  bool HasShortBootupWait() override { return false; }

  // Registered with the transport; context = the protocol object.
  static void OnHotPlug(void* context, bool arrived, int32_t info);
};

}  // namespace protocol
