#pragma once
// The gain and feed-forward sliders: their scales, the limits a slider-set gain is held in, and
// the pass that turns moved sliders into drive values every 100 ms, one gain and one
// feed-forward per pass.

#include <cstdint>

// Gains set with a slider stay within these.
struct SGainLimits
{
  int32_t Min = 0;
  int32_t Max = -1;
};
// From the motor's gain-limit value: v = value x 1000, held to 0..65535 (not wrapped).
SGainLimits GainLimits(double gainLimitValue);

// Gain at a slider position (0 = 0.1x, 1000 = 1x, 2000 = 10x of base), rounded half to even,
// held within the limits (unsigned).
uint32_t GainFromSlider(int position, int32_t base, const SGainLimits& limits);
// Feed-forward value at a slider position, truncated, held within the object's limits.
int64_t FFFromSlider(int position, double scale, int64_t low, int64_t high);
// Where the gain slider's tick of factor f sits.
int GainTick(double factor);

// Which sliders a pass handles. Sliders: 0 KpVel, 1 KpPos, 2 FFCur, 3 FFVel.
class CSliderPass
{
public:
  void Mark(int slider) { m_Marked[slider] = true; }
  bool IsMarked(int slider) const { return m_Marked[slider]; }
  void Clear(int slider) { m_Marked[slider] = false; }
  // Adds the timer interval; true when a pass is due (every 100 ms).
  bool Due(int intervalMs);
  // The first marked gain slider (0, 1) and the first marked feed-forward slider (2, 3); -1 none.
  int NextGain() const { return m_Marked[0] ? 0 : (m_Marked[1] ? 1 : -1); }
  int NextFF() const { return m_Marked[2] ? 2 : (m_Marked[3] ? 3 : -1); }

private:
  int m_Accu = 0;
  bool m_Marked[4] = {};
};
