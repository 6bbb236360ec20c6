/*
 * Prepares the recording of a step response: which objects can be recorded, how densely to sample,
 * which channels and chart axes to use, and when the trace starts. The source lists put the actual
 * and demand value of the mode first, and the mask, the check-box rule and the axis choice all
 * rely on those two positions. SampleDivider supplies the divider that BuildChannels puts into the
 * trace request, while the trigger is built independently.
 */
#include "RecordingSetup.h"

#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace
{
// Data type codes: 3 INTEGER16, 4 INTEGER32.
const SObjRef kPosActual{0x6064, 0, 4, INT32_MIN, INT32_MAX};
const SObjRef kPosDemand{0x6062, 0, 4, INT32_MIN, INT32_MAX};
const SObjRef kVelActual{0x606C, 0, 4, INT32_MIN, INT32_MAX};
const SObjRef kVelDemand{0x606B, 0, 4, INT32_MIN, INT32_MAX};
const SObjRef kTorqueActual{0x6077, 0, 3, INT16_MIN, INT16_MAX};
const SObjRef kTorqueDemand{0x6074, 0, 3, INT16_MIN, INT16_MAX};

bool SameUnit(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }
}  // namespace

const std::vector<SObjRef>& PositionSources()
{
  static const std::vector<SObjRef> list{kPosActual, kPosDemand, kVelActual, kVelDemand, kTorqueActual, kTorqueDemand};
  return list;
}

const std::vector<SObjRef>& VelocitySources()
{
  static const std::vector<SObjRef> list{kVelActual, kVelDemand, kTorqueActual, kTorqueDemand};
  return list;
}

// Bits 0 and 1 are forced on: a stored 4 becomes 7.
uint32_t SourceMaskFromSetting(int stored) { return static_cast<uint32_t>(stored) | 3u; }

std::vector<bool> SourceChecksEnabled(const std::vector<bool>& checked)
{
  int count = 0;
  for (bool c : checked)
    count += c ? 1 : 0;
  std::vector<bool> enabled(checked.size(), false);
  // The first two stay false because the user may not change them. With three checked, every extra
  // box is open; checking a fourth locks the unchecked ones, which keeps the choice within the
  // four channels BuildChannels uses.
  for (size_t i = 2; i < checked.size(); ++i)
    enabled[i] = count > 3 ? checked[i] : true;
  return enabled;
}

int32_t SampleDivider(double durationMs)
{
  // One divider step covers 500 x 0.1 = 50 ms. A duration of 125 ms gives 2.5 and rounds to 2,
  // 12500 ms gives 250. The negated test below also turns NaN into 1.
  double d = durationMs / 50.0;
  if (!(d > 1.0))
    d = 1.0;
  if (d > 255.0)
    d = 255.0;
  return static_cast<int32_t>(std::nearbyint(d));  // the default rounding: half to even
}

SRecordChannels BuildChannels(int32_t nodeId, int32_t divider, const std::vector<SRecordSignal>& sources)
{
  SRecordChannels out;
  STraceRequest& r = out.Request;
  r.Id = nodeId;
  r.UsePdos = 1;
  r.Mode = 1;
  r.Samples = kStepSamples;
  r.Interval = divider;
  for (int k = 0; k < 4; ++k) {
    r.Key[k] = 0;
    r.Size[k] = 0;
    // Unused channels keep tag -1, used ones get 0 below.
    r.Tag[k] = -1;
  }
  const size_t used = std::min<size_t>(sources.size(), 4);
  for (size_t k = 0; k < used; ++k) {
    const SRecordSignal& s = sources[k];
    // Index and subindex share one key: 0x6064 with subindex 0 becomes 0x606400, the form the
    // trigger's source key has too.
    r.Key[k] = (s.Index << 8) | (s.SubIndex & 0xFF);
    r.Size[k] = s.Size;
    r.Tag[k] = 0;
    int axis = k < 2 ? 0 : (k == 2 ? 1 : 3);
    // The search runs backwards, so the nearest earlier channel with the same unit decides. A
    // third signal in the unit of channel 1 lands on axis 0 instead of 1.
    if (k >= 2)
      for (size_t j = k; j-- > 0;)
        if (SameUnit(sources[j].Unit, s.Unit)) {
          axis = out.Axes[j];
          break;
        }
    out.Axes.push_back(axis);
  }
  return out;
}

STraceTrigger BuildStepTrigger(uint32_t mode, int32_t start, int32_t end, bool single, int32_t secondChannelPdo)
{
  STraceTrigger t;
  t.TrigMode = single ? 1 : 2;
  t.SourceKey = mode == 0 ? 0x607A00 : 0x60FF00;
  t.SourceTag = secondChannelPdo;
  // Widened to 64 bits because the distance between two 32-bit values can exceed 32 bits. A step
  // from 100 to 1100 gives half 500, threshold 600 and edge 0; the way back gives the same
  // threshold with edge 1.
  const int64_t half = std::llabs(int64_t{end} - start) / 2;
  t.Threshold = static_cast<int32_t>(end > start ? start + half : start - half);
  t.Edge = end > start ? 0 : 1;
  t.Delay = -50;
  return t;
}
