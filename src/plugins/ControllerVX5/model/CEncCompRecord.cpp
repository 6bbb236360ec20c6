/*
 * Turns wrapped angles into a continuous curve and judges the run's mean speed from it. The list
 * flattens its records in one order for both samples and periods, so period j belongs to record j.
 */
#include "CEncCompRecord.h"

#include <cmath>
#include <numbers>

std::vector<double> CEncCompRecord::Unwrap() const
{
  std::vector<double> out;
  if (Samples.size() < 2)
    return out;
  constexpr double kTurn = 2.0 * std::numbers::pi;
  const bool falling = Samples[0] > Samples[1];
  out.reserve(Samples.size());
  double offset = 0.0;
  for (size_t i = 0; i < Samples.size(); ++i) {
    out.push_back(Samples[i] + offset);
    if (i + 1 == Samples.size())
      break;
    // A step against the run's direction counts as a wrap: rising from 6.2 to 0.1 adds 2 pi,
    // giving about 6.38.
    if (!falling && Samples[i + 1] < Samples[i])
      offset += kTurn;
    else if (falling && Samples[i + 1] > Samples[i])
      offset -= kTurn;
  }
  return out;
}

bool CEncCompRecord::IsSpeedWrong(double expected) const
{
  const std::vector<double> angles = Unwrap();
  double mean = 0.0;
  if (angles.size() >= 2) {
    double sum = 0.0;
    for (size_t i = 0; i + 1 < angles.size(); ++i)
      sum += (angles[i + 1] - angles[i]) / Period;
    mean = sum / static_cast<double>(angles.size() - 1);
  }
  // Against 100, a mean of 160 is wrong (0.6) and 50 still passes (0.5). Under two samples the
  // mean is 0, which is wrong too. expected divides, so it must not be 0.
  return std::fabs((mean - expected) / expected) > 0.5;
}

std::vector<double> CEncCompRecordList::GetSamples() const
{
  std::vector<double> out;
  for (const auto& r : Records)
    out.insert(out.end(), r.Samples.begin(), r.Samples.end());
  return out;
}

std::vector<double> CEncCompRecordList::GetSamplePeriods() const
{
  std::vector<double> out;
  for (const auto& r : Records)
    out.push_back(r.Period);
  return out;
}
