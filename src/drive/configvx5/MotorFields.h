#pragma once
// Which value of the motor data block (SMotorData) holds what, for the controller family's
// groups: Values in the order the drive group reads them, then the two friction terms.

enum eMotorValue : int {
  eMvNominalVoltage = 0,  // V
  eMvResistance = 1,      // ohm
  eMvInductance = 2,      // µH, torque current controller
  eMvInductance2 = 3,     // µH, flux current controller
  eMvSpeedConstant = 4,
  eMvTorqueConstant = 5,  // mNm/A, N/A linear
  eMvEmfConstant = 6,
  eMvRotorInertia = 7,    // gcm², moving mass in g linear
  eMvParam232A6 = 8,
  eMvParam232A7 = 9,
  eMvParam232A4 = 10,
  eMvParam232A5 = 11,
  eMvRatedCurrent = 12,   // A
};

enum eMotorMoreValue : int {
  eMmFrictionTorque = 0,
  eMmViscousFriction = 1,
};
