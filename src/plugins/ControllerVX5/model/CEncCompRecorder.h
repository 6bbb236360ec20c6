#pragma once
// Records the feedback angle (0x2315 sub 10) of one encoder compensation run through the
// drive's trace buffer: the trace data set up as a single-shot recording triggered by the angle
// itself, the recording engine polled in passive mode until the buffer was read.

#include <atomic>

#include "CEncCompRecord.h"
#include "IObjDictn.h"
#include "IRecorder.h"
#include "ITraceData.h"

class IVX;

class CEncCompRecorder
{
public:
  static const SObjRef AngleRef;

  // Both borrowed; they outlive the recorder.
  CEncCompRecorder(IVX* controller, IRecorder* recorder);
  ~CEncCompRecorder();
  CEncCompRecorder(const CEncCompRecorder&) = delete;
  CEncCompRecorder& operator=(const CEncCompRecorder&) = delete;

  int GetSampleCount() const { return Channels.Samples; }
  // period: sample period in 0.1 ms; negative: the run turns backwards (falling trigger).
  bool Configure(int period, bool negative);
  // Waits (window messages go on) until the buffer was read, at most the recording time plus
  // 2 s; the trace is ended on every path. False unless exactly the sample count arrived.
  bool Record(CEncCompRecord& record);
  // The engine's event 2 (buffer read) ends the wait.
  void OnRecorderState(int state);

private:
  static void OnState(void* context, int state);
  // disarm: the drive's recorder is switched off too, not only the engine and the trace data.
  void EndTrace(bool disarm);

  IVX* Controller;      // not owned
  IRecorder* Recorder;  // not owned
  STraceRequest Channels;
  STraceTrigger Trigger;
  std::atomic<bool> Done{false};  // set by the engine's event on the thread that raised it
};
