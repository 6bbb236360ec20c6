#pragma once
// The step-response test: brings the drive to the start value, commands the step while the
// drive's trace records it, waits for the recording and its data, and stops with the drive
// standing. A timer of the window calls Tick every 50 ms; nothing here waits longer than the
// 100 ms pauses of the stop, so the window stays responsive. The move back to the start
// position runs over the ticks as well instead of blocking.
//
// Every way out goes through Stop: the drive is halted (velocity 0, position held; power stage
// off when the drive refuses that) and the recorder stopped. The operating mode is the step's:
// set when it starts, and the one found put back once the step and its move back have ended,
// however they end. The test never writes gains.
// Main thread only, except the read-out of a complete recording, which runs on a thread of its
// own (joined before the test ends); the trace-data listener runs there, sets a flag and hands
// the block on.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "COperatingModeSwitch.h"

class ISys;
class IVX;

// Message ids of the test.
enum eSequenceMessage : int {
  eSeqMsgNone = 0,
  eSeqMsgDeviceLost = 1540,      // the drive went offline during the test
  eSeqMsgPowerStage = 5501,
  eSeqMsgTargetZero = 5502,
  eSeqMsgStartNotReached = 5504,
  eSeqMsgRecordIncomplete = 5505,
  eSeqMsgRecordNotStarted = 5510,
  eSeqMsgModeNotSet = 16100,     // the drive did not take the step's operating mode
  eSeqMsgStandRefused = 18401,   // the drive did not take velocity 0 after the step
  eSeqMsgHoldRefused = 18642,    // a position step's drive did not take position mode after it
  eSeqMsgReturnModeRefused = 18643,  // the move back: position mode not taken
  eSeqMsgReturnRefused = 18644,      // the move back: its profile velocity or target not taken
  eSeqMsgVelocityModeRefused = 18645,  // after the move back: velocity mode not taken again
  eSeqMsgContMode = -1,          // "Internal Error: ContMode!"
  eSeqMsgCorridorWrite = -2,     // the dictionary's error text (LastError)
  eSeqMsgBusy = -3,              // a test or a return move runs
  eSeqMsgStopped = -4,           // stopped while the start waited for the power stage
};

// What the test needs of the window: recorder, chart, boxes.
class ISequenceHost
{
public:
  virtual ~ISequenceHost() = default;
  // Arms the trace and starts the recorder; false: the test stops.
  virtual bool StartRecording() = 0;
  virtual bool IsRecorderRunning() = 0;
  // The recorder engine's status poll (1).
  virtual int PollRecorder(int kind) = 0;
  // Reads a complete recording out of the drive; runs on the test's read-out thread, and its
  // blocks reach TraceData there.
  virtual int ReadRecording() = 0;
  // Recorder stopped and trace disarmed.
  virtual void StopRecording() = 0;
  // A trace-data block (any thread).
  virtual void TraceData(const int32_t* values, int32_t counter) = 0;
  virtual int ExpectedDuration(uint32_t mode, int64_t from, int64_t to) = 0;
  virtual bool GoToStart() = 0;
  // Continuous run: the chart's axes after each cycle.
  virtual void ScaleAxes() = 0;
  // The profile-velocity box, taken off its object during a return move in velocity mode.
  virtual void SetProfileVelocityBound(bool bound) = 0;
  virtual int64_t ProfileVelocityBox() = 0;
  // The stop has begun; its halt waits for the drive, with events let through: nothing may
  // start or stop the test until SequenceStopped.
  virtual void SequenceStopping() {}
  // The test has ended (0 normal, else a message id): store the recording, show the message.
  virtual void SequenceStopped(int messageId) = 0;
  // The drive did not take back the operating mode it had before the step.
  virtual void ModeNotPutBack() {}
  // A return move has ended; profileRestored false: the drive kept the profile velocity the
  // move borrowed (the box's value could not be written back).
  virtual void ReturnFinished(bool profileRestored) {}
};

struct SSequenceStart
{
  uint32_t Mode = 0;         // 0 position (relative), 1 velocity
  double TargetValue = 0;    // the target box
  int64_t PosWindow = 0, PosWindowTime = 0, VelWindow = 0, VelWindowTime = 0;
  bool Single = true;
};

class CStepSequence
{
public:
  static constexpr int kTickMs = 50;

  CStepSequence(IVX& controller, ISys& sys, ISequenceHost& host);
  ~CStepSequence();
  CStepSequence(const CStepSequence&) = delete;
  CStepSequence& operator=(const CStepSequence&) = delete;

  // The start action's drive part; 0 when the test runs, else an eSequenceMessage. Before the
  // corridor is written (target zero, unknown mode, busy) nothing reaches the drive.
  // SetupRecording is the window's and runs between the corridor and the power stage.
  template <typename SetupFn>
  int Start(const SSequenceStart& start, SetupFn setupRecording)
  {
    const int prepared = Prepare(start);
    if (prepared != 0)
      return prepared;
    return Launch(setupRecording());
  }
  // One timer tick: a step of the test or of the return move. Ignored while one runs.
  void Tick();
  // Ends a running test (0: normal end); a return move is broken off with the drive halted.
  // returnToStart false: the drive stays where it was halted (the window is going away and
  // could not watch a move back). Asked while the start waits for the power stage, the start
  // ends with the drive halted and its power stage as it was (eSeqMsgStopped, or the id given).
  // Asked again while a stop halts the drive, it adds nothing but its wish to stay in place
  // (returnToStart false, or the drive lost).
  void Stop(int messageId, bool returnToStart = true);
  // The drive went away: a running test ends with eSeqMsgDeviceLost.
  void DriveLost();

  bool IsRunning() const { return m_Running; }
  bool IsReturning() const { return m_Returning; }
  // A step, its power-on, its stop, its move back or the halt after it is under way: the drive
  // is the step's.
  bool IsActive() const { return m_Running || m_Returning || m_Launching || m_Stopping || m_Busy; }
  bool IsStopping() const { return m_Stopping; }
  bool IsReturnMoveActive() const { return m_ReturnMoveActive; }
  bool IsSingleRun() const { return m_SingleRun; }
  uint32_t Mode() const { return m_Mode; }
  uint32_t State() const { return m_State; }
  int32_t StepStart() const { return m_StepStart; }
  int32_t StepEnd() const { return m_StepEnd; }
  int32_t StartPosition() const { return m_StartPosition; }
  int32_t SampleDivider() const { return m_SampleDivider; }
  void SetSampleDivider(int32_t divider) { m_SampleDivider = divider; }
  const std::string& LastError() const { return m_LastError; }
  // The actual values the window's cyclic refresh received.
  void SetActuals(int32_t position, int32_t velocity)
  {
    m_ActPos = position;
    m_ActVel = velocity;
  }

private:
  int Prepare(const SSequenceStart& start);
  int Launch(bool recordingSetUp);
  void Step();
  bool CommandValue(uint32_t mode, int32_t value, int& expected);
  bool IsNearTarget(uint32_t mode, int32_t target);
  void Halt();
  // Velocity 0 in profile velocity mode; false when the drive did not take either.
  bool StandInVelocityMode();
  // The operating mode found at the step's start back on the drive; a failure is told.
  void PutBackMode(bool tell = true);
  // 0 when the move back runs; else why it did not start, and the caller ends it (it is still
  // counted as running until then).
  int BeginReturn(int32_t position);
  void StepReturn();
  enum class EReturnEnd { Ended, VelocityModeRefused };
  // The return over: its end below, and after the test's end the halt and the mode put back.
  EReturnEnd EndReturn();
  // The return's own end: the profile velocity it borrowed back (false: the drive kept it);
  // standing false: a velocity test's drive did not take velocity mode at 0 again.
  bool FinishReturn(bool& standing);
  void StartReadOut();
  void JoinReadOut();
  double Now() const;
  static void OnTraceData(void* context, int32_t id, const int32_t* values, int32_t counter);

  IVX& m_Controller;
  ISys& m_Sys;
  ISequenceHost& m_Host;

  std::atomic<bool> m_Running{false};  // also read by the trace-data listener
  bool m_SingleRun = true;
  bool m_Busy = false;  // inside Tick, Start or Stop: a nested call waits for the next tick
  bool m_Registered = false;
  bool m_Launching = false;  // the start waits for the power stage
  int m_StopAsked = -1;      // a stop asked meanwhile: its message id
  bool m_Stopping = false;   // inside Stop, whose halt lets events through
  bool m_StopInPlace = false;  // the stop under way starts no move back
  uint32_t m_Mode = 0;
  uint32_t m_State = 4;
  uint32_t m_NextState = 4;
  int32_t m_WaitMs = 0;
  double m_StartDeadline = 0;
  double m_RecordDeadline = 0;
  int32_t m_StepStart = 0, m_StepEnd = 0, m_StartPosition = 0;
  int32_t m_ActPos = 0, m_ActVel = 0;
  int32_t m_SampleDivider = 1;
  std::atomic<bool> m_TraceDataReceived{false};
  std::thread m_ReadOut;  // the read-out of a complete recording
  std::atomic<bool> m_ReadOutDone{true};
  std::string m_LastError;
  COperatingModeSwitch m_StepMode;

  // The move back to the start position.
  bool m_Returning = false;
  bool m_StartReached = true;
  bool m_ReturnMoveActive = false;  // velocity test: the profile velocity is the return's
  uint32_t m_ReturnMode = 0;
  int32_t m_ReturnPosition = 0;
  double m_ReturnDeadline = 0;
  double m_NextReturnPoll = 0;
};
