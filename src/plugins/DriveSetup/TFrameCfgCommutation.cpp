/*
 * Offers the commutation types the drive group currently allows and keeps the choice in the
 * group's drive data. The page registers with that data, so a change of motor or feedback rebuilds
 * the list, stores the resulting selection and shows or hides the page; RefreshContent does the
 * same kind of matching when the page is refreshed. The list must exist before registering and
 * until the page has unregistered, because the notification uses it.
 */
#include "TFrameCfgCommutation.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "CCfgCommutation.h"
#include "CCfgDrive.h"
#include "CDriveData.h"
#include "DriveDataTypes.h"
#include "HlpVcl.h"

namespace {

// Motors of type 0 (DC) are not commutated.
constexpr int kMotorWithoutCommutation = eMotorDc;
// Group option that decides, after a motor or feedback change, whether the page applies; 0 means
// it does not.
constexpr int kOptionCommutation = 6;

}  // namespace

TFrameCfgCommutation::TFrameCfgCommutation(QWidget* owner, CCfgDrive* group, CCfgCommutation* item)
  : TFrameCfgItem(owner, item), m_group(group), m_item(item)
{
  setObjectName("FrameCfgCommutation");
  StackPanelCommutation = new QWidget(StackPanelMain);
  StackPanelCommutation->setObjectName("StackPanelCommutation");
  auto* layout = new QVBoxLayout(StackPanelCommutation);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(ScaleToDpi(5));
  Label3 = new QLabel(QStringLiteral("Kommutierungsart"), StackPanelCommutation);
  ComboBoxCommutationType = new QComboBox(StackPanelCommutation);
  ComboBoxCommutationType->setObjectName("ComboBoxCommutationType");
  ComboBoxCommutationType->setMinimumWidth(ScaleToFont(ComboBoxCommutationType, 200));
  Label3->setBuddy(ComboBoxCommutationType);
  layout->addWidget(Label3);
  layout->addWidget(ComboBoxCommutationType, 0, Qt::AlignLeft);
  PlaceControl(StackPanelCommutation, StackPanelMain);

  m_commutationTypes = std::make_unique<TComboVector<int>>(
    ComboBoxCommutationType, [this](const int& type) { OnCommutationTypeChange(type); },
    [](const int& type) { return CCfgCommutation::GetCommutationTypeText(type); });
  m_group->GetDriveData().Register(&TFrameCfgCommutation::OnDriveDataNotify, this);
  UpdateCommutationTypes();
}

TFrameCfgCommutation::~TFrameCfgCommutation()
{
  // Function and context must be the pair given to Register. This comes before the reset, or a
  // notification could reach a page without its list.
  m_group->GetDriveData().Unregister(&TFrameCfgCommutation::OnDriveDataNotify, this);
  m_commutationTypes.reset();
}

void TFrameCfgCommutation::UpdateCommutationTypes()
{
  m_commutationTypes->SetItems(m_group->GetCommutationSources());
}

// Gives 0 if nothing is selected, for example with an empty list.
int TFrameCfgCommutation::SelectedType() const
{
  int type = 0;
  return m_commutationTypes->GetSelected(type) ? type : 0;
}

// With types 1 and 3 allowed and 2 stored, the page shows 1 and stores 1. For a motor without
// commutation it returns early and leaves the stored type alone.
void TFrameCfgCommutation::RefreshContent()
{
  CDriveData& data = m_group->GetDriveData();
  const bool commutated = data.GetMotor().Data.Type != kMotorWithoutCommutation;
  SetPageVisible(this, commutated);
  if (!commutated)
    return;
  UpdateCommutationTypes();
  const int stored = data.GetCommutation();
  m_commutationTypes->Select(stored);
  // A stored type that is no longer allowed shows as the first allowed one: the data takes that
  // one too, so the apply writes what the page shows and never the type the sensors rule out.
  if (!m_commutationTypes->Items().empty() && SelectedType() != stored)
    data.SetCommutation(SelectedType());
  UpdateStackPanelHeight(StackPanelCommutation);
}

void TFrameCfgCommutation::OnCommutationTypeChange(const int&)
{
  m_group->GetDriveData().SetCommutation(SelectedType());
}

// Static because the drive data calls a plain function; the context is the page passed to
// Register.
void TFrameCfgCommutation::OnDriveDataNotify(void* context, eNotify event)
{
  static_cast<TFrameCfgCommutation*>(context)->HandleDriveDataEvent(event);
}

void TFrameCfgCommutation::HandleDriveDataEvent(eNotify event)
{
  if (event != eNotifyMotorChanged && event != eNotifyFeedbackChanged)
    return;
  CDriveData& data = m_group->GetDriveData();
  if (m_group->GetOption(kOptionCommutation) != 0) {
    UpdateCommutationTypes();
    // The rebuilt list may have a different selection, so it is stored again; an empty list stores
    // 0 and hides the page.
    data.SetCommutation(SelectedType());
    SetPageVisible(this, !m_commutationTypes->Items().empty());
  } else {
    data.SetCommutation(0);
    SetPageVisible(this, false);
  }
}
