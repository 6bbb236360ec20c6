/*
 * Gives each test a drive controller that works without hardware. SetUp makes the databases, loads
 * the settings and builds the dictionary on the chain of Device, Port and Prot, then hands plain
 * pointers to Controller, which groups take both as IVX and as ICfgDeviceAccess. Tests steer the
 * controller by writing its public fields, and can follow changes as notifications that
 * RecordEvent stores in an SCallLog. Controller owns none of the objects it points to, so groups
 * must be made after SetUp and be gone before TearDown.
 */
#pragma once
// A drive for the configuration model: a controller behind IVX and ICfgDeviceAccess over a real
// object dictionary (a small description, the in-memory drive at the protocol boundary), the
// settings tree read from a real DriveSettings.xml, the shipped catalogue and a user product
// file made on a fresh folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "CCfgDrive.h"
#include "DeviceStub.h"
#include "CCfgLimits.h"
#include "CCfgOperation.h"
#include "CCfgOptional.h"
#include "CCfgSystem.h"
#include "CCfgTuning.h"
#include "CDeviceSettings.h"
#include "CFactorGroup.h"
#include "CObjDictn.h"
#include "CPDOMapping.h"
#include "FakeDrive.h"
#include "ICANopen.h"
#include "ICfgDeviceAccess.h"
#include "IVX.h"
#include "VXStub.h"
#include "TDriveSystemsDB.h"
#include "TestSys.h"
#include "UserDatabase.h"
#include "XddFixture.h"

namespace cfg_test {

namespace fs = std::filesystem;

// Port types of IPort::GetType.
enum { kPortCan = 0, kPortRs232 = 1, kPortUsb = 2 };

// A port that is always open and connected and keeps no history. A test can change Type to play
// RS232 or USB instead of CAN; Prot is borrowed and must outlive the port.
class CTestPort final : public IPort
{
public:
  explicit CTestPort(IProt* prot) : Prot(prot) {}
  bool Open() override { return true; }
  void Close() override {}
  bool IsOpen() override { return true; }
  IProt* GetProtocol() override { return Prot; }
  std::string GetDisplayText() override { return "port"; }
  int32_t GetType() override { return Type; }
  void SetBaudrate(int32_t) override {}
  bool IsConnected(int32_t, bool) override { return true; }
  void PushHistory(const protocol::SHistoryRecord&) override {}
  bool GetHistoryRecord(uint32_t, const protocol::SHistoryRecord**) override { return false; }
  void ClearHistory() override {}
  int32_t GetHistoryCount(std::string&) override { return 0; }

  IProt* Prot;
  int Type = kPortCan;
};

class CTestDevice final : public CDeviceStub
{
public:
  explicit CTestDevice(IPort* port) : CDeviceStub(port)
  {
    // The PDO identifiers in DriveObjects add the same 5 as a literal, so a different node number
    // has to be changed in both places.
    Node = 5;
    Online = false;
  }
};

// The CANopen services that the items reach: PDO mapping and factor group.
class CTestCANopen final : public ICANopen
{
public:
  // Dictn is borrowed, and Mapping and Factors are built on the same dictionary, so this object is
  // created after it and destroyed before it.
  explicit CTestCANopen(CObjDictn* dictn) : Dictn(dictn), Mapping(dictn), Factors(dictn) {}
  IObjDictn* GetObjDictn() override { return Dictn; }
  IDeviceControl* GetDeviceControl() override { return nullptr; }
  INMT* GetNMT() override { return nullptr; }
  CPDOMapping* GetPDOMapping() override { return &Mapping; }
  CFactorGroup* GetFactorGroup() override { return &Factors; }
  CTerminal* GetTerminal() override { return nullptr; }
  void ShowObjectBrowser() override {}
  void ShowTerminal() override {}
  void SetActive(bool) override {}
  bool IsActive() override { return true; }
  void UpdateStatusword() override {}
  void RegisterWindows() override {}
  void UnregisterWindows() override {}
  void SetObjectLogging(bool) override {}
  bool LoadConfigurationFile() override { return false; }
  std::string GetFirmwareVersion(const std::string&) override { return {}; }
  CObjDictn* GetCObjDictn() override { return Dictn; }
  CDeviceControl* GetCDeviceControl() override { return nullptr; }

  CObjDictn* Dictn;
  CPDOMapping Mapping;
  CFactorGroup Factors;
};

// The controller as the groups see it.
class CTestController final : public CVXStub, public ICfgDeviceAccess
{
public:
  using CVXStub::GetParameterLimits;
  // IVX
  void Register(TNotifyCallback callback, void* context) override { Observers.Register(callback, context); }
  void Unregister(TNotifyCallback callback, void* context) override { Observers.Unregister(callback, context); }
  bool IsConfigModified() override { return ConfigModified; }
  void SetConfigModified(bool modified) override
  {
    // Stored before the notification, so an observer that calls IsConfigModified sees the new
    // value. Observers are told on each call, even when the flag does not change: setting true
    // twice sends eNotifyCfgModified twice.
    ConfigModified = modified;
    Observers.Notify(eNotifyCfgModified);
  }
  void NotifyRefresh() override { Observers.Notify(eNotifyCfgRefresh); }
  std::vector<SConnector> GetConnectors(int request) override { return BuildConnectorList(request, Facts); }
  bool HasEncoderConnector() override { return Facts.HasEncoderConnector; }
  int GetDigitalInputCount() override { return Facts.DigitalInputs; }
  int GetDigitalOutputCount() override { return Facts.DigitalOutputs; }
  int GetAnalogInputCount() override { return Facts.AnalogInputs; }
  SObjEntry* GetObject(const SObjRef& ref) override { return Dictn->GetOrAddObject(ref); }
  void SetModelKey(int) override {}
  void ExecuteHostAction(int) override {}

  // ICfgDeviceAccess
  IDevice* GetDevice() override { return Device; }
  CDeviceSettings* GetDeviceSettings() override { return Settings; }
  ICANopen* GetCANopen() override { return CANopen; }
  IObjDictn* GetObjDictn() override { return Dictn; }
  SObjEntry* GetParameterObject(int parameter) override
  {
    // Two steps: the parameter number gives an object reference in Parameters, and the dictionary
    // gives the entry for it. A number that the test has not entered gives null, which
    // GetParameterLimits turns into false.
    const auto it = Parameters.find(parameter);
    return it == Parameters.end() ? nullptr : Dictn->GetOrAddObject(it->second);
  }
  bool GetParameterLimits(int parameter, SDriveParameterInfo& info) override
  {
    SObjEntry* entry = GetParameterObject(parameter);
    if (!entry)
      return false;
    info.Minimum = entry->LowLimit;
    info.Maximum = entry->HighLimit;
    info.Default = entry->DefaultValue;
    return true;
  }
  bool IsHomingMethodSupported(int method) override { return Supported.count(method) != 0; }
  bool GetMotorSupplyVoltage(unsigned& millivolts) override
  {
    // Consumes one reading per call. With {24000, 23500} the calls give 24000, then 23500, then
    // false with millivolts unchanged, and SupplyReads ends at 2 because a failed read is not
    // counted.
    if (SupplyReadings.empty())
      return false;
    millivolts = SupplyReadings.front();
    SupplyReadings.erase(SupplyReadings.begin());
    ++SupplyReads;
    return true;
  }
  std::string GetOperatingModeName(int mode) override
  {
    static const std::map<int, std::string> names = {
      {1, "Profile Position Mode"}, {2, "Profile Velocity Mode"}, {4, "Homing Mode"},
      {6, "Cyclic Synch Position Mode"}, {7, "Cyclic Synch Velocity Mode"}, {8, "Cyclic Synch Torque Mode"},
      {9, "Voltage Mode"}, {10, "Analog Position Control"}, {11, "Analog Velocity Control"},
      {12, "Analog Torque Control"}};
    const auto it = names.find(mode);
    return it == names.end() ? std::string() : it->second;
  }

  size_t ObserverCount() const { return Observers.Count(); }

  // Derives from CNotifier to reach m_observers, so a test can compare ObserverCount before and
  // after a group's life and see whether it unregistered.
  struct CCountingNotifier : CNotifier {
    size_t Count() const { return m_observers.size(); }
  };
  CCountingNotifier Observers;
  SConnectorFacts Facts{true, 4, 3, 2, 2};
  bool ConfigModified = false;
  // Borrowed, and null until the last lines of SetUp fill them; GetObject cannot be called before
  // that.
  IDevice* Device = nullptr;
  CDeviceSettings* Settings = nullptr;
  ICANopen* CANopen = nullptr;
  CObjDictn* Dictn = nullptr;
  std::map<int, SObjRef> Parameters;
  // Readings of the motor supply in mV, taken in order; none left: the read fails.
  std::vector<unsigned> SupplyReadings;
  int SupplyReads = 0;
  // The homing methods of the VX5 family.
  std::set<int> Supported = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 17, 18, 19,
                             20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 33, 34, 37, -1, -2, -3, -4};
};

// Records what a group is asked, in order.
struct SCallLog {
  std::vector<std::string> Calls;
  // Notifications as plain ints, so a test can compare the whole sequence with a vector of
  // numbers, order and repeats included.
  std::vector<int> Events;
};

// Registered as callback with the log's address as context. The cast is not checked at run time,
// so the context must be an SCallLog, and the log must live until Unregister is called with the
// same pair.
inline void RecordEvent(void* context, eNotify event)
{
  static_cast<SCallLog*>(context)->Events.push_back(event);
}

// The base groups with the operations that the controller family adds left empty.
class CTestDrive final : public CCfgDrive
{
public:
  using CCfgDrive::CCfgDrive;
  // Does nothing, so the working copy keeps its edits after this call; going back to the stored
  // values can't be tested through these classes.
  void DiscardChanges() override {}
};

class CTestSystem final : public CCfgSystem
{
public:
  using CCfgSystem::CCfgSystem;
  void DiscardChanges() override {}
};

class CTestLimits final : public CCfgLimits
{
public:
  using CCfgLimits::CCfgLimits;
  void DiscardChanges() override {}
};

class CTestOperation final : public CCfgOperation
{
public:
  using CCfgOperation::CCfgOperation;
  void DiscardChanges() override {}
};

class CTestTuning final : public CCfgTuning
{
public:
  using CCfgTuning::CCfgTuning;
  void DiscardChanges() override {}
};

class CTestOptional final : public CCfgOptional
{
public:
  using CCfgOptional::CCfgOptional;
  void DiscardChanges() override {}
};

// The objects of the description the tests load, beyond the PDOs.
inline std::vector<SXddObj> DriveObjects()
{
  // 0x2325 is described with gaps: sub-index 0 reports 4, yet only 3 and 4 follow, and of these
  // only 4 carries limits, 100 to 6000. Code that counts from 1 to the highest sub-index meets
  // missing entries here.
  std::vector<SXddObj> objects = {
    {0x1000, "Device type", 0x07, "ro", "", "", {}, ""},
    {0x2341, "Target voltage", 0x03, "rw", "", "", {}, ""},
    {0x6040, "Controlword", 0x06, "rww", "", "", {}, ""},
    {0x6041, "Statusword", 0x06, "ro", "", "", {}, ""},
    {0x6060, "Modes of operation", 0x02, "rww", "", "", {}, ""},
    {0x6061, "Modes of operation display", 0x02, "ro", "", "", {}, ""},
    {0x6064, "Position actual value", 0x04, "ro", "", "", {}, ""},
    {0x606C, "Velocity actual value", 0x04, "ro", "", "", {}, ""},
    {0x607A, "Target position", 0x04, "rww", "", "", {}, ""},
    {0x6081, "Profile velocity", 0x07, "rww", "", "", {}, ""},
    {0x6083, "Profile acceleration", 0x07, "rw", "", "", {}, ""},
    {0x6084, "Profile deceleration", 0x07, "rw", "", "", {}, ""},
    {0x60FF, "Target velocity", 0x04, "rww", "", "", {}, ""},
    {0x60E0, "Positive torque limit value", 0x06, "rw", "", "", {}, "defaultValue=\"3000\""},
    {0x6080, "Max motor speed", 0x07, "rw", "", "", {}, "defaultValue=\"3000\""},
    {0x607C, "Home offset", 0x04, "rw", "", "", {}, ""},
    {0x2350, "Homing torque limit", 0x06, "rw", "", "", {}, "defaultValue=\"500\""},
    {0x2325, "Over-voltage", 0x05, "rw", "", "", {{0, "Highest sub-index", 0x05, "ro", "4"},
                                                  {3, "Max over-voltage threshold", 0x06, "ro", ""},
                                                  {4, "Over-voltage threshold", 0x06, "rw", "", "", "lowLimit=\"100\" highLimit=\"6000\""}}, ""},
  };
  SXddObj homing{0x6099, "Homing speeds", 0x05, "rw", "", "", {}, ""};
  homing.Subs = {{0, "Highest sub-index", 0x05, "ro", "2"},
                 {1, "Speed during search for switch", 0x07, "rw", "", "", "defaultValue=\"1000\""},
                 {2, "Speed during search for zero", 0x07, "rw", "", "", "defaultValue=\"1234\""}};
  objects.push_back(homing);
  SXddObj block{0x2324, "Block detection", 0x05, "rw", "", "", {}, ""};
  block.Subs = {{0, "Highest sub-index", 0x05, "ro", "2"},
                {1, "Block detection current", 0x06, "rw", ""},
                {2, "Block detection delay", 0x06, "rw", "", "", "defaultValue=\"200\""}};
  objects.push_back(block);
  SXddObj resolution{0x608F, "Position encoder resolution", 0x05, "rw", "", "", {}, ""};
  // 4096 increments over 1 revolution make 4096 per turn; the velocity resolution below uses 2000
  // to 1, so taking one record for the other changes the result.
  resolution.Subs = {{0, "Highest sub-index", 0x05, "ro", "2"},
                     {1, "Encoder increments", 0x07, "rw", "4096"},
                     {2, "Motor revolutions", 0x07, "rw", "1"}};
  objects.push_back(resolution);
  SXddObj velocity{0x6090, "Velocity encoder resolution", 0x05, "rw", "", "", {}, ""};
  velocity.Subs = {{0, "Highest sub-index", 0x05, "ro", "2"},
                   {1, "Encoder increments per second", 0x07, "rw", "2000"},
                   {2, "Motor revolutions per second", 0x07, "rw", "1"}};
  objects.push_back(velocity);
  SXddObj limits{0x607D, "Software position limit", 0x05, "rw", "", "", {}, ""};
  limits.Subs = {{0, "Highest sub-index", 0x05, "ro", "2"},
                 {1, "Min position limit", 0x04, "rw", "", "", "lowLimit=\"-1000\" highLimit=\"1000\" defaultValue=\"-500\""},
                 {2, "Max position limit", 0x04, "rw", "", "", ""}};
  objects.push_back(limits);
  // Four receive and four transmit PDOs at the CANopen default identifiers for node 5: n = 0 gives
  // 0x205 and 0x185, n = 3 gives 0x505 and 0x485. The records lie at 0x1400 and 0x1600 plus n, and
  // at 0x1800 and 0x1A00 plus n.
  for (int n = 0; n < 4; ++n) {
    for (const auto& o : PdoObjects(0x1400 + n, 0x1600 + n, 0x200 + 0x100 * n + 5, 0, {}))
      objects.push_back(o);
    for (const auto& o : PdoObjects(0x1800 + n, 0x1A00 + n, 0x180 + 0x100 * n + 5, 0, {}))
      objects.push_back(o);
  }
  return objects;
}

inline std::string ShippedCatalogue()
{
  return std::string(KS_DIST_DIR) + "/share/Database/DriveSystems.db";
}

class CCfgFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // One folder per test name, for example cfg-SensorOptimisationStateAndHint under HOME, which
    // must be set in the environment.
    Folder = fs::path(std::getenv("HOME")) / ("cfg-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(Folder);
    UserFile = (Folder / "Database" / "DriveSystemsUser.db").string();
    std::string error;
    // A fatal failure here skips the test body, but TearDown still runs and then finds some of the
    // pointers null.
    ASSERT_TRUE(products::CreateUserDatabase(UserFile, error)) << error;
    Database = std::make_unique<TDriveSystemsDB>(ShippedCatalogue(), UserFile);
    Database->SetLanguage("DE");

    ASSERT_TRUE(Settings.LoadFromFile(KS_TEST_DATA_DIR "/drive/DriveSettings.xml")) << Settings.GetLastFileError();
    // The order counts: CANopen takes the dictionary's address, and the list walked below is
    // filled by LoadDescription.
    Dictn = std::make_unique<CObjDictn>(&Device, &Sys);
    CANopen = std::make_unique<CTestCANopen>(Dictn.get());
    ASSERT_TRUE(Dictn->LoadDescription(Dir.WriteXdd("drive.xdd", DriveObjects())));
    // Tells the simulated drive the size of each described object; an object that a test adds
    // later gets no RequiredSize here.
    for (const SObjEntry* e : Dictn->GetObjects())
      Prot.Obj(e->Index, e->SubIndex).RequiredSize = e->Size;

    Controller.Device = &Device;
    Controller.Settings = &Settings;
    Controller.CANopen = CANopen.get();
    Controller.Dictn = Dictn.get();
  }
  void TearDown() override
  {
    // CANopen goes first because it points to Dictn, and the database is released before its user
    // file is deleted with the folder. The pointers in Controller dangle from here on, so no group
    // may still be alive.
    CANopen.reset();
    Dictn.reset();
    Database.reset();
    fs::remove_all(Folder);
  }

  // A motor in the device settings (and so in every group made afterwards).
  void SetStoredMotor(const std::string& name, int type)
  {
    // The name doubles as catalogue number, and everything but the type keeps the default of
    // SMotor, so a test that needs pole pairs sets them itself.
    SMotor motor;
    motor.Name = name;
    motor.CatalogNumber = name;
    motor.Data.Type = type;
    Settings.GetDriveData()->SetMotor(motor);
  }

  // Declaration order matters: Port takes the address of Prot and Device that of Port, and members
  // are built from top to bottom.
  CTestSys Sys;
  CFakeProt Prot;
  CTestPort Port{&Prot};
  CTestDevice Device{&Port};
  CTempDir Dir;
  fs::path Folder;
  std::string UserFile;
  std::unique_ptr<TDriveSystemsDB> Database;
  CDeviceSettings Settings;
  std::unique_ptr<CObjDictn> Dictn;
  std::unique_ptr<CTestCANopen> CANopen;
  CTestController Controller;
};

}  // namespace cfg_test
