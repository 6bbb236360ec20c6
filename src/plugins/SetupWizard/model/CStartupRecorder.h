#pragma once
// Records one run-up trial with the drive's own trace recorder: current, velocity, torque demand
// and position, 512 samples every divider x 100 us, started by a trigger on the torque demand.
// The recording engine of the window's Recorder frame fetches the buffer; Read converts the
// samples into SI units for the evaluation. Main thread only, except OnRecorderEvent.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "ITraceData.h"

class IRecorder;
class IVX;

// The four recorded signals of one trial.
struct SIdentRecording {
  double sampleTime = 0.0;       // s between samples
  std::vector<double> current;   // A
  std::vector<double> speed;     // rad/s
  std::vector<double> demand;    // A
  std::vector<double> position;  // rad from the start position
};

class CStartupRecorder
{
public:
  CStartupRecorder(IVX* controller, IRecorder* recorder);
  virtual ~CStartupRecorder();
  CStartupRecorder(const CStartupRecorder&) = delete;
  CStartupRecorder& operator=(const CStartupRecorder&) = delete;

  // Configures the drive's trace and starts the engine; false when the drive refuses the trace.
  bool Start(int divider, bool positiveDemand);
  // Waits for the engine's completion (at most the recording's duration plus 2 s, less when
  // keepWaiting turns false) and converts the samples; true with exactly GetSampleCount() of
  // them. Object access errors pass on as exceptions.
  bool Read(SIdentRecording& recording, int32_t startPosition, const std::function<bool()>& keepWaiting = {});
  // Stops the engine and switches the drive's trace off.
  void Stop();
  int GetSampleCount() const { return SampleCount; }
  // Milliseconds Read waits at most for a recording with this divider.
  int GetReadLimitMs(int divider) const;

  const STraceRequest& GetChannels() const { return Channels; }
  const STraceTrigger& GetTrigger() const { return Trigger; }

  static void OnRecorderEvent(void* context, int event);

private:
  void SwitchTraceOff();

  std::atomic<bool> DataReady{false};  // set by the engine's completion event on any thread
  IVX* Controller;                     // not owned
  IRecorder* Recorder;                 // not owned
  STraceRequest Channels;
  int32_t SampleCount = 0;
  int32_t Divider = 1;
  STraceTrigger Trigger;
};
