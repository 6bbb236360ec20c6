/*
 * Fits a first-order speed model to one recorded trial, derives inertia, friction and a grade from
 * it, and plans the next trial. NextStep and Identify take turns on the same SIdentSignalData: the
 * plan sets demand, limits and recorder divider, and the evaluation returns estKJ, sMax_n and
 * increaseDemandTorque for the following plan. The caller has to fill nLimitFW, the speed reached,
 * before Identify. SClassData must be the same object throughout a run because its loopCounter
 * counts the evaluations. The class keeps no state of its own here, and many comparisons are
 * arranged so that a NaN takes a definite branch.
 */
#include "CSysIdentLib.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

constexpr int kN = CSysIdentLib::kSamples;
constexpr int kMaxSweeps = 75;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// -1, 0 or +1; NaN stays NaN.
double Sign(double x)
{
  if (std::isnan(x))
    return x;
  return x > 0.0 ? 1.0 : x < 0.0 ? -1.0 : 0.0;
}

// The largest value with NaN entries skipped; NaN when every entry is NaN.
template <class F>
double MaxIgnoringNaN(int count, F value)
{
  double best = kNaN;
  for (int k = 0; k < count; ++k) {
    const double v = value(k);
    if (std::isnan(v))
      continue;
    if (std::isnan(best) || v > best)
      best = v;
  }
  return best;
}

// Rises linearly from 0.00075 at k = 1 to 0.002 at k = 15, so the branches meet without a jump: k
// = 8 gives 0.001375.
double DisplayFilterTime(double k)
{
  if (k < 1.0)
    return 0.00075;
  if (k <= 15.0)
    return 0.00075 + (k - 1.0) * 0.00125 / 14.0;
  return 0.002;  // above 15 or NaN
}

// Falls linearly from 0.75 at k = 5 to 0.35 at k = 25; k = 15 gives 0.55. A NaN fails both tests
// and gets 0.35.
double SpeedShare(double k)
{
  if (k < 5.0)
    return 0.75;
  if (k <= 25.0)
    return 0.75 - 0.02 * (k - 5.0);
  return 0.35;
}

// The constants are speeds in rad/s named after their value in 1/min: 1000 x 2 pi / 60 = 104.72.
// At k = 25 the middle branch arrives at 52.36 and 104.615, which are k500 and k999, so the band
// has no jump there for either commutation type.
void SpeedBand(uint32_t commutationType, double k, double& lo, double& hi)
{
  constexpr double k1000 = 104.71975511965978;
  constexpr double k3000 = 314.1592653589793;
  constexpr double k1500 = 157.07963267948966;
  constexpr double k500 = 52.35987755982989;
  constexpr double k999 = 104.61503536454012;
  if (k < 5.0) {
    lo = k1000;
    hi = commutationType == 0 ? k3000 : k1500;
  } else if (k <= 25.0) {
    lo = k1000 * (1.0 - 0.025 * (k - 5.0));
    hi = commutationType == 0 ? k3000 * (1.0 - 0.03335 * (k - 5.0)) : k3000 * (0.5 - 0.00835 * (k - 5.0));
  } else {
    lo = k500;
    hi = k999;
  }
}

// Below the smaller one only when strictly smaller, so a NaN on the right keeps the left.
double Smaller(double a, double b) { return b < a ? b : a; }

}  // namespace

namespace sysident {

// The distance from |x| to the next larger double, about 2.2e-16 for 1. For 0 it is the smallest
// denormal, not zero.
double Eps(double x)
{
  if (!std::isfinite(x))
    return kNaN;
  const double a = std::fabs(x);
  return std::nextafter(a, std::numeric_limits<double>::infinity()) - a;
}

// Gaussian elimination on a copy; the determinant is the product of the pivots. The largest entry
// of the column becomes the pivot to limit rounding errors, and each row swap flips the sign.
double Det3(const double m[3][3])
{
  double a[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      a[r][c] = m[r][c];
  double det = 1.0;
  for (int c = 0; c < 3; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 3; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
        pivot = r;
    if (pivot != c) {
      for (int k = 0; k < 3; ++k)
        std::swap(a[c][k], a[pivot][k]);
      det = -det;
    }
    const double p = a[c][c];
    det *= p;
    if (p == 0.0)
      return det * 0.0;  // keeps a NaN that reached the pivot
    for (int r = c + 1; r < 3; ++r) {
      const double f = a[r][c] / p;
      for (int k = c; k < 3; ++k)
        a[r][k] -= f * a[c][k];
    }
  }
  return det;
}

// Finds the theta that minimises |rows x theta - y| through a singular value decomposition, which
// still gives an answer when columns depend on each other. n must not exceed kN, the size of the
// working copy. Only rows is tested for NaN and infinity; one in y passes into theta.
void SolveLeastSquares3(const double (*rows)[3], const double* y, int n, double theta[3])
{
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < 3; ++c)
      if (!std::isfinite(rows[r][c])) {
        theta[0] = theta[1] = theta[2] = kNaN;
        return;
      }
  // One-sided Jacobi: rotate column pairs until they are orthogonal; the column norms are then
  // the singular values and the rotations the right singular vectors.
  static_assert(kN * 3 * sizeof(double) <= 16 * 1024, "working copy stays small");
  double a[kN][3];
  double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < 3; ++c)
      a[r][c] = rows[r][c];
  constexpr double eps = std::numeric_limits<double>::epsilon();
  for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
    bool rotated = false;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        double alpha = 0.0, beta = 0.0, gamma = 0.0;
        for (int r = 0; r < n; ++r) {
          alpha += a[r][p] * a[r][p];
          beta += a[r][q] * a[r][q];
          gamma += a[r][p] * a[r][q];
        }
        // gamma is the dot product of the two columns. Compared with their lengths, a value at
        // rounding level counts as orthogonal; without this the sweeps would chase rounding noise
        // up to kMaxSweeps. It also keeps a zero gamma out of the division below.
        if (gamma == 0.0 || std::fabs(gamma) <= eps * std::sqrt(alpha) * std::sqrt(beta))
          continue;
        rotated = true;
        const double zeta = (beta - alpha) / (2.0 * gamma);
        // The smaller root of t^2 + 2 zeta t - 1 = 0, so the rotation is at most 45 degrees.
        // Columns of equal length give zeta = 0, t = 1 and c = s = 0.707.
        const double t = (zeta >= 0.0 ? 1.0 : -1.0) / (std::fabs(zeta) + std::hypot(1.0, zeta));
        const double c = 1.0 / std::hypot(1.0, t);
        const double s = c * t;
        for (int r = 0; r < n; ++r) {
          const double ap = a[r][p];
          const double aq = a[r][q];
          a[r][p] = c * ap - s * aq;
          a[r][q] = s * ap + c * aq;
        }
        // The same rotation on v keeps the original matrix equal to a times v transposed, which
        // the back substitution needs.
        for (int r = 0; r < 3; ++r) {
          const double vp = v[r][p];
          const double vq = v[r][q];
          v[r][p] = c * vp - s * vq;
          v[r][q] = s * vp + c * vq;
        }
      }
    if (!rotated)
      break;
  }
  double sigma[3];
  double largest = 0.0;
  for (int c = 0; c < 3; ++c) {
    double sum = 0.0;
    for (int r = 0; r < n; ++r)
      sum += a[r][c] * a[r][c];
    sigma[c] = std::sqrt(sum);
    largest = std::max(largest, sigma[c]);
  }
  // Columns at or below rounding level of the largest one count as zero; dividing by them would
  // blow up theta. With them left out, the result is the solution of smallest norm.
  const double tolerance = n * Eps(largest);
  theta[0] = theta[1] = theta[2] = 0.0;
  for (int c = 0; c < 3; ++c) {
    // Negated so that a NaN on either side also skips the column.
    if (!(sigma[c] > tolerance))
      continue;
    double uy = 0.0;
    for (int r = 0; r < n; ++r)
      uy += a[r][c] * y[r];
    // Column c of a is sigma times the unit vector u, so one sigma in the divisor normalises the
    // column and the other inverts the singular value.
    const double w = uy / (sigma[c] * sigma[c]);
    for (int k = 0; k < 3; ++k)
      theta[k] += v[k][c] * w;
  }
}

}  // namespace sysident

// A normal run goes 0, 1, 2, 4 and stays at 4, with the demand changing sign from trial to trial.
// A wish for more demand is heeded in states 2 and 4 and leads back to 1; state 1 ignores it, so
// each demand level is run in both directions.
void CSysIdentLib::NextStep(SIdentSignalData& sig, const SSysData& sys) const
{
  // The starting demand is held to the maximum even when the minimum lies above it.
  const double d0 = sys.TorqueDemand_min > sys.TorqueDemand_max ? sys.TorqueDemand_max : sys.TorqueDemand_min;
  const double dmax = sys.TorqueDemand_max;
  sig.increasePosLimit = 0;

  // With limits 0.2 and 1.0, I_rated 2 A and increaseDemandTorque 0.5 the size is 2 x (0.2 + 0.5 x
  // 0.8) = 1.2 A, against the direction of the last trial.
  const double raised = -Sign(sig.demand) * sys.I_rated * (d0 + sig.increaseDemandTorque * (dmax - d0));
  double demand = sig.demand;
  // The first trial and a raised demand are planned with k = 1, as if the inertia were J0 alone.
  double k = 1.0;
  double v = 0.5;
  uint32_t next = 0;
  double counter = sig.counter;
  double filter = sig.displayFilterTime;
  const bool increase = sig.increaseDemandTorque != 0.0;
  switch (sig.state) {
    case 0:
      demand = d0 * sys.I_rated;
      next = 1;
      break;
    case 1:
      demand = -sig.demand;
      k = sig.estKJ;
      next = 2;
      break;
    case 2:
      if (increase) {
        demand = raised;
        next = 1;
      } else {
        demand = -sig.demand;
        k = sig.estKJ;
        next = 4;
        counter = 1.0;
      }
      break;
    case 4:
      if (increase) {
        demand = raised;
        next = 1;
      } else {
        demand = -sig.demand;
        k = sig.estKJ;
        next = 4;
        counter = sig.counter + 1.0;
        filter = DisplayFilterTime(sig.estKJ);
        // Moves the used share of the corridor towards 0.7 by what the last trial travelled: from
        // 0.5, a travel of 0.3 gives 0.6 and a travel of 0.9 gives 0.45.
        v = sys.posCorridor == 0.0 ? 0.5 : Smaller(0.7, sig.varPosLimit + 0.25 * (0.7 - sig.sMax_n));
      }
      break;
    default:  // 3 and above 4 restart the sequence
      demand = d0 * sys.I_rated;
      next = 0;
      break;
  }

  const double a = std::fabs(demand * sys.km / (k * sys.J0));
  const double S = SpeedShare(k) * sys.vMotor_max;
  double lo = 0.0, hi = 0.0;
  SpeedBand(sys.commutationType, k, lo, hi);
  // S is held inside the band, but the next line still caps the result at S, so a lower band edge
  // above S cannot raise the limit.
  const double c = S > hi ? hi : S < lo ? lo : S;
  double nLimit = Smaller(S, c * sys.gearRatioNumerator);
  const double share = v * std::fabs(sys.posCorridor);
  if (share != 0.0) {
    // Speeding up to vp and braking again each take vp^2 / (2a), together v times the corridor: a
    // = 10000, v = 0.5 and a corridor of 8 give vp = 200 and 2 + 2 = 4. The flag records that the
    // corridor set the limit, which Identify may turn into a suggestion.
    const double vp = std::sqrt(std::fabs(v * sys.posCorridor) * a);
    if (vp < nLimit) {
      nLimit = vp;
      sig.increasePosLimit = 1;
    }
  }
  const double tLimit = 2.0 * nLimit / a;
  // Rounded up so the recording spans at least twice tLimit: tLimit 0.04 at a sample time of
  // 0.0001 and 512 points gives 1.56, so 2. That is 1024 ticks or 0.1024, and nIteration becomes
  // trunc(0.1024 / 0.08) = 1.
  const double measFactor = std::ceil(2.0 * tLimit / sys.sampleTime / sys.nMeasPoints);
  const double m = std::trunc(measFactor * sys.nMeasPoints * sys.sampleTime / sys.sampleTime);
  const double nIteration = Smaller(10.0, std::trunc(m * sys.sampleTime / (2.0 * tLimit)));

  sig.state = next;
  sig.counter = counter;
  sig.demand = demand;
  sig.nLimit = nLimit;
  sig.tLimit = tLimit;
  sig.nIteration = nIteration;
  sig.measFactor = measFactor;
  sig.varPosLimit = v;
  sig.displayFilterTime = filter;
}

// The two returns for too little data leave sig untouched, so the next plan works with the values
// of the evaluation before. The later paths all reach step 15. An evaluation that ends with noData
// or an estimator error does not advance loopCounter.
void CSysIdentLib::Identify(std::span<const double> current, std::span<const double> speed,
                            std::span<const double> demand, std::span<const double> position, const SSysData& sys,
                            SIdentSignalData& sig, SEstData& est, SClassData& cls) const
{
  const int samples = static_cast<int>(
      std::min({current.size(), speed.size(), demand.size(), position.size(), static_cast<size_t>(kN)}));
  const double V = std::fabs(sig.nLimitFW);
  // The time between two recorded samples, since the recorder keeps one in measFactor base
  // samples.
  const double Ts = sig.measFactor * sys.sampleTime;

  // 1. Reset.
  est = SEstData{};
  {
    const int32_t loops = cls.loopCounter;
    cls = SClassData{};
    cls.loopCounter = loops;
  }
  const int32_t lc = cls.loopCounter == std::numeric_limits<int32_t>::max() ? cls.loopCounter : cls.loopCounter + 1;

  // 2. Travel relative to the corridor.
  const double pmax = MaxIgnoringNaN(samples, [&](int k) { return std::fabs(position[k]); });
  const double sMaxRatio = sys.posCorridor > 0.0 ? pmax / sys.posCorridor : 0.0;

  // 3. Only the samples with demand.
  double w[kN], i[kN], u[kN];
  // The kept samples are packed together, and the fit treats neighbours in w as one Ts apart.
  int n = 0;
  for (int k = 0; k < samples; ++k)
    if (demand[k] != 0.0) {
      w[n] = speed[k];
      i[n] = current[k];
      u[n] = demand[k];
      ++n;
    }

  const double demandN = sig.demand / sys.I_rated;
  eErrorCode error = eErrorCode_none;
  double kjOut = 1.0;
  double inc = 0.0;

  // 4. Too little data.
  if (n < 10) {
    // Negated so that a NaN speed counts as missing data. Below 10 the motor hardly moved, so the
    // trial counts towards the blocked verdict instead.
    if (!(V < 10.0)) {
      est.errorCode = eErrorCode_noData;
      return;
    }
    est.progress = lc > 4 ? 2 : 1;
    est.errorCode = lc > 4 ? eErrorCode_MotorBlocked : eErrorCode_none;
    cls.loopCounter = lc;
    cls.demand_n = demandN;
    cls.sMax = pmax;
    cls.vMax = V;
    est.qualLoadEstimation = eEstCategory_badEstimation;
    return;
  }

  // 5. Fit w(r+1) = theta1 (-w(r)) + theta2 i(r) + theta3 sign(w(r)).
  const int rows = n - 2;
  double M[kN][3];
  double y[kN];
  for (int r = 0; r < rows; ++r) {
    // With this sign theta[0] is the negative of the decay factor, about -0.99 for a slowly
    // decaying speed, hence the absolute value before the logarithm below.
    M[r][0] = -w[r];
    M[r][1] = i[r];
    M[r][2] = Sign(w[r]);
    y[r] = w[r + 1];
  }
  double theta[3];
  sysident::SolveLeastSquares3(M, y, rows, theta);

  // 6. Excitation.
  double G[3][3] = {};
  // G is M transposed times M, scaled by the sample count. Its determinant is zero when the
  // columns depend on each other; a motor at standstill makes the first and third columns zero.
  for (int r = 0; r < rows; ++r)
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        G[a][b] += M[r][a] * M[r][b];
  for (auto& row : G)
    for (double& g : row)
      g /= (n - 1);
  const double detM = sysident::Det3(G);

  // 7. and 8. Physical values.
  const bool usable = detM > 0.0 && theta[0] != 0.0;
  // Over one step the speed gains Ts x km / J per ampere, so theta[1] / Ts is km / J: 0.5 at Ts =
  // 0.0001 gives 5000, and km = 0.05 then gives J = 0.00001.
  const double b = theta[1] / Ts;
  // The failing branches leave kjOut at 1, so the next plan again reckons with J0 alone.
  if (!usable) {
    if (sig.nLimitFW == 0.0 && detM == 0.0) {
      // The motor did not move: ask for more demand, up to the fifth evaluation.
      est.progress = lc > 4 ? 2 : 1;
      error = lc > 4 ? eErrorCode_MotorBlocked : eErrorCode_none;
      // A share of 1 makes NextStep raise the demand straight to TorqueDemand_max.
      inc = lc <= 4 ? 1.0 : 0.0;
      cls.loopCounter = lc;
      cls.demand_n = demandN;
      cls.sMax = pmax;
      cls.vMax = 0.0;
      cls.detM = detM;
      est.qualLoadEstimation = eEstCategory_badEstimation;
    } else {
      error = eErrorCode_Estimator;
    }
  } else if (b == 0.0) {
    error = eErrorCode_Estimator;
  } else {
    // The decay factor is exp(-alpha x Ts): 0.99 at Ts = 0.0001 gives alpha = 100.5. J times alpha
    // below is the friction that grows with speed.
    const double alpha = std::fabs(std::log(std::fabs(theta[0]))) / Ts;
    // The friction expressed as a current, negative when it opposes the motion; the minus sign in
    // Fs turns it into a positive torque.
    const double q = theta[2] / theta[1];
    const double J = sys.km / b;
    const double kjRaw = J / sys.J0;
    const double Fs = -q * sys.km;
    double kj = kjRaw;
    double Load = J;
    if (kjRaw < 1.0) {
      kj = 1.0;
      Load = sys.J0;
    } else if (kjRaw > 1000.0) {
      kj = 1000.0;
      Load = 1000.0 * sys.J0;
    }
    double dynFr = J * alpha;
    if (dynFr < 0.0)
      dynFr = 0.0;
    // The floor keeps the divisions by statFr and statFr_n below away from zero.
    const double statFr = Fs <= 1e-06 ? 1e-06 : Fs;

    // 9. Reversals of the demand between its extremes.
    const double umax = MaxIgnoringNaN(n, [&](int k) { return u[k]; });
    // A reversal is a jump of exactly twice the largest demand, such as +2 A to -2 A. The speed
    // just before it is kept as a peak, and k1 and k2 mark the first two.
    int R = 0;
    int k1 = -1, k2 = -1;
    double peaks[kN];
    for (int k = 0; k + 1 < n; ++k)
      if (std::fabs(u[k + 1] - u[k]) == 2.0 * std::fabs(umax)) {
        if (R == 0)
          k1 = k;
        else if (R == 1)
          k2 = k;
        peaks[R++] = std::fabs(w[k]);
      }
    int status = 0;
    double vStd = 0.0;
    double tRatio = kNaN;
    // The standard deviation divides by R - 1 and the time ratio needs two reversals, so fewer
    // give no verdict.
    if (V < 4.0 || R < 2) {
      status = 4;
    } else {
      double mean = 0.0;
      for (int j = 0; j < R; ++j)
        mean += peaks[j];
      mean /= R;
      double squares = 0.0;
      for (int j = 0; j < R; ++j)
        squares += (peaks[j] - mean) * (peaks[j] - mean);
      vStd = std::sqrt(squares / (R - 1));
      // From rest to v takes half the time of going from v to -v, so without friction the ratio is
      // near 2: reversals at k1 = 49 and k2 = 149 give (150 - 50) / 50 = 2.
      const double t1 = Ts * (k1 + 1);
      const double t2 = Ts * (k2 + 1);
      tRatio = t1 == 0.0 ? 0.0 : (t2 - t1) / t1;
    }
    cls.tRatio = tRatio;
    cls.vStd_n = vStd / V;

    // 10. More demand for the next trial when the speed stayed well below the target.
    const double nT = (kj >= 1.0 && kj <= 30.0) ? 750.0 - (kj - 1.0) * 300.0 / 29.0 : 450.0;
    // The target speed falls from 750 1/min at kj = 1 to 450 at 30 and above.
    const double rho = V / (nT * kTwoPi / 60.0);
    const double span = sys.TorqueDemand_max - sys.TorqueDemand_min;
    if (span > 0.0 && rho <= 1.0) {
      const double g = rho < 0.5 ? 1.0 : 1.5 - rho;
      // No raise when the demand already uses that share of the span. At rho = 0.8, g is 0.7; a
      // demand of 0.6 with limits 0.2 and 1.0 uses 0.5, so inc becomes 0.7.
      inc = g <= (std::fabs(sig.demand) / sys.I_rated - sys.TorqueDemand_min) / span ? 0.0 : g;
    }

    // 11. Results.
    est.kj = kj;
    est.Load = Load;
    est.statFr = statFr;
    est.dynFr = dynFr;
    est.statFr_n = statFr / sys.M_rated;
    est.dynFr_n = dynFr / (sys.M_rated / sys.n_rated);
    cls.loopCounter = lc;
    cls.demand_n = demandN;
    cls.sMax = pmax;
    cls.vMax = V;
    cls.estLoad_estFr = Load / (statFr + dynFr * V);
    cls.detM = detM;
    cls.nIteration = sig.nIteration;

    // 12. Grade.
    const double L = cls.estLoad_estFr;
    const double sd = cls.vStd_n;
    const double tr = cls.tRatio;
    const double fsn = est.statFr_n;
    const double nIt = sig.nIteration;
    auto speedCheck = [&] {
      return (V > 200.0 || L > 0.0003 || (V > 100.0 && L > 0.0001)) ? eEstCategory_goodEstimation
                                                                    : eEstCategory_checkEstimation;
    };
    eEstCategory grade = eEstCategory_badEstimation;
    if (status == 4) {
      grade = eEstCategory_badEstimation;
    } else {
      const bool regular = !(V < 10.0 || L < 5e-05 || sd > 0.15 || tr > 2.5 || tr < 0.75 || nIt == 0.0);
      if (regular) {
        // A late evaluation, high friction or more than one iteration makes the speed check decide
        // as well.
        grade = (lc > 6 || fsn > 1.25 || nIt > 1.0) ? speedCheck() : eEstCategory_goodEstimation;
      } else if (V > 15.0 && tr < 2.5) {
        grade = speedCheck();
      } else {
        grade = (sd < 0.125 && std::fabs(cls.demand_n) / fsn > 50.0) ? eEstCategory_goodEstimation
                                                                     : eEstCategory_badEstimation;
        // Overrules the line before, and being negated it also rejects a NaN.
        if (!(L > 5e-05 && V > 30.0))
          grade = eEstCategory_badEstimation;
      }
    }
    est.qualLoadEstimation = grade;

    // 13. and 14.
    est.qualFrEstimation = eEstCategory_noResult;
    est.suggestionState = 0;
    est.suggestion = (grade == eEstCategory_checkEstimation && sig.increasePosLimit == 1)
                         ? eSuggestion_increasePosCorridor
                         : eSuggestion(0);
    // Done at the second trial in state 4, so a run from state 0 needs at least four evaluations.
    est.progress = (sig.counter >= 2.0 && sig.state == 4) ? 2 : 1;
    error = eErrorCode_none;
    kjOut = kj;
  }

  // 15. What the next plan needs.
  sig.estKJ = kjOut;
  sig.sMax_n = sMaxRatio;
  sig.accRatio = 1.0;
  sig.increaseDemandTorque = inc;
  est.errorCode = error;
}

int CSysIdentLib::GetVersion(std::string& info) const
{
  info = "Release v1.1";
  return 289;
}
