/*
 * Wraps an existing protocol object and repeats its whole interface, passing arguments, results
 * and output parameters through unchanged. The wrapper has no state besides the pointer, so port,
 * handlers, time-outs and history are the inner object's and are shared with whoever uses that
 * object directly. Calls run on the caller's thread without any lock added here. An override acts
 * only on calls that come in through the wrapper: the inner object does not know it and never
 * calls back into it.
 */
#pragma once
// A protocol object that hands every call to another one: a test derives from it and overrides
// only the calls whose outcome it needs to choose, the rest stays the real protocol library's.

#include "IProt.h"

class CForwardingProt : public IProt
{
public:
  // Only stores the pointer. It must not be null, since each method dereferences it unchecked, and
  // the inner object must outlive the last call made through the wrapper.
  explicit CForwardingProt(IProt* inner) : Inner(inner) {}

  // Function and context reach the inner object as given, so events go from there straight to the
  // registered function and not through this class. To filter or alter an event, a test must
  // override the Add method, register its own function and override the matching Remove too, or
  // the inner object is asked to remove a pair it was never given. Handlers added through the
  // wrapper are not removed when the wrapper is destroyed.
  void AddBootupHandler(protocol::OnBootup fn, void* context) override { Inner->AddBootupHandler(fn, context); }
  void RemoveBootupHandler(protocol::OnBootup fn, void* context) override { Inner->RemoveBootupHandler(fn, context); }
  void RegisterOnBootup(protocol::OnBootupPortId fn) override { Inner->RegisterOnBootup(fn); }
  void UnregisterOnBootup(protocol::OnBootupPortId fn) override { Inner->UnregisterOnBootup(fn); }
  void AddHotPlugHandler(protocol::OnHotPlug fn, void* context) override { Inner->AddHotPlugHandler(fn, context); }
  void RemoveHotPlugHandler(protocol::OnHotPlug fn, void* context) override
  {
    Inner->RemoveHotPlugHandler(fn, context);
  }
  void RegisterOnHotPlug(protocol::OnHotPlugPortId fn) override { Inner->RegisterOnHotPlug(fn); }
  void UnregisterOnHotPlug(protocol::OnHotPlugPortId fn) override { Inner->UnregisterOnHotPlug(fn); }
  void AddEmcyHandler(protocol::OnEmcy fn, void* context) override { Inner->AddEmcyHandler(fn, context); }
  void RemoveEmcyHandler(protocol::OnEmcy fn, void* context) override { Inner->RemoveEmcyHandler(fn, context); }
  void RegisterOnEmcy(protocol::OnEmcyPortId fn) override { Inner->RegisterOnEmcy(fn); }
  void UnregisterOnEmcy(protocol::OnEmcyPortId fn) override { Inner->UnregisterOnEmcy(fn); }
  void AddNMTHandler(protocol::OnNMT fn, void* context) override { Inner->AddNMTHandler(fn, context); }
  void RemoveNMTHandler(protocol::OnNMT fn, void* context) override { Inner->RemoveNMTHandler(fn, context); }
  void RegisterOnNMT(protocol::OnNMTPortId fn) override { Inner->RegisterOnNMT(fn); }
  void UnregisterOnNMT(protocol::OnNMTPortId fn) override { Inner->UnregisterOnNMT(fn); }
  void AddSDOHandler(protocol::OnSDO fn, void* context) override { Inner->AddSDOHandler(fn, context); }
  void RemoveSDOHandler(protocol::OnSDO fn, void* context) override { Inner->RemoveSDOHandler(fn, context); }
  void RegisterOnSDO(protocol::OnSDOPortId fn) override { Inner->RegisterOnSDO(fn); }
  void UnregisterOnSDO(protocol::OnSDOPortId fn) override { Inner->UnregisterOnSDO(fn); }
  void AddAsyncHandler(protocol::OnAsync fn, void* context) override { Inner->AddAsyncHandler(fn, context); }
  void RemoveAsyncHandler(protocol::OnAsync fn, void* context) override { Inner->RemoveAsyncHandler(fn, context); }
  void RegisterOnAsync(protocol::OnAsyncPortId fn) override { Inner->RegisterOnAsync(fn); }
  void UnregisterOnAsync(protocol::OnAsyncPortId fn) override { Inner->UnregisterOnAsync(fn); }
  void AddTraceDataHandler(protocol::OnTraceData fn, void* context) override
  {
    Inner->AddTraceDataHandler(fn, context);
  }
  void RemoveTraceDataHandler(protocol::OnTraceData fn, void* context) override
  {
    Inner->RemoveTraceDataHandler(fn, context);
  }
  void RegisterOnTraceData(protocol::OnTraceDataPortId fn) override { Inner->RegisterOnTraceData(fn); }
  void UnregisterOnTraceData(protocol::OnTraceDataPortId fn) override { Inner->UnregisterOnTraceData(fn); }
  void AddSendCmdHandler(protocol::OnSendCmd fn, void* context) override { Inner->AddSendCmdHandler(fn, context); }
  void RemoveSendCmdHandler(protocol::OnSendCmd fn, void* context) override
  {
    Inner->RemoveSendCmdHandler(fn, context);
  }
  void RegisterOnSendCmd(protocol::OnSendCmdPortId fn) override { Inner->RegisterOnSendCmd(fn); }
  void UnregisterOnSendCmd(protocol::OnSendCmdPortId fn) override { Inner->UnregisterOnSendCmd(fn); }
  // The wrapper reports the inner object's id, so the two cannot be told apart by it.
  int32_t GetPortId() override { return Inner->GetPortId(); }
  void WriteHistory(bool enable) override { Inner->WriteHistory(enable); }
  // Acts on the inner object as a whole, so it also concerns handlers that were registered there
  // without the wrapper.
  void DisableEvents(bool disable) override { Inner->DisableEvents(disable); }
  void EnableSendCmdEvents(bool enable) override { Inner->EnableSendCmdEvents(enable); }
  bool IsOpen() override { return Inner->IsOpen(); }
  void GetSupportedBaudrates(std::vector<int32_t>& rates) override { Inner->GetSupportedBaudrates(rates); }
  bool SetBaudrate(int32_t bitRate) override { return Inner->SetBaudrate(bitRate); }
  int32_t GetBaudrate() override { return Inner->GetBaudrate(); }
  int32_t OpenCom() override { return Inner->OpenCom(); }
  // Closes the shared inner object, also for those who hold it directly. Destroying the wrapper
  // closes nothing.
  void CloseCom() override { Inner->CloseCom(); }
  void StopTransfers(bool stop) override { Inner->StopTransfers(stop); }
  void SetupMessageFilter(int32_t node, int32_t mode, const std::vector<int32_t>& ids) override
  {
    Inner->SetupMessageFilter(node, mode, ids);
  }
  // The caller's own pointer is passed on, so a rate the inner object writes lands directly in the
  // caller's variable.
  int32_t Connect(int32_t* bitRate, bool searchBitRate) override { return Inner->Connect(bitRate, searchBitRate); }
  // ScanNode, IsConnected and the object reads are forwarded independently of each other. A test
  // that plays a missing node has to override each one the code under test asks.
  bool ScanNode(int32_t node, protocol::SNode& result) override { return Inner->ScanNode(node, result); }
  // A raw telegram goes out without passing the SetObj or GetObj overrides of a derived class; a
  // test that must see all traffic overrides this as well.
  bool SendTelegram(int32_t id, const void* data, uint32_t length) override
  {
    return Inner->SendTelegram(id, data, length);
  }
  // The request is taken by value, so an override may change its copy before passing it on without
  // touching the caller's.
  void RequestSDO(protocol::SSdoio request) override { Inner->RequestSDO(request); }
  // An override that answers by itself must fill in value and abortCode as well as the return
  // code, because the inner object, which otherwise writes them, is then not called.
  int32_t GetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t* value, uint32_t* abortCode) override
  {
    return Inner->GetObj(node, index, subIndex, value, abortCode);
  }
  int32_t GetStrObj(int32_t node, int32_t index, int32_t subIndex, std::string& text, uint32_t* abortCode) override
  {
    return Inner->GetStrObj(node, index, subIndex, text, abortCode);
  }
  int32_t GetBufObj(int32_t node, int32_t index, int32_t subIndex, std::vector<uint8_t>& data,
                    uint32_t* abortCode) override
  {
    return Inner->GetBufObj(node, index, subIndex, data, abortCode);
  }
  // To refuse one object, an override compares index and subIndex, returns its own result for a
  // match and calls CForwardingProt::SetObj for the rest. With index 0x6040 chosen, a write to
  // 0x6060 still reaches the inner object. Strings and buffers have their own methods and are not
  // caught by this one.
  int32_t SetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t value, int32_t size,
                 uint32_t* abortCode) override
  {
    return Inner->SetObj(node, index, subIndex, value, size, abortCode);
  }
  int32_t SetStrObj(int32_t node, int32_t index, int32_t subIndex, const std::string& text,
                    uint32_t* abortCode) override
  {
    return Inner->SetStrObj(node, index, subIndex, text, abortCode);
  }
  int32_t SetBufObj(int32_t node, int32_t index, int32_t subIndex, const std::vector<uint8_t>& data,
                    uint32_t* abortCode) override
  {
    return Inner->SetBufObj(node, index, subIndex, data, abortCode);
  }
  int32_t AbortSDO(int32_t node, int32_t index, int32_t subIndex, uint32_t abortCode) override
  {
    return Inner->AbortSDO(node, index, subIndex, abortCode);
  }
  void SetObjTimeout(int32_t ms) override { Inner->SetObjTimeout(ms); }
  // The text comes from the inner object even for a code that an override made up, so a simulated
  // refusal is worded as the library words that code.
  std::string GetAbortMessage(uint32_t abortCode) override { return Inner->GetAbortMessage(abortCode); }
  std::string GetEmcyMessage(uint32_t errorCode) override { return Inner->GetEmcyMessage(errorCode); }
  bool GetCommunicationHistory(protocol::SHistoryRecord& record) override
  {
    return Inner->GetCommunicationHistory(record);
  }
  void TraceLogger(int32_t cobId, bool add) override { Inner->TraceLogger(cobId, add); }
  void TraceRequest(int32_t cobId) override { Inner->TraceRequest(cobId); }
  void NMTCommand(int32_t node, int32_t command) override { Inner->NMTCommand(node, command); }
  bool LSSChangeNodeNr(int32_t nodeNr) override { return Inner->LSSChangeNodeNr(nodeNr); }
  bool LSSChangeBaudrate(int32_t bitRate, int32_t mode) override { return Inner->LSSChangeBaudrate(bitRate, mode); }
  bool LSSGetNodeNr(int32_t* nodeNr) override { return Inner->LSSGetNodeNr(nodeNr); }
  int32_t NetworkService(int32_t service, int32_t vendorId, int32_t productCode, int32_t revisionNumber,
                         int32_t serialNumber) override
  {
    return Inner->NetworkService(service, vendorId, productCode, revisionNumber, serialNumber);
  }
  int32_t UnconfiguredSlavesCount() override { return Inner->UnconfiguredSlavesCount(); }
  bool IsConnected(int32_t node) override { return Inner->IsConnected(node); }
  bool ResetWaitBootup(int32_t node, int32_t command, int32_t timeoutMs) override
  {
    return Inner->ResetWaitBootup(node, command, timeoutMs);
  }
  // The write belonging to this call is done inside the inner object and does not pass a derived
  // SetObj. A test that wants it to fail must override this method too.
  int32_t ResetObjWaitBootup(int32_t node, int32_t index, int32_t subIndex, uint32_t value, int32_t size,
                             uint32_t* abortCode, int32_t timeoutMs) override
  {
    return Inner->ResetObjWaitBootup(node, index, subIndex, value, size, abortCode, timeoutMs);
  }

protected:
  // Open to derived classes so that an override can still reach the real object. Pointing it
  // elsewhere between an Add call and its Remove would send the removal to an object that never
  // had the handler.
  IProt* Inner;  // not owned
};
