#pragma once
// One angle recording of the encoder compensation and the recordings of one run.

#include <cstddef>
#include <vector>

class CEncCompRecord
{
public:
  CEncCompRecord() { Samples.reserve(1024); }

  // The angles (radians, 0 .. 2 pi) made continuous: each wrap in the run's direction adds a
  // turn. Fewer than two samples give nothing.
  std::vector<double> Unwrap() const;
  // Whether the mean angular speed is off the expected speed w (rad/s, signed) by more than half.
  bool IsSpeedWrong(double expected) const;

  std::vector<double> Samples;  // radians, in recording order
  double Period = 1.0;          // seconds between samples
};

class CEncCompRecordList
{
public:
  CEncCompRecordList() { Records.reserve(32); }

  void Add(const CEncCompRecord& record) { Records.push_back(record); }
  // All records' samples, one after the other.
  std::vector<double> GetSamples() const;
  std::vector<double> GetSamplePeriods() const;
  size_t GetCount() const { return Records.size(); }

private:
  std::vector<CEncCompRecord> Records;
};
