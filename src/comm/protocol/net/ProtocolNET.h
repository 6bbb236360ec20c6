#pragma once
// The transport of network ports: every object access is one synchronous SDO call of the
// network adapter, whose interface library does the transfer. No telegram, thread or lock of
// its own; the engine's port lock is held around every call.

#include <cstdint>
#include <string>
#include <vector>

#include "IAdapter.h"
#include "Protocol.h"

namespace protocol {

// One object access as the two history writers see it.
struct SRequestRecord {
  int32_t kind = 0;
  SSdoRequest request;
  std::string text;
  std::string dataText = "N/A";
};

class CProtocolNET : public CProtocol {
 public:
  // adapter may be null (the port was not a network port): then nothing opens and every
  // access is refused before anything is sent.
  explicit CProtocolNET(IAdapterNET* adapter);

  // 0 open; 1 failure; 15 the adapter reported -2.
  int Open() override;
  void Close() override;
  int ReadObject(int node, int index, int subIndex, std::vector<uint8_t>* data, uint32_t* abortCode) override;
  int ReadObjectData(int node, int index, int subIndex, std::vector<uint8_t>* data, uint32_t* abortCode) override;
  int WriteObject(int node, int index, int subIndex, const std::vector<uint8_t>* data, uint32_t* abortCode) override;
  int WriteObjectData(int node, int index, int subIndex, const std::vector<uint8_t>* data,
                      uint32_t* abortCode) override;
  int SendAbort(int, int, int, uint32_t) override { return eTransferDone; }
  bool SendRaw(const STelegram*, const std::string*, bool) override { return false; }
  int ReceiveEvent(SProtEvent*) override { return eProtEventNone; }
  void SetupTrace(int, bool) override {}
  void SendTraceRequest(int) override {}
  // The link probe: reads the device type of the node last addressed.
  int DetectNodeId(bool) override;
  int LssService(int, uint32_t, uint32_t, uint32_t, uint32_t) override { return -3; }
  int GetLinkKind() override { return 2; }
  bool LssConfigBitTiming(int, int) override { return false; }
  bool LssConfigNodeId(int) override { return false; }
  bool LssInquireNodeId(int*) override { return false; }
  void SetupMessageFilter(int, int, const std::vector<int>*) override {}
  void StimulateAutoBaud() override {}

  void WriteRequestLine(const SRequestRecord& record);
  void WriteAnswerLine(const SRequestRecord& record, const std::vector<uint8_t>& data, int result);

 private:
  int Read(int node, int index, int subIndex, std::vector<uint8_t>& data, uint32_t& abortCode, bool dataRead);

  IAdapterNET* const adapter_;  // borrowed from PortHub; may be null
};

}  // namespace protocol
