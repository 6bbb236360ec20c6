#pragma once
// The protocol object of a CAN port.

#include <cstdint>
#include <vector>

#include "IAdapter.h"
#include "IProtNodeProbe.h"
#include "ProtCO.h"
#include "ProtocolCAN.h"

namespace protocol {

inline constexpr int32_t kCanBaudrates[] = {10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000};

class CProtProtoCan : public CProtCO, public IProtNodeProbe {
 public:
  CProtProtoCan(int32_t portId, IAdapterCAN* adapter);
  ~CProtProtoCan() override;

  bool SetBaudrate(int32_t bitRate) override;
  void SetupMessageFilter(int32_t node, int32_t mode, const std::vector<int32_t>& ids) override;
  int32_t Connect(int32_t* bitRate, bool searchBitRate) override;
  void TraceLogger(int32_t cobId, bool add) override;
  void TraceRequest(int32_t cobId) override;
  bool SendNMT(int32_t node, int32_t command) override;
  bool LSSChangeNodeNr(int32_t nodeNr) override;
  bool LSSChangeBaudrate(int32_t bitRate, int32_t mode) override;
  bool LSSGetNodeNr(int32_t* nodeNr) override;
  int32_t UnconfiguredSlavesCount() override;
  // IProtNodeProbe
  int32_t ProbeNodes(int32_t first, int32_t last, std::vector<int32_t>& answers) override;

  CProtocolCAN* CanTransport() { return can_; }

 private:
  IAdapterCAN* const adapter_;  // borrowed from PortHub
  CProtocolCAN* can_;           // owned by CProtCO
};

}  // namespace protocol
