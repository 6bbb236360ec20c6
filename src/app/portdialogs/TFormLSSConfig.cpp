/*
 * Asks for a new node number, and in addressed mode also for the device family and serial number,
 * then has RunLssSequence assign it over the port's protocol. The OK handler checks the input,
 * takes the port's step lock, runs the sequence as a background step and turns its result into
 * either an accepted dialog or an error text. After an error the dialog stays open, and the next
 * input by the user hides the text.
 */
#include "TFormLSSConfig.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "CBackgroundStep.h"
#include "CNodePort.h"
#include "CPortStepLock.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "ISys.h"
#include "StringTable.h"
#include "TComboVector.h"

namespace {

constexpr int kTextAddressedInfo = 1055;
constexpr int kTextSingleInfo = 1056;
constexpr int kTextNoSerialNumber = 1114;
constexpr int kTextNodeNotSet = 1582;
constexpr int kTextNotAddressed = 1583;
constexpr int kTextCobIdLeftInvalid = 16200;
constexpr int kTextCobIdsNotWritten = 16201;

// Two names "a" and "b" give "a, b"; an empty list gives an empty string.
std::string Join(const std::vector<std::string>& names)
{
  std::string out;
  for (const std::string& name : names)
    out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

TFormLSSConfig::TFormLSSConfig(QWidget* owner, CNodePort* port, bool addressed)
  : QDialog(owner),
    LabelInfo(new QLabel(this)),
    StackPanelLSSAddress(new QWidget(this)),
    ComboBoxFamily(new QComboBox(StackPanelLSSAddress)),
    EditSerialNumber(new QLineEdit(StackPanelLSSAddress)),
    ComboBoxNodeNo(new QComboBox(this)),
    LabelError(new QLabel(this)),
    ButtonOk(new QPushButton(QStringLiteral("OK"), this)),
    ButtonCancel(new QPushButton(QStringLiteral("Abbrechen"), this)),
    Port(port),
    Addressed(addressed),
    Families(GetDeviceFamilies())
{
  setObjectName("FormLSSConfig");
  setWindowTitle(QStringLiteral("Knotennummer konfigurieren"));
  LabelInfo->setObjectName("LabelInfo");
  StackPanelLSSAddress->setObjectName("StackPanelLSSAddress");
  ComboBoxFamily->setObjectName("ComboBoxFamily");
  EditSerialNumber->setObjectName("EditSerialNumber");
  ComboBoxNodeNo->setObjectName("ComboBoxNodeNo");
  LabelError->setObjectName("LabelError");
  ButtonOk->setObjectName("ButtonOk");
  ButtonCancel->setObjectName("ButtonCancel");

  LabelInfo->setWordWrap(true);
  LabelError->setWordWrap(true);
  QPalette palette = LabelError->palette();
  // 604144 is 0x0937F0, so the low byte F0 is red, 37 green and 09 blue.
  palette.setColor(QPalette::WindowText, QColor(0xF0, 0x37, 0x09));  // 604144 as BGR
  LabelError->setPalette(palette);

  auto* labelFamily = new QLabel(QStringLiteral("Gerätefamilie"), StackPanelLSSAddress);
  labelFamily->setBuddy(ComboBoxFamily);
  auto* labelSerial = new QLabel(QStringLiteral("Seriennummer"), StackPanelLSSAddress);
  labelSerial->setBuddy(EditSerialNumber);
  auto* address = new QVBoxLayout(StackPanelLSSAddress);
  address->setContentsMargins(0, 0, 0, 0);
  address->setSpacing(5);
  address->addWidget(labelFamily);
  address->addWidget(ComboBoxFamily);
  address->addWidget(labelSerial);
  address->addWidget(EditSerialNumber);

  auto* labelNode = new QLabel(QStringLiteral("Knotennummer"), this);
  labelNode->setBuddy(ComboBoxNodeNo);
  auto* nodeNo = new QVBoxLayout;
  nodeNo->setSpacing(5);
  nodeNo->addWidget(labelNode);
  nodeNo->addWidget(ComboBoxNodeNo);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  auto* main = new QVBoxLayout(this);
  main->setSpacing(12);
  main->addWidget(LabelInfo);
  main->addWidget(StackPanelLSSAddress);
  main->addLayout(nodeNo);
  main->addWidget(LabelError);
  main->addStretch(1);
  main->addLayout(buttons);
  // 378 px designed at the standard font.
  setMinimumWidth(fontMetrics().averageCharWidth() * 48);

  for (const SDeviceFamily& family : Families)
    ComboBoxFamily->addItem(QString::fromStdString(family.name));
  ComboBoxFamily->setCurrentIndex(0);
  LabelInfo->setText(QString::fromStdString(LoadText(Addressed ? kTextAddressedInfo : kTextSingleInfo)));

  NodeNoCombo = std::make_unique<TComboVector<int>>(ComboBoxNodeNo, [this](const int&) { LabelError->hide(); });
  std::vector<int> nodes;
  // CANopen node numbers run from 1 to 127; 0 addresses all nodes and cannot be given to one.
  for (int node = 1; node <= 127; ++node)
    nodes.push_back(node);
  NodeNoCombo->SetValues(nodes);
  NodeNoCombo->Select(1);

  InstallKeyFilter(EditSerialNumber, eKeyFilter::UnsignedInt);
  // textEdited and activated report user input only, so filling the fields from code leaves a
  // shown error alone.
  connect(EditSerialNumber, &QLineEdit::textEdited, LabelError, &QWidget::hide);
  connect(ComboBoxFamily, &QComboBox::activated, LabelError, &QWidget::hide);

  LabelError->hide();
  // Without addressing the fields are hidden, and ButtonOkClick does not read them.
  StackPanelLSSAddress->setVisible(Addressed);

  ButtonOk->setDefault(true);
  // An auto-default button takes over the Enter key while it has the focus; without that, Enter
  // stays with OK.
  ButtonCancel->setAutoDefault(false);
  connect(ButtonOk, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonOkClick(); }); });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The combo helper goes first, while its combo box still exists; Qt deletes the child widgets
// later, in the base destructor.
TFormLSSConfig::~TFormLSSConfig() { NodeNoCombo.reset(); }

void TFormLSSConfig::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  ButtonOk->setFocus();
}

void TFormLSSConfig::ShowError(int textId)
{
  LabelError->setText(QString::fromStdString(LoadText(textId)));
  LabelError->show();
}

// NodeNumber is set only just before accept(), so a refused input, a failed sequence or a
// cancelled step leaves it as it was.
void TFormLSSConfig::ButtonOkClick()
{
  SLssRequest request;
  request.addressed = Addressed;
  request.node = NodeNoCombo->GetSelected();
  if (Addressed) {
    switch (ParseSerialNumber(EditSerialNumber->text().toStdString(), request.serialNumber)) {
    case eSerialText::Empty:
      ShowError(kTextNoSerialNumber);
      return;
    case eSerialText::Invalid:
      // Beyond 32 bits no drive can have it.
      ShowError(kTextNotAddressed);
      return;
    case eSerialText::Ok:
      break;
    }
    const int family = ComboBoxFamily->currentIndex();
    // currentIndex() is -1 when the family list is empty; the click then ends without a message.
    if (family < 0 || static_cast<size_t>(family) >= Families.size())
      return;
    request.family = Families[static_cast<size_t>(family)];
  }

  // One step per port: a second click, or another window's step on the same bus, starts nothing.
  const CPortStepLock portStep(*Port);
  // The lock is held until this method returns, so it also covers reopening the port and the
  // message box.
  if (!portStep.Owns())
    return;
  IProt* prot = Port->GetProtocol();
  // This value stands if the step ends before the sequence has run, as it does without a protocol;
  // the user then sees the not-addressed text.
  eLssResult result = eLssResult::NotAddressed;
  SCobIdOutcome cobIds;
  // Turns null if the dialog is destroyed during the step or the message box; after that no member
  // may be touched.
  QPointer<TFormLSSConfig> self(this);
  RunBackgroundStep(this, windowTitle(), true,
                    [&](const std::atomic<bool>& cancelled) {
                      if (!prot)
                        return;
                      // The port's node follows on this thread below; here only the connection.
                      if (!prot->IsOpen())
                        prot->OpenCom();
                      result = RunLssSequence(*prot, request, cancelled, &cobIds);
                    });
  if (!self)
    return;
  // Runs for every result, also after a failure or a cancel.
  Port->Open();
  switch (result) {
  case eLssResult::CobIdsNotWritten: {
    // The drive has its new number: the dialog ends as done, after saying what the drive lacks.
    std::string text =
      platform::FillText(LoadText(kTextCobIdsNotWritten), {std::to_string(request.node), Join(cobIds.notWritten)});
    // Both texts share one message, with an empty line between them; the second part appears only
    // when leftOff names something.
    if (!cobIds.leftOff.empty())
      text += "\n\n" + platform::FillText(LoadText(kTextCobIdLeftInvalid), {cobIds.leftOff});
    GetSys().ShowMessage(text, eMsgError, eMsgOk);
    // The message box can outlast the dialog too, so the pointer is checked again before
    // NodeNumber is written.
    if (!self)
      return;
    NodeNumber = request.node;
    accept();
    break;
  }
  case eLssResult::Ok:
    NodeNumber = request.node;
    accept();
    break;
  case eLssResult::NodeNotSet:
    ShowError(kTextNodeNotSet);
    break;
  case eLssResult::NotAddressed:
    ShowError(kTextNotAddressed);
    break;
  // No text is shown; the dialog stays open with its input, ready for another try.
  case eLssResult::Cancelled:
    break;
  }
}

// Returns true also when the number was set but some COB-IDs were not written; closing or
// cancelling the dialog gives false.
bool ShowLssConfig(QWidget* owner, CNodePort* port, bool addressed)
{
  TFormLSSConfig form(owner, port, addressed);
  return form.exec() == QDialog::Accepted;
}
