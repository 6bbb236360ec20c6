#pragma once
// Records listener calls made on other threads, so a test can wait for them.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "HangGuard.h"

namespace ks::test {

// Collects listener calls; Wait blocks until n calls are in (or 5 s pass).
class CRecorder {
 public:
  void Add(std::string text) {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(std::move(text));
    }
    signal_.notify_all();
  }
  bool Wait(size_t n) {
    std::unique_lock lock(mutex_);
    return signal_.wait_for(lock, ks::test::kHangGuard, [&] { return calls_.size() >= n; });
  }
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  std::mutex mutex_;                  // guards calls_
  std::condition_variable signal_;
  std::vector<std::string> calls_;
};

}  // namespace ks::test
