#pragma once
// Ports freed from inside one of their own callbacks. Their threads cannot be joined on the
// callback's thread, so each is released on a thread of its own, which ends them once the
// callback has returned. One list for the process: a port manager destroyed from inside a
// callback leaves that port's release to the next one's end.

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class CDeferredReleases {
 public:
  CDeferredReleases() = default;
  // At the end of the process: a release still under way is left to it.
  ~CDeferredReleases();
  CDeferredReleases(const CDeferredReleases&) = delete;
  CDeferredReleases& operator=(const CDeferredReleases&) = delete;

  // Runs release (which owns what it releases) on a new thread. The calling thread is the
  // callback's: the release waits for it.
  template <class F>
  void Add(F release) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(mutex_);
    JoinFinished();
    std::thread thread([release = std::move(release), done]() mutable {
      try {
        release();
      } catch (...) {
      }
      done->store(true);
    });
    jobs_.push_back({std::move(thread), std::this_thread::get_id(), std::move(done)});
  }

  // Waits for every release, except those that wait for the calling thread: they stay for
  // a later call, and finish on their own once that thread has left its callback.
  void Finish();

 private:
  struct SJob {
    std::thread thread;
    std::thread::id waitsFor;
    std::shared_ptr<std::atomic<bool>> done;  // shared with the thread, which may outlive this
  };
  void JoinFinished();  // under mutex_

  std::mutex mutex_;
  std::vector<SJob> jobs_;  // guarded by mutex_
};

namespace portmanager {
// The process's list.
CDeferredReleases& DeferredReleases();
}  // namespace portmanager
