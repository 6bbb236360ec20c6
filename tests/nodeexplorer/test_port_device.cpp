#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <filesystem>

#include "CDevice.h"
#include "CNodePort.h"
#include "TempDir.h"
#include "TestSys.h"

namespace {

std::vector<int> g_events;
void Record(void*, eNotify event) { g_events.push_back(event); }

TEST(PortNames, TypeTableAndParse)
{
  EXPECT_EQ(IntfTypeToString(5), "");
  EXPECT_EQ(IntfTypeToString(-1), "");
  EXPECT_EQ(StringToIntfType("can"), kIntfNone);
  EXPECT_EQ(StringToIntfType("V-USB"), 4);
  EXPECT_EQ(MakePortName(0, 1, 0), "CAN1-0");
  EXPECT_EQ(MakePortName(kIntfNone, 1, 0), "1-0");

  struct SCase
  {
    std::string Name;
    int32_t Type, PortNo, Channel;
  };
  for (const SCase& c : std::vector<SCase>{{"CAN2-1", 0, 2, 1}, {"COM3", 1, 0, 0}, {"7-0", kIntfNone, 7, 0},
                                           {"CAN1-x", 0, 1, 0}, {"V-USB12-0", 4, 12, 0}, {"Port", kIntfNone, 0, 0}}) {
    CNodePort port(c.Name);
    EXPECT_EQ(port.GetType(), c.Type) << c.Name;
    EXPECT_EQ(port.GetPortNo(), c.PortNo) << c.Name;
    EXPECT_EQ(port.GetChannel(), c.Channel) << c.Name;
  }
}

TEST(PortNames, DisplayTexts)
{
  CNodePort can("CAN1-0");
  EXPECT_EQ(can.GetDefaultDispName(), "CAN1");
  EXPECT_EQ(can.GetCaption(), "CAN1 - ");
  EXPECT_EQ(can.GetDisplayText(), "CAN1");
  can.SetBaudrate(250000);
  EXPECT_EQ(can.GetDisplayText(), "CAN1: 250 kBit/s");
  can.SetBaudrate(1000000);
  EXPECT_EQ(can.GetDisplayText(), "CAN1: 1000 kBit/s");
  CNodePort com("COM3-0");
  com.SetBaudrate(115200);
  EXPECT_EQ(com.GetDisplayText(), "COM3: 115200 Bit/s");
  EXPECT_EQ(CNodePort("USB7-0").GetDefaultDispName(), "USB");
  EXPECT_EQ(CNodePort("USB0-0").GetDefaultDispName(), "USB0");
  EXPECT_EQ(CNodePort("CAN1-2").GetDefaultDispName(), "CAN1-2");
}

TEST(Port, WithoutProtocolObject)
{
  CNodePort port("CAN1-0");
  EXPECT_FALSE(port.Open());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.IsConnected(-1, false));
  port.Close();
  EXPECT_EQ(port.GetProtocol(), nullptr);
}

TEST(Port, HistoryKeepsTheNewest15000)
{
  CNodePort port;
  std::string text = "untouched";
  EXPECT_EQ(port.GetHistoryCount(text), 0);
  EXPECT_EQ(text, "untouched");
  for (int i = 0; i < 15001; ++i) {
    protocol::SHistoryRecord r;
    r.time = std::to_string(i);
    port.PushHistory(r);
  }
  EXPECT_EQ(port.GetHistoryCount(text), 15000);
  EXPECT_EQ(text, "15000");
  const protocol::SHistoryRecord* rec = nullptr;
  ASSERT_TRUE(port.GetHistoryRecord(0, &rec));
  EXPECT_EQ(rec->time, "1");
  const protocol::SHistoryRecord* keep = rec;
  EXPECT_FALSE(port.GetHistoryRecord(15000, &rec));
  EXPECT_EQ(rec, keep);
  port.ClearHistory();
  EXPECT_EQ(port.GetHistoryCount(text), 0);
}

TEST(Port, PropertiesReadOneByOne)
{
  CNodePort port("CAN1-0");
  port.SetProperty("PortNo", "abc");
  port.SetProperty("Channel", "3");
  port.SetProperty("Baudrate", "500000");
  port.SetProperty("Info", "PCAN-USB");
  port.SetProperty("channel", "9");
  EXPECT_EQ(port.GetPortNo(), 1);  // from the name; the bad value changes nothing
  EXPECT_EQ(port.GetChannel(), 3);
  EXPECT_EQ(port.GetBaudrate(), 500000);
  EXPECT_EQ(port.GetInfo(), "PCAN-USB");

  CNodePort copy(port);
  EXPECT_TRUE(copy == port);
  EXPECT_EQ(copy.GetName(), "CAN1-0");
  EXPECT_EQ(copy.GetParent(), nullptr);
}

TEST(Port, LibraryNamesFromTheProjectFileArePlain)
{
  CTestSys sys;
  SetSys(&sys);
  CNodePort port("CAN1-0");
  port.SetProperty("Protocol", "ProtoCan.dll");
  port.SetProperty("Interface", "../../tmp/Evil");
  SetSys(nullptr);
  EXPECT_EQ(port.GetProtocolDesc().GetName(), "ProtoCan.dll");  // PortHub takes it as ProtoCan.so
  EXPECT_EQ(port.GetInterface().GetName(), "");
  ASSERT_EQ(sys.Messages.size(), 1U);
  EXPECT_EQ(sys.Messages[0].Text, "DriveList.xml: Invalid library name: '../../tmp/Evil'");
}

TEST(Port, DrivesSortByNodeNumber)
{
  CNodePort port("CAN1-0");
  auto* a = new CDevice("A", 1);
  auto* b = new CDevice("B", 2);
  a->SetNodeNumber(5);
  b->SetNodeNumber(3);
  port.AddChild(a);
  port.AddChild(b);
  port.Sort();
  EXPECT_EQ(port.GetDevices(), (std::vector<CDevice*>{b, a}));
  b->SetNodeNumber(255);
  EXPECT_EQ(port.GetDevices(), (std::vector<CDevice*>{a, b}));
  // The tree's factory makes drives, with serial number 0.
  CNode* child = port.GetOrAddChild("VX5-CO", 0);
  ASSERT_NE(dynamic_cast<CDevice*>(child), nullptr);
}

TEST(Device, OfflineAtNode255)
{
  CNodePort port("CAN1-0");
  auto* d = new CDevice("D", 1);
  port.AddChild(d);
  d->CNodeNetwork::SetOnline(true);
  g_events.clear();
  d->Register(&Record, nullptr);
  d->SetNodeNumber(255);
  EXPECT_EQ(g_events, (std::vector<int>{eNotifyOffline}));
  EXPECT_EQ(d->GetConnectionKind(), 0);  // under a CAN port whatever the catalogue says
}

TEST(Device, StateModifiedAndFirmwareFlags)
{
  CDevice d("D", 1);
  d.Register(&Record, nullptr);
  g_events.clear();
  d.LockModified(true);
  d.SetModified(true);
  EXPECT_FALSE(d.IsModified());
  d.LockModified(false);
  d.SetModified(true);
  d.SetStateFlag(true);
  d.SetStateFlag(true);
  d.SetStateValue(2);
  d.SetStateValue(2);
  d.SetModified(false);
  EXPECT_EQ(g_events, (std::vector<int>{eNotifyModified, eNotifyStateOn, eNotifyStateOn, eNotifyStateValue,
                                        eNotifyUnmodified}));

  protocol::SNode boot{7, 1, "D", "2.0", "HW", 1};
  d.SetNode(boot);
  EXPECT_FALSE(d.TestFirmwareChanged(true));
  protocol::SNode app{7, 1, "D", "2.1", "HW", 0};
  d.SetNode(app);
  EXPECT_TRUE(d.TestFirmwareChanged(true));
  EXPECT_TRUE(d.TestFirmwareChanged(true));
  EXPECT_FALSE(d.TestFirmwareChanged(false));
  EXPECT_FALSE(d.TestFirmwareChanged(true));
  EXPECT_EQ(d.GetNodeNumber(), 7);
  EXPECT_EQ(d.GetFirmware(), "2.1");
  EXPECT_TRUE(d.IsApplicationMode());
}

TEST(Device, PropertiesAndFolders)
{
  CDevice d("VX5-CO", 0);
  d.SetProperty("NodeNumber", "abc");
  d.SetProperty("SerialNumber", "4000000000");
  d.SetProperty("DriveName", "Achse");
  d.SetProperty("deviceMode", "0");
  EXPECT_EQ(d.GetNodeNumber(), -1);
  EXPECT_EQ(d.GetSerialNumber(), 4000000000U);
  EXPECT_EQ(d.GetDeviceMode(), 0);
  d.SetProjectFolder("/p/Projekt/");
  EXPECT_EQ(d.GetDriveFolder(), "/p/Projekt/Drives/Achse/");
  d.SetDriveName("X");
  EXPECT_EQ(d.GetDriveFolder(), "/p/Projekt/Drives/X/");
  // A drive name from a project file that cannot name a folder gives the drive no folder.
  for (const char* hostile : {"../../etc", "a/b", "..", "", "CON"})
  {
    d.SetDriveName(hostile);
    EXPECT_EQ(d.GetDriveFolder(), "") << hostile;
  }
  d.SetProperty("DriveName", "Achse");

  const auto& props = d.GetProperties();
  std::vector<std::string> names;
  for (const auto& p : props)
    names.push_back(p.first);
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Active", "NodeNumber", "SerialNumber", "DriveName", "DeviceMode"}));
}

// A project file is anyone's to edit: its node number is taken only when a drive can have it on
// the drive's port. Anything else would reach the bus cut to its low bits or on another
// service's identifier (485 is 0x7E5, the LSS master's); such a drive keeps the number it had
// and remembers the file's text, so that the project can leave it out and name it.
TEST(Device, ANodeNumberFromTheFileIsTakenOnlyWhenADriveCanHaveIt)
{
  const struct
  {
    const char* port;
    const char* text;
    int32_t taken;  // -1: refused
  } cases[] = {
    {"CAN1-0", "1", 1},           {"CAN1-0", "127", 127},       {"CAN1-0", "255", 255},
    {"CAN1-0", "0", -1},          {"CAN1-0", "-1", -1},         {"CAN1-0", "128", -1},
    {"CAN1-0", "485", -1},        {"CAN1-0", "254", -1},        {"CAN1-0", "4294967297", -1},
    {"CAN1-0", "2147483647", -1}, {"CAN1-0", "abc", -1},        {"COM1-0", "5", 5},
    {"COM1-0", "255", -1},        {"NET3-0", "255", -1},        {"NET3-0", "1001", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.port) + " " + c.text);
    CNodePort port(c.port);
    auto* d = new CDevice("VX5-CO", 0);
    port.AddChild(d);
    d->SetProperty("NodeNumber", c.text);
    EXPECT_EQ(d->GetNodeNumber(), c.taken);
    EXPECT_EQ(d->HasUsableNodeNumber(), c.taken != -1);
    EXPECT_EQ(d->GetRefusedNodeNumber(), c.taken == -1 ? c.text : "");
  }
  // Without a port there is no CAN bus whose unconfigured state 255 could be.
  CDevice alone("VX5-CO", 0);
  alone.SetProperty("NodeNumber", "255");
  EXPECT_FALSE(alone.HasUsableNodeNumber());
  alone.SetProperty("NodeNumber", "7");
  EXPECT_EQ(alone.GetNodeNumber(), 7);
  EXPECT_EQ(alone.GetRefusedNodeNumber(), "");
}

// The drive's folder is where the plug-ins save: a link at "Drives" or at the folder that leads
// out of the project gives the drive no folder, checked at every call.
TEST(Device, ADriveFolderThatALinkLeadsOutOfIsNone)
{
  namespace fs = std::filesystem;
  CTempDir tmp;
  const fs::path project = tmp.Path / "P";
  const fs::path outside = tmp.Path / "outside";
  fs::create_directories(project / "Drives" / "Real");
  fs::create_directories(outside / "Achse");
  CDevice d("VX5-CO", 0);
  d.SetProjectFolder(project.string() + "/");
  d.SetDriveName("Achse");
  EXPECT_EQ(d.GetDriveFolder(), project.string() + "/Drives/Achse/");  // not made yet: inside
  fs::create_symlink(outside / "Achse", project / "Drives" / "Achse");
  EXPECT_EQ(d.GetDriveFolder(), "");
  // A link that stays inside the project leads nowhere else.
  d.SetDriveName("Inside");
  fs::create_symlink(project / "Drives" / "Real", project / "Drives" / "Inside");
  EXPECT_EQ(d.GetDriveFolder(), project.string() + "/Drives/Inside/");
  // "Drives" itself a link out: every drive folder below it is outside; a dangling one too.
  fs::remove_all(project / "Drives");
  fs::create_symlink(outside, project / "Drives");
  EXPECT_EQ(d.GetDriveFolder(), "");
  fs::remove(project / "Drives");
  fs::create_symlink(tmp.Path / "gone", project / "Drives");
  EXPECT_EQ(d.GetDriveFolder(), "");
}

TEST(Device, CatalogueRowFromTheShippedTable)
{
  protocol::SNode node{3, 42, "VX5-CO", "1.0", "A", 0};
  CDevice d(node);
  EXPECT_EQ(d.GetProductState(), 1);
  EXPECT_EQ(d.GetProductRow()->Controller, "ControllerVX5");
  EXPECT_EQ(d.GetCanBaudrates().size(), 9U);
  EXPECT_TRUE(d.GetSerialBaudrates().empty());  // a CO drive has no serial protocol
  EXPECT_EQ(d.GetKind(), 42);
  EXPECT_EQ(d.GetConnectionKind(), 1);  // no port: not CAN
  EXPECT_EQ(CDevice("Unknown", 1).GetProductState(), 2);
}

}  // namespace
