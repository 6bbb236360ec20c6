#pragma once
// The commutation item of the Drive group: sine or block commutation, offered unless the stored
// motor is a DC motor.

#include "CCfgItem.h"

class CCfgDrive;

class CCfgCommutation : public CCfgItem
{
public:
  explicit CCfgCommutation(CCfgDrive* group);

  // "Sinus", "Block"; empty for any other value.
  static std::string GetCommutationTypeText(int type);

  // Follows the device settings' motor, so a motor chosen but not yet applied does not count.
  bool IsAvailable() override;
  std::string GetValueText() override;

private:
  CCfgDrive* m_group;  // not owned
};
