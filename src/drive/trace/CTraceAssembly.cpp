/*
 * Turns trace bytes into four channel values and hands them to the listener added last. A start
 * request sets the layout by which later bytes are cut. After that, OnMessage either collects a
 * sample armed by BeginPdoSample from several messages or decodes a stream message on its own,
 * while DeliverRecorded walks buffers already read. These paths end in Deliver, which calls the
 * listener with the lock released, so a listener may call back into this object.
 */
#include "CTraceAssembly.h"

#include <algorithm>

namespace {

// Set while this thread runs a listener: a listener that removes itself must not wait for itself.
thread_local int tl_InListener = 0;

// Bytes 34 12 (hex) give 0x1234. There is no sign extension: a single FF gives 255. A count above
// 4 would shift past the 32 bits, hence ClampSize.
uint32_t LittleEndian(const uint8_t* bytes, int32_t count)
{
  uint32_t value = 0;
  for (int32_t i = 0; i < count; ++i)
    value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  return value;
}

int32_t ClampSize(int32_t size) { return std::clamp(size, 0, 4); }

}  // namespace

void CTraceAssembly::AddListener(TTraceListener fn, void* context)
{
  std::lock_guard lock(Lock);
  const std::pair<TTraceListener, void*> entry(fn, context);
  // A pair added again keeps its old place, so it does not become the last one.
  if (std::find(Listeners.begin(), Listeners.end(), entry) == Listeners.end())
    Listeners.push_back(entry);
}

void CTraceAssembly::RemoveListener(TTraceListener fn, void* context)
{
  std::unique_lock lock(Lock);
  std::erase(Listeners, std::pair<TTraceListener, void*>(fn, context));
  // The wait releases Lock, which Deliver needs to lower InFlight.
  if (tl_InListener == 0)
    Idle.wait(lock, [this] { return InFlight == 0; });
}

void CTraceAssembly::TakeRequest(const STraceRequest& r, int32_t controlWord)
{
  std::lock_guard lock(Lock);
  Layout.Mode = r.Mode;
  Layout.Id = r.Id;
  Layout.Samples = r.Samples;
  Layout.Interval = r.Interval;
  Layout.ControlWord = controlWord;
  Layout.Ids.clear();
  for (int k = 0; k < 4; ++k) {
    Layout.Size[k] = ClampSize(r.Size[k]);
    Layout.Tag[k] = r.Tag[k];
    // Tags 5, 5, 7, -1 give the ids 5, 7: channels sharing a message need one answer.
    if (r.UsePdos > 0 && r.Tag[k] >= 0 && (Layout.Ids.empty() || Layout.Ids.back() != r.Tag[k]))
      Layout.Ids.push_back(r.Tag[k]);
  }
}

STraceLayout CTraceAssembly::GetLayout() const
{
  std::lock_guard lock(Lock);
  return Layout;
}

void CTraceAssembly::SetActive(bool active)
{
  std::lock_guard lock(Lock);
  Layout.Active = active;
}

void CTraceAssembly::SetPollState(int32_t state)
{
  std::lock_guard lock(Lock);
  Layout.PollState = state;
}

std::vector<int32_t> CTraceAssembly::BeginPdoSample()
{
  std::lock_guard lock(Lock);
  // Counts messages, not channels. An unfinished sample is discarded here.
  Pending = static_cast<int32_t>(Layout.Ids.size());
  std::fill(std::begin(Record), std::end(Record), 0u);
  return Layout.Ids;
}

void CTraceAssembly::OnMessage(int32_t id, const uint8_t* data, int32_t length)
{
  if (length < 0 || (length > 0 && data == nullptr))
    return;
  int32_t values[4] = {};
  int32_t outId = id;
  int32_t counter = -1;
  {
    std::lock_guard lock(Lock);
    if (Pending > 0) {
      // The channels this message carries must fill it exactly; anything else is not the
      // answer expected and is dropped whole.
      int32_t need = 0;
      for (int k = 0; k < 4; ++k)
        if (Layout.Tag[k] == id)
          need += Layout.Size[k];
      if (need == 0 || need != length)
        return;
      int32_t off = 0;
      for (int k = 0; k < 4; ++k) {
        if (Layout.Tag[k] != id)
          continue;
        Record[k] = LittleEndian(data + off, Layout.Size[k]);
        off += Layout.Size[k];
      }
      if (--Pending > 0)
        return;
      for (int k = 0; k < 4; ++k)
        values[k] = static_cast<int32_t>(Record[k]);
      outId = Layout.Id;
    } else {
      const int32_t total = Layout.Size[0] + Layout.Size[1] + Layout.Size[2] + Layout.Size[3];
      // Sizes 2, 2, 0, 0 need 5 bytes: four of data, then the counter in data[4].
      if (length != total + 1)
        return;
      int32_t off = 0;
      for (int k = 0; k < 4; ++k) {
        if (Layout.Tag[k] >= 0)
          values[k] = static_cast<int32_t>(LittleEndian(data + off, Layout.Size[k]));
        // Advances for a channel with a negative tag too, so later channels stay aligned.
        off += Layout.Size[k];
      }
      counter = data[total] == 255 ? -1 : data[total];
    }
  }
  Deliver(outId, values, counter);
}

void CTraceAssembly::DeliverRecorded(const std::vector<uint8_t> (&buffers)[4], uint32_t status)
{
  const STraceLayout layout = GetLayout();
  const int64_t n = layout.Samples;
  if (n <= 0)
    return;
  auto holds = [&](int64_t i) {
    for (int k = 0; k < 4; ++k)
      if (layout.Size[k] > 0 && (i + 1) * layout.Size[k] > static_cast<int64_t>(buffers[k].size()))
        return false;
    return true;
  };
  auto deliver = [&](int64_t i) {
    if (!holds(i))
      return;
    int32_t values[4] = {};
    for (int k = 0; k < 4; ++k)
      if (layout.Size[k] > 0)
        values[k] = static_cast<int32_t>(LittleEndian(buffers[k].data() + i * layout.Size[k], layout.Size[k]));
    Deliver(layout.Id, values, layout.Interval);
  };
  // Bits 4 to 15 hold the oldest sample's index: status 0x0123 gives 18, so 100 samples go out as
  // 18 to 99, then 0 to 17.
  int64_t p = (status >> 4) & 0xFFF;
  if (p >= n)
    p = 0;
  for (int64_t i = p; i < n; ++i)
    deliver(i);
  for (int64_t i = 0; i < p; ++i)
    deliver(i);
}

void CTraceAssembly::Deliver(int32_t id, const int32_t* values, int32_t counter)
{
  std::pair<TTraceListener, void*> last{nullptr, nullptr};
  {
    std::lock_guard lock(Lock);
    if (Listeners.empty())
      return;
    last = Listeners.back();
    // Raised under the lock that guards the choice of listener, so RemoveListener either erases
    // the entry first or sees this call and waits.
    ++InFlight;
  }
  ++tl_InListener;
  try {
    last.first(last.second, id, values, counter);
  } catch (...) {
    // A listener's failure is its own; the trace goes on.
  }
  --tl_InListener;
  {
    std::lock_guard lock(Lock);
    --InFlight;
  }
  Idle.notify_all();
}
