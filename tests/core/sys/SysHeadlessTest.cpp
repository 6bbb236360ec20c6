#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "CSysHeadless.h"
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
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(ranAfterDestruction);
}

TEST(GetSysTest, DefaultsToHeadlessAndTakesAnInstalledOne)
{
  ISys& fallback = GetSys();
  CSysHeadless mine;
  SetSys(&mine);
  EXPECT_EQ(&GetSys(), &mine);
  SetSys(nullptr);
  EXPECT_EQ(&GetSys(), &fallback);
  std::atomic<bool> ran{false};
  GetSys().Queue([&] { ran = true; });
  while (!ran)
    GetSys().Delay(1, false);
}

}  // namespace
