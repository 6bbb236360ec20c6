#pragma once
// The abstract transport under every protocol object: the port's history, the SDO timeout,
// the current request's address and the notifications to the protocol object.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "HistoryBuffer.h"
#include "IAdapter.h"
#include "ProtRecords.h"

namespace protocol {

class CProtocol {
 public:
  using EventQueuedFn = void (*)(void* context);
  using TraceDataFn = void (*)(void* context, int cobId, int length, const uint8_t* data);
  using SendCmdFn = void (*)(void* context, const std::string* text);
  using HotPlugFn = void (*)(void* context, bool arrived, int32_t serialNumber);

  CProtocol();
  virtual ~CProtocol();  // slots 0, 1
  CProtocol(const CProtocol&) = delete;
  CProtocol& operator=(const CProtocol&) = delete;

  virtual void SetTimeout(int ms);  // 2
  virtual bool HasBusError();       // 3
  // 0 open; 15 port not available; other values: failure.
  virtual int Open() = 0;   // 4
  virtual void Close() = 0;  // 5
  virtual int ReadObject(int node, int index, int subIndex, std::vector<uint8_t>* data, uint32_t* abortCode) = 0;  // 6
  virtual int ReadObjectData(int node, int index, int subIndex, std::vector<uint8_t>* data,
                             uint32_t* abortCode) = 0;  // 7
  virtual int WriteObject(int node, int index, int subIndex, const std::vector<uint8_t>* data,
                          uint32_t* abortCode) = 0;  // 8
  virtual int WriteObjectData(int node, int index, int subIndex, const std::vector<uint8_t>* data,
                              uint32_t* abortCode) = 0;  // 9
  virtual int SendAbort(int node, int index, int subIndex, uint32_t abortCode) = 0;  // 10
  virtual bool SendRaw(const STelegram* telegram, const std::string* text, bool notify) = 0;  // 11
  virtual int ReceiveEvent(SProtEvent* event) = 0;                                        // 12
  virtual void SetupTrace(int cobId, bool add) = 0;                                       // 13
  virtual void SendTraceRequest(int cobId) = 0;                                           // 14
  virtual int DetectNodeId(bool viaLss) = 0;                                              // 15
  virtual int LssService(int service, uint32_t vendorId, uint32_t productCode, uint32_t revision,
                         uint32_t serialNumber) = 0;                                      // 16
  virtual int GetLinkKind() = 0;                                                          // 17
  virtual bool LssConfigBitTiming(int bitRate, int mode) = 0;                             // 18
  virtual bool LssConfigNodeId(int nodeId) = 0;                                           // 19
  virtual bool LssInquireNodeId(int* nodeId) = 0;                                         // 20
  virtual void SetupMessageFilter(int node, int mode, const std::vector<int>* ids) = 0;   // 21
  virtual void StimulateAutoBaud() = 0;                                                   // 22

  void SetOnEventQueued(EventQueuedFn fn, void* context);
  void SetOnTraceData(TraceDataFn fn, void* context);
  void SetOnSendCmd(SendCmdFn fn, void* context);
  // Transports whose devices come and go (serial, USB) report through this pair.
  void SetOnHotPlug(HotPlugFn fn, void* context);

  CHistoryBuffer* GetHistory() { return history_.get(); }
  int GetTimeout() const { return timeoutMs_.load(); }
  // The link's rate in bit/s as the protocol object set it, 0 while not known; the overall
  // deadline of a segmented upload follows it.
  void SetLinkRate(int32_t bitsPerSecond) { linkRate_.store(bitsPerSecond); }
  int32_t GetLinkRate() const { return linkRate_.load(); }
  // A stop asked on the port (its close, an abort through the protocol object) while a transfer
  // may hold it: the transfer aborts at its next segment and fails. The asker holds it from the
  // ask until it has the port, so that no transfer that got in first runs on to its end.
  void BeginStop() { stopsAsked_.fetch_add(1); }
  void EndStop() { stopsAsked_.fetch_sub(1); }
  bool IsStopAsked() const { return stopsAsked_.load() > 0; }

  static std::string GetAbortText(uint32_t abortCode);
  static std::string GetAbortText(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
  static std::string GetEmcyText(uint32_t errorCode);
  static std::string GetEmcyText(uint8_t low, uint8_t high);

 protected:
  // Calls the pair when one is set; false when none is.
  bool NotifyEventQueued();
  void NotifyTraceData(int cobId, int length, const uint8_t* data);
  void NotifySendCmd(const std::string* text);
  void NotifyHotPlug(bool arrived, int32_t serialNumber);
  // One information line of the history: a port opened or closed, a notice.
  void WriteInfoLine(const std::string& text);
  // "<kind> closed" for the port of the adapter.
  void WriteClosedLine(IAdapter& adapter);
  bool HasEventQueued();

  std::atomic<int> currentNode_{-1};   // node of the current SDO request
  std::atomic<int> currentIndex_{0};
  std::atomic<int> currentSubIndex_{0};

 private:
  std::mutex pairMutex_;                  // guards the four pairs below
  HotPlugFn hotPlugFn_ = nullptr;         // not set on CAN
  void* hotPlugContext_ = nullptr;
  EventQueuedFn eventQueuedFn_ = nullptr;
  void* eventQueuedContext_ = nullptr;
  TraceDataFn traceDataFn_ = nullptr;
  void* traceDataContext_ = nullptr;
  SendCmdFn sendCmdFn_ = nullptr;
  void* sendCmdContext_ = nullptr;

  std::unique_ptr<CHistoryBuffer> history_;
  std::atomic<int> timeoutMs_{500};
  std::atomic<int32_t> linkRate_{0};
  std::atomic<int> stopsAsked_{0};  // stops waiting for the port
};

}  // namespace protocol
