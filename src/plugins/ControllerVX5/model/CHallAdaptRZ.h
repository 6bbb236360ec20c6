#pragma once
// Hall sensor adaptation of a linear motor: in profile position mode the rod moves half a
// stroke back, one stroke forth with the drive's adjustment on, and half a stroke back.

#include "CHallAdaptBL.h"

class CHallAdaptRZ : public CAlgProcVX
{
public:
  // Takes the stroke from the drive data's motor record.
  explicit CHallAdaptRZ(IVX* controller);

  double GetStroke() const { return Stroke; }
  // Milliseconds for a move over the stroke at speed and acceleration 0.05 per second.
  static int MoveTime(double stroke);

protected:
  bool CanRun() override;
  void ReadConfiguration() override;
  void Initialize() override;
  void RestoreConfiguration() override;
  bool Process() override;

private:
  bool MoveRelative(int distance, int ms, int share);

  double Stroke = 0.0;
  int SavedMode = 0;
  bool OffsetAdjusting = false;  // as in CHallAdaptBL
  int64_t Saved2331 = 0;
  int64_t Saved2331Sub3 = 0;
  int64_t SavedVelocity = 0;
  int64_t SavedAcceleration = 0;
  int64_t SavedDeceleration = 0;
  int64_t SavedLimit = 0;
};
