#pragma once
// A homing run: the drive searches its reference with the CiA 402 method chosen on the homing
// page. The run switches to the Homing mode, starts it, waits for "homing attained" and puts
// the previous operating mode back; the homing parameters themselves belong to the Limits
// group and reach the drive when that group is applied.

#include <cstdint>

#include "CAlgProc.h"

class CHoming : public CAlgProcVX
{
public:
  CHoming(IVX* controller, int32_t method);

  int32_t GetMethod() const { return Method; }

protected:
  void ReadConfiguration() override;
  void Initialize() override;
  void RestoreConfiguration() override;
  bool Process() override;

private:
  int32_t SavedMode = 0;
  int32_t Method;
};
