/*
 * Builds the page with all its sections, hides those that the port type, the rate lists or the
 * product row rule out, and fills the rest from the item's communication settings. Edits then take
 * two paths: node number, bit rates and check boxes call handlers that write to the group's
 * optional data, while identifiers and times are bound through the control binder. A changed node
 * number touches both, as it also rewrites the text of the EMCY identifier field. The rate
 * selectors exist only for sections that have rates, so the constructor tests a section before it
 * uses its selector.
 */
#include "TFrameCfgCommParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <array>
#include <cstdio>

#include "CCfgCommParams.h"
#include "CCfgControlBinder.h"
#include "CCfgOptional.h"
#include "COptionalData.h"
#include "HlpVcl.h"
#include "IDevice.h"
#include "IPort.h"
#include "ISys.h"
#include "IVX.h"
#include "SObjEntry.h"
#include "SProductRow.h"
#include "TFrameBaudrateSelector.h"
#include "TNumberBox.h"

namespace {

// Port type at which the page hides the node number section and builds no node list.
constexpr int kNetworkPort = 3;
// Highest node number in CANopen. The list starts at 1, because 0 addresses all nodes in NMT
// commands.
constexpr int kMaxNodeNumber = 127;

// The drive objects behind the page's fields.
constexpr int kUnsigned8 = eObjDataTypeUnsigned8;
constexpr int kUnsigned16 = eObjDataTypeUnsigned16;
constexpr int kUnsigned32 = eObjDataTypeUnsigned32;
// The limits come from the data type alone, so the page itself sets no narrower range for an
// object.
SObjRef Ref(uint16_t index, uint16_t sub, int type)
{
  return {index, sub, static_cast<uint16_t>(type), TypeLowLimit(type), TypeHighLimit(type)};
}
const SObjRef kExplicitDeviceId = Ref(0x2400, 8, kUnsigned16);
const SObjRef kCobIdSync = Ref(0x1005, 0, kUnsigned32);
const SObjRef kCobIdEmcy = Ref(0x1014, 0, kUnsigned32);
const SObjRef kGuardTime = Ref(0x100C, 0, kUnsigned16);
const SObjRef kLifetimeFactor = Ref(0x100D, 0, kUnsigned8);
// Only subindex 1, the first monitored node, is editable here. CANopen packs two values into it:
// the node in bits 16 to 23 and the time in the low 16 bits, so 0x000501F4 means node 5 and 500
// ms.
const SObjRef kConsumerHeartbeatTime = Ref(0x1016, 1, kUnsigned32);
const SObjRef kProducerHeartbeatTime = Ref(0x1017, 0, kUnsigned16);

// Indices of the nine interface flags, in the order of the communication record.
enum eFlag { kNmtRequired, kCanAsync, kUsbEmcy, kUsbAsync, kUsbBootupOff, kRs232Emcy, kRs232Async, kRs232IgnoreCrc, kRs232NetMode };

// The position in the array is the eFlag value, so this list and the enum must keep the same
// order; a swap would still compile, as all nine are bool.
std::array<bool, 9> FlagsOf(const SCommSettings& s)
{
  return {s.NmtRequired, s.CanAsync, s.UsbEmcy, s.UsbAsync, s.UsbBootupOff, s.Rs232Emcy, s.Rs232Async, s.Rs232IgnoreCrc,
          s.Rs232NetMode};
}

// Copies the rates one by one in unchanged order; a negative rate would wrap to a huge unsigned
// value.
std::vector<unsigned> ToRates(const std::vector<int>& rates)
{
  return std::vector<unsigned>(rates.begin(), rates.end());
}

// Callers pass the spacing unscaled; it is scaled to the screen here, once. The panel owns the
// layout.
QVBoxLayout* AddStack(QWidget* panel, int spacing)
{
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(ScaleToDpi(spacing));
  return layout;
}

// The new panel has a parent but no place in a layout yet; the caller has to add it. Its layout is
// a QVBoxLayout, which the casts in this code rely on.
QWidget* NewStack(QWidget* parent, const char* name, int spacing)
{
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  AddStack(panel, spacing);
  return panel;
}

// The scale applies to the font the label starts with, so 9 points at 1.5 become 13.5.
QLabel* NewCaption(QWidget* parent, const QString& text, double scale)
{
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * scale);
  label->setFont(font);
  return label;
}

constexpr double kSectionCaption = 1.5;
constexpr double kSubCaption = 1.25;

// Returns the control with its own type, so that creating, sizing and assigning to a typed member
// fit in one expression.
template <class T>
T* Sized(T* control)
{
  control->setFixedWidth(ScaleToFont(control, 100));
  return control;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption)
{
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

// A label above a control.
QWidget* Labelled(QWidget* parent, const char* name, const QString& caption, QWidget* control, QWidget* unit = nullptr)
{
  // The control usually arrives as a child of the section; adding it to this panel's layout makes
  // the panel its parent.
  QWidget* panel = NewStack(parent, name, 5);
  auto* label = new QLabel(caption, panel);
  label->setBuddy(control);
  panel->layout()->addWidget(label);
  if (unit) {
    auto* row = new QHBoxLayout;
    row->setSpacing(ScaleToDpi(5));
    row->addWidget(control);
    row->addWidget(unit);
    row->addStretch(1);
    // The row has no parent widget until this call, which moves the control and the unit label
    // into the panel. The cast is needed because plain QLayout has no addLayout.
    static_cast<QVBoxLayout*>(panel->layout())->addLayout(row);
  } else {
    panel->layout()->addWidget(control);
    // Without the alignment Qt would centre a fixed-width control in the wider column. It can only
    // be set once the control is in the layout.
    panel->layout()->setAlignment(control, Qt::AlignLeft);
  }
  return panel;
}

}  // namespace

// BuildForm comes first, since everything after it uses the widgets. The sections are then hidden
// or kept, and only those kept are filled. The tests use isHidden, which reads a section's own
// state; isVisible would be false for all of them while the page is not yet on screen.
TFrameCfgCommParams::TFrameCfgCommParams(QWidget* owner, CCfgOptional* group, CCfgCommParams* item)
  : TFrameCfgItem(owner, item), m_item(item), m_group(group)
{
  setObjectName("FrameCfgCommParams");
  BuildForm();
  const std::array<bool, 9> flags = FlagsOf(*m_item->GetCommSettings());

  // Each link may be null. Without a port the node number section stays; without a device there is
  // no product row either, and the EtherCAT section is hidden.
  IVX* controller = m_item->GetDevice();
  IDevice* device = controller ? controller->GetDevice() : nullptr;
  IPort* port = device ? device->GetPort() : nullptr;
  if (port && port->GetType() == kNetworkPort) {
    StackPanelNodeId->hide();
  } else {
    m_nodeList = std::make_unique<TComboVector<int>>(ComboBoxNodeNr, [this](const int& node) { OnNodeNumberChanged(node); });
    std::vector<int> nodes;
    for (int n = 1; n <= kMaxNodeNumber; ++n)
      nodes.push_back(n);
    m_nodeList->SetItems(nodes);
    // A node number outside the list is not shown as its first entry, which would not be stored.
    if (!m_nodeList->Select(m_item->GetNodeId()))
      m_nodeList->SelectNone();
  }

  // An empty list means no CAN section: the selector stays null and none of the CAN objects is
  // bound.
  const std::vector<int> canRates = m_item->GetCanBaudrates();
  if (canRates.empty()) {
    StackPanelCAN->hide();
  } else {
    m_canSelector = new TFrameBaudrateSelector(this, ToRates(canRates), true,
                                               [this](int rate, int index) { OnCanBaudrateChanged(rate, index); });
    // Index 1 places the selector below the caption that BuildForm added first, and above the
    // options.
    PlaceControl(m_canSelector, StackPanelCAN).SetIndex(1);
    // The node box got its fixed width in BuildForm, so the value is right before any layout has
    // run and even if its section is hidden.
    m_canSelector->ComboBoxBaudrate->setFixedWidth(ComboBoxNodeNr->width());
  }

  const std::vector<int> rs232Rates = m_item->GetRs232Baudrates();
  if (rs232Rates.empty()) {
    StackPanelRS232->hide();
  } else {
    m_rs232Selector = new TFrameBaudrateSelector(this, ToRates(rs232Rates), false,
                                                 [this](int rate, int index) { OnRs232BaudrateChanged(rate, index); });
    PlaceControl(m_rs232Selector, StackPanelRS232).SetIndex(1);
  }

  const SProductRow* row = device ? device->GetProductRow() : nullptr;
  StackPanelET->setVisible(row && row->Variant);

  // Has to exist before the first BindControl. Fields of hidden sections are not bound.
  m_binder = CCfgControlBinder::Attach(m_group);
  if (!StackPanelET->isHidden())
    m_binder->BindControl(EditExplicitDeviceId, kExplicitDeviceId);

  const SCommSettings& settings = *m_item->GetCommSettings();
  if (!StackPanelCAN->isHidden()) {
    m_canSelector->SetItemIndex(settings.CanBaudrateIndex);
    SetCheckedSilent(CheckBoxCAN_NMT, flags[kNmtRequired]);
    SetCheckedSilent(CheckBoxCAN_Async, flags[kCanAsync]);
    m_binder->BindControl(EditCobIdSync, kCobIdSync);
    m_binder->BindControl(EditCobIdEmcy, kCobIdEmcy);
    // BindControl can return null; the unit label then stays empty.
    if (SObjEntry* entry = m_binder->BindControl(NumberBoxGuardTime, kGuardTime))
      LabelGuardTimeUnit->setText(QString::fromStdString(entry->Unit));
    m_binder->BindControl(NumberBoxLifetimeFactor, kLifetimeFactor);
    m_binder->BindControl(EditConsumerHeartbeatTime, kConsumerHeartbeatTime);
    if (SObjEntry* entry = m_binder->BindControl(NumberBoxProducerHeartBeatTime, kProducerHeartbeatTime))
      LabelProducerHeartbeatTimeUnit->setText(QString::fromStdString(entry->Unit));
  }
  if (!StackPanelET->isHidden())
    SetCheckedSilent(CheckBoxET_NMT, flags[kNmtRequired]);
  if (!StackPanelRS232->isHidden()) {
    m_rs232Selector->SetItemIndex(settings.Rs232BaudrateIndex);
    SetCheckedSilent(CheckBoxRS232_NetMode, flags[kRs232NetMode]);
    SetCheckedSilent(CheckBoxRS232_Emcy, flags[kRs232Emcy]);
    SetCheckedSilent(CheckBoxRS232_Async, flags[kRs232Async]);
    SetCheckedSilent(CheckBoxRS232_IgnoreCRC, flags[kRs232IgnoreCrc]);
  }
  // The USB section has no condition, so its boxes are filled for each drive.
  SetCheckedSilent(CheckBoxUSB_Emcy, flags[kUsbEmcy]);
  SetCheckedSilent(CheckBoxUSB_Async, flags[kUsbAsync]);
  SetCheckedSilent(CheckBoxUSB_BootupMsg, flags[kUsbBootupOff]);
  // Runs last because Qt's default tab order follows creation: the selectors were created after
  // the check boxes but stand above them.
  UpdateTabOrder();
}

// Bindings of the bound fields end with the fields (the binder tracks them weakly); the group's
// Close drops them.
TFrameCfgCommParams::~TFrameCfgCommParams()
{
  // Ends the list while its combo box still exists, as QWidget deletes the children later. With a
  // network port the pointer is null and nothing happens.
  m_nodeList.reset();
}

// Creates each section whatever the drive has and reads no drive values, so the widget pointers
// are valid even for sections hidden later. The order of the PlaceControl calls is the order on
// the page.
void TFrameCfgCommParams::BuildForm()
{
  static_cast<QVBoxLayout*>(StackPanelMain->layout())->setSpacing(ScaleToDpi(24));

  StackPanelNodeId = NewStack(StackPanelMain, "StackPanelNodeId", 5);
  ComboBoxNodeNr = Sized(new QComboBox(StackPanelNodeId));
  ComboBoxNodeNr->setObjectName("ComboBoxNodeNr");
  auto* label5 = NewCaption(StackPanelNodeId, QStringLiteral("Knotennummer"), kSubCaption);
  label5->setBuddy(ComboBoxNodeNr);
  StackPanelNodeId->layout()->addWidget(label5);
  StackPanelNodeId->layout()->addWidget(ComboBoxNodeNr);
  PlaceControl(StackPanelNodeId, StackPanelMain);

  StackPanelCAN = NewStack(StackPanelMain, "StackPanelCAN", 12);
  StackPanelCAN->layout()->addWidget(NewCaption(StackPanelCAN, QStringLiteral("CAN"), kSectionCaption));
  QWidget* stack3 = NewStack(StackPanelCAN, "StackPanel3", 5);
  CheckBoxCAN_NMT = NewCheckBox(stack3, "CheckBoxCAN_NMT", QStringLiteral("NMT-Operational für Betrieb erforderlich"));
  CheckBoxCAN_Async = NewCheckBox(stack3, "CheckBoxCAN_Async", QStringLiteral("Asynchrone PDOs und Emergency-Nachrichten"));
  stack3->layout()->addWidget(CheckBoxCAN_NMT);
  stack3->layout()->addWidget(CheckBoxCAN_Async);
  StackPanelCAN->layout()->addWidget(stack3);
  EditCobIdSync = Sized(new QLineEdit(StackPanelCAN));
  EditCobIdSync->setObjectName("EditCobIdSync");
  StackPanelCAN->layout()->addWidget(
    Labelled(StackPanelCAN, "StackPanel4", QStringLiteral("Identifier (COB-ID) des SYNC-Objekts"), EditCobIdSync));
  EditCobIdEmcy = Sized(new QLineEdit(QStringLiteral("0"), StackPanelCAN));
  EditCobIdEmcy->setObjectName("EditCobIdEmcy");
  StackPanelCAN->layout()->addWidget(
    Labelled(StackPanelCAN, "StackPanel5", QStringLiteral("Identifier (COB-ID) des EMCY-Objekts"), EditCobIdEmcy));

  QWidget* stack6 = NewStack(StackPanelCAN, "StackPanel6", 12);
  // The top margin of 12 adds to the section's spacing of 12, which sets this block off by 24
  // units before scaling.
  stack6->layout()->setContentsMargins(0, ScaleToDpi(12), 0, 0);
  stack6->layout()->addWidget(NewCaption(stack6, QStringLiteral("Node Guarding"), kSubCaption));
  NumberBoxGuardTime = Sized(new TNumberBox(stack6));
  NumberBoxGuardTime->setObjectName("NumberBoxGuardTime");
  LabelGuardTimeUnit = new QLabel(stack6);
  LabelGuardTimeUnit->setTextFormat(Qt::PlainText);  // the unit of the device description
  stack6->layout()->addWidget(
    Labelled(stack6, "StackPanelGuardTime", QStringLiteral("Guard Time"), NumberBoxGuardTime, LabelGuardTimeUnit));
  NumberBoxLifetimeFactor = Sized(new TNumberBox(stack6));
  NumberBoxLifetimeFactor->setObjectName("NumberBoxLifetimeFactor");
  stack6->layout()->addWidget(Labelled(stack6, "StackPanel7", QStringLiteral("Lifetime Factor"), NumberBoxLifetimeFactor));
  StackPanelCAN->layout()->addWidget(stack6);

  QWidget* heartbeat = NewStack(StackPanelCAN, "StackPanelHeartbeat", 12);
  heartbeat->layout()->setContentsMargins(0, ScaleToDpi(12), 0, 0);
  heartbeat->layout()->addWidget(NewCaption(heartbeat, QStringLiteral("Heartbeat"), kSubCaption));
  EditConsumerHeartbeatTime = Sized(new QLineEdit(heartbeat));
  EditConsumerHeartbeatTime->setObjectName("EditConsumerHeartbeatTime");
  heartbeat->layout()->addWidget(
    Labelled(heartbeat, "StackPanel10", QStringLiteral("Consumer Heartbeat Time"), EditConsumerHeartbeatTime));
  NumberBoxProducerHeartBeatTime = Sized(new TNumberBox(heartbeat));
  NumberBoxProducerHeartBeatTime->setObjectName("NumberBoxProducerHeartBeatTime");
  LabelProducerHeartbeatTimeUnit = new QLabel(heartbeat);
  LabelProducerHeartbeatTimeUnit->setTextFormat(Qt::PlainText);
  heartbeat->layout()->addWidget(Labelled(heartbeat, "StackPanelProducerHeartbeat", QStringLiteral("Producer Heartbeat Time"),
                                          NumberBoxProducerHeartBeatTime, LabelProducerHeartbeatTimeUnit));
  StackPanelCAN->layout()->addWidget(heartbeat);
  PlaceControl(StackPanelCAN, StackPanelMain);

  StackPanelET = NewStack(StackPanelMain, "StackPanelET", 12);
  StackPanelET->layout()->addWidget(NewCaption(StackPanelET, QStringLiteral("EtherCAT"), kSectionCaption));
  EditExplicitDeviceId = Sized(new QLineEdit(StackPanelET));
  EditExplicitDeviceId->setObjectName("EditExplicitDeviceId");
  StackPanelET->layout()->addWidget(
    Labelled(StackPanelET, "StackPanel1", QStringLiteral("Explicit Device-ID"), EditExplicitDeviceId));
  QWidget* stack16 = NewStack(StackPanelET, "StackPanel16", 5);
  // Stands for the same flag as the NMT box of the CAN section, since the settings hold a single
  // NmtRequired.
  CheckBoxET_NMT = NewCheckBox(stack16, "CheckBoxET_NMT", QStringLiteral("NMT-Operational für Betrieb erforderlich"));
  stack16->layout()->addWidget(CheckBoxET_NMT);
  StackPanelET->layout()->addWidget(stack16);
  PlaceControl(StackPanelET, StackPanelMain);

  StackPanelRS232 = NewStack(StackPanelMain, "StackPanelRS232", 12);
  StackPanelRS232->layout()->addWidget(NewCaption(StackPanelRS232, QStringLiteral("RS232"), kSectionCaption));
  QWidget* stack12 = NewStack(StackPanelRS232, "StackPanel12", 5);
  CheckBoxRS232_NetMode = NewCheckBox(stack12, "CheckBoxRS232_NetMode", QStringLiteral("Netzwerk-Modus"));
  CheckBoxRS232_Emcy = NewCheckBox(stack12, "CheckBoxRS232_Emcy", QStringLiteral("Emergency-Nachrichten"));
  CheckBoxRS232_Async = NewCheckBox(stack12, "CheckBoxRS232_Async", QStringLiteral("Asynchrone Nachrichten"));
  CheckBoxRS232_IgnoreCRC = NewCheckBox(stack12, "CheckBoxRS232_IgnoreCRC", QStringLiteral("CRC ignorieren"));
  for (QCheckBox* box : {CheckBoxRS232_NetMode, CheckBoxRS232_Emcy, CheckBoxRS232_Async, CheckBoxRS232_IgnoreCRC})
    stack12->layout()->addWidget(box);
  StackPanelRS232->layout()->addWidget(stack12);
  PlaceControl(StackPanelRS232, StackPanelMain);

  StackPanelUSB = NewStack(StackPanelMain, "StackPanelUSB", 12);
  StackPanelUSB->layout()->addWidget(NewCaption(StackPanelUSB, QStringLiteral("USB"), kSectionCaption));
  QWidget* stack15 = NewStack(StackPanelUSB, "StackPanel15", 5);
  CheckBoxUSB_Emcy = NewCheckBox(stack15, "CheckBoxUSB_Emcy", QStringLiteral("Emergency-Nachrichten"));
  CheckBoxUSB_Async = NewCheckBox(stack15, "CheckBoxUSB_Async", QStringLiteral("Asynchrone Nachrichten"));
  // Worded in the negative like the flag behind it: checked means UsbBootupOff is true, so the
  // state is stored without inversion.
  CheckBoxUSB_BootupMsg = NewCheckBox(stack15, "CheckBoxUSB_BootupMsg", QStringLiteral("Bootup-Nachricht deaktiviert"));
  for (QCheckBox* box : {CheckBoxUSB_Emcy, CheckBoxUSB_Async, CheckBoxUSB_BootupMsg})
    stack15->layout()->addWidget(box);
  StackPanelUSB->layout()->addWidget(stack15);
  PlaceControl(StackPanelUSB, StackPanelMain);

  const struct {
    QCheckBox* Box;
    int Flag;
  } boxes[] = {{CheckBoxCAN_NMT, kNmtRequired},        {CheckBoxCAN_Async, kCanAsync},
               {CheckBoxET_NMT, kNmtRequired},         {CheckBoxRS232_NetMode, kRs232NetMode},
               {CheckBoxRS232_Emcy, kRs232Emcy},       {CheckBoxRS232_Async, kRs232Async},
               {CheckBoxRS232_IgnoreCRC, kRs232IgnoreCrc}, {CheckBoxUSB_Emcy, kUsbEmcy},
               {CheckBoxUSB_Async, kUsbAsync},         {CheckBoxUSB_BootupMsg, kUsbBootupOff}};
  // The signal clicked comes from the user's action and not from setChecked, so filling the page
  // stores nothing. The flag is captured by value because the table ends with this method.
  for (const auto& b : boxes)
    connect(b.Box, &QCheckBox::clicked, this, [this, flag = b.Flag](bool checked) { CheckBoxClick(flag, checked); });
}

// The node number is stored first, then the EMCY identifier derived from it replaces whatever the
// field showed, including a value typed by hand.
void TFrameCfgCommParams::OnNodeNumberChanged(int node)
{
  m_group->GetOptionalData().SetNodeNumber(node);
  const SObjEntry* emcy = m_group->GetObject(kCobIdEmcy);
  // If the group does not have the object, the width of an unsigned 32-bit value is used.
  const int digits = ObjDataTypeHexDigits(emcy ? emcy->DataType : kUnsigned32);
  char text[32];
  // The digit count is a minimum that pads with zeros: 0x85 at eight digits becomes 0x00000085. A
  // longer value is not cut to it.
  std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(CCfgCommParams::GetEmcyCobId(node)));
  EditCobIdEmcy->setText(QString::fromLatin1(text));
}

// Asks a yes/no question; on false the callers put the old bit rate back and store nothing.
bool TFrameCfgCommParams::ConfirmActivePortChange()
{
  return GetSys().ShowMessage(LoadText(2642), eMsgConfirmation, eMsgYesNo);
}

// The question appears only if the item reports that this rate changes the active CAN connection;
// other changes are stored at once.
void TFrameCfgCommParams::OnCanBaudrateChanged(int rate, int index)
{
  if (m_item->IsActiveCanBaudrateChange(rate) && !ConfirmActivePortChange()) {
    // Nothing has been stored yet, so the settings still hold the old index. With 2 stored and 4
    // picked, "No" brings the selector back to 2.
    m_canSelector->SetItemIndex(m_item->GetCommSettings()->CanBaudrateIndex);
    return;
  }
  m_group->GetOptionalData().SetCanBaudrate(rate, index);
}

// Follows the same steps as the CAN handler, with the RS232 check, selector and settings.
void TFrameCfgCommParams::OnRs232BaudrateChanged(int rate, int index)
{
  if (m_item->IsActiveRs232BaudrateChange(rate) && !ConfirmActivePortChange()) {
    m_rs232Selector->SetItemIndex(m_item->GetCommSettings()->Rs232BaudrateIndex);
    return;
  }
  m_group->GetOptionalData().SetRs232Baudrate(rate, index);
}

// The optional data takes all nine flags in one call, so the current ones are read again and one
// is replaced. Reusing the constructor's copy would undo earlier clicks. The index must be an
// eFlag value, 0 to 8.
void TFrameCfgCommParams::CheckBoxClick(int index, bool checked)
{
  std::array<bool, 9> f = FlagsOf(*m_item->GetCommSettings());
  f[static_cast<size_t>(index)] = checked;
  // The arguments are all bool, so the compiler would not notice two in the wrong order.
  m_group->GetOptionalData().SetInterfaceFlags(f[kNmtRequired], f[kCanAsync], f[kUsbEmcy], f[kUsbAsync], f[kUsbBootupOff],
                                               f[kRs232Emcy], f[kRs232Async], f[kRs232IgnoreCrc], f[kRs232NetMode]);
}
