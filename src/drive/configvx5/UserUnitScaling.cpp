#include "UserUnitScaling.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "CCfgGroup.h"
#include "HexText.h"
#include "ISys.h"
#include "VX5Objects.h"

namespace {

SFraction Times(const SFraction& a, const SFraction& b)
{
  return MultiplyFractions(a, b);
}

}  // namespace

SFraction LinearMotorFeed(int32_t polePitch, int32_t positionUnit)
{
  const int64_t pitch = polePitch;
  return ReduceFraction({positionUnit == eUnitMicrometre ? pitch * 1000 : pitch, 1});
}

SFraction CalcVelocityFactor(int32_t increments, const SFraction& feed, const SFraction& gear, const SUnits& units)
{
  SFraction u{1, 1};
  int64_t k = 60;
  SFraction f = feed;
  switch (units.VelocityUnit) {
    case eUnitPerSecond:
      break;
    case eUnitRadPerSecond:
      u = {6283, 1000};
      break;
    case eUnitDegreePerSecond:
      u = {360, 1};
      break;
    case eUnitIncPerSecond:
      u = Times({gear.Numerator, gear.Denominator}, {increments, 1});
      break;
    case eUnitMmPerSecond:
      u = units.PositionUnit == eUnitMicrometre ? SFraction{1, 1000} : SFraction{1, 1};
      f = {1, 1};
      break;
    case eUnitUmPerSecond:
      u = units.PositionUnit == eUnitMillimetre ? SFraction{1000, 1} : SFraction{1, 1};
      f = {1, 1};
      break;
    default:
      k = 1;
      break;
  }
  u = ReduceFraction(u);
  return Times(Times(u, InvertFraction(f)), {1, k});
}

SFactorGroup CalcFactorGroup(const SFraction& gear, const SLoadTransmission& transmission, const SUnits& units,
                             int32_t positionIncrements, bool positionOnMotor, int32_t velocityIncrements,
                             bool velocityOnMotor)
{
  const SFraction t{transmission.Numerator, transmission.Denominator};
  SFraction g = gear;
  if (units.Reference == eUnitRefLoad && transmission.Type == eLoadTransmissionRotary)
    g = Times(g, t);
  g = ReduceFraction(g);

  SFraction f{1, 1};
  switch (units.PositionUnit) {
    case eUnitInc:
      f = positionOnMotor ? Times(g, {positionIncrements, 1}) : SFraction{positionIncrements, 1};
      break;
    case eUnitRad:
      f = {6283, 1000};
      break;
    case eUnitDeciDegree:
      f = {3600, 1};
      break;
    case eUnitMicrometre:
      f = {transmission.Denominator, transmission.Numerator};
      break;
    case eUnitMillimetre:
      // The feed in µm per revolution over 1000, exact: a feed of 4007 µm stays 4007/1000.
      f = Times({transmission.Denominator, 1}, {1, transmission.Numerator});
      f = Times(f, {1, 1000});
      break;
    default:
      break;
  }
  f = ReduceFraction(f);

  SFraction v = CalcVelocityFactor(velocityIncrements, f, g, units);
  SFraction h{1, 1};
  SFraction x = gear;
  if (transmission.Type == eLoadTransmissionRotary)
    x = Times(x, t);
  x = ReduceFraction(x);
  if (positionOnMotor && velocityOnMotor) {
  } else if (!positionOnMotor && !velocityOnMotor) {
    g = {1, 1};
  } else if (velocityOnMotor) {
    if (units.Reference == eUnitRefMotor)
      f = Times(f, t);
    h = x;
    v = Times(v, {x.Denominator, x.Numerator});
    g = {1, 1};
  } else {
    h = {x.Denominator, x.Numerator};
    v = Times(v, x);
    if (units.Reference == eUnitRefLoad)
      f = Times(f, {x.Denominator, x.Numerator});
    g = {1, 1};
  }
  return {g, f, v, h};
}

SFactorGroup LinearMotorFactors(int32_t polePitch, const SUnits& units, int32_t velocityIncrements)
{
  SFactorGroup result;
  result.FeedConstant = LinearMotorFeed(polePitch, units.PositionUnit);
  result.VelocityFactor = CalcVelocityFactor(velocityIncrements, result.FeedConstant, {1, 1}, units);
  return result;
}

void WriteFactorGroupObjects(CCfgGroup& group, const SFactorGroup& factors, bool checkOnly)
{
  using namespace vx5obj;
  const std::pair<const SObjRef&, int64_t> values[] = {
    {GearRatioNum, factors.GearRatio.Numerator},
    {GearRatioDen, factors.GearRatio.Denominator},
    {FeedNum, factors.FeedConstant.Numerator},
    {FeedDen, factors.FeedConstant.Denominator},
    {VelocityFactorNum, factors.VelocityFactor.Numerator},
    {VelocityFactorDen, factors.VelocityFactor.Denominator},
    {EncoderRatioNum, factors.EncoderRatio.Numerator},
    {EncoderRatioDen, factors.EncoderRatio.Denominator},
  };
  // The objects hold UNSIGNED32: a part beyond it would arrive cut to its low 32 bits and scale
  // every position and velocity wrongly. Nothing of the group is written then.
  for (const auto& [ref, value] : values)
    if (value < 0 || value > int64_t{UINT32_MAX})
      throw std::runtime_error(LoadText(15102) + " 0x" + ToHexStr(ref.Index, 4) + "." + ToHexStr(ref.SubIndex, 2) +
                               " = " + std::to_string(value));
  if (checkOnly)
    return;
  for (const auto& [ref, value] : values)
    group.WriteObjectValue(ref, value);
}
