// The Drive and Tuning groups read a drive online and offline and write it back in the drive
// family's order, request by request.
#include "GroupsFixture.h"

#include <functional>

#include "CCfgDriveVX5.h"
#include "CCfgTuningVX5.h"
#include "CDeviceSettings.h"
#include "CLimitsData.h"
#include "CSysData.h"
#include "CTuningData.h"
#include "ISys.h"
#include "MotorFields.h"

namespace groupstest {
namespace {

class DriveGroup : public GroupsOnScriptedDrive
{
protected:
  // The group read from the drive and opened, with another gear numerator in its working copy.
  void OpenWithGear(CCfgDriveVX5& group, int64_t numerator)
  {
    ASSERT_TRUE(group.Reload());
    group.Open();
    SGear gear = group.GetWorkingData().GetGear();
    gear.Numerator = numerator;
    group.GetWorkingData().SetGear(gear);
  }
  void ExpectDriveSystem(const CDriveData& d)
  {
    const SMotor& m = d.GetMotor();
    EXPECT_EQ(m.Name, "MOT-1");
    EXPECT_EQ(m.Data.Type, eMotorBrushless);
    EXPECT_DOUBLE_EQ(m.Data.Values[eMvRatedCurrent], 2.5);
    EXPECT_DOUBLE_EQ(m.Data.Values[eMvTorqueConstant], 20.0);
    EXPECT_DOUBLE_EQ(m.Data.Values[eMvResistance], 1.2);
    EXPECT_DOUBLE_EQ(m.Data.Values[eMvNominalVoltage], 24.0);
    EXPECT_DOUBLE_EQ(m.Data.Values[eMvRotorInertia], 10.0);
    EXPECT_EQ(m.Data.PolePairs, 4);
    EXPECT_EQ(d.GetGear().Numerator, 5);
    EXPECT_EQ(d.GetGear().Name, "Getriebe 5:1");
    EXPECT_EQ(d.GetSensor().Type, eSensorDigital);
    EXPECT_TRUE(d.GetSensor().Optimized);
    EXPECT_EQ(d.GetEncoder().Type, eEncoderIncrementalIndex);
    EXPECT_EQ(d.GetEncoder().Connector.type, 3);
    EXPECT_EQ(d.GetEncoder().LinesPerRevolution, 1024);
    EXPECT_FALSE(d.GetEncoder().IndexRisingEdge);
    EXPECT_EQ(d.GetEncoder().Name, "ENC-1");
    EXPECT_EQ(d.GetSignalSource().PositionSource, eSignalSourceEncoder);
    EXPECT_EQ(d.GetSignalSource().VelocitySource, eSignalSourceEncoder);
    EXPECT_EQ(d.GetCommutation(), eCommutationSine);
  }
};

TEST_F(DriveGroup, ReadsTheDriveOnlineAndTheStoredValuesOffline)
{
  CController& controller = MakeController();
  PrepareDriveSystem();
  CCfgDriveVX5 group(&controller, &controller);
  ASSERT_TRUE(group.Reload());
  ExpectDriveSystem(*controller.GetDeviceSettings()->GetDriveData());
  ExpectDriveSystem(group.GetWorkingData());
  EXPECT_FALSE(Drive().Requests().empty());
  // Both commutation types are possible: no warning.
  EXPECT_EQ(group.GetCommutationSources(), (std::vector<int>{eCommutationSine, eCommutationBlock}));
  EXPECT_TRUE(group.GetError().Text.empty());

  // Offline the dictionary's values, without a request.
  Device->Online = false;
  Drive().ClearRequests();
  controller.GetDeviceSettings()->GetDriveData()->SetMotor(SMotor{});
  ASSERT_TRUE(group.Reload());
  EXPECT_TRUE(Drive().Requests().empty());
  ExpectDriveSystem(*controller.GetDeviceSettings()->GetDriveData());
}

TEST_F(DriveGroup, WritesTheDriveSystemInTheFamilysOrder)
{
  CController& controller = MakeController();
  PrepareDriveSystem();
  // A drive whose peak current is 5000 mA.
  Drive().OnRead(0x2327, 2, [] { return SSdoReply::Value({0x88, 0x13}); });
  CCfgDriveVX5 group(&controller, &controller);
  ASSERT_TRUE(group.Reload());
  group.Open();
  Drive().ClearRequests();
  ASSERT_TRUE(group.Apply()) << group.GetError().Text;
  const std::vector<SKey> expected = {
    // motor
    {0x6403, 0}, {0x2329, 1}, {0x2329, 2}, {0x2329, 3}, {0x60E0, 0}, {0x60E1, 0}, {0x2329, 4}, {0x2329, 5},
    {0x2329, 6}, {0x2329, 7}, {0x2329, 8}, {0x2329, 9}, {0x2329, 11}, {0x2604, 0}, {0x232A, 1}, {0x232A, 2},
    {0x232A, 3}, {0x232A, 4}, {0x232A, 5}, {0x232A, 6}, {0x232A, 7}, {0x232A, 9}, {0x2340, 1},
    // gear
    {0x2600, 1}, {0x2600, 2}, {0x2602, 1},
    // Hall sensors, the old input off, the encoder
    {0x2318, 1}, {0x2329, 8}, {0x2605, 0}, {0x2326, 11}, {0x2315, 1},
    {0x2315, 1}, {0x2315, 2}, {0x2315, 4}, {0x2315, 1}, {0x2605, 0}, {0x2602, 2},
    // commutation and sources
    {0x2330, 1}, {0x2330, 2}, {0x2330, 3},
    // factor group
    {0x6091, 1}, {0x6091, 2}, {0x6092, 1}, {0x6092, 2}, {0x6096, 1}, {0x6096, 2}, {0x2319, 1}, {0x2319, 2},
    // electrical time constant
    {0x2502, 13},
    // monitoring windows, controller parameters, profile
    {0x6065, 0}, {0x6066, 0}, {0x6067, 0}, {0x6068, 0}, {0x606D, 0}, {0x606E, 0}, {0x606F, 0}, {0x6070, 0},
    {0x2342, 1}, {0x2342, 2}, {0x2343, 1}, {0x2343, 2}, {0x2344, 1}, {0x2344, 2}, {0x2345, 1}, {0x2346, 1},
    {0x2348, 1}, {0x6081, 0}, {0x6083, 0}, {0x6084, 0}, {0x2349, 1}, {0x234A, 1}, {0x2344, 6}, {0x609A, 0},
    {0x2605, 0},
  };
  EXPECT_EQ(WrittenKeys(), expected);
  // 3 x 2500 mA is above the drive's 5000 mA: 5000, twice the rated current.
  EXPECT_EQ(LastWrite(0x2329, 3), 5000);
  EXPECT_EQ(LastWrite(0x60E0, 0), 2000);
  EXPECT_EQ(controller.GetDeviceSettings()->GetLimitsData()->GetMaxCurrent(), 200u);
  EXPECT_EQ(LastWrite(0x2315, 1), 3);
  EXPECT_EQ(LastWrite(0x2315, 2), 4096);
  EXPECT_EQ(LastWrite(0x2330, 1), 3);  // sine from digital Hall sensors
  EXPECT_EQ(LastWrite(0x2330, 2), 5);
  EXPECT_EQ(LastWrite(0x6065, 0), 4096);
  EXPECT_EQ(LastWrite(0x6067, 0), 40);
  // The tuning bits go, the optimised Hall sensors stay.
  EXPECT_EQ(LastWrite(0x2605, 0) & 0x1C, 0x10);
  EXPECT_EQ(LastWrite(0x232A, 5), 1000);
}

// A drive without encoder connector keeps 0.58 of 0x232A.5; reading and writing it back leaves it.
TEST_F(DriveGroup, MotorValueOfDrivesWithoutEncoderConnectorDoesNotShrink)
{
  Device->Row.Flag5 = true;
  CController& controller = MakeController();
  ASSERT_FALSE(controller.HasEncoderConnector());
  PrepareDriveSystem();
  Put(0x232A, 5, 581);
  CCfgDriveVX5 group(&controller, &controller);
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(group.Reload());
    group.Open();
    Drive().ClearRequests();
    group.WriteMotor();
    EXPECT_EQ(LastWrite(0x232A, 5), 581) << round;
  }
}

// A motor without resistance has no electrical time constant: the apply fails with a reason,
// instead of writing what a division by 0 made, and before anything reaches the drive.
TEST_F(DriveGroup, NoTimeConstantWithoutResistance)
{
  CController& controller = MakeController();
  PrepareDriveSystem();
  Put(0x232A, 1, 0);
  CCfgDriveVX5 group(&controller, &controller);
  ASSERT_TRUE(group.Reload());
  EXPECT_EQ(group.GetWorkingData().GetMotor().Data.Values[eMvResistance], 0.0);
  group.Open();
  Drive().ClearRequests();
  EXPECT_FALSE(group.Apply());
  EXPECT_NE(group.GetError().Text.find(LoadText(13900)), std::string::npos) << group.GetError().Text;
  EXPECT_TRUE(WrittenKeys().empty());
}

// Motor values from the catalogue or a user product that their objects cannot hold (100000 µH in
// the 16-bit 0x2329.5 would reach the drive as 34464 µH) end the apply before its first write:
// the drive, its power stage and the settings stay as they were, and the text names the object
// and its range.
TEST_F(DriveGroup, AMotorValueItsObjectCannotHoldEndsTheApplyBeforeAnyWrite)
{
  CController& controller = MakeController();
  PrepareDriveSystem();
  CCfgDriveVX5 group(&controller, &controller);
  const auto motor = [](CDriveData& d, void (*change)(SMotorData&)) {
    SMotor m = d.GetMotor();
    change(m.Data);
    d.SetMotor(m);
  };
  const auto encoder = [](CDriveData& d, void (*change)(SEncoder&)) {
    SEncoder e = d.GetEncoder();
    change(e);
    d.SetEncoder(e);
  };
  const struct
  {
    const char* What;
    std::function<void(CDriveData&)> Change;
    const char* Text;
  } cases[] = {
    {"inductance", [&](CDriveData& d) { motor(d, [](SMotorData& m) { m.Values[eMvInductance] = 100000; }); },
     "\"Induktivität (0x2329.05)\": Der neue Wert ist nicht zulässig! Der Wert 100000 liegt außerhalb des Bereichs 0 bis 65535."},
    {"rated current", [&](CDriveData& d) { motor(d, [](SMotorData& m) { m.Values[eMvRatedCurrent] = 70; }); },
     "(0x2329.01)"},
    {"pole pairs", [&](CDriveData& d) { motor(d, [](SMotorData& m) { m.PolePairs = 300; }); }, "(0x2329.07)"},
    {"friction", [&](CDriveData& d) { motor(d, [](SMotorData& m) { m.MoreValues[eMmFrictionTorque] = 5000; }); },
     "(0x232A.02)"},
    // A negative line count would go out as the bit pattern of a huge resolution.
    {"line count", [&](CDriveData& d) { encoder(d, [](SEncoder& e) { e.LinesPerRevolution = -1; }); },
     "Der Wert -4 liegt außerhalb des Bereichs 0 bis 4294967295."},
    // 300 singleturn bits would spill into the multiturn byte of 0x2315.6.
    {"singleturn bits",
     [&](CDriveData& d) {
       encoder(d, [](SEncoder& e) {
         e.Type = eEncoderAbsolute;
         e.SingleturnBits = 300;
         e.MultiturnBits = 12;
       });
     },
     "(0x2315.06)\": Der neue Wert ist nicht zulässig! Der Wert 300 liegt außerhalb des Bereichs 0 bis 255."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(group.Reload());
    group.Open();
    c.Change(group.GetWorkingData());
    controller.GetDeviceSettings()->GetLimitsData()->SetMaxCurrent(123);
    ASSERT_TRUE(controller.EnablePowerStage());
    Drive().ClearRequests();
    EXPECT_FALSE(group.Apply());
    const std::string text = group.GetError().Text;
    EXPECT_NE(text.find(c.Text), std::string::npos) << text;
    EXPECT_EQ(text.find(LoadText(2090)), std::string::npos) << "nothing written to list: " << text;
    EXPECT_TRUE(WrittenKeys().empty());
    EXPECT_TRUE(controller.IsPowerStageEnabled()) << "the apply ended before it switched the drive off";
    EXPECT_EQ(controller.GetDeviceSettings()->GetLimitsData()->GetMaxCurrent(), 123u);
    ASSERT_TRUE(controller.DisablePowerStage());
    group.DiscardChanges();
  }
}

TEST_F(DriveGroup, AFailedWriteNamesTheObjectAndWhatWasWritten)
{
  CController& controller = MakeController();
  PrepareDriveSystem();
  CCfgDriveVX5 group(&controller, &controller);
  ASSERT_NO_FATAL_FAILURE(OpenWithGear(group, 7));
  Drive().OnWrite(0x2600, 2, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortValueRange); });
  Drive().ClearRequests();
  EXPECT_FALSE(group.Apply());
  const std::string text = group.GetError().Text;
  EXPECT_NE(text.find("(0x2600.02)"), std::string::npos) << text;
  EXPECT_NE(text.find("Bereits in den Antrieb geschrieben: 0x6403.00, 0x2329.01"), std::string::npos) << text;
  EXPECT_NE(text.find("0x2340.01, 0x2600.01"), std::string::npos) << text;
  EXPECT_EQ(text.find("0x2602.01"), std::string::npos) << text;
  // No rollback: the sequence ends at the refused object, the gear numerator stays written.
  EXPECT_EQ(WrittenKeys().back(), (SKey{0x2600, 2}));
  EXPECT_EQ(LastWrite(0x2600, 1), 7);
  // The settings keep the drive system as read.
  EXPECT_EQ(controller.GetDeviceSettings()->GetDriveData()->GetGear().Numerator, 5);
  EXPECT_TRUE(controller.IsConfigModified());
}

TEST_F(DriveGroup, EncoderMovesFromTheSecondToTheFirstInput)
{
  CController& controller = MakeController();
  PrepareDriveSystem();
  Put(0x2315, 1, 0);
  Put(0x2316, 1, 1);
  Put(0x2316, 2, 2000);
  Put(0x2605, 0, 0x2);
  CCfgDriveVX5 group(&controller, &controller);
  ASSERT_TRUE(group.Reload());
  ASSERT_EQ(group.GetWorkingData().GetEncoder().Connector.type, 4);
  ASSERT_EQ(group.GetWorkingData().GetEncoder().LinesPerRevolution, 500);
  group.Open();
  SEncoder encoder = group.GetWorkingData().GetEncoder();
  encoder.Connector.type = 3;
  encoder.Type = eEncoderIncremental;
  group.GetWorkingData().SetEncoder(encoder);
  Drive().ClearRequests();
  group.WriteEncoder(*controller.GetDeviceSettings()->GetDriveData());
  const std::vector<SKey> expected = {{0x2318, 1}, {0x2329, 8}, {0x2605, 0}, {0x2326, 11},
                                      {0x2316, 1}, {0x2605, 0},  // the second input off
                                      {0x2315, 1}, {0x2315, 2}, {0x2315, 4}, {0x2315, 1}, {0x2605, 0}, {0x2602, 2}};
  EXPECT_EQ(WrittenKeys(), expected);
  const auto writes = Drive().Writes();
  EXPECT_EQ(std::get<2>(writes[4]), 0);
  EXPECT_EQ(std::get<2>(writes[5]) & 0x2, 0);
  EXPECT_EQ(std::get<2>(writes[9]), 1);

  // A load-side encoder on the same input refuses the write before the input is configured.
  SExtEncoder ext = controller.GetDeviceSettings()->GetSysData()->GetExtEncoder();
  ext.Type = eEncoderIncremental;
  ext.Connector.type = 3;
  controller.GetDeviceSettings()->GetSysData()->SetExtEncoder(ext);
  EXPECT_FALSE(group.Apply());
  EXPECT_NE(group.GetError().Text.find("Der ausgewählte Anschluss ist bereits belegt!"), std::string::npos);
}

// The encoder's range in user units is beyond INTEGER32 for larger encoders: the limits end at
// the edges of the objects' range instead of wrapping (17 + 16 bits in increments gave min
// +131072 and max -131072).
TEST_F(DriveGroup, AbsolutePositionLimitsStayWithinTheirObjects)
{
  CController& controller = MakeController();
  CCfgDriveVX5 group(&controller, &controller);
  // The drive's factor group: 4096 increments per position unit.
  ASSERT_DOUBLE_EQ(CANopen->GetFactorGroup()->GetPositionFactor(), 1.0 / 4096);
  struct SCase {
    int32_t Singleturn, Multiturn;
    int64_t Min, Max;
  };
  const SCase cases[] = {
    {12, 4, -7, 7},
    {17, 16, -32 * 32767, 32 * 32767},
    {24, 20, -4096LL * 524287, 4096LL * 524287},  // just within
    {25, 20, INT32_MIN, INT32_MAX},               // 2^25 x (2^19 - 1) / 4096 does not fit
    {40, 40, INT32_MIN, INT32_MAX},
  };
  for (const SCase& c : cases) {
    SEncoder encoder;
    encoder.Type = eEncoderAbsolute;
    encoder.SingleturnBits = c.Singleturn;
    encoder.MultiturnBits = c.Multiturn;
    group.GetWorkingData().SetEncoder(encoder);
    Drive().ClearRequests();
    group.WriteAbsolutePositionLimits();
    EXPECT_EQ(LastWrite(0x607D, 1), c.Min) << c.Singleturn << "+" << c.Multiturn;
    EXPECT_EQ(LastWrite(0x607D, 2), c.Max) << c.Singleturn << "+" << c.Multiturn;
  }
}

// An absolute encoder's bit count comes from the drive as one byte each: 31 bits and more are
// no int32 line count.
TEST_F(DriveGroup, AbsoluteEncoderOfManyBitsReadsAsTheLargestLineCount)
{
  CController& controller = MakeController();
  PrepareDriveSystem();
  CCfgDriveVX5 group(&controller, &controller);
  struct SCase {
    int64_t Bits;  // 0x2315.6: multiturn << 8 | singleturn
    int32_t Lines;
  };
  for (const SCase& c : {SCase{0x0C11, 131072}, SCase{0x0C1E, 1 << 30}, SCase{0x0C1F, INT32_MAX},
                         SCase{0x0CFF, INT32_MAX}}) {
    Put(0x2315, 1, 0x1200);  // absolute, first input
    Put(0x2315, 6, c.Bits);
    ASSERT_TRUE(group.Reload());
    const SEncoder& encoder = group.GetWorkingData().GetEncoder();
    ASSERT_EQ(encoder.Type, eEncoderAbsolute) << std::hex << c.Bits;
    EXPECT_EQ(encoder.SingleturnBits, c.Bits & 0xFF);
    EXPECT_EQ(encoder.LinesPerRevolution, c.Lines) << std::hex << c.Bits;
  }
}

// A gear and encoder whose factor group does not fit the drive's UNSIGNED32 objects: the apply
// says so and writes none of the group, instead of the low 32 bits of each part.
TEST_F(DriveGroup, AFactorGroupBeyondItsObjectsIsRefused)
{
  CController& controller = MakeController();
  PrepareDriveSystem();
  CCfgDriveVX5 group(&controller, &controller);
  ASSERT_NO_FATAL_FAILURE(OpenWithGear(group, 1100000));  // x 4096 increments per revolution
  Drive().ClearRequests();
  EXPECT_FALSE(group.Apply());
  const std::string text = group.GetError().Text;
  EXPECT_NE(text.find(LoadText(15102)), std::string::npos) << text;
  EXPECT_NE(text.find("0x6092.01 = 4505600000"), std::string::npos) << text;
  for (const SKey& key : WrittenKeys()) {
    EXPECT_NE(key.first, 0x6091);
    EXPECT_NE(key.first, 0x6092);
    EXPECT_NE(key.first, 0x6096);
    EXPECT_NE(key.first, 0x2319);
  }
}

TEST_F(DriveGroup, CommutationWarning)
{
  CController& controller = MakeController();
  CCfgDriveVX5 group(&controller, &controller);
  SMotor motor;
  motor.Data.Type = eMotorBrushless;
  group.GetWorkingData().SetMotor(motor);
  EXPECT_EQ(group.GetError().Text, "Hallsensoren oder Absolutencoder für Kommutierung benötigt");
  EXPECT_FALSE(group.GetError().ApplyAllowed);
  motor.Data.Type = eMotorDc;
  group.GetWorkingData().SetMotor(motor);
  EXPECT_TRUE(group.GetError().Text.empty());
  EXPECT_TRUE(group.IsMotorOrGearChanged());
  // Digital Hall sensors and an encoder on the second input: only block commutation.
  motor.Data.Type = eMotorBrushless;
  group.GetWorkingData().SetMotor(motor);
  group.GetWorkingData().SetSensor({eSensorDigital, false});
  SEncoder encoder;
  encoder.Type = eEncoderIncremental;
  encoder.Connector.type = 4;
  group.GetWorkingData().SetEncoder(encoder);
  EXPECT_EQ(group.GetCommutationSources(), (std::vector<int>{eCommutationBlock}));
  EXPECT_TRUE(group.GetError().Text.empty());
}

// The Hall sensors live only in the drive's sensor selectors: a commutation the working copy
// holds that its sensors rule out (a brushed motor's, none at all) must not write them away.
TEST_F(DriveGroup, AHallSensorIsWrittenWhateverCommutationTheWorkingCopyHeld)
{
  const struct {
    const char* Name;
    int Held;
    bool Encoder;
    int64_t Selector;  // 0x2330.1 written
    int Commutation;   // read back
  } cases[] = {
    {"none held, with the encoder", eCommutationNone, true, 3, eCommutationSine},
    {"none held, Hall sensors only", eCommutationNone, false, 2, eCommutationBlock},
    {"sine held, Hall sensors only", eCommutationSine, false, 2, eCommutationBlock},
  };
  CController& controller = MakeController();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    PrepareDriveSystem();
    CCfgDriveVX5 group(&controller, &controller);
    ASSERT_TRUE(group.Reload());
    group.Open();
    CDriveData& data = group.GetWorkingData();
    if (!c.Encoder) {
      data.SetEncoder(SEncoder{});
      data.SetSignalSource({eSignalSourceHall, eSignalSourceHall});
    }
    data.SetCommutation(c.Held);
    ASSERT_TRUE(group.Apply()) << group.GetError().Text;
    EXPECT_EQ(LastWrite(0x2330, 1), c.Selector);
    ASSERT_TRUE(group.Reload());
    EXPECT_EQ(controller.GetDeviceSettings()->GetDriveData()->GetSensor().Type, eSensorDigital);
    EXPECT_EQ(controller.GetDeviceSettings()->GetDriveData()->GetCommutation(), c.Commutation);
  }
}

TEST_F(GroupsOnScriptedDrive, TuningFlagsKeepTheOtherBits)
{
  CController& controller = MakeController();
  Put(0x2605, 0, 0x13);
  CCfgTuningVX5 group(&controller, &controller);
  ASSERT_TRUE(group.Reload());
  EXPECT_FALSE(group.GetTuningData().IsContParamsModified());
  std::vector<int> events;
  struct SProbe {
    std::vector<int>* Events;
    CScriptedVX5* Drive;
    size_t Requests = 0;
  } probe{&events, &Drive()};
  const TNotifyCallback callback = [](void* context, eNotify event) {
    auto* p = static_cast<SProbe*>(context);
    p->Events->push_back(event);
    if (event == eNotifyTuningWrite)
      p->Requests = p->Drive->Requests().size();
  };
  group.Register(callback, &probe);
  group.Open();
  group.GetTuningData().SetContParamsModified(true);
  group.GetTuningData().SetProfileParamsModified(true);
  Drive().ClearRequests();
  ASSERT_TRUE(group.Apply());
  EXPECT_EQ(probe.Requests, 0u);  // event 40 before the drive is touched
  EXPECT_EQ(LastWrite(0x2605, 0), 0x1F);
  EXPECT_TRUE(controller.GetDeviceSettings()->GetTuningData()->IsContParamsModified());
  group.GetTuningData().SetContParamsModified(false);
  group.GetTuningData().SetProfileParamsModified(false);
  ASSERT_TRUE(group.Apply());
  EXPECT_EQ(LastWrite(0x2605, 0), 0x13);
  group.Unregister(callback, &probe);
}

}  // namespace
}  // namespace groupstest
