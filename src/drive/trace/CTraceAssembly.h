#pragma once
// The state that the trace data shares between the main thread, the polling thread and the
// port's receive thread: the listeners, the running trace's layout and the PDO logger's
// sample being assembled, all under one lock. Passive: it takes received messages and read
// buffers and calls the last listener (never while holding the lock). Every length the drive
// announces is checked against the bytes that arrived before anything is copied.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "ITraceData.h"

// The layout of the running trace, as the last start request gave it.
struct STraceLayout
{
  int32_t Id = -1;
  int32_t Mode = 0;
  int32_t Samples = 0;
  int32_t Interval = 0;
  int32_t Size[4] = {};  // 0..4
  int32_t Tag[4] = {};
  int32_t ControlWord = 0;
  bool Active = false;
  std::vector<int32_t> Ids;  // PDO logger: the distinct message ids, neighbours merged
  int32_t PollState = 0;
};

class CTraceAssembly
{
public:
  CTraceAssembly() = default;
  CTraceAssembly(const CTraceAssembly&) = delete;
  CTraceAssembly& operator=(const CTraceAssembly&) = delete;

  void AddListener(TTraceListener fn, void* context);
  // Waits for a call of a listener that runs on another thread, so that the context may go.
  void RemoveListener(TTraceListener fn, void* context);

  // Takes the layout of a start request (sizes clamped to 0..4) and its control word.
  void TakeRequest(const STraceRequest& request, int32_t controlWord);
  STraceLayout GetLayout() const;
  void SetActive(bool active);
  void SetPollState(int32_t state);

  // PDO logger: expects one answer per id from now on; the ids to request.
  std::vector<int32_t> BeginPdoSample();

  // A message of the port's trace path (PDO answer or stream message).
  void OnMessage(int32_t id, const uint8_t* data, int32_t length);

  // Hands the samples of the read buffers (channel k in buffers[k], empty for an unused
  // channel) to the last listener, oldest first from the ring position in status.
  void DeliverRecorded(const std::vector<uint8_t> (&buffers)[4], uint32_t status);

private:
  void Deliver(int32_t id, const int32_t* values, int32_t counter);

  mutable std::mutex Lock;  // the one lock of the trace data
  std::condition_variable Idle;  // with Lock: a listener call ended
  std::vector<std::pair<TTraceListener, void*>> Listeners;  // guarded by Lock
  STraceLayout Layout;  // guarded by Lock
  int32_t Pending = 0;  // guarded by Lock
  uint32_t Record[4] = {};  // guarded by Lock
  int InFlight = 0;  // guarded by Lock: listener calls running
};
