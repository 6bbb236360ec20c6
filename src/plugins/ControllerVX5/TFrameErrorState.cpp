/*
 * Shows a drive's error registers and its error history, fed by three subscriptions that all
 * report to ObjectValue. Resubscribe replaces the main one to suit the visible page, the mask one
 * keeps its single object, and RebuildErrorField replaces the history one when the count changes.
 * Received values are cached, and one equal to its cache redraws nothing. SetActive starts and
 * stops the reading, while device events switch between live values and the not connected display.
 * The callbacks carry the frame as a raw pointer, so they must be withdrawn before it goes.
 */
#include "TFrameErrorState.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

#include "EObjError.h"
#include "ErrorState.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "IDeviceControl.h"
#include "IObjUpdater.h"
#include "IPort.h"
#include "IProt.h"
#include "ISys.h"
#include "IVX.h"

namespace {

constexpr SObjRef kErrorRegister{0x2320, 0, 6, 0, 0xFFFF};
constexpr SObjRef kErrorMask{0x2321, 2, 6, 0, 0xBFD3};
constexpr SObjRef kCiaErrorRegister{0x1001, 0, 5, 0, 255};
constexpr SObjRef kErrorFieldCount{0x1003, 0, 5, 0, 255};

// Groups of the details list.
constexpr int kGroupRegister = 0;     // 0x2320
constexpr int kGroupCiaRegister = 1;  // 0x1001
constexpr int kPageErrors = 0;
constexpr int kPageErrorField = 1;
constexpr int kTextResetRefused = 17108;

QLabel* MakeLinkLabel(const QString& text, const char* name)
{
  auto* label = new QLabel;
  label->setObjectName(name);
  SetLinkText(label, text);
  // The keyboard flag and the strong focus let the link be reached with Tab and followed with
  // Enter, not just with the mouse.
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setFocusPolicy(Qt::StrongFocus);
  return label;
}

QIcon StateIcon(int state)
{
  QStyle* style = QApplication::style();
  switch (state) {
  case errorstate::eRowOk: return style->standardIcon(QStyle::SP_DialogApplyButton);
  case errorstate::eRowWarning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
  case errorstate::eRowError: return style->standardIcon(QStyle::SP_MessageBoxCritical);
  // Also serves the -1 that ShowNotConnected passes.
  default: return style->standardIcon(QStyle::SP_BrowserReload);
  }
}

// A bit of the details list: an empty circle while clear, a filled red one while set, so the
// set bits stand out at a glance.
QIcon LedIcon(bool set)
{
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(set ? QColor(160, 0, 0) : QColor(128, 128, 128), 1.5));
  painter.setBrush(set ? QBrush(QColor(230, 40, 40)) : QBrush(Qt::NoBrush));
  // The circle spans 2.5 to 13.5; half the pen width on each side makes that 1.75 to 14.25, so
  // nothing is cut off at 16 pixels.
  painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
  // The painter must let go of the pixmap before it is copied into the icon.
  painter.end();
  return QIcon(picture);
}

constexpr int kTextNotConnected = 15506;

}  // namespace

TFrameErrorState::TFrameErrorState(QWidget* owner, IVX* controller) : QWidget(owner), Controller(controller)
{
  setObjectName("FrameErrorState");
  auto* layout = new QVBoxLayout(this);
  PageControlMain = new QTabWidget(this);
  layout->addWidget(PageControlMain, 1);

  auto* pageErrors = new QWidget;
  auto* errorsLayout = new QVBoxLayout(pageErrors);
  CardPanelErrors = new QStackedWidget;
  CardPanelErrors->setObjectName("CardPanelErrors");
  errorsLayout->addWidget(CardPanelErrors, 1);

  CardOverview = new QWidget;
  CardOverview->setObjectName("CardOverview");
  auto* overviewLayout = new QVBoxLayout(CardOverview);
  overviewLayout->setContentsMargins(0, 0, 0, 0);
  ListViewErrorOverview = new QListWidget;
  ListViewErrorOverview->setObjectName("ListViewErrorOverview");
  ListViewErrorOverview->setIconSize(QSize(24, 24));
  LinkLabelShowDetails = MakeLinkLabel("Fehlerregister anzeigen", "LinkLabelShowDetails");
  overviewLayout->addWidget(ListViewErrorOverview, 1);
  overviewLayout->addWidget(LinkLabelShowDetails);
  CardPanelErrors->addWidget(CardOverview);

  CardDetails = new QWidget;
  CardDetails->setObjectName("CardDetails");
  auto* detailsLayout = new QVBoxLayout(CardDetails);
  detailsLayout->setContentsMargins(0, 0, 0, 0);
  ListViewErrorDetails = new QTreeWidget;
  ListViewErrorDetails->setObjectName("ListViewErrorDetails");
  ListViewErrorDetails->setColumnCount(2);
  ListViewErrorDetails->setHeaderLabels({"Bit", "Fehler"});
  ListViewErrorDetails->setRootIsDecorated(false);
  ListViewErrorDetails->setItemsExpandable(false);
  ListViewErrorDetails->setIndentation(0);
  LinkLabelShowOverview = MakeLinkLabel(QString::fromUtf8("Übersicht anzeigen"), "LinkLabelShowOverview");
  detailsLayout->addWidget(ListViewErrorDetails, 1);
  detailsLayout->addWidget(LinkLabelShowOverview);
  CardPanelErrors->addWidget(CardDetails);
  CardPanelErrors->setCurrentWidget(CardOverview);
  PageControlMain->addTab(pageErrors, "Fehler und Warnungen");

  auto* pageField = new QWidget;
  auto* fieldLayout = new QVBoxLayout(pageField);
  ListViewErrorField = new QListWidget;
  ListViewErrorField->setObjectName("ListViewErrorField");
  ListViewErrorField->setIconSize(QSize(24, 24));
  ButtonClearErrorField = new QPushButton("Leeren");
  ButtonClearErrorField->setObjectName("ButtonClearErrorField");
  ButtonClearErrorField->setEnabled(false);
  fieldLayout->addWidget(ListViewErrorField, 1);
  fieldLayout->addWidget(ButtonClearErrorField, 0, Qt::AlignRight);
  PageControlMain->addTab(pageField, "Fehlerspeicher");

  PanelFaultState = new QWidget(this);
  PanelFaultState->setObjectName("PanelFaultState");
  PanelFaultState->setAutoFillBackground(true);
  QPalette palette = PanelFaultState->palette();
  palette.setColor(QPalette::Window, QColor(0xF7, 0xD7, 0xD2));
  PanelFaultState->setPalette(palette);
  auto* faultLayout = new QHBoxLayout(PanelFaultState);
  auto* icon = new QLabel;
  icon->setPixmap(StateIcon(errorstate::eRowError).pixmap(24, 24));
  auto* faultText = new QLabel("Der Antrieb befindet sich im Fehlerzustand");
  faultText->setStyleSheet("color: red");
  ButtonFaultReset = new QPushButton(QString::fromUtf8("Zurücksetzen"));
  ButtonFaultReset->setObjectName("ButtonFaultReset");
  faultLayout->addWidget(icon);
  faultLayout->addWidget(faultText, 1);
  faultLayout->addWidget(ButtonFaultReset);
  // Hidden until ShowFaultPanel has asked the device.
  PanelFaultState->setVisible(false);
  layout->addWidget(PanelFaultState);

  auto addGroup = [this](int id, const char* header, const auto& bits) {
    QTreeWidgetItem* group = FindOrAddListGroup(ListViewErrorDetails, QString::fromUtf8(header));
    // The ids 0 and 1 match the order of the two addGroup calls below, and the same ids go to
    // GetListGroup later.
    group->setData(0, Qt::UserRole, id);
    // Enabled but not selectable, so a heading cannot be picked like an error row.
    group->setFlags(Qt::ItemIsEnabled);
    QFont font = group->font(0);
    font.setBold(true);
    group->setFont(0, font);
    // Column 0 must hold the plain bit number: ShowRegisterBits reads it back to know which bit
    // the row shows.
    for (const auto& bit : bits)
      new QTreeWidgetItem(group, {QString::number(bit.Bit), QString::fromStdString(bit.Text)});
    group->setExpanded(true);
  };
  addGroup(kGroupRegister, "TERVANI-Fehlerregister (0x2320.00)", errorstate::ErrorRegisterBits());
  addGroup(kGroupCiaRegister, "CiA-Fehlerregister (0x1001.00)", errorstate::CiaErrorRegisterBits());
  // The bit column follows its content (LED and number), so the number stays whole once the
  // LEDs arrive and at any font.
  ListViewErrorDetails->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // Error texts go into reports: a copy menu, Ctrl+C and Ctrl+A on every list.
  for (QAbstractItemView* list : CopyLists())
    AddCopyMgr(list);

  connect(ButtonFaultReset, &QPushButton::clicked, this, [this] { ButtonFaultResetClick(); });
  connect(ButtonClearErrorField, &QPushButton::clicked, this, [this] { ButtonClearErrorFieldClick(); });
  // While the frame is inactive a page switch reads nothing; SetActive(true) calls Resubscribe,
  // which then looks at the page current at that time.
  connect(PageControlMain, &QTabWidget::currentChanged, this, [this] {
    if (Active)
      RunGuarded([this] { Resubscribe(); });
  });
  // The cards need different objects too: the details card adds the 0x1001 register to what is
  // read.
  connect(CardPanelErrors, &QStackedWidget::currentChanged, this, [this] {
    if (Active)
      RunGuarded([this] { Resubscribe(); });
  });
  connect(LinkLabelShowDetails, &QLabel::linkActivated, this, [this] {
    CardPanelErrors->setCurrentWidget(CardDetails);
    ListViewErrorDetails->setFocus();
  });
  connect(LinkLabelShowOverview, &QLabel::linkActivated, this, [this] {
    CardPanelErrors->setCurrentWidget(CardOverview);
    ListViewErrorOverview->setFocus();
  });

  // The main and history subscriptions start without objects, because theirs depend on the visible
  // page and on the error count. The mask is the same for every page.
  MainSubscription = Controller->SubscribeObjects(&TFrameErrorState::OnObjectValue, this, {});
  MaskSubscription = Controller->SubscribeObjects(&TFrameErrorState::OnObjectValue, this, {kErrorMask});
  FieldSubscription = Controller->SubscribeObjects(&TFrameErrorState::OnObjectValue, this, {});
  // Nothing is read yet, so this draws the overview for a register and a mask of 0.
  RebuildOverview();
}

TFrameErrorState::~TFrameErrorState()
{
  // The lists still exist here; the QWidget destructor deletes them as children afterwards.
  for (QAbstractItemView* list : CopyLists())
    RemoveCopyMgr(list);
  // Left registered, the device would call OnDeviceEvent with a pointer to a deleted frame.
  if (DeviceRegistered)
    Controller->GetDevice()->Unregister(&TFrameErrorState::OnDeviceEvent, this);
  for (IUpdateElement* element : {MainSubscription, MaskSubscription, FieldSubscription})
    if (element)
      Controller->Unsubscribe(element);
}

std::vector<QAbstractItemView*> TFrameErrorState::CopyLists() const
{
  return {ListViewErrorOverview, ListViewErrorDetails, ListViewErrorField};
}

void TFrameErrorState::ResetCaches()
{
  // -1 means not read yet. The first answer then differs from the cache and is drawn even when it
  // is 0.
  FieldCount = CiaRegister = Register = Mask = -1;
  FieldValues.clear();
}

void TFrameErrorState::SetActive(bool active)
{
  IDevice* device = Controller->GetDevice();
  if (active) {
    // The flag keeps a repeated SetActive(true) from registering the callback twice.
    if (!DeviceRegistered && device) {
      device->Register(&TFrameErrorState::OnDeviceEvent, this);
      DeviceRegistered = true;
    }
    ShowFaultPanel();
    Active = true;
    if (Controller->CheckOnline(false)) {
      Resubscribe();
      // Asked for here because Resubscribe handles only the main and the history subscription.
      if (MaskSubscription)
        MaskSubscription->Update(true);
    } else {
      ShowNotConnected();
    }
  } else {
    if (DeviceRegistered && device)
      device->Unregister(&TFrameErrorState::OnDeviceEvent, this);
    DeviceRegistered = false;
    for (IUpdateElement* element : {MainSubscription, FieldSubscription})
      if (element)
        element->SetEnabled(false);
    // The mask is forgotten as well. Without this, the next activation would take unchanged
    // answers for already drawn and would judge by old values until new ones came.
    ResetCaches();
    Active = false;
  }
}

void TFrameErrorState::ShowFaultPanel()
{
  // Offline the fault is not known, and its reset would reach nobody.
  IDevice* device = Controller->GetDevice();
  PanelFaultState->setVisible(device && device->IsOnline() && device->GetFlag());
}

// Runs on activation, on a switch of page or card and when the device comes back online. It swaps
// the main subscription for one that fits the view and requests its values at once.
void TFrameErrorState::Resubscribe()
{
  // A page switched while the drive is away reads nothing.
  if (IDevice* device = Controller->GetDevice(); device && !device->IsOnline()) {
    ShowNotConnected();
    return;
  }
  // Only what is shown is read.
  std::vector<SObjRef> refs{kErrorRegister};
  // The error register is in the list whatever the page, since the overview, the details and the
  // states of the history entries depend on it. Only the second object varies.
  const int page = PageControlMain->currentIndex();
  if (page == kPageErrorField) {
    refs.push_back(kErrorFieldCount);
    if (FieldSubscription) {
      // A full history no longer changes its count: then its entries show a new error.
      FieldSubscription->SetEnabled(FieldCount == 8);
      // A read still under way is not requested again. Before the first count has arrived the
      // subscription has no objects; the count's answer then leads to RebuildErrorField, which
      // requests the entries.
      if (!FieldSubscription->IsUpdating())
        FieldSubscription->Update(true);
    }
  } else if (page == kPageErrors && CardPanelErrors->currentWidget() == CardDetails) {
    refs.push_back(kCiaErrorRegister);
  }
  // Takes back the greying done by ShowNotConnected.
  ListViewErrorDetails->setEnabled(true);
  ShowFaultPanel();
  // The old subscription has to go before its pointer is overwritten; otherwise it could no longer
  // be ended and would go on reporting to this frame.
  if (MainSubscription)
    Controller->Unsubscribe(MainSubscription);
  MainSubscription = Controller->SubscribeObjects(&TFrameErrorState::OnObjectValue, this, refs);
  if (MainSubscription) {
    // Read cyclically while shown, so that new errors appear; and once at once.
    MainSubscription->SetEnabled(true);
    MainSubscription->Update(true);
  }
}

void TFrameErrorState::OnObjectValue(void* context, SObjEntry* entry)
{
  // The context is the frame passed as this when subscribing.
  if (entry)
    static_cast<TFrameErrorState*>(context)->ObjectValue(entry);
}

void TFrameErrorState::OnDeviceEvent(void* context, eNotify event)
{
  // The callback is registered only while the frame is active, so Resubscribe needs no test of
  // Active here.
  auto* self = static_cast<TFrameErrorState*>(context);
  if (event == eNotifyOffline)
    self->ShowNotConnected();
  else if (event == eNotifyOnline)
    self->Resubscribe();
  else if (event == eNotifyActiveChanged)
    self->ShowFaultPanel();
}

void TFrameErrorState::ObjectValue(SObjEntry* entry)
{
  // An answer to a read sent before the connection went is no state of the drive now.
  if (IDevice* device = Controller->GetDevice(); device && !device->IsOnline())
    return;
  const int64_t value = entry->Value;
  // Index and subindex are packed into one number: 0x2320 with subindex 0 gives 0x232000, 0x2321
  // with subindex 2 gives 0x232102.
  switch (entry->Index * 256 + entry->SubIndex) {
  case 0x100100:
    if (value == CiaRegister)
      return;
    CiaRegister = value;
    ShowRegisterBits(kGroupCiaRegister, value);
    return;
  case 0x100300:
    if (value == FieldCount)
      return;
    FieldCount = value;
    RebuildErrorField(int(value));
    return;
  case 0x232000:
    if (value == Register)
      return;
    // Must be stored before the redraws: RebuildOverview and RefreshErrorFieldStates read the
    // member and not the value at hand.
    Register = value;
    RebuildOverview();
    ShowRegisterBits(kGroupRegister, value);
    RefreshErrorFieldStates();
    return;
  case 0x232102:
    if (value == Mask)
      return;
    Mask = value;
    // The mask changes the overview and the history states, but not the details list, which shows
    // the raw bits.
    RebuildOverview();
    RefreshErrorFieldStates();
    return;
  default:
    break;
  }
  if (entry->Index != 0x1003)
    return;
  // Subindex n belongs to row n - 1. The bounds drop late answers for entries beyond a list that
  // was rebuilt shorter, and any that come while FieldValues is empty and the list holds just a
  // message.
  const int row = entry->SubIndex - 1;
  if (row < 0 || row >= ListViewErrorField->count() || row >= int(FieldValues.size()))
    return;
  if (FieldValues[row] == value)
    return;
  FieldValues[row] = value;
  // The error code is the low half of the entry: 0x00018130 gives 0x8130, shown as " (0x8130)".
  // That is nine characters and the terminator, within the 16 bytes of the buffer.
  const uint16_t code = uint16_t(value & 0xFFFF);
  char hex[16];
  std::snprintf(hex, sizeof hex, " (0x%04X)", unsigned(code));
  ListViewErrorField->item(row)->setText(QString::fromStdString(ErrorCodeText(code) + hex));
  RefreshErrorFieldStates();
}

void TFrameErrorState::ShowNotConnected()
{
  // What was read before is no state of the drive any more: nothing of it stays on the page,
  // and nothing is read until the drive is back.
  for (IUpdateElement* element : {MainSubscription, FieldSubscription})
    if (element)
      element->SetEnabled(false);
  // With the caches empty, the first answers after the return are drawn even if the drive's values
  // have not changed.
  ResetCaches();
  ShowFaultPanel();
  const QString text = QString::fromStdString(GetSys().LoadText(kTextNotConnected));
  for (QListWidget* list : {ListViewErrorOverview, ListViewErrorField}) {
    list->clear();
    new QListWidgetItem(StateIcon(-1), text, list);
  }
  for (int group : {kGroupRegister, kGroupCiaRegister})
    if (QTreeWidgetItem* rows = GetListGroup(ListViewErrorDetails, group))
      for (int i = 0; i < rows->childCount(); ++i) {
        // The icon and the stored bit state go together, so that neither keeps an old value.
        rows->child(i)->setIcon(0, QIcon());
        rows->child(i)->setData(0, Qt::UserRole, QVariant());
      }
  // The bit names stay to be read, greyed: no bit of them is known.
  ListViewErrorDetails->setEnabled(false);
  ButtonClearErrorField->setEnabled(false);
}

void TFrameErrorState::RebuildOverview()
{
  // A register or mask not read yet counts as 0; the overview is built again when the real value
  // arrives.
  const uint16_t reg = Register < 0 ? 0 : uint16_t(Register);
  const uint16_t mask = Mask < 0 ? 0 : uint16_t(Mask);
  ListViewErrorOverview->clear();
  for (const auto& row : errorstate::BuildOverview(reg, mask))
    new QListWidgetItem(StateIcon(row.State), QString::fromStdString(row.Text), ListViewErrorOverview);
}

void TFrameErrorState::ShowRegisterBits(int group, int64_t value)
{
  QTreeWidgetItem* rows = GetListGroup(ListViewErrorDetails, group);
  if (!rows)
    return;
  for (int i = 0; i < rows->childCount(); ++i) {
    QTreeWidgetItem* item = rows->child(i);
    bool ok = false;
    // The bit comes from the row's text and not from its position, so the list may leave bits out.
    // With the value 5, the rows numbered 0 and 2 light up and the others stay clear.
    const int bit = item->text(0).toInt(&ok);
    if (!ok)
      continue;
    const bool set = (value >> bit) & 1;
    item->setIcon(0, LedIcon(set));
    item->setData(0, Qt::UserRole, set);
  }
}

void TFrameErrorState::RebuildErrorField(int count)
{
  ListViewErrorField->clear();
  // -1 marks an entry not read yet, so that even an entry of 0 counts as new in ObjectValue. A
  // negative count is treated as none.
  FieldValues.assign(std::max(count, 0), -1);
  std::vector<SObjRef> refs;
  IObjDictn* dictn = Controller->GetObjDictn();
  if (count > 0) {
    for (int n = 1; n <= count; ++n) {
      // Every entry gets a row, even one the dictionary does not know and that is therefore not
      // read; otherwise the later subindexes would land in the wrong rows.
      new QListWidgetItem(ListViewErrorField);
      if (dictn && dictn->FindObject(0x1003, n))
        refs.push_back({0x1003, uint16_t(n), 7, 0, 0xFFFFFFFF});
    }
  } else {
    // This row is a message and no entry. FieldValues is empty now, so no answer can write over
    // it.
    new QListWidgetItem(StateIcon(errorstate::eRowOk), QString::fromStdString(GetSys().LoadText(2011)),
                        ListViewErrorField);
  }
  if (FieldSubscription)
    Controller->Unsubscribe(FieldSubscription);
  FieldSubscription = Controller->SubscribeObjects(&TFrameErrorState::OnObjectValue, this, refs);
  if (FieldSubscription) {
    // With eight entries the count stays; only the entries show a new error.
    FieldSubscription->SetEnabled(count == 8);
    if (count > 0)
      FieldSubscription->Update(true);
  }
  ButtonClearErrorField->setEnabled(count > 0);
}

void TFrameErrorState::RefreshErrorFieldStates()
{
  // Without a count of at least 1 the list holds a message or nothing, and there is no entry to
  // mark.
  if (FieldCount < 1)
    return;
  // Entries not read yet are left out, so rows keeps the way back to the list: with rows 0 and 2
  // read, states[1] belongs to row 2.
  std::vector<uint16_t> codes;
  std::vector<int> rows;
  for (int row = 0; row < int(FieldValues.size()) && row < ListViewErrorField->count(); ++row) {
    if (FieldValues[row] < 0)
      continue;
    codes.push_back(uint16_t(FieldValues[row] & 0xFFFF));
    rows.push_back(row);
  }
  const auto states = errorstate::ErrorFieldStates(codes, Register < 0 ? 0 : uint16_t(Register),
                                                   Mask < 0 ? 0 : uint16_t(Mask));
  for (size_t i = 0; i < rows.size(); ++i) {
    QListWidgetItem* item = ListViewErrorField->item(rows[i]);
    // An item without data yields 0. Storing the state plus one tells a state of 0 from one never
    // set, and an unchanged icon is not set again.
    if (item->data(Qt::UserRole).toInt() != states[i] + 1) {
      item->setData(Qt::UserRole, states[i] + 1);
      item->setIcon(StateIcon(states[i]));
    }
  }
}

std::string TFrameErrorState::ErrorCodeText(uint16_t code)
{
  IDevice* device = Controller->GetDevice();
  IPort* port = device ? device->GetPort() : nullptr;
  IProt* prot = port ? port->GetProtocol() : nullptr;
  // The protocol knows the message only if device, port and protocol all exist; with any link
  // missing the fallback text is used.
  if (!prot)
    return errorstate::FallbackErrorText(code);
  return prot->GetEmcyMessage(code);
}

void TFrameErrorState::ButtonFaultResetClick()
{
  ICANopen* canopen = Controller->GetCANopen();
  if (!canopen)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  IDeviceControl* control = canopen->GetDeviceControl();
  // The status is refreshed before the question, so a fault that has gone meanwhile is not
  // reported as a refused reset. FaultReset is called only while a fault is present.
  control->RefreshStatusword();
  const bool refused = control->IsFault() && !control->FaultReset();
  // Ends the override set above, before the message box can open under a wait cursor.
  QApplication::restoreOverrideCursor();
  // The fault stays shown; a reset the drive did not take is said.
  if (refused)
    GetSys().ShowMessage(GetSys().LoadText(kTextResetRefused), eMsgWarning, eMsgOk);
}

void TFrameErrorState::ButtonClearErrorFieldClick()
{
  if (IObjDictn* dictn = Controller->GetObjDictn()) {
    try {
      // In CANopen, writing 0 to subindex 0 of 0x1003 empties the error history. The list is not
      // touched here: it is rebuilt when the new count arrives in ObjectValue.
      dictn->SetObjectByRef(kErrorFieldCount, 0);
    } catch (const EObjError& error) {
      dictn->ShowError(error);
    }
  }
}
