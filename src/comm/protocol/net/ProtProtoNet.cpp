#include "ProtProtoNet.h"

#include <memory>

namespace protocol {

CProtProtoNet::CProtProtoNet(int32_t portId, IAdapterNET* adapter) : CProtCO(portId), adapter_(adapter) {
  auto transport = std::make_unique<CProtocolNET>(adapter);
  net_ = transport.get();
  SetBaudrateList(nullptr, 0);
  AttachTransport(std::move(transport));
}

CProtProtoNet::~CProtProtoNet() {
  // The workers call this object's virtual operations: they end before it goes away.
  StopWorkers();
}

int32_t CProtProtoNet::Connect(int32_t* bitRate, bool) {
  std::lock_guard lock(accessMutex_);
  if (bitRate) *bitRate = 0;
  net_->Close();
  portOpen_ = false;
  if (net_->Open() != 0) return -1;
  portOpen_ = true;
  return net_->DetectNodeId(false);
}

bool CProtProtoNet::LSSGetNodeNr(int32_t* nodeNr) {
  if (nodeNr) *nodeNr = 0;
  return false;
}

bool CProtProtoNet::ResetWaitBootup(int32_t, int32_t, int32_t) { return false; }

}  // namespace protocol
