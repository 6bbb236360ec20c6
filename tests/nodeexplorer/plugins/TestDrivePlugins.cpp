// The two plug-ins of a drive for the node explorer's tests: the CANopen page (KS_TDP_CANOPEN)
// or a controller page. Each reports what the host asks of it through ksTestDriveEvent of the
// test program. KS_TDP_NO_CREATE2 leaves the controller factory out.
#include <QMenu>

#include <memory>
#include <string>

#include "ICANopen.h"
#include "ICANopenPlugin.h"
#include "IControllerPlugin.h"
#include "IDevice.h"
#include "KsPluginApi.h"

extern "C" void ksTestDriveEvent(const char* event);

namespace {

void Event(const std::string& what, IDevice* device) { ksTestDriveEvent((what + " " + device->GetDriveName()).c_str()); }

#ifdef KS_TDP_CANOPEN
// The drive's CANopen services: only the status query is told.
class CCANopen final : public ICANopen
{
public:
  explicit CCANopen(IDevice* device) : Device(device) {}
  IObjDictn* GetObjDictn() override { return nullptr; }
  IDeviceControl* GetDeviceControl() override { return nullptr; }
  INMT* GetNMT() override { return nullptr; }
  CPDOMapping* GetPDOMapping() override { return nullptr; }
  CFactorGroup* GetFactorGroup() override { return nullptr; }
  CTerminal* GetTerminal() override { return nullptr; }
  void ShowObjectBrowser() override {}
  void ShowTerminal() override {}
  void SetActive(bool on) override
  {
    Active = on;
    Event(on ? "status query on" : "status query off", Device);
  }
  bool IsActive() override { return Active; }
  void UpdateStatusword() override {}
  void RegisterWindows() override {}
  void UnregisterWindows() override {}
  void SetObjectLogging(bool) override {}
  bool LoadConfigurationFile() override { return false; }
  std::string GetFirmwareVersion(const std::string&) override { return {}; }
  CObjDictn* GetCObjDictn() override { return nullptr; }
  CDeviceControl* GetCDeviceControl() override { return nullptr; }
  IDevice* Device;
  bool Active = false;
};

class CPage final : public ICANopenPlugin
{
public:
  CPage(QWidget* owner, IDevice* device) : ICANopenPlugin(owner), Device(device), Services(device) {}
  ICANopen* GetCANopen() override { return &Services; }
  void SetUpdatesPaused(bool paused) override { Event(paused ? "paused" : "resumed", Device); }
  IDevice* Device;
  CCANopen Services;
};
#else
// The page's three menus, each named, with one command that reports itself.
std::unique_ptr<QMenu> Menu(const char* name, IDevice* device)
{
  auto menu = std::make_unique<QMenu>();
  menu->setObjectName(QString::fromLatin1(name));
  const std::string command = std::string(name) + " command";
  QObject::connect(menu->addAction(QString::fromStdString(command)), &QAction::triggered, menu.get(),
                   [command, device] { Event(command, device); });
  return menu;
}

class CPage final : public IControllerPlugin
{
public:
  CPage(IDevice* device, void* canopen)
    : Device(device), Canopen(canopen), DeviceControl(Menu("DeviceControlMenu", device)),
      ProgSeq(Menu("ProgSeqMenu", device)), Error(Menu("ErrorMenu", device))
  {
  }
  QMenu* GetDeviceControlMenu() override { return DeviceControl.get(); }
  QMenu* GetProgSeqMenu() override { return ProgSeq.get(); }
  QMenu* GetErrorMenu() override { return Error.get(); }
  void Activate() override { Event("activate", Device); }
  void Deactivate() override { Event("deactivate", Device); }
  void Save() override { Event("save", Device); }
  bool SaveDriveConfiguration() override { return true; }
  bool ApplyDriveConfiguration() override { return true; }
  std::string GetDocumentLink(const std::string&) override { return {}; }
  bool ImportDriveSettings(const std::string&) override { return true; }
  void UpdateDeviceFolder() override {}
  bool ChangeNodeNumber(int32_t) override { return true; }
  bool GetProgramFolder(std::string&) override { return false; }
  bool TakeOverSettings(IObjDictn*) override { return false; }
  bool ImportSettingsFile(const std::string&) override { return false; }
  IDevice* Device;
  void* Canopen;
  std::unique_ptr<QMenu> DeviceControl, ProgSeq, Error;
};
#endif

}  // namespace

// Each page knows its own drive: a process may hold several drives of one kind.
#ifdef KS_TDP_CANOPEN
KS_PLUGIN_EXPORT void* ksCreate1(QObject* owner, void*, void* device)
{
  auto* drive = static_cast<IDevice*>(device);
  Event("canopen loaded", drive);
  return static_cast<ICANopenPlugin*>(new CPage(qobject_cast<QWidget*>(owner), drive));
}
#elif !defined(KS_TDP_NO_CREATE2)
KS_PLUGIN_EXPORT void* ksCreate2(QObject*, void*, void* device, void* canopen)
{
  auto* drive = static_cast<IDevice*>(device);
  Event(canopen ? "controller loaded" : "controller without canopen", drive);
  return static_cast<IControllerPlugin*>(new CPage(drive, canopen));
}
#endif

KS_PLUGIN_EXPORT void ksDestroy(void* object)
{
#ifdef KS_TDP_CANOPEN
  auto* page = static_cast<CPage*>(static_cast<ICANopenPlugin*>(object));
  if (page)
    Event("canopen unloaded", page->Device);
#else
  // A plug-in without a factory never made a page.
  auto* page = static_cast<CPage*>(static_cast<IControllerPlugin*>(object));
  if (page)
    Event("controller unloaded", page->Device);
#endif
  delete page;
}

KS_PLUGIN_EXPORT void ksDeInitLib(void*) {}
