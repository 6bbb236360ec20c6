#pragma once
// The bookkeeping of a device's bulk IN stream, apart from the USB library: which completed
// transfer goes out again, when a halted pipe is cleared first, and when the stream has
// stopped for good, so that the adapter can take the port offline instead of waiting for
// bytes that never come. The library's calls come in through the hooks.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "UsbBackend.h"

// How a transfer of the stream ended.
enum class eInTransfer {
  Completed,
  TimedOut,
  Overflow,   // the device sent more than the transfer holds
  Stall,      // the device halted the pipe
  Cancelled,  // by Stop
  Failed,     // an error, or the device is gone
};

class CUsbInStream {
 public:
  struct SHooks {
    std::function<bool(void* transfer)> submit;  // true when the transfer is under way again
    std::function<bool()> clearHalt;             // true when the pipe's halt was cleared
    // Bytes (status 0), a failed transfer (negative status), or kStreamEnded once.
    IUsbBackend::ReceiveFn receive;
  };

  explicit CUsbInStream(SHooks hooks) : hooks_(std::move(hooks)) {}
  CUsbInStream(const CUsbInStream&) = delete;
  CUsbInStream& operator=(const CUsbInStream&) = delete;

  // Submits each transfer; false when one could not be (those under way stay counted).
  bool Start(const std::vector<void*>& transfers);
  // One completed transfer, on the library's event thread. status is the library's own
  // code, passed on negated with a failed transfer.
  void Completed(void* transfer, eInTransfer kind, int status, const uint8_t* data, int length);
  // Takes no transfer again, cancels those under way (cancel runs under the stream's lock)
  // and waits until none is left.
  void Stop(const std::function<void()>& cancel);

 private:
  // Out again when the stream goes on; under mutex_, so that Stop's cancel misses none.
  bool Resubmit(void* transfer, eInTransfer kind);

  const SHooks hooks_;
  std::mutex mutex_;
  std::condition_variable done_;  // with mutex_: inFlight_ went down
  int inFlight_ = 0;              // guarded by mutex_
  bool stopping_ = false;         // guarded by mutex_
  bool ended_ = false;            // guarded by mutex_: kStreamEnded was given
};
