#pragma once
// How long a test waits for something that must come before it calls the wait a hang. It is no
// time limit of the behaviour under test: a wait that reaches it has failed whatever the load of
// the machine, and a wait that ends sooner decides nothing by its length. Well below CTest's
// time-out of a test, so that the failure names the wait.

#include <chrono>
#include <functional>
#include <thread>

namespace ks::test {

inline constexpr std::chrono::seconds kHangGuard{30};
inline constexpr int kHangGuardMs = 30000;

// Runs `pump` (one round of the work the condition waits for, e.g. the event loop or the test
// system's queue) until `done` holds; false only when it never held within the hang guard.
inline bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& pump,
                      std::chrono::milliseconds guard = kHangGuard)
{
  const auto end = std::chrono::steady_clock::now() + guard;
  for (;;) {
    if (done())
      return true;
    if (std::chrono::steady_clock::now() > end)
      return done();
    pump();
  }
}

// A pump for threads that need no event loop: gives the others the core for a moment.
inline void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

}  // namespace ks::test
