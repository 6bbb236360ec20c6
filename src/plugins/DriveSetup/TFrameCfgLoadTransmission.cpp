/*
 * Edits the load transmission as a type and a ratio of two whole numbers. User input goes straight
 * to the item's setters, and RefreshContent reads the transmission back and fits captions, unit
 * and ranges to it. The header switch has no value of its own: it is on exactly when the type is
 * not eLoadTransmissionNone, so switching means changing the type.
 */
#include "TFrameCfgLoadTransmission.h"

#include <QCheckBox>
#include <QLabel>

#include <cstdint>

#include "CCfgLoad.h"
#include "CCfgSystem.h"
#include "CNumberInputHandler.h"
#include "ISys.h"
#include "IVX.h"
#include "TNumberBox.h"

namespace {

constexpr int kTextType = 15600;
constexpr int kTextShaftRevolutions = 15601;
constexpr int kTextLoadRevolutions = 15602;
constexpr int kTextFeed = 15603;
constexpr int kTextMicrometre = 1605;
// Held in 64 bits because 4294967295 does not fit a signed 32-bit integer; the input callbacks
// cast back to uint32_t for the item.
constexpr int64_t kMaxRatio = UINT32_MAX;

}  // namespace

TFrameCfgLoadTransmission::TFrameCfgLoadTransmission(QWidget* owner, CCfgSystem* group, CCfgLoadTransmission* item)
  : TFrameCfgPage(owner, item, &group->GetSysData()), m_group(group), m_item(item)
{
  setObjectName("FrameCfgLoadTransmission");
  ComboBoxType = NewCombo("ComboBoxType");
  AddRow("StackPanelType", Q(LoadText(kTextType)), ComboBoxType);
  NumberBoxNumerator = NewNumberBox("NumberBoxNumerator");
  AddRow("StackPanelNumerator", Q(LoadText(kTextShaftRevolutions)), NumberBoxNumerator);
  NumberBoxDenominator = NewNumberBox("NumberBoxDenominator");
  LabelDenominatorUnit = NewUnit("LabelDenominatorUnit");
  // The caption stays empty here because it depends on the type; RefreshContent fills it.
  QWidget* row = AddRow("StackPanelDenominator", QString(), NumberBoxDenominator, LabelDenominatorUnit);
  LabelDenominatorCaption = CaptionOf(row);

  m_types = std::make_unique<TComboVector<int>>(
    ComboBoxType, [this](const int& type) { m_item->SetType(type); },
    [](const int& type) { return CCfgLoadTransmission::GetTypeText(type); });
  m_numerator = IntegerInput(NumberBoxNumerator, [this](int64_t v) { m_item->SetRatioNumerator(uint32_t(v)); });
  m_denominator = IntegerInput(NumberBoxDenominator, [this](int64_t v) { m_item->SetRatioDenominator(uint32_t(v)); });
  UpdateTabOrder();
}

TFrameCfgLoadTransmission::~TFrameCfgLoadTransmission() = default;

void TFrameCfgLoadTransmission::RefreshContent()
{
  const SLoadTransmission transmission = m_item->GetLoadTransmission();
  ToggleSwitch1->setChecked(transmission.Type != eLoadTransmissionNone);
  m_types->SetItems(CCfgLoadTransmission::GetTypes());
  m_types->Select(transmission.Type);
  // For the linear type the denominator is a feed in micrometres; for the others it counts load
  // revolutions and has no unit.
  const bool linear = transmission.Type == eLoadTransmissionLinear;
  LabelDenominatorCaption->setText(Q(LoadText(linear ? kTextFeed : kTextLoadRevolutions)));
  LabelDenominatorUnit->setText(linear ? Q(LoadText(kTextMicrometre)) : QString());
  const auto [numMin, numMax] = ParameterRange(m_group->GetParameterInfo(eParam20), 1, kMaxRatio);
  m_numerator->SetIntegerRange(transmission.Numerator, numMin, numMax);
  const auto [denMin, denMax] = ParameterRange(m_group->GetParameterInfo(eParam21), 1, kMaxRatio);
  m_denominator->SetIntegerRange(transmission.Denominator, denMin, denMax);
}

void TFrameCfgLoadTransmission::OnSwitch(bool on)
{
  // SetPageVisible calls OnSwitch(false) on a page it hides, even if the transmission is already
  // off. Without this check the defaults would be written again.
  if (on == (m_item->GetLoadTransmission().Type != eLoadTransmissionNone))
    return;
  if (!on) {
    m_item->SetDefaults();
    return;
  }
  // Switching on takes the type selected in the list, or the first available one if nothing is
  // selected, so GetTypes must not be empty.
  int type = 0;
  m_item->SetType(m_types->GetSelected(type) ? type : CCfgLoadTransmission::GetTypes().front());
}
