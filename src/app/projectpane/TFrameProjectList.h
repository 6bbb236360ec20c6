#pragma once
// All projects of the projects folder, newest first, one tile each with its name and the time
// of its project file. A click opens the project (after the save question); each tile's menu
// exports, renames, copies or deletes its project; the import of a project archive is started
// by the project pane. Every change goes through the project store or the node explorer, and
// the list is read again afterwards.

#include <QFrame>

#include <functional>
#include <string>
#include <vector>

#include "ProjectStore.h"

class QAction;
class QMenu;
class QTimer;
class TControlList;
class TNodeExplorerWin;

class TFrameProjectList final : public QFrame
{
  Q_OBJECT

public:
  TFrameProjectList(QWidget* owner, TNodeExplorerWin* explorer);

  // Reads the projects anew; no row selected, no menu row.
  void Refresh();
  // Exports the named project through the save dialog.
  void ExportProject(const std::string& name);

  // Called after a click made the clicked project the open one, or found it open.
  std::function<void()> OnProjectChosen;

  // The file dialogs; replaced by the tests. An empty answer is a cancel.
  std::function<QString(QWidget* owner, const QString& suggested)> AskExportFile;
  std::function<QString(QWidget* owner)> AskImportFile;

  QAction* ActionProjectOpen;  // "Projekt importieren"
  QAction* ActionProjectSaveAs;
  QAction* ActionRename;
  QAction* ActionProjectCopy;
  QAction* ActionProjectDelete;

  TControlList* GetList() const { return ControlListProjects; }
  QMenu* GetMenu() const { return PopupMenuProjectItem; }
  int GetMenuRow() const { return MenuRow; }
  const std::vector<SProjectEntry>& GetProjects() const { return Projects; }
  // The commands of the menu row's project, as the menu runs them.
  void SetMenuRow(int row) { MenuRow = row; }
  void ShowMenu(int row, const QPoint& global);

private:
  void ShowRow(int row, QWidget* rowWidget);
  void Click();
  void MenuClosed();
  void Delete();
  void Rename();
  void Copy();
  void SaveAs();
  void Import();
  const SProjectEntry& MenuEntry() const;
  // Menu commands run in the event loop: a failure is shown, never thrown into Qt.
  void Guarded(const std::function<void()>& command);

  TNodeExplorerWin* Explorer;  // not owned, outlives the frame
  std::vector<SProjectEntry> Projects;
  QTimer* PopupTimer = nullptr;
  std::string ExportName;
  int MenuRow = -1;
  TControlList* ControlListProjects;
  QMenu* PopupMenuProjectItem;
};
