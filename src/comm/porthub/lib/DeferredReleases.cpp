#include "DeferredReleases.h"

#include <algorithm>

CDeferredReleases::~CDeferredReleases() {
  std::lock_guard lock(mutex_);
  for (SJob& job : jobs_) job.thread.detach();
}

void CDeferredReleases::Finish() {
  std::vector<SJob> jobs;
  {
    std::lock_guard lock(mutex_);
    jobs.swap(jobs_);
  }
  const auto me = std::this_thread::get_id();
  std::vector<SJob> kept;
  for (SJob& job : jobs) {
    if (job.waitsFor == me) {
      kept.push_back(std::move(job));
    } else {
      job.thread.join();
    }
  }
  std::lock_guard lock(mutex_);
  for (SJob& job : kept) jobs_.push_back(std::move(job));
}

namespace portmanager {
CDeferredReleases& DeferredReleases() {
  static CDeferredReleases releases;
  return releases;
}
}  // namespace portmanager

void CDeferredReleases::JoinFinished() {
  const auto finished = std::partition(jobs_.begin(), jobs_.end(), [](const SJob& job) { return !job.done->load(); });
  for (auto it = finished; it != jobs_.end(); ++it) it->thread.join();
  jobs_.erase(finished, jobs_.end());
}
