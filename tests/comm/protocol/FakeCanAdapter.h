#pragma once
// An in-memory CAN adapter with a scripted CANopen node as its peer. Frames the node sends
// (answers and injected traffic) are delivered from the adapter's own receive thread, as a
// real interface library does; in inline mode the node answers on the sending thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "IAdapter.h"
#include "ScriptedNode.h"

namespace protocol::test {

class CFakeCanAdapter : public IAdapterCAN {
 public:
  CFakeCanAdapter(int portNumber = 1, int channel = 0, bool inlineAnswers = false);
  ~CFakeCanAdapter() override;

  void SetDataCallback(DataCallback fn) override { dataCallback_.store(fn); }
  int Open() override;
  void Close() override;
  void GetPortSetting(std::string& kind, int* portNumber, int* channel) override;
  void SetTraceDataCallback(TraceDataCallback fn) override { traceCallback_.store(fn); }
  int SetBaudrate(int rate) override;
  int SendData(int cobId, const uint8_t* data, int length) override;
  bool ReadData(CanFrame* frame) override;
  void SetupTrace(int cobId, int firstByte, bool add) override;
  void SetupMessageFilter(const SMessageFilter* filter) override;
  int GetBaudrate() override;
  bool BusError() override { return busError.load(); }

  // The node under test; change it only while no frame is in flight (see WaitIdle).
  CScriptedNode& Node() { return node_; }
  // Sends a frame from the node's side (boot-up, EMCY, heartbeat) through the receive thread.
  void Inject(const CanFrame& frame);
  // Waits until the receive thread has delivered everything handed to it.
  void WaitIdle();
  std::vector<CanFrame> Sent();
  void ClearSent();
  int SentCount(uint32_t cobId);
  std::vector<int32_t> FilterIds();
  SMessageFilter LastFilter();

  std::atomic<int> openResult{0};
  std::atomic<int> sendResult{0};
  std::atomic<bool> busError{false};
  std::atomic<bool> deliverWhenClosed{true};
  // A bus whose frames take their wire time: each request and each answer holds the bus for
  // one frame at the set bit rate, one after the other.
  std::atomic<bool> wireTime{false};
  // The frames the transmit queue still takes (-1: no end); a send that finds it full waits
  // fullWaitMs for room that never comes and fails, as on a bus where nobody acknowledges.
  std::atomic<int> sendRoom{-1};
  std::atomic<int> fullWaitMs{0};
  std::atomic<int> refusedSends{0};

 private:
  struct SItem {
    bool fromPc;
    CanFrame frame;
  };
  void ReceiveThread();
  void Deliver(const CanFrame& frame);
  void OnTheWire();

  const int portNumber_;
  const int channel_;
  const bool inline_;
  std::atomic<DataCallback> dataCallback_{nullptr};
  std::atomic<TraceDataCallback> traceCallback_{nullptr};

  std::mutex mutex_;                         // guards everything below
  std::condition_variable signal_;
  std::deque<SItem> work_;
  bool busy_ = false;
  bool stop_ = false;
  bool open_ = false;
  int bitRate_ = 0;                          // bit/s, 0 = not set
  std::deque<CanFrame> rx_;
  std::vector<std::pair<int, int>> traces_;
  std::vector<CanFrame> sent_;
  std::vector<int32_t> filterIds_;
  SMessageFilter lastFilter_{};
  CScriptedNode node_;                       // used only by the thread that answers
  std::chrono::steady_clock::time_point busFree_;  // used only by the receive thread
  std::thread thread_;
};

}  // namespace protocol::test
