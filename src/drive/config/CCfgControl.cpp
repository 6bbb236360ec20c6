#include "CCfgControl.h"

#include <cmath>
#include <map>

#include "CCfgGroup.h"
#include "CCfgOperation.h"
#include "CCfgUnits.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CFactorGroup.h"
#include "CSysData.h"
#include "ICANopen.h"
#include "ICfgDeviceAccess.h"
#include "ISys.h"

namespace {

const SObjRef kProfileVelocity{0x6081, 0, 7, 1, 4294967295LL};
const SObjRef kProfileAcceleration{0x6083, 0, 7, 1, 32767};
const SObjRef kProfileDeceleration{0x6084, 0, 7, 1, 32767};

const std::map<int, std::string>& ControlValueTexts()
{
  static const std::map<int, std::string> texts = {
    {eControlPosition, LoadText(2520)}, {eControlVelocity, LoadText(2521)}, {eControlTorque, LoadText(2522)}};
  return texts;
}

const std::map<int, std::string>& SetpointSourceTexts()
{
  static const std::map<int, std::string> texts = {
    {kSetpointCommunication, LoadText(2532)}, {eConnectorAnalog, LoadText(2580)}, {eConnectorPwm, LoadText(2579)},
    {eConnectorQuadrature, LoadText(2528)},   {eConnectorPulseDirection, LoadText(2529)}};
  return texts;
}

const std::map<int, std::string>& ProfileSourceTexts()
{
  static const std::map<int, std::string> texts = {{eProfileSourceDrive, LoadText(1508)},
                                                   {eProfileSourceMaster, LoadText(2533)}};
  return texts;
}

std::string Lookup(const std::map<int, std::string>& table, int key)
{
  const auto it = table.find(key);
  return it != table.end() ? it->second : std::string();
}

// Truncated toward zero, kept to its low 32 bits; NaN and values beyond 64 bits give 0.
uint32_t Low32OfTruncated(double value)
{
  if (!std::isfinite(value) || std::fabs(value) >= 9223372036854775808.0)
    return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(value));
}

}  // namespace

CCfgControl::CCfgControl(CCfgOperation* group) : m_group(group) {}

bool CCfgControl::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgControl::GetValueText()
{
  const SControl& control = m_group->GetOperationData().GetControl();
  std::vector<std::string> parts;
  if (control.ControlValue != 0)
    parts.push_back(GetControlValueText(control.ControlValue));
  if (control.SetpointSource != 0) {
    parts.push_back(GetSetpointSourceText(control.SetpointSource));
    if (control.SetpointSource != kSetpointCommunication)
      parts.push_back(GetConnectorName(control.SetpointConnector, control.SetpointSource, m_group->GetDevice()));
  }
  return JoinValueTexts(parts);
}

void CCfgControl::SetDefaults()
{
  SControl control;
  control.ControlValue = eControlPosition;
  control.SetpointSource = kSetpointCommunication;
  control.ProfileSource = eProfileSourceDrive;
  control.SetpointConnector = {0, 0, "", false};
  control.AutoEnable = false;
  control.HoldPosition = false;
  m_group->GetOperationData().SetControl(control);
}

std::string CCfgControl::GetControlValueText(int value)
{
  return Lookup(ControlValueTexts(), value);
}

std::string CCfgControl::GetSetpointSourceText(int source)
{
  return Lookup(SetpointSourceTexts(), source);
}

std::string CCfgControl::GetProfileSourceText(int source)
{
  return Lookup(ProfileSourceTexts(), source);
}

std::vector<int> CCfgControl::GetControlValues()
{
  return m_group->GetControlValues();
}

std::vector<int> CCfgControl::GetSetpointSources()
{
  return m_group->GetSetpointSources(m_group->GetOperationData().GetControl().ControlValue);
}

std::vector<int> CCfgControl::GetProfileSources()
{
  std::vector<int> sources;
  for (const auto& [source, text] : ProfileSourceTexts())
    sources.push_back(source);
  return sources;
}

std::vector<SValueRow> CCfgControl::GetRecommendedProfileParams()
{
  CDeviceSettings* settings = m_group->GetDeviceSettings();
  IObjDictn* dictn = m_group->GetObjectDictionary();
  const CSysData& sys = *settings->GetSysData();
  const int motorType = settings->GetDriveData()->GetMotor().Data.Type;

  const auto velocity = static_cast<int32_t>(static_cast<uint32_t>(dictn->GetObjectByRef(kProfileVelocity)));
  ICANopen* canopen = m_group->GetAccess()->GetCANopen();
  CFactorGroup* factors = canopen ? canopen->GetFactorGroup() : nullptr;
  const double factor = factors ? factors->GetVelocityFactor() : 1.0;
  const bool linearTransmission = sys.GetLoadTransmission().Type == eLoadTransmissionLinear;
  double scale = linearTransmission ? factor * 60.0 : factor;
  if (sys.GetUnits().VelocityUnit == eUnitUmPerSecond)
    scale *= 0.001;
  const uint32_t acceleration =
    Low32OfTruncated(static_cast<double>(dictn->GetObjectByRef(kProfileAcceleration)) * scale);
  const uint32_t deceleration =
    Low32OfTruncated(static_cast<double>(dictn->GetObjectByRef(kProfileDeceleration)) * scale);
  double jerk = acceleration * 10.0;
  if (jerk <= 1.0)
    jerk = 1.0;

  const bool linear = motorType == eMotorLinear || linearTransmission;
  const std::string accelerationUnit = LoadText(linear ? 1617 : 1615);
  const std::string jerkUnit = LoadText(linear ? 1618 : 1616);
  return {
    {LoadText(2521), std::to_string(velocity), CCfgUnits::GetUnitText(sys.GetUnits().VelocityUnit)},
    {LoadText(2523), std::to_string(acceleration), accelerationUnit},
    {LoadText(2524), std::to_string(deceleration), accelerationUnit},
    {LoadText(2525), std::to_string(Low32OfTruncated(jerk)), jerkUnit},
  };
}

void CCfgControl::SetControlValue(int value)
{
  SControl control = m_group->GetOperationData().GetControl();
  control.ControlValue = value;
  m_group->GetOperationData().SetControl(control);
}

void CCfgControl::SetSetpointSource(int source)
{
  SControl control = m_group->GetOperationData().GetControl();
  control.SetpointSource = source;
  m_group->GetOperationData().SetControl(control);
}

void CCfgControl::SetProfileSource(int source)
{
  SControl control = m_group->GetOperationData().GetControl();
  control.ProfileSource = source;
  m_group->GetOperationData().SetControl(control);
}

void CCfgControl::SetSignalConnector(const SConnector& connector)
{
  SControl control = m_group->GetOperationData().GetControl();
  control.SetpointConnector = connector;
  m_group->GetOperationData().SetControl(control);
}

void CCfgControl::SetEncoderResolution(int resolution)
{
  SSignalScaling scaling = m_group->GetOperationData().GetSignalScaling();
  scaling.Resolution = resolution;
  m_group->GetOperationData().SetSignalScaling(scaling);
}

void CCfgControl::SetSignalGain(int numerator, int denominator)
{
  SSignalScaling scaling = m_group->GetOperationData().GetSignalScaling();
  scaling.GainNumerator = numerator;
  scaling.GainDenominator = denominator;
  m_group->GetOperationData().SetSignalScaling(scaling);
}

void CCfgControl::SetSignalOffset(int offset)
{
  SSignalScaling scaling = m_group->GetOperationData().GetSignalScaling();
  scaling.Offset = offset;
  m_group->GetOperationData().SetSignalScaling(scaling);
}

void CCfgControl::SetSignalLowerLimit(int limit)
{
  SSignalScaling scaling = m_group->GetOperationData().GetSignalScaling();
  scaling.LowerLimit = limit;
  m_group->GetOperationData().SetSignalScaling(scaling);
}

void CCfgControl::SetSignalUpperLimit(int limit)
{
  SSignalScaling scaling = m_group->GetOperationData().GetSignalScaling();
  scaling.UpperLimit = limit;
  m_group->GetOperationData().SetSignalScaling(scaling);
}
