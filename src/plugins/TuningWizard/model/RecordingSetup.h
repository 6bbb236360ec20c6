#pragma once
// What a step-response test records and how the drive's trace is configured for it: the signal
// lists per mode, the check-box rules of the extra sources, the sampling divider, the channels
// with their chart axes, and the trigger on the commanded step.

#include <cstdint>
#include <string>
#include <vector>

#include "ITraceData.h"
#include "IObjDictn.h"

// 500 samples at 0.1 ms per divider step.
inline constexpr int kStepSamples = 500;

// The sources per mode: actual and demand value of the mode first.
const std::vector<SObjRef>& PositionSources();
const std::vector<SObjRef>& VelocitySources();

// A stored source mask: the first two sources are always recorded.
uint32_t SourceMaskFromSetting(int stored);

// Enabled state of each source check box: the first two are fixed; once more than three are
// checked only the checked ones stay enabled.
std::vector<bool> SourceChecksEnabled(const std::vector<bool>& checked);

// Divider for a recording of durationMs: duration / 50 rounded half to even, 1..255.
int32_t SampleDivider(double durationMs);

// One checked signal as the set-up needs it.
struct SRecordSignal
{
  int32_t Index = 0;
  int32_t SubIndex = 0;
  int32_t Size = 0;  // bytes of the object
  std::string Unit;  // unit text of the object
};

// The channels of a recording: the first four sources, each with its chart axis (0 for the
// first two; channel 2 axis 1, channel 3 axis 3, or the axis of an earlier channel of the same
// unit). Signals past the fourth are not recorded.
struct SRecordChannels
{
  STraceRequest Request;
  std::vector<int> Axes;  // one per used channel
};
SRecordChannels BuildChannels(int32_t nodeId, int32_t divider, const std::vector<SRecordSignal>& sources);

// The trigger on the commanded step: the target of the mode crossing half the step.
STraceTrigger BuildStepTrigger(uint32_t mode, int32_t start, int32_t end, bool single, int32_t secondChannelPdo);
