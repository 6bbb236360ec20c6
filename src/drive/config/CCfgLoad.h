#pragma once
// The load and load-transmission items of the System group: what the drive moves and how it is
// coupled to the drive shaft.

#include <vector>

#include "CCfgItem.h"
#include "CSysData.h"

class CCfgSystem;

class CCfgLoad : public CCfgItem
{
public:
  explicit CCfgLoad(CCfgSystem* group);

  void SetLoad(double load);
  // (load at the motor shaft + rotor inertia) / rotor inertia.
  double GetInertiaFactor();
  std::string GetLoadCaption();
  std::string GetLoadUnitText();
  // From the drive's inertia parameter to the load unit.
  double GetLoadScale();
  // Position units per revolution of the reference over the drive train ratio, for the
  // configuration wizard's load identification.
  double GetIdentificationFactor();

  bool IsAvailable() override;
  std::string GetValueText() override;
  std::string GetHintText() override;

private:
  CCfgSystem* m_group;  // not owned
};

class CCfgLoadTransmission : public CCfgItem
{
public:
  explicit CCfgLoadTransmission(CCfgSystem* group);

  // Linear, then rotary.
  static std::vector<int> GetTypes();
  static std::string GetTypeText(int type);
  // Type 0 also resets the ratio to 1:1.
  void SetType(int type);
  const SLoadTransmission& GetLoadTransmission();
  void SetRatioNumerator(uint32_t value);
  void SetRatioDenominator(uint32_t value);

  // Not for a linear motor.
  bool IsAvailable() override;
  std::string GetValueText() override;
  void SetDefaults() override;

private:
  CCfgSystem* m_group;  // not owned
};
