#pragma once
// The protocol object of a network port: the engine over the network transport. Bit rates,
// message filter, trace, NMT and LSS do not exist on this link and answer inertly.

#include <cstdint>
#include <vector>

#include "IAdapter.h"
#include "ProtCO.h"
#include "ProtocolNET.h"

namespace protocol {

class CProtProtoNet : public CProtCO {
 public:
  // adapter may be null: the object then has no link.
  CProtProtoNet(int32_t portId, IAdapterNET* adapter);
  ~CProtProtoNet() override;

  bool SetBaudrate(int32_t) override { return true; }
  void SetupMessageFilter(int32_t, int32_t, const std::vector<int32_t>&) override {}
  int32_t Connect(int32_t* bitRate, bool searchBitRate) override;
  void TraceLogger(int32_t, bool) override {}
  void TraceRequest(int32_t) override {}
  bool SendNMT(int32_t, int32_t) override { return false; }
  bool LSSChangeNodeNr(int32_t) override { return false; }
  bool LSSChangeBaudrate(int32_t, int32_t) override { return false; }
  bool LSSGetNodeNr(int32_t* nodeNr) override;
  int32_t UnconfiguredSlavesCount() override { return 0; }
  // No reset command travels on this link, so no reset can be reported as done.
  bool ResetWaitBootup(int32_t node, int32_t command, int32_t timeoutMs) override;

  CProtocolNET* NetTransport() { return net_; }

 private:
  IAdapterNET* const adapter_;  // borrowed from PortHub; may be null
  CProtocolNET* net_;           // owned by CProtCO
};

}  // namespace protocol
