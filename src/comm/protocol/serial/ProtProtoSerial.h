#pragma once
// The protocol object of a COM port: the engine over the serial transport, with bit rates,
// connecting with a bit-rate search, the reset commands and trace forwarding. The USB port's
// object (CProtProtoUsb) differs only in bit rates, connecting, hot plug and boot-up.

#include <cstdint>
#include <vector>

#include "IAdapter.h"
#include "ProtCO.h"
#include "ProtocolCOM.h"

namespace protocol {

inline constexpr int32_t kSerialBaudrates[] = {9600, 19200, 57600, 115200};

class CProtProtoSerial : public CProtCO {
 public:
  CProtProtoSerial(int32_t portId, IAdapterCOM* adapter);
  ~CProtProtoSerial() override;

  bool SetBaudrate(int32_t bitRate) override;
  void SetupMessageFilter(int32_t, int32_t, const std::vector<int32_t>&) override {}
  int32_t Connect(int32_t* bitRate, bool searchBitRate) override;
  void TraceLogger(int32_t node, bool add) override;
  void TraceRequest(int32_t node) override;
  // Only reset node (129) and reset communication (130) travel on this link.
  bool SendNMT(int32_t node, int32_t command) override;
  bool LSSChangeNodeNr(int32_t) override { return false; }
  bool LSSChangeBaudrate(int32_t, int32_t) override { return false; }
  bool LSSGetNodeNr(int32_t* nodeNr) override;
  int32_t UnconfiguredSlavesCount() override { return 0; }

  CProtocolCOM* ComTransport() { return com_; }

 protected:
  CProtProtoSerial(int32_t portId, IAdapterCOM* adapter, const int32_t* rates, int32_t rateCount);
  // Asks the port for its drive: first the node last addressed, then any node.
  int32_t InquireNode();

  IAdapterCOM* const adapter_;  // borrowed from PortHub
  CProtocolCOM* com_;           // owned by CProtCO
};

}  // namespace protocol
