#pragma once
// The encoder compensation table from angle recordings of a motor turning at constant voltage:
// each recording of 1024 angles loses the motion of an ideal motor at constant speed and any
// slow drift (quadratic), so what is left is the feedback's error as a function of the angle;
// that is averaged over 1024 angle bins, over all recordings and finally over 64 bins of one
// turn. Pure numerics, no drive.

#include <vector>

namespace enccomp {

inline constexpr int kRecordSamples = 1024;
inline constexpr int kMaxRecords = 32;
inline constexpr int kMaxSamples = kRecordSamples * kMaxRecords;
inline constexpr int kFineBins = 1024;
inline constexpr int kTableSize = 64;

}  // namespace enccomp

// samples: kMaxSamples angles in radians (0 to 2 pi), recording j at 1024 j .. 1024 j + 1023;
// an all-zero recording is no recording. periods: kMaxRecords sample periods in seconds.
// result: kTableSize angle errors in radians. error: 0 success, 1 no usable result.
void CalcCompensationTable(const double* samples, const double* periods, double* result, int& error);

class CEncCompLib
{
public:
  CEncCompLib() = default;

  // table receives the 64 errors only when error is 0; more than 32768 samples or more than
  // 32 periods give error 1 and leave the table alone.
  void Calc(const std::vector<double>& samples, const std::vector<double>& periods, std::vector<double>& table,
            int& error) const;
};
