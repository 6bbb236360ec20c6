/*
 * Fills the current-limit and velocity-limit pages from the Limits group and writes entered values
 * back through their items. Both pages work alike: the constructor builds the rows and the number
 * input, and RefreshContent stores a default while the limit is still 0, then sets the permitted
 * range and the remarks. An accepted entry runs the input's callback inside Store, which holds
 * back the page's reload, so the callback renews the dependent remarks itself.
 */
#include "TFrameCfgMaxCurrent.h"

#include <QLabel>

#include <algorithm>
#include <climits>

#include "CCfgLimits.h"
#include "CCfgMaxCurrent.h"
#include "CLimitsData.h"
#include "CNumberInputHandler.h"
#include "ISys.h"
#include "IVX.h"

namespace {

constexpr int kTextCurrent = 15622;
// The drive's torque limit counts tenths of a percent of the rated current.
constexpr int64_t kPerMillePerPercent = 10;

}  // namespace

TFrameCfgMaxCurrent::TFrameCfgMaxCurrent(QWidget* owner, CCfgLimits* group, CCfgMaxCurrent* item)
  : TFrameCfgPage(owner, item, &group->GetLimitsData()), m_group(group), m_item(item)
{
  setObjectName("FrameCfgMaxCurrent");
  NumberBoxCurrent = NewNumberBox("NumberBoxCurrent");
  auto* percent = NewUnit("LabelCurrentUnit");
  percent->setText(QStringLiteral("%"));
  QWidget* row = AddRow("StackPanelCurrent", Q(LoadText(kTextCurrent)), NumberBoxCurrent, percent);
  LabelValueInfo = AddInfo("LabelValueInfo", row);
  LabelGearInfo = AddInfo("LabelGearInfo", row);
  m_current = IntegerInput(NumberBoxCurrent, [this](int64_t v) {
    m_item->SetMaxCurrent(int(v));
    ShowInfos();
  });
  UpdateTabOrder();
}

TFrameCfgMaxCurrent::~TFrameCfgMaxCurrent() = default;

void TFrameCfgMaxCurrent::RefreshContent()
{
  // The default goes in before the range and remarks are set, so they already show it; Store keeps
  // the resulting notification from starting a second refresh.
  if (m_group->GetLimitsData().GetMaxCurrent() == 0)
    Store([this] { m_item->SetDefaultMaxCurrent(); });
  // Drive limits of 0 to 5000 tenths become 1 to 500 %: 0 / 10 is raised to 1, and 5000 / 10 is
  // 500. The INT_MAX ceiling keeps the callback's cast to int in range.
  const auto [low, high] = ParameterRange(m_group->GetParameterInfo(eParamTorqueLimit), 0, INT_MAX);
  // 0 stands for "not set": an entered limit starts at 1 %.
  m_current->SetIntegerRange(m_group->GetLimitsData().GetMaxCurrent(), std::max<int64_t>(1, low / kPerMillePerPercent),
                             std::max<int64_t>(1, high / kPerMillePerPercent));
  ShowInfos();
}

void TFrameCfgMaxCurrent::ShowInfos()
{
  ShowInfo(LabelValueInfo, m_item->GetValueInfoText());
  ShowInfo(LabelGearInfo, m_item->GetGearInfoText());
}

TFrameCfgMaxVelocity::TFrameCfgMaxVelocity(QWidget* owner, CCfgLimits* group, CCfgMaxVelocity* item)
  : TFrameCfgPage(owner, item, &group->GetLimitsData()), m_group(group), m_item(item)
{
  setObjectName("FrameCfgMaxVelocity");
  NumberBoxVelocity = NewNumberBox("NumberBoxVelocity");
  LabelVelocityUnit = NewUnit("LabelVelocityUnit");
  QWidget* row = AddRow("StackPanelVelocity", QString(), NumberBoxVelocity, LabelVelocityUnit);
  LabelVelocityCaption = CaptionOf(row);
  LabelMotorInfo = AddInfo("LabelMotorInfo", row);
  LabelGearInfo = AddInfo("LabelGearInfo", row);
  // Only the gear remark is renewed here; the speed-limit remark and the range wait for
  // RefreshContent.
  m_velocity = IntegerInput(NumberBoxVelocity, [this](int64_t v) {
    m_item->SetMaxVelocity(int(v));
    ShowInfo(LabelGearInfo, m_item->GetGearInfoText());
  });
  UpdateTabOrder();
}

TFrameCfgMaxVelocity::~TFrameCfgMaxVelocity() = default;

void TFrameCfgMaxVelocity::RefreshContent()
{
  if (m_group->GetLimitsData().GetMaxVelocity() == 0)
    Store([this] { m_item->SetDefaultMaxVelocity(); });
  LabelVelocityCaption->setText(Q(m_item->GetVelocityCaption()));
  LabelVelocityUnit->setText(Q(m_item->GetVelocityUnitText()));
  // The range starts at 1 because 0 means not set. A parameter range of 0 to 6000 gives 1 to 6000
  // here; a speed bound of 3000 then lowers the top to 3000.
  auto [low, high] = ParameterRange(m_group->GetParameterInfo(eParamMaxMotorSpeed), 1, INT_MAX);
  // Faster than the motor can turn or the drive takes is refused where it is typed, and the page
  // says why.
  if (int bound = 0; m_item->GetSpeedLimit(bound) != CCfgMaxVelocity::eSpeedBound::None)
    high = std::clamp<int64_t>(bound, low, high);
  m_velocity->SetIntegerRange(m_group->GetLimitsData().GetMaxVelocity(), low, high);
  ShowInfo(LabelMotorInfo, m_item->GetSpeedLimitInfoText());
  ShowInfo(LabelGearInfo, m_item->GetGearInfoText());
}
