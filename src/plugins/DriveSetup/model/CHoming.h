#pragma once
// A homing run: the drive searches its reference with the CiA 402 method chosen on the homing
// page. The run switches to the Homing mode, starts it, waits for "homing attained" and puts
// the previous operating mode back; a homing error the drive reports, or no end within the
// time limit, fails the run. "Homing attained" left set by an earlier search counts only after
// the drive has cleared it for this one. The homing parameters themselves belong to the Limits group and
// reach the drive when that group is applied.

#include <cstdint>

#include "CAlgProc.h"

class CHoming : public CAlgProcVX
{
public:
  // The longest search the run waits for.
  static constexpr int kTimeLimitMs = 180000;
  // The longest the drive may take to clear "homing attained" of an earlier search after the
  // start; without that, the run fails.
  static constexpr int kStartLimitMs = 2000;

  CHoming(IVX* controller, int32_t method);

  int32_t GetMethod() const { return Method; }

protected:
  void ReadConfiguration() override;
  void Initialize() override;
  void RestoreConfiguration() override;
  bool Process() override;
  void OnAfterFinish() override;

private:
  void Unlock();

  int32_t SavedMode = 0;
  bool Locked = false;  // the device's modified flag is held for the run
  int32_t Method;
};
