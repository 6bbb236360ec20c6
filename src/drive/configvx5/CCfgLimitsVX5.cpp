/*
 * Moves the limits, limit and home switches and homing settings between a working copy, the stored
 * device settings and the drive's objects. A refresh reads the drive into the stored settings and
 * merges these into the working copy; an apply writes the working copy to the drive and then
 * merges it into the stored settings. BeginApply has to run before WriteToDevice, since it holds
 * the checks that can still end the apply with the drive untouched and then switches the power
 * stage off. Two values need care on the way back: the homing torque, which loses precision in its
 * conversion, and the position limits, whose absence is coded in the relation of two object pairs.
 */
#include "CCfgLimitsVX5.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "ISys.h"
#include "MotorFields.h"
#include "ObjWriteRange.h"
#include "VX5Objects.h"

namespace {

using namespace vx5obj;

// Both torque limits count tenths of a percent: 150 % is written as 1500, and the upper bound of
// 6000 stands for 600 %.
constexpr SObjRef kTorqueLimitPositive{0x60E0, 0, kU16, 0, 6000};
constexpr SObjRef kTorqueLimitNegative{0x60E1, 0, kU16, 0, 6000};
constexpr SObjRef kMaxMotorSpeed{0x6080, 0, kU32, 1, kU32Max};
constexpr SObjRef kNegativeSwitchMask{0x2310, 1, kU8, 0, 255};
constexpr SObjRef kPositiveSwitchMask{0x2310, 2, kU8, 0, 255};
// Holds the number of the input, with 0 for none, unlike the two masks above, which hold one bit
// per input.
constexpr SObjRef kHomeSwitchInput{0x2310, 4, kU8, 0, 8};
constexpr SObjRef kSwitchInputs{0x2310, 15, kU8, 0, 255};
constexpr SObjRef kLowActiveInputs{0x2310, 16, kU8, 0, 255};
constexpr SObjRef kExtraInputs{0x2300, 4, kU8, 0, 2};
constexpr SObjRef kHomeOffset{0x607C, 0, kI32, INT32_MIN, INT32_MAX};
constexpr SObjRef kHomingMethod{0x6098, 0, 2, -4, 37};
constexpr SObjRef kSwitchSearchSpeed{0x6099, 1, kU32, 0, kU32Max};
constexpr SObjRef kZeroSearchSpeed{0x6099, 2, kU32, 0, kU32Max};
constexpr SObjRef kHomingTorque{0x2350, 0, kU16, 0, 6000};
constexpr SObjRef kHomingTorque2{0x2351, 0, kU16, 0, 6000};
constexpr SObjRef kBlockDetectionDelay{0x2324, 2, kU16, 0, 65535};
constexpr SObjRef kRangeMin{0x607B, 1, kI32, INT32_MIN, INT32_MAX};
constexpr SObjRef kRangeMax{0x607B, 2, kI32, INT32_MIN, INT32_MAX};
constexpr SObjRef kLimitOptions{0x233F, 0, kU16, 0, 33023};
constexpr int64_t kLimitsInSpeedMode = 0x2;
// Inverted against the setting it stores: a set bit means that the limits do not apply during
// homing.
constexpr int64_t kNoLimitsInHoming = 0x10;
constexpr int kTextLimitSwitchInput = 16403;
constexpr int kTextHomeSwitchInput = 16404;

// The text with its two "%s" replaced by the numbers.
std::string WithNumbers(std::string text, int first, int second)
{
  // Each pass replaces the first "%s" still left, so the numbers land in reading order. A text
  // with fewer placeholders drops the numbers left over.
  for (const int n : {first, second}) {
    const size_t at = text.find("%s");
    if (at == std::string::npos)
      break;
    text.replace(at, 2, std::to_string(n));
  }
  return text;
}

}  // namespace

CCfgLimitsVX5::CCfgLimitsVX5(IVX* device, ICfgDeviceAccess* access) : CCfgLimits(device, access) {}

CCfgLimitsVX5::~CCfgLimitsVX5() = default;

void CCfgLimitsVX5::UpdateFromDevice()
{
  CLimitsData* stored = GetDeviceSettings()->GetLimitsData();
  stored->SetMaxCurrent(ReadMaxCurrent());
  stored->SetMaxVelocity(ReadMaxVelocity());
  stored->SetNegativeLimitSwitches(ReadNegativeLimitSwitches());
  stored->SetPositiveLimitSwitches(ReadPositiveLimitSwitches());
  stored->SetHomeSwitch(ReadHomeSwitch());
  SHoming homing = ReadHoming();
  // Keeps the user's torque while the drive still holds the value it was written as. With a factor
  // of 0.3, a torque of 100 is written as 333 and would read back as 99.
  if (m_limitsData.GetHoming().TorqueLimit > 0 && IsHomingTorqueUnchanged())
    homing.TorqueLimit = m_limitsData.GetHoming().TorqueLimit;
  stored->SetHoming(homing);
  stored->SetPosLimits(ReadPosLimits());
  m_limitsData.Merge(stored, true, true, true);
}

void CCfgLimitsVX5::BeginEdit()
{
  m_limitsData.Register(&CCfgGroup::OnDeviceEvent, this);
  GetDevice()->SetConfigModified(false);
}

void CCfgLimitsVX5::BeginApply()
{
  // Switches the drive cannot take, and a current limit its objects cannot hold, end the apply
  // before it touches the drive.
  CheckSwitchInputs();
  // The product is formed in 64 bits, so a huge percentage fails the check and cannot wrap round
  // to a small value that passes.
  CheckObjTypeValue(GetObject(kTorqueLimitPositive), int64_t{m_limitsData.GetMaxCurrent()} * 10);
  // Limits that change under a turning motor (current, velocity, switches, position) are
  // written with the power stage off.
  SwitchPowerStageOff();
}

void CCfgLimitsVX5::WriteToDevice()
{
  WriteMaxCurrent();
  WriteMaxVelocity();
  WriteSwitches();
  const SHoming& homing = m_limitsData.GetHoming();
  WriteObjectValue(kHomeOffset, homing.Offset);
  WriteObjectValue(kHomingMethod, homing.Method);
  WriteObjectValue(kSwitchSearchSpeed, homing.SwitchSearchVelocity);
  WriteObjectValue(kZeroSearchSpeed, homing.ZeroSearchVelocity);
  WriteHomingLimits();
  WritePosLimits();
  // Comes after the last write, so the stored settings take over the working copy once the whole
  // sequence has run through.
  GetDeviceSettings()->GetLimitsData()->Merge(&m_limitsData, true, true, true);
}

void CCfgLimitsVX5::DiscardChanges()
{
  // Ends the registration made in BeginEdit, then overwrites the edits with the stored settings.
  m_limitsData.Unregister(&CCfgGroup::OnDeviceEvent, this);
  m_limitsData.Merge(GetDeviceSettings()->GetLimitsData(), true, true, true);
}

void CCfgLimitsVX5::WriteMaxCurrent()
{
  // The percentage refers to the motor's rated current: 150 % of a rated 2.0 gives 3000 in
  // PeakCurrent, which is then capped at the drive's own peak limit. The torque limits take the
  // percentage without that cap.
  const int64_t percent = m_limitsData.GetMaxCurrent();
  const double rated = GetDeviceSettings()->GetDriveData()->GetMotor().Data.Values[eMvRatedCurrent];
  // The drive's peak limit bounds the current anyway; beyond int32 the conversion would not
  // even be defined.
  const double wanted = static_cast<double>(percent) * rated * 1000.0 / 100.0;
  // Stays 0 if the product is not a number, because all three comparisons below are then false.
  int64_t milliAmps = 0;
  if (wanted >= static_cast<double>(INT32_MAX))
    milliAmps = INT32_MAX;
  else if (wanted > static_cast<double>(INT32_MIN))
    milliAmps = static_cast<int32_t>(wanted);
  else if (wanted <= static_cast<double>(INT32_MIN))
    milliAmps = INT32_MIN;
  WriteObjectValue(PeakCurrent, std::min(milliAmps, ReadObjectValue(DrivePeakLimit)));
  WriteObjectValue(kTorqueLimitPositive, percent * 10);
  WriteObjectValue(kTorqueLimitNegative, percent * 10);
}

void CCfgLimitsVX5::WriteMaxVelocity()
{
  WriteObjectValue(kMaxMotorSpeed, m_limitsData.GetMaxVelocity());
}

void CCfgLimitsVX5::RaiseInputsInUse(int input)
{
  // An input beyond the device's own count needs extra inputs: with 8 present, input 10 asks for
  // 2. The object is raised but not lowered here, so a later switch on a lower input leaves the
  // higher setting in place.
  const int excess = input - GetDevice()->GetDigitalInputCount();
  if (excess > 0 && ReadObjectValue(kExtraInputs) < excess)
    WriteObjectValue(kExtraInputs, excess);
}

int CCfgLimitsVX5::MaskBits(const SObjRef& ref) const
{
  const SObjEntry* entry = GetObject(ref);
  // The size in the dictionary entry goes first; outside 1 to 4 bytes the size of the declared
  // data type is used. One byte gives 8 bits, hence inputs 1 to 8.
  const int32_t size = entry->Size >= 1 && entry->Size <= 4 ? entry->Size : ObjDataTypeSize(ref.DataType);
  return 8 * size;
}

void CCfgLimitsVX5::CheckSwitchInputs() const
{
  // The drive has up to 255 inputs (0x2300.1), its masks a bit for the first few: a switch on
  // another input would be written as no switch at all.
  const auto check = [](int input, int inputs, int text) {
    if (input > inputs)
      throw std::runtime_error(WithNumbers(LoadText(text), input, inputs));
  };
  for (const SDigIn& in : m_limitsData.GetNegativeLimitSwitches())
    check(in.connector.number, MaskBits(kNegativeSwitchMask), kTextLimitSwitchInput);
  for (const SDigIn& in : m_limitsData.GetPositiveLimitSwitches())
    check(in.connector.number, MaskBits(kPositiveSwitchMask), kTextLimitSwitchInput);
  const SDigIn& home = m_limitsData.GetHomeSwitch();
  // An 8-bit object gives 255 as the highest number. The cap at 16 bits keeps the shift within the
  // range of int for wider objects.
  int inputs = (1 << std::min(MaskBits(kHomeSwitchInput), 16)) - 1;  // the number itself
  if (home.connector.type != 0 && GetObjectDictionary()->ObjectExistsByRef(kSwitchInputs))
    inputs = std::min(inputs, MaskBits(kSwitchInputs));  // and its bit among the switch inputs
  check(home.connector.number, inputs, kTextHomeSwitchInput);
}

void CCfgLimitsVX5::WriteSwitches()
{
  // The polarity mask is shared by the negative, positive and home switches, so it is collected
  // over all three and written once after the last. Writing it earlier would leave out the
  // switches still to come.
  int32_t negative = 0, positive = 0, home = 0, polarity = 0;
  for (const SDigIn& in : m_limitsData.GetNegativeLimitSwitches()) {
    AddDigInToMasks(in, negative, polarity);
    RaiseInputsInUse(in.connector.number);
  }
  WriteObjectValue(kNegativeSwitchMask, negative);
  for (const SDigIn& in : m_limitsData.GetPositiveLimitSwitches()) {
    AddDigInToMasks(in, positive, polarity);
    RaiseInputsInUse(in.connector.number);
  }
  WriteObjectValue(kPositiveSwitchMask, positive);
  const SDigIn& homeSwitch = m_limitsData.GetHomeSwitch();
  AddDigInToMasks(homeSwitch, home, polarity);
  RaiseInputsInUse(homeSwitch.connector.number);
  // The home switch goes out as its input number; AddDigInToMasks is called for it to add its
  // polarity.
  WriteObjectValue(kHomeSwitchInput, homeSwitch.connector.number);
  WriteObjectValue(kLowActiveInputs, polarity);
  if (GetObjectDictionary()->ObjectExistsByRef(kSwitchInputs)) {
    const int64_t v = ReadObjectValue(kSwitchInputs);
    // Bits are only added, and those already set stay set. With 0x01 in the drive, a negative
    // switch on input 2, a positive one on 3 and home on 4, the result is 0x0F. An unchanged value
    // is not written again.
    int64_t n = v | negative | positive;
    const int number = homeSwitch.connector.number;
    if (homeSwitch.connector.type != 0 && number >= 1 && number <= MaskBits(kSwitchInputs))
      n |= int64_t{1} << (number - 1);
    if (n != v)
      WriteObjectValue(kSwitchInputs, n);
  }
}

int32_t CCfgLimitsVX5::TorqueFromDrive(int64_t raw)
{
  return static_cast<int32_t>(std::trunc(static_cast<double>(raw) * GetCurrentToTorqueFactor()));
}

void CCfgLimitsVX5::WriteHomingLimits()
{
  const SHoming& homing = m_limitsData.GetHoming();
  const double f = GetCurrentToTorqueFactor();
  // The torque is kept in whole units of the output, coarser than the drive's value: a torque
  // the user left as read stands for the drive's value as it is, and a changed one is rounded
  // to the nearest drive value. Truncating both ways lowered the drive's value on every apply.
  const int64_t known = GetObject(kHomingTorque)->Value;
  // The comparison uses the value held in the dictionary entry. With a factor of 0.3, a known 335
  // reads as 100, so an unedited 100 writes 335 again, while an edited 110 writes 367. A factor
  // near zero gives 0 for a changed torque and avoids the division.
  int64_t t = known;
  if (TorqueFromDrive(known) != homing.TorqueLimit)
    t = f > 1e-10 ? std::llround(homing.TorqueLimit / f) : 0;
  WriteObjectValue(kHomingTorque, t);
  WriteObjectValue(kHomingTorque2, t);
  WriteObjectValue(kBlockDetectionDelay, homing.BlockDetectionDelay);
}

void CCfgLimitsVX5::WritePosLimits()
{
  const SPosLimits& limits = m_limitsData.GetPosLimits();
  // Both limits at 0 mean no limits. The soft limits then span all of int32 and the range lies one
  // step inside them at each end, which is the pattern ReadPosLimits recognises as no limits. With
  // limits set, the range is opened fully instead, so it lies outside them.
  int64_t smin = INT32_MIN, smax = INT32_MAX, rmin = -2147483647, rmax = 2147483646;
  bool speed = false, homing = true;
  if (limits.LowerLimit != 0 || limits.UpperLimit != 0) {
    smin = limits.LowerLimit;
    smax = limits.UpperLimit;
    rmin = INT32_MIN;
    rmax = INT32_MAX;
    speed = limits.LimitsInSpeedMode;
    homing = limits.LimitsInHomingMode;
  }
  // The maximum is opened first so that the new minimum never lies above it in between. Going from
  // 0..100 to 500..900, a minimum of 500 would otherwise meet a maximum of 100. The range pair
  // below follows the same order.
  WriteObjectValue(SoftLimitMax, INT32_MAX);
  WriteObjectValue(SoftLimitMin, smin);
  WriteObjectValue(SoftLimitMax, smax);
  WriteObjectValue(kRangeMax, INT32_MAX);
  WriteObjectValue(kRangeMin, rmin);
  WriteObjectValue(kRangeMax, rmax);
  // Read, changed and written back, so that the other option bits keep their values.
  int64_t v = ReadObjectValue(kLimitOptions);
  v = speed ? (v | kLimitsInSpeedMode) : (v & ~kLimitsInSpeedMode);
  v = homing ? (v & ~kNoLimitsInHoming) : (v | kNoLimitsInHoming);
  WriteObjectValue(kLimitOptions, v);
}

uint32_t CCfgLimitsVX5::ReadMaxCurrent()
{
  // Fractions of a percent are cut off: 1505 reads as 150. Only the positive torque limit is read,
  // as WriteMaxCurrent gives both the same value.
  return static_cast<uint32_t>(static_cast<double>(ReadObjectValue(kTorqueLimitPositive)) / 10.0);
}

uint32_t CCfgLimitsVX5::ReadMaxVelocity()
{
  return static_cast<uint32_t>(ReadObjectValue(kMaxMotorSpeed));
}

std::vector<SDigIn> CCfgLimitsVX5::ReadNegativeLimitSwitches()
{
  std::vector<SDigIn> list;
  DigInsFromMask(static_cast<uint8_t>(ReadObjectValue(kNegativeSwitchMask)), list);
  SetDigInPolarities(static_cast<int32_t>(ReadObjectValue(kLowActiveInputs)), list);
  return list;
}

std::vector<SDigIn> CCfgLimitsVX5::ReadPositiveLimitSwitches()
{
  std::vector<SDigIn> list;
  DigInsFromMask(static_cast<uint8_t>(ReadObjectValue(kPositiveSwitchMask)), list);
  SetDigInPolarities(static_cast<int32_t>(ReadObjectValue(kLowActiveInputs)), list);
  return list;
}

SDigIn CCfgLimitsVX5::ReadHomeSwitch()
{
  const int64_t n = ReadObjectValue(kHomeSwitchInput);
  // The number is turned into a one-bit mask, 3 into 0x04, so that FirstDigInOfMask can supply the
  // connector type and number. Numbers outside 1 to 8 give an empty mask.
  const uint8_t mask = n >= 1 && n <= 8 ? static_cast<uint8_t>(1u << (n - 1)) : 0;
  SDigIn in;
  const auto [type, number] = FirstDigInOfMask(mask);
  in.connector.type = type;
  in.connector.number = number;
  SetDigInPolarity(static_cast<int32_t>(ReadObjectValue(kLowActiveInputs)), in);
  return in;
}

SPosLimits CCfgLimitsVX5::ReadPosLimits()
{
  const int64_t smin = ReadObjectValue(SoftLimitMin);
  const int64_t smax = ReadObjectValue(SoftLimitMax);
  const int64_t rmin = ReadObjectValue(kRangeMin);
  const int64_t rmax = ReadObjectValue(kRangeMax);
  SPosLimits limits;
  // A range within the soft limits means that no limits are set, and the default SPosLimits is
  // returned without reading the options. Limits spanning all of int32 also meet this test and
  // read back as none.
  if (rmin >= smin && smax >= rmax)
    return limits;
  limits.LowerLimit = static_cast<int32_t>(smin);
  limits.UpperLimit = static_cast<int32_t>(smax);
  const int64_t b = ReadObjectValue(kLimitOptions);
  limits.LimitsInSpeedMode = (b & kLimitsInSpeedMode) != 0;
  limits.LimitsInHomingMode = (b & kNoLimitsInHoming) == 0;
  return limits;
}

SHoming CCfgLimitsVX5::ReadHoming()
{
  SHoming homing;
  homing.Offset = static_cast<int32_t>(ReadObjectValue(kHomeOffset));
  homing.Method = static_cast<int32_t>(ReadObjectValue(kHomingMethod));
  homing.SwitchSearchVelocity = static_cast<int32_t>(ReadObjectValue(kSwitchSearchSpeed));
  homing.ZeroSearchVelocity = static_cast<int32_t>(ReadObjectValue(kZeroSearchSpeed));
  homing.BlockDetectionDelay = static_cast<int32_t>(ReadObjectValue(kBlockDetectionDelay));
  homing.TorqueLimit = TorqueFromDrive(ReadObjectValue(kHomingTorque));
  return homing;
}

bool CCfgLimitsVX5::IsHomingTorqueUnchanged()
{
  const double f = GetCurrentToTorqueFactor();
  // Without a usable factor the division below has no meaning, so the torque counts as changed and
  // UpdateFromDevice takes the value read.
  if (f <= 1e-10)
    return false;
  const int32_t torque = m_limitsData.GetHoming().TorqueLimit;
  const int64_t raw = ReadObjectValue(kHomingTorque);
  // The same test as the write: the value read stands for the drive's, or rounds to it.
  return TorqueFromDrive(raw) == torque || std::llround(torque / f) == raw;
}
