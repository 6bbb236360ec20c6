#pragma once
// The thermal protection item of the System group: a thermal model of the motor (ambient
// temperature and mounting) or the motor's temperature sensor.

#include <vector>

#include "CCfgItem.h"

class CCfgSystem;

class CCfgThermalConditions : public CCfgItem
{
public:
  explicit CCfgThermalConditions(CCfgSystem* group);

  // 0 thermal model, 1 sensor.
  static std::vector<int> GetTemperatureModes();
  static std::string GetTemperatureModeText(int mode);
  static std::vector<int> GetMountings();
  static std::string GetMountingText(int mounting);
  void SetMounting(int mounting);
  void SetAmbientTemperature(int celsius);
  void SetUseTemperatureSensor(bool use);

  bool IsAvailable() override;
  std::string GetValueText() override;
  // Back to the thermal model; the other settings stay.
  void SetDefaults() override;

private:
  CCfgSystem* m_group;  // not owned
};
