/*
 * Edits how the drive finds its zero position: type and method of homing, offset, search
 * velocities and, for the stop types, torque limit and detection delay. The type chosen decides
 * which methods are listed, and ShowMethods keeps their rows in m_methods, where the other methods
 * look up the row for a number. RefreshContent loads the page from the limits data and may correct
 * the stored method; the list and number handlers write back through m_item. Writes run inside
 * Store, which keeps the page from reloading, so whatever else depends on a value is renewed by
 * hand. The button starts homing with the method selected.
 */
#include "TFrameCfgHoming.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "CCfgLimits.h"
#include "CLimitsData.h"
#include "CNumberInputHandler.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "HomingDialog.h"
#include "ISys.h"
#include "TNumberBox.h"

namespace {

constexpr int kTextHomingOn = 2629;
constexpr int kListWidth = 320;
// The drive keeps the homing torque in thousandths of the rated current, at most 6000.
constexpr double kMaxHomingTorqueDrive = 6000.0;
constexpr int64_t kMaxDelay = 65535;

// Only these two types use the torque limit and the delay, so they alone show that section.
bool IsStopType(int type)
{
  return type == eHomingStop || type == eHomingStopIndex;
}

// The number boxes deliver 64 bits while the item takes 32. A value of 3000000000 becomes
// 2147483647 instead of wrapping to a negative number.
int32_t Clamp32(int64_t value)
{
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

TFrameCfgHoming::TFrameCfgHoming(QWidget* owner, CCfgLimits* group, CCfgHoming* item)
  : TFrameCfgPage(owner, item, &group->GetLimitsData()), m_group(group), m_item(item)
{
  setObjectName("FrameCfgHoming");
  BuildForm();
  m_types = std::make_unique<TComboVector<int>>(ComboBoxType, [this](const int& type) { OnTypeChange(type); },
                                                [this](const int& type) { return m_item->GetTypeText(type); });
  m_methodList = std::make_unique<TComboVector<int>>(
    ComboBoxMethod, [this](const int& method) { OnMethodChange(method); }, [this](const int& method) {
      // Finds the text by the number in m_methods, so the rows must be in place before the list
      // gets its numbers. A number without a row is shown as its digits.
      for (const SHomingMethod& row : m_methods)
        if (row.Method == method)
          return CCfgHoming::GetMethodText(row);
      return std::to_string(method);
    });
  m_offsetInput = std::make_unique<CNumberInputHandler>(NumberBoxOffset);
  // The offset may lie on either side of zero, so it gets the full signed range, unlike the inputs
  // below, which start at 1.
  m_offsetInput->SetIntegerRange(0, INT32_MIN, INT32_MAX);
  m_offsetInput->OnApply = [this] { Store([&] { m_item->SetOffset(Clamp32(m_offsetInput->GetValueInt64())); }); };
  // 0 stands for "not set" in the working copy: the drive's default. Entered values start at 1.
  m_switchVelocityInput = std::make_unique<CNumberInputHandler>(NumberBoxSwitchVelocity);
  m_switchVelocityInput->SetIntegerRange(1, 1, INT32_MAX);
  m_switchVelocityInput->OnApply = [this] {
    Store([&] { m_item->SetSwitchSeekVelocity(Clamp32(m_switchVelocityInput->GetValueInt64())); });
  };
  m_targetVelocityInput = std::make_unique<CNumberInputHandler>(NumberBoxTargetVelocity);
  m_targetVelocityInput->SetIntegerRange(1, 1, INT32_MAX);
  m_targetVelocityInput->OnApply = [this] {
    Store([&] { m_item->SetTargetSeekVelocity(Clamp32(m_targetVelocityInput->GetValueInt64())); });
  };
  m_torqueInput = std::make_unique<CNumberInputHandler>(NumberBoxTorque);
  // A placeholder range. The real upper limit depends on the torque scale and is set by ShowValues
  // on every refresh.
  m_torqueInput->SetIntegerRange(1, 1, 1);
  m_torqueInput->OnApply = [this] {
    Store([&] { m_item->SetTorqueLimit(Clamp32(m_torqueInput->GetValueInt64())); });
    // The info text is renewed here because Store holds back the reload that would otherwise do
    // it. An empty text hides the label, so it takes no room.
    LabelTorqueInfo->setText(QString::fromStdString(m_item->GetTorqueInfoText()));
    LabelTorqueInfo->setVisible(!LabelTorqueInfo->text().isEmpty());
  };
  m_delayInput = std::make_unique<CNumberInputHandler>(NumberBoxDelay);
  m_delayInput->SetIntegerRange(1, 1, kMaxDelay);
  m_delayInput->OnApply = [this] { Store([&] { m_item->SetBlockDetectionDelay(Clamp32(m_delayInput->GetValueInt64())); }); };
  connect(ButtonHoming, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonHomingClick(); }); });
  UpdateTabOrder();
}

TFrameCfgHoming::~TFrameCfgHoming()
{
  // The handlers go before their boxes.
  m_delayInput.reset();
  m_torqueInput.reset();
  m_targetVelocityInput.reset();
  m_switchVelocityInput.reset();
  m_offsetInput.reset();
  m_methodList.reset();
  m_types.reset();
}

void TFrameCfgHoming::BuildForm()
{
  ComboBoxType = NewCombo("ComboBoxType");
  ComboBoxType->setMinimumWidth(ScaleToFont(ComboBoxType, kListWidth));
  AddRow("StackPanelType", Q(LoadText(kTextHomingOn)), ComboBoxType);
  ComboBoxMethod = NewCombo("ComboBoxMethod");
  ComboBoxMethod->setMinimumWidth(ScaleToFont(ComboBoxMethod, kListWidth));
  AddRow("StackPanelMethod", QStringLiteral("Methode"), ComboBoxMethod);
  NumberBoxOffset = NewNumberBox("NumberBoxOffset");
  // The unit labels start out empty; ShowValues fills them on each refresh, as the units come from
  // the item.
  LabelOffsetUnit = new QLabel;
  AddRow("StackPanelOffset", QStringLiteral("Nullpunktverschiebung"), NumberBoxOffset, LabelOffsetUnit);
  NumberBoxSwitchVelocity = NewNumberBox("NumberBoxSwitchVelocity");
  LabelSwitchVelocityUnit = new QLabel;
  StackPanelSwitchVelocity = AddRow("StackPanelSwitchVelocity", QStringLiteral("Suchgeschwindigkeit Schalter"),
                                    NumberBoxSwitchVelocity, LabelSwitchVelocityUnit);
  NumberBoxTargetVelocity = NewNumberBox("NumberBoxTargetVelocity");
  LabelTargetVelocityUnit = new QLabel;
  StackPanelTargetVelocity = AddRow("StackPanelTargetVelocity", QStringLiteral("Suchgeschwindigkeit Nullpunkt"),
                                    NumberBoxTargetVelocity, LabelTargetVelocityUnit);

  // The torque and delay rows are placed in this section, so UpdateVisibility hides or shows them
  // together by one call.
  StackPanelStop = AddSection("StackPanelStop");
  NumberBoxTorque = NewNumberBox("NumberBoxTorque");
  LabelTorqueUnit = new QLabel;
  LabelTorqueCaption =
    CaptionOf(AddRow("StackPanelTorque", QString(), NumberBoxTorque, LabelTorqueUnit, StackPanelStop));
  LabelTorqueInfo = new QLabel(StackPanelStop);
  LabelTorqueInfo->setObjectName("LabelTorqueInfo");
  LabelTorqueInfo->setWordWrap(true);
  PlaceControl(LabelTorqueInfo, StackPanelStop);
  NumberBoxDelay = NewNumberBox("NumberBoxDelay");
  AddRow("StackPanelDelay", QStringLiteral("Verzögerung Blockerkennung"), NumberBoxDelay,
         new QLabel(QStringLiteral("ms")), StackPanelStop);

  ButtonHoming = AddButton("ButtonHoming", QStringLiteral("Homing durchführen"));
}

int TFrameCfgHoming::GetSelectedMethod() const
{
  // 0 stands for no selection, and the callers rely on that to leave the record alone or to start
  // nothing.
  int method = 0;
  return m_methodList->GetSelected(method) ? method : 0;
}

void TFrameCfgHoming::RefreshContent()
{
  // The getters below put the drive's defaults into the working copy: no reload meanwhile.
  Store([this] {
    // Read before anything is written, as it is compared further down with the method the page
    // ends up showing.
    const int stored = m_group->GetLimitsData().GetHoming().Method;
    m_types->SetItems(m_item->GetTypes());
    int type = CCfgHoming::GetHomingType(stored);
    // A type that is not on offer gives way to the first one that is, or to eHomingNone if the
    // list is empty. The rest of the refresh uses this replacement.
    if (!m_types->Select(type)) {
      type = m_types->Items().empty() ? eHomingNone : m_types->Items().front();
      m_types->Select(type);
    }
    ShowMethods(type, stored);
    // A method the drive or its switches do not offer is replaced by the one the page shows,
    // so that the drive gets what the user sees.
    const int shown = GetSelectedMethod();
    // If nothing is selected, shown is 0 and the stored method stays as it is. If the page shows 1
    // while 5 is stored, the row of method 1 is written.
    if (shown != 0 && shown != stored)
      for (const SHomingMethod& row : m_methods)
        if (row.Method == shown)
          m_item->SetMethod(row);
    // Comes after the method is settled, since the getters it calls may write defaults into the
    // same working copy.
    ShowValues();
    UpdateVisibility(type);
  });
}

void TFrameCfgHoming::ShowMethods(int type, int method)
{
  // Filled before SetItems, because the list's text function looks up each number in these rows.
  m_methods = m_item->GetMethods(type);
  std::vector<int> numbers;
  for (const SHomingMethod& row : m_methods)
    numbers.push_back(row.Method);
  m_methodList->SetItems(numbers);
  m_methodList->Select(method);
  // Without any method there is nothing to run, so the button is disabled.
  ButtonHoming->setEnabled(!numbers.empty());
}

void TFrameCfgHoming::ShowValues()
{
  const QString position = QString::fromStdString(m_item->GetPositionUnitText());
  const QString velocity = QString::fromStdString(m_item->GetVelocityUnitText());
  LabelOffsetUnit->setText(position);
  LabelSwitchVelocityUnit->setText(velocity);
  LabelTargetVelocityUnit->setText(velocity);
  m_offsetInput->SetValueInt64(m_item->GetOffset());
  m_switchVelocityInput->SetValueInt64(m_item->GetSwitchSeekVelocity());
  m_targetVelocityInput->SetValueInt64(m_item->GetTargetSeekVelocity());
  LabelTorqueCaption->setText(QString::fromStdString(m_item->GetTorqueLimitCaption()));
  LabelTorqueUnit->setText(QString::fromStdString(m_item->GetTorqueUnitText()));
  const double scale = m_item->GetTorqueScale();
  // Converts the drive's limit into the displayed unit, rounded down so that the box does not
  // exceed it: a scale of 0.5 gives 3000. A scale that is zero, negative or not finite gives 1.
  const double top = std::isfinite(scale) && scale > 0.0 ? std::floor(kMaxHomingTorqueDrive * scale) : 1.0;
  // The cap is applied while the value is still a double, because converting one that is too large
  // for the integer type is undefined. A very small scale, such as 0.0001, rounds down to 0 and is
  // raised to 1, which keeps the range from being empty.
  const int64_t maxTorque = std::clamp<int64_t>(static_cast<int64_t>(std::min(top, 2147483647.0)), 1, INT32_MAX);
  m_torqueInput->SetIntegerRange(m_item->GetTorqueLimit(), 1, maxTorque);
  m_delayInput->SetValueInt64(m_item->GetBlockDetectionDelay());
  LabelTorqueInfo->setText(QString::fromStdString(m_item->GetTorqueInfoText()));
  LabelTorqueInfo->setVisible(!LabelTorqueInfo->text().isEmpty());
}

void TFrameCfgHoming::UpdateVisibility(int type)
{
  StackPanelSwitchVelocity->setVisible(CCfgHoming::UsesSwitchSeekVelocity(type));
  StackPanelTargetVelocity->setVisible(CCfgHoming::UsesTargetSeekVelocity(type));
  StackPanelStop->setVisible(IsStopType(type));
}

void TFrameCfgHoming::OnTypeChange(const int& type)
{
  Store([&] {
    // The old method belongs to another type, so 0 is passed and the first method of the new list
    // is selected next.
    ShowMethods(type, 0);
    m_methodList->SelectFirst();
    const int method = GetSelectedMethod();
    // Writes the row of the selected method into the working copy. If the type has no methods
    // there is no row to match, and the stored method stays.
    for (const SHomingMethod& row : m_methods)
      if (row.Method == method)
        m_item->SetMethod(row);
    // Needed here because no reload follows to adapt the rows to the new type.
    UpdateVisibility(type);
  });
}

void TFrameCfgHoming::OnMethodChange(const int& method)
{
  // Store matters for the loop as well: a reload during SetMethod would replace m_methods while it
  // is being walked.
  Store([&] {
    for (const SHomingMethod& row : m_methods)
      if (row.Method == method)
        m_item->SetMethod(row);
  });
}

void TFrameCfgHoming::ButtonHomingClick()
{
  // The button is enabled as soon as the list has entries, even if none is selected, so that case
  // is caught here.
  const int method = GetSelectedMethod();
  if (method == 0)
    return;
  RunHomingDialog(this, m_group, method, ButtonHoming->text());
}
