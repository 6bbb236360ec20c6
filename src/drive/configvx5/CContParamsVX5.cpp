#include "CContParamsVX5.h"

#include <algorithm>
#include <cmath>

#include "HlpContParams.h"
#include "MotorFields.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kSqrt6 = 2.449489742783178;
// Sampling period of the current controller (s).
constexpr double kP = 0.00015;

int64_t Trunc(double x)
{
  if (!(x == x))
    return 0;
  if (x >= 9.2e18)
    return INT64_MAX;
  if (x <= -9.2e18)
    return INT64_MIN;
  return static_cast<int64_t>(x);
}

int32_t AtLeastOne(int64_t v)
{
  if (v < 1)
    return 1;
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Catalogue-number fragments of the linear motors whose moving mass the catalogue leaves to the
// drive system, with that mass in g; looked for in this order.
struct SMassFragment {
  const char* Fragment;
  double Mass;
};
constexpr SMassFragment kMassFragments[] = {{"0405", 5.0}, {"0418", 18.0}, {"0428", 28.0}, {"0498", 98.0}};

}  // namespace

CContParamsVX5::CContParamsVX5(CDriveData& driveData, CSysData& sysData)
  : m_driveData(&driveData), m_sysData(&sysData), m_catalogNumber(driveData.GetMotor().CatalogNumber),
    m_motor(driveData.GetMotor().Data), m_texts(driveData.GetMotor().Texts)
{
}

bool CContParamsVX5::Calculate(SContParamsSet& out, IObjDictn& dictionary, uint32_t hw, double velocityFactor)
{
  if (!CalcCurrentControl(out.Current, hw))
    return false;
  if (!CalcFluxControl(out.Flux, hw))
    return false;
  const int sel = static_cast<int>(dictionary.GetObjectByRef(kRefPositionSelector));
  const auto res = static_cast<uint32_t>(dictionary.GetObjectByRef(kRefVelocityResolution));
  if (!CalcVelocityControl(out.Velocity, sel, res))
    return false;
  if (!CalcPositionControl(out.Position, sel, res))
    return false;
  const auto peak = static_cast<uint32_t>(dictionary.GetObjectByRef(kRefPeakCurrent));
  const int cm = static_cast<int>(dictionary.GetObjectByRef(kRefCommutationMode));
  return CalcProfile(out.Profile, peak, velocityFactor, cm);
}

bool CContParamsVX5::TimeConstant(double inductance, double& tau, double& r) const
{
  const double resistance = m_motor.Values[eMvResistance];
  if (resistance == 0.0)
    return false;
  const auto extra = static_cast<uint32_t>(2 * static_cast<int64_t>(m_sysData->GetExtraInductance()));
  tau = (inductance + static_cast<double>(extra)) * 1e-6 / resistance;
  r = tau / kP;
  return true;
}

bool CContParamsVX5::CalcCurrentControl(SCurrentControl& out, uint32_t hw)
{
  return CalcCurrent(out, m_motor.Values[eMvInductance], hw);
}

bool CContParamsVX5::CalcFluxControl(SCurrentControl& out, uint32_t hw)
{
  return CalcCurrent(out, m_motor.Values[eMvInductance2], hw);
}

bool CContParamsVX5::CalcCurrent(SCurrentControl& out, double inductance, uint32_t hw)
{
  out = {};
  double tau = 0, r = 0;
  if (!TimeConstant(inductance, tau, r))
    return false;
  double t = 0, f = 0;
  if (tau < 7.5e-5) {
    t = kP;
    f = kP;
  } else if (tau < 1.5e-4) {
    t = (0.95 + 0.1 * r) * kP;
    f = (0.8 + 0.4 * r) * kP;
  } else if (tau < 6e-4) {
    t = (1.05 - 0.05 * (r - 1) / 3) * tau;
    f = (1.2 - 0.2 * (r - 1) / 3) * kP;
  } else {
    t = tau;
    f = kP;
  }
  const double resistance = m_motor.Values[eMvResistance];
  out.Gain = AtLeastOne(Trunc(1000 * t / (f * 2 / resistance)));
  out.ResetTime = AtLeastOne(Trunc(1e6 * t));

  const uint64_t i = static_cast<uint64_t>(Trunc(1000 * m_motor.Values[eMvRatedCurrent])) & 0xFFFF;
  const uint64_t product = (i * static_cast<uint32_t>(out.Gain)) & 0xFFFFFFFF;
  const uint64_t w = (((product / 1000) * 256 + 5000) / 10000) & 0xFFFF;
  const uint64_t limit = hw > 2116 ? 511 : 256;
  if (w == 0 || w > limit)
    return false;
  const uint64_t reset = static_cast<uint32_t>(out.ResetTime) & 0xFFFF;
  if (reset == 0)
    return false;
  const uint64_t q = (1000000 / reset) & 0xFFFF;
  return q >= 384 && q <= 6667;
}

void CContParamsVX5::Inertias(int sel, double& jm, double& jl) const
{
  const double jr = m_motor.Values[eMvRotorInertia];
  const double load = m_sysData->GetLoad();
  if (m_motor.Type == eMotorLinear) {
    if (sel == 1) {
      const double mass = MassFromMotorName();
      jm = 0.001 * mass;
      jl = 0.001 * (load + jr - mass);
    } else {
      jm = 0.001 * jr;
      jl = 0.001 * load;
    }
  } else {
    jm = 1e-7 * jr;
    jl = 1e-7 * load * CalcInertiaFactor(m_driveData->GetGear(), m_sysData->GetLoadTransmission());
  }
}

bool CContParamsVX5::DesignSpeedLoop(int sel, uint32_t res, SSpeedLoop& out)
{
  double tau = 0, r = 0;
  if (!TimeConstant(m_motor.Values[eMvInductance], tau, r))
    return false;
  double h = 0;
  if (tau < 7.5e-5) {
    h = 0.0002625;
  } else if (tau < 1.5e-4) {
    h = (0.95 + 0.1 * r) * kP * 1.75;
  } else if (tau < 6e-4) {
    const double m = 1.2 - 0.2 * (r - 1) / 3;
    h = 0.0006 / (m * m * m);
  } else {
    h = 0.0006;
  }
  double jm = 0, jl = 0;
  Inertias(sel, jm, jl);

  const double kt = m_motor.Values[eMvTorqueConstant];
  const double current = m_motor.Values[eMvRatedCurrent];
  const double u = m_motor.Values[eMvNominalVoltage];
  const double resistance = m_motor.Values[eMvResistance];
  const int pp0 = m_motor.PolePairs;
  double k = 0, y = 1, pitch = 0;
  int pp = pp0;
  if (m_motor.Type == eMotorLinear) {
    k = kt;
    y = std::sqrt(kt * current / jm * 0.001 * u);
    pp = 0;
    pitch = 0.001 * pp0;
  } else if (m_motor.Type == eMotorDc || m_motor.Type == eMotorBrushless) {
    k = 0.001 * kt;
    const double c = kTwoPi * k;
    const double d = 0.001 * m_motor.MoreValues[eMmFrictionTorque];
    const double f = m_motor.Type == eMotorBrushless ? m_motor.MoreValues[eMmViscousFriction] * 0.001 * 60 / kTwoPi : 0.0;
    y = (u - current * resistance) / c;
    for (int n = 0; n < 19; ++n)
      y = (u - ((f * y + d) / k + current) * resistance) / c;
  } else {
    k = 0.001 * kt;
  }
  return DesignVelocityLoop(jm, jl, k, h, sel, res, pp, pitch, y, out);
}

bool CContParamsVX5::DesignVelocityLoop(double jm, double jl, double k, double h, int sel, uint32_t res, int pp,
                                        double pitch, double y, SSpeedLoop& out)
{
  if (jm == 0.0)
    return false;
  const double j = jm + jl;
  const double rho = j / jm;
  double tf = 0.0001;
  double a = 0, b = 0;
  switch (sel) {
  case 1:
    a = pitch != 0 ? 3.1 : 2.0;
    b = pitch != 0 ? 0.0007 : (pp == 1 ? 0.0002 : 0.0004);
    break;
  case 2:
    a = 2.0;
    break;
  case 4:
    a = pitch != 0 ? 3.1 : 2.0;
    b = 0.0002;
    break;
  case 5:
  case 6:
    a = pitch != 0 ? 3.1 : 2.0;
    if (res > 2047)
      b = 0.0003;
    else if (res < 64)
      b = 0.0007;
    else
      b = 0.0007 - (static_cast<double>(res) - 64) * 2.0161290322580645e-07;
    break;
  default:
    a = 2.5;
    b = 0.0005;
    break;
  }
  double tsigma = 0, kp = 0;
  if (sel != 2) {
    tf = std::min(b * std::sqrt(rho), 0.01);
    tsigma = h + tf;
    kp = j / (k * a * tsigma);
  } else {
    if (rho == 0.0 || pp == 0)
      return false;
    const double q = std::min(0.2 * y / std::sqrt(static_cast<double>(pp)), 16.666666666666668);
    const double fh = q / std::sqrt(rho) * 6 * pp;
    const double th = 2.5 / fh;
    const double tmax = 0.025 - h;
    double tx = 0, c = 0;
    if (tmax / th > 1) {
      tx = th;
      c = 1;
    } else {
      tx = tmax;
      c = tmax / th;
    }
    tsigma = h + tx;
    kp = 2 * kPi * c * j / (k * a * tsigma);
  }
  double ti = a * a * tsigma;
  ti = std::clamp(ti, 0.002, 0.1);
  if (pitch != 0)
    kp *= pitch;
  out.Kp = kp;
  out.Ti = ti;
  out.T3 = 3 * tsigma;
  out.Tf = tf;
  return true;
}

double CContParamsVX5::GetInertiaRatio(int sel)
{
  double jm = 0, jl = 0;
  Inertias(sel, jm, jl);
  return (jm + jl) / jm;
}

double CContParamsVX5::GainFactor(int sel, uint32_t res, bool position)
{
  const bool applies = sel == 1 || sel == 4 || ((sel == 5 || sel == 6) && res > 3999);
  if (!applies)
    return 1.0;
  const double rho = GetInertiaRatio(sel);
  if (!(rho >= 1 && rho < 10))
    return 1.0;
  return position ? 2.5 - rho / 6 + 1.0 / 6 : 2.0 - rho / 9 + 1.0 / 9;
}

bool CContParamsVX5::CalcVelocityControl(SVelocityControl& out, int sel, uint32_t res)
{
  out = {};
  SSpeedLoop loop;
  if (!DesignSpeedLoop(sel, res, loop))
    return false;
  out.GainFactor = GainFactor(sel, res, false);
  out.Gain = AtLeastOne(Trunc(10000 * loop.Kp));
  out.ResetTime = AtLeastOne(Trunc(10000 * loop.Ti));
  out.FilterTime = AtLeastOne(Trunc(10000 * loop.Tf));
  const uint64_t reset = static_cast<uint32_t>(out.ResetTime) & 0xFFFF;
  if (reset < 20 || reset > 1000)
    return false;
  const uint64_t i = static_cast<uint64_t>(Trunc(1000 * m_motor.Values[eMvRatedCurrent])) & 0xFFFF;
  if (i == 0)
    return false;
  const uint64_t scaled = (static_cast<uint64_t>(static_cast<uint32_t>(out.Gain)) * 25600) & 0xFFFFFFFF;
  const uint64_t g = ((((scaled / i) * 128) & 0xFFFFFFFF) / 15360) & 0xFFFF;
  return g >= 1 && g <= 2048;
}

bool CContParamsVX5::CalcPositionControl(SPositionControl& out, int sel, uint32_t res)
{
  out = {};
  SSpeedLoop loop;
  if (!DesignSpeedLoop(sel, res, loop) || loop.T3 == 0.0)
    return false;
  out.Gain = AtLeastOne(Trunc(1 / (loop.T3 * 20)));
  out.GainFactor = GainFactor(sel, res, true);
  return true;
}

bool CContParamsVX5::NoBrakeLetters() const
{
  return m_texts[6].find_first_of("GPS") == std::string::npos;
}

bool CContParamsVX5::CalcMotionLimits(double peakCurrent, int commutationMode, double& v, double& acc, double& dec)
{
  double jm = 0, jl = 0, k = 0, vnl = 0;
  const double jr = m_motor.Values[eMvRotorInertia];
  const double kt = m_motor.Values[eMvTorqueConstant];
  if (m_motor.Type == eMotorLinear) {
    jm = 0.001 * jr;
    jl = 0.001 * m_sysData->GetLoad();
    k = kt;
    vnl = 24.0 / (2 * k / kSqrt6);
  } else {
    jm = 1e-7 * jr;
    jl = 1e-7 * CalcInertiaFactor(m_driveData->GetGear(), m_sysData->GetLoadTransmission()) * m_sysData->GetLoad();
    k = 0.001 * kt;
    vnl = m_motor.Values[eMvNominalVoltage] / k;
  }
  if (!CalcSpeedAndAcceleration(v, acc, vnl, k, peakCurrent, jm, jl))
    return false;
  double delta = commutationMode == 2 ? 0.1 : 0.3;
  if (m_motor.Type == eMotorDc && NoBrakeLetters())
    delta = 0.1;
  dec = delta * acc;
  acc /= 1.5;
  dec /= 1.5;
  return true;
}

bool CContParamsVX5::CalcProfile(SProfileParams& out, uint32_t peakCurrentRaw, double velocityFactor,
                                 int commutationMode)
{
  out = {};
  double v = 0, acc = 0, dec = 0;
  if (!CalcMotionLimits(peakCurrentRaw / 1000.0, commutationMode, v, acc, dec))
    return false;
  double vv = 0, aa = 0, dd = 0;
  if (m_motor.Type == eMotorLinear) {
    const double pp0 = m_motor.PolePairs;
    vv = 1000 * v;
    aa = 1000 * acc / pp0;
    dd = 1000 * dec / pp0;
  } else {
    vv = v * 60 / kTwoPi;
    aa = acc / kTwoPi;
    dd = dec / kTwoPi;
  }
  out.Velocity = AtLeastOne(Trunc(velocityFactor * 1000 * std::floor(2 * vv / 1000) * 0.5));
  out.Acceleration = AtLeastOne(Trunc(std::floor(aa * 0.1 + 0.500002) / 0.1));
  out.Deceleration = AtLeastOne(Trunc(std::floor(dd * 0.1 + 0.500002) / 0.1));
  return true;
}

double CContParamsVX5::MassFromMotorName() const
{
  for (const SMassFragment& f : kMassFragments)
    if (m_catalogNumber.find(f.Fragment) != std::string::npos)
      return f.Mass;
  return m_motor.Values[eMvRotorInertia];
}
