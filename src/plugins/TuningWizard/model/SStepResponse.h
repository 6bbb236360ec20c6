#pragma once
// One recorded step response: the hidden chart with its actual and demand curves, the step, the
// figures of its evaluation and the parameters in force when it was recorded.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "STuningParams.h"

// A curve of the hidden chart: time X in milliseconds and value Y per sample. Every access
// checks its index and throws std::out_of_range, so a short curve ends an evaluation instead of
// reading past it.
class CChartSeries
{
public:
  int Count() const { return static_cast<int>(m_points.size()); }
  double Value(int i) const { return At(i).Y; }
  double Time(int i) const { return At(i).X; }
  void SetValue(int i, double y) { At(i).Y = y; }
  void SetTime(int i, double x) { At(i).X = x; }
  void Add(double x, double y) { m_points.push_back({x, y}); }
  void Clear() { m_points.clear(); }

private:
  struct SPoint
  {
    double X;
    double Y;
  };
  const SPoint& At(int i) const;
  SPoint& At(int i);
  std::vector<SPoint> m_points;
};

// Series 0 the actual value, series 1 the demand value of one recording.
struct CResponseChart
{
  CChartSeries Actual;
  CChartSeries Demand;
};

enum eStepMode : uint32_t { eStepModePosition = 0, eStepModeVelocity = 1 };

struct SStepResponse
{
  // Shared by the list's entry and every copy handed out of it, so neither a copy that outlives
  // its entry nor an entry added twice is left with a destroyed chart.
  std::shared_ptr<CResponseChart> Chart;
  int32_t StartValue = 0;
  int32_t TargetValue = 0;
  int32_t RiseTime = 0;      // ms
  int32_t SettlingTime = 0;  // ms
  int32_t Overshoot = 0;     // value units of the curves
  uint32_t Mode = eStepModePosition;
  std::string UnitText;
  STuningParams Params;

  // Throw std::logic_error without a chart.
  CChartSeries& Actual() const;
  CChartSeries& Demand() const;
};
