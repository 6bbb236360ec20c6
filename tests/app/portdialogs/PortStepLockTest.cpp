// One long step per port at a time, whichever window starts it.
#include <gtest/gtest.h>

#include <optional>

#include "CNodePort.h"
#include "CPortStepLock.h"

namespace {

TEST(PortStepLock, ASecondStepOfThePortIsRefusedUntilTheFirstHasEnded)
{
  const CNodePort can1(portmanager::eIntfCAN, "PcanLink", PortInfo{1, 0, "bus"});
  const CNodePort copy = can1;  // the wizard's and the dialogs' copies are the same port
  const CNodePort channel1(portmanager::eIntfCAN, "PcanLink", PortInfo{1, 1, "bus"});
  const CNodePort otherLibrary(portmanager::eIntfCAN, "IxxatLink", PortInfo{1, 0, "bus"});
  std::optional<CPortStepLock> first(std::in_place, can1);
  ASSERT_TRUE(first->Owns());
  EXPECT_TRUE(CPortStepLock::IsBusy(copy));
  {
    const CPortStepLock second(copy);
    EXPECT_FALSE(second.Owns());
    const CPortStepLock otherChannel(channel1);
    EXPECT_TRUE(otherChannel.Owns());
    const CPortStepLock other(otherLibrary);
    EXPECT_TRUE(other.Owns());
  }
  // A refused lock releases nothing.
  EXPECT_TRUE(CPortStepLock::IsBusy(can1));
  first.reset();
  EXPECT_FALSE(CPortStepLock::IsBusy(can1));
  const CPortStepLock again(copy);
  EXPECT_TRUE(again.Owns());
}

}  // namespace
