#include "TNodeExplorerWin.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include <filesystem>
#include <system_error>
#include <vector>

#include "CDevicePlugin.h"
#include "FileNames.h"
#include "HlpVcl.h"
#include "ICANopenPlugin.h"
#include "IControllerPlugin.h"
#include "IGUI.h"
#include "ISys.h"
#include "NodeNumber.h"
#include "PortHub.h"
#include "ProjectStore.h"
#include "Settings.h"
#include "StringTable.h"
#include "WaitCursor.h"

namespace {

constexpr int kTextProjectFileMissing = 16702;
constexpr int kTextProjectFileNoFile = 16703;
constexpr int kTextProjectFileTooLarge = 16704;
constexpr int kTextProjectFileUnreadable = 16705;
constexpr int kTextSaveChanges = 1038;
constexpr int kTextUnsavedDrives = 17403;
constexpr int kTextAnd = 17404;
constexpr int kTextQuoted = 17405;

std::string ProjectPath() { return hlp::settings::GetPaths()->ProjectPath; }

}  // namespace

TNodeExplorerWin::TNodeExplorerWin(IGUI* gui) : Gui(gui)
{
  const auto* paths = hlp::settings::GetPaths();
  PortManager = ksCreatePortman(paths->Plugin.Interface.c_str(), paths->Plugin.Protocol.c_str());
}

TNodeExplorerWin::~TNodeExplorerWin() = default;

std::string TNodeExplorerWin::ProjectFolder() const { return ProjectPath() + ProjectName; }

std::vector<std::string> TNodeExplorerWin::DriveFolderNames() const
{
  std::vector<std::string> names;
  if (ProjectName.empty())
    return names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(ProjectFolder() + "/Drives", ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

std::string TNodeExplorerWin::DriveListFile() const { return ProjectFolder() + "/DriveList.xml"; }

bool TNodeExplorerWin::NewProject()
{
  if (!QuerySaveChanges())
    return false;
  std::string name = GetNewProjectName();
  if (!EditProjectName(LoadText(1013), name))
    return false;
  // The dialog's check again: a taken name or one that cannot name a folder changes nothing.
  if (!ValidateProjectName(name).empty())
    return false;
  CWaitCursor wait;
  Clear();
  ProjectName = name;
  SaveDriveList();
  UpdateHintPanel();
  return true;
}

void TNodeExplorerWin::OpenProject(const std::string& name)
{
  const auto notLoaded = [&name](const std::string& reason) {
    std::string text = LoadText(1040);
    if (const size_t at = text.find("%s"); at != std::string::npos)
      text.replace(at, 2, name);
    GetSys().ShowMessage(text + "\n" + reason, eMsgError, eMsgOk);
  };
  // The name comes from a folder name or from the settings, which anyone can edit: one that
  // cannot name a folder ("..", "a/b") would put the project file and the drives' folders
  // outside the projects folder. Such a name opens no project.
  // A link at the name would lead out of the projects folder: nothing is read or saved through it.
  if (const std::string fault = name.empty() ? std::string() : ProjectFolderFault(name); !fault.empty()) {
    notLoaded(fault);
  } else if (!name.empty()) {
    // Read whole before the open project is closed: one that cannot be read leaves the open
    // one open, and the user learns why.
    const std::string file = ProjectPath() + name + "/DriveList.xml";
    CNodeFile parsed;
    if (!parsed.Parse(file)) {
      notLoaded(ProjectFileFaultText(parsed));
      UpdateHintPanel();
      return;
    }
    Clear();
    ProjectName = name;
    if (LoadFromParsed(parsed)) {
      // Drives whose node number no drive can have would be asked at the wrong address.
      std::vector<std::string> left = LeaveOutUnusableDrives();
      const std::vector<std::string> renamed = GiveRepeatedNamesTheirOwn();
      left.insert(left.end(), renamed.begin(), renamed.end());
      Notify(eNotifyProjectLoaded);
      for (CDevice* device : GetDevices())
        LoadDevicePlugins(device);
      RefreshAllDevices();
      SetActiveDevice(GetActiveDevice());
      if (!renamed.empty())
        SaveDriveList();  // the new names stay with their folders at the next opening
      if (!left.empty()) {
        std::string text;
        for (const std::string& line : left)
          text += (text.empty() ? "" : "\n") + line;
        GetSys().ShowMessage(text, eMsgWarning, eMsgOk);
      }
    } else {
      notLoaded(GetLastFileError());
      ProjectName.clear();
    }
  }
  UpdateHintPanel();
}

std::string ProjectFileFaultText(const CNodeFile& file)
{
  switch (file.Fault()) {
    case CNodeFile::eFault::NotFound:
      return platform::LoadString(kTextProjectFileMissing);
    case CNodeFile::eFault::NotRegular:
      return platform::LoadString(kTextProjectFileNoFile);
    case CNodeFile::eFault::TooLarge:
      return platform::LoadString(kTextProjectFileTooLarge,
                                  {std::to_string(file.FileBytes()), std::to_string(CNodeFile::MaxBytes())});
    default:
      return platform::LoadString(kTextProjectFileUnreadable, {file.Error()});
  }
}

std::string UnsavedChangesQuestion(const std::string& project, const std::vector<std::string>& drives)
{
  std::string names;
  for (size_t i = 0; i < drives.size(); ++i) {
    if (i > 0)
      names += i + 1 == drives.size() ? platform::LoadString(kTextAnd) : ", ";
    names += platform::LoadString(kTextQuoted, {drives[i]});
  }
  return platform::LoadString(kTextUnsavedDrives, {project, names}) + "\n\n" + platform::LoadString(kTextSaveChanges);
}

bool TNodeExplorerWin::QuerySaveChanges()
{
  // Offline drives count too: their changes are lost just the same when not saved.
  std::vector<std::string> modified;
  for (CDevice* d : GetDevices())
    if (d->IsModified())
      modified.push_back(d->GetDriveName());
  if (modified.empty())
    return true;
  // Three answers: the message service tells only Yes from the rest.
  const auto answer = QMessageBox::question(Gui ? Gui->GetMainForm() : nullptr, QString(),
                                            QString::fromStdString(UnsavedChangesQuestion(ProjectName, modified)),
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Yes) {
    CWaitCursor wait;
    SaveDriveList();
    SaveModifiedDevices();
    return true;
  }
  return answer == QMessageBox::No;
}

void TNodeExplorerWin::SaveDriveList()
{
  if (ProjectName.empty())
    return;
  // Checked at every save: the folder may have been replaced since the project was opened.
  if (const std::string fault = ProjectFolderFault(ProjectName); !fault.empty()) {
    GetSys().ShowMessage(fault, eMsgError, eMsgOk);
    return;
  }
  if (!SaveToFile(DriveListFile()))
    GetSys().ShowMessage("'" + DriveListFile() + "': " + GetLastFileError(), eMsgError, eMsgOk);
}

bool TNodeExplorerWin::RenameProject()
{
  if (!::RenameProject(ProjectName))
    return false;
  // Every drive, not only the active one: none may keep writing into the old folder.
  for (CDevice* device : GetDevices()) {
    device->SetProjectFolder(ProjectFolder() + "/");
    if (IControllerPlugin* page = GetControllerComponent(device))
      page->UpdateDeviceFolder();
  }
  return true;
}

bool TNodeExplorerWin::RenameDevice(CDevice* device, const std::string& name)
{
  // The name becomes the drive's folder: only a name every file system can store.
  if (!device || !IsPortableFileName(name))
    return false;
  // Two drives of one name would share one folder, even while neither has a folder yet.
  for (CDevice* other : GetDevices())
    if (other != device && other->GetDriveName() == name)
      return false;
  const std::string oldName = device->GetDriveName();
  const std::string oldFolder = DriveFolderPath(ProjectName, oldName);
  std::error_code ec;
  // A folder that a link leads out of the project to keeps its name, and so does the drive.
  if (oldFolder.empty() && IsPortableFileName(oldName) &&
      std::filesystem::exists(std::filesystem::symlink_status(ProjectFolder() + "/Drives/" + oldName, ec)))
    return false;
  const bool hasFolder = !oldFolder.empty() && std::filesystem::exists(oldFolder, ec);
  if (hasFolder && !RenameDriveFolder(ProjectName, oldName, name))
    return false;
  // Without a folder of its own the drive would take one a former drive left under the name.
  if (!hasFolder && !ProjectName.empty()) {
    const std::filesystem::path left = ProjectFolder() + "/Drives/" + name;
    const std::filesystem::file_status status = std::filesystem::symlink_status(left, ec);
    if (std::filesystem::exists(status) &&
        (!std::filesystem::is_directory(status) || !std::filesystem::is_empty(left, ec) || ec))
      return false;
  }
  device->SetDriveName(name);
  if (IControllerPlugin* page = GetControllerComponent(device))
    page->UpdateDeviceFolder();
  SaveDriveList();
  return true;
}

CDevice* TNodeExplorerWin::AddDevice(CNodePort* port, protocol::SNode& node)
{
  Notify(eNotifyBeginChange);
  CDevice* device = CNodeExplorer::AddDevice(port, node);
  SaveDriveList();
  UpdateHintPanel();
  LoadDevicePlugins(device);
  SetActiveDevice(device);
  SaveDriveList();
  Notify(eNotifyEndChange);
  return device;
}

CDevice* TNodeExplorerWin::UpdateDevice(CDevice* device, CNodePort* port, protocol::SNode& node)
{
  RefuseWhileWaiting();
  Notify(eNotifyBeginChange);
  const int32_t oldNode = device->GetNodeNumber();
  const bool replaced = device->GetSerialNumber() != node.serialNumber;
  if (replaced)
    if (IControllerPlugin* page = GetControllerComponent(device))
      page->SaveDriveConfiguration();
  device = CNodeExplorer::UpdateDevice(device, port, node);
  LoadDevicePlugins(device);
  SetActiveDevice(device);
  SaveDriveList();
  Notify(eNotifyEndChange);
  if (replaced) {
    int32_t result = 0;
    if (!TransferProjectSettings(device, oldNode, &result))
      GetSys().ShowMessage(LoadText(result == 2 ? 1546 : 1545), eMsgWarning, eMsgOk);
    else if (result == 3)
      // The replacement answers at another number than the project expects of it.
      GetSys().ShowMessage(LoadTextFmt1(protocol::IsValidNodeNumber(oldNode) ? 15251 : 15250, oldNode),
                           eMsgWarning, eMsgOk);
  }
  return device;
}

void TNodeExplorerWin::RemoveDevice(CDevice* device)
{
  if (!device)
    return;
  RefuseWhileWaiting();
  Notify(eNotifyBeginChange);
  const std::string driveName = device->GetDriveName();
  const bool wasActive = device->IsActive();
  CNodePort* port = device->GetPortNode();
  CNodeExplorer::RemoveDevice(device);
  if (port && port->GetChildCount() == 0)
    delete port;
  if (wasActive && !GetDevices().empty())
    SetActiveDevice(GetDevices().front());
  std::string removeError;
  bool shared = false;
  for (CDevice* other : GetDevices())
    shared = shared || other->GetDriveName() == driveName;
  if (!ProjectName.empty() && !shared) {
    try {
      RemoveDriveFolder(ProjectName, driveName);
    } catch (const EProjectStoreError& e) {
      removeError = e.what();
    }
  }
  SaveDriveList();
  Notify(eNotifyEndChange);
  // Told after the change is complete: the drive is gone from the project, its files are not.
  if (!removeError.empty())
    GetSys().ShowMessage(removeError, eMsgWarning, eMsgOk);
}

IControllerPlugin* TNodeExplorerWin::GetControllerComponent(CDevice* device) const
{
  IDevicePlugin* plugin = GetDevicePlugin(device);
  return plugin ? static_cast<IControllerPlugin*>(plugin->GetControllerComponent()) : nullptr;
}

ICANopenPlugin* TNodeExplorerWin::GetCANopenComponent(CDevice* device) const
{
  IDevicePlugin* plugin = GetDevicePlugin(device);
  return plugin ? static_cast<ICANopenPlugin*>(plugin->GetCANopenComponent()) : nullptr;
}

void TNodeExplorerWin::UpdateHintPanel()
{
  if (!Gui)
    return;
  const int a = ScaleToDpi(48), b = ScaleToDpi(7);
  if (ProjectName.empty()) {
    Gui->SetHintOffset(2 * a - a / 2);
    Gui->ShowHintPanel(true);
  } else if (GetDevices().empty()) {
    Gui->SetHintOffset(3 * a + b);
    Gui->ShowHintPanel(true);
  } else {
    Gui->SetHintOffset(0);
    Gui->ShowHintPanel(false);
  }
}

void TNodeExplorerWin::LoadDevicePlugins(CDevice* device)
{
  if (!device || GetDevicePlugin(device))
    return;
  device->SetProjectFolder(ProjectFolder() + "/");
  try {
    DevicePlugins[device] = std::make_unique<CDevicePlugin>(Gui, PortManager, device);
  } catch (const std::exception& e) {
    GetSys().ShowMessage(e.what(), eMsgInformation, eMsgOk);
  }
}

void TNodeExplorerWin::CheckDeviceFirmware()
{
  // Runs on the main thread after the refresh results, so the flags it reads are settled.
  for (CDevice* device : GetDevices())
    if (device->TestFirmwareChanged(true))
      ReloadForFirmware(device);
}

void TNodeExplorerWin::ReloadForFirmware(CDevice* device)
{
  CWaitCursor wait;
  UnloadDevicePlugins(device);
  LoadDevicePlugins(device);
  SetActiveDevice(GetActiveDevice());
  if (IControllerPlugin* page = GetControllerComponent(device); page && !device->TestFirmwareChanged(true)) {
    page->Save();
    SaveDriveList();
  }
}

void TNodeExplorerWin::ClearProjectPath()
{
  ProjectName.clear();
  UpdateHintPanel();
}
