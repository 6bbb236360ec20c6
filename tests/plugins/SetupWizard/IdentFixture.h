// The VX5 controller on the scripted drive with its run-up function and trace recorder, the
// motor model behind it of known inertia and friction, and the motor record in the drive data
// that matches it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "ControllerFixture.h"
#include "ISys.h"
#include "ScriptedVX5RunUp.h"

namespace identtest {

using namespace ctrltest;

inline constexpr double kJ0 = 1e-5;    // rotor, 100 g cm^2
inline constexpr double kLoadJ = 4e-5;  // total at the shaft: 300 g cm^2 of load
inline constexpr double kKm = 0.1;
inline constexpr double kRated = 5.0;

// The motor record of the model motor in the drive data, the scripted drive's trace recorder and
// its run-up function with the model motor behind it.
inline void InstallRunUpDrive(CController& controller, CScriptedVX5& drive, std::unique_ptr<CScriptedVX5Trace>& trace,
                              std::unique_ptr<CScriptedVX5RunUp>& runUp)
{
  CDriveData* data = controller.GetDeviceSettings()->GetDriveData();
  SMotor motor = data->GetMotor();
  motor.Data.Values[0] = 48.0;           // V: 480 rad/s without load
  motor.Data.Values[5] = kKm * 1000.0;   // mNm/A
  motor.Data.Values[7] = kJ0 * 1e7;      // g cm^2
  motor.Data.Values[12] = kRated;        // A
  data->SetMotor(motor);

  trace = std::make_unique<CScriptedVX5Trace>(drive);
  CScriptedVX5RunUp::SConfig config;
  config.Motor.J = kLoadJ;
  config.Motor.Fs = 0.02;
  config.Motor.Fd = 2e-5;
  config.Motor.km = kKm;
  config.Motor.speedNoise = 0.3;
  config.Motor.currentNoise = 0.02;
  config.RatedCurrent = kRated;
  config.EncoderIncrements = double(controller.GetObjDictn()->GetObjectByRef({0x608F, 1, 7, 0, 0xFFFFFFFF}));
  config.PositionFactor = controller.GetCANopen()->GetFactorGroup()->GetPositionFactor();
  runUp = std::make_unique<CScriptedVX5RunUp>(drive, *trace, config);
}

class RunUpDrive : public ControllerOnScriptedDrive
{
protected:
  // installSys: the waits of the model code run on the fixture's clock and drive.
  void SetUpDrive(bool installSys)
  {
    ControllerOnScriptedDrive::SetUp();
    Previous = &GetSys();
    if (installSys)
      SetSys(&Sys);
    MakeController();
    SetUpDriveSystem();
    InstallRunUpDrive(*Controller, Drive(), Trace, RunUp);
    Drive().ClearRequests();
  }
  void TearDownDrive()
  {
    RunUp.reset();
    Trace.reset();
    SetSys(Previous);
    ControllerOnScriptedDrive::TearDown();
  }
  bool PowerOff() { return Drive().StateMachine().State() != CCiA402Responder::OperationEnabled; }
  bool Faulted() { return Drive().StateMachine().State() == CCiA402Responder::Fault; }
  int64_t Kept(uint16_t index, uint8_t sub)
  {
    const auto v = Drive().Stored(index, sub);
    return v ? CScriptedVX5::Signed(*v) : -999;
  }
  std::vector<SWrite> WritesTo(uint16_t index)
  {
    std::vector<SWrite> out;
    for (const auto& w : Drive().Writes())
      if (std::get<0>(w) == index)
        out.push_back(w);
    return out;
  }

  ISys* Previous = nullptr;
  std::unique_ptr<CScriptedVX5Trace> Trace;
  std::unique_ptr<CScriptedVX5RunUp> RunUp;
};

}  // namespace identtest
