// The lifetime rule of entries under threads (also run under ThreadSanitizer).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "CObjUpdater.h"
#include "ModelFixture.h"

namespace {

class Threads : public CModelTest
{
};

// One-shot gate between two threads.
struct SGate {
  std::mutex M;
  std::condition_variable C;
  bool Open = false;
  void Set()
  {
    std::lock_guard<std::mutex> l(M);
    Open = true;
    C.notify_all();
  }
  void Wait()
  {
    std::unique_lock<std::mutex> l(M);
    C.wait(l, [&] { return Open; });
  }
};

}  // namespace

TEST_F(Threads, ReloadWaitsUntilAWorkerTransferHasEnded)
{
  SGate started, release;
  std::atomic<int> gets{0};
  Drive.Prot.OnGet = [&] {
    if (gets++ == 0) {
      started.Set();
      release.Wait();
    }
  };
  std::thread worker([&] { Dictn->UploadAll(false); });
  started.Wait();

  std::atomic<bool> loaded{false};
  const std::string file = Dir.WriteXdd("next.xdd", {{0x2000, "Int8", 0x02, "rw", "", "", {}, ""}});
  std::thread reloader([&] {
    EXPECT_TRUE(Dictn->LoadDescription(file));
    loaded = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(loaded);  // the worker still walks the old entries
  release.Set();
  worker.join();
  reloader.join();
  EXPECT_TRUE(loaded);
  EXPECT_EQ(Dictn->GetObjects().size(), 1u);
  Drive.Prot.OnGet = nullptr;
}

TEST_F(Threads, ValuesWrittenByAWorkerAreReadUnderTheLock)
{
  SObjEntry* e = Entry(0x2005);
  std::thread worker([&] {
    for (uint32_t i = 1; i <= 200; ++i) {
      OnDrive(0x2005, 0, i, 4);
      Dictn->UploadObject(e, false);
    }
  });
  int64_t last = 0;
  for (int i = 0; i < 200; ++i) {
    auto lock = Dictn->LockValues();
    EXPECT_GE(e->Value, last);
    last = e->Value;
  }
  worker.join();
  auto lock = Dictn->LockValues();
  EXPECT_EQ(e->Value, 200);
}

TEST_F(Threads, AnswersDeliveredWhileTheUpdaterGoesAwayAreHarmless)
{
  static_cast<CObjUpdater*>(Dictn->GetObjUpdater())->AddElement([](void*, SObjEntry*) {}, nullptr, {Entry(0x6041)});
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    protocol::SSdoio a{};
    a.node = 5;
    a.index = 0x6041;
    a.length = 2;
    for (int i = 0; i < 5000 && !stop; ++i)
      Drive.Prot.Answer(a, 0, false);
  });
  while (Sys.QueuedCount() == 0)
    std::this_thread::yield();
  Dictn.reset();
  stop = true;
  worker.join();
  Sys.RunQueued();  // every hand-over finds its updater gone
}
