#include "CAlgProc.h"

#include <exception>

#include "ICANopen.h"
#include "IDeviceControl.h"
#include "ISys.h"
#include "IVX.h"

namespace {
constexpr int kTextInitializing = 1570;
constexpr int kTextInitFailed = 1571;
constexpr int kTextRestoreFailed = 1572;
constexpr int kTextReadFailed = 1573;
constexpr int kTextCleared = 1574;
constexpr int kTextSucceeded = 1575;
constexpr int kTextCancelled = 1576;
constexpr int kTextFault = 1579;
constexpr int kTextPowerStageNotOff = 15006;
}  // namespace

CAlgProc::CAlgProc()
{
  Reset();
}

void CAlgProc::Reset()
{
  Running = false;
  Success = false;
  Progress = 0;
  Notify(eNotifyProcChanged);
  StatusText.clear();
  Notify(eNotifyProcChanged);
}

bool CAlgProc::Execute()
{
  // Not again from inside its own wait (a second click on start): the run under way goes on.
  if (Running)
    return false;
  Reset();
  Running = true;
  try {
    Success = DoExecute();
    // A run the user cancelled is never reported as a success, whatever the work answered.
    if (!Running)
      Success = false;
  } catch (...) {
    Running = false;
    Success = false;
    throw;
  }
  Progress = 100;
  Notify(eNotifyProcChanged);
  OnFinished();
  bool result = false;
  if (Success) {
    StatusText = GetSys().LoadText(kTextSucceeded);
    Notify(eNotifyProcChanged);
    result = Success;
  }
  Running = false;
  return result;
}

void CAlgProc::Cancel()
{
  if (!Running)
    return;
  Progress = 100;
  Notify(eNotifyProcChanged);
  OnFinished();
  StatusText = GetSys().LoadText(kTextCancelled);
  Notify(eNotifyProcChanged);
  Running = false;
  Success = false;
}

void CAlgProc::SetProgress(int percent)
{
  if (Running || percent == 0 || percent == 100)
    Progress = percent;
  Notify(eNotifyProcChanged);
}

void CAlgProc::AddProgress(int step)
{
  if (Running)
    Progress += step;
  Notify(eNotifyProcChanged);
}

void CAlgProc::SetStatusText(const std::string& text)
{
  if (&text != &StatusText)
    StatusText = text;
  Notify(eNotifyProcChanged);
}

bool CAlgProcVX::CheckReady()
{
  try {
    IDeviceControl* control = Controller->GetCANopen()->GetDeviceControl();
    if (!control->RefreshStatusword()) {
      SetStatusText(GetSys().LoadText(kTextReadFailed));
      return false;
    }
    if (control->IsFault()) {
      SetStatusText(GetSys().LoadText(kTextFault));
      return false;
    }
    return CanRun();
  } catch (...) {
    return false;
  }
}

bool CAlgProcVX::Restore()
{
  bool restored = false;
  try {
    if (Controller->DisablePowerStage()) {
      RestoreConfiguration();
      restored = true;
    }
  } catch (...) {
  }
  if (!restored)
    SetStatusText(GetSys().LoadText(kTextRestoreFailed));
  return restored;
}

bool CAlgProcVX::DoExecute()
{
  const ISys& sys = GetSys();
  Controller->SetObjectLogging(false);
  bool result = false;
  // Set once the preparation may have changed the drive: from then on the restore runs on
  // every path, also after an exception or a cancel.
  bool prepared = false;
  try {
    bool ok = true;
    if (IsRunning()) {
      SetStatusText(sys.LoadText(kTextInitializing));
      ok = CheckReady();
    }
    if (ok && IsRunning()) {
      SetStatusText(sys.LoadText(kTextInitializing));
      try {
        ReadConfiguration();
      } catch (...) {
        SetStatusText(sys.LoadText(kTextReadFailed));
        ok = false;
      }
    }
    if (ok && IsRunning()) {
      SetStatusText(sys.LoadText(kTextInitializing));
      bool initialized = false;
      try {
        if (Controller->DisablePowerStage()) {
          prepared = true;
          Initialize();
          initialized = true;
        }
      } catch (...) {
      }
      if (!initialized) {
        SetStatusText(sys.LoadText(kTextInitFailed));
        ok = false;
      }
    }
    if (ok && IsRunning()) {
      SetStatusText(sys.LoadText(kTextInitializing));
      ok = Controller->EnablePowerStage();
      if (!ok)
        SetStatusText(sys.LoadText(kTextInitFailed));
    }
    if (ok && IsRunning()) {
      SetStatusText(sys.LoadText(kTextInitializing));
      ok = Process();
    }
    result = ok;
  } catch (const std::exception& e) {
    SetStatusText(e.what());
    result = false;
  } catch (...) {
    SetStatusText(sys.LoadText(kTextCleared));
    result = false;
  }
  // A drive left with settings of the run is no success, whatever the work did: the text says
  // so and stays.
  if (prepared && !Restore())
    result = false;
  if (!IsRunning()) {
    SetStatusText(sys.LoadText(kTextCancelled));
    result = false;
  }
  Controller->SetObjectLogging(true);
  SetProgress(100);
  return result;
}

bool CAlgProcVX::Execute()
{
  if (IsRunning())
    return false;
  // Taken before the run touches the drive and let go after its last finishing step.
  const std::shared_ptr<void> hold = RunHold ? RunHold() : nullptr;
  FinishFailed = false;
  PowerOffFailed = false;
  const bool result = CAlgProc::Execute();
  if (PowerOffFailed) {
    // The drive may still be powered: that is what the user has to know first.
    FailRun();
    SetStatusText(GetSys().LoadText(kTextPowerStageNotOff));
    return false;
  }
  if (!FinishFailed)
    return result;
  // A finishing step the drive refused (a set-point left in it, say): no success, and the text
  // says that its settings are not all back.
  FailRun();
  SetStatusText(GetSys().LoadText(kTextRestoreFailed));
  return false;
}

void CAlgProcVX::OnFinished()
{
  // The controller counts pauses of the object logging: this one ends with the finishing
  // steps, and a pause of the run that is still under way (a cancel) stays.
  Controller->SetObjectLogging(false);
  try {
    OnBeforeFinish();
  } catch (...) {
    FinishFailed = true;
  }
  try {
    PowerOffFailed = !Controller->DisablePowerStage();
  } catch (...) {
    PowerOffFailed = true;
  }
  try {
    OnAfterFinish();
  } catch (...) {
    FinishFailed = true;
  }
  Controller->SetObjectLogging(true);
}
