/*
 * Fills three combo boxes from the item and the group's system data and keeps both sides in step.
 * A choice by the user goes through the TComboVector callback into the item; RefreshContent goes
 * the other way and selects what the system data holds. Its order matters: the reference is
 * settled before the selectable units are asked for, and the increment texts come last, from the
 * units then in force.
 */
#include "TFrameCfgUnits.h"

#include <QLabel>

#include <vector>

#include "CCfgSystem.h"
#include "CCfgUnits.h"
#include "ISys.h"

namespace {

constexpr int kTextReference = 15613;
constexpr int kTextPositionUnit = 15614;
constexpr int kTextVelocityUnit = 15615;
constexpr int kTextPositionIncrements = 15616;
constexpr int kTextVelocityIncrements = 15617;

// A count of zero or less gives an empty text instead of a formatted line.
std::string IncrementsText(int textId, int increments)
{
  return increments > 0 ? LoadTextFmt1(textId, increments) : std::string();
}

}  // namespace

TFrameCfgUnits::TFrameCfgUnits(QWidget* owner, CCfgSystem* group, CCfgUnits* item)
  : TFrameCfgPage(owner, item, &group->GetSysData()), m_group(group), m_item(item)
{
  setObjectName("FrameCfgUnits");
  ComboBoxReference = NewCombo("ComboBoxReference");
  AddRow("StackPanelReference", Q(LoadText(kTextReference)), ComboBoxReference);
  ComboBoxPositionUnit = NewCombo("ComboBoxPositionUnit");
  QWidget* position = AddRow("StackPanelPositionUnit", Q(LoadText(kTextPositionUnit)), ComboBoxPositionUnit);
  LabelPositionIncrements = AddInfo("LabelPositionIncrements", position);
  ComboBoxVelocityUnit = NewCombo("ComboBoxVelocityUnit");
  QWidget* velocity = AddRow("StackPanelVelocityUnit", Q(LoadText(kTextVelocityUnit)), ComboBoxVelocityUnit);
  LabelVelocityIncrements = AddInfo("LabelVelocityIncrements", velocity);

  const auto unitText = [](const int& unit) { return CCfgUnits::GetUnitText(unit); };
  m_references = std::make_unique<TComboVector<int>>(
    ComboBoxReference, [this](const int& reference) { m_item->SetUnitRef(reference); },
    [](const int& reference) { return CCfgUnits::GetUnitRefText(reference); });
  m_positionUnits = std::make_unique<TComboVector<int>>(
    ComboBoxPositionUnit, [this](const int& unit) { m_item->SetPositionUnit(unit); }, unitText);
  m_velocityUnits = std::make_unique<TComboVector<int>>(
    ComboBoxVelocityUnit, [this](const int& unit) { m_item->SetVelocityUnit(unit); }, unitText);
  UpdateTabOrder();
}

TFrameCfgUnits::~TFrameCfgUnits() = default;

void TFrameCfgUnits::RefreshContent()
{
  // The list's entries are formatted by the static GetUnitRefText, so this runs before SetItems
  // fills the list.
  m_item->UpdateUnitRefTexts();
  // Each choice the mechanics no longer offer takes the first offered, before the next list is
  // made from it.
  Store([this] {
    m_references->SetItems(m_item->GetUnitRefs());
    if (!m_references->Select(m_group->GetSysData().GetUnits().Reference)) {
      m_item->SetUnitRef(m_references->Items().front());
      m_references->SelectFirst();
    }
    std::vector<int> positions;
    std::vector<int> velocities;
    m_item->GetSelectableUnits(positions, velocities);
    m_positionUnits->SetItems(positions);
    // Select fails when the stored unit is not among those offered; the first one is then written
    // to the item and selected. With an empty list there is no first one, and the stored unit
    // stays as it is.
    if (!m_positionUnits->Select(m_group->GetSysData().GetUnits().PositionUnit) && !positions.empty()) {
      m_item->SetPositionUnit(positions.front());
      m_positionUnits->SelectFirst();
    }
    m_velocityUnits->SetItems(velocities);
    if (!m_velocityUnits->Select(m_group->GetSysData().GetUnits().VelocityUnit) && !velocities.empty()) {
      m_item->SetVelocityUnit(velocities.front());
      m_velocityUnits->SelectFirst();
    }
  });
  ShowInfo(LabelPositionIncrements, IncrementsText(kTextPositionIncrements, m_item->GetPositionIncrements()));
  ShowInfo(LabelVelocityIncrements, IncrementsText(kTextVelocityIncrements, m_item->GetVelocityIncrements()));
}
