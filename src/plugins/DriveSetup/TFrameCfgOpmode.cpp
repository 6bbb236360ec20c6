/*
 * Shows the operating mode as plain text and offers two options as check boxes. The mode has no
 * input here: RefreshContent asks the item for its text each time. A click on a box goes through
 * the item into the group's operation data, from which RefreshContent sets the boxes again.
 */
#include "TFrameCfgOpmode.h"

#include <QCheckBox>
#include <QLabel>

#include "CCfgOperation.h"
#include "CCfgOpmode.h"
#include "COperationData.h"
#include "HlpVcl.h"

TFrameCfgOpmode::TFrameCfgOpmode(QWidget* owner, CCfgOperation* group, CCfgOpmode* item)
  : TFrameCfgPage(owner, item, &group->GetOperationData()), m_group(group), m_item(item)
{
  setObjectName("FrameCfgOpmode");
  LabelOpmode = new QLabel;
  LabelOpmode->setObjectName("LabelOpmode");
  LabelOpmode->setTextFormat(Qt::PlainText);
  QFont font = LabelOpmode->font();
  font.setBold(true);
  LabelOpmode->setFont(font);
  PlaceControl(LabelOpmode, StackPanelMain);
  QWidget* options = AddSection("StackPanelOptions", QStringLiteral("Weitere Optionen"));
  CheckBoxAutoEnable = AddCheckBox("CheckBoxAutoEnable",
                                   QStringLiteral("Endstufe beim Start der Steuerung automatisch einschalten"), options);
  CheckBoxHoldPosition = AddCheckBox("CheckBoxHoldPosition", QStringLiteral("Position im Drehzahlmodus halten"), options);
  // clicked, unlike toggled, is not emitted when code sets the check state, so filling the page
  // does not write the options back.
  connect(CheckBoxAutoEnable, &QCheckBox::clicked, this, [this](bool on) { m_item->SetAutoEnable(on); });
  connect(CheckBoxHoldPosition, &QCheckBox::clicked, this, [this](bool on) { m_item->SetHoldPosition(on); });
  UpdateTabOrder();
}

TFrameCfgOpmode::~TFrameCfgOpmode() = default;

void TFrameCfgOpmode::RefreshContent()
{
  const std::string mode = m_item->GetOpmodeText();
  // An empty mode text shows as a dash, so the line does not look blank.
  LabelOpmode->setText(mode.empty() ? QStringLiteral("-") : Q(mode));
  const SControl& control = m_group->GetOperationData().GetControl();
  SetCheckedSilent(CheckBoxAutoEnable, control.AutoEnable);
  SetCheckedSilent(CheckBoxHoldPosition, control.HoldPosition);
}
