/*
 * Converts the mechanical system, meaning load, transmission, units, thermal data, voltage
 * threshold and load-side encoder, between user values and the drive's objects. As in a
 * transaction, BeginApply checks the load and the absolute encoder's bit counts before the power
 * stage goes off, WriteToDevice sends the working copy m_sysData, and the stored copy takes it
 * over at the end. The order of writes matters, because the factor group is computed from encoder
 * selectors and resolutions read back from the drive after the encoder was written. The free
 * functions at the top turn encoder resolutions into linear steps and back; reading and writing
 * use opposite members of each pair.
 */
#include "CCfgSystemVX5.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "CCfgDriveVX5.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "EObjError.h"
#include "ISys.h"
#include "MotorFields.h"
#include "SplitString.h"
#include "UserUnitScaling.h"
#include "VX5Objects.h"

namespace {

using namespace vx5obj;

constexpr SObjRef kMaxOverVoltage{0x2325, 3, kU16, 0, 65535};
constexpr SObjRef kOverVoltage{0x2325, 4, kU16, 0, 65535};
constexpr SObjRef kTransmissionType{0x2601, 1, kU8, 0, 255};
constexpr SObjRef kTransmissionNum{0x2601, 2, kU32, 1, kU32Max};
constexpr SObjRef kTransmissionDen{0x2601, 3, kU32, 1, kU32Max};
constexpr SObjRef kUnitReference{0x2603, 1, kU8, 0, 255};
constexpr SObjRef kUnitTexts{0x2603, 2, kText, 0, 0};
// Packed like the encoder ratio, numerator above denominator: 0x4000 over 0x4000, a ratio of 1.
constexpr int64_t kUnityRatio = 0x40004000;
constexpr int kTextLoadOutOfRange = 13901;

bool Bit(int64_t v, int bit)
{
  return ((static_cast<uint64_t>(v) >> bit) & 1u) != 0;
}

int64_t Round(double v)
{
  return std::llround(v);
}

// The singleturn and multiturn bit counts an absolute load-side encoder gets in 0x2315.6: a
// linear system takes at most 12 singleturn bits and counts the rest as multiturn.
std::pair<int64_t, int64_t> AbsoluteBitCounts(const SExtEncoder& e, bool rotary)
{
  // On a linear system 20 bits become 12 and 8, and 10 bits become 10 and 0. MultiturnBits is not
  // used there, because ReadExtEncoder has already added it to SingleturnBits.
  if (rotary)
    return {e.SingleturnBits, e.MultiturnBits};
  const int64_t singleturn = std::min<int64_t>(e.SingleturnBits, 12);
  return {singleturn, int64_t{e.SingleturnBits} - singleturn};
}

// The selector value for an encoder: 5 or 6 for an incremental one on connector 3 or 4, 4 for an
// absolute one whatever its connector, 0 for the rest.
int EncoderSelector(int32_t type, int connector)
{
  if (type == eEncoderIncremental || type == eEncoderIncrementalIndex)
    return connector == 3 ? 5 : connector == 4 ? 6 : 0;
  return type == eEncoderAbsolute ? 4 : 0;
}

}  // namespace

// Step = feed denominator / (feed numerator * increments). With a feed of 1/24000, 4000 increments
// give 24000/4000, a step of 6.
SFraction StepFromIncrements(int64_t increments, const SFraction& feed)
{
  return MultiplyFractions({feed.Denominator, feed.Numerator}, {1, increments});
}

// Inverse of StepFromIncrements: a step of 6/1 with a feed of 1/24000 gives 24000 / 6 = 4000. A
// zero in either numerator gives 1 instead of a division by zero.
int32_t IncrementsFromStep(const SFraction& step, const SFraction& feed)
{
  const double divisor = static_cast<double>(step.Numerator) * static_cast<double>(feed.Numerator);
  const double q = divisor == 0 ? 1.0 : static_cast<double>(step.Denominator) * static_cast<double>(feed.Denominator) / divisor;
  return static_cast<int32_t>(std::lround(q));
}

// The gain is increments per 2^bits, so the step is the inverse of gain times feed, divided by
// 2^bits. A negative bit count is taken as 0.
SFraction StepFromAbsoluteGain(const SFraction& gain, int bits, const SFraction& feed)
{
  // Exact where it fits; the bit count comes from the drive and may exceed any 64-bit shift,
  // so 2^bits is divided out in steps (the fractions' own rule keeps the nearest ratio).
  SFraction step = MultiplyFractions({gain.Denominator, gain.Numerator}, {feed.Denominator, feed.Numerator});
  // For 100 bits the loop divides by 2^62 and then by 2^38. A shift of 62 is the largest that
  // keeps a signed 64-bit power of two positive.
  for (int left = std::max(bits, 0); left > 0;) {
    const int shift = std::min(left, 62);
    step = MultiplyFractions(step, {1, int64_t{1} << shift});
    left -= shift;
  }
  return step;
}

// Inverse of StepFromAbsoluteGain: 2000 increments at 12 bits give 2000/4096. The shift needs bits
// from 0 to 62; WriteAbsoluteExtEncoder passes at most 12 and has refused negative counts by then.
SFraction AbsoluteGainFromStep(const SFraction& step, int bits, const SFraction& feed)
{
  return ReduceFraction({IncrementsFromStep(step, feed), int64_t{1} << bits});
}

CCfgSystemVX5::CCfgSystemVX5(IVX* device, ICfgDeviceAccess* access) : CCfgSystem(device, access) {}

CCfgSystemVX5::~CCfgSystemVX5() = default;

bool CCfgSystemVX5::IsLinearMotor()
{
  return GetDeviceSettings()->GetDriveData()->GetMotor().Data.Type == eMotorLinear;
}

// ---- group protocol

void CCfgSystemVX5::UpdateFromDevice()
{
  // The transmission is stored first, because IsLoadUnchanged below converts the stored load with
  // the stored transmission.
  CSysData* stored = GetDeviceSettings()->GetSysData();
  stored->SetLoadTransmission(ReadLoadTransmission());
  stored->SetUnits(ReadUnits());
  IObjDictn* dictn = GetObjectDictionary();
  GetDevice()->UpdateObjectUnits(dictn->GetObjects(), IsLinearMotor());
  // Keeps the stored load while it still stands for the drive's rounded value, so that reading
  // does not replace the user's number by a coarser one. A working load below 0.1, or one that is
  // not a number, is always read anew.
  if (!(m_sysData.GetLoad() >= 0.1 && IsLoadUnchanged()))
    stored->SetLoad(ReadLoad());
  stored->SetThermal(ReadThermal());
  stored->SetOverVoltageThreshold(ReadOverVoltageThreshold());
  stored->SetExtEncoder(ReadExtEncoder());
  m_sysData.Merge(stored, true, true, true);
}

void CCfgSystemVX5::BeginEdit()
{
  m_sysData.Register(&CCfgGroup::OnDeviceEvent, this);
  GetDevice()->SetConfigModified(false);
}

void CCfgSystemVX5::BeginApply()
{
  // Every value goes to its object only when all of them fit theirs: one that cannot ends the
  // apply before the power stage or any object changes.
  CheckValues();
  SwitchPowerStageOff();
}

void CCfgSystemVX5::CheckValues()
{
  // Uses the working transmission, the same one WriteLoad converts with, so a load accepted here
  // is also accepted there.
  const double load = m_sysData.GetLoad() * CalcLoadConversionFactor(!IsLinearMotor(), m_sysData.GetLoadTransmission());
  // Nothing the drive cannot hold (infinite, not a number, negative, beyond 32 bits) reaches it.
  if (!(load >= 0.0 && load <= static_cast<double>(Load.HighLimit)))
    throw std::runtime_error(LoadText(kTextLoadOutOfRange));
  const SExtEncoder& e = m_sysData.GetExtEncoder();
  if (e.Type != eEncoderAbsolute)
    return;
  // Each count has a byte of 0x2315.6, the multiturn one above: a count beyond its byte would
  // spill into the other.
  const auto [singleturn, multiturn] = AbsoluteBitCounts(e, IsRotarySystem());
  for (const int64_t bits : {singleturn, multiturn})
    if (bits < 0 || bits > 255)
      throw ESetObjError::OutOfRange(GetObject(Encoder1Bits), Encoder1Bits.Index, Encoder1Bits.SubIndex, bits, 0, 255);
}

// The encoder goes before the units: WriteUnits ends in WriteFactorGroup, which reads selectors,
// flags and increments back from the drive and would otherwise scale for the old encoder. The
// stored copy must wait until the end, because WriteExtEncoder compares with it to find the input
// to release.
void CCfgSystemVX5::WriteToDevice()
{
  WriteOverVoltageThreshold();
  WriteThermal();
  WriteExtEncoder();
  WriteLoad();
  WriteUnits();
  WriteControllerDefaults();
  GetDeviceSettings()->GetSysData()->Merge(&m_sysData, true, true, true);
}

// The registration from BeginEdit ends first, so restoring the stored values does not call this
// group.
void CCfgSystemVX5::DiscardChanges()
{
  m_sysData.Unregister(&CCfgGroup::OnDeviceEvent, this);
  m_sysData.Merge(GetDeviceSettings()->GetSysData(), true, true, true);
}

// ---- values

double CCfgSystemVX5::CalcLoadConversionFactor(bool rotaryMotor, const SLoadTransmission& transmission)
{
  // A rotary motor's load is held in the drive at 1000 times the scale of a linear motor's.
  const double factor = GetReflectedInertiaFactor(transmission);
  return rotaryMotor ? factor * 1000.0 : factor;
}

int CCfgSystemVX5::GetItemMode(int item)
{
  return item == 9 ? 1 : 2;
}

// Item 11 depends on motor and drive. A current limit object above 5000 gives t = 400, otherwise
// 200, and n is the whole part of t / rated. The last line then holds for n up to 1000: with t =
// 200, a rated value of 0.5 gives n = 400 and passes, while 0.1 gives n = 2000 and does not.
int CCfgSystemVX5::IsItemAvailable(int item)
{
  const SMotorData& motor = GetDeviceSettings()->GetDriveData()->GetMotor().Data;
  if (item == 8)
    return motor.Type != eMotorLinear ? 1 : 0;
  if (item != 11)
    return 2;
  if (motor.Type == eMotorLinear || ReadObjectValue(VelocityIncrements) < 256)
    return 0;
  const double t = static_cast<double>(ReadObjectValue(DriveCurrentLimit)) * 0.001 > 5.0 ? 400.0 : 200.0;
  const double rated = motor.Values[eMvRatedCurrent];
  const auto n = static_cast<int64_t>(t / rated);
  return rated * static_cast<double>(n) / 1000.0 <= rated ? 2 : 0;
}

// The object counts in steps of ten: a raw 270 is returned as 2700.
uint32_t CCfgSystemVX5::ReadOverVoltageThreshold()
{
  return static_cast<uint32_t>(ReadObjectValue(kOverVoltage) * 10);
}

uint32_t CCfgSystemVX5::GetMaxOverVoltage()
{
  return static_cast<uint32_t>(ReadObjectValue(kMaxOverVoltage) * 10);
}

// The conversion back drops the remainder, so 2705 is written as 270 and reads back as 2700.
void CCfgSystemVX5::WriteOverVoltageThreshold()
{
  WriteObjectValue(kOverVoltage, static_cast<int64_t>(m_sysData.GetOverVoltageThreshold() / 10.0));
}

SThermal CCfgSystemVX5::ReadThermal()
{
  SThermal thermal;
  thermal.AmbientTemperature = static_cast<int32_t>(ReadObjectValue(AmbientTemperature));
  // 30 is the dividing line, and it is also what WriteThermal writes for the metal flange; the
  // plastic flange is written as 15.
  thermal.Mounting = ReadObjectValue(ThermalMounting) < 30 ? eMountingPlasticFlange : eMountingMetalFlange;
  if (GetObjectDictionary()->ObjectExistsByRef(TemperatureSensor)) {
    // The user can choose the sensor only with a motor that is not linear, a commutation mode
    // other than 1, and bit 1 set in SensorConfig. An object without write access rules the choice
    // out as well.
    thermal.SensorSelectable = ReadObjectValue(LinearMotor) == 0 && ReadObjectValue(CommutationMode) != 1
                                 ? Bit(ReadObjectValue(SensorConfig), 1)
                                 : false;
    thermal.UseTemperatureSensor = ReadObjectValue(TemperatureSensor) != 0;
    if (!(GetObject(TemperatureSensor)->Access & eObjAccessWrite))
      thermal.SensorSelectable = false;
  }
  return thermal;
}

void CCfgSystemVX5::WriteThermal()
{
  const SThermal& thermal = m_sysData.GetThermal();
  WriteObjectValue(AmbientTemperature, thermal.AmbientTemperature);
  WriteObjectValue(ThermalMounting, thermal.Mounting == eMountingMetalFlange    ? 30
                                    : thermal.Mounting == eMountingPlasticFlange ? 15
                                                                                 : 0);
  // Written only where ReadThermal found it selectable, which also keeps writes away from a
  // read-only object.
  if (GetObjectDictionary()->ObjectExistsByRef(TemperatureSensor) && thermal.SensorSelectable)
    WriteObjectValue(TemperatureSensor, thermal.UseTemperatureSensor ? 1 : 0);
}

// Numerator and denominator are raised to at least 1, since both end up in ratios and the reading
// of the load divides by a factor made from them.
SLoadTransmission CCfgSystemVX5::ReadLoadTransmission()
{
  SLoadTransmission t;
  t.Type = static_cast<int32_t>(ReadObjectValue(kTransmissionType));
  t.Numerator = ReadObjectValue(kTransmissionNum);
  if (t.Numerator <= 0)
    t.Numerator = 1;
  t.Denominator = ReadObjectValue(kTransmissionDen);
  if (t.Denominator <= 0)
    t.Denominator = 1;
  return t;
}

double CCfgSystemVX5::ReadLoad()
{
  return static_cast<double>(ReadObjectValue(Load)) / GetLoadConversionFactor(ReadLoadTransmission());
}

// Compares in drive units with the same rounding as WriteLoad. At a factor of 1000, a stored
// 1.2344 becomes 1234 and counts as unchanged if the drive holds 1234, although reading it would
// give 1.234.
bool CCfgSystemVX5::IsLoadUnchanged()
{
  const CSysData* stored = GetDeviceSettings()->GetSysData();
  const double drive = stored->GetLoad() * CalcLoadConversionFactor(!IsLinearMotor(), stored->GetLoadTransmission());
  return Round(drive) == ReadObjectValue(Load);
}

// The converted load and the transmission belong together: ReadLoad divides by the factor of
// whatever transmission the drive holds, so both have to be written.
void CCfgSystemVX5::WriteLoad()
{
  const SLoadTransmission& t = m_sysData.GetLoadTransmission();
  const double drive = m_sysData.GetLoad() * CalcLoadConversionFactor(!IsLinearMotor(), t);
  // Checked before the apply's first write; a caller of its own gets the same refusal.
  if (!(drive >= 0.0 && drive <= static_cast<double>(Load.HighLimit)))
    throw std::runtime_error(LoadText(kTextLoadOutOfRange));
  WriteObjectValue(Load, Round(drive));
  WriteObjectValue(kTransmissionType, t.Type);
  WriteObjectValue(kTransmissionNum, t.Numerator);
  WriteObjectValue(kTransmissionDen, t.Denominator);
}

SUnits CCfgSystemVX5::ReadUnits()
{
  SUnits units;
  units.Reference = static_cast<int32_t>(ReadObjectValue(kUnitReference));
  // The text holds position and velocity unit, separated by a bar. With any other number of parts,
  // or a name not in the table, the defaults of SUnits stay.
  const std::vector<std::string> parts = SplitString(ReadObjectText(kUnitTexts), '|');
  if (parts.size() == 2) {
    for (const auto& [unit, text] : CSysData::GetUnitTexts()) {
      if (text == parts[0])
        units.PositionUnit = unit;
      if (text == parts[1])
        units.VelocityUnit = unit;
    }
  }
  return units;
}

// The texts are joined in the order ReadUnits splits them. The factor group follows because it is
// computed from the same units.
void CCfgSystemVX5::WriteUnits()
{
  const SUnits& units = m_sysData.GetUnits();
  WriteObjectValue(kUnitReference, units.Reference);
  WriteObjectText(kUnitTexts, CSysData::GetPositionUnitText(units) + "|" + CSysData::GetVelocityUnitText(units));
  WriteFactorGroup();
}

// Combines the stored drive data with the working system data, since the stored system data is
// merged only after this call.
void CCfgSystemVX5::WriteControllerDefaults()
{
  CCfgDriveVX5::WriteControllerParameters(*this, *GetDeviceSettings()->GetDriveData(), m_sysData);
}

int64_t CCfgSystemVX5::GetEncoderIncrements()
{
  return ReadObjectValue(VelocityIncrements);
}

int64_t CCfgSystemVX5::GetPositionEncoderIncrements()
{
  return ReadObjectValue(PositionIncrements);
}

// Sources, flags and increments come from the drive, so the encoder objects must already be
// written. The two comparisons tell CalcFactorGroup whether position and velocity are measured
// somewhere other than at the load encoder. A linear motor has no gear or transmission in this
// calculation and takes the velocity increments alone.
void CCfgSystemVX5::WriteFactorGroup()
{
  const SUnits& units = m_sysData.GetUnits();
  const CDriveData& drive = *GetDeviceSettings()->GetDriveData();
  const int64_t flags = ReadObjectValue(ConfigFlags);
  const int a = SourceFromSelector(ReadObjectValue(PositionSelector), flags);
  const int b = SourceFromSelector(ReadObjectValue(VelocitySelector), flags);
  SFactorGroup factors;
  if (drive.GetMotor().Data.Type == eMotorLinear) {
    factors = LinearMotorFactors(drive.GetMotor().Data.PolePairs, units, static_cast<int32_t>(GetEncoderIncrements()));
  } else {
    const SGear& gear = drive.GetGear();
    factors = CalcFactorGroup({gear.Numerator, gear.Denominator}, m_sysData.GetLoadTransmission(), units,
                              static_cast<int32_t>(ReadObjectValue(PositionIncrements)), a != eSignalSourceLoadEncoder,
                              static_cast<int32_t>(ReadObjectValue(VelocityIncrements)), b != eSignalSourceLoadEncoder);
  }
  WriteFactorGroupObjects(*this, factors);
}

// ---- load-side encoder

SFraction CCfgSystemVX5::GetLinearFeed()
{
  // A linear motor gives 1 over PolePairs * 1000, so 24 becomes 1/24000; other motors use the
  // ratio of the working transmission.
  const SMotor& motor = GetDeviceSettings()->GetDriveData()->GetMotor();
  if (motor.Data.Type == eMotorLinear)
    return {1, Round(motor.Data.PolePairs * 1000.0)};
  const SLoadTransmission& t = m_sysData.GetLoadTransmission();
  return {t.Numerator, t.Denominator};
}

// First finds which input is in use, then decodes that one only. An encoder set up on the first
// input counts only with bit 0 of ConfigFlags set, and gives way to an incremental one on the
// second input when bit 1 is clear. With no input found, the type stays as a new SExtEncoder has
// it.
SExtEncoder CCfgSystemVX5::ReadExtEncoder()
{
  SExtEncoder e;
  const int64_t a = ReadObjectValue(Encoder1Config);
  const int64_t b = ReadObjectValue(Encoder2Config);
  const int64_t f = ReadObjectValue(ConfigFlags);
  const bool inc3 = Bit(a, 0);
  const bool abs3 = !inc3 && (Bit(a, 8) || Bit(a, 9));
  const bool inc4 = Bit(b, 0);
  enum { kNone, kFirst, kSecond } input = kNone;
  if (inc3 || abs3) {
    if (Bit(f, 0))
      input = inc4 && !Bit(f, 1) ? kSecond : kFirst;
    else
      input = inc4 ? kSecond : kNone;
  } else if (inc4 && !Bit(f, 1)) {
    input = kSecond;
  }
  const bool rotary = IsRotarySystem();
  // Decodes bits 1 (index) and 2 (rising edge) as WriteIncrementalExtEncoder sets them. The object
  // counts four per line, so 4096 counts are 1024 lines; a linear system gets a step instead.
  const auto incremental = [&](int64_t cfg, const SObjRef& resolution) {
    if (Bit(cfg, 1)) {
      e.Type = eEncoderIncrementalIndex;
      e.IndexRisingEdge = Bit(cfg, 2);
    } else {
      e.Type = eEncoderIncremental;
    }
    const int64_t counts = ReadObjectValue(resolution);
    if (rotary) {
      e.LinesPerRevolution = static_cast<int32_t>(counts / 4);
    } else {
      const SFraction step = StepFromIncrements(counts, GetLinearFeed());
      e.StepNumerator = step.Numerator;
      e.StepDenominator = step.Denominator;
    }
  };
  if (input == kSecond) {
    e.Connector.type = 4;
    incremental(b, Encoder2Resolution);
  } else if (input == kFirst && inc3) {
    e.Connector.type = 3;
    incremental(a, Encoder1Resolution);
  } else if (input == kFirst) {
    e.Type = eEncoderAbsolute;
    // Bit 8 gives 1; otherwise bit 10 decides between 2 and 3. So 0x100 reads as 1, 0x200 as 2 and
    // 0x600 as 3.
    e.Protocol = Bit(a, 8) ? 1 : 2 + (Bit(a, 10) ? 1 : 0);
    e.KindText = LoadText(2570);
    e.Connector.type = 3;
    const int64_t w = ReadObjectValue(Encoder1Bits);
    e.SingleturnBits = static_cast<int32_t>(w & 0xFF);
    e.MultiturnBits = static_cast<int32_t>((w >> 8) & 0xFF);
    // A drive may announce more bits than a line count holds: the most it can take then.
    e.LinesPerRevolution = e.SingleturnBits >= 31 ? INT32_MAX : int32_t{1} << e.SingleturnBits;
    if (!rotary) {
      const auto g = static_cast<uint64_t>(ReadObjectValue(Encoder1Ratio));
      const SFraction gain{static_cast<int64_t>((g >> 16) & 0xFFFF), static_cast<int64_t>(g & 0xFFFF)};
      const SFraction step = StepFromAbsoluteGain(gain, e.SingleturnBits, GetLinearFeed());
      e.StepNumerator = step.Numerator;
      e.StepDenominator = step.Denominator;
      // Added together only after the step is computed, because the ratio in the drive refers to
      // the singleturn bits alone. AbsoluteBitCounts splits the sum again on writing.
      e.SingleturnBits += e.MultiturnBits;
      e.MultiturnBits = 0;
    }
  }
  if (e.Type != eEncoderNone)
    e.Name = LoadText(1511);
  return e;
}

// Releases the input of the previous encoder, then either hands the selectors back to the motor's
// own feedback or sets up the new encoder. ConfigFlags is written before the new setup, because
// the methods called below read it again and add their own bits.
void CCfgSystemVX5::WriteExtEncoder()
{
  const SExtEncoder& e = m_sysData.GetExtEncoder();
  const CDriveData& drive = *GetDeviceSettings()->GetDriveData();
  if (e.Type != eEncoderNone && e.Connector.type == drive.GetEncoder().Connector.type)
    throw std::runtime_error(LoadText(2010));
  const SExtEncoder old = GetDeviceSettings()->GetSysData()->GetExtEncoder();
  int64_t v = ReadObjectValue(ConfigFlags);
  if (old.Type == eEncoderIncremental || old.Type == eEncoderIncrementalIndex) {
    if (old.Connector.type == 4) {
      WriteObjectValue(Encoder2Config, 0);
    } else if (old.Connector.type == 3) {
      WriteObjectValue(Encoder1Config, 0);
      v &= ~int64_t{1};
    }
  } else if (old.Type == eEncoderAbsolute) {
    WriteObjectValue(Encoder1Config, 0);
    v &= ~int64_t{1};
  }
  WriteObjectValue(ConfigFlags, v);
  if (e.Type == eEncoderNone) {
    const SEncoder& encoder = drive.GetEncoder();
    const SSensor& sensor = drive.GetSensor();
    // The replacement for a removed load encoder: the motor's encoder if it has one, else its
    // sensor (2 for digital, 1 for others), else 0. Only selectors whose source was the load
    // encoder are changed.
    int own = 0;
    if (encoder.Type != eEncoderNone)
      own = EncoderSelector(encoder.Type, encoder.Connector.type);
    else if (sensor.Type != eSensorNone)
      own = sensor.Type == eSensorDigital ? 2 : 1;
    const SSignalSource& sources = drive.GetSignalSource();
    if (sources.VelocitySource == eSignalSourceLoadEncoder)
      WriteObjectValue(VelocitySelector, own);
    if (sources.PositionSource == eSignalSourceLoadEncoder)
      WriteObjectValue(PositionSelector, own);
    return;
  }
  if (e.Type == eEncoderIncremental || e.Type == eEncoderIncrementalIndex)
    WriteIncrementalExtEncoder();
  else if (e.Type == eEncoderAbsolute)
    WriteAbsoluteExtEncoder();
  // A change of resolution or step alone leaves the selectors as they are. The velocity selector
  // follows only on a linear motor.
  if (e.Type != old.Type || e.Connector.type != old.Connector.type || e.Connector.number != old.Connector.number) {
    const int s = EncoderSelector(e.Type, e.Connector.type);
    WriteObjectValue(PositionSelector, s);
    if (drive.GetMotor().Data.Type == eMotorLinear)
      WriteObjectValue(VelocitySelector, s);
  }
  if (GetObjectDictionary()->ObjectExistsByRef(Encoder2Options) && e.Connector.type == 4) {
    int64_t options = ReadObjectValue(Encoder2Options) & ~int64_t{3};
    if (e.Type == eEncoderIncrementalIndex)
      options &= ~int64_t{4};
    WriteObjectValue(Encoder2Options, options);
  }
}

void CCfgSystemVX5::WriteIncrementalExtEncoder()
{
  const SExtEncoder& e = m_sysData.GetExtEncoder();
  int64_t v = ReadObjectValue(ConfigFlags);
  const SObjRef *cfg = nullptr, *counts = nullptr, *gain = nullptr;
  // The flag bits match what ReadExtEncoder expects: the second input needs bit 1 clear, the first
  // needs bit 0 set.
  if (e.Connector.type == 4) {
    cfg = &Encoder2Config;
    counts = &Encoder2Resolution;
    gain = &Encoder2Ratio;
    v &= ~int64_t{2};
  } else if (e.Connector.type == 3) {
    cfg = &Encoder1Config;
    counts = &Encoder1Resolution;
    gain = &Encoder1Ratio;
    v |= 1;
  } else {
    return;  // no input of this drive
  }
  const int64_t r = IsRotarySystem() ? 4 * static_cast<int64_t>(e.LinesPerRevolution)
                                     : IncrementsFromStep({e.StepNumerator, e.StepDenominator}, GetLinearFeed());
  // Bit 0 turns the input on, bit 1 adds the index and bit 2 its rising edge: 1, 3 or 7.
  const int64_t c = e.Type == eEncoderIncremental ? 1 : e.IndexRisingEdge ? 7 : 3;
  // The input is switched off while resolution and ratio change, and gets its configuration back
  // only when both are in place.
  WriteObjectValue(*cfg, 0);
  WriteObjectValue(*counts, r);
  WriteObjectValue(*gain, kUnityRatio);
  WriteObjectValue(*cfg, c);
  WriteObjectValue(ConfigFlags, v);
}

void CCfgSystemVX5::WriteAbsoluteExtEncoder()
{
  const SExtEncoder& e = m_sysData.GetExtEncoder();
  const bool rotary = IsRotarySystem();
  // Bit 0x1000 marks a position with multiturn bits, or a linear scale with more bits than
  // GetMaxSingleturnBits allows.
  int64_t u = e.MultiturnBits >= 1 || (!rotary && e.SingleturnBits > GetMaxSingleturnBits()) ? 0x1000 : 0;
  u += e.Protocol == eAEProtocolSsiGray ? 0x600 : e.Protocol == eAEProtocolSsi ? 0x200 : e.Protocol == eAEProtocolBiss ? 0x100 : 0;
  // Bit 0x800 is set exactly when the object's upper limit on this drive includes it.
  const int64_t h = GetObject(Encoder1Config)->HighLimit & 0x800;
  const auto [st, mt] = AbsoluteBitCounts(e, rotary);
  for (const int64_t bits : {st, mt})
    if (bits < 0 || bits > 255)
      throw ESetObjError::OutOfRange(GetObject(Encoder1Bits), Encoder1Bits.Index, Encoder1Bits.SubIndex, bits, 0, 255);
  int64_t gain = kUnityRatio;
  if (!rotary) {
    // The ratio is packed with the numerator in the upper half: 125/256 becomes 0x007D0100. The
    // denominator fits its half, as st is at most 12 here and 2^12 is 4096.
    const SFraction r = AbsoluteGainFromStep({e.StepNumerator, e.StepDenominator}, static_cast<int>(st), GetLinearFeed());
    gain = static_cast<int64_t>(static_cast<uint32_t>((static_cast<uint64_t>(r.Numerator) << 16) | static_cast<uint64_t>(r.Denominator)));
  }
  // Multiturn count in the upper byte: a linear encoder of 20 bits, split into 12 and 8, is
  // written as 8 * 256 + 12 = 2060.
  WriteObjectValue(Encoder1Bits, mt * 256 + st);
  WriteObjectValue(Encoder1Ratio, gain);
  WriteObjectValue(Encoder1Config, h | u);
  // WriteExtEncoder may just have cleared bit 0 for the old encoder, and without it ReadExtEncoder
  // would not report this one.
  WriteObjectValue(ConfigFlags, ReadObjectValue(ConfigFlags) | 1);
}
