#include "ProductValueCheck.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "ProductParameterIds.h"
#include "StringTable.h"

namespace products {

namespace {

constexpr int32_t kDataTypeInteger = 2;
constexpr int32_t kDataTypeFlag = 3;
constexpr int kTextOutOfDriveRange = 16401;  // "liegt außerhalb des Bereichs, den der Antrieb aufnimmt"
constexpr int kTextRange = 16402;            // "%s bis %s"

constexpr int64_t kU8 = 255;
constexpr int64_t kU16 = 65535;
constexpr int64_t kU32 = 4294967295LL;

// The drive object each parameter ends up in (as the drive group writes motor, gear and
// encoder): the value in the catalogue unit times Scale, rounded, must lie in Low to High, the
// object's data type or the limits the drive gives it.
struct SDriveObjectRange {
  int32_t ParameterId;
  double Scale;
  int64_t Low;
  int64_t High;
};

constexpr SDriveObjectRange kDriveObjectRanges[] = {
  {ePpNominalVoltage, 100, 0, kU16},           // 0x2604 UNSIGNED16, 10 mV
  {ePpLinearNominalVoltage, 1, 0, kU16},       // 0x2604 UNSIGNED16, V
  {ePpResistance, 1000, 0, kU32},              // 0x232A.1 UNSIGNED32, mOhm
  {ePpInductance, 1, 0, kU16},                 // 0x2329.5 and .6 UNSIGNED16, µH
  {ePpThermalTimeWinding, 1000, 0, kU16},      // 0x232A.4 UNSIGNED16
  {ePpThermalTimeMotor, 1000, 0, kU32},        // 0x232A.5 UNSIGNED32
  {ePpMaxWindingTemperature, 1, 0, kU16},      // 0x232A.6 UNSIGNED16
  {ePpPeakCurrentRatio, 1, 0, kU16},           // 0x232A.7 UNSIGNED16
  {ePpTorqueConstant, 1000, 0, kU32},          // 0x2329.4 UNSIGNED32
  {ePpLinearForceConstant, 1000, 0, kU32},     // 0x2329.4 UNSIGNED32
  {ePpRotorInertia, 1000, 0, kU32},            // 0x2329.9 UNSIGNED32
  {ePpLinearMovingMass, 1, 0, kU32},           // 0x2329.9 UNSIGNED32
  {ePpRatedCurrent, 1000, 0, kU16},            // 0x2329.1 UNSIGNED16, mA
  {ePpLinearRatedCurrent, 1000, 0, kU16},      // 0x2329.1 UNSIGNED16, mA
  {ePpFrictionDc, 1000000, 0, kU32},           // 0x232A.2 UNSIGNED32
  {ePpFrictionTorque, 1000000, 0, kU32},       // 0x232A.2 UNSIGNED32
  {ePpViscousFriction, 1000000000, 0, kU32},   // 0x232A.3 UNSIGNED32
  {ePpPolePairs, 1, 0, kU8},                   // 0x2329.7 UNSIGNED8
  {ePpLinearPolePitch, 1, 0, 60},              // 0x2329.12 UNSIGNED8, up to 60 mm
  {ePpGearNumerator, 1, 0, kU32},              // 0x2600.1 UNSIGNED32
  {ePpGearDenominator, 1, 0, kU32},            // 0x2600.2 UNSIGNED32
  {ePpEncoderLines, 4, 0, kU32},               // 0x2315.2 or 0x2316.2 UNSIGNED32, counts
  {ePpSingleturnBits, 1, 0, kU8},              // 0x2315.6, its low byte
  {ePpMultiturnBits, 1, 0, kU8},               // 0x2315.6, the byte above
};

const SDriveObjectRange* FindDriveObjectRange(int parameterId)
{
  for (const SDriveObjectRange& r : kDriveObjectRanges)
    if (r.ParameterId == parameterId)
      return &r;
  return nullptr;
}

bool FitsDriveObject(const SDriveObjectRange& range, double value)
{
  const double scaled = value * range.Scale;
  // Beyond these the rounding itself is no longer defined; no object holds such values anyway.
  if (!(scaled > -9.0e18 && scaled < 9.0e18))
    return false;
  const long long rounded = std::llround(scaled);
  return rounded >= range.Low && rounded <= range.High;
}

// A limit in the catalogue unit: at most nine significant digits, with a decimal comma.
std::string LimitText(double value)
{
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", value);
  std::string text = buf;
  for (char& c : text)
    if (c == '.')
      c = ',';
  return text;
}

}  // namespace

bool ProductValueDriveRange(int parameterId, double& low, double& high)
{
  const SDriveObjectRange* range = FindDriveObjectRange(parameterId);
  if (!range)
    return false;
  low = static_cast<double>(range->Low) / range->Scale;
  high = static_cast<double>(range->High) / range->Scale;
  return true;
}

const SProductParameter* FindProductParameter(const std::vector<SProductParameter>& definitions, int parameterId)
{
  for (const SProductParameter& p : definitions)
    if (p.Id == parameterId)
      return &p;
  return nullptr;
}

eProductValueFault CheckProductValue(const SProductParameter* definition, double value)
{
  if (!definition)
    return eProductValueFault::UnknownParameter;
  if (!std::isfinite(value))
    return eProductValueFault::NotFinite;
  switch (definition->Datatypes_Id) {
  case kDataTypeInteger:
    if (std::trunc(value) != value)
      return eProductValueFault::NotWhole;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
      return eProductValueFault::OutOfRange;
    break;
  case kDataTypeFlag:
    if (value != 0.0 && value != 1.0 && value != -1.0)
      return eProductValueFault::NotFlag;
    break;
  default:
    break;
  }
  if (const SDriveObjectRange* range = FindDriveObjectRange(definition->Id); range && !FitsDriveObject(*range, value))
    return eProductValueFault::OutOfDriveRange;
  return eProductValueFault::None;
}

std::string ProductValueFaultText(eProductValueFault fault)
{
  switch (fault) {
  case eProductValueFault::None:
    return {};
  case eProductValueFault::UnknownParameter:
    return "ist kein bekannter Produktparameter";
  case eProductValueFault::NotFinite:
    return "ist keine gültige Zahl";
  case eProductValueFault::NotWhole:
    return "muss eine ganze Zahl sein";
  case eProductValueFault::OutOfRange:
    return "liegt außerhalb des zulässigen Bereichs";
  case eProductValueFault::NotFlag:
    return "muss 0 oder 1 sein (-1 gilt als 1)";
  case eProductValueFault::OutOfDriveRange:
    return platform::LoadString(kTextOutOfDriveRange);
  }
  return {};
}

std::string ProductValueFaultText(eProductValueFault fault, const SProductParameter* definition)
{
  std::string text = ProductValueFaultText(fault);
  double low = 0.0;
  double high = 0.0;
  if (fault != eProductValueFault::OutOfDriveRange || !definition || !ProductValueDriveRange(definition->Id, low, high))
    return text;
  std::string range = platform::LoadString(kTextRange, {LimitText(low), LimitText(high)});
  if (!definition->CatalogUnit.empty() && definition->CatalogUnit != "-")
    range += " " + definition->CatalogUnit;
  return text + " (" + range + ")";
}

bool CheckProductValues(const std::vector<SProductParameter>& definitions, const std::vector<SProductValue>& values,
                        std::string& error)
{
  for (const SProductValue& v : values) {
    const SProductParameter* definition = FindProductParameter(definitions, v.ParameterId);
    const eProductValueFault fault = CheckProductValue(definition, v.Value);
    if (fault == eProductValueFault::None)
      continue;
    const std::string name =
      definition && !definition->Name.empty() ? definition->Name : "Parameter " + std::to_string(v.ParameterId);
    error = name + ": " + ProductValueFaultText(fault, definition);
    return false;
  }
  error.clear();
  return true;
}

}  // namespace products
