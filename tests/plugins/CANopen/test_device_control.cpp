// CiA 402 device control against the in-memory drive: statusword decoding, the controlword
// commands and homing.
#include <gtest/gtest.h>

#include "CDeviceControl.h"
#include "PluginFixture.h"

namespace {

class DeviceControl : public CPluginTest
{
protected:
  void SetUp() override
  {
    CPluginTest::SetUp();
    Control = std::make_unique<CDeviceControl>(Dictn.get(), true);
    Control->Register(&DeviceControl::Count, this);
  }
  void TearDown() override
  {
    Control.reset();
    CPluginTest::TearDown();
  }
  // As if the updater had read sw.
  void Deliver(uint32_t sw) { Dictn->GetObjUpdater()->SetValue(0x6041, 0, sw); }
  static void Count(void* context, eNotify event)
  {
    if (event == eNotifyStateChanged)
      ++static_cast<DeviceControl*>(context)->Notifications;
  }

  std::unique_ptr<CDeviceControl> Control;
  int Notifications = 0;
};

TEST_F(DeviceControl, StatuswordsDecodeToTheirStateAndCommandFlags)
{
  struct SCase
  {
    uint32_t Statusword;
    int TextId;
    bool Flags[6];  // shutdown, switch on, disable voltage, quick stop, disable operation, enable operation
  };
  const SCase cases[] = {
    {0x0250, 3074, {true, false, false, false, false, false}},
    {0x0637, 3077, {true, false, true, true, true, true}},
    {0x0233, 3076, {true, false, true, true, true, true}},
    {0x0221, 3075, {false, true, true, false, false, false}},
    {0x0207, 3079, {true, false, true, true, true, true}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Statusword);
    Deliver(c.Statusword);
    EXPECT_EQ(Control->GetStatusword(), int(c.Statusword));
    EXPECT_EQ(Control->GetStateTextId(), c.TextId);
    const bool flags[6] = {Control->CanShutdown(),         Control->CanSwitchOn(),
                           Control->CanDisableVoltage(),   Control->CanQuickStop(),
                           Control->CanDisableOperation(), Control->CanEnableOperation()};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(flags[i], c.Flags[i]) << "flag " << i;
  }
  EXPECT_EQ(Notifications, 5);
}

TEST_F(DeviceControl, FaultAndUnknownStatuswordsKeepTheFlags)
{
  Deliver(0x0637);
  EXPECT_TRUE(Control->IsTargetReached());
  EXPECT_FALSE(Control->IsFault());
  Deliver(0x0021);
  for (uint32_t sw : {0x0008u, 0x000Fu}) {
    Deliver(sw);
    EXPECT_EQ(Control->GetStateTextId(), 3078);
    EXPECT_TRUE(Control->IsFault());
    EXPECT_TRUE(Control->CanSwitchOn());
    EXPECT_FALSE(Control->CanShutdown());
  }
  Deliver(0x0021);
  const int before = Notifications;
  Deliver(0x0000);
  EXPECT_EQ(Notifications, before + 1);
  EXPECT_EQ(Control->GetStateTextId(), 3075);
  EXPECT_TRUE(Control->CanSwitchOn());
  // The same value again: no notification, until a new observer registers.
  Deliver(0x0000);
  EXPECT_EQ(Notifications, before + 1);
  Deliver(0x0021);
  Control->Register(&DeviceControl::Count, this);
  EXPECT_FALSE(Control->IsSwitchedOn());
  Deliver(0x0021);
  EXPECT_EQ(Notifications, before + 3);
}

TEST_F(DeviceControl, CommandsComposeTheControlwordFromTheLastOne)
{
  using Cmd = bool (CDeviceControl::*)();
  struct SCase
  {
    Cmd Command;
    uint32_t Written;
  };
  const SCase cases[] = {
    {&CDeviceControl::Shutdown, 0x000E},         {&CDeviceControl::QuickStop, 0x000B},
    {&CDeviceControl::DisableVoltage, 0x000D},   {&CDeviceControl::SwitchOn, 0x0007},
    {&CDeviceControl::DisableOperation, 0x0007},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(Control->EnableOperation());
    Drive.Prot.ClearLog();
    EXPECT_TRUE(((*Control).*c.Command)());
    EXPECT_EQ(WritesTo(0x6040), std::vector<uint32_t>{c.Written});
  }
}

TEST_F(DeviceControl, FaultResetWritesARisingEdgeAndFailuresReturnFalse)
{
  Control->Reset();
  ASSERT_TRUE(Control->Shutdown());
  ASSERT_TRUE(Control->FaultReset());  // remembered 0x0086
  Drive.Prot.ClearLog();
  EXPECT_TRUE(Control->FaultReset());
  EXPECT_EQ(WritesTo(0x6040), (std::vector<uint32_t>{0x0006, 0x0086}));
  Drive.Prot.Obj(0x6040, 0).WriteAbort = 0x06010002;
  EXPECT_FALSE(Control->EnableOperation());
  EXPECT_EQ(Control->GetControlword(), 0x000F);  // kept although refused
}

TEST_F(DeviceControl, RestoreDeviceStateIssuesTheCommandOfTheState)
{
  const std::pair<int, uint32_t> cases[] = {{0x0250, 0x0000}, {0x0207, 0x0002}, {0x0221, 0x0006},
                                            {0x0223, 0x0007}, {0x0227, 0x000F}};
  for (auto [sw, written] : cases) {
    Control->Reset();
    Drive.Prot.ClearLog();
    EXPECT_TRUE(Control->RestoreDeviceState(sw));
    EXPECT_EQ(WritesTo(0x6040), std::vector<uint32_t>{written}) << sw;
  }
  Drive.Prot.ClearLog();
  EXPECT_FALSE(Control->RestoreDeviceState(0x0008));
  EXPECT_TRUE(Drive.Prot.Writes().empty());
}

TEST_F(DeviceControl, HomingSwitchesTheModeAndBack)
{
  OnDrive(0x6060, 0, 1, 1);
  OnDrive(0x6041, 0, 0x0637, 2);
  Drive.Prot.ClearLog();
  ASSERT_TRUE(Control->StartHoming(37));
  std::vector<std::pair<int, uint32_t>> writes;
  for (const auto& r : Drive.Prot.Writes())
    writes.emplace_back(r.Index, r.Value);
  const std::vector<std::pair<int, uint32_t>> expected = {
    {0x6060, 6}, {0x6098, 37}, {0x6040, 0x000F}, {0x6040, 0x001F}, {0x6060, 1}};
  EXPECT_EQ(writes, expected);

  OnDrive(0x6060, 0, 6, 1);
  Drive.Prot.ClearLog();
  ASSERT_TRUE(Control->StartHoming(1));
  EXPECT_TRUE(WritesTo(0x6060).empty());
  Drive.Prot.Obj(0x6098, 0).WriteAbort = 0x06090030;
  EXPECT_FALSE(Control->StartHoming(99));
}

// A start that fails after the switch to homing mode puts the previous mode back.
TEST_F(DeviceControl, AFailedHomingStartWritesThePreviousModeBack)
{
  struct SCase
  {
    const char* Failure;
    int Index;
    bool Read;  // the failing access is a read
    std::vector<std::pair<int, uint32_t>> Writes;
  };
  const SCase cases[] = {
    {"method refused", 0x6098, false, {{0x6060, 6}, {0x6098, 37}, {0x6060, 1}}},
    {"statusword unreadable", 0x6041, true, {{0x6060, 6}, {0x6098, 37}, {0x6060, 1}}},
    {"controlword refused", 0x6040, false, {{0x6060, 6}, {0x6098, 37}, {0x6040, 0x000F}, {0x6060, 1}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Failure);
    OnDrive(0x6060, 0, 1, 1);
    OnDrive(0x6041, 0, 0x0637, 2);
    SFakeObj& failing = Drive.Prot.Obj(c.Index, 0);
    (c.Read ? failing.ReadAbort : failing.WriteAbort) = 0x06090030;
    Drive.Prot.ClearLog();
    EXPECT_FALSE(Control->StartHoming(37));
    std::vector<std::pair<int, uint32_t>> writes;
    for (const auto& r : Drive.Prot.Writes())
      writes.emplace_back(r.Index, r.Value);
    EXPECT_EQ(writes, c.Writes);
    failing.ReadAbort = failing.WriteAbort = 0;
  }

  // A drive already in homing mode is left in it.
  OnDrive(0x6060, 0, 6, 1);
  Drive.Prot.Obj(0x6098, 0).WriteAbort = 0x06090030;
  Drive.Prot.ClearLog();
  EXPECT_FALSE(Control->StartHoming(37));
  EXPECT_TRUE(WritesTo(0x6060).empty());
}

}  // namespace
