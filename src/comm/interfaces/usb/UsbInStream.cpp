#include "UsbInStream.h"

bool CUsbInStream::Start(const std::vector<void*>& transfers) {
  for (void* transfer : transfers) {
    std::lock_guard lock(mutex_);
    if (!hooks_.submit(transfer)) return false;
    ++inFlight_;
  }
  return true;
}

void CUsbInStream::Completed(void* transfer, eInTransfer kind, int status, const uint8_t* data, int length) {
  switch (kind) {
    case eInTransfer::Completed:
      hooks_.receive(0, data, length);
      break;
    case eInTransfer::Cancelled:
      break;
    default:
      // A device that sends more than a transfer holds, or a failed transfer: refused.
      hooks_.receive(-status, nullptr, 0);
      break;
  }
  bool last = false;
  {
    std::lock_guard lock(mutex_);
    if (Resubmit(transfer, kind)) return;
    last = inFlight_ == 1 && !stopping_ && !ended_;
    ended_ = ended_ || last;
  }
  // Still counted while the adapter hears of it: Stop cannot end the stream under this call.
  if (last) hooks_.receive(IUsbBackend::kStreamEnded, nullptr, 0);
  {
    std::lock_guard lock(mutex_);
    --inFlight_;
  }
  done_.notify_all();
}

bool CUsbInStream::Resubmit(void* transfer, eInTransfer kind) {
  if (stopping_) return false;
  switch (kind) {
    case eInTransfer::Completed:
    case eInTransfer::TimedOut:
    case eInTransfer::Overflow:
      return hooks_.submit(transfer);
    case eInTransfer::Stall:
      // A halted pipe takes nothing until its halt is cleared.
      return hooks_.clearHalt() && hooks_.submit(transfer);
    default:
      return false;
  }
}

void CUsbInStream::Stop(const std::function<void()>& cancel) {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  cancel();
  // The event thread completes every cancelled transfer, also of a device that is gone; none
  // may complete into a freed stream.
  done_.wait(lock, [this] { return inFlight_ == 0; });
}
