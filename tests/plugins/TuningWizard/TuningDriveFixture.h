#pragma once
// The VX5 controller on the scripted drive with its gain-dependent step responses, a test
// motor whose default gains compute, and a clock that moves only when the test ticks.

#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "ControllerFixture.h"
#include "MotorFields.h"
#include "ScriptedVX5Tuning.h"
#include "SmallMotor.h"

namespace ctrltest {

class TuningOnScriptedDrive : public ControllerOnScriptedDrive
{
protected:
  void SetUp() override
  {
    ControllerOnScriptedDrive::SetUp();
    if (HasFatalFailure())
      return;
    Tuning = std::make_unique<CScriptedVX5Tuning>(Drive());
    MakeController();
    Controller->GetDeviceSettings()->GetDriveData()->SetMotor(SmallBrushlessMotor());
  }
  void TearDown() override
  {
    Controller.reset();
    Tuning.reset();
    ControllerOnScriptedDrive::TearDown();
  }
  // 50 ms of drive time.
  void Advance(int ms = 50)
  {
    Sys.Clock += ms;
    Drive().Tick(ms);
  }
  int64_t KeptValue(uint16_t index, uint8_t sub)
  {
    const auto kept = Drive().Stored(index, sub);
    return kept ? CScriptedVX5::Signed(*kept) : -1;
  }

  std::unique_ptr<CScriptedVX5Tuning> Tuning;
};

}  // namespace ctrltest
