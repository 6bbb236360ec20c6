#pragma once
// The CAN transport of a port: receive routing, SDO client, event decoding, LSS master and
// the autobaud stimulus over the port's IAdapterCAN.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "CanDecode.h"
#include "IAdapter.h"
#include "Protocol.h"
#include "SdoTransfer.h"

namespace protocol {

// Waits of the transport that are not the SDO timeout; tests shorten them.
struct SCanTimings {
  int openDelayMs = 10;
  int autoBaudMs = 1000;
  int autoBaudSliceMs = 10;
  int lssAnswerMs = 2000;
  int lssSettleMs = 500;
};

class CProtocolCAN : public CProtocol {
 public:
  explicit CProtocolCAN(IAdapterCAN* adapter);
  ~CProtocolCAN() override;

  bool HasBusError() override;
  int Open() override;
  void Close() override;
  int ReadObject(int node, int index, int subIndex, std::vector<uint8_t>* data, uint32_t* abortCode) override;
  int ReadObjectData(int node, int index, int subIndex, std::vector<uint8_t>* data, uint32_t* abortCode) override;
  int WriteObject(int node, int index, int subIndex, const std::vector<uint8_t>* data, uint32_t* abortCode) override;
  int WriteObjectData(int node, int index, int subIndex, const std::vector<uint8_t>* data,
                      uint32_t* abortCode) override;
  int SendAbort(int node, int index, int subIndex, uint32_t abortCode) override;
  bool SendRaw(const STelegram* telegram, const std::string* text, bool notify) override;
  int ReceiveEvent(SProtEvent* event) override;
  void SetupTrace(int cobId, bool add) override;
  void SendTraceRequest(int cobId) override;
  int DetectNodeId(bool viaLss) override;
  int LssService(int service, uint32_t vendorId, uint32_t productCode, uint32_t revision,
                 uint32_t serialNumber) override;
  int GetLinkKind() override { return 0; }
  bool LssConfigBitTiming(int bitRate, int mode) override;
  bool LssConfigNodeId(int nodeId) override;
  bool LssInquireNodeId(int* nodeId) override;
  void SetupMessageFilter(int node, int mode, const std::vector<int>* ids) override;
  void StimulateAutoBaud() override;

  static std::string TransmitFrameText(const CanFrame& frame);
  static std::string ReceivedFrameText(const CanFrame& frame);
  void LogSentTelegram(const SSentTelegram& telegram);

  int DecodeFrame(const CanFrame& frame, SProtEvent* event);
  void QueueEventFrame(const CanFrame& frame);
  bool PopEventFrame(CanFrame& out);
  bool PopExchangeFrame(CanFrame& out);

  // Sends the upload of 0x1000 to every node first .. last back to back and waits one SDO
  // timeout, plus the time the requests and answers take on the bus, after the last for their
  // answers; one eProbeAnswer per node (IProtNodeProbe.h). Nodes without an SDO channel
  // (outside 1 .. 127) are not asked, nor any node after a request the adapter did not take.
  std::vector<int32_t> ProbeNodes(int first, int last);

  void SetTimings(const SCanTimings& timings);
  int CurrentNode() const { return currentNode_.load(); }
  std::vector<SGuardEntry> GuardEntries();

  // Adapter callbacks; they find their transport by the port's two numbers.
  static void OnAdapterData(int first, int second);
  static void OnAdapterTraceData(int first, int second, const CanFrame* frame);

 private:
  // The highest COB-ID the adapter takes. Ids come as ints from callers: one above it, or a
  // negative one, is not handed to the adapter, which may compare them signed.
  static constexpr uint32_t kMaxCobId = 0x8FF;

  void RouteFrame(const CanFrame& frame);
  // An exchange collects every received frame on the exchange queue. Ending it hands every
  // frame left there to the event path, so that a late answer never answers a later request.
  void BeginExchange();
  std::deque<CanFrame> EndExchange();
  void EndExchangeToEvents();
  // Waits until the exchange queue holds a frame or the deadline passes; false on timeout.
  bool WaitExchangeFrame(std::chrono::steady_clock::time_point deadline);

  int ReadObjectImpl(int node, int index, int subIndex, std::vector<uint8_t>* data, uint32_t* abortCode,
                     bool dataRead);
  int WaitUpload(CSdoTransfer& transfer, const SSentTelegram& request, uint32_t* abortCode);
  int WaitDownload(CSdoTransfer& transfer, const SSentTelegram& request, uint32_t* abortCode);
  void WriteCompletion(CSdoTransfer& transfer, const SSentTelegram& request, int result);
  void WriteTimeout();
  // A transfer that timed out: the timeout record, then (with sendAbort) the client's abort
  // 0x05040000. False when the adapter did not take the abort.
  bool EndByTimeout(CSdoTransfer& transfer, bool sendAbort = true);
  // Logs and sends an abort of the client (toggle error, timeout); false when the adapter did
  // not take it.
  bool SendClientAbort(const CanFrame& abort);
  // False when the adapter did not take the frame.
  bool SendFrame(const CanFrame& frame);

  bool WaitLssAnswer(int timeoutMs, int cobId, CanFrame* answer);
  bool LssRequestAnswer(const STelegram& request, const std::string& text, CanFrame* answer);
  void LssSend(const STelegram& request, const std::string& text);
  bool ReadUInt32Object(uint32_t* value);
  void Sleep(int ms);

  IAdapterCAN* const adapter_;  // borrowed from PortHub

  std::mutex exchangeMutex_;                    // guards exchangeQueue_ and exchangeActive_
  std::condition_variable exchangeSignal_;
  std::deque<CanFrame> exchangeQueue_;          // guarded by exchangeMutex_
  std::atomic<size_t> exchangeQueued_{0};       // size of exchangeQueue_, written under exchangeMutex_
  std::atomic<bool> exchangeActive_{false};     // written under exchangeMutex_
  std::mutex eventMutex_;                       // guards eventQueue_
  std::deque<CanFrame> eventQueue_;             // guarded by eventMutex_
  std::mutex guardMutex_;                       // guards guardList_
  CGuardList guardList_;                        // guarded by guardMutex_
  std::mutex timingMutex_;                      // guards timings_
  SCanTimings timings_;                         // guarded by timingMutex_

  // Receive callbacks in flight on this transport; guarded by the registry lock.
};

}  // namespace protocol
