#pragma once
// A small brushless motor whose default controller gains are worked by hand: 24 V, 1 ohm,
// 10 µH, 20 mNm/A, 10 gcm², 1 A rated, one pole pair.

#include "CDriveData.h"
#include "MotorFields.h"

inline SMotor SmallBrushlessMotor()
{
  SMotor motor;
  motor.Name = motor.CatalogNumber = "M";
  SMotorData& d = motor.Data;
  d.Type = eMotorBrushless;
  d.Values[eMvNominalVoltage] = 24;
  d.Values[eMvResistance] = 1;
  d.Values[eMvInductance] = d.Values[eMvInductance2] = 10;
  d.Values[eMvTorqueConstant] = 20;
  d.Values[eMvRotorInertia] = 10;
  d.Values[eMvRatedCurrent] = 1;
  d.PolePairs = 1;
  return motor;
}
