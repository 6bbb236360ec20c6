#pragma once
// A port whose protocol object answers nothing and records whether its
// events are switched off: the download engine's base touches the port only
// there, and no drive or adapter is needed for that.
#include <functional>
#include <string>
#include <vector>

#include "IPort.h"
#include "IProt.h"

class CSilentProt final : public IProt
{
public:
  std::vector<bool> DisableCalls;
  void DisableEvents(bool disable) override { DisableCalls.push_back(disable); }

  void AddBootupHandler(protocol::OnBootup /*fn*/, void* /*context*/) override {}
  void RemoveBootupHandler(protocol::OnBootup /*fn*/, void* /*context*/) override {}
  void RegisterOnBootup(protocol::OnBootupPortId /*fn*/) override {}
  void UnregisterOnBootup(protocol::OnBootupPortId /*fn*/) override {}
  void AddHotPlugHandler(protocol::OnHotPlug /*fn*/, void* /*context*/) override {}
  void RemoveHotPlugHandler(protocol::OnHotPlug /*fn*/, void* /*context*/) override {}
  void RegisterOnHotPlug(protocol::OnHotPlugPortId /*fn*/) override {}
  void UnregisterOnHotPlug(protocol::OnHotPlugPortId /*fn*/) override {}
  void AddEmcyHandler(protocol::OnEmcy /*fn*/, void* /*context*/) override {}
  void RemoveEmcyHandler(protocol::OnEmcy /*fn*/, void* /*context*/) override {}
  void RegisterOnEmcy(protocol::OnEmcyPortId /*fn*/) override {}
  void UnregisterOnEmcy(protocol::OnEmcyPortId /*fn*/) override {}
  void AddNMTHandler(protocol::OnNMT /*fn*/, void* /*context*/) override {}
  void RemoveNMTHandler(protocol::OnNMT /*fn*/, void* /*context*/) override {}
  void RegisterOnNMT(protocol::OnNMTPortId /*fn*/) override {}
  void UnregisterOnNMT(protocol::OnNMTPortId /*fn*/) override {}
  void AddSDOHandler(protocol::OnSDO /*fn*/, void* /*context*/) override {}
  void RemoveSDOHandler(protocol::OnSDO /*fn*/, void* /*context*/) override {}
  void RegisterOnSDO(protocol::OnSDOPortId /*fn*/) override {}
  void UnregisterOnSDO(protocol::OnSDOPortId /*fn*/) override {}
  void AddAsyncHandler(protocol::OnAsync /*fn*/, void* /*context*/) override {}
  void RemoveAsyncHandler(protocol::OnAsync /*fn*/, void* /*context*/) override {}
  void RegisterOnAsync(protocol::OnAsyncPortId /*fn*/) override {}
  void UnregisterOnAsync(protocol::OnAsyncPortId /*fn*/) override {}
  void AddTraceDataHandler(protocol::OnTraceData /*fn*/, void* /*context*/) override {}
  void RemoveTraceDataHandler(protocol::OnTraceData /*fn*/, void* /*context*/) override {}
  void RegisterOnTraceData(protocol::OnTraceDataPortId /*fn*/) override {}
  void UnregisterOnTraceData(protocol::OnTraceDataPortId /*fn*/) override {}
  void AddSendCmdHandler(protocol::OnSendCmd /*fn*/, void* /*context*/) override {}
  void RemoveSendCmdHandler(protocol::OnSendCmd /*fn*/, void* /*context*/) override {}
  void RegisterOnSendCmd(protocol::OnSendCmdPortId /*fn*/) override {}
  void UnregisterOnSendCmd(protocol::OnSendCmdPortId /*fn*/) override {}
  int32_t GetPortId() override { return -1; }
  void WriteHistory(bool /*enable*/) override {}
  void EnableSendCmdEvents(bool /*enable*/) override {}
  bool IsOpen() override { return false; }
  void GetSupportedBaudrates(std::vector<int32_t>& /*rates*/) override {}
  bool SetBaudrate(int32_t /*bitRate*/) override { return false; }
  int32_t GetBaudrate() override { return -1; }
  int32_t OpenCom() override { return -1; }
  void CloseCom() override {}
  void SetupMessageFilter(int32_t /*node*/, int32_t /*mode*/, const std::vector<int32_t>& /*ids*/) override {}
  int32_t Connect(int32_t* /*bitRate*/, bool /*searchBitRate*/) override { return -1; }
  bool ScanNode(int32_t /*node*/, protocol::SNode& /*result*/) override { return false; }
  bool SendTelegram(int32_t /*id*/, const void* /*data*/, uint32_t /*length*/) override { return false; }
  void RequestSDO(protocol::SSdoio /*request*/) override {}
  int32_t GetObj(int32_t /*node*/, int32_t /*index*/, int32_t /*subIndex*/, uint32_t* /*value*/, uint32_t* /*abortCode*/) override { return -1; }
  int32_t GetStrObj(int32_t /*node*/, int32_t /*index*/, int32_t /*subIndex*/, std::string& /*text*/, uint32_t* /*abortCode*/) override { return -1; }
  int32_t GetBufObj(int32_t /*node*/, int32_t /*index*/, int32_t /*subIndex*/, std::vector<uint8_t>& /*data*/, uint32_t* /*abortCode*/) override { return -1; }
  int32_t SetObj(int32_t /*node*/, int32_t /*index*/, int32_t /*subIndex*/, uint32_t /*value*/, int32_t /*size*/, uint32_t* /*abortCode*/) override { return -1; }
  int32_t SetStrObj(int32_t /*node*/, int32_t /*index*/, int32_t /*subIndex*/, const std::string& /*text*/, uint32_t* /*abortCode*/) override { return -1; }
  int32_t SetBufObj(int32_t /*node*/, int32_t /*index*/, int32_t /*subIndex*/, const std::vector<uint8_t>& /*data*/, uint32_t* /*abortCode*/) override { return -1; }
  int32_t AbortSDO(int32_t /*node*/, int32_t /*index*/, int32_t /*subIndex*/, uint32_t /*abortCode*/) override { return -1; }
  void SetObjTimeout(int32_t /*ms*/) override {}
  std::string GetAbortMessage(uint32_t /*abortCode*/) override { return {}; }
  std::string GetEmcyMessage(uint32_t /*errorCode*/) override { return {}; }
  bool GetCommunicationHistory(protocol::SHistoryRecord& /*record*/) override { return false; }
  void TraceLogger(int32_t /*cobId*/, bool /*add*/) override {}
  void TraceRequest(int32_t /*cobId*/) override {}
  void NMTCommand(int32_t /*node*/, int32_t /*command*/) override {}
  bool LSSChangeNodeNr(int32_t /*nodeNr*/) override { return false; }
  bool LSSChangeBaudrate(int32_t /*bitRate*/, int32_t /*mode*/) override { return false; }
  bool LSSGetNodeNr(int32_t* /*nodeNr*/) override { return false; }
  int32_t NetworkService(int32_t /*service*/, int32_t /*vendorId*/, int32_t /*productCode*/, int32_t /*revisionNumber*/, int32_t /*serialNumber*/) override { return -1; }
  int32_t UnconfiguredSlavesCount() override { return -1; }
  bool IsConnected(int32_t /*node*/) override { return false; }
  bool ResetWaitBootup(int32_t /*node*/, int32_t /*command*/, int32_t /*timeoutMs*/) override { return false; }
  int32_t ResetObjWaitBootup(int32_t /*node*/, int32_t /*index*/, int32_t /*subIndex*/, uint32_t /*value*/, int32_t /*size*/, uint32_t* /*abortCode*/, int32_t /*timeoutMs*/) override { return -1; }
};

class CSilentPort final : public IPort
{
public:
  explicit CSilentPort(IProt* prot) : Prot(prot) {}
  bool Open() override { return true; }
  void Close() override {}
  bool IsOpen() override { return true; }
  IProt* GetProtocol() override
  {
    if (OnProtocol)
      OnProtocol();
    return Prot;
  }
  std::string GetDisplayText() override { return "CAN 0"; }
  int32_t GetType() override { return 0; }
  void SetBaudrate(int32_t) override {}
  bool IsConnected(int32_t, bool) override { return true; }
  void PushHistory(const protocol::SHistoryRecord&) override {}
  bool GetHistoryRecord(uint32_t, const protocol::SHistoryRecord**) override { return false; }
  void ClearHistory() override {}
  int32_t GetHistoryCount(std::string&) override { return 0; }

  std::function<void()> OnProtocol;  // called by every GetProtocol; set before threads start

private:
  IProt* Prot;
};
