#pragma once
// The program's node explorer: creates the port manager, knows the open project and its file
// "DriveList.xml", loads each drive's plug-ins and reloads them for new firmware, wraps every
// change of a drive into begin/end notifications and writes the project file after it, and
// places the main window's hint. Main thread.

#include <string>
#include <vector>

#include "CNodeExplorer.h"

class IGUI;
class IControllerPlugin;
class ICANopenPlugin;

// Why a project file could not be read, in the user's words.
std::string ProjectFileFaultText(const CNodeFile& file);
// The question before unsaved changes are dropped: which project, which drives, then text 1038.
std::string UnsavedChangesQuestion(const std::string& project, const std::vector<std::string>& drives);

class TNodeExplorerWin : public CNodeExplorer
{
public:
  explicit TNodeExplorerWin(IGUI* gui);
  ~TNodeExplorerWin() override;

  // Asks for a name and starts an empty project; false when nothing changed.
  bool NewProject();
  // Closes the open project and opens that one. A project file that cannot be read (missing,
  // too large, malformed) is said with its reason and leaves the open project open; drives
  // whose node number no drive can have are left out and named.
  void OpenProject(const std::string& name);
  // False only when the user cancels.
  bool QuerySaveChanges();
  void SaveDriveList();
  std::string GetProjectPath() const { return ProjectName; }
  // Asks for a new name and renames the open project's folder; false when nothing changed.
  bool RenameProject();
  bool RenameDevice(CDevice* device, const std::string& name);
  CDevice* AddDevice(CNodePort* port, protocol::SNode& node) override;
  CDevice* UpdateDevice(CDevice* device, CNodePort* port, protocol::SNode& node) override;
  // Also deletes the drive's folder and an empty port; hides the base's on purpose.
  void RemoveDevice(CDevice* device);
  IControllerPlugin* GetControllerComponent(CDevice* device) const;
  ICANopenPlugin* GetCANopenComponent(CDevice* device) const;
  void UpdateHintPanel();
  std::vector<std::string> DriveFolderNames() const override;

  void LoadDevicePlugins(CDevice* device) override;
  void CheckDeviceFirmware() override;
  void ClearProjectPath() override;

  // The project's folder and file below the settings' project path.
  std::string ProjectFolder() const;
  std::string DriveListFile() const;

private:
  void ReloadForFirmware(CDevice* device);

  IGUI* Gui;                // not owned
  std::string ProjectName;  // empty: no project open
};
