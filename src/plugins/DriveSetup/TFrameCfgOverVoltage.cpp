/*
 * Lets the user type the over-voltage threshold in volts or have the item work out a recommended
 * one. RefreshContent converts the drive's limits to volts and loads them into the number input
 * with the current threshold. A typed value goes to the item inside Store and renews the hint; the
 * button writes through the item too, then refreshes the whole page.
 */
#include "TFrameCfgOverVoltage.h"

#include <QLabel>
#include <QPushButton>

#include "CCfgOverVoltageProtection.h"
#include "CCfgSystem.h"
#include "CNumberInputHandler.h"
#include "CParameter.h"
#include "HandlerGuard.h"
#include "ISys.h"

namespace {

constexpr int kTextThreshold = 15621;
constexpr int kTextVolt = 1612;
constexpr int kDecimals = CCfgOverVoltageProtection::kShownDecimals;

}  // namespace

TFrameCfgOverVoltage::TFrameCfgOverVoltage(QWidget* owner, CCfgSystem* group, CCfgOverVoltageProtection* item)
  : TFrameCfgPage(owner, item, &group->GetSysData()), m_group(group), m_item(item)
{
  setObjectName("FrameCfgOverVoltage");
  NumberBoxThreshold = NewNumberBox("NumberBoxThreshold");
  auto* volt = NewUnit("LabelThresholdUnit");
  volt->setText(Q(LoadText(kTextVolt)));
  QWidget* row = AddRow("StackPanelThreshold", Q(LoadText(kTextThreshold)), NumberBoxThreshold, volt);
  LabelHint = AddInfo("LabelHint", row);
  ButtonRecommended = AddButton("ButtonRecommended", QStringLiteral("Empfohlenen Wert einstellen"));
  LabelNoSupply = AddInfo("LabelNoSupply");

  m_threshold = DecimalInput(NumberBoxThreshold, kDecimals, [this](double volts) {
    m_item->SetThreshold(volts);
    ShowInfo(LabelHint, m_item->GetHintText());
  });
  connect(ButtonRecommended, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonRecommendedClick(); }); });
  UpdateTabOrder();
}

TFrameCfgOverVoltage::~TFrameCfgOverVoltage() = default;

void TFrameCfgOverVoltage::RefreshContent()
{
  const SDriveParameterInfo limits = m_item->GetThresholdLimits();
  const double resolution = CCfgOverVoltageProtection::GetResolution();
  const double threshold = m_item->GetShownThreshold();
  // The limits are whole steps of the resolution: at 0.1 V per step, a Maximum of 560 would give
  // 56.0 V. The range is replaced before the value is set, so the value meets the new limits and
  // not the old ones.
  m_threshold->SetParameter(
    CParameter(threshold, double(limits.Minimum) * resolution, double(limits.Maximum) * resolution, kDecimals));
  m_threshold->SetValueDouble(threshold);
  ShowInfo(LabelHint, m_item->GetHintText());
}

void TFrameCfgOverVoltage::ButtonRecommendedClick()
{
  // The measurement blocks for its readings; nothing else runs meanwhile.
  const bool measured = m_item->SetDefaultThreshold();
  // A successful measurement empties and so hides the line. After a failure it stays until the
  // next press, since RefreshContent does not touch it.
  ShowInfo(LabelNoSupply, measured ? std::string() : "Motorversorgungsspannung konnte nicht ausgelesen werden!");
  // Runs after success and failure alike, so the box and hint show what the item now holds.
  Refresh();
}
