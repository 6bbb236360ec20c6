#pragma once
// The drives of one group of the open project, one row each: picture, drive name, device
// name with remarks, node number and up to five small buttons (power stage or offline,
// program sequence, error, save, more options). A context menu and an offline menu offer the
// drive's commands. The list watches the node explorer (tree cleared, project loaded) and
// every listed drive; a drive's notification redraws its row on the main thread.

#include <QFrame>
#include <QIcon>
#include <QList>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CLifeGuard.h"
#include "DriveRows.h"
#include "eNotify.h"

class CDevice;
class IGUI;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class TControlList;
class TControlListButton;
class TNodeExplorerWin;

class TFrameDriveList final : public QFrame
{
  Q_OBJECT

public:
  // driveImages: the pane's drive pictures; not owned, outlives the list.
  TFrameDriveList(QWidget* owner, IGUI* gui, TNodeExplorerWin* explorer, const QList<QIcon>* driveImages);
  ~TFrameDriveList() override;

  // A drive already listed changes nothing.
  void AddDevice(CDevice* device);
  // No rows, height 0; the list stops watching its drives.
  void Clear();
  void SetCompact(bool compact);

  // Makes the drive the active one (it stores the project file), or opens the project pane
  // when it is active already.
  void SelectDrive(CDevice* device);

  const std::vector<CDevice*>& GetDevices() const { return Devices; }
  TNodeExplorerWin* GetExplorer() const { return Explorer; }
  TControlList* GetList() const { return ControlListDrives; }
  // The row's menu row: -1 none.
  int GetMenuRow() const { return MenuRowDrive; }
  int GetOfflineMenuRow() const { return MenuRowOffline; }
  QMenu* GetDriveMenu() const { return PopupMenuDrive; }
  QMenu* GetOfflineMenu() const { return PopupMenuOfflineDrive; }
  QAction* GetConnectionStateItem() const { return MenuItemConnectionState; }
  QAction* GetConnectAction() const { return ActionConnect; }
  QAction* GetDisconnectAction() const { return ActionDisconnect; }
  QAction* GetCopyAction() const { return ActionCopy; }
  QAction* GetImportAction() const { return ActionImport; }
  QAction* GetExportProgramFilesAction() const { return ActionExportProgFiles; }
  // The buttons a row shows, right to left.
  std::vector<TControlListButton*> GetShownButtons(int row) const;
  QLabel* GetRowLabel(int row, const char* name) const;

  // Menu commands, also for the tests: they act on the menu row's drive. withRowButtons: the
  // drive menu as the keyboard opens it, with the row's buttons as its first items.
  void ShowDriveMenu(int row, const QPoint& global, bool withRowButtons = false);
  void ShowOfflineMenu(int row, const QPoint& global);
  void MenuItemSettingsClick();
  void MenuItemReconnectDriveClick();
  void MenuItemReconnectOfflineDriveClick();
  void MenuItemRefreshOfflineDriveClick();
  void MenuItemRemoveDriveClick();
  void ActionDisconnectExecute();
  void ActionConnectExecute();
  void SaveDrive(CDevice* device);

  // The drive of a pending settings import or export, and the program folder to export;
  // used by the settings commands.
  CDevice* ActionDevice = nullptr;
  std::string ProgramFolder;

  std::function<void()> OnChanged;
  std::function<void(CDevice* device)> OnReconnect;

private:
  struct SDeviceObserver
  {
    TFrameDriveList* List;
    CDevice* Device;
  };
  static void ForwardDeviceEvent(void* context, eNotify event);
  static void ExplorerEvent(void* context, eNotify event);

  void Rebuild();
  void OnDeviceChanged(CDevice* device, eNotify event);
  int IndexOf(const CDevice* device) const;
  CDevice* DeviceAt(int row) const;
  QWidget* MakeRow(QWidget* parent);
  void ShowRow(int row, QWidget* rowWidget);
  void UpdateButtons(int row, QWidget* rowWidget, CDevice* device);
  void ButtonMouseDown(eRowButton kind, TControlListButton* button);
  // What a row button does for its row; the menus open below anchor.
  void PressRowButton(eRowButton kind, int row, QWidget* anchor);
  // The drive menu's items for the row; false when the row has no drive.
  bool PrepareDriveMenu(int row, bool withRowButtons);
  void MenuClosed();
  void ResetMenuRows();
  void PointConnectionState(QAction* target);
  // The one gate of the menus' commands: nothing while a wait for a drive runs.
  void RunForMenuRow(int row, const std::function<void(CDevice*)>& command);
  void PrepareOfflineMenu();
  // While a wait for a drive runs, the menus offer nothing that starts, changes or removes
  // something: every item is off but those that only open the drive page's own menus.
  bool IsAvailableDuringWaits(const QAction* item) const;
  void ApplyWaitRule(QMenu* menu);

  IGUI* Gui;
  TNodeExplorerWin* Explorer;
  const QList<QIcon>* DriveImages;
  std::vector<CDevice*> Devices;  // the explorer's drives, in row order
  std::vector<std::unique_ptr<SDeviceObserver>> DeviceObservers;
  bool ItemClickSelected = false;
  QTimer* PopupTagTimer = nullptr;
  bool Compact = false;
  int MenuRowDrive = -1;
  int MenuRowOffline = -1;

  TControlList* ControlListDrives;
  QMenu* PopupMenuDrive;
  QMenu* PopupMenuOfflineDrive;
  QAction* MenuItemConnectionState;
  QAction* ConnectionTarget = nullptr;
  QAction* ActionCopy;
  QAction* ActionImport;
  QAction* ActionExport;
  QAction* ActionExportProgFiles;
  QAction* ActionDisconnect;
  QAction* ActionConnect;
  QAction* MenuItemRemoveDrive;
  QAction* MenuItemSettings;
  // The row's buttons as items of the drive menu, by eRowButton; null for More.
  std::array<QAction*, 6> RowButtonItems{};
  QAction* RowButtonsSeparator;
  CLifeGuard Guard;  // queued row updates run only while the list lives
};
