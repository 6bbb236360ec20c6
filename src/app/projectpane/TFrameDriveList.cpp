/*
 * Shows drives as the rows of a control list and runs the commands of their buttons and menus. Row
 * numbers are indexes into Devices, which holds plain pointers and outlasts a Clear; Rebuild
 * derives the rows, the frame's height and one observer per drive from it. A drive's event arrives
 * on any thread, is queued to the main thread and ends in ShowRow, which fills the row's labels
 * and buttons. The menus remember only the row they were opened for, in MenuRowDrive and
 * MenuRowOffline, and a command turns that row back into a drive when it runs. A short timer
 * forgets both rows after a menu has closed, so commands have to read them before that.
 */
#include "TFrameDriveList.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

#include "CBackgroundStep.h"
#include "CControlListButtonList.h"
#include "CDevice.h"
#include "CNodePort.h"
#include "DrivePictures.h"
#include "DriveRows.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "IControllerPlugin.h"
#include "IGUI.h"
#include "IProt.h"
#include "ISys.h"
#include "CPortStepLock.h"
#include "ProjectPaneHooks.h"
#include "TControlList.h"
#include "TNodeExplorerWin.h"
#include "TTruncatedLabel.h"
#include "WaitCursor.h"

namespace {

int g_counter = 0;  // main thread

QString Text(int id) { return QString::fromStdString(LoadText(id)); }

// The parts of one row; the row widget owns them.
struct SRowParts
{
  QLabel* Image;
  QLabel* DriveName;
  QLabel* DeviceName;
  QLabel* NodeInfo;
  CControlListButtonList Buttons;
};

class TDriveRow final : public QWidget
{
public:
  explicit TDriveRow(QWidget* parent) : QWidget(parent)
  {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 4, 0, 4);
    layout->setSpacing(4);
    Parts.Image = new QLabel(this);
    Parts.Image->setObjectName(QStringLiteral("VirtualImageDevice"));
    Parts.Image->setFixedSize(46, 48);
    Parts.Image->setAlignment(Qt::AlignCenter);
    layout->addWidget(Parts.Image);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->setContentsMargins(0, 0, 0, 0);
    // The last argument also chooses the class: only this label becomes a TTruncatedLabel, and
    // ShowRow's static_cast relies on that.
    Parts.DriveName = Label("LabelDriveName", QStringLiteral("Segoe UI Semibold"), 15, true);
    Parts.DeviceName = Label("LabelDeviceName", QStringLiteral("Segoe UI"), 12, false);
    Parts.NodeInfo = Label("LabelNodeInfo", QStringLiteral("Segoe UI"), 12, false);
    texts->addWidget(Parts.DriveName);
    texts->addWidget(Parts.DeviceName);
    texts->addWidget(Parts.NodeInfo);
    layout->addLayout(texts, 1);
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("RowButtons"));
    auto* box = new QHBoxLayout(buttons);
    box->setContentsMargins(0, 0, 6, 0);
    box->setSpacing(0);
    for (int i = 1; i <= 5; ++i) {
      auto* button = new TControlListButton(buttons);
      button->setObjectName(QStringLiteral("ControlListButton%1").arg(i));
      // Inserting at the front reverses the layout: from left to right it holds buttons 5, 4, 3,
      // 2, 1, while Parts.Buttons receives them as 1 to 5. GetShownButtons has to undo this
      // reversal.
      box->insertWidget(0, button);  // button 1 rightmost, as designed
      Parts.Buttons.Add(button);
    }
    layout->addWidget(buttons);
  }

  SRowParts Parts;

private:
  QLabel* Label(const char* name, const QString& family, int pixels, bool bold)
  {
    QLabel* label = bold ? new TTruncatedLabel(this) : new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(family);
    font.setPixelSize(pixels);
    if (bold)
      font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setMinimumWidth(40);
    // With the horizontal policy Ignored the text's own width does not count in the layout, so a
    // long drive name cannot push the buttons out of the row.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (!bold)
      label->setStyleSheet(QStringLiteral("color: rgb(37, 37, 37);"));
    return label;
  }
};

// The buttons whose menus the drive's controller page provides.
bool IsPageButton(eRowButton kind)
{
  return kind == eRowButton::Power || kind == eRowButton::ProgSeq || kind == eRowButton::Error;
}

// Returns null both for a drive without a controller page and for the kinds that have no page
// menu. Callers take null as "nothing to open" or use it to grey out the item.
QMenu* PageMenu(IControllerPlugin* page, eRowButton kind)
{
  if (!page)
    return nullptr;
  switch (kind) {
  case eRowButton::Power:
    return page->GetDeviceControlMenu();
  case eRowButton::ProgSeq:
    return page->GetProgSeqMenu();
  case eRowButton::Error:
    return page->GetErrorMenu();
  default:
    return nullptr;
  }
}

SRowParts* PartsOf(QWidget* row)
{
  auto* drive = dynamic_cast<TDriveRow*>(row);
  return drive ? &drive->Parts : nullptr;
}

}  // namespace

// One set of hooks serves all lists. The lists read it when a menu opens or a command runs, not
// when they are built, so a hook may be filled in later; one that is empty hides its menu item.
SProjectPaneHooks& GetProjectPaneHooks()
{
  static SProjectPaneHooks hooks;
  return hooks;
}

// Gui, explorer and driveImages are kept as plain pointers and may be null, in which case the
// steps that need them are mostly skipped. What they point to has to outlive the list.
TFrameDriveList::TFrameDriveList(QWidget* owner, IGUI* gui, TNodeExplorerWin* explorer, const QList<QIcon>* driveImages)
  : QFrame(owner), Gui(gui), Explorer(explorer), DriveImages(driveImages)
{
  setObjectName(QStringLiteral("FrameDriveList%1").arg(++g_counter));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ControlListDrives = new TControlList(this, 56, [this](QWidget* parent) { return MakeRow(parent); });
  ControlListDrives->setObjectName(QStringLiteral("ControlListDrives"));
  layout->addWidget(ControlListDrives);
  ControlListDrives->OnShowRow = [this](int row, QWidget* widget) { ShowRow(row, widget); };
  // Has to run before OnClick for the same click: SelectDrive sets ItemClickSelected when it
  // activates another drive, and OnClick reads that flag and clears it.
  ControlListDrives->OnItemClick = [this](int row) {
    try {
      SelectDrive(DeviceAt(row));
      if (ActionDisconnect->isVisible())
        PointConnectionState(ActionDisconnect);
    } catch (...) {
      // a drive that went away meanwhile: the click does nothing
    }
  };
  // A click that has just switched drives leaves the pane as it is; any other click opens it. The
  // flag is cleared either way, so it counts for one click only.
  ControlListDrives->OnClick = [this] {
    if (!ItemClickSelected && Gui)
      Gui->SetProjectPane(eProjectPaneOpen);
    ItemClickSelected = false;
  };
  ControlListDrives->OnContextPopup = [this](int row, QPoint global) {
    RunGuarded([&] { ShowDriveMenu(row, global); });
  };
  ControlListDrives->OnKeyContextPopup = [this](int row, QPoint global) {
    RunGuarded([&] { ShowDriveMenu(row, global, true); });
  };

  const auto hooks = [] { return &GetProjectPaneHooks(); };
  auto action = [this](const QString& text, int picture) {
    auto* a = new QAction(MenuPicture(picture), text, this);
    return a;
  };
  ActionCopy = action(QStringLiteral("Einstellungen von anderem Antrieb übernehmen"), 3);
  ActionImport = action(QStringLiteral("Einstellungen importieren"), 6);
  ActionExport = action(QStringLiteral("Einstellungen exportieren"), 7);
  ActionExportProgFiles = action(QStringLiteral("Programmdateien exportieren"), 4);
  ActionDisconnect = action(QStringLiteral("Verbindung trennen"), 8);
  ActionConnect = action(QStringLiteral("Verbindung wiederherstellen"), 9);
  connect(ActionDisconnect, &QAction::triggered, this, [this] { ActionDisconnectExecute(); });
  connect(ActionConnect, &QAction::triggered, this, [this] { ActionConnectExecute(); });
  // Pairs each action with a pointer to a member of the hooks, not with the function itself. The
  // member is looked up at each trigger, so replacing a hook needs no new connection.
  const std::pair<QAction*, std::function<void(TFrameDriveList*, CDevice*)> SProjectPaneHooks::*> settingsCommands[] = {
    {ActionCopy, &SProjectPaneHooks::CopySettings},
    {ActionImport, &SProjectPaneHooks::ImportSettings},
    {ActionExport, &SProjectPaneHooks::ExportSettings},
    {ActionExportProgFiles, &SProjectPaneHooks::ExportProgramFiles}};
  for (const auto& [a, hook] : settingsCommands)
    connect(a, &QAction::triggered, this, [this, hooks, hook = hook] {
      const auto& command = hooks()->*hook;
      if (command)
        RunForMenuRow(MenuRowDrive, [&](CDevice* device) {
          // The settings commands work on the active drive.
          SelectDrive(device);
          command(this, device);
        });
    });

  PopupMenuDrive = new QMenu(this);
  PopupMenuDrive->setObjectName(QStringLiteral("PopupMenuDrive"));
  // The row's buttons for the keyboard: the menu key opens the drive menu with them on top.
  // Each does what a click on its button does, once this menu has closed.
  static constexpr std::pair<eRowButton, const char*> kRowButtonItems[] = {
    {eRowButton::Power, "MenuItemRowPower"}, {eRowButton::Offline, "MenuItemRowOffline"},
    {eRowButton::ProgSeq, "MenuItemRowProgSeq"}, {eRowButton::Error, "MenuItemRowError"},
    {eRowButton::Save, "MenuItemRowSave"}};
  for (const auto& [kind, name] : kRowButtonItems) {
    QAction* item = PopupMenuDrive->addAction(QString());
    item->setObjectName(QString::fromLatin1(name));
    item->setVisible(false);
    connect(item, &QAction::triggered, this, [this, kind = kind] {
      // The row is copied now because the press runs only in a later pass of the event loop, when
      // MenuRowDrive may already have been reset or may belong to another menu.
      const int row = MenuRowDrive;
      QTimer::singleShot(0, this, [this, kind, row] {
        RunGuarded([&] { PressRowButton(kind, row, nullptr); });
      });
    });
    // Indexed by the button's kind, so the array needs room for the highest value in the table
    // above. PrepareDriveMenu tests for null, since a kind such as More gets no item here.
    RowButtonItems[size_t(kind)] = item;
  }
  RowButtonsSeparator = PopupMenuDrive->addSeparator();
  RowButtonsSeparator->setVisible(false);
  MenuItemSettings = PopupMenuDrive->addAction(MenuPicture(1), QStringLiteral("Eigenschaften"), this,
                                               [this] { MenuItemSettingsClick(); });
  MenuItemConnectionState = PopupMenuDrive->addAction(QString());
  // A single menu item stands for both disconnecting and reconnecting: it triggers whichever
  // action PointConnectionState chose last.
  connect(MenuItemConnectionState, &QAction::triggered, this, [this] {
    if (ConnectionTarget)
      ConnectionTarget->trigger();
  });
  // Possible only now, since the call writes its text and icon into MenuItemConnectionState,
  // created just above.
  PointConnectionState(ActionDisconnect);
  PopupMenuDrive->addAction(MenuPicture(2), QStringLiteral("Neu verbinden"), this, [this] { MenuItemReconnectDriveClick(); });
  PopupMenuDrive->addSeparator();
  PopupMenuDrive->addAction(ActionCopy);
  PopupMenuDrive->addAction(ActionImport);
  PopupMenuDrive->addAction(ActionExport);
  PopupMenuDrive->addAction(ActionExportProgFiles);
  PopupMenuDrive->addSeparator();
  MenuItemRemoveDrive = PopupMenuDrive->addAction(MenuPicture(0), QStringLiteral("Löschen"), this,
                                                  [this] { MenuItemRemoveDriveClick(); });
  PopupMenuOfflineDrive = new QMenu(this);
  PopupMenuOfflineDrive->setObjectName(QStringLiteral("PopupMenuOfflineDrive"));
  PopupMenuOfflineDrive->addAction(MenuPicture(5), QStringLiteral("Aktualisieren"), this,
                                   [this] { MenuItemRefreshOfflineDriveClick(); });
  PopupMenuOfflineDrive->addAction(MenuPicture(2), QStringLiteral("Neu verbinden"), this,
                                   [this] { MenuItemReconnectOfflineDriveClick(); });
  for (QMenu* menu : {PopupMenuDrive, PopupMenuOfflineDrive})
    connect(menu, &QMenu::aboutToHide, this, &TFrameDriveList::MenuClosed);

  if (Explorer)
    Explorer->Register(&TFrameDriveList::ExplorerEvent, this);
  Clear();
}

TFrameDriveList::~TFrameDriveList()
{
  // Comes first, so that updates still queued by OnDeviceChanged, which captured this list, are
  // dropped before its members go.
  Guard.Kill();
  if (Explorer)
    Explorer->Unregister(&TFrameDriveList::ExplorerEvent, this);
  // Each drive holds the raw address of its observer as context. All have to be unregistered
  // before the observers are freed, or a later event would reach freed memory.
  for (const auto& observer : DeviceObservers)
    observer->Device->Unregister(&TFrameDriveList::ForwardDeviceEvent, observer.get());
  DeviceObservers.clear();
}

void TFrameDriveList::ExplorerEvent(void* context, eNotify event)
{
  auto* self = static_cast<TFrameDriveList*>(context);
  if (event == eNotifyProjectLoaded)
    self->Rebuild();
  else if (event == eNotifyTreeCleared)
    self->Clear();
}

// The event does not say which drive sent it. The context is therefore an observer that carries
// both the list and the drive.
void TFrameDriveList::ForwardDeviceEvent(void* context, eNotify event)
{
  auto* observer = static_cast<SDeviceObserver*>(context);
  observer->List->OnDeviceChanged(observer->Device, event);
}

// Null and drives already listed are ignored, so no drive takes two rows. Each drive added
// rebuilds all rows and observers.
void TFrameDriveList::AddDevice(CDevice* device)
{
  if (!device || IndexOf(device) >= 0)
    return;
  Devices.push_back(device);
  Rebuild();
}

// Removes the rows, the remembered menu rows and the observers but leaves Devices filled, so
// Rebuild can show the same drives again. The drives have to be alive here, since each is called
// to unregister.
void TFrameDriveList::Clear()
{
  ControlListDrives->SetItemCount(0);
  setFixedHeight(0);
  ResetMenuRows();
  for (const auto& observer : DeviceObservers)
    observer->Device->Unregister(&TFrameDriveList::ForwardDeviceEvent, observer.get());
  DeviceObservers.clear();
}

void TFrameDriveList::Rebuild()
{
  // Clearing first keeps a drive from being registered twice when it was already shown.
  Clear();
  ControlListDrives->SetItemCount(static_cast<int>(Devices.size()));
  // The frame is exactly as high as its rows, so it needs no scrolling of its own: at a row height
  // of 56, three drives take 168 pixels.
  setFixedHeight(ControlListDrives->GetItemCount() * ControlListDrives->GetItemHeight());
  for (CDevice* device : Devices) {
    // The observer lives on the heap because its address is handed to the drive. Moving the
    // unique_ptr into the vector, or the vector growing, does not change that address.
    auto observer = std::make_unique<SDeviceObserver>(SDeviceObserver{this, device});
    device->Register(&TFrameDriveList::ForwardDeviceEvent, observer.get());
    DeviceObservers.push_back(std::move(observer));
  }
}

void TFrameDriveList::SetCompact(bool compact)
{
  Compact = compact;
  ControlListDrives->UpdateAll();
}

// Compares addresses only and never follows the pointer, so it can also be asked about a drive
// that may be gone; -1 means not listed.
int TFrameDriveList::IndexOf(const CDevice* device) const
{
  for (size_t i = 0; i < Devices.size(); ++i)
    if (Devices[i] == device)
      return static_cast<int>(i);
  return -1;
}

// Throws for -1 and for any row past the end. Callers either check the range first or catch the
// exception and treat the row as one whose drive is gone.
CDevice* TFrameDriveList::DeviceAt(int row) const
{
  if (row < 0 || row >= static_cast<int>(Devices.size()))
    throw std::out_of_range("drive list row " + std::to_string(row));
  return Devices[size_t(row)];
}

void TFrameDriveList::OnDeviceChanged(CDevice* device, eNotify event)
{
  // Any thread: no control is touched here. The row is looked up again on the main thread,
  // where the rows may have been rebuilt or the list destroyed meanwhile.
  GetSys().Queue(Guard.Token(), [this, device, event] {
    const int row = IndexOf(device);
    // Both tests are needed: after Clear the drive is still in Devices, so IndexOf may give 0
    // while the control has no rows at all.
    if (row < 0 || row >= ControlListDrives->GetItemCount())
      return;
    ControlListDrives->UpdateItem(row);
    // Other events only redraw the row; the owner hears just about changes to the modified state.
    if ((event == eNotifyModified || event == eNotifyUnmodified) && OnChanged)
      OnChanged();
  });
}

QWidget* TFrameDriveList::MakeRow(QWidget* parent) { return new TDriveRow(parent); }

void TFrameDriveList::ShowRow(int row, QWidget* rowWidget)
{
  SRowParts* parts = PartsOf(rowWidget);
  if (!parts)
    return;
  try {
    CDevice* device = DeviceAt(row);
    const int picture = DrivePictureIndex(device->GetProductRow()->Picture);
    // Without an image list, or with an index past its end, the label keeps the picture it had.
    if (DriveImages && picture < DriveImages->size())
      parts->Image->setPixmap((*DriveImages)[picture].pixmap(46, 48));
    const QString name = QString::fromStdString(device->GetDriveName());
    static_cast<TTruncatedLabel*>(parts->DriveName)->SetFullText(name);
    bool virtualPort = false;
    if (CNodePort* port = device->GetPortNode())
      virtualPort = port->GetInterface().IsVirtual();
    const QString deviceName =
      QString::fromStdString(DriveDeviceNameText(device->GetDispName(), virtualPort, device->GetDeviceMode()));
    if (parts->DeviceName->text() != deviceName)
      parts->DeviceName->setText(deviceName);
    const QString nodeInfo = QString::fromStdString(DriveNodeText(device->GetNodeNumber()));
    if (parts->NodeInfo->text() != nodeInfo)
      parts->NodeInfo->setText(nodeInfo);
    UpdateButtons(row, rowWidget, device);
    parts->Image->setToolTip(parts->DriveName->toolTip().isEmpty() ? parts->DriveName->text()
                                                                    : parts->DriveName->toolTip());
    if (row == ControlListDrives->GetHotItemIndex())
      ControlListDrives->setToolTip(name);
    // Only the active port's list shows a selected row: the active drive's.
    auto* port = dynamic_cast<CNodeNetwork*>(device->GetParent());
    // A row of the active port whose own drive is not active changes nothing, because the active
    // drive's row sets the selection when it is drawn. A parent that is no CNodeNetwork counts as
    // an inactive port.
    if (port && port->IsActive()) {
      if (device->IsActive() && ControlListDrives->GetItemIndex() != row)
        ControlListDrives->SetItemIndexSilent(row);
    } else {
      ControlListDrives->SetItemIndexSilent(-1);
    }
  } catch (...) {
    // a row that cannot be filled stays as it was
  }
}

void TFrameDriveList::UpdateButtons(int row, QWidget* rowWidget, CDevice* device)
{
  SRowParts* parts = PartsOf(rowWidget);
  // The row's buttons are reused on each redraw: Reset starts again at the first, Next hands out
  // one per entry and UpdateVisibility settles which are shown. In the compact layout none is
  // handed out.
  parts->Buttons.Reset();
  if (Compact) {
    parts->Buttons.UpdateVisibility();
    return;
  }
  try {
    // The action belongs to the whole list, not to this row. PrepareDriveMenu therefore sets its
    // visibility again for the drive whose menu it opens.
    if (CNodePort* port = device->GetPortNode())
      ActionDisconnect->setVisible(!port->GetProtocolDesc().HasNetworkSupport());
  } catch (...) {
    // a drive without a description keeps the action as it was
  }
  int hot = ControlListDrives->GetHotItemIndex();
  // An open menu takes the pointer off the list, so no row is hot; the menu's row then stands in
  // and keeps its buttons. SetHotItemIndex comes back here through the redraw, but with a hot row
  // set, so it passes this branch and fills the buttons. Going on after it would take further
  // buttons on top of those.
  if (hot == -1 && MenuRowDrive != -1) {
    hot = MenuRowDrive;
    ControlListDrives->SetHotItemIndex(hot);
    return;  // that redrew every row, this one included
  }
  for (const SRowButton& b : GetRowButtons(GetDriveRowState(*device, hot == row, Compact))) {
    TControlListButton* button = parts->Buttons.Next();
    button->ImageIndex = b.Picture;
    button->ImageName = QString::fromLatin1(kRowPictureNames[b.Picture]);
    button->setIcon(RowPicture(b.Picture));
    button->setToolTip(Text(b.HintId));
    // A picture alone tells a screen reader nothing.
    button->setAccessibleName(button->toolTip());
    // The same button may show another kind after the next redraw, so its handler is replaced each
    // time. It captures just the kind; the row is worked out from the button when pressed.
    const eRowButton kind = b.Kind;
    button->OnMouseDown = [this, kind](TControlListButton* pressed) { ButtonMouseDown(kind, pressed); };
  }
  parts->Buttons.UpdateVisibility();
}

std::vector<TControlListButton*> TFrameDriveList::GetShownButtons(int row) const
{
  std::vector<TControlListButton*> shown;
  QWidget* widget = ControlListDrives->GetRow(row);
  if (!widget)
    return shown;
  auto* box = widget->findChild<QWidget*>(QStringLiteral("RowButtons"))->layout();
  // Walks the layout from its end, so the result starts with the rightmost button. isHidden is
  // asked rather than isVisible, which would also be false whenever the list itself is not on
  // screen.
  for (int i = box->count() - 1; i >= 0; --i)
    if (auto* button = qobject_cast<TControlListButton*>(box->itemAt(i)->widget()); button && !button->isHidden())
      shown.push_back(button);
  return shown;
}

QLabel* TFrameDriveList::GetRowLabel(int row, const char* name) const
{
  QWidget* widget = ControlListDrives->GetRow(row);
  return widget ? widget->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
}

void TFrameDriveList::ButtonMouseDown(eRowButton kind, TControlListButton* button)
{
  // The button's own row: the press may come before the pointer made the row the hot one.
  const int row = ControlListDrives->RowOfWidget(button);
  RunGuarded([&] { PressRowButton(kind, row, button); });
}

// Serves the mouse, which passes the pressed button as anchor, and the keyboard items, which pass
// null and get the row itself as anchor. If the row no longer exists, there is no anchor and the
// press does nothing.
void TFrameDriveList::PressRowButton(eRowButton kind, int row, QWidget* anchor)
{
  // A press on a button does not select its row.
  ControlListDrives->ResetItemIndexChanged();
  if (!anchor)
    anchor = ControlListDrives->GetRow(row);
  if (!anchor)
    return;
  switch (kind) {
  case eRowButton::Power:
  case eRowButton::ProgSeq:
  case eRowButton::Error:
    try {
      // Without a controller page nothing happens.
      if (QMenu* menu = PageMenu(Explorer ? Explorer->GetControllerComponent(DeviceAt(row)) : nullptr, kind))
        PopupBelowControlListItem(menu, anchor);
    } catch (...) {
      // nothing to show
    }
    break;
  // Remembers its row in MenuRowOffline, apart from MenuRowDrive, so the commands of the two menus
  // cannot pick up each other's drive.
  case eRowButton::Offline:
    MenuRowOffline = row;
    if (row >= 0 && row < static_cast<int>(Devices.size())) {
      PrepareOfflineMenu();
      PopupBelowControlListItem(PopupMenuOfflineDrive, anchor);
    }
    break;
  case eRowButton::Save:
    // The save waits for the drive in turn; none begins while another wait runs.
    if (GetSys().IsWaiting())
      break;
    try {
      SaveDrive(DeviceAt(row));
    } catch (...) {
      // the save shows its own failures
    }
    break;
  case eRowButton::More:
    if (PrepareDriveMenu(row, false))
      PopupBelowControlListItem(PopupMenuDrive, anchor);
    break;
  }
}

// OnChanged runs only if both saves return normally; an exception skips it and ends in
// PressRowButton.
void TFrameDriveList::SaveDrive(CDevice* device)
{
  CWaitCursor wait;
  Explorer->SaveDriveList();
  Explorer->SaveDevice(device->GetSerialNumber());
  if (OnChanged)
    OnChanged();
}

void TFrameDriveList::ShowDriveMenu(int row, const QPoint& global, bool withRowButtons)
{
  if (PrepareDriveMenu(row, withRowButtons))
    PopupMenuDrive->popup(global);
}

// Sets up the menu for one row without opening it, so that the caller can place it at a point or
// below a button. On false the menu must not be shown; MenuRowDrive has been set even then.
bool TFrameDriveList::PrepareDriveMenu(int row, bool withRowButtons)
{
  MenuRowDrive = row;
  // No menu without a drive under the pointer.
  if (row < 0 || row >= static_cast<int>(Devices.size()))
    return false;
  CDevice* device = DeviceAt(row);
  // Everything is enabled first, because the last opening may have greyed items out. The checks
  // below then restrict single items, and ApplyWaitRule comes last so that nothing enables an item
  // again after it.
  for (QAction* item : PopupMenuDrive->actions())
    item->setEnabled(true);
  // The settings are taken over from another drive of the project, or imported, into an online drive.
  ActionCopy->setEnabled(device->IsOnline() && Explorer && Explorer->GetDevices().size() >= 2);
  ActionImport->setEnabled(device->IsOnline());
  if (CNodePort* port = device->GetPortNode())
    ActionDisconnect->setVisible(!port->GetProtocolDesc().HasNetworkSupport());
  // The item follows ActionDisconnect's visibility, so a port whose protocol has network support
  // offers neither disconnecting nor reconnecting for a single drive.
  MenuItemConnectionState->setVisible(ActionDisconnect->isVisible());
  if (ActionDisconnect->isVisible())
    PointConnectionState(device->IsOnline() ? ActionDisconnect : ActionConnect);
  const SProjectPaneHooks& hooks = GetProjectPaneHooks();
  MenuItemSettings->setVisible(bool(hooks.ShowDriveSettings));
  ActionCopy->setVisible(bool(hooks.CopySettings));
  ActionImport->setVisible(bool(hooks.ImportSettings));
  ActionExport->setVisible(bool(hooks.ExportSettings));
  ActionExportProgFiles->setVisible(bool(hooks.ExportProgramFiles));
  // Only a drive whose folder holds compiled programs has any to export.
  std::string programFolder;
  IControllerPlugin* controllerPage = Explorer ? Explorer->GetControllerComponent(device) : nullptr;
  ActionExportProgFiles->setEnabled(controllerPage && controllerPage->GetProgramFolder(programFolder));
  MenuItemRemoveDrive->setVisible(bool(hooks.RemoveDrive));

  // Hides the button items left from an earlier opening by keyboard, which would otherwise show up
  // when the mouse opens the menu.
  for (QAction* item : RowButtonItems)
    if (item)
      item->setVisible(false);
  bool anyButton = false;
  if (withRowButtons) {
    // The buttons the row shows under the pointer, also in the compact layout.
    IControllerPlugin* page = Explorer ? Explorer->GetControllerComponent(device) : nullptr;
    for (const SRowButton& b : GetRowButtons(GetDriveRowState(*device, true, false))) {
      QAction* item = RowButtonItems[size_t(b.Kind)];
      if (!item)
        continue;  // "Weitere Optionen": this menu itself
      item->setText(Text(b.HintId));
      item->setIcon(RowPicture(b.Picture));
      // Page buttons are greyed out when the page has no menu for them; the save and offline items
      // need no page and stay enabled.
      item->setEnabled(!IsPageButton(b.Kind) || PageMenu(page, b.Kind));
      item->setVisible(true);
      anyButton = true;
    }
  }
  RowButtonsSeparator->setVisible(anyButton);
  ApplyWaitRule(PopupMenuDrive);
  return true;
}

bool TFrameDriveList::IsAvailableDuringWaits(const QAction* item) const
{
  // They only open the drive page's own menus, whose halt and power-off stay usable.
  for (const eRowButton kind : {eRowButton::Power, eRowButton::ProgSeq, eRowButton::Error})
    if (item == RowButtonItems[size_t(kind)])
      return true;
  return false;
}

// Only disables, never enables: items come back when the menu is prepared the next time. In the
// offline menu this covers every item, as none of them is a row button item.
void TFrameDriveList::ApplyWaitRule(QMenu* menu)
{
  if (!GetSys().IsWaiting())
    return;
  for (QAction* item : menu->actions())
    if (!IsAvailableDuringWaits(item))
      item->setEnabled(false);
}

void TFrameDriveList::ShowOfflineMenu(int row, const QPoint& global)
{
  MenuRowOffline = row;
  if (row < 0 || row >= static_cast<int>(Devices.size()))
    return;
  PrepareOfflineMenu();
  PopupMenuOfflineDrive->popup(global);
}

// Both ways of opening the offline menu pass through here, so the wait rule is applied afresh each
// time.
void TFrameDriveList::PrepareOfflineMenu()
{
  for (QAction* item : PopupMenuOfflineDrive->actions())
    item->setEnabled(true);
  ApplyWaitRule(PopupMenuOfflineDrive);
}

// Each closing replaces the running timer, so the 50 ms count from the latest one. If a second
// menu opens 30 ms after the first closed, the timer finds it visible and leaves the rows alone;
// that menu's own closing starts the next timer.
void TFrameDriveList::MenuClosed()
{
  // The chosen command runs after the menu has closed: the rows are forgotten a little later.
  delete PopupTagTimer;
  PopupTagTimer = new QTimer(this);
  PopupTagTimer->setSingleShot(true);
  PopupTagTimer->setInterval(50);
  connect(PopupTagTimer, &QTimer::timeout, this, [this] {
    // The timer is deleted later, not here, because it is still emitting the signal that runs this
    // code.
    PopupTagTimer->deleteLater();
    PopupTagTimer = nullptr;
    // A menu opened since holds the rows of its own drive: they stay until it closes.
    if (PopupMenuDrive->isVisible() || PopupMenuOfflineDrive->isVisible())
      return;
    // The rows have to be reset before the redraw: with MenuRowDrive still set, UpdateButtons
    // would find no hot row and make the menu's row hot again.
    ResetMenuRows();
    ControlListDrives->SetHotItemIndex(-1);
    ControlListDrives->UpdateAll();
  });
  PopupTagTimer->start();
}

void TFrameDriveList::ResetMenuRows()
{
  MenuRowDrive = -1;
  MenuRowOffline = -1;
}

// Copies text and icon only. Whether the menu item is enabled is decided separately, in
// PrepareDriveMenu.
void TFrameDriveList::PointConnectionState(QAction* target)
{
  ConnectionTarget = target;
  MenuItemConnectionState->setText(target->text());
  MenuItemConnectionState->setIcon(target->icon());
}

// Swallows whatever the command throws, not just the exception for a missing row. A command that
// wants its failure seen has to catch it itself, as connecting and disconnecting do.
void TFrameDriveList::RunForMenuRow(int row, const std::function<void(CDevice*)>& command)
{
  // Every command of the menus starts, changes or removes something: none while a wait for a
  // drive runs, whatever delivers it.
  if (GetSys().IsWaiting())
    return;
  try {
    if (row != -1)
      command(DeviceAt(row));
  } catch (...) {
    // the drive is gone: the command does nothing
  }
}

void TFrameDriveList::SelectDrive(CDevice* device)
{
  if (!device || !Explorer)
    return;
  // Tested before the wait: opening the pane for the drive that is already active deactivates
  // nothing, so it works during a wait too.
  if (device->IsActive()) {
    if (Gui)
      Gui->SetProjectPane(eProjectPaneOpen);
    return;
  }
  // The active drive's page may be the one that waits: it is not deactivated under its wait.
  if (GetSys().IsWaiting())
    return;
  ItemClickSelected = true;
  CWaitCursor wait;
  Explorer->SetActiveDevice(device);
  Explorer->SaveDriveList();
}

void TFrameDriveList::MenuItemSettingsClick()
{
  const auto& dialog = GetProjectPaneHooks().ShowDriveSettings;
  if (!dialog)
    return;
  // The dialog may let events run that destroy this list. The QPointer turns null then, and the
  // command returns without touching a member.
  QPointer<TFrameDriveList> self(this);
  RunForMenuRow(MenuRowDrive, [&](CDevice* device) {
    // Read before the dialog so that a change can be seen afterwards: going from node 3 to 5 also
    // saves the drive itself, while leaving it at 3 saves just the drive list.
    const int32_t node = device->GetNodeNumber();
    if (!dialog(this, device->GetPortNode(), device, Explorer) || !self)
      return;
    Explorer->SaveDriveList();
    if (device->GetNodeNumber() != node) {
      CWaitCursor wait;
      Explorer->SaveDevice(device->GetSerialNumber());
    }
    // The row is looked up again rather than taken from MenuRowDrive, which the timer may have
    // reset while the dialog was open.
    if (const int row = IndexOf(device); row >= 0)
      ControlListDrives->UpdateItem(row);
  });
}

void TFrameDriveList::MenuItemReconnectDriveClick()
{
  if (OnReconnect)
    RunForMenuRow(MenuRowDrive, [this](CDevice* device) { OnReconnect(device); });
}

void TFrameDriveList::MenuItemReconnectOfflineDriveClick()
{
  if (OnReconnect)
    RunForMenuRow(MenuRowOffline, [this](CDevice* device) { OnReconnect(device); });
}

// Reconnects the drive directly, whereas "Neu verbinden" in the same menu hands it to the owner's
// OnReconnect.
void TFrameDriveList::MenuItemRefreshOfflineDriveClick()
{
  RunForMenuRow(MenuRowOffline, [](CDevice* device) {
    CWaitCursor wait;
    device->Reconnect();
  });
}

void TFrameDriveList::MenuItemRemoveDriveClick()
{
  const auto& remove = GetProjectPaneHooks().RemoveDrive;
  if (!remove || MenuRowDrive == -1)
    return;
  // Not refused while a wait runs (from a menu opened before it, say): the removal itself is
  // held until no wait runs any more.
  try {
    remove(this, DeviceAt(MenuRowDrive));
  } catch (...) {
    // the drive is gone: nothing to remove
  }
}

void TFrameDriveList::ActionDisconnectExecute()
{
  RunForMenuRow(MenuRowDrive, [this](CDevice* device) {
    try {
      // The port node takes its drives offline before it closes the connection.
      if (IPort* port = device->GetPort())
        port->Close();
      PointConnectionState(ActionConnect);
    } catch (const std::exception& e) {
      // Shown here because RunForMenuRow would drop the exception without a word.
      GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
    }
  });
}

void TFrameDriveList::ActionConnectExecute()
{
  RunForMenuRow(MenuRowDrive, [this](CDevice* device) {
    try {
      CNodePort* port = device->GetPortNode();
      if (!port)
        return;
      // As the port tile's: one step per port, and the opening, which may take seconds (a CAN
      // adapter's bit-rate check), off the GUI thread; the port node takes the state over here.
      const CPortStepLock portStep(*port);
      // Without ownership another step already holds this port, and the command ends without a
      // message.
      if (!portStep.Owns())
        return;
      QPointer<TFrameDriveList> self(this);
      // The background step is skipped when the port has no protocol or the protocol is already
      // open; port->Open below runs in either case.
      if (IProt* prot = port->GetProtocol(); prot && !prot->IsOpen())
        RunBackgroundStep(this, QString::fromStdString(LoadText(1029)), false,
                          [prot](const std::atomic<bool>&) { prot->OpenCom(); });
      // No drive goes while the step waits: the drive and its port are still there.
      if (self && port->Open()) {
        device->Reconnect();
        PointConnectionState(ActionDisconnect);
      }
    } catch (const std::exception& e) {
      GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
    }
  });
}
