#pragma once
// The header tile of one port in the drive list: the port's name, "Getrennt" while it is
// offline, and a menu (right click, the Menu key, or the "more" button while the tile is
// highlighted) with "Eigenschaften" and "Verbindung trennen" / "Verbindung wiederherstellen".
// Follows the port node's online state through its notifications; unregisters in its
// destructor, so the port node must outlive the tile.

#include <QAction>

#include "TFrameDriveGroup.h"
#include "eNotify.h"

class CNodePort;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class TNodeExplorerWin;

class TFramePort : public TFrameDriveGroup
{
  Q_OBJECT
public:
  TFramePort(QWidget* owner, TNodeExplorerWin* nodeExplorer, CNodePort* port);
  ~TFramePort() override;

  void SetCompact(bool compact) override;
  bool IsHot() const { return Hot; }

  QToolBar* ToolBarRight;
  QToolButton* ToolButtonMore;
  QWidget* StackPanelDisconnected;
  QLabel* Label1;
  QMenu* PopupMenu1;
  QAction* ActionSettings;
  QAction* ActionConnect;
  QAction* ActionDisconnect;
  QTimer* TimerSetHotDelayed;

  void ActionSettingsExecute();
  void ActionConnectExecute();
  void ActionDisconnectExecute();
  void PopupMenu1Close();

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  static void OnPortNotify(void* context, eNotify event);
  void UpdateView();
  void SetHot(bool hot);
  void EndHot();

  CNodePort* Port;                 // not owned
  TNodeExplorerWin* NodeExplorer;  // not owned
  bool Hot = false;
  bool WantedHot = false;  // what the delayed timer applies
};

// Makes the project pane show a TFramePort over the drives of each port.
void InstallPortTile();
