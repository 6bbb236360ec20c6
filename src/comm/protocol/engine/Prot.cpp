#include "Prot.h"

#include <iterator>

namespace protocol {

CProt::CProt(int32_t portId) : portId_(portId) {}

CProt::~CProt() = default;

bool CProt::IsOpen() {
  // Not behind the port's lock: a window asking while another thread's long upload holds the
  // port would wait for its end (the close of the port asks first of all).
  return portOpen_.load();
}

void CProt::GetSupportedBaudrates(std::vector<int32_t>& rates) {
  rates.clear();
  if (rates.capacity() < static_cast<size_t>(baudrateCount_)) rates.reserve(baudrateCount_);
  for (int32_t i = 0; i < baudrateCount_; ++i) rates.push_back(baudrateTable_[i]);
}

void CProt::Finished(const void* list, void (*fn)(), const void* context) {
  {
    std::lock_guard lock(listMutex_);
    const auto me = std::this_thread::get_id();
    const auto it = std::find_if(running_.rbegin(), running_.rend(), [&](const SRunning& r) {
      return r.list == list && r.fn == fn && r.context == context && r.thread == me;
    });
    if (it != running_.rend()) running_.erase(std::next(it).base());
  }
  finished_.notify_all();
}

void CProt::AwaitIdle(std::unique_lock<std::mutex>& lock, const void* list, void (*fn)(), const void* context) {
  const auto me = std::this_thread::get_id();
  finished_.wait(lock, [&] {
    return std::none_of(running_.begin(), running_.end(), [&](const SRunning& r) {
      return r.list == list && r.fn == fn && r.context == context && r.thread != me;
    });
  });
}

bool CProt::RunsListenerOnThisThread() {
  std::lock_guard lock(listMutex_);
  const auto me = std::this_thread::get_id();
  return std::any_of(running_.begin(), running_.end(), [&](const SRunning& r) { return r.thread == me; });
}

void CProt::SetBaudrateList(const int32_t* table, int32_t count) {
  baudrateTable_ = table;
  baudrateCount_ = count;
}

}  // namespace protocol
