/*
 * Edits the lower and upper position limits so that each bounds the other. Both number inputs
 * write through the item and then call ShowRanges, which derives the two ranges again from the
 * stored limits and the drive's parameters. The page's switch stores either the limits on offer or
 * 0 for both, and RefreshContent sets the switch and boxes from the item.
 */
#include "TFrameCfgPosLimits.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>
#include <climits>

#include "CCfgLimits.h"
#include "CCfgPosLimits.h"
#include "CLimitsData.h"
#include "CNumberInputHandler.h"
#include "HlpVcl.h"
#include "ISys.h"
#include "IVX.h"

namespace {

constexpr int kTextLower = 15623;
constexpr int kTextUpper = 15624;

}  // namespace

TFrameCfgPosLimits::TFrameCfgPosLimits(QWidget* owner, CCfgLimits* group, CCfgPosLimits* item)
  : TFrameCfgPage(owner, item, &group->GetLimitsData()), m_group(group), m_item(item)
{
  setObjectName("FrameCfgPosLimits");
  NumberBoxMin = NewNumberBox("NumberBoxMin");
  LabelMinUnit = NewUnit("LabelMinUnit");
  AddRow("StackPanelMin", Q(LoadText(kTextLower)), NumberBoxMin, LabelMinUnit);
  NumberBoxMax = NewNumberBox("NumberBoxMax");
  LabelMaxUnit = NewUnit("LabelMaxUnit");
  AddRow("StackPanelMax", Q(LoadText(kTextUpper)), NumberBoxMax, LabelMaxUnit);
  CheckBoxSpeedMode =
    AddCheckBox("CheckBoxSpeedMode", QStringLiteral("Im Geschwindigkeits- und Momentenbetrieb berücksichtigen"));
  CheckBoxHomingMode = AddCheckBox("CheckBoxHomingMode", QStringLiteral("Im Homing-Betrieb berücksichtigen"));

  // Each limit stays on its side of the other, so the drive never gets a lower above the upper.
  m_min = IntegerInput(NumberBoxMin, [this](int64_t v) {
    m_item->SetMinPosition(int(v));
    // The new lower limit is also the floor of the upper box, so both ranges are renewed, not just
    // this one.
    ShowRanges();
  });
  m_max = IntegerInput(NumberBoxMax, [this](int64_t v) {
    m_item->SetMaxPosition(int(v));
    ShowRanges();
  });
  connect(CheckBoxSpeedMode, &QCheckBox::clicked, this, [this](bool on) { m_item->SetLimitsInSpeedMode(on); });
  connect(CheckBoxHomingMode, &QCheckBox::clicked, this, [this](bool on) { m_item->SetLimitsInHomingMode(on); });
  UpdateTabOrder();
}

TFrameCfgPosLimits::~TFrameCfgPosLimits() = default;

void TFrameCfgPosLimits::RefreshContent()
{
  ToggleSwitch1->setChecked(m_item->HasLimits());
  const QString unit = Q(m_item->GetPositionUnitText());
  LabelMinUnit->setText(unit);
  LabelMaxUnit->setText(unit);
  ShowRanges();
  SetCheckedSilent(CheckBoxSpeedMode, m_item->GetLimitsInSpeedMode());
  SetCheckedSilent(CheckBoxHomingMode, m_item->GetLimitsInHomingMode());
}

// With a drive range of -1000 to 1000 for both, a lower limit of -200 and an upper of 500, the
// lower box takes -1000 to 500 and the upper box -200 to 1000.
void TFrameCfgPosLimits::ShowRanges()
{
  const int lower = m_item->GetMinPosition();
  const int upper = m_item->GetMaxPosition();
  const auto [minLow, minHigh] = ParameterRange(m_group->GetParameterInfo(eParamSoftLimitMin), INT_MIN, INT_MAX);
  const auto [maxLow, maxHigh] = ParameterRange(m_group->GetParameterInfo(eParamSoftLimitMax), INT_MIN, INT_MAX);
  // The outer max keeps the range from turning over: with an upper limit of -2000 and a drive
  // minimum of -1000, it shrinks to -1000 alone.
  m_min->SetIntegerRange(lower, minLow, std::max(minLow, std::min<int64_t>(minHigh, upper)));
  // The mirror case: a lower limit of 2000 against a drive maximum of 1000 leaves 1000 alone.
  m_max->SetIntegerRange(upper, std::min(maxHigh, std::max<int64_t>(maxLow, lower)), maxHigh);
}

void TFrameCfgPosLimits::OnSwitch(bool on)
{
  // Stops a switch set to the state the item already has, as RefreshContent does, from storing the
  // limits again.
  if (on == m_item->HasLimits())
    return;
  // Switched on, the limits offered so far are stored; off, none.
  const int lower = on ? m_item->GetMinPosition() : 0;
  const int upper = on ? m_item->GetMaxPosition() : 0;
  // Both values were read before this first write, so storing the lower limit cannot influence
  // which upper limit is taken.
  m_item->SetMinPosition(lower);
  m_item->SetMaxPosition(upper);
}
