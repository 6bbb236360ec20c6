/*
 * Runs one recording in two steps: Configure arms the drive's trace and starts the engine, then
 * Record waits for the Done flag, ends the trace and converts the samples. Channels carries the
 * sample count and period from one to the other, so Configure comes first for each recording.
 */
#include "CEncCompRecorder.h"

#include <cmath>
#include <numbers>

#include "IDevice.h"
#include "ISys.h"
#include "IVX.h"

namespace {
constexpr int kBufferBytes = 2048;
constexpr int kRecorderBufferRead = 2;  // the engine's event after the drive's buffer was read
constexpr unsigned kPollMs = 100;
constexpr int kExtraWaitMs = 2000;
}  // namespace

const SObjRef CEncCompRecorder::AngleRef{0x2315, 10, eObjDataTypeUnsigned16, 0, 65535};

CEncCompRecorder::CEncCompRecorder(IVX* controller, IRecorder* recorder) : Controller(controller), Recorder(recorder)
{
  // Index and subindex packed into one number, here 0x23150A, used for both the channel and the
  // trigger.
  const int key = (AngleRef.Index << 8) | AngleRef.SubIndex;
  Channels.Command = 1;
  IDevice* device = Controller ? Controller->GetDevice() : nullptr;
  Channels.Id = device ? device->GetNodeNumber() : 0;
  Channels.UsePdos = 0;
  Channels.Mode = 1;
  Channels.Key[0] = key;
  Channels.Size[0] = 2;
  Channels.Tag[0] = 0;
  // 2048 bytes at 2 bytes a value make 1024 samples.
  Channels.Samples = kBufferBytes / Channels.Size[0];
  Channels.Interval = 1;
  Trigger.TrigMode = 1;
  Trigger.SourceKey = key;
  if (Recorder)
    Recorder->RegisterObserver(&CEncCompRecorder::OnState, this);
}

CEncCompRecorder::~CEncCompRecorder()
{
  // The engine holds a plain pointer to this object, so the same pair must be withdrawn before it
  // goes.
  if (Recorder)
    Recorder->UnregisterObserver(&CEncCompRecorder::OnState, this);
}

void CEncCompRecorder::OnState(void* context, int state) { static_cast<CEncCompRecorder*>(context)->OnRecorderState(state); }

void CEncCompRecorder::OnRecorderState(int state)
{
  if (state == kRecorderBufferRead)
    Done = true;
}

bool CEncCompRecorder::Configure(int period, bool negative)
{
  ITraceData* trace = Controller ? Controller->GetTraceData() : nullptr;
  if (!Recorder || !trace)
    return false;
  Recorder->Reset();
  // Cleared before the drive is armed; a flag left from the previous run would end the next wait
  // at once.
  Done = false;
  Channels.Command = 1;
  Channels.Interval = period;
  Trigger.Edge = negative ? 1 : 0;
  try {
    if (!trace->Configure(Channels, Trigger))
      return false;
  } catch (...) {
    return false;
  }
  Recorder->Start(Channels.Samples, period, 0.1, eRecPassive, false);
  return true;
}

void CEncCompRecorder::EndTrace(bool disarm)
{
  Recorder->Stop();
  // A copy, so that Channels keeps its settings. Exceptions are swallowed because ending the trace
  // must not change what Record reports.
  STraceRequest end = Channels;
  end.Command = disarm ? -1 : 0;
  try {
    if (ITraceData* trace = Controller->GetTraceData())
      trace->Configure(end, Trigger);
  } catch (...) {
  }
}

bool CEncCompRecorder::Record(CEncCompRecord& record)
{
  if (!Recorder)
    return false;
  const int samples = Channels.Samples;
  const int period = Channels.Interval;
  if (!Done) {
    // 1024 samples at period 5 (0.5 ms) take 512 ms, so the limit is 2512 ms.
    const int timeout = static_cast<int>(std::trunc(samples * period * 0.1)) + kExtraWaitMs;
    int elapsed = 0;
    while (!Done) {
      GetSys().Delay(kPollMs, false);
      elapsed += static_cast<int>(kPollMs);
      Recorder->Poll(0);
      // Tested before the timeout, so a buffer read in the last round still counts.
      if (Done)
        break;
      if (elapsed >= timeout) {
        // The drive's recorder must not stay armed after a run that gave up on it.
        EndTrace(true);
        return false;
      }
    }
  }
  EndTrace(false);

  std::vector<double> angles;
  angles.reserve(static_cast<size_t>(samples));
  int32_t values[4] = {};
  int step = 0;
  while (Recorder->PopSample(values, step)) {
    // The mask keeps the low 16 bits, undoing any sign extension; raw 65535 becomes 2 pi.
    const auto raw = static_cast<uint32_t>(values[0]) & 0xFFFFu;
    angles.push_back(raw * (2.0 * std::numbers::pi) / 65535.0);
  }
  // The record is filled only after this check, so a failed run leaves it unchanged.
  if (static_cast<int>(angles.size()) != samples)
    return false;
  record.Samples = std::move(angles);
  // From units of 0.1 ms to seconds: 5 becomes 0.0005.
  record.Period = period * 0.1 * 0.001;
  return true;
}
