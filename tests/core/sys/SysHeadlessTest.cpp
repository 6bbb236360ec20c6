/*
 * Runs the shared ISys contract suite against CSysHeadless and adds tests for what this class does
 * by itself: fixed message answers, a main thread of its own, destruction from within a queued
 * call, calls held back during waits, and its role as the default of GetSys. The test thread is
 * not that main thread, so results come back through atomics, a mutex or a blocking Synchronize,
 * and loops wait until the other thread has caught up.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "CSysHeadless.h"
#include "HangGuard.h"
#include "SysContractTests.h"

namespace {

struct SHeadlessMaker
{
  static std::unique_ptr<ISys> Make() { return std::make_unique<CSysHeadless>(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(SysContractHeadless, SysContractTest, ::testing::Types<SHeadlessMaker>);

TEST(CSysHeadlessTest, MessagesGetTheConfiguredAnswer)
{
  CSysHeadless sys;
  EXPECT_TRUE(sys.ShowMessage("Weiter?", eMsgConfirmation, eMsgYesNo));
  sys.SetMessageAnswer(false);
  EXPECT_FALSE(sys.ShowMessage("Weiter?", eMsgConfirmation, eMsgYesNo));
  EXPECT_FALSE(sys.ShowMessage("Fehler", eMsgError, eMsgOk));
  EXPECT_TRUE(sys.ShowMessage("Fehler", 4, eMsgOk));  // unknown kind: true, nothing shown
}

TEST(CSysHeadlessTest, TestThreadIsNotTheMainThread)
{
  CSysHeadless sys;
  EXPECT_FALSE(sys.IsMainThread());
}

TEST(CSysHeadlessTest, DestroyedFromItsOwnCallItDropsWhatIsStillQueued)
{
  // On the heap because the queued call deletes it; the test thread must not touch sys once queued
  // is set.
  auto* sys = new CSysHeadless();
  std::atomic<bool> ranAfterDestruction{false}, finished{false}, queued{false};
  sys->Queue([&] {
    while (!queued)  // the test thread must be out of Queue before the delete
      std::this_thread::yield();
    sys->Queue([&] { ranAfterDestruction = true; });
    delete sys;
    finished = true;
  });
  queued = true;
  while (!finished)
    std::this_thread::yield();
  // A call wrongly kept by the destructor gets 20 ms to show itself, while the flag it writes is
  // still in scope.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(ranAfterDestruction);
}

TEST(CSysHeadlessTest, CallsAfterWaitsAreHeldUntilTheLastWaitHasEnded)
{
  CSysHeadless sys;
  std::mutex mutex;
  std::vector<int> order;  // guarded by mutex
  const auto note = [&](int n) {
    return [&, n] {
      std::lock_guard<std::mutex> lock(mutex);
      order.push_back(n);
    };
  };
  {
    // Off the main thread nothing counts: the work goes to the main thread.
    const CWaitScope offMain(sys);
    EXPECT_FALSE(sys.IsWaiting());
  }
  bool waitingInDelay = false;
  ASSERT_TRUE(sys.Synchronize([&] {
    EXPECT_FALSE(sys.IsWaiting());
    sys.AfterWaits(note(1));  // no wait: at once
    {
      const CWaitScope outer(sys);
      {
        const CWaitScope inner(sys);
        sys.AfterWaits(note(2));
      }
      EXPECT_TRUE(sys.IsWaiting());
      sys.AfterWaits(note(3));
      // A nested loop of Delay is a wait too: the held calls stay held inside it.
      sys.Queue([&] { waitingInDelay = sys.IsWaiting(); });
      sys.Delay(20, false);
      // Declared after outer, so the mutex is free again before that wait ends and the held calls,
      // which lock it in note, can run.
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(order, std::vector<int>{1});
    }
  }));
  EXPECT_TRUE(waitingInDelay);
  ks::test::PumpUntil(
    [&] {
      std::lock_guard<std::mutex> lock(mutex);
      return order.size() == 3;
    },
    ks::test::Pause);
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(GetSysTest, DefaultsToHeadlessAndTakesAnInstalledOne)
{
  ISys& fallback = GetSys();
  CSysHeadless mine;
  SetSys(&mine);
  EXPECT_EQ(&GetSys(), &mine);
  // Has to come before mine goes out of scope, or GetSys would hand out a dangling reference to
  // later tests.
  SetSys(nullptr);
  EXPECT_EQ(&GetSys(), &fallback);
  std::atomic<bool> ran{false};
  GetSys().Queue([&] { ran = true; });
  while (!ran)
    GetSys().Delay(1, false);
}

}  // namespace
