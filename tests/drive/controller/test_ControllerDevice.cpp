// The controller object against the scripted drive: identity and events, drive parameters,
// object units and value texts, node number and bit rate, connectors and device texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "CCfgGroup.h"
#include "CSysData.h"
#include "ControllerFixture.h"
#include "ControllerSecrets.h"
#include "FailureSweep.h"
#include "ForwardingProt.h"
#include "IDeviceControl.h"
#include "Settings.h"

namespace ctrltest {
namespace {

bool Has(const std::vector<eNotify>& events, eNotify e)
{
  return std::find(events.begin(), events.end(), e) != events.end();
}

using Identity = ControllerOnScriptedDrive;

TEST_F(Identity, ReadOnceOnlineWithTheProductRowForZeroCounts)
{
  Drive().Store(0x2406, 0, CScriptedVX5::Bytes(2900, 4));
  Drive().Store(0x2407, 0, CScriptedVX5::Bytes(0x77, 4));
  Drive().Store(0x2300, 1, {0});  // 0: the product row's 4
  Drive().Store(0x2300, 2, {2});
  Drive().Store(0x2300, 3, {1});
  Device->Row.Flag5 = true;  // no encoder connector
  CController& c = MakeController();
  EXPECT_EQ(c.GetFirmwareRevision(), 2900u);
  EXPECT_EQ(c.GetObject2407(), 0x77u);
  EXPECT_EQ(c.GetDigitalInputCount(), 4);
  EXPECT_EQ(c.GetDigitalOutputCount(), 2);
  EXPECT_EQ(c.GetAnalogInputCount(), 1);
  EXPECT_FALSE(c.HasEncoderConnector());

  Drive().ClearRequests();
  Device->SetOnline(true);
  for (const SSdoRequest& r : Drive().Requests())
    EXPECT_TRUE(r.Index != 0x2406 && r.Index != 0x2407 && r.Index != 0x2300) << "identity is read once";
  EXPECT_FALSE(Has(Events, eNotifyOnline)) << "event 23 is the controller's own";
}

TEST_F(Identity, AFailedReadKeepsTheFallbacksAndIsRetriedOnline)
{
  Drive().OnRead(0x2406, 0, [] { return SSdoReply::Refused(kAbortGeneral); });
  Drive().Store(0x2300, 1, {6});
  CController& c = MakeController();
  EXPECT_EQ(c.GetFirmwareRevision(), 0u);
  EXPECT_EQ(c.GetDigitalInputCount(), 4) << "product row";
  EXPECT_EQ(c.GetAnalogInputCount(), 2);
  EXPECT_TRUE(c.HasEncoderConnector());

  Drive().Store(0x2406, 0, CScriptedVX5::Bytes(2821, 4));
  Drive().RemoveHooks(0x2406, 0);
  Drive().Store(0x2406, 0, CScriptedVX5::Bytes(2821, 4));
  Device->SetOnline(true);
  EXPECT_EQ(c.GetFirmwareRevision(), 2821u);
  EXPECT_EQ(c.GetDigitalInputCount(), 6);
}

TEST_F(Identity, EventsOfProgramsDeviceAndConfiguration)
{
  CController& c = MakeController();
  Events.clear();
  Device->Observers.Notify(eNotifyProgramStarted);
  Device->Observers.Notify(eNotifyProgramStopped);
  Device->Observers.Notify(eNotifyProgramError);
  Device->Observers.Notify(eNotifyProgramSelected);
  Device->Observers.Notify(eNotifyProgramPosition);
  EXPECT_EQ(Device->StateValues, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Events, (std::vector<eNotify>{eNotifyProgramSelected, eNotifyProgramPosition}));

  Events.clear();
  c.SetConfigModified(false);
  c.NotifyRefresh();
  EXPECT_EQ(Events, (std::vector<eNotify>{eNotifyConfigChanged, eNotifyRefresh}));
  EXPECT_FALSE(c.IsConfigModified());
  c.SetConfigModified(true);
  EXPECT_TRUE(c.IsConfigModified());

  std::vector<int> actions;
  c.ExecuteHostAction(2);  // no callback yet: nothing
  c.SetHostCallback([&](int a) { actions.push_back(a); });
  c.ExecuteHostAction(1);
  EXPECT_EQ(actions, std::vector<int>{1});
  EXPECT_EQ(c.MapIndex(0), 8);
  EXPECT_EQ(c.MapIndex(8), 0);
  EXPECT_EQ(c.MapIndex(12), 9);
}

TEST_F(Identity, OwnsProgramSequencesAndTraceData)
{
  CController& c = MakeController();
  ASSERT_NE(c.GetProgSeq(), nullptr);
  ASSERT_NE(c.GetTraceData(), nullptr);
  EXPECT_EQ(c.HasTraceObject(), c.GetObjDictn()->ObjectExists(0x2372, 1));
  Events.clear();
  c.GetProgSeq()->Notify(eNotifyProgramStarted);
  c.GetProgSeq()->Notify(eNotifyProgramSelected);
  c.GetProgSeq()->Notify(eNotifyProgramStopped);
  EXPECT_EQ(Device->StateValues, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Events, std::vector<eNotify>{eNotifyProgramSelected});
}

TEST_F(Identity, OperationLockFromTheCyclicReadAndItsReset)
{
  Drive().Store(0x233F, 0, CScriptedVX5::Bytes(0x8001, 2));
  Drive().Store(0x2329, 11, {1});  // the drive reports a linear motor
  CController& c = MakeController();
  SObjEntry* inertia = c.GetObject({0x2329, 9, eObjDataTypeUnsigned32, 0, 4294967295LL});
  EXPECT_EQ(inertia->Unit, "gcm² x10^-3");
  Events.clear();
  Drive().ClearRequests();
  FireTimers();
  ASSERT_TRUE(WaitFor([&] { return Has(Events, eNotifyOperationLocked); }));
  ASSERT_TRUE(WaitFor([&] { return inertia->Unit == "g"; })) << "the linear table follows the drive's motor kind";

  Drive().ClearRequests();
  EXPECT_TRUE(c.ResetFactoryMarker());
  EXPECT_EQ(Drive().Writes(), (std::vector<SWrite>{{0x233F, 0, 0x0001}}));
  Events.clear();
  EXPECT_TRUE(c.ResetFactoryMarker());
  EXPECT_TRUE(Has(Events, eNotifyOperationUnlocked));
  EXPECT_FALSE(Has(Events, eNotifyOperationLocked));
  EXPECT_EQ(Drive().Writes().size(), 1u);
}

TEST_F(Identity, DriveFolderWithoutSettingsFileGivesDefaults)
{
  Device->Folder = ::testing::TempDir() + "ctrl_no_settings/";
  CController& c = MakeController();
  EXPECT_EQ(c.GetDeviceSettings()->GetDriveData()->GetMotor().Data.Type, eMotorNone);
  EXPECT_FALSE(c.CheckDriveSystem());
}

// A settings file that cannot be read would be written over with the defaults at the page's next
// save: the user's motor, units, traces and program list would be gone. It is kept aside, and
// the user is told where.
TEST_F(Identity, AnUnreadableSettingsFileIsKeptAsideAndNamed)
{
  const fs::path folder = fs::path(::testing::TempDir()) / "ctrl_unreadable_settings";
  fs::remove_all(folder);
  fs::create_directories(folder);
  Device->Folder = folder.string() + "/";
  const std::string damaged = "<?xml version=\"1.0\"?>\n<Settings><CTraceSettings Name=\"Trace\"";
  const auto write = [](const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  };
  const auto read = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const fs::path file = folder / "DriveSettings.xml";
  write(file, damaged);
  // One left from an earlier time is not written over either.
  write(folder / "DriveSettings-unreadable.xml", "earlier");
  CController& c = MakeController();
  EXPECT_EQ(c.GetDeviceSettings()->GetDriveData()->GetMotor().Data.Type, eMotorNone);
  ASSERT_EQ(Sys.Inner.Messages.size(), 1u);
  const std::string& text = Sys.Inner.Messages[0].Text;
  EXPECT_NE(text.find("DriveSettings-unreadable-2.xml"), std::string::npos) << text;
  EXPECT_EQ(read(folder / "DriveSettings-unreadable-2.xml"), damaged);
  EXPECT_EQ(read(folder / "DriveSettings-unreadable.xml"), "earlier");
  // The page's save on its way out.
  ASSERT_TRUE(c.GetDeviceSettings()->SaveToFile(file.string()));
  EXPECT_EQ(read(folder / "DriveSettings-unreadable-2.xml"), damaged);

  // A readable file, and none at all: nothing to tell.
  Controller.reset();
  Sys.Inner.Messages.clear();
  MakeController();
  fs::remove(file);
  Controller.reset();
  MakeController();
  EXPECT_TRUE(Sys.Inner.Messages.empty());
  fs::remove_all(folder);
}

using Parameters = ControllerOnScriptedDrive;

TEST_F(Parameters, TableTextsLimitsAndAccess)
{
  CController& c = MakeController();
  for (int id : {15, 16, 34, -1})
    EXPECT_EQ(c.GetParameterAddr(id), nullptr) << id;
  ASSERT_NE(c.GetParameterAddr(8), nullptr);
  EXPECT_EQ(c.GetParameterAddr(8)->Index, 0x2341);
  EXPECT_EQ(c.GetParameterAddr(9)->Index, 0x2341);
  EXPECT_EQ(c.GetParameterAddr(28)->Index, 0x2315);
  EXPECT_EQ(c.FindParameterIds(0x2341, 0), (std::vector<int>{8, 9}));

  const SObjEntry* modes = c.GetObjDictn()->FindObject(0x6060, 0);
  ASSERT_NE(modes, nullptr);
  EXPECT_EQ(c.GetParameterText(0), modes->Name + " (0x6060.00)");
  EXPECT_EQ(c.GetParameterText(15), "");
  SParamLimits limits;
  EXPECT_FALSE(c.GetParameterLimits(16, limits));
  ASSERT_TRUE(c.GetParameterLimits(14, limits));
  EXPECT_EQ(c.GetParameterObject(14)->HighLimit, limits.High);
  EXPECT_EQ(c.GetParameterUnit(14), "I_N/1000");
  // The configuration groups' view of the same limits.
  ICfgDeviceAccess& access = c;
  SDriveParameterInfo info;
  info.Scale = 2.5;
  ASSERT_TRUE(access.GetParameterLimits(14, info));
  EXPECT_EQ(info.Maximum, limits.High);
  EXPECT_EQ(info.Scale, 2.5);
  EXPECT_EQ(access.GetOperatingModeName(4), "Homing Mode");
  EXPECT_EQ(access.GetParameterObject(14), c.GetParameterObject(14));

  Drive().ClearRequests();
  EXPECT_TRUE(c.SetParameter(13, -77));
  EXPECT_FALSE(c.SetParameter(15, 1));
  int64_t value = 0;
  EXPECT_TRUE(c.GetParameter(13, value));
  EXPECT_EQ(value, -77);
  EXPECT_EQ(Drive().Writes(), (std::vector<SWrite>{{0x607C, 0, -77}}));
  // A parameter without an object gives its own reason, not the one of the refusal before it.
  Drive().OnWrite(0x607C, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortReadOnly); });
  EXPECT_FALSE(c.SetParameter(13, 5));
  const std::string refused = c.GetLastWriteError();
  EXPECT_FALSE(refused.empty());
  EXPECT_FALSE(c.SetParameter(15, 1));
  EXPECT_EQ(c.GetLastWriteError(), "Der Antrieb hat kein Objekt für den Parameter 15.");
  Drive().OnWrite(0x607C, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  EXPECT_TRUE(c.SetParameter(13, -77));
  EXPECT_EQ(c.GetLastWriteError(), "");
  Drive().OnRead(0x607C, 0, [] { return SSdoReply::Refused(kAbortGeneral); });
  EXPECT_FALSE(c.GetParameter(13, value));
}

struct SParamSeen
{
  std::vector<std::pair<int, int64_t>> Values;
  static void On(void* context, int id, int64_t value)
  {
    static_cast<SParamSeen*>(context)->Values.emplace_back(id, value);
  }
};

TEST_F(Parameters, SubscriptionsReportEveryIdOfAnObject)
{
  CController& c = MakeController();
  Drive().Store(0x2341, 0, CScriptedVX5::Bytes(150, 2));
  Drive().Store(0x607A, 0, CScriptedVX5::Bytes(42, 4));
  SParamSeen voltage;
  SParamSeen target;
  IUpdateElement* v = c.SubscribeParameters(&SParamSeen::On, &voltage, {8});
  IUpdateElement* t = c.SubscribeParameters(&SParamSeen::On, &target, {15, 2});
  ASSERT_NE(v, nullptr);
  ASSERT_NE(t, nullptr);
  v->SetEnabled(true);
  t->SetEnabled(true);
  FireTimers();
  ASSERT_TRUE(WaitFor([&] { return !voltage.Values.empty() && !target.Values.empty(); }));
  EXPECT_EQ(voltage.Values, (std::vector<std::pair<int, int64_t>>{{8, 150}, {9, 150}}));
  EXPECT_EQ(target.Values, (std::vector<std::pair<int, int64_t>>{{2, 42}}));

  // An object subscription's handle ends only its own element.
  int objectValues = 0;
  IUpdateElement* o = c.SubscribeObjects([](void* ctx, SObjEntry*) { ++*static_cast<int*>(ctx); }, &objectValues,
                                         {{0x607A, 0, eObjDataTypeInteger32, INT32_MIN, INT32_MAX}});
  EXPECT_TRUE(c.Unsubscribe(o));
  EXPECT_TRUE(c.Unsubscribe(v));
  voltage.Values.clear();
  target.Values.clear();
  FireTimers();
  ASSERT_TRUE(WaitFor([&] { return !target.Values.empty(); }));
  EXPECT_TRUE(voltage.Values.empty());
  EXPECT_EQ(objectValues, 0);
  EXPECT_TRUE(c.Unsubscribe(t));
}

using Secrets = ControllerOnScriptedDrive;

TEST_F(Secrets, UnlockValueFromTheSettingsNeverInTheHistory)
{
  hlp::settings::WriteInteger("Drive", "UnlockValue", 0x13572468);
  CController& c = MakeController();
  std::vector<int64_t> unlocks;
  Drive().OnWrite(0x2410, 1, [&](const std::vector<uint8_t>& d) {
    unlocks.push_back(CScriptedVX5::Signed(d));
    return SSdoReply::Accepted();
  });
  protocol::SHistoryRecord record;
  while (Link.Prot->GetCommunicationHistory(record)) {
  }
  {
    // A caller's own pause stays in force after the controller's nested one.
    const CHistoryPause outer(Link.Prot);
    EXPECT_TRUE(c.SetIdentityAssignment(true));
    c.SetParameter(13, 99);  // still inside the caller's pause
  }
  EXPECT_TRUE(c.SetIdentityAssignment(false));
  EXPECT_EQ(unlocks, (std::vector<int64_t>{0x13572468, 0}));
  std::vector<std::string> texts;
  while (Link.Prot->GetCommunicationHistory(record))
    texts.push_back(record.text);
  for (const std::string& t : texts) {
    EXPECT_EQ(t.find("2410"), std::string::npos) << t;
    EXPECT_EQ(t.find("607C"), std::string::npos) << t;
  }
  c.SetParameter(13, 98);  // history back after the outermost pause
  bool seen = false;
  while (Link.Prot->GetCommunicationHistory(record))
    seen = seen || record.text.find("607C") != std::string::npos;
  EXPECT_TRUE(seen);

  Drive().OnWrite(0x2410, 1, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortReadOnly); });
  EXPECT_FALSE(c.SetIdentityAssignment(true));
}

using Texts = ControllerOnScriptedDrive;

TEST_F(Texts, UnitsRotaryLinearAndUserUnits)
{
  CController& c = MakeController();
  SUnits units;
  units.PositionUnit = eUnitMillimetre;
  units.VelocityUnit = eUnitMmPerSecond;
  c.GetDeviceSettings()->GetSysData()->SetUnits(units);
  SObjEntry inertia{}, current{}, position{}, velocity{}, other{};
  inertia.Index = 0x2329, inertia.SubIndex = 9;
  current.Index = 0x2329, current.SubIndex = 1;
  position.Index = 0x6064;
  velocity.Index = 0x606C;
  other.Index = 0x1000;
  other.Unit = "keep";
  std::vector<SObjEntry*> entries{&inertia, &current, &position, &velocity, &other};
  Events.clear();
  c.UpdateObjectUnits(entries, false);
  const auto perRun = std::count(Events.begin(), Events.end(), eNotifyValuesChanged);
  EXPECT_EQ(inertia.Unit, "gcm² x10^-3");
  EXPECT_EQ(position.Unit, CSysData::GetPositionUnitText(units));
  EXPECT_FALSE(position.Unit.empty());
  EXPECT_EQ(velocity.Unit, CSysData::GetVelocityUnitText(units));
  EXPECT_EQ(other.Unit, "keep");
  EXPECT_TRUE(Has(Events, eNotifyValuesChanged));

  c.UpdateObjectUnits(entries, true);
  EXPECT_EQ(inertia.Unit, "g");
  EXPECT_EQ(current.Unit, "mA");
  EXPECT_EQ(std::count(Events.begin(), Events.end(), eNotifyValuesChanged), 3 * perRun)
      << "the linear run also runs the rotary one";

  units.PositionUnit = 99;
  c.GetDeviceSettings()->GetSysData()->SetUnits(units);
  c.UpdateObjectUnits(entries, false);
  EXPECT_EQ(position.Unit, "");
}

TEST_F(Texts, ANewDescriptionGetsUnitsAndTextsAgain)
{
  Drive().Store(0x2300, 3, {1});
  MakeController();
  IObjDictn* dictn = CANopen->GetObjDictn();
  ASSERT_TRUE(dictn->LoadDescription(Link.Description().string()));
  const SObjEntry* timeout = dictn->FindObject(0x100C, 0);
  ASSERT_NE(timeout, nullptr);
  EXPECT_EQ(timeout->Unit, "ms");
  const SObjEntry* tpdo = dictn->FindObject(0x1800, 2);
  ASSERT_NE(tpdo, nullptr);
  ASSERT_FALSE(tpdo->AllowedValues.empty());
  EXPECT_EQ(tpdo->AllowedValues.back().Text, "255: Ereignisgesteuert");
  for (const SAllowedValue& v : dictn->GetOrAddObject(kRefAnalogAsDigitalInputs)->AllowedValues)
    EXPECT_LE(v.Value, 1) << "trimmed to the one analog input";
}

TEST_F(Texts, PdoTransmissionTypesAndValueTexts)
{
  CController& c = MakeController();
  SObjEntry tpdo{}, rpdo{}, modes{}, stop{};
  tpdo.Index = 0x1800, tpdo.SubIndex = 2;
  rpdo.Index = 0x1400, rpdo.SubIndex = 2;
  modes.Index = 0x6060;
  modes.AllowedValues = {{-2, "apc"}, {7, "seven"}};
  stop.Index = 0x2310, stop.SubIndex = 1;
  stop.AllowedValues = {{1, "own"}};
  c.UpdatePdoValueTexts({&tpdo, &rpdo, &modes, &stop});
  ASSERT_EQ(tpdo.AllowedValues.size(), 244u);
  EXPECT_EQ(tpdo.AllowedValues[0].Text, "0: Synchron nach Änderung des PDO-Inhalts");
  EXPECT_EQ(tpdo.AllowedValues[2].Value, 2);
  EXPECT_EQ(tpdo.AllowedValues[2].Text, "2: Synchron nach 2 SYNC-Zyklen");
  EXPECT_EQ(tpdo.AllowedValues[241].Value, 252);
  EXPECT_EQ(tpdo.AllowedValues[243].Text, "255: Ereignisgesteuert");
  EXPECT_EQ(rpdo.AllowedValues.size(), 242u);
  EXPECT_EQ(modes.AllowedValues[0].Text, "Analog Position Control (APC)");
  EXPECT_EQ(modes.AllowedValues[1].Text, "seven");
  EXPECT_EQ(stop.AllowedValues[0].Text, "own") << "a row without text changes nothing";

  // A second run (the next refresh of the drive) lists every value once.
  c.UpdatePdoValueTexts({&tpdo, &rpdo, &modes});
  EXPECT_EQ(tpdo.AllowedValues.size(), 244u);
  EXPECT_EQ(rpdo.AllowedValues.size(), 242u);
  EXPECT_EQ(modes.AllowedValues.size(), 2u);
}

TEST_F(Texts, AnalogAsDigitalTextsTrimmedToTheAnalogInputs)
{
  Drive().Store(0x2300, 3, {1});
  SObjEntry* entry = CANopen->GetObjDictn()->GetOrAddObject(kRefAnalogAsDigitalInputs);
  entry->AllowedValues = {{0, "-"}, {1, "AnIn 1"}, {2, "AnIn 1 + AnIn 2"}};
  MakeController();
  ASSERT_EQ(entry->AllowedValues.size(), 2u);
  EXPECT_EQ(entry->AllowedValues[1].Value, 1);
}

using Connectors = ControllerOnScriptedDrive;

// A description that gives the counts a wider type than the drive's one byte.
class ConnectorsOfAWideDescription : public ControllerOnScriptedDrive
{
protected:
  void EditDescription(const fs::path& xdc) override
  {
    for (const char* name : {"Anzahl digitaler Eingänge", "Anzahl digitaler Ausgänge", "Anzahl analoger Eingänge"})
      ASSERT_TRUE(e2e::CScriptedVX5Link::EditFile(xdc, std::string("name=\"") + name + "\"",
                                                  "dataType=\"0005\" accessType=\"ro\" lowLimit=\"0\" highLimit=\"255\"",
                                                  "dataType=\"0007\" accessType=\"ro\" lowLimit=\"0\" highLimit=\"4294967295\""))
        << name;
  }
};

// The counts bound the connector lists: a count no drive of the family has (a description
// that does not fit the drive) is not taken, the product row's counts stand instead.
TEST_F(ConnectorsOfAWideDescription, ACountBeyondOneByteIsNotTaken)
{
  ASSERT_EQ(CANopen->GetObjDictn()->FindObject(0x2300, 1)->DataType, eObjDataTypeUnsigned32);
  Drive().Store(0x2300, 1, CScriptedVX5::Bytes(100000, 4));
  Drive().Store(0x2300, 2, CScriptedVX5::Bytes(70000, 4));
  Drive().Store(0x2300, 3, CScriptedVX5::Bytes(300, 4));
  CController& c = MakeController();
  EXPECT_EQ(c.GetConnectors(eConnectorDigIn).size(), 6u);  // and the two analog inputs
  EXPECT_EQ(c.GetConnectors(eConnectorDigOut).size(), 3u);
  EXPECT_EQ(c.GetConnectors(eConnectorAnalog).size(), 2u);
}

TEST_F(Connectors, CountsAndConnectorsFromTheDrive)
{
  Drive().Store(0x2300, 1, {4});
  Drive().Store(0x2300, 3, {2});
  CController& c = MakeController();
  c.GetObject(kRefAnalogAsDigitalInputs)->HighLimit = 1;
  const auto dig = c.GetConnectors(eConnectorDigIn);
  ASSERT_EQ(dig.size(), 5u);
  EXPECT_EQ(dig[3].name, "DigIn 4");
  EXPECT_EQ(dig[4].number, 5);
  EXPECT_EQ(dig[4].name, "AnIn 1");
  EXPECT_TRUE(c.GetConnectors(0).empty());
  EXPECT_TRUE(c.GetConnectors(eConnectorCommunication).empty());

  Drive().Store(0x2300, 4, {1});
  EXPECT_EQ(c.GetAnalogInputsAsDigital(), 1);
  Device->Online = false;
  c.GetObject(kRefAnalogAsDigitalInputs)->Value = 2;
  EXPECT_EQ(c.GetAnalogInputsAsDigital(), 2) << "offline: the dictionary's value";
  Device->Online = true;
  Drive().OnRead(0x2300, 4, [] { return SSdoReply::Refused(kAbortGeneral); });
  EXPECT_EQ(c.GetAnalogInputsAsDigital(), 0);
}

TEST_F(Connectors, ObjectLists)
{
  CController& c = MakeController();
  EXPECT_TRUE(c.IsListedObject(0x2506, 64));
  EXPECT_TRUE(c.IsListedObject(0x1600, 0));
  EXPECT_TRUE(c.IsListedObject(0x3010, 16));
  EXPECT_FALSE(c.IsListedObject(0x2506, 65));
  EXPECT_FALSE(c.IsListedObject(0x1000, 0));
  EXPECT_FALSE(c.IsListedObject(0x2400, 3));
}

TEST_F(Connectors, DeviceTextsInTheDrive)
{
  CController& c = MakeController();
  Drive().Store(0x2610, 3, CScriptedVX5::Bytes(77, 4));
  ASSERT_TRUE(c.WriteDeviceStrings({"Achse links oben", "Halle 3", 5}));
  const SDeviceStrings back = c.ReadDeviceStrings();
  EXPECT_EQ(back.Text1, "Achse links oben");
  EXPECT_EQ(back.Text2, "Halle 3");
  EXPECT_EQ(back.Number, 77u) << "the number is read, never written";

}

using NodeAndRate = ControllerOnScriptedDrive;

TEST_F(NodeAndRate, SerialNodeChangeRefusedWhenTheNumberIsTaken)
{
  Device->ConnectionKind = 2;
  Port->Answers = [](int node) { return node == 5; };
  CController& c = MakeController();
  Drive().ClearRequests();
  EXPECT_FALSE(c.ChangeNodeNumber(5));
  EXPECT_TRUE(Drive().Writes().empty());
  EXPECT_EQ(Device->Node, kNode);
}

// The node-dependent COB-IDs as a drive of node 2 has them: some on, some off (bit 31).
struct SCobObject
{
  uint16_t Index;
  uint8_t SubIndex;
  uint32_t Base;
  bool Off;
};
constexpr SCobObject kCobObjects[] = {
  {0x1014, 0, 0x80, false},  {0x1400, 1, 0x200, true},  {0x1401, 1, 0x300, false},
  {0x1402, 1, 0x400, true},  {0x1403, 1, 0x500, true},  {0x1800, 1, 0x180, true},
  {0x1801, 1, 0x280, false}, {0x1802, 1, 0x380, true},  {0x1803, 1, 0x480, true},
};
constexpr uint32_t kCobOff = 0x80000000u;

class SerialNodeChange : public ControllerOnScriptedDrive
{
protected:
  // The drive keeps what it takes; the COB-IDs start as node 2 had them.
  CController& Prepare()
  {
    Device->ConnectionKind = 2;
    Device->CanRates = {500000};
    Port->Answers = [](int) { return false; };
    CController& c = MakeController();
    // The scripted drive answers at its one node: the test keeps the number and checks the sequence.
    Drive().OnWrite(0x2400, 3, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    for (const SCobObject& o : kCobObjects)
      Drive().OnWrite(o.Index, o.SubIndex, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    StoreOldCobIds();
    return c;
  }
  void StoreOldCobIds()
  {
    for (const SCobObject& o : kCobObjects)
      Drive().Store(o.Index, o.SubIndex, CScriptedVX5::Bytes(int64_t(Old(o)), 4));
  }
  static uint32_t Old(const SCobObject& o) { return (o.Base + 2) | (o.Off ? kCobOff : 0); }
  static uint32_t New(const SCobObject& o) { return (o.Base + kNode) | (o.Off ? kCobOff : 0); }
  uint32_t Kept(const SCobObject& o)
  {
    const auto data = Drive().Stored(o.Index, o.SubIndex);
    return data ? uint32_t(CScriptedVX5::Unsigned(*data)) : 0;
  }
  static std::string Name(const SCobObject& o)
  {
    char name[16];
    std::snprintf(name, sizeof name, "0x%04X.%02X", unsigned(o.Index), unsigned(o.SubIndex));
    return name;
  }
};

// Each COB-ID goes to the new node; one the drive had off is written off only, so that it does
// not start to act on the frames another master sends to the new number.
TEST_F(SerialNodeChange, RewritesTheCanObjectsAndKeepsWhatTheDriveHadOff)
{
  CController& c = Prepare();
  Drive().ClearRequests();
  EXPECT_TRUE(c.ChangeNodeNumber(kNode));
  std::vector<SWrite> expected{{0x2400, 3, kNode}};
  for (const SCobObject& o : kCobObjects) {
    const uint32_t cobId = o.Base + kNode;
    expected.emplace_back(o.Index, o.SubIndex, int64_t(int32_t(cobId | kCobOff)));
    if (!o.Off)
      expected.emplace_back(o.Index, o.SubIndex, int64_t(cobId));
  }
  EXPECT_EQ(Drive().Writes(), expected);
  for (const SCobObject& o : kCobObjects)
    EXPECT_EQ(Kept(o), New(o)) << Name(o);
  EXPECT_TRUE(Sys.Inner.Messages.empty());
}

// The drive takes the invalid value of an object it had on, then refuses the new one: the
// object is put back as it was, or, when the drive refuses that too, the user is told that it
// is off now. Nothing after it is written, and the change is no success.
TEST_F(SerialNodeChange, AnObjectLeftOffHalfWayIsPutBackOrNamed)
{
  struct SCase
  {
    const char* What;
    bool RestoreRefused;
  };
  for (const SCase& k : {SCase{"put back", false}, SCase{"put back refused", true}}) {
    SCOPED_TRACE(k.What);
    Sys.Inner.Messages.clear();
    CController& c = Prepare();
    const SCobObject& failing = kCobObjects[2];  // 0x1401.1, on
    int writes = 0;
    Drive().OnWrite(failing.Index, failing.SubIndex, [&, k](const std::vector<uint8_t>& data) {
      ++writes;
      if (writes == 2 || (writes == 3 && k.RestoreRefused))
        return SSdoReply::Refused(kAbortNotNow);
      Drive().Store(failing.Index, failing.SubIndex, data);
      return SSdoReply::Accepted();
    });
    Drive().ClearRequests();
    EXPECT_FALSE(c.ChangeNodeNumber(kNode));
    EXPECT_EQ(writes, 3) << "the invalid value, the new one, the old one back";
    EXPECT_EQ(Kept(failing), k.RestoreRefused ? (failing.Base + kNode) | kCobOff : Old(failing));
    for (size_t i = 3; i < std::size(kCobObjects); ++i)
      EXPECT_EQ(Kept(kCobObjects[i]), Old(kCobObjects[i])) << "not written: " << Name(kCobObjects[i]);
    if (k.RestoreRefused) {
      ASSERT_EQ(Sys.Inner.Messages.size(), 1u);
      EXPECT_NE(Sys.Inner.Messages[0].Text.find(Name(failing)), std::string::npos) << Sys.Inner.Messages[0].Text;
    } else {
      EXPECT_TRUE(Sys.Inner.Messages.empty());
    }
  }
}

// Every request of the change refused or never answered in turn: a success means every object
// has its new COB-ID with bit 31 as the drive had it; a failure leaves no object on that the
// drive had off, and none off that it had on, unless the user was told.
TEST_F(SerialNodeChange, FailureSweepKeepsEveryPdoAsTheDriveHadItOrSaysSo)
{
  CController& c = Prepare();
  bool changed = false;
  CFailureSweep sweep(Drive(), &Sys.OnDelay);
  sweep.Reset = [&] {
    StoreOldCobIds();
    Sys.Inner.Messages.clear();
    Drive().ClearRequests();
  };
  sweep.Run = [&](const SSweepCase&) { changed = c.ChangeNodeNumber(kNode); };
  sweep.Check = [&](const SSweepCase& k) {
    if (k.Kind == SSweepCase::Clean) {
      EXPECT_TRUE(changed);
    }
    std::string told;
    for (const auto& m : Sys.Inner.Messages)
      told += m.Text;
    for (const SCobObject& o : kCobObjects) {
      const uint32_t kept = Kept(o);
      if (changed) {
        EXPECT_EQ(kept, New(o)) << Name(o) << ": shown as changed";
        continue;
      }
      EXPECT_TRUE(kept == Old(o) || kept == New(o) || told.find(Name(o)) != std::string::npos)
          << Name(o) << std::hex << " 0x" << kept;
      if ((kept & kCobOff) != (Old(o) & kCobOff)) {
        EXPECT_TRUE(!o.Off && told.find(Name(o)) != std::string::npos) << Name(o) << " switched on or off unsaid";
      }
    }
  };
  sweep.SweepRequests();
}

// The port of a drive that LSS renumbers: the LSS services and the boot-up waits answer as the
// script says, and the scripted drive (which keeps its number on the bus) answers the SDO
// requests to whichever number it has taken. Requests to any other number go unanswered.
class CRenumberingProt final : public CForwardingProt
{
public:
  CRenumberingProt(IProt* inner, int node) : CForwardingProt(inner), Answering(node), BusNode(node) {}

  bool SelectAnswered = true;  // the LSS selection of the drive is answered
  bool NumberAccepted = true;  // the drive accepts the number LSS configures
  bool Renumbers = true;       // and answers at it after its restart
  bool BootupSeen = true;      // the restart's boot-up under the new number arrives
  std::vector<std::string> Lss;
  int Configured = 0;          // the number the drive took, 0: none
  int Answering;               // the number the drive answers at

  // As made: every step answers, the drive at its number.
  void Rescript()
  {
    SelectAnswered = NumberAccepted = Renumbers = BootupSeen = true;
    Lss.clear();
    Configured = 0;
    Answering = BusNode;
  }
  // No drive is left in LSS configuration mode: every selection is followed by "global waiting".
  bool LeftConfiguring() const
  {
    bool selected = false;
    for (const std::string& service : Lss)
      selected = service == "select" || (selected && service != "waiting");
    return selected;
  }

  int32_t NetworkService(int32_t service, int32_t, int32_t, int32_t, int32_t) override
  {
    Lss.push_back(service == 2 ? "select" : service == 0 ? "waiting" : "service " + std::to_string(service));
    return service == 2 && !SelectAnswered ? -1 : 0;
  }
  bool LSSChangeNodeNr(int32_t node) override
  {
    Lss.push_back("node " + std::to_string(node));
    if (NumberAccepted && Renumbers)
      Configured = node;
    return NumberAccepted;
  }
  bool ResetWaitBootup(int32_t node, int32_t, int32_t) override
  {
    // The drive restarts under the number it took, whether or not its boot-up is seen.
    if (Configured != 0)
      Answering = Configured;
    return BootupSeen && node == Answering;
  }
  int32_t Connect(int32_t*, bool) override { return Answering; }
  bool IsConnected(int32_t node) override { return node == Answering; }
  int32_t GetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t* value, uint32_t* abortCode) override
  {
    return node == Answering ? Inner->GetObj(BusNode, index, subIndex, value, abortCode) : -2;
  }
  int32_t GetStrObj(int32_t node, int32_t index, int32_t subIndex, std::string& text, uint32_t* abortCode) override
  {
    return node == Answering ? Inner->GetStrObj(BusNode, index, subIndex, text, abortCode) : -2;
  }
  int32_t SetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t value, int32_t size,
                 uint32_t* abortCode) override
  {
    return node == Answering ? Inner->SetObj(BusNode, index, subIndex, value, size, abortCode) : -2;
  }

private:
  const int BusNode;
};

// The node-number change on CAN: the drive selected by LSS takes the number, restarts its
// communication under it, then gets its COB-IDs and the stored number.
class CanNodeChange : public SerialNodeChange
{
protected:
  static constexpr int kNewNode = kNode + 1;
  CController& PrepareCan()
  {
    CController& c = Prepare();
    Device->ConnectionKind = 0;
    Device->CanRates.clear();
    Port->Answers = nullptr;
    // One for the test: the CANopen object keeps the protocol object it registered with.
    if (!Renumbering)
      Renumbering = std::make_unique<CRenumberingProt>(Link.Prot, kNode);
    Renumbering->Rescript();
    Port->Prot = Renumbering.get();
    Device->Node = kNode;
    return c;
  }
  void TearDown() override
  {
    SerialNodeChange::TearDown();
    Renumbering.reset();
  }
  static uint32_t Renumbered(const SCobObject& o) { return (o.Base + kNewNode) | (o.Off ? kCobOff : 0); }
  std::unique_ptr<CRenumberingProt> Renumbering;
};

// Every SDO request of the change refused or never answered in turn: a success means every
// object has its COB-ID of the new number with bit 31 as the drive had it, and the number is
// stored; a failure leaves no object on that the drive had off, and none off that it had on,
// unless the user was told. The project's number is always the one the drive answers at, and no
// drive stays in LSS configuration mode.
TEST_F(CanNodeChange, FailureSweepKeepsEveryPdoAsTheDriveHadItOrSaysSo)
{
  CController& c = PrepareCan();
  bool changed = false;
  CFailureSweep sweep(Drive(), &Sys.OnDelay);
  sweep.Reset = [&] {
    StoreOldCobIds();
    Sys.Inner.Messages.clear();
    Drive().ClearRequests();
    Device->Node = kNode;
    Renumbering->Rescript();
  };
  sweep.Run = [&](const SSweepCase&) { changed = c.ChangeNodeNumber(kNewNode); };
  sweep.Check = [&](const SSweepCase& k) {
    if (k.Kind == SSweepCase::Clean) {
      EXPECT_TRUE(changed);
    }
    if (changed) {
      EXPECT_EQ(LastWrite(0x2400, 3), kNewNode);
    }
    EXPECT_EQ(Device->Node, Renumbering->Answering);
    EXPECT_FALSE(Renumbering->LeftConfiguring());
    std::string told;
    for (const auto& m : Sys.Inner.Messages)
      told += m.Text;
    for (const SCobObject& o : kCobObjects) {
      const uint32_t kept = Kept(o);
      if (changed) {
        EXPECT_EQ(kept, Renumbered(o)) << Name(o) << ": shown as changed";
        continue;
      }
      EXPECT_TRUE(kept == Old(o) || kept == Renumbered(o) || told.find(Name(o)) != std::string::npos)
          << Name(o) << std::hex << " 0x" << kept;
      if ((kept & kCobOff) != (Old(o) & kCobOff)) {
        EXPECT_TRUE(!o.Off && told.find(Name(o)) != std::string::npos) << Name(o) << " switched on or off unsaid";
      }
    }
  };
  sweep.SweepRequests();
}

// The LSS and restart steps failing in turn. The selection unanswered and the number refused
// write nothing and leave the drive at its number; a drive that never comes back under its new
// number has not changed it: no COB-ID of a number it does not answer at. A lost boot-up of a
// drive that did take the number is still a change. No drive stays in LSS configuration mode.
TEST_F(CanNodeChange, EachLssAndRestartFailureEndsWithTheNumberTheDriveAnswersAt)
{
  struct SCase
  {
    const char* What;
    bool SelectAnswered, NumberAccepted, Renumbers, BootupSeen;
    bool Changed;
  };
  const SCase cases[] = {
    {"selection never answered", false, true, true, true, false},
    {"number refused", true, false, true, true, false},
    {"never back under the new number", true, true, false, false, false},
    {"boot-up lost", true, true, true, false, true},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.What);
    CController& c = PrepareCan();
    Device->Node = kNode;
    Renumbering->SelectAnswered = k.SelectAnswered;
    Renumbering->NumberAccepted = k.NumberAccepted;
    Renumbering->Renumbers = k.Renumbers;
    Renumbering->BootupSeen = k.BootupSeen;
    Drive().ClearRequests();
    EXPECT_EQ(c.ChangeNodeNumber(kNewNode), k.Changed);
    EXPECT_EQ(Device->Node, Renumbering->Answering);
    EXPECT_EQ(Device->Node, k.Changed ? kNewNode : kNode);
    EXPECT_FALSE(Renumbering->LeftConfiguring());
    for (const SCobObject& o : kCobObjects)
      EXPECT_EQ(Kept(o), k.Changed ? Renumbered(o) : Old(o)) << Name(o);
    if (!k.Changed) {
      for (const auto& [index, sub, value] : Drive().Writes())
        ADD_FAILURE() << "written: 0x" << std::hex << index << "." << int(sub) << " = " << value;
    }
  }
}

// The bit-rate change alike: a selection that was never answered leaves no drive in LSS
// configuration mode, and nothing is changed.
TEST_F(CanNodeChange, ABitRateChangeWhoseSelectionIsLostLeavesNoDriveConfiguring)
{
  CController& c = PrepareCan();
  Renumbering->SelectAnswered = false;
  Drive().ClearRequests();
  EXPECT_FALSE(c.ChangeBaudrate(250000, false));
  EXPECT_FALSE(Renumbering->LeftConfiguring());
  EXPECT_TRUE(Drive().Writes().empty());
}

TEST_F(NodeAndRate, ObjectLogPausesNest)
{
  Device->ConnectionKind = 2;
  Device->CanRates = {500000};
  Port->Answers = [](int) { return false; };
  CController& c = MakeController();
  Drive().OnWrite(0x2400, 3, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  CANopen->LogSwitches.clear();
  c.SetObjectLogging(false);  // a procedure's pause around the change
  EXPECT_TRUE(c.ChangeNodeNumber(kNode));
  EXPECT_EQ(CANopen->LogSwitches, std::vector<bool>{false}) << "the change's own pause ends inside the outer one";
  c.SetObjectLogging(true);
  EXPECT_EQ(CANopen->LogSwitches, (std::vector<bool>{false, true}));
  c.SetObjectLogging(true);  // an unmatched "on" only switches on
  EXPECT_EQ(CANopen->LogSwitches.back(), true);
}

TEST_F(NodeAndRate, ARefusedCobIdWriteIsNoSuccess)
{
  Device->ConnectionKind = 2;
  Device->CanRates = {500000};
  Port->Answers = [](int) { return false; };
  CController& c = MakeController();
  Drive().OnWrite(0x2400, 3, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  Drive().OnWrite(0x1801, 1, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortNotNow); });
  Drive().ClearRequests();
  EXPECT_FALSE(c.ChangeNodeNumber(kNode));
  // The sequence ends at the refused object; nothing after it is written.
  const auto writes = Drive().Writes();
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(std::get<0>(writes.back()), 0x1801);
}

TEST_F(NodeAndRate, SerialBitRateByItsPositionInTheProtocolsList)
{
  Device->ConnectionKind = 1;
  CController& c = MakeController();
  std::vector<int32_t> rates;
  Link.Prot->GetSupportedBaudrates(rates);
  ASSERT_GE(rates.size(), 3u);
  Drive().OnWrite(0x2400, 2, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  Drive().ClearRequests();
  EXPECT_FALSE(c.ChangeBaudrate(12345, false));
  EXPECT_TRUE(Drive().Writes().empty());
  EXPECT_TRUE(Port->Rates.empty());
  EXPECT_TRUE(c.ChangeBaudrate(rates[2], false));
  EXPECT_EQ(Drive().Writes(), (std::vector<SWrite>{{0x2400, 2, 2}}));
  EXPECT_EQ(Port->Rates, std::vector<int32_t>{rates[2]});
}

TEST_F(NodeAndRate, CheckOnlineFollowsThePort)
{
  CController& c = MakeController();
  Port->Answers = [](int) { return false; };
  EXPECT_FALSE(c.CheckOnline(false));
  EXPECT_FALSE(Device->Online);
  EXPECT_EQ(Port->Asked.back(), std::make_pair(kNode, false));
  Port->Answers = nullptr;
  EXPECT_TRUE(c.CheckOnline(true));
  EXPECT_TRUE(Device->Online);
}

TEST_F(NodeAndRate, CanChangesOnlyTheSelectedDrive)
{
  CController& c = MakeController();
  EXPECT_TRUE(c.ChangeBaudrate(250000, false));
  Device->Serial = kSerial + 1;  // no such drive on the bus
  Drive().ClearRequests();
  EXPECT_FALSE(c.ChangeNodeNumber(7));
  EXPECT_FALSE(c.ChangeBaudrate(125000, false));
  EXPECT_EQ(Device->Node, kNode);
  EXPECT_TRUE(Drive().Writes().empty());
}

// A number no drive can have (from a settings file, an old project) is refused before anything
// is sent: the drive's byte and the bus would keep only its low bits.
TEST_F(NodeAndRate, NodeNumbersNoDriveCanHaveAreRefused)
{
  struct SCase {
    int Kind;  // connection kind: 0 CAN
    int Node;
  };
  const SCase cases[] = {{2, 0}, {2, 128}, {2, 255}, {2, 383}, {2, 99999}, {2, -1},
                         {0, 0}, {0, 128}, {0, 383}, {0, 511}};
  for (const SCase& c : cases) {
    Device->ConnectionKind = c.Kind;
    Device->CanRates = {500000};
    Port->Answers = [](int) { return false; };
    CController& controller = MakeController();
    Drive().OnWrite(0x2400, 3, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    Drive().ClearRequests();
    EXPECT_FALSE(controller.ChangeNodeNumber(c.Node)) << c.Kind << " " << c.Node;
    EXPECT_TRUE(Drive().Writes().empty()) << c.Kind << " " << c.Node;
    EXPECT_EQ(Device->Node, kNode) << c.Kind << " " << c.Node;
  }
}

TEST_F(NodeAndRate, CanNodeUnconfiguredByLss)
{
  CController& c = MakeController();
  Drive().ClearRequests();
  const bool ok = c.ChangeNodeNumber(255);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Device->Node, 255);
  for (const SWrite& w : Drive().Writes())
    EXPECT_NE(std::get<0>(w) & 0xFF00, 0x1400) << "no COB-ID writes";
}

// The drive keeps a changed setting only after a store: a setting written while the change
// tracking is on marks the device modified; commands to the drive and program memory do not.
using ChangeTracking = ControllerOnScriptedDrive;

TEST_F(ChangeTracking, SettingsMarkTheDriveCommandsDoNot)
{
  MakeController();
  IObjDictn* dictn = CANopen->GetObjDictn();
  struct SCase
  {
    uint16_t Index;
    uint8_t SubIndex;
    int Size;
    int64_t Value;
    bool Marks;
  };
  const SCase cases[] = {
    {0x2348, 1, 1, 33, true},       // a controller gain
    {0x6040, 0, 2, 0x06, false},    // controlword
    {0x607A, 0, 4, 1000, false},    // target position
    {0x60FF, 0, 4, 50, false},      // target velocity
    {0x3002, 0, 1, 0, false},       // program memory: kept by its own object
    {0x2311, 4, 2, 0xFFFE, false},  // digital output command
    {0x2390, 2, 1, 1, false},       // STO reset
    {0x2310, 15, 1, 0x0F, true},    // enabled inputs: a setting beside the commands
  };
  for (const SCase& c : cases) {
    Device->Modified = false;
    ASSERT_NO_THROW(dictn->SetObject(c.Index, c.SubIndex, c.Size, c.Value)) << std::hex << c.Index;
    EXPECT_EQ(Device->Modified, c.Marks) << std::hex << c.Index;
  }

  // A procedure's writes with the tracking off (nested pauses) change nothing.
  Device->Modified = false;
  Controller->SetObjectLogging(false);
  Controller->SetObjectLogging(false);
  dictn->SetObject(0x2348, 1, 1, 34);
  Controller->SetObjectLogging(true);
  dictn->SetObject(0x2348, 1, 1, 35);
  EXPECT_FALSE(Device->Modified);
  Controller->SetObjectLogging(true);
  dictn->SetObject(0x2348, 1, 1, 36);
  EXPECT_TRUE(Device->Modified);

  // A locked flag (a wizard's run) stays as it is.
  Device->Modified = false;
  Device->LockModified(true);
  dictn->SetObject(0x2348, 1, 1, 37);
  Device->LockModified(false);
  EXPECT_FALSE(Device->Modified);
}

TEST_F(ChangeTracking, AWriteOfAnotherThreadMarksOnTheMainThread)
{
  MakeController();
  IObjDictn* dictn = CANopen->GetObjDictn();
  std::thread([dictn] { dictn->SetObject(0x2348, 1, 1, 41); }).join();
  EXPECT_FALSE(Device->Modified) << "not on the writing thread";
  Sys.Inner.RunQueued();
  EXPECT_TRUE(Device->Modified);

  // The controller goes before its queued mark: the mark is dropped.
  Device->Modified = false;
  std::thread([dictn] { dictn->SetObject(0x2348, 1, 1, 42); }).join();
  Controller.reset();
  Sys.Inner.RunQueued();
  EXPECT_FALSE(Device->Modified);
}

}  // namespace
}  // namespace ctrltest
