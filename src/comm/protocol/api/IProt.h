#pragma once
// The protocol object of a port. Callers in other deliverables depend on the virtual slot
// order: append nothing in between, reorder nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "ProtRecords.h"

#define KS_PROT_API __attribute__((visibility("default")))

namespace protocol {

extern "C" {
// Listener types, context form: the registering object's context comes first.
typedef void (*OnBootup)(void* context, int32_t node, const char* text);
typedef void (*OnHotPlug)(void* context, bool arrived, int32_t serialNumber);
typedef void (*OnEmcy)(void* context, int32_t node, int32_t value, const char* text);
typedef void (*OnNMT)(void* context, int32_t node, int32_t value, const char* text);
typedef void (*OnSDO)(void* context, SSdoio result, uint32_t abortCode, bool failed);
typedef void (*OnAsync)(void* context, int32_t node, const char* text);
typedef void (*OnTraceData)(void* context, int32_t cobId, const uint8_t* data, int32_t length);
typedef void (*OnSendCmd)(void* context, const char* text);

// Listener types, port-id form (PortHub's C API): the port id comes first.
typedef void (*OnBootupPortId)(int32_t portId, int32_t node, const char* text);
typedef void (*OnHotPlugPortId)(int32_t portId, bool arrived, int32_t serialNumber);
typedef void (*OnEmcyPortId)(int32_t portId, int32_t node, int32_t value, const char* text);
typedef void (*OnNMTPortId)(int32_t portId, int32_t node, int32_t value, const char* text);
typedef void (*OnSDOPortId)(int32_t portId, SSdoio result, uint32_t abortCode, bool failed);
typedef void (*OnAsyncPortId)(int32_t portId, int32_t node, const char* text);
typedef void (*OnTraceDataPortId)(int32_t portId, int32_t cobId, const uint8_t* data, int32_t length);
typedef void (*OnSendCmdPortId)(int32_t portId, const char* text);
}

}  // namespace protocol

// Results of the object operations: 0 success, -1 failure, -2 no answer in time,
// -3 SDO abort (code in *abortCode), -4 invalid node or size, -5 port not available,
// -6 boot-up not seen after a restarting write.
class KS_PROT_API IProt {
 public:
  virtual ~IProt() = default;  // slots 0, 1

  virtual void AddBootupHandler(protocol::OnBootup fn, void* context) = 0;  // 2
  virtual void RemoveBootupHandler(protocol::OnBootup fn, void* context) = 0;
  virtual void RegisterOnBootup(protocol::OnBootupPortId fn) = 0;
  virtual void UnregisterOnBootup(protocol::OnBootupPortId fn) = 0;

  virtual void AddHotPlugHandler(protocol::OnHotPlug fn, void* context) = 0;  // 6
  virtual void RemoveHotPlugHandler(protocol::OnHotPlug fn, void* context) = 0;
  virtual void RegisterOnHotPlug(protocol::OnHotPlugPortId fn) = 0;
  virtual void UnregisterOnHotPlug(protocol::OnHotPlugPortId fn) = 0;

  virtual void AddEmcyHandler(protocol::OnEmcy fn, void* context) = 0;  // 10
  virtual void RemoveEmcyHandler(protocol::OnEmcy fn, void* context) = 0;
  virtual void RegisterOnEmcy(protocol::OnEmcyPortId fn) = 0;
  virtual void UnregisterOnEmcy(protocol::OnEmcyPortId fn) = 0;

  virtual void AddNMTHandler(protocol::OnNMT fn, void* context) = 0;  // 14
  virtual void RemoveNMTHandler(protocol::OnNMT fn, void* context) = 0;
  virtual void RegisterOnNMT(protocol::OnNMTPortId fn) = 0;
  virtual void UnregisterOnNMT(protocol::OnNMTPortId fn) = 0;

  virtual void AddSDOHandler(protocol::OnSDO fn, void* context) = 0;  // 18
  virtual void RemoveSDOHandler(protocol::OnSDO fn, void* context) = 0;
  virtual void RegisterOnSDO(protocol::OnSDOPortId fn) = 0;
  virtual void UnregisterOnSDO(protocol::OnSDOPortId fn) = 0;

  virtual void AddAsyncHandler(protocol::OnAsync fn, void* context) = 0;  // 22
  virtual void RemoveAsyncHandler(protocol::OnAsync fn, void* context) = 0;
  virtual void RegisterOnAsync(protocol::OnAsyncPortId fn) = 0;
  virtual void UnregisterOnAsync(protocol::OnAsyncPortId fn) = 0;

  virtual void AddTraceDataHandler(protocol::OnTraceData fn, void* context) = 0;  // 26
  virtual void RemoveTraceDataHandler(protocol::OnTraceData fn, void* context) = 0;
  virtual void RegisterOnTraceData(protocol::OnTraceDataPortId fn) = 0;
  virtual void UnregisterOnTraceData(protocol::OnTraceDataPortId fn) = 0;

  virtual void AddSendCmdHandler(protocol::OnSendCmd fn, void* context) = 0;  // 30
  virtual void RemoveSendCmdHandler(protocol::OnSendCmd fn, void* context) = 0;
  virtual void RegisterOnSendCmd(protocol::OnSendCmdPortId fn) = 0;
  virtual void UnregisterOnSendCmd(protocol::OnSendCmdPortId fn) = 0;

  virtual int32_t GetPortId() = 0;                                            // 34
  virtual void WriteHistory(bool enable) = 0;                                 // 35
  virtual void DisableEvents(bool disable) = 0;                               // 36
  virtual void EnableSendCmdEvents(bool enable) = 0;                          // 37
  virtual bool IsOpen() = 0;                                                  // 38
  virtual void GetSupportedBaudrates(std::vector<int32_t>& rates) = 0;        // 39
  virtual bool SetBaudrate(int32_t bitRate) = 0;                              // 40
  virtual int32_t GetBaudrate() = 0;                                          // 41
  virtual int32_t OpenCom() = 0;                                              // 42
  virtual void CloseCom() = 0;                                                // 43
  virtual void SetupMessageFilter(int32_t node, int32_t mode, const std::vector<int32_t>& ids) = 0;  // 44
  virtual int32_t Connect(int32_t* bitRate, bool searchBitRate) = 0;          // 45
  virtual bool ScanNode(int32_t node, protocol::SNode& result) = 0;           // 46
  virtual bool SendTelegram(int32_t id, const void* data, uint32_t length) = 0;  // 47
  virtual void RequestSDO(protocol::SSdoio request) = 0;                     // 48
  virtual int32_t GetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t* value,
                         uint32_t* abortCode) = 0;                            // 49
  virtual int32_t GetStrObj(int32_t node, int32_t index, int32_t subIndex, std::string& text,
                            uint32_t* abortCode) = 0;                         // 50
  virtual int32_t GetBufObj(int32_t node, int32_t index, int32_t subIndex, std::vector<uint8_t>& data,
                            uint32_t* abortCode) = 0;                         // 51
  virtual int32_t SetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t value, int32_t size,
                         uint32_t* abortCode) = 0;                            // 52
  virtual int32_t SetStrObj(int32_t node, int32_t index, int32_t subIndex, const std::string& text,
                            uint32_t* abortCode) = 0;                         // 53
  virtual int32_t SetBufObj(int32_t node, int32_t index, int32_t subIndex, const std::vector<uint8_t>& data,
                            uint32_t* abortCode) = 0;                         // 54
  virtual int32_t AbortSDO(int32_t node, int32_t index, int32_t subIndex, uint32_t abortCode) = 0;  // 55
  // The answer time-out of the object transfers that the calling thread starts from now on
  // (at least 500 ms); 0 gives them the default again. Other threads keep theirs.
  virtual void SetObjTimeout(int32_t ms) = 0;                                 // 56
  virtual std::string GetAbortMessage(uint32_t abortCode) = 0;                // 57
  virtual std::string GetEmcyMessage(uint32_t errorCode) = 0;                 // 58
  virtual bool GetCommunicationHistory(protocol::SHistoryRecord& record) = 0;           // 59
  virtual void TraceLogger(int32_t cobId, bool add) = 0;                      // 60
  virtual void TraceRequest(int32_t cobId) = 0;                               // 61
  virtual void NMTCommand(int32_t node, int32_t command) = 0;                 // 62
  virtual bool LSSChangeNodeNr(int32_t nodeNr) = 0;                           // 63
  virtual bool LSSChangeBaudrate(int32_t bitRate, int32_t mode) = 0;          // 64
  virtual bool LSSGetNodeNr(int32_t* nodeNr) = 0;                             // 65
  virtual int32_t NetworkService(int32_t service, int32_t vendorId, int32_t productCode,
                                 int32_t revisionNumber, int32_t serialNumber) = 0;  // 66
  virtual int32_t UnconfiguredSlavesCount() = 0;                              // 67
  virtual bool IsConnected(int32_t node) = 0;                                 // 68
  virtual bool ResetWaitBootup(int32_t node, int32_t command, int32_t timeoutMs) = 0;  // 69
  virtual int32_t ResetObjWaitBootup(int32_t node, int32_t index, int32_t subIndex, uint32_t value,
                                     int32_t size, uint32_t* abortCode, int32_t timeoutMs) = 0;  // 70
  // While stopped (each true until its false), a segmented transfer of any thread on the port
  // ends at its next segment and fails; single-frame requests go on as before. A close of the
  // port holds it so that its drives' halts need not wait behind a long upload of another thread.
  // A protocol object without segmented transfers has nothing to stop.
  virtual void StopTransfers(bool stop) { (void)stop; }                        // 71
};

class IAdapter;

extern "C" {
// Exports of every protocol library, looked up by name.
typedef IProt* (*ksCreateProtFn)(int32_t portId, IAdapter* adapter);
typedef void (*ksDestroyProtFn)(IProt* prot);
// Optional: true while the calling thread runs one of the object's listeners, where
// ksDestroyProt would wait for that very thread. A library without it is never asked.
typedef bool (*ksProtOnListenerThreadFn)(IProt* prot);
}
