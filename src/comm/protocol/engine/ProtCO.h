#pragma once
// The CANopen protocol engine shared by every transport: the event and request workers,
// synchronous object access, node scan, boot-up wait and the history operations.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ProtFamily.h"
#include "Prot.h"
#include "Protocol.h"

namespace protocol {


// Object-access result of a transport result.
int32_t MapTransferResult(int result);

class CProtCO : public CProt {
 public:
  explicit CProtCO(int32_t portId);
  ~CProtCO() override;

  void WriteHistory(bool enable) override;
  bool GetCommunicationHistory(SHistoryRecord& record) override;

  int32_t OpenCom() override;
  void CloseCom() override;
  void StopTransfers(bool stop) override;
  bool ScanNode(int32_t node, SNode& result) override;
  bool SendTelegram(int32_t id, const void* data, uint32_t length) override;
  void RequestSDO(SSdoio request) override;
  int32_t GetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t* value, uint32_t* abortCode) override;
  int32_t GetStrObj(int32_t node, int32_t index, int32_t subIndex, std::string& text, uint32_t* abortCode) override;
  int32_t GetBufObj(int32_t node, int32_t index, int32_t subIndex, std::vector<uint8_t>& data,
                    uint32_t* abortCode) override;
  int32_t SetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t value, int32_t size,
                 uint32_t* abortCode) override;
  int32_t SetStrObj(int32_t node, int32_t index, int32_t subIndex, const std::string& text,
                    uint32_t* abortCode) override;
  int32_t SetBufObj(int32_t node, int32_t index, int32_t subIndex, const std::vector<uint8_t>& data,
                    uint32_t* abortCode) override;
  int32_t AbortSDO(int32_t node, int32_t index, int32_t subIndex, uint32_t abortCode) override;
  void SetObjTimeout(int32_t ms) override;
  std::string GetAbortMessage(uint32_t abortCode) override;
  std::string GetEmcyMessage(uint32_t errorCode) override;
  int32_t NetworkService(int32_t service, int32_t vendorId, int32_t productCode, int32_t revisionNumber,
                         int32_t serialNumber) override;
  bool IsConnected(int32_t node) override;
  bool ResetWaitBootup(int32_t node, int32_t command, int32_t timeoutMs) override;
  int32_t ResetObjWaitBootup(int32_t node, int32_t index, int32_t subIndex, uint32_t value, int32_t size,
                             uint32_t* abortCode, int32_t timeoutMs) override;

  // Slot 71: true when the link delivers boot-up messages.
  virtual bool HasShortBootupWait();
  // Sends an NMT command; false when its telegram did not leave the PC or the link has no
  // such command. A restart that never left must not be waited for as if it had.
  virtual bool SendNMT(int32_t node, int32_t command) = 0;
  void NMTCommand(int32_t node, int32_t command) final { (void)SendNmtTo(node, command); }

  // The boot-up allowance beyond the caller's timeout (5000 ms / 10000 ms); tests shorten it.
  void SetBootupAllowance(int32_t shortMs, int32_t longMs);

  CProtocol* GetTransport() { return transport_.load(); }
  // The entries of the request queues the request worker has finished with, executed or
  // discarded: a test waits for it before it switches the events on again.
  uint64_t RequestsTaken() const { return requestsTaken_.load(); }

  // Notifications registered with the transport; context = the protocol object.
  static void WakeEventWorker(void* context);
  static void RouteTraceData(void* context, int cobId, int length, const uint8_t* data);
  static void QueueSendCmdText(void* context, const std::string* text);

 protected:
  // Hands the transport to the engine (once, by the final class's constructor) and
  // registers the three notifications with it.
  void AttachTransport(std::unique_ptr<CProtocol> transport);
  // Stops and joins both workers; the final class calls it first in its destructor so that
  // no worker calls into it while it goes away. Safe to call twice.
  void StopWorkers();
  // A restart waits for its node's boot-up.
  bool BootupWaitRunning() const { return awaitedBootupNode_.load() >= 0; }
  // Ends a running boot-up wait as if the boot-up telegram had come.
  void EndBootupWait();

 private:
  void EventWorker();
  void RequestWorker();
  void Dispatch(int kind, const SProtEvent& event);
  void ExecuteSdo(SSdoio request);
  bool WaitForBootup(std::unique_lock<std::mutex>& lock, int32_t timeoutMs);
  // Under accessMutex_, before an object transfer: false (nothing to send) for a node the link
  // cannot address; else the transport takes the time-out the calling thread set.
  bool BeginTransfer(int32_t node);
  // SendNMT for one node the link can address or for all (0); false, nothing sent, for any other.
  bool SendNmtTo(int32_t node, int32_t command);
  // The time-out the calling thread set with SetObjTimeout; 0 when it set none.
  int32_t CallerTimeout();

  std::atomic<bool> stopFlag_{false};
  std::mutex eventWorkerMutex_;                 // guards eventPending_; held around ReceiveEvent
  std::condition_variable eventWorkerSignal_;
  bool eventPending_ = false;                   // guarded by eventWorkerMutex_
  std::mutex requestMutex_;                     // guards the three queues
  std::condition_variable requestSignal_;
  std::deque<SSdoio> sdoQueue_;                 // guarded by requestMutex_
  std::deque<STelegram> telegramQueue_;         // guarded by requestMutex_
  std::deque<std::string> sendCmdQueue_;        // guarded by requestMutex_
  std::atomic<uint64_t> requestsTaken_{0};
  std::mutex scanMutex_;                        // one node scan at a time
  std::vector<int32_t> extraVendorIds_;         // appended under accessMutex_, read under scanMutex_
  std::unique_ptr<CProtocol> ownedTransport_;   // set once before the object is handed out
  std::atomic<CProtocol*> transport_{nullptr};  // the same transport, for the workers
  std::atomic<int32_t> awaitedBootupNode_{-1};
  std::mutex bootupMutex_;                      // guards bootupSeen_; held by a restart operation
  std::condition_variable bootupSignal_;
  bool bootupSeen_ = false;                     // guarded by bootupMutex_
  std::mutex timeoutsMutex_;                                  // guards timeouts_
  std::vector<std::pair<std::thread::id, int32_t>> timeouts_;  // SetObjTimeout of each thread
  std::atomic<int32_t> bootupShortMs_{5000};
  std::atomic<int32_t> bootupLongMs_{10000};

  std::thread eventWorker_;
  std::thread requestWorker_;
};

}  // namespace protocol
