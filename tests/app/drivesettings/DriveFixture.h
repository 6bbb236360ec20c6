/*
 * Runs a node explorer over a freshly made project folder, with fakes in place of the plug-ins.
 * SetUp opens project "P"; AddDrive then finds or makes the port, creates the drive and loads its
 * fakes. The explorer's maps own the pages, and the device plug-in only points to them. The
 * controller pages write to one shared log, so a test can check the order of calls across drives,
 * while the answer flags decide which outcome a dialog gets. TearDown drops the explorer before
 * the port manager.
 */
#pragma once
// A project with drives on ports of each kind, whose plug-in pages only record what the
// dialogs ask of them: the controller page of each drive and, when given, a CANopen page
// over the drive's real CANopen object.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CDevice.h"
#include "CNodePort.h"
#include "ICANopenPlugin.h"
#include "IControllerPlugin.h"
#include "IObjDictn.h"
#include "PortHub.h"
#include "Settings.h"
#include "TNodeExplorerWin.h"
#include "UiTestSys.h"

namespace fs = std::filesystem;

struct SPageLog
{
  std::vector<std::string> Calls;
};

class CFakeControllerPage final : public IControllerPlugin
{
public:
  CFakeControllerPage(CDevice* device, SPageLog& log) : Device(device), Log(log) {}
  QMenu* GetDeviceControlMenu() override { return nullptr; }
  QMenu* GetProgSeqMenu() override { return nullptr; }
  QMenu* GetErrorMenu() override { return nullptr; }
  void Activate() override {}
  void Deactivate() override {}
  void Save() override { Log.Calls.push_back("save " + Device->GetDriveName()); }
  bool SaveDriveConfiguration() override
  {
    Log.Calls.push_back("save configuration " + Device->GetDriveName());
    // The request is logged even when it is refused, but the file appears only on success. Without
    // an error code, copy_file throws if the drive's folder is missing.
    if (SaveConfigurationAnswer)
      fs::copy_file(KS_SOURCE_DIR "/data/devices/605.0150001-0100.xdc", Device->GetDriveFolder() + "DriveConfiguration.xdc",
                    fs::copy_options::overwrite_existing);
    return SaveConfigurationAnswer;
  }
  bool ApplyDriveConfiguration() override { return true; }
  std::string GetDocumentLink(const std::string& product) override
  {
    Log.Calls.push_back("link " + product);
    return Link;
  }
  bool ImportDriveSettings(const std::string& folder) override
  {
    Log.Calls.push_back("import programs " + folder);
    return ProgramsAnswer;
  }
  void UpdateDeviceFolder() override { Log.Calls.push_back("folder " + Device->GetDriveFolder()); }
  bool ChangeNodeNumber(int32_t node) override
  {
    Log.Calls.push_back("node " + std::to_string(node));
    // A refused number still shows up in the log, and the drive keeps its old one: with NodeAnswer
    // false, asking for 20 on a drive at 5 logs "node 20" and leaves 5.
    if (NodeAnswer)
      Device->SetNodeNumber(node);
    return NodeAnswer;
  }
  bool GetProgramFolder(std::string& folder) override
  {
    // As the controller page: programs to export are anything but the drive's compiled images.
    folder = Device->GetDriveFolder() + "ProgSeq";
    std::error_code ec;
    // A missing folder sets ec, so the loop is skipped and the answer is false. Main.out alone
    // also gives false, Main.bas gives true; subfolders are not searched. The caller's folder
    // string is filled in either way.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && it->path().extension() != ".out")
        return true;
    return false;
  }
  bool TakeOverSettings(IObjDictn* source) override
  {
    Log.Calls.push_back("take over " + std::to_string(source->GetObjects().size()));
    return TakeOverAnswer;
  }
  bool ImportSettingsFile(const std::string& file) override
  {
    std::error_code ec;
    Log.Calls.push_back("import file " + file);
    // True needs an existing regular file as well as the flag, so an import without a
    // configuration file fails even with the default answers.
    return ImportFileAnswer && !file.empty() && fs::is_regular_file(file, ec);
  }

  CDevice* Device;
  SPageLog& Log;
  bool NodeAnswer = true;
  bool SaveConfigurationAnswer = true;
  bool ProgramsAnswer = true;
  bool TakeOverAnswer = true;
  bool ImportFileAnswer = true;
  std::string Link;
};

class CFakeCANopenPage final : public ICANopenPlugin
{
public:
  explicit CFakeCANopenPage(ICANopen* canopen) : ICANopenPlugin(nullptr), CANopen(canopen) {}
  ICANopen* GetCANopen() override { return CANopen; }
  void SetUpdatesPaused(bool) override {}
  ICANopen* CANopen;
};

class CFakeDevicePlugin final : public IDevicePlugin
{
public:
  CFakeDevicePlugin(CDevice* device, CFakeControllerPage* page, CFakeCANopenPage* canopen)
    : IDevicePlugin(device), Page(page), CANopen(canopen)
  {
  }
  void Activate(bool) override {}
  void Save() override {}
  void DisableEvents(bool) override {}
  void* GetControllerComponent() override { return Page; }
  // The conversion to the base class has to happen before the type is lost in void*; a null page
  // stays null.
  void* GetCANopenComponent() override { return static_cast<ICANopenPlugin*>(CANopen); }
  CFakeControllerPage* Page;
  CFakeCANopenPage* CANopen;
};

// A drive whose presence the test decides.
class CTestDevice final : public CDevice
{
public:
  using CDevice::CDevice;
  bool CheckPresence() override { return Present; }
  bool Present = false;
};

class CTestExplorerWin final : public TNodeExplorerWin
{
public:
  CTestExplorerWin() : TNodeExplorerWin(nullptr) {}
  void LoadDevicePlugins(CDevice* device) override
  {
    // Comes first because the drive's folder lies below the project folder, and AddDrive asks for
    // it right after this call.
    device->SetProjectFolder(ProjectFolder() + "/");
    CFakeControllerPage* page = nullptr;
    if (WithPages) {
      // Loading a drive again replaces its page, so answers a test set on the old one are back at
      // their defaults.
      Pages[device] = std::make_unique<CFakeControllerPage>(device, Log);
      page = Pages[device].get();
    }
    // Looks before indexing, since operator[] would add an empty entry for a drive without a
    // CANopen page. A test that adds such a page later must load the plug-ins again.
    CFakeCANopenPage* canopen = CANopenPages.count(device) ? CANopenPages[device].get() : nullptr;
    DevicePlugins[device] = std::make_unique<CFakeDevicePlugin>(device, page, canopen);
  }
  void CheckDeviceFirmware() override {}
  using TNodeExplorerWin::DevicePlugins;

  // Read only while plug-ins load: switching it off leaves the pages of drives added earlier in
  // place.
  bool WithPages = true;
  SPageLog Log;
  std::map<CDevice*, std::unique_ptr<CFakeControllerPage>> Pages;
  std::map<CDevice*, std::unique_ptr<CFakeCANopenPage>> CANopenPages;
};

class DriveFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Projects = hlp::settings::GetPaths()->ProjectPath;
    std::error_code ec;
    fs::remove_all(Projects, ec);
    fs::create_directories(Projects + "P");
    // The temporary stream closes at the end of this statement, so the list is completely written
    // before OpenProject runs.
    std::ofstream(Projects + "P/DriveList.xml") << "<NodeExplorer Name=\"NodeExplorer\" Active=\"0\"/>\n";
    Win = std::make_unique<CTestExplorerWin>();
    Win->OpenProject("P");
    ASSERT_EQ(Win->GetProjectPath(), "P");
  }
  void TearDown() override
  {
    // Does nothing if a derived fixture has already emptied Win.
    Win.reset();
    ksDestroyPortman();
  }

  // A port of that name ("CAN1-0", "COM3-0", "NET1-0", ...), made once.
  CNodePort* Port(const std::string& name)
  {
    if (auto* port = dynamic_cast<CNodePort*>(Win->FindChild(name, 0)))
      return port;
    auto* port = new CNodePort(name);
    Win->AddChild(port);
    return port;
  }
  // A drive with its folder and plug-ins.
  CTestDevice* AddDrive(const std::string& portName, const std::string& name, int32_t node, uint32_t serial,
                        const std::string& firmware = "0100020V12", bool present = false)
  {
    protocol::SNode scan{node, serial, "VX5-CO", firmware, "A", 0};
    auto* device = new CTestDevice(scan);
    device->Present = present;
    Port(portName)->AddChild(device);
    device->SetDriveName(name);
    device->SetNodeNumber(node);
    // Online state and presence answer start out equal; a test may change Present afterwards to
    // let the next presence check find something new.
    device->SetOnline(present);
    Win->LoadDevicePlugins(device);
    fs::create_directories(device->GetDriveFolder());
    return device;
  }
  // Null for a drive loaded while WithPages was off.
  CFakeControllerPage* Page(CDevice* device) { return Win->Pages[device].get(); }

  CUiTestSys Sys;
  std::string Projects;
  std::unique_ptr<CTestExplorerWin> Win;
};
