#pragma once
// The thermal protection page of the System group: how the motor is protected, by the thermal
// model or by the motor's temperature sensor (a choice only where the drive can read one), and
// for the thermal model the ambient temperature and the way the motor is mounted. Each value
// goes into the group's working copy through the item; the temperature takes what the drive's
// object holds.

#include <memory>

#include "TComboVector.h"
#include "TFrameCfgPage.h"

class CCfgSystem;
class CCfgThermalConditions;

class TFrameCfgThermal : public TFrameCfgPage
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgThermal(QWidget* owner, CCfgSystem* group, CCfgThermalConditions* item);
  ~TFrameCfgThermal() override;

  void RefreshContent() override;

  QWidget* StackPanelMode;
  QComboBox* ComboBoxMode;
  QWidget* StackPanelModel;
  TNumberBox* NumberBoxAmbient;
  QComboBox* ComboBoxMounting;

private:
  CCfgSystem* m_group;              // not owned
  CCfgThermalConditions* m_item;    // not owned
  std::unique_ptr<TComboVector<int>> m_modes;
  std::unique_ptr<TComboVector<int>> m_mountings;
  std::unique_ptr<CNumberInputHandler> m_ambient;
};
