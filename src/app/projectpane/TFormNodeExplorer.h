#pragma once
// The project pane: the open project's name with its save and refresh buttons, its drives
// grouped by port, and the project tools ("Antrieb hinzufügen", "Neues Projekt", "Meine
// Projekte"); a second card lists all projects. It owns the program's node explorer; every
// project command is a short sequence of node explorer operations followed by a refresh of
// the pane's controls, which keep no project data of their own.

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "IProjectPane.h"
#include "TNodeExplorerWin.h"
#include "eNotify.h"

class CDevice;
class IGUI;
class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QToolBar;
class QToolButton;
class TFormMain;
class TFrameDriveGroup;
class TFrameDriveList;
class TFrameProjectList;
class TFrameToolGroup;

class TFormNodeExplorer final : public QWidget, public IProjectPane
{
  Q_OBJECT

public:
  TFormNodeExplorer(QWidget* owner, IGUI* gui);
  ~TFormNodeExplorer() override;

  // IProjectPane
  bool QueryClose() override;
  void SetCompact(bool compact) override;
  void SetProjectPath(const std::string& path) override;
  void SetActiveDevice(IDevice* device) override;

  TNodeExplorerWin* GetNodeExplorer() { return NodeExplorer.get(); }

  // Handlers, public for the main window's tests and the pane's own.
  void ActionProjectNewExecute();
  void ActionProjectRenameExecute();
  void ActionWizConnectionExecute();
  void ActionProjectsAllExecute();
  void ToolButtonCloseOtherProjectsClick();
  void ActionRefreshDrivesExecute();
  void ActionSaveExecute();
  void MenuImportProjectClick();
  void ActionProjectExportExecute();
  // The header's menu; none without an open project.
  bool PopupMenuActiveProjectPopup(const QPoint& global);
  void OnReconnectDrive(CDevice* device);

  struct SDriveGroup
  {
    TFrameDriveGroup* Tile;      // owned by the pane
    TFrameDriveList* DriveList;  // owned by the pane
  };
  const std::vector<SDriveGroup>& GetDriveGroups() const { return DriveGroups; }
  TFrameProjectList* GetProjectList() const { return ProjectList; }
  QStackedWidget* GetCards() const { return CardPanelProjects; }
  QWidget* GetHeader() const { return PanelActiveProjectHeader; }
  QLabel* GetProjectLabel() const { return LabelProject; }
  QToolBar* GetHeaderToolBar() const { return ToolBarHeader; }
  QWidget* GetDriveToolGroup() const;
  QWidget* GetSeparator() const { return PanelSeparator; }
  QAction* GetSaveAction() const { return ActionSave; }
  QAction* GetRefreshAction() const { return ActionRefreshDrives; }
  QToolButton* GetMoreOptionsButton() const { return ToolButtonMoreOptions; }
  bool IsNodeGuarding() const { return NodeGuarding; }
  const QList<QIcon>& GetDrivePictures() const { return ImageCollectionDrives; }

private:
  static void OnNotify(void* context, eNotify event);
  void Notified(eNotify event);
  void OnProjectSelected();
  void OnDrivesModified();
  void UpdateProjectHeader();
  void UpdateToolGroups();
  void ClearDriveTiles();
  SDriveGroup& GetDriveGroup(CDevice* device);
  void RebuildDriveTiles();
  void CardChanged(int index);
  void LockDrawing();
  void UnlockDrawing();
  void RegisterWithDrives();
  void UnregisterFromDrives();
  bool WheelOverDrives(QEvent* event);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  IGUI* Gui;  // not owned
  QList<QIcon> ImageCollectionDrives;
  std::unique_ptr<TNodeExplorerWin> NodeExplorer;
  std::vector<SDriveGroup> DriveGroups;
  bool NodeGuarding = true;
  int DrawLocks = 0;

  QStackedWidget* CardPanelProjects;
  QWidget* CardActiveProject;
  QWidget* CardAllProjects;
  QWidget* PanelActiveProjectHeader;
  QLabel* LabelProject;
  QToolBar* ToolBarHeader;
  QToolButton* ToolButtonMoreOptions;
  QScrollArea* ScrollBoxNodes;
  QWidget* StackPanelNodes;
  QWidget* StackPanelProject;
  QLabel* LabelAllProjects;
  QMenu* PopupMenuActiveProject;
  QMenu* PopupMenuAllProjects;
  TFrameProjectList* ProjectList = nullptr;
  TFrameToolGroup* ToolGroupDrive = nullptr;
  QWidget* PanelSeparator = nullptr;

  QAction* ActionProjectNew;
  QAction* ActionProjectsAll;
  QAction* ActionWizConnection;
  QAction* ActionSave;
  QAction* ActionProjectRename;
  QAction* ActionProjectExport;
  QAction* ActionRefreshDrives;
};

// Puts the pane into the main window's project split view ("ProjectPaneHost") and connects
// the main window's device refresh, close query, compact layout, options dialog and active
// drive to it. The main window owns the pane from then on.
TFormNodeExplorer* InstallProjectPane(TFormMain& main);
