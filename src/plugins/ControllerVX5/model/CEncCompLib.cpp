#include "CEncCompLib.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <utility>

using namespace enccomp;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kFillPasses = 9;

// Remainder modulo 1 with the sign of the divisor.
double Mod1(double x)
{
  if (!std::isfinite(x))
    return kNaN;
  if (x == 0.0)
    return 0.0;
  double r = std::fmod(x, 1.0);
  if (r != 0.0 && x < 0.0)
    r += 1.0;
  return r;
}

// Residual of e after a least-squares fit of c1 x^2 + c2 x + c3 over x = 1 .. n: Householder
// QR with column pivoting, so the badly scaled columns (x^2 reaches 1e6) cost no precision.
std::vector<double> RemoveQuadraticTrend(const std::vector<double>& e)
{
  const int n = static_cast<int>(e.size());
  constexpr int m = 3;
  std::vector<std::array<double, m>> a(n);
  for (int k = 0; k < n; ++k) {
    const double x = k + 1.0;
    a[k] = {x * x, x, 1.0};
  }
  const std::vector<std::array<double, m>> design = a;
  std::vector<double> b = e;
  std::array<int, m> perm{0, 1, 2};
  std::array<double, m> diag{};
  for (int j = 0; j < m; ++j) {
    // The column with the largest norm of what is left goes next.
    int pivot = j;
    double best = -1.0;
    for (int c = j; c < m; ++c) {
      double scale = 0.0, sum = 1.0;
      for (int k = j; k < n; ++k) {
        const double v = std::fabs(a[k][c]);
        if (v == 0.0)
          continue;
        if (v > scale) {
          sum = 1.0 + sum * (scale / v) * (scale / v);
          scale = v;
        } else {
          sum += (v / scale) * (v / scale);
        }
      }
      const double norm = scale * std::sqrt(sum);
      if (norm > best) {
        best = norm;
        pivot = c;
      }
    }
    if (pivot != j) {
      for (auto& row : a)
        std::swap(row[j], row[pivot]);
      std::swap(perm[j], perm[pivot]);
    }
    const double norm = best;
    if (norm == 0.0) {
      diag[j] = 0.0;
      continue;
    }
    const double alpha = a[j][j] > 0 ? -norm : norm;
    // v = x - alpha e1, stored in place; beta = 1 / (v' v / 2).
    a[j][j] -= alpha;
    double vtv = 0.0;
    for (int k = j; k < n; ++k)
      vtv += a[k][j] * a[k][j];
    if (vtv == 0.0) {
      diag[j] = alpha;
      continue;
    }
    const double beta = 2.0 / vtv;
    for (int c = j + 1; c < m; ++c) {
      double dot = 0.0;
      for (int k = j; k < n; ++k)
        dot += a[k][j] * a[k][c];
      dot *= beta;
      for (int k = j; k < n; ++k)
        a[k][c] -= dot * a[k][j];
    }
    double dot = 0.0;
    for (int k = j; k < n; ++k)
      dot += a[k][j] * b[k];
    dot *= beta;
    for (int k = j; k < n; ++k)
      b[k] -= dot * a[k][j];
    diag[j] = alpha;
  }
  // Back substitution R c = Q' b; a rank-deficient column gets coefficient 0.
  std::array<double, m> c{};
  for (int j = m - 1; j >= 0; --j) {
    if (diag[j] == 0.0)
      continue;
    double s = b[j];
    for (int i = j + 1; i < m; ++i)
      s -= a[j][i] * c[i];
    c[j] = s / diag[j];
  }
  std::array<double, m> coef{};
  for (int j = 0; j < m; ++j)
    coef[perm[j]] = c[j];
  std::vector<double> r(n);
  for (int k = 0; k < n; ++k) {
    const double x = design[k][1];
    r[k] = e[k] - ((coef[0] * x + coef[1]) * x + coef[2]);
  }
  return r;
}

// Circular gap filling: each pass gives every not-a-number bin the mean of its neighbours that
// are numbers, as they were before the pass.
void FillGaps(std::vector<double>& bins)
{
  const int n = static_cast<int>(bins.size());
  for (int pass = 0; pass < kFillPasses; ++pass) {
    if (std::none_of(bins.begin(), bins.end(), [](double v) { return std::isnan(v); }))
      return;
    const std::vector<double> before = bins;
    for (int i = 0; i < n; ++i) {
      if (!std::isnan(before[i]))
        continue;
      const double prev = before[(i + n - 1) % n];
      const double next = before[(i + 1) % n];
      if (!std::isnan(prev) && !std::isnan(next))
        bins[i] = (prev + next) / 2.0;
      else if (!std::isnan(prev))
        bins[i] = prev;
      else if (!std::isnan(next))
        bins[i] = next;
    }
  }
}

// The error profile of one recording over the 1024 fine bins.
std::vector<double> RecordingProfile(const double* a, double dt)
{
  constexpr int n = kRecordSamples;
  std::vector<double> v(n);
  for (int k = 0; k < n; ++k)
    v[k] = a[k] / kTwoPi;

  const double length = n * dt - dt;
  std::vector<double> t(n);
  const double step = length / (n - 1);
  for (int k = 0; k < n; ++k)
    t[k] = k * step;
  t[0] = 0.0;
  t[n - 1] = length;

  double travelled = 0.0;
  for (int k = 0; k + 1 < n; ++k) {
    double d = v[k + 1] - v[k];
    if (d > 0.5)
      d -= 1.0;
    else if (d < -0.5)
      d += 1.0;
    travelled += d;
  }

  std::vector<double> e(n);
  for (int k = 0; k < n; ++k) {
    const double ideal = Mod1(travelled / length * t[k] + 0.25 + v[0]);
    e[k] = Mod1(ideal - v[k]);
  }
  const double mean = std::accumulate(e.begin(), e.end(), 0.0) / n;
  for (double& x : e)
    x -= mean;
  const std::vector<double> r = RemoveQuadraticTrend(e);

  // Stable ascending order of the angles, not-a-number last.
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&v](int x, int y) {
    if (std::isnan(v[x]))
      return false;
    if (std::isnan(v[y]))
      return true;
    return v[x] < v[y];
  });

  std::vector<double> sum(kFineBins, 0.0);
  std::vector<int> count(kFineBins, 0);
  for (int k : order) {
    const double turns = v[k];
    if (!(turns >= 0.0 && turns < 1.0))
      continue;
    const int bin = static_cast<int>(std::floor(turns * kFineBins));
    sum[bin] += r[k];
    ++count[bin];
  }
  std::vector<double> profile(kFineBins);
  for (int b = 0; b < kFineBins; ++b)
    profile[b] = count[b] > 0 ? sum[b] / count[b] : kNaN;
  FillGaps(profile);
  return profile;
}

}  // namespace

void CalcCompensationTable(const double* samples, const double* periods, double* result, int& error)
{
  error = 1;
  std::vector<std::vector<double>> profiles;
  for (int j = 0; j < kMaxRecords; ++j) {
    const double* a = samples + static_cast<std::ptrdiff_t>(j) * kRecordSamples;
    if (std::all_of(a, a + kRecordSamples, [](double x) { return x == 0.0; }))
      continue;
    // A period that is no positive number makes the recording's time axis meaningless; its
    // profile would be all not-a-number, so the run has no usable result.
    if (!(std::isfinite(periods[j]) && periods[j] > 0.0)) {
      std::fill(result, result + kTableSize, 0.0);
      return;
    }
    profiles.push_back(RecordingProfile(a, periods[j]));
  }
  if (profiles.empty()) {
    std::fill(result, result + kTableSize, 0.0);
    return;
  }

  std::vector<double> mean(kFineBins);
  for (int b = 0; b < kFineBins; ++b) {
    double sum = 0.0;
    int count = 0;
    for (const auto& p : profiles)
      if (!std::isnan(p[b])) {
        sum += p[b];
        ++count;
      }
    mean[b] = count > 0 ? sum / count : kNaN;
  }

  constexpr int perCoarse = kFineBins / kTableSize;
  std::vector<double> coarse(kTableSize);
  for (int c = 0; c < kTableSize; ++c) {
    double sum = 0.0;
    for (int b = c * perCoarse; b < (c + 1) * perCoarse; ++b)
      sum += mean[b];
    coarse[c] = sum / perCoarse;
  }
  FillGaps(coarse);
  // Gaps wider than the filling reaches leave no value for part of the turn: writing such a
  // table would put garbage into the drive.
  if (std::any_of(coarse.begin(), coarse.end(), [](double x) { return std::isnan(x); })) {
    std::fill(result, result + kTableSize, 0.0);
    return;
  }
  for (int c = 0; c < kTableSize; ++c)
    result[c] = kTwoPi * coarse[c];
  error = 0;
}

void CEncCompLib::Calc(const std::vector<double>& samples, const std::vector<double>& periods,
                       std::vector<double>& table, int& error) const
{
  error = 1;
  if (samples.size() > static_cast<size_t>(kMaxSamples) || periods.size() > static_cast<size_t>(kMaxRecords))
    return;
  std::vector<double> sampleBuffer(kMaxSamples, 0.0);
  std::vector<double> periodBuffer(kMaxRecords, 0.0);
  std::copy(samples.begin(), samples.end(), sampleBuffer.begin());
  std::copy(periods.begin(), periods.end(), periodBuffer.begin());
  std::vector<double> result(kTableSize, 0.0);
  CalcCompensationTable(sampleBuffer.data(), periodBuffer.data(), result.data(), error);
  if (error == 0)
    table = std::move(result);
}
