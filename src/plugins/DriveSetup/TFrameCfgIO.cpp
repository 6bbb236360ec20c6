/*
 * Builds two pages of the Optional group, each editing one drive object through a control binder
 * attached to that group. The I/O page offers the input level as a combo box and hands the bound
 * entry to the group as its linked entry until the page is destroyed. The error handling page lets
 * the mask be typed or assembled in a modal bit dialog. The dialog's result is fed back through
 * the edit, so typed and clicked values take the same way into the binding.
 */
#include "TFrameCfgIO.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include <vector>

#include "CCfgCommParams.h"
#include "CCfgControlBinder.h"
#include "CCfgOptional.h"
#include "HandlerGuard.h"
#include "ISys.h"
#include "SObjEntry.h"
#include "TFormBitMask.h"

namespace {

constexpr int kTextInputLevel = 15628;
constexpr int kTextLevel5V = 10043;
constexpr int kTextLevel24V = 10044;
constexpr int kTextErrorMask = 15629;
constexpr int kTextErrorMaskInfo = 15630;
// The texts of the bits of the drive's error register.
constexpr int kTextFirstErrorBit = 2250;
constexpr int kErrorBits = 15;

const SObjRef kInputLevel{0x2310, 17, eObjDataTypeUnsigned8, 0, 1};
const SObjRef kErrorMask{0x2321, 2, eObjDataTypeUnsigned16, 0, 0xFFFF};

}  // namespace

TFrameCfgIO::TFrameCfgIO(QWidget* owner, CCfgOptional* group, CCfgIO* item)
  : TFrameCfgPage(owner, item, nullptr), m_group(group)
{
  setObjectName("FrameCfgIO");
  ComboBoxInputLevel = NewCombo("ComboBoxInputLevel");
  // The levels by value, for a description that names none; the object's own texts replace them.
  ComboBoxInputLevel->addItems({Q(LoadText(kTextLevel5V)), Q(LoadText(kTextLevel24V))});
  AddRow("StackPanelInputLevel", Q(LoadText(kTextInputLevel)), ComboBoxInputLevel);
  m_binder = CCfgControlBinder::Attach(m_group);
  SObjEntry* entry = m_binder->BindControl(ComboBoxInputLevel, kInputLevel);
  m_group->SetLinkedEntry(entry);
  UpdateTabOrder();
}

// The group hands the option on only while its page is there to have staged it.
TFrameCfgIO::~TFrameCfgIO()
{
  m_group->SetLinkedEntry(nullptr);
}

TFrameCfgErrorHandling::TFrameCfgErrorHandling(QWidget* owner, CCfgOptional* group, CCfgErrorHandling* item)
  : TFrameCfgPage(owner, item, nullptr), m_group(group)
{
  setObjectName("FrameCfgErrorHandling");
  EditErrorMask = new QLineEdit;
  EditErrorMask->setObjectName("EditErrorMask");
  EditErrorMask->setFixedWidth(ScaleToFont(EditErrorMask, 120));
  ButtonMask = new QToolButton;
  ButtonMask->setObjectName("ButtonMask");
  ButtonMask->setText(QStringLiteral("..."));
  QWidget* row = AddRow("StackPanelErrorMask", Q(LoadText(kTextErrorMask)), EditErrorMask);
  ButtonMask->setParent(row);
  // The button goes into the nested layout that holds the row's controls, at index 1, directly
  // behind the edit. This relies on AddRow making that layout the row's second item.
  static_cast<QBoxLayout*>(row->layout()->itemAt(1)->layout())->insertWidget(1, ButtonMask);
  ShowInfo(AddInfo("LabelErrorMaskInfo", row), LoadText(kTextErrorMaskInfo));
  m_binder = CCfgControlBinder::Attach(m_group);
  m_entry = m_binder->BindControl(EditErrorMask, kErrorMask);
  ButtonMask->setEnabled(m_entry != nullptr);
  connect(ButtonMask, &QToolButton::clicked, this, [this] { RunGuarded([this] { ButtonMaskClick(); }); });
  UpdateTabOrder();
}

TFrameCfgErrorHandling::~TFrameCfgErrorHandling() = default;

void TFrameCfgErrorHandling::ButtonMaskClick()
{
  // The button is disabled without a bound entry, but this method is public and can also be called
  // directly.
  if (!m_entry)
    return;
  bool valid = false;
  // Base 0 lets the prefix decide: "0x1F" and "31" both give 31, and a leading 0 means octal. Text
  // that does not parse falls back to the entry's staged value, or to its current value when
  // nothing is staged.
  uint32_t value = EditErrorMask->text().trimmed().toUInt(&valid, 0);
  if (!valid)
    value = static_cast<uint32_t>(m_entry->NewValueText.empty() ? m_entry->Value : m_entry->NewValue);
  std::vector<SBitText> bits;
  for (int bit = 0; bit < kErrorBits; ++bit)
    bits.push_back({uint32_t(bit), uint32_t(kTextFirstErrorBit + bit)});
  const QPointer<TFrameCfgErrorHandling> self(this);
  TFormBitMask dialog(this, bits, *m_entry, &value);
  const int result = dialog.exec();
  if (!self || result != QDialog::Accepted)
    return;
  const QString text = Q(dialog.GetValueText());
  // An unchanged text ends here, so pressing OK without a change stages nothing.
  if (text == EditErrorMask->text())
    return;
  EditErrorMask->setText(text);
  // As if typed: the binding stages it and the group counts the change.
  emit EditErrorMask->textEdited(text);
}
