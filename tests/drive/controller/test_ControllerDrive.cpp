// The controller's power stage, operating modes and targets against the scripted drive,
// request by request where the order matters.
#include <gtest/gtest.h>

#include "ControllerFixture.h"

namespace ctrltest {
namespace {

std::vector<SWrite> WritesTo(CScriptedVX5& drive, uint16_t index)
{
  std::vector<SWrite> out;
  for (const SWrite& w : drive.Writes())
    if (std::get<0>(w) == index)
      out.push_back(w);
  return out;
}

using PowerStage = ControllerOnScriptedDrive;

TEST_F(PowerStage, WithoutDriveSystemShowsTheMessageAndTouchesNothing)
{
  CController& c = MakeController();
  Drive().ClearRequests();
  EXPECT_FALSE(c.EnablePowerStage());
  ASSERT_EQ(Sys.Inner.Messages.size(), 1u);
  EXPECT_EQ(Sys.Inner.Messages[0].Text,
            "Antriebssystem nicht eingerichtet!\n\nGehen Sie zur Inbetriebnahme und richten Sie das Antriebssystem ein");
  EXPECT_EQ(Sys.Inner.Messages[0].Type, 2u);
  EXPECT_EQ(Sys.Inner.Messages[0].Buttons, 0u);
  EXPECT_TRUE(Drive().Requests().empty());
  EXPECT_TRUE(Drive().Bus().NmtCommands().empty());
}

TEST_F(PowerStage, OnAndOffThroughTheStateMachine)
{
  CController& c = MakeController();
  SetUpDriveSystem();
  Drive().ClearRequests();
  EXPECT_TRUE(c.EnablePowerStage());
  EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::OperationEnabled);
  EXPECT_TRUE(c.IsPowerStageEnabled());
  // NMT start first on CAN, then shutdown and enable operation.
  const auto nmt = Drive().Bus().NmtCommands();
  ASSERT_FALSE(nmt.empty());
  EXPECT_EQ(nmt.front(), std::make_pair(1, kNode));
  const auto cw = WritesTo(Drive(), 0x6040);
  ASSERT_EQ(cw.size(), 2u);
  EXPECT_EQ(std::get<2>(cw[0]) & 0x8F, 0x06);
  EXPECT_EQ(std::get<2>(cw[1]) & 0x8F, 0x0F);
  EXPECT_TRUE(std::find(Events.begin(), Events.end(), eNotifyStateOn) != Events.end());
  EXPECT_TRUE(Device->StateFlag);

  // Already enabled: no controlword, one 100 ms wait.
  Drive().ClearRequests();
  Sys.Delays.clear();
  EXPECT_TRUE(c.EnablePowerStage());
  EXPECT_TRUE(WritesTo(Drive(), 0x6040).empty());
  EXPECT_EQ(Sys.Delays, (std::vector<std::pair<unsigned, bool>>{{100, false}}));

  Drive().ClearRequests();
  Sys.Delays.clear();
  EXPECT_TRUE(c.DisablePowerStage());
  EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::SwitchOnDisabled);
  const auto off = WritesTo(Drive(), 0x6040);
  ASSERT_EQ(off.size(), 1u);
  EXPECT_EQ(std::get<2>(off[0]) & 0x82, 0);
  EXPECT_TRUE(Sys.Delays.front().second) << "the disable waits sleeping";
  EXPECT_FALSE(Device->StateFlag);
}

TEST_F(PowerStage, NoNmtStartOverSerialAndFalseForADriveThatStaysOff)
{
  Device->ConnectionKind = 2;
  CController& c = MakeController();
  SetUpDriveSystem();
  // A drive that takes the controlwords but never leaves Switch On Disabled.
  Drive().OnWrite(0x6040, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  const double start = Sys.Clock;
  EXPECT_FALSE(c.EnablePowerStage());
  EXPECT_TRUE(Drive().Bus().NmtCommands().empty());
  // 100 ms, then the enable's 2000 ms deadline in 200 ms steps.
  EXPECT_GE(Sys.Clock - start, 2000);
  EXPECT_LE(Sys.Clock - start, 2400);
}

using Modes = ControllerOnScriptedDrive;

TEST_F(Modes, NumberingNamesAndDeviceValues)
{
  CController& c = MakeController();
  struct SCase
  {
    int Mode;
    int DeviceValue;
    const char* Name;
  };
  const SCase cases[] = {
      {1, 1, "Profile Position Mode"}, {2, 3, "Profile Velocity Mode"}, {3, 4, ""},
      {4, 6, "Homing Mode"},           {5, 7, ""},                       {6, 8, "Cyclic Synch Position Mode"},
      {8, 10, "Cyclic Synch Torque Mode"}, {9, -1, "Voltage Mode"},   {10, -2, "Analog Position Control"},
      {11, -3, "Analog Velocity Control"}, {12, -4, "Analog Torque Control"}, {0, 0, ""}, {13, 0, ""},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.Mode);
    EXPECT_EQ(c.ToDeviceMode(k.Mode), k.DeviceValue);
    EXPECT_EQ(c.GetOperatingModeName(k.Mode), k.Name);
    if (k.DeviceValue != 0) {
      EXPECT_EQ(c.FromDeviceMode(k.DeviceValue), k.Mode);
    }
  }
  EXPECT_EQ(c.FromDeviceMode(2), 0);
  EXPECT_EQ(c.FromDeviceMode(5), 0);
  EXPECT_EQ(c.FromDeviceMode(11), 0);
}

TEST_F(Modes, ActivateAndReadBackThroughTheDrive)
{
  CController& c = MakeController();
  Drive().ClearRequests();
  EXPECT_TRUE(c.ActivateOperatingMode(11));
  EXPECT_EQ(Drive().Writes(), (std::vector<SWrite>{{0x6060, 0, -3}}));
  EXPECT_EQ(c.GetOperatingMode(), 11);
  Drive().OnRead(0x6061, 0, [] { return SSdoReply::Refused(kAbortGeneral); });
  EXPECT_EQ(c.GetOperatingMode(), 0);
  Drive().OnWrite(0x6060, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortValueRange); });
  EXPECT_FALSE(c.ActivateOperatingMode(1));
}

TEST_F(Modes, SupportedByTheDrivesMaskOrTheFamilyList)
{
  Drive().Store(0x6502, 0, CScriptedVX5::Bytes(0x25, 4));  // bits 0, 2, 5
  CController& c = MakeController();
  EXPECT_TRUE(c.IsOperatingModeSupported(2)) << "device value 3: bit 2";
  EXPECT_TRUE(c.IsOperatingModeSupported(8)) << "family list";
  EXPECT_FALSE(c.IsOperatingModeSupported(3));
  EXPECT_FALSE(c.IsOperatingModeSupported(5));
  // The mask is read once.
  int reads = 0;
  for (const SSdoRequest& r : Drive().Requests())
    reads += !r.Write && r.Index == 0x6502;
  EXPECT_EQ(reads, 1);
}

TEST_F(Modes, AMaskWithBit31CountsAsUnreadable)
{
  Drive().Store(0x6502, 0, CScriptedVX5::Bytes(0x80000004, 4));
  CController& c = MakeController();
  EXPECT_FALSE(c.IsOperatingModeSupported(3)) << "device value 4 would be bit 3, but the mask is not used";
}

using Targets = ControllerOnScriptedDrive;

TEST_F(Targets, MoveToPositionWritesTargetThenTheTwoControlwords)
{
  CController& c = MakeController();
  SetUpDriveSystem();
  ASSERT_TRUE(c.EnablePowerStage());
  ASSERT_TRUE(c.ActivateOperatingMode(1));
  Drive().ClearRequests();
  EXPECT_TRUE(c.MoveToPosition(1000, true, true));
  EXPECT_EQ(Drive().Writes(), (std::vector<SWrite>{{0x607A, 0, 1000}, {0x6040, 0, 0x0F}, {0x6040, 0, 0x7F}}));
  Drive().Tick(1000);
  EXPECT_EQ(Drive().Motion().Position, 1000);
  Drive().ClearRequests();
  EXPECT_TRUE(c.MoveToPosition(-20, false, false));
  EXPECT_EQ(Drive().Writes(), (std::vector<SWrite>{{0x607A, 0, -20}, {0x6040, 0, 0x0F}, {0x6040, 0, 0x1F}}));
}

TEST_F(Targets, VelocityVoltageAndSupplyVoltage)
{
  CController& c = MakeController();
  Drive().ClearRequests();
  EXPECT_TRUE(c.SetTargetVelocity(-300));
  EXPECT_TRUE(c.SetTargetVoltage(1200));
  EXPECT_EQ(Drive().Writes(), (std::vector<SWrite>{{0x60FF, 0, -300}, {0x2341, 0, 1200}}));
  Drive().Store(0x2325, 7, CScriptedVX5::Bytes(2400, 2));
  int mv = 0;
  EXPECT_TRUE(c.GetSupplyVoltage(mv));
  EXPECT_EQ(mv, 24000);
  unsigned forGroups = 0;
  EXPECT_TRUE(c.GetMotorSupplyVoltage(forGroups));
  EXPECT_EQ(forGroups, 24000u);
  Drive().OnRead(0x2325, 7, [] { return SSdoReply::Refused(kAbortGeneral); });
  EXPECT_FALSE(c.GetSupplyVoltage(mv));
  Drive().OnWrite(0x60FF, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortNotNow); });
  EXPECT_FALSE(c.SetTargetVelocity(1));
}

TEST_F(Targets, SetpointSourceDecidesWhetherTheBusCommands)
{
  CController& c = MakeController();
  Drive().Store(0x2331, 3, {0});
  Drive().Store(0x2331, 4, {1});
  Drive().OnRead(0x2331, 2, [] { return SSdoReply::Refused(kAbortNoObject); });
  EXPECT_TRUE(c.IsSetpointFromCommunication(4));
  EXPECT_FALSE(c.IsSetpointFromCommunication(2));
  EXPECT_TRUE(c.IsSetpointFromCommunication(6)) << "a failed read answers true";
  Drive().ClearRequests();
  EXPECT_TRUE(c.IsSetpointFromCommunication(5));
  EXPECT_TRUE(Drive().Requests().empty());
}

TEST_F(Targets, HaltStopsAVelocityRunAndTakesTheTargetBack)
{
  CController& c = MakeController();
  SetUpDriveSystem();
  ASSERT_TRUE(c.EnablePowerStage());
  ASSERT_TRUE(c.ActivateOperatingMode(2));
  ASSERT_TRUE(c.SetTargetVelocity(800));
  CScriptedVX5::SMotion m = Drive().Motion();
  m.Acceleration = 4000;  // 400 units per 100 ms
  Drive().SetMotion(m);
  Drive().Tick(1000);
  ASSERT_EQ(Drive().Motion().Velocity, 800);
  Drive().ClearRequests();
  c.Halt();
  EXPECT_EQ(Drive().Motion().Velocity, 0);
  const std::vector<SWrite> expected{{0x6040, 0, 0x10F}, {0x60FF, 0, 0}, {0x6040, 0, 0x0F}};
  EXPECT_EQ(Drive().Writes(), expected);
  EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::OperationEnabled);
}

// The halt is lifted only once the drive holds a set-point of 0: lifted over the old one, the
// motor would run up again as soon as it stood.
TEST_F(Targets, AHaltWhoseZeroVelocityIsRefusedStaysHalted)
{
  CController& c = MakeController();
  SetUpDriveSystem();
  ASSERT_TRUE(c.EnablePowerStage());
  ASSERT_TRUE(c.ActivateOperatingMode(2));
  ASSERT_TRUE(c.SetTargetVelocity(800));
  CScriptedVX5::SMotion m = Drive().Motion();
  m.Acceleration = 4000;
  Drive().SetMotion(m);
  Drive().Tick(1000);
  ASSERT_EQ(Drive().Motion().Velocity, 800);
  Drive().OnWrite(0x60FF, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortNotNow); });
  Drive().ClearRequests();
  c.Halt();
  const auto cw = WritesTo(Drive(), 0x6040);
  ASSERT_FALSE(cw.empty());
  EXPECT_EQ(std::get<2>(cw.back()) & 0x100, 0x100) << "the halt bit stays set";
  Drive().Tick(1000);
  EXPECT_EQ(Drive().Motion().Velocity, 0);
}

TEST_F(Targets, HaltEndsWithQuickStopWhenTheDriveKeepsTurning)
{
  CController& c = MakeController();
  SetUpDriveSystem();
  ASSERT_TRUE(c.EnablePowerStage());
  Drive().OnRead(0x606C, 0, [] { return SSdoReply::Value(CScriptedVX5::Bytes(-5, 4)); });
  Drive().ClearRequests();
  const double start = Sys.Clock;
  c.Halt();
  EXPECT_GE(Sys.Clock - start, 1500);
  const auto cw = WritesTo(Drive(), 0x6040);
  ASSERT_EQ(cw.size(), 2u);
  EXPECT_EQ(std::get<2>(cw[0]), 0x10F);
  EXPECT_EQ(std::get<2>(cw[1]) & 0x06, 0x02) << "quick stop";
  EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::QuickStopActive);

  // A drive in quick stop is stopping or stands: a halt asked then does not take it back to
  // operation enabled.
  Drive().OnRead(0x606C, 0, [] { return SSdoReply::Value(CScriptedVX5::Bytes(0, 4)); });
  c.RefreshDeviceState();
  Drive().ClearRequests();
  c.Halt();
  EXPECT_TRUE(Drive().Writes().empty());
  EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::QuickStopActive);

  // Halt already set in the drive's controlword: nothing more.
  Drive().ClearRequests();
  Drive().OnRead(0x6040, 0, [] { return SSdoReply::Value(CScriptedVX5::Bytes(0x10F, 2)); });
  c.Halt();
  EXPECT_TRUE(Drive().Writes().empty());
}

TEST_F(Targets, HomingMethodsOfTheFamily)
{
  CController& c = MakeController();
  for (int method : {1, 14, 17, 30, 33, 34, 37, -1, -4})
    EXPECT_TRUE(c.IsHomingMethodSupported(method)) << method;
  for (int method : {0, 15, 16, 31, 32, 35, 36, 38, -5})
    EXPECT_FALSE(c.IsHomingMethodSupported(method)) << method;
}

}  // namespace
}  // namespace ctrltest
