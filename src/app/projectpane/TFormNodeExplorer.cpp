/*
 * Builds the project pane, a stack of two cards: the open project with its drives grouped in
 * tiles, and the list of projects. The node explorer holds the project and its devices, and the
 * widgets here are a view that is thrown away and rebuilt from it. Its notifications, and those of
 * the drives, come in through OnNotify and lead to ClearDriveTiles, RebuildDriveTiles and the
 * header updates. Nested changes share the DrawLocks counter, so the pane repaints once at the
 * end. Tiles and the project list point into the node explorer and have to be deleted before it.
 */
#include "TFormNodeExplorer.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <set>
#include <utility>

#include "CDevice.h"
#include "CNodePort.h"
#include "DriveGroups.h"
#include "DrivePictures.h"
#include "FileNames.h"
#include "HlpVcl.h"
#include "ICANopen.h"
#include "ICANopenPlugin.h"
#include "IGUI.h"
#include "IProt.h"
#include "ISys.h"
#include "ProjectPaneHooks.h"
#include "Settings.h"
#include "TFormMain.h"
#include "TFrameDriveGroup.h"
#include "TFrameDriveList.h"
#include "TFrameProjectList.h"
#include "TFrameTools.h"
#include "TTruncatedLabel.h"
#include "WaitCursor.h"

namespace {

// The style sheets below spell the same 221, 221, 221 out as text, so a new pane colour has to be
// entered there too.
constexpr QRgb kPaneColour = qRgb(221, 221, 221);
constexpr int kTextNoFolderChangeWhileWaiting = 16706;

// A plain child widget leaves its background to its parent. With autoFillBackground set, Qt fills
// it with the palette's Window colour, which is why both are changed here.
void SetBackground(QWidget* widget, QRgb colour)
{
  widget->setAutoFillBackground(true);
  QPalette p = widget->palette();
  p.setColor(QPalette::Window, QColor(colour));
  widget->setPalette(p);
}

QToolBar* MakeToolBar(QWidget* parent, const char* name)
{
  auto* bar = new QToolBar(parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setIconSize(QSize(24, 24));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The bar's height equals the 48-pixel minimum of its buttons in the style sheet. SetCompact
  // computes with the same 48, so the three belong together.
  bar->setFixedHeight(48);
  bar->setStyleSheet(QStringLiteral("QToolBar { background: rgb(221, 221, 221); border: none; spacing: 0; }"
                                    "QToolButton { min-width: 48px; min-height: 48px; }"
                                    "QToolButton:hover { background: rgb(203, 225, 243); }"));
  return bar;
}

void StyleToolGroup(TFrameToolGroup* group)
{
  SetBackground(group, kPaneColour);
  group->GetList()->setStyleSheet(QStringLiteral("QListWidget { background: rgb(221, 221, 221); font-size: 16px; border: none; }"
                                                 "QListWidget::item:hover { background: rgb(210, 210, 210); }"
                                                 "QListWidget::item:focus { background: rgb(200, 200, 200); }"));
}

void FitToolGroup(TFrameToolGroup* group)
{
  // Tiles without a gap below: the stack panel is exactly as high as its tiles.
  group->layout()->setContentsMargins(0, 0, 0, 0);
  // The Fixed vertical policy keeps the layout from stretching the group, so spare height goes to
  // the scroll area above it.
  group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// A stack panel as high as its visible children: their fixed heights, as the layout adds them.
void FitStackPanel(QWidget* panel)
{
  // A layout caches its size hint. The cache is dropped first because children were just added,
  // shown or hidden. With zero margins and spacing, shown children of 48 and 96 pixels give a
  // panel of 144.
  panel->layout()->invalidate();
  panel->setFixedHeight(panel->layout()->sizeHint().height());
}

}  // namespace

// Builds from the outside in: actions, cards, node explorer, then the widgets that need the node
// explorer. The stored project is opened last, when the fields used by the notification handlers
// are set.
TFormNodeExplorer::TFormNodeExplorer(QWidget* owner, IGUI* gui)
  : QWidget(owner), Gui(gui), ImageCollectionDrives(MakeDrivePictures())
{
  setObjectName(QStringLiteral("FormNodeExplorer"));
  setWindowTitle(QStringLiteral("Node-Explorer"));
  SetBackground(this, kPaneColour);

  ActionProjectNew = new QAction(PanePicture(u'+'), QStringLiteral("Neues Projekt"), this);
  ActionProjectNew->setToolTip(QStringLiteral("Neues Projekt"));
  ActionProjectsAll = new QAction(PanePicture(u'\u2630'), QStringLiteral("Meine Projekte"), this);
  ActionProjectsAll->setToolTip(QStringLiteral("Meine Projekte"));
  ActionWizConnection = new QAction(PanePicture(u'+'), QStringLiteral("Antrieb hinzufügen"), this);
  ActionWizConnection->setToolTip(QStringLiteral("Antrieb hinzufügen"));
  ActionSave = new QAction(RowPicture(8), QStringLiteral("Speichern"), this);
  ActionSave->setToolTip(QStringLiteral("Alles speichern"));
  ActionProjectRename = new QAction(MenuPicture(1), QStringLiteral("Umbenennen"), this);
  ActionProjectExport = new QAction(MenuPicture(7), QStringLiteral("Exportieren"), this);
  ActionRefreshDrives = new QAction(MenuPicture(5), QStringLiteral("Antriebe aktualisieren"), this);
  ActionRefreshDrives->setToolTip(QStringLiteral("Antriebe aktualisieren"));
  const std::pair<QAction*, const char*> actionNames[] = {
    {ActionProjectNew, "ActionProjectNew"}, {ActionProjectsAll, "ActionProjectsAll"},
    {ActionWizConnection, "ActionWizConnection"}, {ActionSave, "ActionSave"},
    {ActionProjectRename, "ActionProjectRename"}, {ActionProjectExport, "ActionProjectExport"},
    {ActionRefreshDrives, "ActionRefreshDrives"}};
  for (const auto& [action, name] : actionNames)
    action->setObjectName(QString::fromLatin1(name));
  connect(ActionProjectNew, &QAction::triggered, this, [this] { ActionProjectNewExecute(); });
  connect(ActionProjectsAll, &QAction::triggered, this, [this] { ActionProjectsAllExecute(); });
  connect(ActionWizConnection, &QAction::triggered, this, [this] { ActionWizConnectionExecute(); });
  connect(ActionSave, &QAction::triggered, this, [this] { ActionSaveExecute(); });
  connect(ActionProjectRename, &QAction::triggered, this, [this] { ActionProjectRenameExecute(); });
  connect(ActionProjectExport, &QAction::triggered, this, [this] { ActionProjectExportExecute(); });
  connect(ActionRefreshDrives, &QAction::triggered, this, [this] { ActionRefreshDrivesExecute(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  CardPanelProjects = new QStackedWidget(this);
  CardPanelProjects->setObjectName(QStringLiteral("CardPanelProjects"));
  layout->addWidget(CardPanelProjects);

  // The open project.
  CardActiveProject = new QWidget(CardPanelProjects);
  CardActiveProject->setObjectName(QStringLiteral("CardActiveProject"));
  auto* activeLayout = new QVBoxLayout(CardActiveProject);
  activeLayout->setContentsMargins(0, 0, 0, 0);
  activeLayout->setSpacing(0);
  PopupMenuActiveProject = new QMenu(this);
  PopupMenuActiveProject->setObjectName(QStringLiteral("PopupMenuActiveProject"));
  PopupMenuActiveProject->addAction(ActionProjectExport);
  PopupMenuActiveProject->addAction(ActionProjectRename);
  PanelActiveProjectHeader = new QWidget(CardActiveProject);
  PanelActiveProjectHeader->setObjectName(QStringLiteral("PanelActiveProjectHeader"));
  PanelActiveProjectHeader->setFixedHeight(48);
  // The custom policy makes Qt send the click's position as a signal. It is relative to the
  // header, while a menu opens at screen coordinates, hence mapToGlobal.
  PanelActiveProjectHeader->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PanelActiveProjectHeader, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenuActiveProjectPopup(PanelActiveProjectHeader->mapToGlobal(at)); });
  auto* headerLayout = new QHBoxLayout(PanelActiveProjectHeader);
  headerLayout->setContentsMargins(12, 0, 0, 0);
  headerLayout->setSpacing(0);
  // UpdateProjectHeader casts LabelProject back to TTruncatedLabel without a check, so the object
  // made here must stay of that class.
  auto* labelProject = new TTruncatedLabel(PanelActiveProjectHeader);
  LabelProject = labelProject;
  LabelProject->setObjectName(QStringLiteral("LabelProject"));
  // A project name is free text: with automatic format detection a name such as "<b>x</b>" would
  // be shown as markup.
  LabelProject->setTextFormat(Qt::PlainText);
  QFont projectFont = LabelProject->font();
  projectFont.setPixelSize(19);
  LabelProject->setFont(projectFont);
  // Ignored takes the text's width out of the layout's reckoning: a long project name cannot widen
  // the pane, and the label gets what the tool bar leaves over.
  LabelProject->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  headerLayout->addWidget(LabelProject, 1);
  ToolBarHeader = MakeToolBar(PanelActiveProjectHeader, "ToolBarHeader");
  ToolBarHeader->addAction(ActionSave);
  ToolBarHeader->addAction(ActionRefreshDrives);
  // The tool bar makes a button for an action when the action is added, so widgetForAction has a
  // widget to return only after the addAction calls above.
  ToolBarHeader->widgetForAction(ActionSave)->setObjectName(QStringLiteral("ToolButtonSave"));
  ToolBarHeader->widgetForAction(ActionRefreshDrives)->setObjectName(QStringLiteral("ToolButtonRefreshDevices"));
  ToolButtonMoreOptions = new QToolButton(ToolBarHeader);
  ToolButtonMoreOptions->setObjectName(QStringLiteral("ToolButtonMoreOptions"));
  ToolButtonMoreOptions->setText(QStringLiteral("Weitere Optionen"));
  ToolButtonMoreOptions->setToolTip(QStringLiteral("Weitere Optionen"));
  ToolButtonMoreOptions->setIcon(RowPicture(7));
  ToolButtonMoreOptions->setPopupMode(QToolButton::InstantPopup);
  ToolButtonMoreOptions->setAutoRaise(true);
  connect(ToolButtonMoreOptions, &QToolButton::clicked, this, [this] {
    PopupMenuActiveProjectPopup(ToolButtonMoreOptions->mapToGlobal(QPoint(0, ToolButtonMoreOptions->height())));
  });
  // A widget inside a tool bar is shown and hidden through the action that addWidget returns, not
  // through the widget itself. The button starts hidden, and SetCompact finds this action again by
  // its widget.
  ToolBarHeader->addWidget(ToolButtonMoreOptions)->setVisible(false);
  headerLayout->addWidget(ToolBarHeader);
  activeLayout->addWidget(PanelActiveProjectHeader);

  ScrollBoxNodes = new QScrollArea(CardActiveProject);
  ScrollBoxNodes->setObjectName(QStringLiteral("ScrollBoxNodes"));
  ScrollBoxNodes->setFrameShape(QFrame::NoFrame);
  ScrollBoxNodes->setWidgetResizable(true);
  ScrollBoxNodes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* nodesHost = new QWidget(ScrollBoxNodes);
  SetBackground(nodesHost, kPaneColour);
  auto* nodesLayout = new QVBoxLayout(nodesHost);
  nodesLayout->setContentsMargins(0, 0, 0, 0);
  nodesLayout->setSpacing(0);
  StackPanelNodes = new QWidget(nodesHost);
  StackPanelNodes->setObjectName(QStringLiteral("StackPanelNodes"));
  auto* stackLayout = new QVBoxLayout(StackPanelNodes);
  stackLayout->setContentsMargins(0, 0, 0, 0);
  stackLayout->setSpacing(0);
  nodesLayout->addWidget(StackPanelNodes);
  // The stretch takes the height left below the tiles. The stack panel has a fixed height and
  // stays at the top of the scroll area.
  nodesLayout->addStretch();
  ScrollBoxNodes->setWidget(nodesHost);
  // Wheel events of a scroll area are delivered to its viewport, so the filter sits there and not
  // on ScrollBoxNodes.
  ScrollBoxNodes->viewport()->installEventFilter(this);
  activeLayout->addWidget(ScrollBoxNodes, 1);

  StackPanelProject = new QWidget(CardActiveProject);
  StackPanelProject->setObjectName(QStringLiteral("StackPanelProject"));
  auto* projectLayout = new QVBoxLayout(StackPanelProject);
  projectLayout->setContentsMargins(0, 0, 0, 0);
  projectLayout->setSpacing(0);
  activeLayout->addWidget(StackPanelProject);
  CardPanelProjects->addWidget(CardActiveProject);

  // All projects.
  CardAllProjects = new QWidget(CardPanelProjects);
  CardAllProjects->setObjectName(QStringLiteral("CardAllProjects"));
  auto* allLayout = new QVBoxLayout(CardAllProjects);
  allLayout->setContentsMargins(0, 0, 0, 0);
  allLayout->setSpacing(0);
  auto* allHeader = new QWidget(CardAllProjects);
  allHeader->setObjectName(QStringLiteral("PanelAllProjectsHeader"));
  allHeader->setFixedHeight(48);
  auto* allHeaderLayout = new QHBoxLayout(allHeader);
  allHeaderLayout->setContentsMargins(0, 0, 0, 0);
  auto* back = MakeToolBar(allHeader, "ToolBarProjectsBack");
  auto* backAction = back->addAction(PanePicture(u'\u2190'), QStringLiteral("Zurück"));
  backAction->setToolTip(QStringLiteral("Zurück"));
  back->widgetForAction(backAction)->setObjectName(QStringLiteral("ToolButtonCloseOtherProjects"));
  connect(backAction, &QAction::triggered, this, [this] { ToolButtonCloseOtherProjectsClick(); });
  allHeaderLayout->addWidget(back);
  LabelAllProjects = new QLabel(allHeader);
  LabelAllProjects->setObjectName(QStringLiteral("LabelAllProjects"));
  LabelAllProjects->setFont(projectFont);
  allHeaderLayout->addWidget(LabelAllProjects, 1);
  PopupMenuAllProjects = new QMenu(this);
  PopupMenuAllProjects->addAction(QStringLiteral("Projekt importieren"), this, [this] { MenuImportProjectClick(); })
    ->setObjectName(QStringLiteral("MenuImportProject"));
  auto* options = MakeToolBar(allHeader, "ToolBarProjectsOptions");
  auto* more = new QToolButton(options);
  more->setObjectName(QStringLiteral("ToolButtonAllProjectsMore"));
  more->setIcon(RowPicture(7));
  more->setToolTip(QStringLiteral("Weitere Optionen"));
  more->setMenu(PopupMenuAllProjects);
  more->setPopupMode(QToolButton::InstantPopup);
  more->setAutoRaise(true);
  options->addWidget(more);
  allHeaderLayout->addWidget(options);
  allLayout->addWidget(allHeader);
  CardPanelProjects->addWidget(CardAllProjects);
  // Connected after both cards are in: the first page added becomes the current one and emits
  // currentChanged, and CardChanged would then call UpdateProjectHeader while NodeExplorer is
  // still null.
  connect(CardPanelProjects, &QStackedWidget::currentChanged, this, &TFormNodeExplorer::CardChanged);

  // The node explorer, and what is built on it.
  NodeExplorer = std::make_unique<TNodeExplorerWin>(Gui);
  // The list keeps working with this raw pointer while the pane's unique_ptr owns the object, so
  // the destructor deletes the list first.
  ProjectList = new TFrameProjectList(CardAllProjects, NodeExplorer.get());
  allLayout->addWidget(ProjectList, 1);

  ToolGroupDrive = new TFrameToolGroup(StackPanelProject);
  ToolGroupDrive->setObjectName(QStringLiteral("ToolGroupDrive"));
  StyleToolGroup(ToolGroupDrive);
  ToolGroupDrive->AddAction(ActionWizConnection);
  FitToolGroup(ToolGroupDrive);
  projectLayout->addWidget(ToolGroupDrive);
  PanelSeparator = new QWidget(StackPanelProject);
  PanelSeparator->setObjectName(QStringLiteral("PanelSeparator"));
  PanelSeparator->setFixedHeight(1);
  SetBackground(PanelSeparator, qRgb(192, 192, 192));
  auto* separatorRow = new QHBoxLayout;
  separatorRow->setContentsMargins(12, 0, 12, 0);
  separatorRow->addWidget(PanelSeparator);
  projectLayout->addLayout(separatorRow);
  auto* projectTools = new TFrameToolGroup(StackPanelProject);
  projectTools->setObjectName(QStringLiteral("ToolGroupProject"));
  StyleToolGroup(projectTools);
  projectTools->AddAction(ActionProjectNew);
  projectTools->AddAction(ActionProjectsAll);
  FitToolGroup(projectTools);
  projectLayout->addWidget(projectTools);

  // Registered before OpenProject, so that a notification raised while the project opens reaches a
  // pane whose widgets exist. The same function and context pair is needed again to unregister.
  NodeExplorer->Register(&TFormNodeExplorer::OnNotify, this);
  ProjectList->OnProjectChosen = [this] { OnProjectSelected(); };

  // The last project, as stored; a value edited into something that cannot name a project
  // folder ("../elsewhere") opens none.
  const std::string lastProject = hlp::settings::ReadString("Preset", "Project", "");
  NodeExplorer->OpenProject(IsPortableFileName(lastProject) ? lastProject : std::string());
  // Guarding is on when nothing is stored. The value is read before RebuildDriveTiles, which hands
  // it on to the CANopen object of each drive it shows.
  NodeGuarding = hlp::settings::ReadInteger("Preset", "NodeGuarding", 1) != 0;
  LabelAllProjects->setText(ActionProjectsAll->text());
  UpdateProjectHeader();
  UpdateToolGroups();
  RebuildDriveTiles();
  CardPanelProjects->setCurrentWidget(CardActiveProject);
  for (QToolBar* bar : {ToolBarHeader, options, back})
    FitToolBarButtons(bar);
}

// Takes the pane apart in the reverse order of its dependencies: first no more input and
// notifications, then the settings while the project path can still be asked for, then the tiles
// and the project list, and the node explorer at the end.
TFormNodeExplorer::~TFormNodeExplorer()
{
  // A drive's page may still wait for its drive on its way out (a halt): no click reaches the
  // pane meanwhile, whose node explorer is going.
  setEnabled(false);
  NodeExplorer->Unregister(&TFormNodeExplorer::OnNotify, this);
  // The drives too: tearing the node explorer down below changes them, and this pane must
  // hear nothing of it any more.
  UnregisterFromDrives();
  // An exception that leaves a destructor ends the program, so a failed write to the settings is
  // caught here and the teardown goes on.
  try {
    hlp::settings::WriteStringUtf8("Preset", "Project", NodeExplorer->GetProjectPath());
    hlp::settings::WriteInteger("Preset", "NodeGuarding", NodeGuarding ? 1 : 0);
  } catch (const std::exception&) {
    // the next start opens no project; nothing else depends on it
  }
  ClearDriveTiles();
  // Everything that holds the node explorer goes before it.
  delete ProjectList;
  ProjectList = nullptr;
  NodeExplorer.reset();
}

// Observers are plain function pointers with a context. The context is the this pointer given to
// Register, which makes the cast valid for the node explorer and for the drives alike.
void TFormNodeExplorer::OnNotify(void* context, eNotify event) { static_cast<TFormNodeExplorer*>(context)->Notified(event); }

void TFormNodeExplorer::Notified(eNotify event)
{
  switch (event) {
  case eNotifyTreeCleared:
    ClearDriveTiles();
    break;
  case eNotifyBeginChange:
    // This lock stays held until eNotifyEndChange releases it. The tiles go now, before the
    // change, because their lists refer to devices that may be deleted during it.
    LockDrawing();
    ClearDriveTiles();
    break;
  case eNotifyEndChange:
    UpdateProjectHeader();
    UpdateToolGroups();
    NodeExplorer->UpdateHintPanel();
    // The rebuild comes after the header and tool groups but still under the lock taken at
    // eNotifyBeginChange, so the whole new state appears in one repaint.
    RebuildDriveTiles();
    UnlockDrawing();
    break;
  case eNotifyOnline:
  case eNotifyOffline:
    // One offline drive is enough to offer the refresh button: with three drives of which one is
    // offline it shows, and it hides once the three are online. Without guarding the button is
    // left as it is.
    if (NodeGuarding) {
      bool offline = false;
      for (CDevice* d : NodeExplorer->GetDevices())
        offline = offline || !d->IsOnline();
      ActionRefreshDrives->setVisible(offline);
    }
    break;
  default:
    break;
  }
}

// Locks nest. A change raises the count to 1, the rebuild inside it to 2 and back to 1, and the
// closing unlock brings it to 0. Updates are switched only on the way from and to 0.
void TFormNodeExplorer::LockDrawing()
{
  if (DrawLocks++ == 0)
    setUpdatesEnabled(false);
}

void TFormNodeExplorer::UnlockDrawing()
{
  // An unlock without a lock, such as an end notification whose begin was not heard, leaves the
  // count at 0 and does not push it below.
  if (DrawLocks > 0 && --DrawLocks == 0)
    setUpdatesEnabled(true);
}

// The main window is told the name first, an empty one included. With no project the header is
// then hidden and the rest is skipped, so the label keeps its former text until a project opens.
void TFormNodeExplorer::UpdateProjectHeader()
{
  const std::string project = NodeExplorer->GetProjectPath();
  if (Gui)
    Gui->ShowProjectName(project);
  PanelActiveProjectHeader->setVisible(!project.empty());
  if (project.empty())
    return;
  static_cast<TTruncatedLabel*>(LabelProject)->SetFullText(QString::fromStdString(project));
  ToolBarHeader->setVisible(!NodeExplorer->GetDevices().empty());
  ActionSave->setVisible(NodeExplorer->HasUnsavedChanges());
  ToolBarHeader->update();
}

QWidget* TFormNodeExplorer::GetDriveToolGroup() const { return ToolGroupDrive; }

void TFormNodeExplorer::UpdateToolGroups()
{
  ToolGroupDrive->setVisible(!NodeExplorer->GetProjectPath().empty());
  // isHidden reads the group's own flag. isVisible would also be false while the pane itself is
  // not on screen yet, as in the constructor, and the separator would be lost.
  PanelSeparator->setVisible(!ToolGroupDrive->isHidden());
  // Comes after the visibility changes, because the height is summed over the children that are
  // shown.
  FitStackPanel(StackPanelProject);
}

// Each entry leaves DriveGroups before its widgets are deleted, so code called from Clear or from
// the destructors finds no half-deleted tile in the vector. The deletion is immediate: nothing
// running inside a drive list may call this and then go on using that list.
void TFormNodeExplorer::ClearDriveTiles()
{
  while (!DriveGroups.empty()) {
    SDriveGroup group = DriveGroups.back();
    DriveGroups.pop_back();
    group.DriveList->Clear();
    delete group.DriveList;
    delete group.Tile;
  }
}

// Returns the group the device belongs to and creates tile and list when there is none yet. The
// reference points into a vector and holds only until the next group is added or removed, so it is
// used at once.
TFormNodeExplorer::SDriveGroup& TFormNodeExplorer::GetDriveGroup(CDevice* device)
{
  const SDriveGroupKey key = GetDriveGroupKey(device);
  for (SDriveGroup& group : DriveGroups) {
    SDriveGroupKey tileKey{group.Tile->GetNode(), nullptr, false};
    if (IsSameDriveGroup(tileKey, key))
      return group;
  }
  TFrameDriveGroup* tile = nullptr;
  const auto& createPortTile = GetProjectPaneHooks().CreatePortTile;
  // The hook may be unset or may return null. In both cases, and for a group that is not a port,
  // the plain tile below is used.
  if (key.IsPort && createPortTile)
    tile = createPortTile(StackPanelNodes, key.Port);
  if (!tile) {
    tile = new TFrameDriveGroup(StackPanelNodes, key.Node);
    tile->LabelName->setText(QString::fromStdString(IntfTypeToString(key.Port->GetType())));
    // The tool tip names the port for a port group and the node otherwise, while the visible label
    // shows the port's type in both cases.
    tile->LabelName->setToolTip(QString::fromStdString(key.IsPort ? key.Port->GetCaption() : key.Node->GetDispName()));
  }
  auto* stack = static_cast<QVBoxLayout*>(StackPanelNodes->layout());
  stack->addWidget(tile);
  auto* list = new TFrameDriveList(StackPanelNodes, Gui, NodeExplorer.get(), &ImageCollectionDrives);
  stack->addWidget(list);
  // Widgets added to a pane on screen stay hidden until shown, and the stack panel's height
  // counts only the shown ones: without this the rows of a drive added while the program runs
  // would get no room at all.
  tile->show();
  list->show();
  list->OnChanged = [this] { OnDrivesModified(); };
  list->OnReconnect = [this](CDevice* d) {
    // The reconnect rebuilds every drive list, the asking one too: it runs once that list's
    // menu handler has returned, and only for a drive still in the project.
    QTimer::singleShot(0, this, [this, d] {
      const auto drives = NodeExplorer->GetDevices();
      if (std::find(drives.begin(), drives.end(), d) != drives.end())
        OnReconnectDrive(d);
    });
  };
  DriveGroups.push_back({tile, list});
  return DriveGroups.back();
}

// Throws the tiles away and makes them anew from the device list, in its order. Two drives of the
// same group end up as two rows under one tile, because GetDriveGroup finds the tile made for the
// first.
void TFormNodeExplorer::RebuildDriveTiles()
{
  LockDrawing();
  ClearDriveTiles();
  // With guarding on, the button starts hidden and the loop shows it again at the first offline
  // drive. With guarding off, the loop can show the button but nothing here hides it.
  if (NodeGuarding)
    ActionRefreshDrives->setVisible(false);
  for (CDevice* device : NodeExplorer->GetDevices()) {
    // GetDriveGroup reads the type of the port to label a tile, so a device without a port gets
    // neither a tile nor a registration.
    if (!device->GetPortNode())
      continue;
    GetDriveGroup(device).DriveList->AddDevice(device);
    device->Register(&TFormNodeExplorer::OnNotify, this);
    if (ICANopenPlugin* page = NodeExplorer->GetCANopenComponent(device))
      if (ICANopen* canopen = page->GetCANopen())
        canopen->SetActive(NodeGuarding);
    if (!device->IsOnline())
      ActionRefreshDrives->setVisible(true);
  }
  // The height can be computed only now, with the tiles and lists in place. It has to be fixed
  // before the panel is realigned.
  FitStackPanel(StackPanelNodes);
  RealignStackPanel(StackPanelNodes);
  UnlockDrawing();
}

void TFormNodeExplorer::UnregisterFromDrives()
{
  // Drives that left the tree are deleted, and their observers with them.
  for (CDevice* device : NodeExplorer->GetDevices())
    device->Unregister(&TFormNodeExplorer::OnNotify, this);
}

// Switching the card updates the header through CardChanged only if the card really changes and a
// Gui is set, so the header is also updated directly.
void TFormNodeExplorer::OnProjectSelected()
{
  CardPanelProjects->setCurrentWidget(CardActiveProject);
  UpdateProjectHeader();
  RebuildDriveTiles();
  UpdateToolGroups();
}

void TFormNodeExplorer::OnDrivesModified()
{
  ActionSave->setVisible(NodeExplorer->HasUnsavedChanges());
  ToolBarHeader->update();
}

// Lets the user pick a new port and node for one drive and moves the drive there. A list is
// refreshed after a cancelled wizard as well.
void TFormNodeExplorer::OnReconnectDrive(CDevice* device)
{
  if (GetSys().IsWaiting())
    return;
  const auto& wizard = GetProjectPaneHooks().ConnectionWizard;
  std::vector<SWizardNode> chosen;
  QPointer<TFormNodeExplorer> self(this);
  // The wizard may outlast the pane: self turns null when the pane is destroyed meanwhile, and no
  // member is touched then. Of the chosen entries only the first counts, since one drive is
  // reconnected.
  if (wizard && wizard(this, Gui, NodeExplorer.get(), ImageCollectionDrives, device, chosen) && self && !chosen.empty()) {
    CWaitCursor wait;
    LockDrawing();
    // A failure is shown as a message and swallowed, so that UnlockDrawing below is reached and
    // the pane does not stay frozen.
    try {
      NodeExplorer->UpdateDevice(device, &chosen.front().Port, chosen.front().Node);
      NodeExplorer->SaveDriveList();
    } catch (const std::exception& e) {
      GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
    }
    UnlockDrawing();
  }
  if (self)
    NodeExplorer->RefreshAllDevices();
}

void TFormNodeExplorer::ActionProjectNewExecute()
{
  // Every header command starts, changes or saves something: none while a wait for a drive
  // runs, as in the drive list.
  if (GetSys().IsWaiting())
    return;
  if (!NodeExplorer->NewProject())
    return;
  // The rebuild takes a lock of its own. The outer one joins it with the header and tool group
  // updates into a single repaint.
  LockDrawing();
  UpdateProjectHeader();
  UpdateToolGroups();
  RebuildDriveTiles();
  UnlockDrawing();
  // A new project has no drives, so the wizard follows directly. It starts after the unlock, since
  // the pane would not repaint behind it otherwise.
  ActionWizConnection->trigger();
}

void TFormNodeExplorer::ActionProjectRenameExecute()
{
  if (GetSys().IsWaiting())
    return;
  if (NodeExplorer->RenameProject())
    UpdateProjectHeader();
}

void TFormNodeExplorer::ActionWizConnectionExecute()
{
  if (GetSys().IsWaiting())
    return;
  const auto& wizard = GetProjectPaneHooks().ConnectionWizard;
  std::vector<SWizardNode> chosen;
  QPointer<TFormNodeExplorer> self(this);
  if (Gui)
    Gui->ShowHintPanel(false);
  // A cancelled wizard may have filled in some entries already, and these are dropped. Without a
  // wizard the list is empty anyway, and the loop below adds nothing.
  if (wizard && !wizard(this, Gui, NodeExplorer.get(), ImageCollectionDrives, nullptr, chosen))
    chosen.clear();
  if (Gui)
    Gui->ShowHintPanel(true);
  if (!self)
    return;
  {
    CWaitCursor wait;
    for (SWizardNode& entry : chosen)
      if (!NodeExplorer->HasDevice(entry.Node))
        NodeExplorer->AddDevice(&entry.Port, entry.Node);
  }
  NodeExplorer->RefreshAllDevices();
}

void TFormNodeExplorer::ActionProjectsAllExecute()
{
  // The list is read again before its card comes up, so it is current when it appears.
  ProjectList->Refresh();
  CardPanelProjects->setCurrentWidget(CardAllProjects);
}

void TFormNodeExplorer::ToolButtonCloseOtherProjectsClick()
{
  CardPanelProjects->setCurrentWidget(CardActiveProject);
  UpdateProjectHeader();
  UpdateToolGroups();
}

// Tells the main window which card is in front, whichever command switched it.
void TFormNodeExplorer::CardChanged(int index)
{
  if (!Gui)
    return;
  if (CardPanelProjects->widget(index) == CardActiveProject) {
    Gui->SetProjectPane(eProjectPaneProjectOpen);
    UpdateProjectHeader();
  } else {
    Gui->SetProjectPane(eProjectPaneProjectList);
  }
}

void TFormNodeExplorer::ActionRefreshDrivesExecute()
{
  if (GetSys().IsWaiting())
    return;
  CWaitCursor wait;
  LockDrawing();
  // Ports that were already set up in this run. Several drives can share a port: with three drives
  // on one failed port, insert succeeds for the first and SetupPort runs once, not three times.
  std::set<CNodePort*> setUp;
  for (CDevice* device : NodeExplorer->GetDevices()) {
    CNodePort* port = device->GetPortNode();
    if (!port)
      continue;
    IProt* prot = port->GetProtocol();
    if (!prot) {
      // A port whose set-up failed (its adapter was missing) has no protocol object to ask:
      // it is set up again, once, and opened when that works.
      if (setUp.insert(port).second) {
        int status = 0;
        if (port->SetupPort(NodeExplorer->PortManager, &status))
          port->Open();
      }
      continue;
    }
    // A port with a protocol object but no connection is closed and opened again. Its drives are
    // looked at one by one, so the next drive on the port asks for the connection anew.
    if (!prot->IsConnected(-1)) {
      port->Close();
      port->Open();
    }
  }
  NodeExplorer->RefreshAllDevices();
  UnlockDrawing();
}

void TFormNodeExplorer::ActionSaveExecute()
{
  if (GetSys().IsWaiting())
    return;
  CWaitCursor wait;
  NodeExplorer->SaveDriveList();
  NodeExplorer->SaveModifiedDevices();
  // The state is asked for again and not assumed: the button stays if something is still unsaved
  // after both saves.
  ActionSave->setVisible(NodeExplorer->HasUnsavedChanges());
  ToolBarHeader->update();
}

// Returns whether the menu was opened. popup returns at once, without waiting for a choice, so
// true says nothing about a command having run.
bool TFormNodeExplorer::PopupMenuActiveProjectPopup(const QPoint& global)
{
  if (NodeExplorer->GetProjectPath().empty())
    return false;  // no project: no menu
  PopupMenuActiveProject->popup(global);
  return true;
}

void TFormNodeExplorer::MenuImportProjectClick() { ProjectList->ActionProjectOpen->trigger(); }

void TFormNodeExplorer::ActionProjectExportExecute()
{
  if (GetSys().IsWaiting())
    return;
  if (!NodeExplorer->GetProjectPath().empty())
    ProjectList->ExportProject(NodeExplorer->GetProjectPath());
}

bool TFormNodeExplorer::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == ScrollBoxNodes->viewport() && event->type() == QEvent::Wheel) {
    ScrollByWheelDelta(ScrollBoxNodes, static_cast<QWheelEvent*>(event)->angleDelta().y());
    event->accept();
    // Returning true keeps the event from the scroll area, which would otherwise scroll a second
    // time by its own step.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Switches between the narrow pane, with the header's buttons in a column, and the wide one with
// the project name and the buttons in a row.
void TFormNodeExplorer::SetCompact(bool compact)
{
  LabelProject->setVisible(!compact);
  for (QAction* action : ToolBarHeader->actions())
    if (ToolBarHeader->widgetForAction(action) == ToolButtonMoreOptions)
      action->setVisible(!compact);
  for (const SDriveGroup& group : DriveGroups) {
    group.Tile->SetCompact(compact);
    group.DriveList->SetCompact(compact);
  }
  const int button = 48;
  // Counted after the more-options button was switched, because the sizes below depend on it. Two
  // visible buttons make a compact bar of 48 by 96 pixels, and the header gets the same 96.
  const int visible = CountVisibleToolButtons(ToolBarHeader);
  if (compact) {
    ToolBarHeader->setOrientation(Qt::Vertical);
    // At least one button's height is kept, so the header does not shrink to nothing when no
    // button is visible.
    ToolBarHeader->setFixedSize(button, button * std::max(visible, 1));
    PanelActiveProjectHeader->setFixedHeight(button * std::max(visible, 1));
    PanelActiveProjectHeader->layout()->setContentsMargins(0, 0, 0, 0);
  } else {
    ToolBarHeader->setOrientation(Qt::Horizontal);
    ToolBarHeader->setFixedSize(button * visible, button);
    // setFixedSize sets minimum and maximum alike. This line and the next free the width again,
    // from 0 up to Qt's limit, while the height stays at 48.
    ToolBarHeader->setMinimumSize(0, button);
    ToolBarHeader->setMaximumSize(QWIDGETSIZE_MAX, button);
    PanelActiveProjectHeader->setFixedHeight(button);
    PanelActiveProjectHeader->layout()->setContentsMargins(12, 0, 0, 0);
  }
}

// Events are switched off before the save question. They come back when the user stays; on true
// they remain off, since the program is about to close.
bool TFormNodeExplorer::QueryClose()
{
  NodeExplorer->DisableEvents(true);
  if (!NodeExplorer->QuerySaveChanges()) {
    NodeExplorer->DisableEvents(false);
    return false;
  }
  return true;
}

void TFormNodeExplorer::SetProjectPath(const std::string& path)
{
  // The open project is closed under its own folder before the settings name another one: a
  // project left open would be saved into the new folder, over the project of its name there.
  // While a wait for a drive runs nothing changes, the settings included.
  if (GetSys().IsWaiting()) {
    GetSys().ShowMessage(LoadText(kTextNoFolderChangeWhileWaiting), eMsgError, eMsgOk);
    return;
  }
  // When the save question is not passed, the project stays open and the settings keep the old
  // folder.
  if (!NodeExplorer->QuerySaveChanges())
    return;
  try {
    NodeExplorer->Clear();
  } catch (const std::exception& e) {
    // A wait began during the save question.
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
    return;
  }
  hlp::settings::SetProjectPath(path);
  ProjectList->Refresh();
  UpdateProjectHeader();
  UpdateToolGroups();
}

void TFormNodeExplorer::SetActiveDevice(IDevice* device) { NodeExplorer->SetActiveDeviceByInterface(device); }

// Creates the pane in the main window's host widget and hooks it up. Without a host the pane has
// no parent and is not put into a layout.
TFormNodeExplorer* InstallProjectPane(TFormMain& main)
{
  auto* host = main.findChild<QWidget*>(QStringLiteral("ProjectPaneHost"));
  auto* pane = new TFormNodeExplorer(host, &main);
  if (host && host->layout())
    host->layout()->addWidget(pane);
  main.SetProjectPaneForm(pane, pane);
  // The callback is stored in the main window and may be called after the pane is gone. The
  // guarded pointer is null by then and the call does nothing.
  QPointer<TFormNodeExplorer> guarded(pane);
  main.OnRefreshDevices = [guarded] {
    if (!guarded)
      return;
    guarded->GetNodeExplorer()->RefreshAllDevices();
    guarded->GetNodeExplorer()->SaveDriveList();
  };
  pane->show();
  return pane;
}
