#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "ControllerPageStub.h"
#include "ExplorerFixture.h"
#include "StringTable.h"
#include "TempDir.h"

namespace {

protocol::SNode Found(int node, uint32_t serial, const std::string& name = "VX5-CO")
{
  return protocol::SNode{node, serial, name, "1.0", "A", 0};
}

std::vector<std::string> DriveNames(const CNodeExplorer& ex)
{
  std::vector<std::string> names;
  for (CDevice* d : ex.GetDevices())
    names.push_back(d->GetDriveName());
  return names;
}

TEST(Explorer, AddDeviceNamesDrivesAndReusesPortsAndDrives)
{
  CTestExplorer ex;
  CNodePort can1("CAN1-0");
  can1.SetBaudrate(500000);
  auto n1 = Found(1, 11), n2 = Found(2, 12);
  CDevice* d1 = ex.AddDevice(&can1, n1);
  CDevice* d2 = ex.AddDevice(&can1, n2);
  EXPECT_EQ(ex.GetPorts().size(), 1U);
  EXPECT_EQ(DriveNames(ex), (std::vector<std::string>{"Antrieb 1", "Antrieb 2"}));
  d1->SetDriveName("Achse X");
  auto n3 = Found(3, 13);
  ex.AddDevice(&can1, n3);
  EXPECT_EQ(DriveNames(ex).back(), "Antrieb 1");

  // The same drive found through another port is updated where it is.
  CNodePort can2("CAN2-0");
  auto again = Found(9, 12);
  EXPECT_EQ(ex.AddDevice(&can2, again), d2);
  EXPECT_EQ(d2->GetNodeNumber(), 9);
  EXPECT_EQ(ex.GetPorts().size(), 1U);
  EXPECT_TRUE(ex.HasDevice(Found(0, 12, "other")));

  // A port already in the tree takes the new bit rate.
  CNodePort faster("CAN1-0");
  faster.SetBaudrate(1000000);
  auto n4 = Found(4, 14);
  ex.AddDevice(&faster, n4);
  EXPECT_EQ(ex.GetPorts().size(), 1U);
  EXPECT_EQ(ex.GetPorts()[0]->GetBaudrate(), 1000000);
}

TEST(Explorer, UpdateDeviceMovesAndReplaces)
{
  CTestExplorer ex;
  CNodePort can1("CAN1-0"), can2("CAN2-0");
  auto a = Found(1, 11), b = Found(2, 12);
  CDevice* da = ex.AddDevice(&can1, a);
  ex.AddDevice(&can1, b);
  ex.LoadDevicePlugins(da);

  // Moving one of two drives keeps the old port.
  auto moved = Found(5, 11);
  EXPECT_EQ(ex.UpdateDevice(da, &can2, moved), da);
  EXPECT_EQ(ex.GetPorts().size(), 2U);
  EXPECT_EQ(da->GetPortNode(), ex.GetPorts()[1]);
  EXPECT_EQ(da->GetNodeNumber(), 5);
  EXPECT_EQ(ex.Log.Calls, (std::vector<std::string>{"unload Antrieb 1"}));

  // Another serial number on a new port: the old port (now empty) goes, the new drive keeps the name.
  ex.LoadDevicePlugins(da);
  CNodePort can3("CAN3-0");
  auto other = Found(6, 99);
  CDevice* replaced = ex.UpdateDevice(da, &can3, other);
  EXPECT_EQ(replaced->GetSerialNumber(), 99U);
  EXPECT_EQ(replaced->GetDriveName(), "Antrieb 1");
  EXPECT_EQ(ex.GetDevices().size(), 2U);
  EXPECT_EQ(ex.GetPorts().size(), 2U);
  EXPECT_EQ(ex.GetDevicePlugin(replaced), nullptr);
}

// A replacement drive whose settings transfer takes the project drive's node number over; its
// page notes the numbers it is asked to set.
class CNodeNumberPage final : public CControllerPageStub
{
public:
  bool ApplyDriveConfiguration() override { return true; }
  bool ImportDriveSettings(const std::string&) override { return true; }
  bool ChangeNodeNumber(int32_t node) override
  {
    Asked.push_back(node);
    return true;
  }
  std::vector<int32_t> Asked;
};

class CNodeNumberPlugin final : public IDevicePlugin
{
public:
  CNodeNumberPlugin(CDevice* device, CNodeNumberPage& page) : IDevicePlugin(device), Page(page) {}
  void Activate(bool) override {}
  void Save() override {}
  void DisableEvents(bool) override {}
  void* GetControllerComponent() override { return &Page; }
  void* GetCANopenComponent() override { return nullptr; }
  CNodeNumberPage& Page;
};

class CNodeNumberExplorer final : public CTestExplorer
{
public:
  void Plug(CDevice* device, CNodeNumberPage& page)
  {
    DevicePlugins[device] = std::make_unique<CNodeNumberPlugin>(device, page);
  }
};

TEST(Explorer, AReplacementTakesOverOnlyANodeNumberADriveCanHave)
{
  struct SCase {
    int32_t projectNode;
    std::vector<int32_t> asked;
    int32_t result;
  } cases[] = {{5, {5}, 0}, {127, {127}, 0}, {255, {}, 3}, {0, {}, 3}, {383, {}, 3}};
  for (const SCase& c : cases) {
    CNodeNumberExplorer ex;
    CNodePort can("CAN1-0");
    auto found = Found(9, 21);
    CDevice* drive = ex.AddDevice(&can, found);
    drive->SetDriveName("A1");
    drive->SetProjectFolder("/tmp/ks-project/");
    CNodeNumberPage page;
    ex.Plug(drive, page);
    int32_t result = -1;
    EXPECT_TRUE(ex.TransferProjectSettings(drive, c.projectNode, &result)) << c.projectNode;
    EXPECT_EQ(page.Asked, c.asked) << c.projectNode;
    EXPECT_EQ(result, c.result) << c.projectNode;
    ex.UnloadDevicePlugins(drive);
  }
}

TEST(Explorer, RemoveClearActivateAndSave)
{
  CTestExplorer ex;
  CNodePort can1("CAN1-0");
  auto a = Found(1, 11), b = Found(2, 12);
  CDevice* da = ex.AddDevice(&can1, a);
  CDevice* db = ex.AddDevice(&can1, b);
  ex.LoadDevicePlugins(da);
  ex.LoadDevicePlugins(db);

  ex.SetActiveDevice(da);
  EXPECT_TRUE(da->IsActive());
  EXPECT_FALSE(da->IsOnline());  // its port has no protocol object
  ex.SetActiveDevice(nullptr);
  EXPECT_TRUE(da->IsActive());
  EXPECT_EQ(ex.Log.Calls, (std::vector<std::string>{"activate Antrieb 1", "deactivate Antrieb 1"}));

  ex.Log.Calls.clear();
  db->SetModified(true);
  EXPECT_FALSE(ex.HasUnsavedChanges());  // offline
  ex.SaveModifiedDevices();
  ex.SaveDevice(11);
  EXPECT_EQ(ex.Log.Calls, (std::vector<std::string>{"save Antrieb 2", "save Antrieb 1"}));

  ex.Log.Calls.clear();
  ex.RemoveDevice(db);
  EXPECT_EQ(ex.Log.Calls, (std::vector<std::string>{"unload Antrieb 2"}));
  ex.RemoveDevice(da);
  EXPECT_EQ(ex.GetPorts().size(), 1U);  // empty ports stay

  std::vector<int> events;
  ex.Register([](void* ctx, eNotify e) { static_cast<std::vector<int>*>(ctx)->push_back(e); }, &events);
  ex.Clear();
  EXPECT_EQ(events, (std::vector<int>{eNotifyTreeCleared}));
  EXPECT_EQ(ex.GetChildCount(), 0U);
}

TEST(Explorer, NoDriveGoesWhileAWaitForADriveRuns)
{
  // An operation waits for a drive (a nested loop of its page): removing, replacing or clearing
  // is refused and changes nothing; afterwards it works again.
  CTestExplorer ex;
  CNodePort can1("CAN1-0"), can2("CAN2-0");
  auto a = Found(1, 11), b = Found(2, 12);
  CDevice* da = ex.AddDevice(&can1, a);
  ex.AddDevice(&can1, b);
  ex.LoadDevicePlugins(da);
  CNodePort* port = da->GetPortNode();
  OnMain([&] {
    const CWaitScope wait;
    auto replacement = Found(1, 99);
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"remove", [&] { ex.RemoveDevice(da); }},
      {"replace", [&] { ex.UpdateDevice(da, &can2, replacement); }},
      {"clear", [&] { ex.Clear(); }},
    };
    for (const auto& [name, call] : cases) {
      SCOPED_TRACE(name);
      EXPECT_THROW(call(), std::runtime_error);
      EXPECT_EQ(ex.GetDevices().size(), 2U);
      EXPECT_EQ(da->GetPortNode(), port);
      EXPECT_TRUE(ex.Log.Calls.empty());
    }
  });
  OnMain([&] { ex.RemoveDevice(da); });
  EXPECT_EQ(ex.Log.Calls, (std::vector<std::string>{"unload Antrieb 1"}));
  EXPECT_EQ(ex.GetDevices().size(), 1U);
}

TEST(Explorer, ProjectTreeReadsPortsAndDrives)
{
  CTestExplorer ex;
  CNode* port = ex.GetOrAddChild("CAN1-0", 0);
  ASSERT_NE(dynamic_cast<CNodePort*>(port), nullptr);
  ASSERT_NE(dynamic_cast<CDevice*>(port->GetOrAddChild("VX5-CO", 0)), nullptr);
  EXPECT_EQ(ex.GetDevices().size(), 1U);
}

// A project file of many drives of one type: each drive is found by its name and serial number
// once its serial number is read (the kind its port finds it by changes as the file is read),
// and the port's drives end in node-number order whatever the file's order.
TEST(Explorer, AProjectFileOfManyDrivesOfOneTypeReadsBackWhole)
{
  CTempDir tmp;
  const std::string file = (tmp.Path / "DriveList.xml").string();
  {
    CTestExplorer ex;
    CNodePort can("CAN1-0");
    for (int i = 0; i < 100; ++i) {
      auto found = Found(1 + i % 127, 1000 + static_cast<uint32_t>(i));
      ex.AddDevice(&can, found);
    }
    // Written in reverse node order: the read sorts once, at the end.
    std::vector<CDevice*> devices = ex.GetDevices();
    for (size_t i = 0; i < devices.size(); ++i)
      devices[i]->SetNodeNumber(static_cast<int32_t>(100 - i));
    ASSERT_TRUE(ex.SaveToFile(file));
  }
  CTestExplorer ex;
  ASSERT_TRUE(ex.LoadFromFile(file)) << ex.GetLastFileError();
  const std::vector<CDevice*> devices = ex.GetDevices();
  ASSERT_EQ(devices.size(), 100U);
  for (size_t i = 0; i < devices.size(); ++i) {
    EXPECT_EQ(devices[i]->GetNodeNumber(), static_cast<int32_t>(i + 1));
    EXPECT_EQ(devices[i]->GetSerialNumber(), 1099U - i);
  }
  CNodePort can("CAN1-0");
  auto again = Found(7, 1050);
  EXPECT_EQ(ex.AddDevice(&can, again)->GetSerialNumber(), 1050U);
  EXPECT_EQ(ex.GetDevices().size(), 100U);  // found, not added twice
  OnMain([&] { ex.Clear(); });
  EXPECT_TRUE(ex.GetDevices().empty());
  EXPECT_EQ(ex.GetChildCount(), 0U);
}

// After a project file was read, the drives whose node number no drive can have on their port
// go, each named with the file's number; a port left without drives goes too.
TEST(Explorer, DrivesWithANodeNumberNoDriveCanHaveAreLeftOut)
{
  CTestExplorer ex;
  CNode* can = ex.GetOrAddChild("CAN1-0", 0);
  CNode* com = ex.GetOrAddChild("COM1-0", 0);
  const auto drive = [](CNode* port, const char* type, const char* name, const char* node) {
    CNode* d = port->GetOrAddChild(type, 0);
    d->SetProperty("DriveName", name);
    if (node)
      d->SetProperty("NodeNumber", node);
  };
  drive(can, "VX5-A", "Gut", "5");
  drive(can, "VX5-B", "LSS-Master", "485");
  drive(can, "VX5-C", "Ohne Nummer", "255");
  drive(can, "VX5-D", "Fehlt", nullptr);
  drive(com, "VX5-E", "Seriell", "255");
  const std::vector<std::string> left = ex.LeaveOutUnusableDrives();
  EXPECT_EQ(left, (std::vector<std::string>{
                    platform::LoadString(16700, {"LSS-Master", "485"}),
                    platform::LoadString(16701, {"Fehlt"}),
                    platform::LoadString(16700, {"Seriell", "255"}),
                  }));
  EXPECT_EQ(DriveNames(ex), (std::vector<std::string>{"Gut", "Ohne Nummer"}));
  EXPECT_EQ(ex.GetPorts().size(), 1U);
  EXPECT_NE(left[0].find("„LSS-Master“"), std::string::npos);
}

TEST(Explorer, UniqueNames)
{
  EXPECT_EQ(MakeUniqueName({}, "Antrieb "), "Antrieb 1");
  EXPECT_EQ(MakeUniqueName({"Antrieb 1", "Antrieb 3"}, "Antrieb "), "Antrieb 2");
}

}  // namespace
