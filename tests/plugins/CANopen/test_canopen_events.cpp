// The CANopen object's protocol listeners against a protocol that calls a listener it took
// just before the object removed it.
#include <gtest/gtest.h>

#include <memory>

#include "CCANopen.h"
#include "TestCANopen.h"
#include "FakeDrive.h"
#include "TestSys.h"

namespace {

TEST(CANopenEvents, AListenerCalledAfterItsObjectWentTouchesNothingOfIt)
{
  SFakeDrive drive;
  CTestSys sys;
  auto canopen = std::make_unique<CTestCANopen>(&drive.Device, &sys);
  std::vector<std::pair<protocol::OnBootup, void*>> own;
  for (const auto& listener : drive.Prot.BootupListeners)
    if (listener.second == static_cast<CCANopen*>(canopen.get()))
      own.push_back(listener);
  ASSERT_EQ(own.size(), 1u);
  canopen.reset();
  EXPECT_TRUE(drive.Prot.BootupListeners.empty());
  own.front().first(own.front().second, 5, "Boot-up");
  EXPECT_EQ(sys.QueuedCount(), 0u);
  sys.RunQueued();
}

}  // namespace
