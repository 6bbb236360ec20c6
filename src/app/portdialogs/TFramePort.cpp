#include "TFramePort.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "CBackgroundStep.h"
#include "CNodePort.h"
#include "CPortStepLock.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "IPortManager.h"
#include "ISys.h"
#include "PortFailureText.h"
#include "ProjectPaneHooks.h"
#include "TFormNodeExplorer.h"
#include "TFormPortSettings.h"
#include "TNodeExplorerWin.h"

TFramePort::TFramePort(QWidget* owner, TNodeExplorerWin* nodeExplorer, CNodePort* port)
  : TFrameDriveGroup(owner, port),
    ToolBarRight(new QToolBar(this)),
    ToolButtonMore(new QToolButton(this)),
    StackPanelDisconnected(new QWidget(this)),
    Label1(new QLabel(QStringLiteral("Getrennt"), StackPanelDisconnected)),
    PopupMenu1(new QMenu(this)),
    ActionSettings(new QAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Eigenschaften"), this)),
    ActionConnect(new QAction(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Verbindung wiederherstellen"), this)),
    ActionDisconnect(new QAction(style()->standardIcon(QStyle::SP_BrowserStop), QStringLiteral("Verbindung trennen"), this)),
    TimerSetHotDelayed(new QTimer(this)),
    Port(port),
    NodeExplorer(nodeExplorer)
{
  ToolBarRight->setObjectName("ToolBarRight");
  ToolButtonMore->setObjectName("ToolButtonMore");
  StackPanelDisconnected->setObjectName("StackPanelDisconnected");
  Label1->setObjectName("Label1");
  PopupMenu1->setObjectName("PopupMenu1");
  ActionSettings->setObjectName("ActionSettings");
  ActionConnect->setObjectName("ActionConnect");
  ActionDisconnect->setObjectName("ActionDisconnect");
  TimerSetHotDelayed->setObjectName("TimerSetHotDelayed");
  setAutoFillBackground(true);
  setFocusPolicy(Qt::TabFocus);
  auto* row = static_cast<QHBoxLayout*>(layout());
  row->setContentsMargins(0, 0, 6, 0);

  auto* disconnected = new QHBoxLayout(StackPanelDisconnected);
  disconnected->setContentsMargins(4, 0, 0, 0);
  disconnected->setSpacing(4);
  auto* image = new QLabel(StackPanelDisconnected);
  const int icon = fontMetrics().height();
  image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(icon, icon));
  disconnected->addWidget(image);
  QPalette palette = Label1->palette();
  palette.setColor(QPalette::WindowText, QColor(250, 82, 82));
  Label1->setPalette(palette);
  disconnected->addWidget(Label1, 0, Qt::AlignVCenter);
  // Beside the name, before the header's stretch.
  row->insertWidget(row->indexOf(LabelName) + 1, StackPanelDisconnected);
  // The port's name and information come from its interface library (and the device behind it).
  LabelName->setTextFormat(Qt::PlainText);

  ToolButtonMore->setIcon(style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton));
  ToolButtonMore->setToolTip(QStringLiteral("Weitere Optionen"));
  ToolButtonMore->setMenu(PopupMenu1);
  ToolButtonMore->setPopupMode(QToolButton::InstantPopup);
  ToolBarRight->addWidget(ToolButtonMore)->setVisible(false);
  row->addWidget(ToolBarRight);

  PopupMenu1->addAction(ActionSettings);
  PopupMenu1->addAction(ActionDisconnect);

  TimerSetHotDelayed->setSingleShot(true);
  TimerSetHotDelayed->setInterval(50);
  connect(TimerSetHotDelayed, &QTimer::timeout, this, [this] { SetHot(WantedHot); });
  connect(PopupMenu1, &QMenu::aboutToHide, this, &TFramePort::PopupMenu1Close);
  // Every entry starts or changes something: none while a wait for a drive runs.
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
    const bool free = !GetSys().IsWaiting();
    for (QAction* action : {ActionSettings, ActionConnect, ActionDisconnect})
      action->setEnabled(free);
  });
  connect(ActionSettings, &QAction::triggered, this, [this] { RunGuarded([this] { ActionSettingsExecute(); }); });
  connect(ActionConnect, &QAction::triggered, this, [this] { RunGuarded([this] { ActionConnectExecute(); }); });
  connect(ActionDisconnect, &QAction::triggered, this, [this] { RunGuarded([this] { ActionDisconnectExecute(); }); });

  UpdateView();
  Port->Register(&TFramePort::OnPortNotify, this);
}

TFramePort::~TFramePort() { Port->Unregister(&TFramePort::OnPortNotify, this); }

void TFramePort::SetCompact(bool compact) { ToolBarRight->setVisible(!compact); }

void TFramePort::OnPortNotify(void* context, eNotify event)
{
  if (event == eNotifyOnline || event == eNotifyOffline)
    static_cast<TFramePort*>(context)->UpdateView();
}

void TFramePort::UpdateView()
{
  LabelName->setText(QString::fromStdString(Port->GetDefaultDispName()));
  LabelName->setToolTip(PlainToolTip(QString::fromStdString(Port->GetInfo())));
  const bool online = Port->IsOnline();
  StackPanelDisconnected->setVisible(!online);
  // The second menu entry offers what can be done about the current state.
  QAction* wanted = online ? ActionDisconnect : ActionConnect;
  QAction* other = online ? ActionConnect : ActionDisconnect;
  if (!PopupMenu1->actions().contains(wanted)) {
    PopupMenu1->insertAction(other, wanted);
    PopupMenu1->removeAction(other);
  }
}

void TFramePort::SetHot(bool hot)
{
  TimerSetHotDelayed->stop();
  if (hot == Hot)
    return;
  Hot = hot;
  if (hot) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(210, 210, 210));
    setPalette(palette);
  } else {
    setPalette(QPalette());
  }
  setBackgroundRole(QPalette::Window);
  for (QAction* action : ToolBarRight->actions())
    action->setVisible(hot);
}

void TFramePort::EndHot()
{
  TimerSetHotDelayed->stop();
  if (Hot)
    SetHot(false);
}

void TFramePort::enterEvent(QEnterEvent* event)
{
  TFrameDriveGroup::enterEvent(event);
  TimerSetHotDelayed->stop();
  SetHot(true);
}

void TFramePort::leaveEvent(QEvent* event)
{
  TFrameDriveGroup::leaveEvent(event);
  if (IsMouseOverControl(this))
    return;  // onto one of the tile's own controls
  EndHot();
}

void TFramePort::contextMenuEvent(QContextMenuEvent* event)
{
  PopupMenu1->popup(event->globalPos());
  event->accept();
}

void TFramePort::PopupMenu1Close()
{
  // Shortly after the menu: the mouse may still be over the tile, the next entry highlights again.
  WantedHot = false;
  TimerSetHotDelayed->start();
}

void TFramePort::ActionSettingsExecute()
{
  if (GetSys().IsWaiting())
    return;
  TimerSetHotDelayed->stop();
  SetHot(true);  // highlighted while the dialog is open
  QPointer<TFramePort> self(this);
  const bool changed = ShowPortSettings(this, NodeExplorer, Port);
  if (!self)
    return;
  if (changed) {
    UpdateView();
    NodeExplorer->RefreshAllDevices();
    const std::vector<CDevice*> devices = NodeExplorer->GetDevices();
    if (!devices.empty())
      NodeExplorer->SetActiveDevice(devices.front());
    NodeExplorer->SaveDriveList();
  }
  if (self)
    EndHot();
}

void TFramePort::ActionConnectExecute()
{
  // One step per port, none while another wait for a drive runs.
  if (GetSys().IsWaiting())
    return;
  const CPortStepLock portStep(*Port);
  if (!portStep.Owns())
    return;
  // Opening may take seconds (a CAN adapter's bit-rate check): off the GUI thread; the port
  // node then takes the state over here.
  QPointer<TFramePort> self(this);
  IProt* prot = Port->GetProtocol();
  const int type = Port->GetType();
  std::string reason;
  if (prot && !prot->IsOpen()) {
    IPortManager* manager = NodeExplorer->PortManager;
    RunBackgroundStep(this, QString::fromStdString(LoadText(1029)), false, [&](const std::atomic<bool>&) {
      if (prot->OpenCom() != 0 || !prot->IsOpen())
        reason = PortOpenFailureText(manager, prot, type);
    });
  }
  if (!self)
    return;
  const bool open = Port->Open();
  // No message box from a tile: the reason is the tool tip of its "Getrennt" mark.
  StackPanelDisconnected->setToolTip(open ? QString() : QString::fromStdString(reason));
  if (open)
    NodeExplorer->RefreshDevicesAsync(Port->GetDevices());
  EndHot();
}

void TFramePort::ActionDisconnectExecute()
{
  if (GetSys().IsWaiting())
    return;
  // The port node stops every drive of the port (their pages halt what they moved) before it
  // closes the connection.
  Port->Close();
  EndHot();
}

void InstallPortTile()
{
  GetProjectPaneHooks().CreatePortTile = [](QWidget* owner, CNodePort* port) -> TFrameDriveGroup* {
    // The tile is made for the pane that holds the project's node explorer.
    for (QWidget* w = owner; w; w = w->parentWidget())
      if (auto* pane = dynamic_cast<TFormNodeExplorer*>(w))
        return new TFramePort(owner, pane->GetNodeExplorer(), port);
    return nullptr;
  };
}
