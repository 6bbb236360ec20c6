#pragma once
// Default controller parameters of a VX5 drive computed from motor, gear, load and the drive's
// feedback: torque and flux current controllers, velocity and position controllers, profile.
// Built for one calculation; reads four objects from the drive and changes nothing else.

#include <array>
#include <cstdint>
#include <string>

#include "CDriveData.h"
#include "CSysData.h"
#include "IObjDictn.h"

struct SCurrentControl {
  int32_t Gain = 0;
  int32_t ResetTime = 0;  // µs
};

struct SVelocityControl {
  int32_t Gain = 0;
  int32_t ResetTime = 0;   // 0.1 ms
  int32_t FilterTime = 0;  // 0.1 ms
  double GainFactor = 1.0; // applied to Gain when written
};

struct SPositionControl {
  int32_t Gain = 0;
  double GainFactor = 1.0;
};

struct SProfileParams {
  int32_t Velocity = 0;
  int32_t Acceleration = 0;
  int32_t Deceleration = 0;
};

struct SContParamsSet {
  SCurrentControl Current;
  SCurrentControl Flux;
  SVelocityControl Velocity;
  SPositionControl Position;
  SProfileParams Profile;
};

// Objects the calculation reads.
inline constexpr SObjRef kRefPositionSelector{0x2330, 2, 5, 0, 24};
inline constexpr SObjRef kRefVelocityResolution{0x6090, 1, 7, 0, 0xFFFFFFFF};
inline constexpr SObjRef kRefPeakCurrent{0x2329, 3, 6, 0, 65535};
inline constexpr SObjRef kRefCommutationMode{0x2340, 1, 5, 0, 255};

class CContParamsVX5
{
public:
  // Neither node is owned; gear, load, transmission and extra inductance are read at each use.
  CContParamsVX5(CDriveData& driveData, CSysData& sysData);

  // hw: the drive's 0x2407 value; velocityFactor: the factor group's. False when a step fails;
  // a failed read throws the dictionary's error.
  bool Calculate(SContParamsSet& out, IObjDictn& dictionary, uint32_t hw, double velocityFactor);

  bool CalcCurrentControl(SCurrentControl& out, uint32_t hw);
  bool CalcFluxControl(SCurrentControl& out, uint32_t hw);
  bool CalcVelocityControl(SVelocityControl& out, int sel, uint32_t res);
  bool CalcPositionControl(SPositionControl& out, int sel, uint32_t res);
  bool CalcProfile(SProfileParams& out, uint32_t peakCurrentRaw, double velocityFactor, int commutationMode);
  double GetInertiaRatio(int sel);
  bool CalcMotionLimits(double peakCurrent, int commutationMode, double& v, double& acc, double& dec);
  // The moving mass (g) of the linear motors the catalogue number names; else the rotor inertia.
  double MassFromMotorName() const;

private:
  struct SSpeedLoop {
    double Kp = 0, Ti = 0, T3 = 0, Tf = 0;
  };
  bool TimeConstant(double inductance, double& tau, double& r) const;
  bool CalcCurrent(SCurrentControl& out, double inductance, uint32_t hw);
  bool DesignSpeedLoop(int sel, uint32_t res, SSpeedLoop& out);
  static bool DesignVelocityLoop(double jm, double jl, double k, double h, int sel, uint32_t res, int pp, double pitch,
                                 double y, SSpeedLoop& out);
  void Inertias(int sel, double& jm, double& jl) const;
  double GainFactor(int sel, uint32_t res, bool position);
  bool NoBrakeLetters() const;

  CDriveData* m_driveData;
  CSysData* m_sysData;
  std::string m_catalogNumber;
  SMotorData m_motor;
  std::array<std::string, 8> m_texts;
};
