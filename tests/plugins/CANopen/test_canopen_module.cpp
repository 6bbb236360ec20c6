// The CANopen library as the host loads it: through the plug-in loader, ksInitLib, ksCreate1
// with the host's services and a drive, ksDestroy.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "FakeDrive.h"
#include "ICANopen.h"
#include "IDataExporter.h"
#include "GuiStub.h"
#include "IObjDictn.h"
#include "PluginLoader.h"
#include "SObjEntry.h"

// The test reaches the page from a void pointer through this declaration alone, so the base class
// and the order of the virtual methods must match what the plug-in was built with; otherwise a
// call lands in the wrong slot.
class ICANopenPlugin : public QWidget
{
public:
  virtual ICANopen* GetCANopen() = 0;
  virtual void SetUpdatesPaused(bool paused) = 0;
};

namespace {

class CHostGui final : public CGuiStub, public IDataExporter
{
public:
  // Handing out itself makes the items that the plug-in registers land in Items, where the test
  // can count and run them.
  IDataExporter* GetDataExporter() override { return this; }
  void AddWindow(TFormDockable*) override { ++Windows; }
  void RemoveWindow(TFormDockable*) override { --Windows; }
  void AddItem(const SExportItem& item) override { Items.push_back(item); }
  // Erases the first match only and ignores an unknown item, so an item listed twice would leave
  // one behind for the size checks to catch.
  void RemoveItem(const SExportItem& item) override
  {
    auto it = std::find_if(Items.begin(), Items.end(), [&](const SExportItem& i) { return i.SameItem(item); });
    if (it != Items.end())
      Items.erase(it);
  }

  // A balance, not a total: it drops below zero if more windows are removed than were added.
  int Windows = 0;
  std::vector<SExportItem> Items;
};

TEST(CANopenModule, PageCarriesTheDrivesCANopenObjectAndItsSupportFileItem)
{
  SFakeDrive drive;
  drive.Port.Connected = false;
  CHostGui gui;
  TPluginModule module = nullptr;
  void* object = CreatePluginObject1(std::string(KS_DIST_DIR) + "/Plugin/CANopen.so", module, &gui.Main, &gui,
                                     static_cast<IDevice*>(&drive.Device));
  ASSERT_NE(object, nullptr);
  auto* page = static_cast<ICANopenPlugin*>(object);
  EXPECT_TRUE(page->objectName().startsWith("FormCANopen"));
  ICANopen* canopen = page->GetCANopen();
  ASSERT_NE(canopen, nullptr);
  EXPECT_NE(canopen->GetObjDictn(), nullptr);
  EXPECT_NE(canopen->GetDeviceControl(), nullptr);
  EXPECT_NE(canopen->GetNMT(), nullptr);
  EXPECT_NE(canopen->GetFactorGroup(), nullptr);
  EXPECT_NE(canopen->GetTerminal(), nullptr);
  EXPECT_EQ(canopen->GetFirmwareVersion(""), "");

  // The support file lists the active drive's items only: none before its windows are registered.
  EXPECT_TRUE(gui.Items.empty());
  canopen->RegisterWindows();
  ASSERT_EQ(gui.Items.size(), 2u);
  // The checks accept either order of registration. After the swap index 0 is the drive's item,
  // which both OnExport calls below rely on.
  if (gui.Items[0].Group != "Gerätedaten (aktiver Knoten)")
    std::swap(gui.Items[0], gui.Items[1]);
  EXPECT_EQ(gui.Items[1].Group, "Kinetra Studio");
  EXPECT_EQ(gui.Items[1].Caption, "Log- und Kommunikationshistorie");
  EXPECT_EQ(gui.Items[0].Group, "Gerätedaten (aktiver Knoten)");
  EXPECT_EQ(gui.Items[0].Caption, "Konfigurationsdatei");
  EXPECT_TRUE(gui.Items[0].Checked);

  // Not connected: the dictionary's values go to "Offline" + the name, no bus traffic.
  const auto folder = std::filesystem::temp_directory_path() / ("canopen_export_" + std::to_string(::getpid()));
  // The process id in the name keeps test runs at the same time out of each other's folder.
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(canopen->GetObjDictn()->LoadDescription(std::string(KS_DIST_DIR) +
                                                     "/share/Preset/Default/605.0150001-0100.xdc"));
  // Emptied here so that the check after the export counts only requests the export itself made.
  drive.Prot.ClearLog();
  gui.Items[0].OnExport(folder.string() + "/");
  EXPECT_TRUE(std::filesystem::exists(folder / "OfflineDriveConfiguration.xdc"));
  EXPECT_FALSE(std::filesystem::exists(folder / "DriveConfiguration.xdc"));
  EXPECT_TRUE(drive.Prot.Requests().empty());
  // Connected, but the drive stops answering during the read: what the file holds is not the
  // drive's, and its name says so.
  std::filesystem::remove(folder / "OfflineDriveConfiguration.xdc");
  drive.Port.Connected = true;
  // Walks the loaded dictionary, so it must come after LoadDescription: with no objects nothing
  // would be silenced.
  for (const SObjEntry* e : canopen->GetObjDictn()->GetObjects())
    drive.Prot.Obj(e->Index, e->SubIndex).Silent = true;
  gui.Items[0].OnExport(folder.string() + "/");
  EXPECT_TRUE(std::filesystem::exists(folder / "OfflineDriveConfiguration.xdc"));
  EXPECT_FALSE(std::filesystem::exists(folder / "DriveConfiguration.xdc"));
  drive.Port.Connected = false;
  std::filesystem::remove_all(folder);

  // A second registration with no removal between must leave the count at 2, not raise it to 4.
  canopen->RegisterWindows();
  EXPECT_EQ(gui.Items.size(), 2u) << "listed twice";
  canopen->UnregisterWindows();
  EXPECT_TRUE(gui.Items.empty());
  // Repeated on purpose: a second removal must not take the window balance to -1 or lower.
  canopen->UnregisterWindows();
  EXPECT_EQ(gui.Windows, 0);

  // Both page and canopen are unusable from here on, while gui and drive, declared earlier,
  // outlive the unloading.
  UnloadPlugin(module, object, nullptr);
  EXPECT_TRUE(gui.Items.empty());
  EXPECT_EQ(module, nullptr);
}

}  // namespace
