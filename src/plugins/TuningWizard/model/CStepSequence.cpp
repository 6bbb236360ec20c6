#include "CStepSequence.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "IObjDictn.h"
#include "ISys.h"
#include "ITraceData.h"
#include "IVX.h"

namespace
{
// Data type codes: 4 INTEGER32, 6 UNSIGNED16, 7 UNSIGNED32.
const SObjRef kPosActual{0x6064, 0, 4, INT32_MIN, INT32_MAX};
const SObjRef kVelActual{0x606C, 0, 4, INT32_MIN, INT32_MAX};
const SObjRef kPosWindow{0x6067, 0, 7, 0, 4294967295LL};
const SObjRef kPosWindowTime{0x6068, 0, 6, 1, 65535};
const SObjRef kVelWindow{0x606D, 0, 6, 0, 65535};
const SObjRef kVelWindowTime{0x606E, 0, 6, 1, 65535};
const SObjRef kProfileVel{0x6081, 0, 7, 1, 4294967295LL};

// Operating-mode indices of the controller.
constexpr int kProfilePosition = 1;
constexpr int kProfileVelocity = 2;

// Holds the flag for the time of a call.
class CBusy
{
public:
  explicit CBusy(bool& flag) : m_Flag(flag), m_Was(flag) { m_Flag = true; }
  ~CBusy() { m_Flag = m_Was; }
  CBusy(const CBusy&) = delete;
  CBusy& operator=(const CBusy&) = delete;

private:
  bool& m_Flag;
  bool m_Was;
};

int32_t Truncated32(double v)
{
  if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0)
    return INT32_MIN;
  return static_cast<int32_t>(v);
}
}  // namespace

CStepSequence::CStepSequence(IVX& controller, ISys& sys, ISequenceHost& host)
  : m_Controller(controller), m_Sys(sys), m_Host(host), m_StepMode(controller)
{
}

CStepSequence::~CStepSequence()
{
  JoinReadOut();
  try {
    if (m_Registered)
      if (ITraceData* data = m_Controller.GetTraceData())
        data->RemoveListener(&CStepSequence::OnTraceData, this);
  } catch (...) {
  }
}

double CStepSequence::Now() const { return m_Sys.GetTimeMs(); }

int CStepSequence::Prepare(const SSequenceStart& start)
{
  if (m_Running || m_Returning || m_Busy)
    return eSeqMsgBusy;
  if (start.Mode > 1)
    return eSeqMsgContMode;
  const CBusy busy(m_Busy);
  IObjDictn* dictn = m_Controller.GetObjDictn();
  if (dictn == nullptr)
    return eSeqMsgDeviceLost;
  try {
    m_StartPosition = static_cast<int32_t>(dictn->GetObjectByRef(kPosActual));
    m_ActPos = m_StartPosition;
  } catch (const std::exception&) {
    return eSeqMsgDeviceLost;
  }
  int32_t stepStart = 0;
  int32_t stepEnd = 0;
  if (start.Mode == 0) {
    stepStart = m_ActPos;
    stepEnd = Truncated32(static_cast<double>(m_ActPos) + start.TargetValue);
  } else {
    stepEnd = Truncated32(start.TargetValue);
  }
  if (stepEnd == stepStart)
    return eSeqMsgTargetZero;
  m_Mode = start.Mode;
  m_StepStart = stepStart;
  m_StepEnd = stepEnd;
  m_SingleRun = start.Single;
  try {
    if (m_Mode == 0) {
      dictn->SetObjectByRef(kPosWindow, start.PosWindow);
      dictn->SetObjectByRef(kPosWindowTime, start.PosWindowTime);
    } else {
      dictn->SetObjectByRef(kVelWindow, start.VelWindow);
      dictn->SetObjectByRef(kVelWindowTime, start.VelWindowTime);
    }
  } catch (const std::exception& e) {
    m_LastError = e.what();
    return eSeqMsgCorridorWrite;
  }
  return 0;
}

int CStepSequence::Launch(bool recordingSetUp)
{
  if (m_Running || m_Returning || m_Busy)
    return eSeqMsgBusy;
  const CBusy busy(m_Busy);
  if (!recordingSetUp)
    return eSeqMsgPowerStage;
  bool wasOn = false;
  try {
    wasOn = m_Controller.IsPowerStageEnabled();
  } catch (const std::exception&) {
  }
  // The step's mode before the power stage: the power-on then finds nothing to follow.
  if (!m_StepMode.Switch(m_Mode)) {
    PutBackMode();
    return eSeqMsgModeNotSet;
  }
  // The power-on waits with events let through: a stop or close asked meanwhile is kept here.
  m_StopAsked = -1;
  m_Launching = true;
  bool on = false;
  try {
    on = m_Controller.EnablePowerStage();
  } catch (const std::exception&) {
  }
  m_Launching = false;
  const auto powerBack = [&] {
    if (wasOn)
      return;
    try {
      m_Controller.DisablePowerStage();
    } catch (const std::exception&) {
    }
  };
  if (m_StopAsked >= 0) {
    Halt();
    powerBack();
    PutBackMode(m_StopAsked != eSeqMsgDeviceLost);
    return m_StopAsked != 0 ? m_StopAsked : eSeqMsgStopped;
  }
  if (!on) {
    // A power-on the drive did not confirm may still have gone through part of the way.
    powerBack();
    PutBackMode();
    return eSeqMsgPowerStage;
  }
  if (ITraceData* data = m_Controller.GetTraceData()) {
    data->AddListener(&CStepSequence::OnTraceData, this);
    m_Registered = true;
  }
  m_TraceDataReceived = false;
  m_State = 0;
  m_Running = true;
  return 0;
}

void CStepSequence::OnTraceData(void* context, int32_t, const int32_t* values, int32_t counter)
{
  auto* self = static_cast<CStepSequence*>(context);
  if (!self->m_Running)
    return;
  self->m_TraceDataReceived = true;
  self->m_Host.TraceData(values, counter);
}

void CStepSequence::Tick()
{
  if (m_Busy)
    return;
  const CBusy busy(m_Busy);
  if (m_Running)
    Step();
  else if (m_Returning)
    StepReturn();
}

void CStepSequence::Step()
{
  switch (m_State) {
    case 0: {
      int t = 0;
      const bool sent = CommandValue(m_Mode, m_StepStart, t);
      m_StartDeadline = Now() + t + 2000;
      m_State = 1;
      if (!sent) {
        // A drive that refuses the start value would only run into the time limit.
        Stop(eSeqMsgStartNotReached);
        return;
      }
      if (!m_Host.IsRecorderRunning() && !m_Host.StartRecording()) {
        Stop(eSeqMsgRecordNotStarted);
        return;
      }
      m_Sys.Delay(5, true);
      break;
    }
    case 1:
      if (IsNearTarget(m_Mode, m_StepStart)) {
        if (m_Mode == 1) {
          m_State = 2;
          Step();
          return;
        }
        m_WaitMs = 200;
        m_NextState = 2;
        m_State = 5;
      } else if (Now() > m_StartDeadline) {
        Stop(eSeqMsgStartNotReached);
      }
      break;
    case 2: {
      int t = 0;
      const bool sent = CommandValue(m_Mode, m_StepEnd, t);
      m_State = 3;
      m_RecordDeadline = Now() + std::max(2.0 * m_SampleDivider * 500 * 0.1, 5000.0);
      if (!sent)
        Stop(eSeqMsgRecordIncomplete);
      break;
    }
    case 3:
      if (m_Host.PollRecorder(1) != 5) {
        if (Now() > m_RecordDeadline)
          Stop(eSeqMsgRecordIncomplete);
        break;
      }
      if (m_Controller.IsPowerStageEnabled()) {
        // A motor left at the step's end value would turn through the read-out and into the
        // next step: the stop halts it, or switches it off.
        if (!StandInVelocityMode()) {
          Stop(eSeqMsgStandRefused);
          break;
        }
        m_Sys.Delay(100, true);
        if (!m_Running)
          break;  // stopped in the pause: the stop has halted the drive and put its mode back
        // A position step's drive left in velocity mode would take the next start value as
        // nothing and record a step that never moved: the test ends here instead.
        if (m_Mode == 0 &&
            !(m_Controller.ActivateOperatingMode(kProfilePosition) && m_Controller.MoveToPosition(0, true, true))) {
          Stop(eSeqMsgHoldRefused);
          break;
        }
      }
      m_TraceDataReceived = false;
      m_RecordDeadline = Now() + 2000;
      m_State = 8;
      break;
    case 4:
      if (m_SingleRun) {
        Stop(0);
      } else {
        m_Host.ScaleAxes();
        if (m_Host.GoToStart()) {
          m_State = 6;
          // A move back the drive did not take would go nowhere until its deadline and the next
          // cycle would start from wherever the drive stands.
          if (const int refused = BeginReturn(m_StartPosition); refused != 0)
            Stop(refused);
        } else {
          m_State = 0;
        }
      }
      break;
    case 5:
      m_WaitMs -= kTickMs;
      if (m_WaitMs <= 0) {
        m_WaitMs = 0;
        m_State = m_NextState;
      }
      break;
    case 6:
      if (m_Returning)
        StepReturn();
      if (m_StartReached)
        m_State = 0;
      break;
    case 8:
      // The buffer is read on a thread of its own: a full read-out takes longer than a tick.
      if (m_ReadOut.joinable() && !m_ReadOutDone)
        break;  // ends by itself; its transfers have their own time-outs
      JoinReadOut();
      if (m_TraceDataReceived)
        m_State = 4;
      else if (Now() > m_RecordDeadline)
        Stop(eSeqMsgRecordIncomplete);
      else
        StartReadOut();
      break;
    default:
      Stop(0);
      break;
  }
}

bool CStepSequence::CommandValue(uint32_t mode, int32_t value, int& expected)
{
  expected = 0;
  try {
    if (mode == 0) {
      expected = m_Host.ExpectedDuration(0, m_ActPos, value);
      return m_Controller.MoveToPosition(value, false, true);
    }
    if (mode == 1) {
      expected = m_Host.ExpectedDuration(1, m_ActVel, value);
      return m_Controller.SetTargetVelocity(value);
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool CStepSequence::IsNearTarget(uint32_t mode, int32_t target)
{
  if (mode > 1)
    return false;
  IObjDictn* dictn = m_Controller.GetObjDictn();
  if (dictn == nullptr)
    return false;
  int64_t actual = 0;
  try {
    actual = static_cast<int32_t>(dictn->GetObjectByRef(mode == 0 ? kPosActual : kVelActual));
  } catch (const std::exception&) {
    return false;
  }
  if (mode == 0)
    m_ActPos = static_cast<int32_t>(actual);
  else
    m_ActVel = static_cast<int32_t>(actual);
  int64_t window = 0;
  try {
    window = dictn->GetObjectByRef(mode == 0 ? kPosWindow : kVelWindow);
  } catch (const std::exception&) {
    window = 0;
  }
  return std::llabs(int64_t{target} - actual) <= 5 * window;
}

bool CStepSequence::StandInVelocityMode()
{
  // The set-point first: the mode never starts on one left in the drive (a position step's
  // drive may hold the user's own).
  return m_Controller.SetTargetVelocity(0) && m_Controller.ActivateOperatingMode(kProfileVelocity);
}

void CStepSequence::Halt()
{
  bool ok = true;
  try {
    if (m_Controller.IsPowerStageEnabled()) {
      ok = StandInVelocityMode() && ok;
      m_Sys.Delay(100, true);
    }
    if (m_Mode == 0) {
      ok = m_Controller.ActivateOperatingMode(kProfilePosition) && ok;
      ok = m_Controller.MoveToPosition(0, true, true) && ok;
    }
  } catch (const std::exception&) {
    ok = false;
  }
  // A drive that does not take the stop is switched off rather than left moving.
  if (!ok) {
    try {
      m_Controller.DisablePowerStage();
    } catch (const std::exception&) {
    }
  }
}

void CStepSequence::Stop(int messageId, bool returnToStart)
{
  if (m_Launching && m_StopAsked < 0)
    m_StopAsked = messageId;
  if (m_Stopping) {
    // A second click, a close or the drive lost while the halt waits: still one stop, one
    // stored response and at most one move back.
    if (!returnToStart || messageId == eSeqMsgDeviceLost)
      m_StopInPlace = true;
    return;
  }
  if (!m_Running && !m_Returning)
    return;
  const CBusy busy(m_Busy);
  const CBusy stopping(m_Stopping);
  m_StopInPlace = !returnToStart || messageId == eSeqMsgDeviceLost;
  const bool wasRunning = m_Running;
  if (wasRunning)
    m_Host.SequenceStopping();
  const bool wasReturning = m_Returning;
  bool profileRestored = true;
  if (wasReturning) {
    // Broken off: the return's own end restores the profile velocity.
    m_Returning = false;
    bool standing = true;  // the halt below stands it, or switches it off
    profileRestored = FinishReturn(standing);
  }
  JoinReadOut();
  Halt();
  if (!wasRunning) {
    PutBackMode(messageId != eSeqMsgDeviceLost);
    m_Host.ReturnFinished(profileRestored);
    return;
  }
  m_Host.StopRecording();
  m_Running = false;
  if (m_Registered) {
    if (ITraceData* data = m_Controller.GetTraceData())
      data->RemoveListener(&CStepSequence::OnTraceData, this);
    m_Registered = false;
  }
  bool powered = false;
  try {
    powered = m_Controller.IsPowerStageEnabled();
  } catch (const std::exception&) {
  }
  if (wasReturning)
    m_Host.ReturnFinished(profileRestored);
  int told = messageId;
  if (messageId == 0 && !m_StopInPlace && powered && m_Host.GoToStart()) {
    if (const int refused = BeginReturn(m_StartPosition); refused != 0) {
      EndReturn();
      told = refused;
    }
  } else {
    PutBackMode(messageId != eSeqMsgDeviceLost);
  }
  m_Host.SequenceStopped(told);
}

void CStepSequence::PutBackMode(bool tell)
{
  if (!m_StepMode.PutBack() && tell)
    m_Host.ModeNotPutBack();
}

void CStepSequence::StartReadOut()
{
  m_ReadOutDone = false;
  m_ReadOut = std::thread([this] {
    try {
      m_Host.ReadRecording();
    } catch (...) {
    }
    m_ReadOutDone = true;
  });
}

void CStepSequence::JoinReadOut()
{
  if (m_ReadOut.joinable())
    m_ReadOut.join();
}

void CStepSequence::DriveLost()
{
  if (m_Running || m_Returning || m_Launching)
    Stop(eSeqMsgDeviceLost);
}

int CStepSequence::BeginReturn(int32_t position)
{
  m_StartReached = false;
  m_Returning = true;
  m_ReturnMode = m_Mode;
  m_ReturnPosition = position;
  IObjDictn* dictn = m_Controller.GetObjDictn();
  int refused = 0;
  try {
    if (m_ReturnMode == 1) {
      m_ReturnMoveActive = true;
      m_Host.SetProfileVelocityBound(false);
      if (!m_Controller.ActivateOperatingMode(kProfilePosition)) {
        refused = eSeqMsgReturnModeRefused;
      } else {
        // The move back no faster than the step: without that limit in the drive it does not start.
        if (dictn == nullptr)
          throw std::runtime_error("no dictionary");
        const int64_t limit = std::max(std::llabs(m_StepStart), std::llabs(m_StepEnd));
        const int64_t current = dictn->GetObjectByRef(kProfileVel);
        dictn->SetObjectByRef(kProfileVel, std::min(current, limit));
      }
    }
    if (refused == 0 && !m_Controller.MoveToPosition(position, false, true))
      refused = eSeqMsgReturnRefused;
  } catch (const std::exception&) {
    refused = eSeqMsgReturnRefused;
  }
  if (refused != 0)
    return refused;
  int32_t actual = m_ActPos;
  try {
    if (dictn != nullptr)
      actual = static_cast<int32_t>(dictn->GetObjectByRef(kPosActual));
  } catch (const std::exception&) {
    // Only the deadline's estimate starts from the last known position.
  }
  const int t = m_Host.ExpectedDuration(0, actual, position);
  const double span = 2.0 * t;
  m_ReturnDeadline = Now() + (span <= 1999 ? 2000.0 : span);
  m_NextReturnPoll = Now() + 100;
  return 0;
}

void CStepSequence::StepReturn()
{
  if (!m_Returning || Now() < m_NextReturnPoll)
    return;
  m_NextReturnPoll = Now() + 100;
  bool done = Now() > m_ReturnDeadline;
  if (!done) {
    try {
      done = IsNearTarget(0, m_ReturnPosition) || !m_Controller.IsPowerStageEnabled();
    } catch (const std::exception&) {
      done = true;
    }
  }
  if (done && EndReturn() == EReturnEnd::VelocityModeRefused)
    Stop(eSeqMsgVelocityModeRefused);
}

CStepSequence::EReturnEnd CStepSequence::EndReturn()
{
  m_Returning = false;
  bool standing = true;
  const bool restored = FinishReturn(standing);
  // The move back after the test's end is the step's last part: the drive stands before its
  // own mode comes back (a move broken off by its deadline may still be under way).
  if (!m_Running) {
    Halt();
    PutBackMode();
  }
  m_Host.ReturnFinished(restored);
  // A continuous velocity test whose drive stayed in position mode would command its next
  // steps as velocities the drive does not follow.
  return m_Running && !standing ? EReturnEnd::VelocityModeRefused : EReturnEnd::Ended;
}

bool CStepSequence::FinishReturn(bool& standing)
{
  bool restored = true;
  standing = true;
  if (m_ReturnMode == 1) {
    try {
      standing = StandInVelocityMode();
    } catch (const std::exception&) {
      standing = false;
    }
    // The borrowed profile velocity goes back whatever the mode did; a drive that keeps the
    // borrowed one is told of.
    try {
      if (IObjDictn* dictn = m_Controller.GetObjDictn())
        dictn->SetObjectByRef(kProfileVel, m_Host.ProfileVelocityBox());
    } catch (const std::exception&) {
      restored = false;
    }
    m_ReturnMoveActive = false;
    m_Host.SetProfileVelocityBound(true);
  }
  m_StartReached = true;
  return restored;
}
