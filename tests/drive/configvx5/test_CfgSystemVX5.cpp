// The System group on the scripted drive: the load-side encoder and the user units, read from
// and written to the drive request by request, and what a refusing drive leaves behind.
#include "GroupsFixture.h"

#include "CCfgDriveVX5.h"
#include "CCfgSystemVX5.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CSysData.h"

namespace groupstest {
namespace {

using SValue = std::tuple<uint16_t, uint8_t, int64_t>;

class SystemGroup : public GroupsOnScriptedDrive
{
protected:
  CCfgSystemVX5& MakeGroup()
  {
    CController& controller = MakeController();
    Group = std::make_unique<CCfgSystemVX5>(&controller, &controller);
    return *Group;
  }
  void TearDown() override
  {
    Group.reset();
    GroupsOnScriptedDrive::TearDown();
  }
  CDriveData& DriveData() { return *Controller->GetDeviceSettings()->GetDriveData(); }
  CSysData& Stored() { return *Controller->GetDeviceSettings()->GetSysData(); }
  // The load transmission in the working copy and the settings alike.
  void SetTransmission(const SLoadTransmission& t)
  {
    Group->GetSysData().SetLoadTransmission(t);
    Stored().SetLoadTransmission(t);
  }
  void SetMotorType(int32_t type)
  {
    SMotor motor = DriveData().GetMotor();
    motor.Data.Type = type;
    motor.Data.PolePairs = 5;
    DriveData().SetMotor(motor);
  }
  // The motor's own encoder: incremental with index on the first input.
  void SetMotorEncoder(int connector)
  {
    SEncoder encoder;
    encoder.Type = connector == 0 ? eEncoderNone : eEncoderIncrementalIndex;
    encoder.Connector.type = connector;
    DriveData().SetEncoder(encoder);
  }
  // Values as the drive took them, little-endian and signed: 0xFFF8 of a 16-bit object is -8.
  std::vector<SValue> WrittenValues() { return Drive().Writes(); }
  bool WasRead(uint16_t index, uint8_t sub)
  {
    for (const SSdoRequest& r : Drive().Requests())
      if (!r.Write && r.Index == index && r.SubIndex == sub)
        return true;
    return false;
  }

  std::unique_ptr<CCfgSystemVX5> Group;
};

SExtEncoder Incremental(int connector, int32_t type, int32_t lines, bool rising = true)
{
  SExtEncoder e;
  e.Connector.type = connector;
  e.Type = type;
  e.LinesPerRevolution = lines;
  e.IndexRisingEdge = rising;
  return e;
}

SExtEncoder Absolute(int32_t protocol, int32_t singleturn, int32_t multiturn)
{
  SExtEncoder e;
  e.Connector.type = 3;
  e.Type = eEncoderAbsolute;
  e.Protocol = protocol;
  e.SingleturnBits = singleturn;
  e.MultiturnBits = multiturn;
  return e;
}

// The drive's encoder inputs as the group finds them.
TEST_F(SystemGroup, ReadsTheLoadSideEncoderFromTheDrive)
{
  struct SCase {
    const char* What;
    int64_t First, Second, Flags;
    bool Linear;
    int64_t Counts1, Counts2, Bits, Gain;
    int32_t Type;
    int Connector;
    int32_t Lines;
    bool Rising;
    int32_t Singleturn, Multiturn, Protocol;
    SFraction Step;
  } cases[] = {
    {"both inputs on, no flag: the second", 1, 1, 0, false, 4096, 2000, 0, 0, eEncoderIncremental, 4, 500, true, 12, 0, 2, {10, 1}},
    {"first input with falling index", 3, 0, 1, false, 4000, 0, 0, 0, eEncoderIncrementalIndex, 3, 1000, false, 12, 0, 2, {10, 1}},
    {"second input serves the motor: the first", 7, 1, 3, false, 4096, 2000, 0, 0, eEncoderIncrementalIndex, 3, 1024, true, 12, 0, 2, {10, 1}},
    {"first input without its flag: none", 1, 0, 0, false, 4096, 0, 0, 0, eEncoderNone, 0, 1000, true, 12, 0, 2, {10, 1}},
    {"second input serving the motor: none", 0, 7, 2, false, 0, 8000, 0, 0, eEncoderNone, 0, 1000, true, 12, 0, 2, {10, 1}},
    {"second input with rising index", 0, 7, 0, false, 0, 8000, 0, 0, eEncoderIncrementalIndex, 4, 2000, true, 12, 0, 2, {10, 1}},
    {"absolute, protocol 3, rotary", 0x600, 0, 1, false, 0, 0, 0x0C0D, 0, eEncoderAbsolute, 3, 8192, true, 13, 12, 3, {10, 1}},
    {"absolute, protocol 1", 0x100, 0, 1, false, 0, 0, 0x000C, 0, eEncoderAbsolute, 3, 4096, true, 12, 0, 1, {10, 1}},
    {"absolute, linear: one singleturn part", 0x600, 0, 1, true, 0, 0, 0x0C0D, (625 << 16) | 512, eEncoderAbsolute, 3, 8192, true, 25, 0, 3, {1, 2}},
    {"incremental, linear: step from the feed", 1, 0, 1, true, 5000, 0, 0, 0, eEncoderIncremental, 3, 1000, true, 12, 0, 2, {1, 1}},
    // Far more bits than a line count holds: no overflow, the most it can take.
    {"absolute with 40 singleturn bits", 0x200, 0, 1, false, 0, 0, 40, 0, eEncoderAbsolute, 3, INT32_MAX, true, 40, 0, 2, {10, 1}},
  };
  CCfgSystemVX5& group = MakeGroup();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.What);
    SetTransmission(c.Linear ? SLoadTransmission{eLoadTransmissionLinear, 1, 5000} : SLoadTransmission{});
    Put(0x2315, 1, c.First);
    Put(0x2316, 1, c.Second);
    Put(0x2605, 0, c.Flags);
    Put(0x2315, 2, c.Counts1);
    Put(0x2316, 2, c.Counts2);
    Put(0x2315, 6, c.Bits);
    Put(0x2315, 4, c.Gain);
    Drive().ClearRequests();
    const SExtEncoder e = group.ReadExtEncoder();
    // Online: the configuration words and flags come from the drive, in this order.
    const auto requests = Drive().Requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(SKey(requests[0].Index, requests[0].SubIndex), SKey(0x2315, 1));
    EXPECT_EQ(SKey(requests[1].Index, requests[1].SubIndex), SKey(0x2316, 1));
    EXPECT_EQ(SKey(requests[2].Index, requests[2].SubIndex), SKey(0x2605, 0));
    EXPECT_TRUE(Drive().Writes().empty());
    EXPECT_EQ(e.Type, c.Type);
    EXPECT_EQ(e.Connector.type, c.Connector);
    EXPECT_EQ(e.Name, c.Type == eEncoderNone ? "" : "Encoder");
    EXPECT_EQ(e.KindText, c.Type == eEncoderAbsolute ? "Absolut" : "");
    EXPECT_EQ(e.LinesPerRevolution, c.Lines);
    EXPECT_EQ(e.IndexRisingEdge, c.Rising);
    EXPECT_EQ(e.SingleturnBits, c.Singleturn);
    EXPECT_EQ(e.MultiturnBits, c.Multiturn);
    EXPECT_EQ(e.Protocol, c.Protocol);
    EXPECT_EQ((SFraction{e.StepNumerator, e.StepDenominator}), c.Step);
  }
}

// Each encoder written from "none" before, request by request, and read back as it was written.
TEST_F(SystemGroup, WritesTheLoadSideEncoderAndReadsItBack)
{
  struct SCase {
    const char* What;
    SExtEncoder E;
    bool LinearSystem, LinearMotor;
    std::vector<SValue> Writes;
  } cases[] = {
    {"incremental with rising index on the second input", Incremental(4, eEncoderIncrementalIndex, 1000), false, false,
     {{0x2605, 0, 0x12}, {0x2316, 1, 0}, {0x2316, 2, 4000}, {0x2316, 4, 0x40004000}, {0x2316, 1, 7}, {0x2605, 0, 0x10},
      {0x2330, 3, 6}, {0x2310, 15, int16_t(0xFFF8)}}},
    {"incremental without index on the second input keeps input 3 free", Incremental(4, eEncoderIncremental, 512), false, false,
     {{0x2605, 0, 0x12}, {0x2316, 1, 0}, {0x2316, 2, 2048}, {0x2316, 4, 0x40004000}, {0x2316, 1, 1}, {0x2605, 0, 0x10},
      {0x2330, 3, 6}, {0x2310, 15, int16_t(0xFFFC)}}},
    {"incremental on the first input of a linear system", [] {
       SExtEncoder e = Incremental(3, eEncoderIncremental, 0);
       e.StepNumerator = e.StepDenominator = 1;
       return e;
     }(), true, false,
     {{0x2605, 0, 0x12}, {0x2315, 1, 0}, {0x2315, 2, 5000}, {0x2315, 4, 0x40004000}, {0x2315, 1, 1}, {0x2605, 0, 0x13},
      {0x2330, 3, 5}}},
    // 5 pole pairs: 5000 µm per revolution, 10 µm per increment.
    {"falling index on a linear motor moves both feedbacks", Incremental(3, eEncoderIncrementalIndex, 250, false), false, true,
     {{0x2605, 0, 0x12}, {0x2315, 1, 0}, {0x2315, 2, 500}, {0x2315, 4, 0x40004000}, {0x2315, 1, 3}, {0x2605, 0, 0x13},
      {0x2330, 3, 5}, {0x2330, 2, 5}}},
    {"absolute multiturn on a rotary system", Absolute(eAEProtocolSsiGray, 13, 12), false, false,
     {{0x2605, 0, 0x12}, {0x2315, 6, 0x0C0D}, {0x2315, 4, 0x40004000}, {0x2315, 1, 0x800 | 0x1000 | 0x600}, {0x2605, 0, 0x13},
      {0x2330, 3, 4}}},
    {"absolute with 20 bits on a linear system: no multiturn flag", [] {
       SExtEncoder e = Absolute(eAEProtocolSsi, 20, 0);
       e.StepNumerator = e.StepDenominator = 1;
       return e;
     }(), true, false,
     {{0x2605, 0, 0x12}, {0x2315, 6, 8 * 256 + 12}, {0x2315, 4, (625 << 16) | 512}, {0x2315, 1, 0x800 | 0x200},
      {0x2605, 0, 0x13}, {0x2330, 3, 4}}},
  };
  CCfgSystemVX5& group = MakeGroup();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.What);
    SetMotorType(c.LinearMotor ? eMotorLinear : eMotorBrushless);
    SetMotorEncoder(0);
    SetTransmission(c.LinearSystem ? SLoadTransmission{eLoadTransmissionLinear, 1, 5000} : SLoadTransmission{});
    Stored().SetExtEncoder(SExtEncoder{});
    Put(0x2315, 1, 0);
    Put(0x2316, 1, 0);
    Put(0x2605, 0, 0x12);
    Put(0x2310, 15, 0xFF);
    group.GetSysData().SetExtEncoder(c.E);
    Drive().ClearRequests();
    group.WriteExtEncoder();
    EXPECT_EQ(WrittenValues(), c.Writes);

    const SExtEncoder back = group.ReadExtEncoder();
    EXPECT_EQ(back.Type, c.E.Type);
    EXPECT_EQ(back.Connector.type, c.E.Connector.type);
    if (c.E.Type == eEncoderAbsolute) {
      EXPECT_EQ(back.SingleturnBits + back.MultiturnBits, c.E.SingleturnBits + c.E.MultiturnBits);
      EXPECT_EQ(back.Protocol, c.E.Protocol);
    } else {
      EXPECT_EQ(back.IndexRisingEdge, c.E.Type == eEncoderIncremental || c.E.IndexRisingEdge);
      if (!c.LinearSystem && !c.LinearMotor) {
        EXPECT_EQ(back.LinesPerRevolution, c.E.LinesPerRevolution);
      }
    }
    if (c.LinearSystem || c.LinearMotor) {
      EXPECT_EQ((SFraction{back.StepNumerator, back.StepDenominator}), ReduceFraction({c.E.StepNumerator, c.E.StepDenominator}));
    }
  }
}

// The encoder last applied goes off first; without a new one every feedback that used it falls
// back to the motor's own sensor.
TEST_F(SystemGroup, RemovingTheLoadSideEncoderRestoresTheMotorFeedback)
{
  struct SCase {
    const char* What;
    int MotorEncoder;  // connector, 0 none
    SSensor Sensor;
    int64_t Selector;
  } cases[] = {
    {"motor encoder on the first input", 3, {eSensorNone, false}, 5},
    {"digital Hall sensors only", 0, {eSensorDigital, false}, 2},
    {"sin/cos Hall sensors only", 0, {eSensorSinCos, false}, 1},
    {"no sensor at all", 0, {eSensorNone, false}, 0},
  };
  CCfgSystemVX5& group = MakeGroup();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.What);
    SetMotorEncoder(c.MotorEncoder);
    DriveData().SetSensor(c.Sensor);
    DriveData().SetSignalSource({eSignalSourceLoadEncoder, eSignalSourceLoadEncoder});
    Stored().SetExtEncoder(Incremental(4, eEncoderIncremental, 1000));
    Put(0x2605, 0, 0x11);
    group.GetSysData().SetExtEncoder(SExtEncoder{});
    Drive().ClearRequests();
    group.WriteExtEncoder();
    const std::vector<SValue> expected = {
      {0x2316, 1, 0}, {0x2605, 0, 0x11}, {0x2330, 2, c.Selector}, {0x2330, 3, c.Selector}};
    EXPECT_EQ(WrittenValues(), expected);
  }
  // The same encoder applied again: off, on, and the feedback selectors stay.
  Stored().SetExtEncoder(Incremental(3, eEncoderIncremental, 1000));
  SetMotorEncoder(4);
  group.GetSysData().SetExtEncoder(Incremental(3, eEncoderIncremental, 1000));
  Put(0x2605, 0, 0x01);
  Drive().ClearRequests();
  group.WriteExtEncoder();
  const std::vector<SKey> again = {{0x2315, 1}, {0x2605, 0}, {0x2315, 1}, {0x2315, 2}, {0x2315, 4}, {0x2315, 1}, {0x2605, 0}};
  EXPECT_EQ(WrittenKeys(), again);
  EXPECT_EQ(LastWrite(0x2605, 0), 0x01);
}

TEST_F(SystemGroup, ARefusedEncoderKeepsTheSettingsAndSaysWhatWasWritten)
{
  CCfgSystemVX5& group = MakeGroup();
  const SExtEncoder before = Incremental(4, eEncoderIncremental, 1000);
  Stored().SetExtEncoder(before);
  group.Open();
  // The motor encoder's input: refused before the drive's inputs are touched.
  SetMotorEncoder(3);
  group.GetSysData().SetExtEncoder(Incremental(3, eEncoderIncremental, 2000));
  Drive().ClearRequests();
  EXPECT_FALSE(group.Apply());
  EXPECT_NE(group.GetError().Text.find("Der ausgewählte Anschluss ist bereits belegt!"), std::string::npos)
    << group.GetError().Text;
  for (const SKey& key : WrittenKeys())
    EXPECT_TRUE(key.first != 0x2315 && key.first != 0x2316 && key.first != 0x2605 && key.first != 0x2330)
      << std::hex << key.first << "." << int(key.second);
  EXPECT_EQ(Stored().GetExtEncoder().Connector.type, 4);

  // The drive refuses the resolution: the sequence ends there, the settings keep the old encoder.
  SetMotorEncoder(0);
  Drive().OnWrite(0x2315, 2, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortValueRange); });
  Drive().ClearRequests();
  EXPECT_FALSE(group.Apply());
  const std::string text = group.GetError().Text;
  EXPECT_NE(text.find("(0x2315.02)"), std::string::npos) << text;
  EXPECT_NE(text.find("0x2316.01, 0x2605.00, 0x2315.01"), std::string::npos) << text;
  EXPECT_EQ(WrittenKeys().back(), (SKey{0x2315, 2}));
  EXPECT_EQ(LastWrite(0x2316, 1), 0);  // the old input stays off: no rollback
  EXPECT_EQ(Stored().GetExtEncoder().Connector.type, 4);
  EXPECT_EQ(Stored().GetExtEncoder().LinesPerRevolution, 1000);
  EXPECT_TRUE(Controller->IsConfigModified());

  // A drive that cannot be read leaves the encoder as it was.
  Drive().OnRead(0x2316, 1, [] { return SSdoReply::Refused(kAbortGeneral); });
  EXPECT_FALSE(group.Reload());
  EXPECT_EQ(Stored().GetExtEncoder().LinesPerRevolution, 1000);
  EXPECT_EQ(group.GetSysData().GetExtEncoder().LinesPerRevolution, 2000);
}

// The units read online from the drive, written with their factor group, and read back.
TEST_F(SystemGroup, UnitsOnTheDrive)
{
  CCfgSystemVX5& group = MakeGroup();
  const auto texts = CSysData::GetUnitTexts();
  Put(0x2603, 1, eUnitRefLoad);
  PutText(0x2603, 2, texts.at(eUnitMillimetre) + "|" + texts.at(eUnitMmPerSecond));
  Drive().ClearRequests();
  ASSERT_TRUE(group.Reload());
  EXPECT_TRUE(WasRead(0x2603, 1));
  EXPECT_TRUE(WasRead(0x2603, 2));
  EXPECT_EQ(Stored().GetUnits().Reference, eUnitRefLoad);
  EXPECT_EQ(Stored().GetUnits().PositionUnit, eUnitMillimetre);
  EXPECT_EQ(Stored().GetUnits().VelocityUnit, eUnitMmPerSecond);
  EXPECT_EQ(group.GetSysData().GetUnits().PositionUnit, eUnitMillimetre);
  // A part that names no unit keeps its default, the other is taken.
  PutText(0x2603, 2, texts.at(eUnitDeciDegree) + "|furlongs");
  ASSERT_TRUE(group.Reload());
  EXPECT_EQ(Stored().GetUnits().PositionUnit, eUnitDeciDegree);
  EXPECT_EQ(Stored().GetUnits().VelocityUnit, eUnitRpm);

  // 0.1° and °/s on the motor side of a 1:1 rotary drive with 4096 increments.
  group.Open();
  SUnits units;
  units.Reference = eUnitRefMotor;
  units.PositionUnit = eUnitDeciDegree;
  units.VelocityUnit = eUnitDegreePerSecond;
  group.GetSysData().SetUnits(units);
  Drive().ClearRequests();
  group.WriteUnits();
  const std::vector<SKey> order = {{0x2603, 1}, {0x2603, 2}, {0x6091, 1}, {0x6091, 2}, {0x6092, 1},
                                   {0x6092, 2}, {0x6096, 1}, {0x6096, 2}, {0x2319, 1}, {0x2319, 2}};
  EXPECT_EQ(WrittenKeys(), order);
  EXPECT_EQ(LastWrite(0x2603, 1), eUnitRefMotor);
  // The text goes to the drive as a segmented transfer; the drive keeps it.
  EXPECT_EQ(group.ReadObjectText({0x2603, 2, 9, 0, 0}), texts.at(eUnitDeciDegree) + "|" + texts.at(eUnitDegreePerSecond));
  EXPECT_EQ(LastWrite(0x6092, 1), 3600);
  EXPECT_EQ(LastWrite(0x6092, 2), 1);
  EXPECT_EQ(LastWrite(0x6096, 1), 1);
  EXPECT_EQ(LastWrite(0x6096, 2), 600);
  const SUnits back = group.ReadUnits();
  EXPECT_EQ(back.Reference, eUnitRefMotor);
  EXPECT_EQ(back.PositionUnit, eUnitDeciDegree);
  EXPECT_EQ(back.VelocityUnit, eUnitDegreePerSecond);
}

TEST_F(SystemGroup, RefusedUnitsKeepTheSettings)
{
  CCfgSystemVX5& group = MakeGroup();
  const auto texts = CSysData::GetUnitTexts();
  PutText(0x2603, 2, texts.at(eUnitMillimetre) + "|" + texts.at(eUnitMmPerSecond));
  ASSERT_TRUE(group.Reload());
  group.Open();
  SUnits units = group.GetSysData().GetUnits();
  units.PositionUnit = eUnitMicrometre;
  group.GetSysData().SetUnits(units);
  // The drive takes the texts but not the feed constant.
  Drive().OnWrite(0x6092, 1, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortValueRange); });
  Drive().ClearRequests();
  EXPECT_FALSE(group.Apply());
  const std::string text = group.GetError().Text;
  EXPECT_NE(text.find("(0x6092.01)"), std::string::npos) << text;
  EXPECT_NE(text.find("0x2603.01, 0x2603.02, 0x6091.01, 0x6091.02"), std::string::npos) << text;
  EXPECT_EQ(WrittenKeys().back(), (SKey{0x6092, 1}));
  EXPECT_EQ(Stored().GetUnits().PositionUnit, eUnitMillimetre);

  // Unit texts that cannot be read: the reload fails, the units stay, the working copy too.
  Drive().OnRead(0x2603, 2, [] { return SSdoReply::Refused(kAbortGeneral); });
  SLoadTransmission t{eLoadTransmissionRotary, 3, 1};
  Put(0x2601, 1, t.Type);
  Put(0x2601, 2, t.Numerator);
  EXPECT_FALSE(group.Reload());
  EXPECT_EQ(Stored().GetUnits().PositionUnit, eUnitMillimetre);
  // What was read before the failure is kept; the working copy is not merged.
  EXPECT_EQ(Stored().GetLoadTransmission().Numerator, 3);
  EXPECT_EQ(group.GetSysData().GetUnits().PositionUnit, eUnitMicrometre);
  EXPECT_EQ(group.GetSysData().GetLoadTransmission().Numerator, 1);
}

// Each bit count of an absolute load-side encoder has a byte of 0x2315.6: a count beyond it (or
// below zero) ends the apply before anything reaches the drive, with the object named, instead
// of spilling into the other count.
TEST_F(SystemGroup, ABitCountBeyondItsByteEndsTheApplyBeforeAnyWrite)
{
  struct SCase {
    const char* What;
    int32_t Singleturn, Multiturn;
    bool LinearSystem;
  } cases[] = {
    {"singleturn beyond its byte", 256, 0, false},
    {"multiturn beyond its byte", 13, 300, false},
    {"a negative count", -1, 12, false},
    {"a linear system's bits beyond 12 + 255", 268, 0, true},
  };
  CCfgSystemVX5& group = MakeGroup();
  SetMotorType(eMotorBrushless);
  SetMotorEncoder(0);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.What);
    group.Open();
    SetTransmission(c.LinearSystem ? SLoadTransmission{eLoadTransmissionLinear, 1, 5000} : SLoadTransmission{});
    SExtEncoder e = Absolute(eAEProtocolSsi, c.Singleturn, c.Multiturn);
    e.StepNumerator = e.StepDenominator = 1;
    group.GetSysData().SetExtEncoder(e);
    Drive().ClearRequests();
    EXPECT_FALSE(group.Apply());
    EXPECT_NE(group.GetError().Text.find("2315"), std::string::npos) << group.GetError().Text;
    EXPECT_TRUE(Drive().Writes().empty()) << "written before the refusal";
    group.DiscardChanges();
  }
  // The largest counts a byte holds go out.
  group.Open();
  SetTransmission(SLoadTransmission{});
  group.GetSysData().SetExtEncoder(Absolute(eAEProtocolSsi, 255, 255));
  Drive().ClearRequests();
  group.WriteExtEncoder();
  EXPECT_EQ(LastWrite(0x2315, 6), 255 * 256 + 255);
}

// A whole apply of the group in the family's order, ending with fresh controller parameters.
TEST_F(SystemGroup, ApplyWritesInTheFamilysOrder)
{
  CController& controller = MakeController();
  PrepareDriveSystem();
  {
    CCfgDriveVX5 drive(&controller, &controller);
    ASSERT_TRUE(drive.Reload());
  }
  Group = std::make_unique<CCfgSystemVX5>(&controller, &controller);
  CCfgSystemVX5& group = *Group;
  ASSERT_TRUE(group.Reload());
  group.Open();
  group.GetSysData().SetLoad(50.0);
  group.GetSysData().SetExtEncoder(Incremental(4, eEncoderIncremental, 1000));
  Drive().ClearRequests();
  ASSERT_TRUE(group.Apply()) << group.GetError().Text;
  const std::vector<SKey> expected = {
    // over-voltage threshold, thermal conditions
    {0x2325, 4}, {0x232A, 8}, {0x232A, 9},
    // load-side encoder on the second input
    {0x2605, 0}, {0x2316, 1}, {0x2316, 2}, {0x2316, 4}, {0x2316, 1}, {0x2605, 0}, {0x2330, 3}, {0x2310, 15},
    // load and transmission
    {0x2329, 10}, {0x2601, 1}, {0x2601, 2}, {0x2601, 3},
    // units and factor group
    {0x2603, 1}, {0x2603, 2}, {0x6091, 1}, {0x6091, 2}, {0x6092, 1}, {0x6092, 2}, {0x6096, 1}, {0x6096, 2},
    {0x2319, 1}, {0x2319, 2},
    // default controller parameters
    {0x2342, 1}, {0x2342, 2}, {0x2343, 1}, {0x2343, 2}, {0x2344, 1}, {0x2344, 2}, {0x2345, 1}, {0x2346, 1},
    {0x2348, 1}, {0x6081, 0}, {0x6083, 0}, {0x6084, 0}, {0x2349, 1}, {0x234A, 1}, {0x2344, 6}, {0x609A, 0},
    {0x2605, 0},
  };
  EXPECT_EQ(WrittenKeys(), expected);
  EXPECT_EQ(LastWrite(0x2329, 10), 2000);  // 50 gcm² behind a 5:1 gear, x 1000
  EXPECT_EQ(Stored().GetExtEncoder().Connector.type, 4);
  EXPECT_FALSE(controller.IsConfigModified());
  // Read back, the drive holds what the group applied.
  ASSERT_TRUE(group.Reload());
  EXPECT_EQ(Stored().GetExtEncoder().Type, eEncoderIncremental);
  EXPECT_EQ(Stored().GetExtEncoder().LinesPerRevolution, 1000);
  EXPECT_DOUBLE_EQ(Stored().GetLoad(), 50.0);
}

}  // namespace
}  // namespace groupstest
