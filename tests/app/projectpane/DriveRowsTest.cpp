// What a drive row shows and which buttons it carries, and how the pane groups drives: with
// the shipped library descriptions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CDevice.h"
#include "CNodePort.h"
#include "DriveGroups.h"
#include "DriveRows.h"

namespace {

TEST(DriveRows, JoinAndTexts)
{
  EXPECT_EQ(JoinStrings({}, ','), "");
  EXPECT_EQ(JoinStrings({"a"}, ','), "a");
  EXPECT_EQ(JoinStrings({"a", "b", ""}, ','), "a,b,");  // only the last separator goes
  struct SCase
  {
    bool Virtual;
    int32_t Mode;
    const char* Text;
  };
  // A drive that is neither virtual nor in a named mode gets no parentheses at all. Otherwise the
  // virtual word comes first and the mode second, inside one pair: true with mode 1 gives "D
  // (virtuell,Bootloader-Modus)". Mode 4 stands for a value without a text and must add nothing,
  // just as 0 does.
  for (const SCase& c : {SCase{false, 0, "D"}, SCase{true, 0, "D (virtuell)"}, SCase{true, 1, "D (virtuell,Bootloader-Modus)"},
                         SCase{true, 2, "D (virtuell,Testprogramm)"}, SCase{false, 1, "D (Bootloader-Modus)"},
                         SCase{false, 4, "D"}})
    EXPECT_EQ(DriveDeviceNameText("D", c.Virtual, c.Mode), c.Text) << c.Virtual << c.Mode;
  EXPECT_EQ(DriveNodeText(5), "Node 5");
  // A negative index falls back to picture 0, while 2 passes through unchanged.
  EXPECT_EQ(DrivePictureIndex(-1), 0);
  EXPECT_EQ(DrivePictureIndex(2), 2);
}

TEST(DriveRows, ButtonsRightToLeft)
{
  using B = eRowButton;
  struct SCase
  {
    const char* Name;
    SDriveRowState State;
    // The whole vector is compared, so order counts as well as content. In each entry the last
    // number stays with the kind of button, while the middle one may follow the state: Power has 1
    // for busy and 0 once PowerStageOn is set, and Save has 8 normally but 6 when modified.
    std::vector<SRowButton> Buttons;
  };
  SDriveRowState busy;
  busy.Online = true;
  busy.ProgramState = 1;
  busy.Fault = true;
  // The derived states are copies, so fields set on busy or onHot after the copy would not reach
  // them.
  SDriveRowState busyHot = busy;
  busyHot.Hot = true;
  SDriveRowState offlineModified;
  offlineModified.Modified = true;
  SDriveRowState onHot;
  onHot.Online = true;
  onHot.PowerStageOn = true;
  onHot.ProgramState = 3;
  onHot.Hot = true;
  onHot.Modified = true;
  SDriveRowState compact = onHot;
  compact.Compact = true;
  SDriveRowState offlineHot;
  offlineHot.Hot = true;
  const SCase cases[] = {
    {"online, pointer elsewhere", busy, {{B::Power, 1, 1049}, {B::ProgSeq, 2, 1050}, {B::Error, 4, 1051}}},
    {"online under the pointer", busyHot,
     {{B::Power, 1, 1049}, {B::ProgSeq, 2, 1050}, {B::Error, 4, 1051}, {B::Save, 8, 1052}, {B::More, 7, 1053}}},
    {"offline and modified", offlineModified, {{B::Offline, 5, 1054}, {B::Save, 6, 1052}}},
    {"five at most", onHot, {{B::Power, 0, 1049}, {B::ProgSeq, 3, 1050}, {B::Save, 6, 1052}, {B::More, 7, 1053}}},
    {"compact", compact, {}},
    // An offline drive that is not modified has nothing to save, also under the pointer.
    {"offline under the pointer", offlineHot, {{B::Offline, 5, 1054}, {B::More, 7, 1053}}},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(GetRowButtons(c.State), c.Buttons) << c.Name;
}

// Drives on ports of the shipped descriptions: ProtoUsb carries one drive per port, ProtoCan a
// network of drives.
class DriveGroupsTest : public ::testing::Test
{
protected:
  CNodePort* Port(int32_t type, const char* library, int32_t number, const char* protocol)
  {
    auto* port = new CNodePort(type, library, PortInfo{number, 0, ""});
    port->SetProtocol(protocol);
    Root.AddChild(port);
    return port;
  }
  CDevice* Drive(CNodePort* port, uint32_t serial)
  {
    auto* device = new CDevice("VX5-CO", serial);
    port->AddChild(device);
    // Keeps the order of creation across all ports, which is the order GroupDrives receives.
    Drives.push_back(device);
    return device;
  }
  CNodeNetwork Root{"NodeExplorer"};
  std::vector<CDevice*> Drives;
};

TEST_F(DriveGroupsTest, SingleDrivePortsShareTheirInterfaceNetworkPortsStandAlone)
{
  CNodePort* usb1 = Port(portmanager::eIntfVUSB, "VUsbLink", 1, "ProtoUsb");
  CNodePort* can1 = Port(portmanager::eIntfCAN, "PcanLink", 1, "ProtoCan");
  CNodePort* usb2 = Port(portmanager::eIntfVUSB, "VUsbLink", 2, "ProtoUsb");
  CNodePort* can2 = Port(portmanager::eIntfCAN, "PcanLink", 2, "ProtoCan");
  // The drives alternate between ports on purpose: a opens the interface group, b opens can1, c
  // joins a although b came between, d joins b, and e opens can2. Groups thus follow their first
  // drive.
  CDevice* a = Drive(usb1, 1);
  CDevice* b = Drive(can1, 2);
  CDevice* c = Drive(usb2, 3);
  CDevice* d = Drive(can1, 4);
  CDevice* e = Drive(can2, 5);
  const auto groups = GroupDrives(Drives);
  // Stops the test here on a wrong count, since the lines below index up to groups[2].
  ASSERT_EQ(groups.size(), 3U);
  EXPECT_FALSE(groups[0].Key.IsPort);
  // The key is compared by address, and c sits on usb2, so both USB ports have to lead to the same
  // interface object.
  EXPECT_EQ(groups[0].Key.Node, &usb1->GetInterface());
  EXPECT_EQ(groups[0].Devices, (std::vector<CDevice*>{a, c}));
  EXPECT_TRUE(groups[1].Key.IsPort);
  EXPECT_EQ(groups[1].Key.Node, can1);
  EXPECT_EQ(groups[1].Devices, (std::vector<CDevice*>{b, d}));
  EXPECT_EQ(groups[2].Key.Node, can2);
  EXPECT_EQ(groups[2].Devices, std::vector<CDevice*>{e});
  EXPECT_EQ(IntfTypeToString(usb2->GetType()), "V-USB");
}

}  // namespace
