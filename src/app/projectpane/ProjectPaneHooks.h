#pragma once
// Where the project pane and its drive lists hand over to windows of other parts of the
// program: the drive settings dialog and its settings transfer, import, export and removal,
// the connection wizard and the port tile. The program sets them once at start; a hook that
// is not set hides the command that would use it (the wizard: nothing is added).

#include <QIcon>
#include <QList>

#include <functional>
#include <vector>

#include "CNodePort.h"
#include "ProtRecords.h"
#include "SFoundNode.h"

class CDevice;
class IGUI;
class QWidget;
class TFrameDriveGroup;
class TFrameDriveList;
class TNodeExplorerWin;

// One drive the user chose in the connection wizard: its scan result and a copy of the port
// it answered on, with the bit rate it answered at.
using SWizardNode = SFoundNode;

struct SProjectPaneHooks
{
  // The drive settings dialog, modal; true when closed with OK.
  std::function<bool(QWidget* owner, CNodePort* port, CDevice* device, TNodeExplorerWin* explorer)> ShowDriveSettings;
  // The drive list's settings commands for the drive of its menu row. The list has made the
  // drive the active one before it calls the transfer, the import and the exports; the
  // removal is asked for with the drive as it is.
  std::function<void(TFrameDriveList* list, CDevice* device)> CopySettings;
  std::function<void(TFrameDriveList* list, CDevice* device)> ImportSettings;
  std::function<void(TFrameDriveList* list, CDevice* device)> ExportSettings;
  std::function<void(TFrameDriveList* list, CDevice* device)> ExportProgramFiles;
  std::function<void(TFrameDriveList* list, CDevice* device)> RemoveDrive;
  // The connection wizard, modal: device null adds drives, else reconnects that drive. True
  // on OK with the chosen drives in list order.
  std::function<bool(QWidget* owner, IGUI* gui, TNodeExplorerWin* explorer, const QList<QIcon>& drivePictures,
                     CDevice* device, std::vector<SWizardNode>& chosen)>
    ConnectionWizard;
  // The tile of a port that carries a network of drives; without one a plain group header.
  std::function<TFrameDriveGroup*(QWidget* owner, CNodePort* port)> CreatePortTile;
};

SProjectPaneHooks& GetProjectPaneHooks();
