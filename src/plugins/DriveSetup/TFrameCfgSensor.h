#pragma once
// The Hall sensor page of the Drive group: whether the motor has Hall sensors (the page's
// switch) and their signal form. Where the sensor signals can be optimised the page offers it
// (the controller page's Hall sensor adaptation), and where the drive recommends it and it has
// not been done, the page says so. A new motor needs a new optimisation.

#include <memory>

#include "TComboVector.h"
#include "TFrameCfgItem.h"
#include "eNotify.h"

class CCfgDrive;
class CCfgSensor;
class QComboBox;
class QLabel;
class QPushButton;

class TFrameCfgSensor : public TFrameCfgItem
{
  Q_OBJECT
public:
  // item and group are borrowed and outlive the page.
  TFrameCfgSensor(QWidget* owner, CCfgSensor* item, CCfgDrive* group);
  ~TFrameCfgSensor() override;

  void RefreshContent() override;
  void OnSwitch(bool on) override;

  QLabel* LabelSensorType;
  QComboBox* ComboBoxSensorType;
  QPushButton* ButtonOptimization;
  QLabel* LabelOptimization;

private:
  void OnSensorTypeChange(const int& type);
  void ButtonOptimizationClick();
  static void OnDriveDataNotify(void* context, eNotify event);

  CCfgSensor* m_item;  // not owned
  CCfgDrive* m_group;  // not owned
  std::unique_ptr<TComboVector<int>> m_sensorTypes;
};
