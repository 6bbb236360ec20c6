#pragma once
// Hall sensor adaptation: the drive adjusts offset and amplitude of its analogue Hall signals
// while the motor moves, and the run measures the phase angle between the applied voltage and
// the sensed angle. CHallAdaptBL serves rotary motors (open loop at a raised voltage),
// CHallAdaptRZ linear motors (the rod moves back and forth around its centre).

#include "CAlgProc.h"
#include "IObjDictn.h"

namespace halladapt {

extern const SObjRef ModeRef, ModeDisplayRef, OffsetAdjustRef, AmplitudeAdjustRef, VoltageLimitRef, DcLinkRef,
  TestFactor1Ref, PhaseOffsetRef, TestFactor2Ref, Ref2331, Ref2331Sub3, DutyRef[3], PhaseOutputRef, VoltageRef,
  SpeedRef, SensedAngleRef, DirectOutputRef, VelocityActualRef, ProfileVelocityRef, ProfileAccelerationRef,
  ProfileDecelerationRef;

// The run's voltage limit: at most 1.15 times the DC link voltage, never raised.
void LimitVoltage(IObjDictn* dictn, int64_t savedLimit);

}  // namespace halladapt

// Reads the adaptation results (0x2501 and its sub-objects) again, so windows show them.
void ReloadAdaptationObjects(IVX* controller);

class CHallAdaptBL : public CAlgProcVX
{
public:
  explicit CHallAdaptBL(IVX* controller) : CAlgProcVX(controller) {}

  // The six voltage patterns (u, v, w) of the phase step and the angle each should give.
  struct SSector
  {
    int U, V, W;
    double Angle;
  };
  static const SSector Sectors[6];
  // The deviation of a sensed angle from a sector's angle, folded into -32768 .. 32768.
  static int SectorDeviation(int sensed, double expected);

protected:
  void ReadConfiguration() override;
  void Initialize() override;
  void RestoreConfiguration() override;
  bool Process() override;
  void OnAfterFinish() override;

private:
  bool StartMotor(int threshold);
  void Wait();
  bool AdjustPhaseAngle();
  int ApplyPhaseVoltages(double x, double y, double z);

  int SavedMode = 0;
  // Set before the offset adjustment is switched on, cleared once it is off again: the restore
  // switches it off when the run ended in between.
  bool OffsetAdjusting = false;
  int64_t SavedAmplitude = 0;
  int64_t Saved2331 = 0;
  int64_t SavedLimit = 0;
};
