/*
 * Adds an absolute/relative choice to each of the two set-point rows and passes it along when that
 * row is sent. The constructor restores both choices from the settings and the destructor writes
 * them back, under the same names. Button clicks and the automatic sending share the two send
 * handlers, which tell them apart by IsSequenceRunning.
 */
#include "TFrameCockpitPP.h"

#include <QComboBox>
#include <QHBoxLayout>

#include <exception>

#include "CockpitSizes.h"
#include "Settings.h"
#include "TNumberBox.h"

namespace {

// The section is empty: the choices lie directly below the product's key.
const std::string kSection;

// A setting that cannot be read must not keep the page from opening, so an exception ends in
// tvAbsolute, as the default does.
int ReadChoice(const char* name)
{
  try {
    return hlp::settings::ReadInteger(kSection, name, tvAbsolute);
  } catch (const std::exception&) {
    return tvAbsolute;
  }
}

}  // namespace

TFrameCockpitPP::TFrameCockpitPP(QWidget* owner, const SOperatingMode& mode, CCockpit* model, IVX* controller)
  : TFrameCockpit(owner, mode, model, controller)
{
  // Builds one row's box and its binding; both are passed by reference so that one lambda fills
  // either pair of members.
  auto makeChoice = [&](QHBoxLayout* row, QComboBox*& combo, std::unique_ptr<TComboVector<eTargetValueType>>& binding,
                        const char* name) {
    combo = new QComboBox(StackPanelTargetValues);
    combo->setObjectName(QString::fromLatin1(name));
    // At its least the box still shows its widest choice whole, in any font.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->insertWidget(2, combo);
    binding = std::make_unique<TComboVector<eTargetValueType>>(combo, nullptr, &GetTargetValueTypeText);
    binding->SetItemsFromKeys(TargetValueTypeTexts());
    binding->SelectFirst();
    // A stored number that is no choice leaves "absolut".
    binding->Select(static_cast<eTargetValueType>(ReadChoice(name)));
  };
  makeChoice(RowVal1, ComboBoxVal1, ComboVal1, "ComboBoxVal1");
  makeChoice(RowVal2, ComboBoxVal2, ComboVal2, "ComboBoxVal2");
}

// The combo boxes are child widgets, which QWidget's destructor deletes only after this body and
// the bindings are gone, so the selection can still be read here.
TFrameCockpitPP::~TFrameCockpitPP()
{
  eTargetValueType value = tvAbsolute;
  if (ComboVal1->GetSelected(value))
    hlp::settings::WriteInteger(kSection, "ComboBoxVal1", value);
  if (ComboVal2->GetSelected(value))
    hlp::settings::WriteInteger(kSection, "ComboBoxVal2", value);
}

void TFrameCockpitPP::ButtonVal1Click()
{
  eTargetValueType type = tvAbsolute;
  ComboVal1->GetSelected(type);
  // A click by hand asks for an immediate move; while the automatic sending runs, the flag is
  // false.
  SendTargetValue(NumberBoxVal1, NumberBoxVal1->Text(), type == tvAbsolute, !IsSequenceRunning());
}

void TFrameCockpitPP::ButtonVal2Click()
{
  eTargetValueType type = tvAbsolute;
  ComboVal2->GetSelected(type);
  SendTargetValue(NumberBoxVal2, NumberBoxVal2->Text(), type == tvAbsolute, !IsSequenceRunning());
}

void TFrameCockpitPP::OnInputEnabled(bool enabled)
{
  ComboBoxVal1->setEnabled(enabled);
  ComboBoxVal2->setEnabled(enabled);
}
