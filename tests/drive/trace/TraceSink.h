/*
 * Keeps the trace samples passed to its static callback; the context pointer names the receiving
 * sink, and Samples copies them out under the lock.
 */
#pragma once
// A trace listener that keeps what it receives.

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

struct STraceSample
{
  int32_t Id;
  std::array<int32_t, 4> Values;
  int32_t Counter;
  bool operator==(const STraceSample&) const = default;
};

class CTraceSink
{
public:
  static void Listener(void* context, int32_t id, const int32_t* values, int32_t counter)
  {
    auto* self = static_cast<CTraceSink*>(context);
    const std::lock_guard lock(self->Lock);
    // Four values are read whatever sizes were announced, so the caller's array must hold four.
    self->Received.push_back({id, {values[0], values[1], values[2], values[3]}, counter});
  }
  std::vector<STraceSample> Samples()
  {
    const std::lock_guard lock(Lock);
    return Received;
  }

private:
  std::mutex Lock;
  std::vector<STraceSample> Received;  // guarded by Lock
};
