// A drive found on an emulated V-USB port gets its two plug-ins through the real loader; the
// node explorer activates, saves and removes it. Test plug-ins: plugins/TestDrivePlugins.cpp.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CDevicePlugin.h"
#include "CNodeExplorer.h"
#include "E2eVirtualDevice.h"
#include "GuiStub.h"
#include "PortHub.h"
#include "TFormControllerError.h"
#include "TestSys.h"
#include "ePageId.h"

namespace {
// Filled by the test plug-ins in the order they are called, and shared by all tests of the
// program, so SetUp empties it.
std::vector<std::string> g_events;
}

// C linkage and default visibility let a plug-in library loaded at run time find this function in
// the test program by its plain name.
extern "C" __attribute__((visibility("default"))) void ksTestDriveEvent(const char* event)
{
  g_events.emplace_back(event);
}

namespace {

// Must stay below 2147483648, because PortInfo takes it as an int32_t.
constexpr uint32_t kSerial = 999900191;
constexpr int kNode = 1;
// Ends in a slash because "Controller/" is appended to it directly.
const std::string kPlugins = KS_TEST_DRIVE_PLUGINS "/";

// Stands in for the main window and records which page windows are docked, in the order they were
// added.
class CTestGui final : public CGuiStub
{
public:
  void RefreshPage() override { ++Refreshes; }
  void AddWindow(TFormDockable* window) override { Windows.push_back(window); }
  void RemoveWindow(TFormDockable* window) override
  {
    Windows.erase(std::remove(Windows.begin(), Windows.end(), window), Windows.end());
  }

  int Refreshes = 0;
  std::vector<TFormDockable*> Windows;  // the page windows the main window has now
};

// Loads real CDevicePlugin objects, but from the folder of the test plug-ins. The firmware check
// is empty, so it can add nothing to the recorded events.
class CPluginExplorer : public CNodeExplorer
{
public:
  void LoadDevicePlugins(CDevice* device) override
  {
    // The right side is evaluated first, so a constructor that throws leaves no empty entry for
    // the device in the map.
    DevicePlugins[device] = std::make_unique<CDevicePlugin>(&Gui, PortManager, device, kPlugins, kPlugins + "Controller/");
  }
  void CheckDeviceFirmware() override {}
  CTestGui Gui;
};

class DevicePlugins : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_events.clear();
    SetSys(&Sys);
    e2e::ClearOfflineFolder();
    // The emulated drive has to exist before FindDrive scans for it; a failure here ends the
    // set-up before an explorer is made.
    ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kSerial, kNode, "USB,CAN", "VX5-CORS"}));
    Explorer = std::make_unique<CPluginExplorer>();
    // Interface and protocol libraries come from the installation; only the drive's plug-ins are
    // the test's own.
    const std::string dist = std::string(KS_DIST_DIR) + "/Plugin/";
    Explorer->PortManager = ksCreatePortman((dist + "Interface/").c_str(), (dist + "Protocol/").c_str());
  }
  void TearDown() override
  {
    // The explorer goes first, so whatever its plug-ins report while unloading still finds Sys
    // installed.
    Explorer.reset();
    SetSys(nullptr);
  }

  // Scans the V-USB port of the emulated drive as the drive search does and adds what answers.
  CDevice* FindDrive()
  {
    // This port lives only for the scan and is gone when the drive is returned, so callers must
    // reach the port through the drive.
    CNodePort port(portmanager::eIntfVUSB, "VUsbLink", PortInfo{int32_t(kSerial), 0, "virtual"});
    port.SetProtocol("ProtoUsb");
    int status = -1;
    // The port gets its protocol object in SetupPort, so that comes before Open and the scan. A
    // failure gives nullptr, just as a scan without an answer does.
    if (!port.SetupPort(Explorer->PortManager, &status) || !port.Open())
      return nullptr;
    for (int node = 1; node <= 8; ++node) {
      protocol::SNode found;
      if (port.GetProtocol()->ScanNode(node, found))
        return Explorer->AddDevice(&port, found);
    }
    return nullptr;
  }

  CTestSys Sys;
  std::unique_ptr<CPluginExplorer> Explorer;
};

TEST_F(DevicePlugins, LoadedActivatedSavedAndUnloadedInOrder)
{
  CDevice* drive = FindDrive();
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(drive->GetNodeNumber(), kNode);
  EXPECT_EQ(drive->GetProductRow()->Controller, "ControllerVX5");
  ASSERT_NO_THROW(Explorer->LoadDevicePlugins(drive));
  IDevicePlugin* plugin = Explorer->GetDevicePlugin(drive);
  ASSERT_NE(plugin, nullptr);
  EXPECT_NE(plugin->GetCANopenComponent(), nullptr);
  EXPECT_NE(plugin->GetControllerComponent(), nullptr);

  Explorer->SetActiveDevice(drive);
  EXPECT_TRUE(drive->IsOnline());
  EXPECT_TRUE(Explorer->Gui.Windows.empty());  // the page docks what it has itself
  drive->SetModified(true);
  EXPECT_TRUE(Explorer->HasUnsavedChanges());
  Explorer->SaveModifiedDevices();
  // The pair shows up as "paused" and "resumed" in the events below.
  Explorer->DisableEvents(true);
  Explorer->DisableEvents(false);
  Explorer->RemoveDevice(drive);
  EXPECT_TRUE(Explorer->GetDevices().empty());
  // Unloading runs in the reverse order of loading: the controller plug-in goes before the CANopen
  // one. The drive has the first free default name, "Antrieb 1".
  EXPECT_EQ(g_events, (std::vector<std::string>{
                        "canopen loaded Antrieb 1", "controller loaded Antrieb 1", "activate Antrieb 1",
                        "save Antrieb 1", "paused Antrieb 1", "resumed Antrieb 1", "controller unloaded Antrieb 1",
                        "canopen unloaded Antrieb 1"}));
  EXPECT_TRUE(Sys.Messages.empty());
}

TEST_F(DevicePlugins, BrokenControllerLeavesTheCANopenPage)
{
  CDevice* drive = FindDrive();
  ASSERT_NE(drive, nullptr);
  // Works on a copy of the row, so only this drive gets the other controller and the catalogue's
  // table stays as it is.
  SProductRow row = *drive->GetProductRow();
  row.Controller = "BrokenController";
  drive->SetProductRow(row);
  // A controller plug-in that fails to load is reported as a message and not thrown, so the
  // CANopen plug-in stays usable.
  ASSERT_NO_THROW(Explorer->LoadDevicePlugins(drive));
  auto* plugin = dynamic_cast<CDevicePlugin*>(Explorer->GetDevicePlugin(drive));
  ASSERT_NE(plugin, nullptr);
  EXPECT_NE(plugin->GetCANopenComponent(), nullptr);
  EXPECT_EQ(plugin->GetControllerComponent(), nullptr);
  ASSERT_EQ(Sys.Messages.size(), 1U);
  EXPECT_NE(Sys.Messages[0].Text.find("ksCreate2"), std::string::npos) << Sys.Messages[0].Text;
  // The plug-in object keeps the message text, because the page made for it shows the same reason
  // later.
  EXPECT_EQ(plugin->GetControllerError(), Sys.Messages[0].Text);
  EXPECT_TRUE(Explorer->Gui.Windows.empty());

  // The active drive's page area says why its controller page is not there, and with what
  // reason; another drive becoming the active one takes the text away with the page area.
  Explorer->SetActiveDevice(drive);
  ASSERT_EQ(Explorer->Gui.Windows.size(), 1U);
  TFormDockable* page = Explorer->Gui.Windows[0];
  EXPECT_EQ(page, plugin->GetControllerErrorPage());
  EXPECT_EQ(page->GetPanelId(), 0);  // where the configuration overview would be
  EXPECT_EQ(page->GetPage(), ePageCommissioning);
  // The static_cast relies on the comparison above, which shows that the window is the plug-in's
  // own error page.
  const auto* error = static_cast<TFormControllerError*>(page);
  EXPECT_EQ(error->LabelControllerError->text().toStdString(),
            "Die Reglerseite von Antrieb 1 kann nicht angezeigt werden: das Regler-Plug-in des Antriebs wurde "
            "nicht geladen.");
  EXPECT_EQ(error->LabelReason->text().toStdString(), "Grund: " + Sys.Messages[0].Text);
  // Plain text keeps Qt from reading characters such as < in the reason as markup.
  EXPECT_EQ(error->LabelReason->textFormat(), Qt::PlainText);
  Explorer->SetActiveDevice(nullptr);
  EXPECT_TRUE(Explorer->Gui.Windows.empty());
  Explorer->SetActiveDevice(drive);
  EXPECT_EQ(Explorer->Gui.Windows, std::vector<TFormDockable*>{page});  // the same one again

  // Unloaded while shown: the main window loses it before it goes.
  const QPointer<TFormDockable> watched = page;
  // A QPointer becomes null when its object is destroyed, so watched can tell that the page is
  // gone; page itself dangles from here on.
  Explorer->UnloadDevicePlugins(drive);
  EXPECT_TRUE(Explorer->Gui.Windows.empty());
  EXPECT_TRUE(watched.isNull());
  EXPECT_EQ(g_events.back(), "canopen unloaded Antrieb 1");
  EXPECT_EQ(Sys.Messages.size(), 1U);
}

TEST_F(DevicePlugins, RefusedWithoutLoadingAnything)
{
  CDevice* drive = FindDrive();
  ASSERT_NE(drive, nullptr);
  SProductRow row = *drive->GetProductRow();
  // With no controller name the constructor throws before it loads the CANopen plug-in, hence no
  // event at all. A name that is merely refused, as further down, costs only the controller part.
  row.Controller.clear();
  drive->SetProductRow(row);
  try {
    CDevicePlugin plugin(&Explorer->Gui, Explorer->PortManager, drive, kPlugins, kPlugins + "Controller/");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Unknown device: VX5-CORS");
  }
  EXPECT_TRUE(g_events.empty());

  // A controller named outside the plain names of the catalogue is refused with the file named.
  row.Controller = "../Evil";
  drive->SetProductRow(row);
  CDevicePlugin plugin(&Explorer->Gui, Explorer->PortManager, drive, kPlugins, kPlugins + "Controller/");
  EXPECT_EQ(plugin.GetControllerComponent(), nullptr);
  ASSERT_FALSE(Sys.Messages.empty());
  EXPECT_NE(Sys.Messages.back().Text.find("MotionControllers.tab"), std::string::npos);
  EXPECT_EQ(plugin.GetControllerError(), Sys.Messages.back().Text);
  // plugin is still alive here, so its unloading is not yet among the events.
  EXPECT_EQ(g_events, (std::vector<std::string>{"canopen loaded Antrieb 1"}));
}

}  // namespace
