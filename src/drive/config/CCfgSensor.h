#pragma once
// The Hall-sensor item of the Drive group: the signal form of the motor's position sensor and
// whether its signals were optimised.

#include "CCfgItem.h"
#include "CDriveData.h"

class CCfgDrive;

class CCfgSensor : public CCfgItem
{
public:
  explicit CCfgSensor(CCfgDrive* group);

  // "Analog", "Digital", "Sin/Cos"; empty for any other value.
  static std::string GetSensorTypeText(int type);

  void SetSensor(const SSensor& sensor);
  void ClearSensor();
  // Keeps the type; a new motor needs a new optimisation.
  void ResetOptimized();
  // 0 no optimisation, 1 possible or done, 2 strongly recommended and not done.
  int GetOptimizationState();
  static std::string GetOptimizationHint();

  bool IsAvailable() override;
  std::string GetValueText() override;
  std::string GetHintText() override;

private:
  CCfgDrive* m_group;  // not owned
};
