/*
 * Offers the homing methods that fit the drive, its switches and its encoder, and edits the homing
 * record in the group's limits data. A fixed table ties each method number to a type, a detail
 * text and a limit switch requirement; GetTypes and GetMethods filter it by drive support and
 * assigned switches, and SetMethod stores the pick. For the velocities, the torque limit and the
 * block detection delay, 0 means not yet set: their getters then derive a default from the drive's
 * parameters and store it, so reading such a value can change the record.
 */
#include "CCfgHoming.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "CCfgLimits.h"
#include "CCfgUnits.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CSysData.h"
#include "ICfgDeviceAccess.h"
#include "ISys.h"

namespace {

// Drive parameters of homing (eDriveParameter).
constexpr int kZeroSearchVelocity = 11;
constexpr int kSwitchSearchVelocity = 12;
constexpr int kHomingTorque = 14;
constexpr int kBlockDetectionDelay = 19;

struct SMethodRow {
  int Method;
  int TextId;  // 0: no detail
  // Key into TypeTexts, and the number compared with the eHoming constants.
  int Type;
  // 0 needs a positive limit switch, 1 a negative one, 2 neither; SwitchDirections uses the same 0
  // and 1.
  int Requirement;
};

// The row {23, 2603, 8, 0} reads: method 23, detail text 2603, type 8, usable only with a positive
// limit switch. GetMethods returns its matches in the order of these rows.
constexpr SMethodRow kMethods[] = {
  {1, 0, 1, 2},     {2, 0, 3, 2},     {3, 2601, 7, 2},  {4, 2602, 7, 2},  {5, 2601, 5, 2},  {6, 2602, 5, 2},
  {7, 2603, 9, 0},  {8, 2604, 9, 0},  {9, 2605, 9, 0},  {10, 2606, 9, 0}, {11, 2607, 9, 1}, {12, 2608, 9, 1},
  {13, 2609, 9, 1}, {14, 2610, 9, 1}, {17, 0, 0, 2},    {18, 0, 2, 2},    {19, 2601, 6, 2}, {20, 2602, 6, 2},
  {21, 2601, 4, 2}, {22, 2602, 4, 2}, {23, 2603, 8, 0}, {24, 2604, 8, 0}, {25, 2605, 8, 0}, {26, 2606, 8, 0},
  {27, 2607, 8, 1}, {28, 2608, 8, 1}, {29, 2609, 8, 1}, {30, 2610, 8, 1}, {33, 2611, 10, 2}, {34, 2612, 10, 2},
  {35, 0, 11, 2},   {37, 0, 11, 2},   {-1, 2611, 13, 2}, {-2, 2612, 13, 2}, {-3, 2611, 12, 2}, {-4, 2612, 12, 2},
};

const std::vector<SHomingMethod>& MethodTable()
{
  // Built once, at the first call. FindMethod hands out pointers into it, which stay valid because
  // the table never changes afterwards.
  static const std::vector<SHomingMethod> table = [] {
    std::vector<SHomingMethod> rows;
    for (const SMethodRow& r : kMethods)
      rows.push_back({r.Method, r.TextId ? LoadText(r.TextId) : std::string(), r.Type, r.Requirement});
    return rows;
  }();
  return table;
}

const std::map<int, std::string>& TypeTexts()
{
  static const std::map<int, std::string> texts = [] {
    // The text ids do not rise with the types: type 4 has 2619 but type 6 has 2617. The pairs
    // therefore have to be listed, not computed.
    const std::pair<int, int> ids[] = {{0, 2613}, {1, 2614}, {2, 2615},  {3, 2616},  {4, 2619},
                                       {5, 2620}, {6, 2617}, {7, 2618},  {8, 2621},  {9, 2622},
                                       {10, 2623}, {11, 2624}, {12, 2625}, {13, 2626}};
    std::map<int, std::string> map;
    for (const auto& [type, id] : ids)
      map[type] = LoadText(id);
    return map;
  }();
  return texts;
}

std::string TypeText(int type)
{
  const auto it = TypeTexts().find(type);
  return it != TypeTexts().end() ? it->second : std::string();
}

const SHomingMethod* FindMethod(int method)
{
  for (const SHomingMethod& row : MethodTable())
    if (row.Method == method)
      return &row;
  return nullptr;
}

bool Contains(const std::vector<int>& list, int value)
{
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Truncated toward zero into the int range; NaN gives 0.
int32_t TruncateToInt32(double value)
{
  if (std::isnan(value))
    return 0;
  // Clamping comes before the cast because converting a double outside the int range is undefined.
  // 3e9 becomes 2147483647, and -2.7 becomes -2.
  return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

std::string FillIn(int textId, const std::string& value)
{
  std::string text = LoadText(textId);
  // Only the first placeholder is replaced; a text without one comes back unchanged and the value
  // is not shown.
  const size_t at = text.find("%s");
  if (at != std::string::npos)
    text.replace(at, 2, value);
  return text;
}

}  // namespace

CCfgHoming::CCfgHoming(CCfgLimits* group) : m_group(group) {}

bool CCfgHoming::UsesSwitchSeekVelocity(int type)
{
  return type != eHomingIndex && type != eHomingCurrentPosition && type != eHomingNone;
}

bool CCfgHoming::UsesTargetSeekVelocity(int type)
{
  return type != eHomingCurrentPosition && type != eHomingStop && type != eHomingNone;
}

int CCfgHoming::GetHomingType(int method)
{
  const SHomingMethod* row = FindMethod(method);
  // A number missing from the table counts as eHomingNone, for which neither seek velocity is
  // used.
  return row ? row->Type : eHomingNone;
}

std::string CCfgHoming::GetMethodText(const SHomingMethod& method)
{
  return method.DetailText + " (" + std::to_string(method.Method) + ")";
}

bool CCfgHoming::IsSupported(int method)
{
  ICfgDeviceAccess* access = m_group->GetAccess();
  // Without device access no method is supported, so GetTypes and GetMethods both come back empty.
  return access && access->IsHomingMethodSupported(method);
}

std::vector<int> CCfgHoming::SwitchDirections()
{
  const CLimitsData& limits = m_group->GetLimitsData();
  // Holds the requirements that the assigned switches can meet: 1 for negative, 0 for positive,
  // both or nothing. Requirement 2 is not in the list and is tested separately by the callers.
  std::vector<int> directions;
  if (!limits.GetNegativeLimitSwitches().empty())
    directions.push_back(1);
  if (!limits.GetPositiveLimitSwitches().empty())
    directions.push_back(0);
  return directions;
}

bool CCfgHoming::IsOffered(int type, const std::vector<int>& directions)
{
  // For these two types one supported method with a matching limit switch is enough. With only a
  // positive switch the list is {0}, so a row with requirement 0 counts and one with 1 does not.
  // Other types need a row with requirement 2.
  const bool reversing = type == eHomingHome || type == eHomingHomeIndex;
  for (const SHomingMethod& row : MethodTable())
    if (row.Type == type && IsSupported(row.Method) &&
        (row.LimitSwitchRequirement == 2 || (reversing && Contains(directions, row.LimitSwitchRequirement))))
      return true;
  return false;
}

std::vector<int> CCfgHoming::GetTypes()
{
  const CLimitsData& limits = m_group->GetLimitsData();
  const std::vector<int> directions = SwitchDirections();
  std::vector<int> types;
  // Each candidate with whether it needs an index pulse, in offering order.
  const auto offer = [&](int type, bool needsIndex) {
    // Types that rely on an index pulse are dropped before the table is searched.
    if (needsIndex && !m_group->HasIndexPulse())
      return;
    if (IsOffered(type, directions))
      types.push_back(type);
  };
  if (!limits.GetNegativeLimitSwitches().empty()) {
    offer(eHomingNegativeLimitIndex, true);
    offer(eHomingNegativeLimit, false);
  }
  if (!limits.GetPositiveLimitSwitches().empty()) {
    offer(eHomingPositiveLimitIndex, true);
    offer(eHomingPositiveLimit, false);
  }
  // A connector type of 0 means that no home switch is assigned, which rules out all six home
  // types.
  if (limits.GetHomeSwitch().connector.type != 0) {
    offer(eHomingPositiveHomeIndex, true);
    offer(eHomingPositiveHome, false);
    offer(eHomingNegativeHomeIndex, true);
    offer(eHomingNegativeHome, false);
    offer(eHomingHomeIndex, true);
    offer(eHomingHome, false);
  }
  // The last four types need no switch; drive support and, for two of them, the index pulse
  // decide.
  offer(eHomingIndex, true);
  offer(eHomingCurrentPosition, false);
  offer(eHomingStopIndex, true);
  offer(eHomingStop, false);
  return types;
}

std::vector<SHomingMethod> CCfgHoming::GetMethods(int type)
{
  const std::vector<int> directions = SwitchDirections();
  std::vector<SHomingMethod> methods;
  // Applies the switch requirement row by row: type 9 with only a negative limit switch keeps
  // methods 11 to 14 and drops 7 to 10, as far as the drive supports them.
  for (const SHomingMethod& row : MethodTable())
    if (row.Type == type && IsSupported(row.Method) &&
        (row.LimitSwitchRequirement == 2 || Contains(directions, row.LimitSwitchRequirement)))
      methods.push_back(row);
  return methods;
}

std::string CCfgHoming::GetTypeText(int type)
{
  std::string text = TypeText(type);
  const std::vector<SHomingMethod> methods = GetMethods(type);
  // The number is added only when the type leaves a single choice. Type 11 shows one if the drive
  // supports just one of methods 35 and 37, and none if it supports both.
  if (methods.size() == 1)
    text += " (" + std::to_string(methods.front().Method) + ")";
  return text;
}

void CCfgHoming::SetMethod(const SHomingMethod& method)
{
  // The whole record is read and written back, so the offset, velocities and limits survive a
  // change of method.
  SHoming homing = m_group->GetLimitsData().GetHoming();
  homing.Method = method.Method;
  m_group->GetLimitsData().SetHoming(homing);
}

int CCfgHoming::GetOffset()
{
  return m_group->GetLimitsData().GetHoming().Offset;
}

void CCfgHoming::SetOffset(int offset)
{
  SHoming homing = m_group->GetLimitsData().GetHoming();
  homing.Offset = offset;
  m_group->GetLimitsData().SetHoming(homing);
}

int CCfgHoming::DefaultVelocity(int parameter)
{
  // The default arrives as a 64-bit value; going through uint32_t keeps its low 32 bits and reads
  // them as signed, so 0xFFFFFFFF becomes -1.
  const auto drive = static_cast<int32_t>(static_cast<uint32_t>(m_group->GetParameterInfo(parameter).Default));
  // The fraction is cut off, not rounded: a factor of 0.5 and a default of 25 give 12.
  return TruncateToInt32(m_group->GetVelocityFactor() * drive);
}

int CCfgHoming::GetTargetSeekVelocity()
{
  SHoming homing = m_group->GetLimitsData().GetHoming();
  // Any value but 0 is taken as set. A velocity stored as 0 is therefore replaced by the drive's
  // default at the next read.
  if (homing.ZeroSearchVelocity != 0)
    return homing.ZeroSearchVelocity;
  homing.ZeroSearchVelocity = RoundToTens(DefaultVelocity(kZeroSearchVelocity));
  m_group->GetLimitsData().SetHoming(homing);
  // What is shown is what will be written.
  return homing.ZeroSearchVelocity;
}

void CCfgHoming::SetTargetSeekVelocity(int velocity)
{
  SHoming homing = m_group->GetLimitsData().GetHoming();
  homing.ZeroSearchVelocity = velocity;
  m_group->GetLimitsData().SetHoming(homing);
}

int CCfgHoming::GetSwitchSeekVelocity()
{
  SHoming homing = m_group->GetLimitsData().GetHoming();
  // Follows the same rule as the target velocity, with its own drive parameter.
  if (homing.SwitchSearchVelocity != 0)
    return homing.SwitchSearchVelocity;
  homing.SwitchSearchVelocity = RoundToTens(DefaultVelocity(kSwitchSearchVelocity));
  m_group->GetLimitsData().SetHoming(homing);
  // What is shown is what will be written.
  return homing.SwitchSearchVelocity;
}

void CCfgHoming::SetSwitchSeekVelocity(int velocity)
{
  SHoming homing = m_group->GetLimitsData().GetHoming();
  homing.SwitchSearchVelocity = velocity;
  m_group->GetLimitsData().SetHoming(homing);
}

int CCfgHoming::GetTorqueLimit()
{
  SHoming homing = m_group->GetLimitsData().GetHoming();
  if (homing.TorqueLimit != 0)
    return homing.TorqueLimit;
  const auto drive = static_cast<int32_t>(static_cast<uint32_t>(m_group->GetParameterInfo(kHomingTorque).Default));
  // Needs device settings to be present, which IsDriveSystemSet checks.
  const SMotorData& motor = m_group->GetDeviceSettings()->GetDriveData()->GetMotor().Data;
  // The drive's default is divided by 1000 and scaled by two motor values: a default of 500 with
  // Values[12] = 4 and Values[5] = 100 gives 200. The division is done in floating point, so a
  // small default is not lost before the second factor.
  homing.TorqueLimit = RoundToTens(TruncateToInt32(drive * motor.Values[12] / 1000.0 * motor.Values[5]));
  m_group->GetLimitsData().SetHoming(homing);
  return homing.TorqueLimit;
}

void CCfgHoming::SetTorqueLimit(int limit)
{
  SHoming homing = m_group->GetLimitsData().GetHoming();
  homing.TorqueLimit = limit;
  m_group->GetLimitsData().SetHoming(homing);
}

int CCfgHoming::GetBlockDetectionDelay()
{
  SHoming homing = m_group->GetLimitsData().GetHoming();
  if (homing.BlockDetectionDelay != 0)
    return homing.BlockDetectionDelay;
  const auto value =
    static_cast<int32_t>(static_cast<uint32_t>(m_group->GetParameterInfo(kBlockDetectionDelay).Default));
  // Taken over as the drive gives it, with no unit factor and no rounding, unlike the velocities
  // and the torque limit.
  homing.BlockDetectionDelay = value;
  m_group->GetLimitsData().SetHoming(homing);
  return value;
}

void CCfgHoming::SetBlockDetectionDelay(int delay)
{
  SHoming homing = m_group->GetLimitsData().GetHoming();
  homing.BlockDetectionDelay = delay;
  m_group->GetLimitsData().SetHoming(homing);
}

std::string CCfgHoming::GetPositionUnitText()
{
  // The unit comes from the device settings, not from the limits data that holds the offset
  // itself.
  return CCfgUnits::GetUnitText(m_group->GetDeviceSettings()->GetSysData()->GetUnits().PositionUnit);
}

std::string CCfgHoming::GetVelocityUnitText()
{
  return CCfgUnits::GetUnitText(m_group->GetDeviceSettings()->GetSysData()->GetUnits().VelocityUnit);
}

bool CCfgHoming::IsLinearMotor()
{
  return m_group->GetDeviceSettings()->GetDriveData()->GetMotor().Data.Type == eMotorLinear;
}

std::string CCfgHoming::GetTorqueUnitText()
{
  // The unit text and the caption both depend on IsLinearMotor and have to change together.
  return LoadText(IsLinearMotor() ? 1614 : 1613);
}

std::string CCfgHoming::GetTorqueLimitCaption()
{
  return LoadText(IsLinearMotor() ? 2627 : 2628);
}

double CCfgHoming::GetTorqueScale()
{
  return m_group->GetCurrentToTorqueFactor();
}

std::string CCfgHoming::GetTorqueInfoText()
{
  const SGear& gear = m_group->GetDeviceSettings()->GetDriveData()->GetGear();
  // No text without a numerator of at least 2 and a torque limit of the gear that is more than
  // practically zero.
  if (gear.Numerator < 2 || gear.MaxShortTermTorque <= 1e-10)
    return {};
  // The gear's torque is multiplied by 1000 to compare it with TorqueLimit and rounded up: 12.5
  // gives 12500.
  const double threshold = std::ceil(gear.MaxShortTermTorque * 1000.0);
  // Written as a negated comparison so that NaN is turned away as well; what passes fits the cast
  // to int.
  if (!(threshold < 2147483647.0))
    return {};
  const int limit = static_cast<int>(threshold);
  // Reaching the threshold is enough: at 12500 a limit of 12499 gives no text, while 12500 does.
  if (m_group->GetLimitsData().GetHoming().TorqueLimit < limit)
    return {};
  return FillIn(2516, std::to_string(limit) + " " + GetTorqueUnitText());
}

bool CCfgHoming::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgHoming::GetValueText()
{
  const int method = m_group->GetLimitsData().GetHoming().Method;
  const SHomingMethod* row = FindMethod(method);
  // A method missing from the table and one of type eHomingNone both give an empty text.
  if (!row || row->Type == eHomingNone)
    return {};
  // Uses TypeText, not GetTypeText: the method number already leads the text, and GetTypeText
  // could append one again.
  return JoinValueTexts({std::to_string(method), LoadText(2629) + " " + TypeText(row->Type)});
}
