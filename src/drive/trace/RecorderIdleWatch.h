#pragma once
// Whether a drive's recorder really records after it was armed, judged from the results of
// ITraceData::Poll as the recording engine keeps the last one (IRecorder::GetState). A drive
// that took the start answers "waiting for trigger", "recording" or "buffer read"; one that
// keeps answering "idle" has not armed its recorder (an emulated drive has none) and will never
// deliver a sample. A short idle answer is allowed for: the drive may take a moment to arm.
// Plain rule without a clock: the caller passes the time in milliseconds.

#include "ITraceData.h"

class CRecorderIdleWatch
{
public:
  // How long the drive may answer "idle" without a break before it counts as not recording.
  static constexpr double kIdleLimitMs = 1000;

  // A new recording: nothing observed yet.
  void Start() { IdleSince = -1; }
  // One look at the last poll result; true once the drive has answered "idle" for the limit.
  // Results that carry no recorder state (nothing read, a poll without a status read) neither
  // count as idle nor end an idle stretch.
  bool Observe(int pollResult, double nowMs);

private:
  double IdleSince = -1;  // start of the current stretch of idle answers; -1 none
};
