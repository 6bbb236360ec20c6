#pragma once
// The numeric core of the run-up identification: plans the next trial from the state of the
// trial sequence and evaluates one recorded trial by a least-squares fit of a first-order model
// with viscous and Coulomb friction. Keeps nothing between calls; everything that carries from
// one trial to the next travels in the records. Allocates nothing and never throws.

#include <span>
#include <string>

#include "SIdentRecords.h"

class CSysIdentLib
{
public:
  // Samples of one recording that the evaluation reads.
  static constexpr int kSamples = 512;

  CSysIdentLib() = default;
  virtual ~CSysIdentLib() = default;

  // Chooses demand, speed limit, trial time, decimation and cycles of the next trial.
  void NextStep(SIdentSignalData& sig, const SSysData& sys) const;
  // Evaluates one trial: current (A), speed (rad/s), demand (0 marks samples without demand)
  // and position (rad). Reads the first 512 values of each; shorter sequences count as ending
  // where the shortest ends.
  void Identify(std::span<const double> current, std::span<const double> speed, std::span<const double> demand,
                std::span<const double> position, const SSysData& sys, SIdentSignalData& sig, SEstData& est,
                SClassData& cls) const;
  int GetVersion(std::string& info) const;
};

namespace sysident {

// The gap from |x| to the next larger double; NaN for an infinite or NaN x.
double Eps(double x);

// theta = pinv(M) y for an n x 3 matrix given by rows (n <= 512), from its singular value
// decomposition; singular values not above n x eps(largest) count as zero. All NaN when M holds
// a non-finite entry.
void SolveLeastSquares3(const double (*rows)[3], const double* y, int n, double theta[3]);

// Determinant of a 3 x 3 matrix by LU decomposition with partial pivoting.
double Det3(const double m[3][3]);

}  // namespace sysident
