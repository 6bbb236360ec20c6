/*
 * Carries motor, gear, sensor, encoder, signal sources and commutation between the drive's objects
 * and a working copy, m_driveData. UpdateFromDevice reads the objects into the stored settings and
 * merges these into the working copy; an apply goes the other way. The sequence in
 * WriteDriveSystem then runs twice: BeginApply runs it with m_checkOnly set, so that Write merely
 * compares values with their object types, and WriteToDevice runs it for real before the settings
 * take the working copy. The order of its steps matters, because some of them read back or
 * overwrite objects that earlier steps have written.
 */
#include "CCfgDriveVX5.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "CDeviceSettings.h"
#include "CFactorGroup.h"
#include "CLimitsData.h"
#include "EObjError.h"
#include "ICANopen.h"
#include "ISys.h"
#include "MotorFields.h"
#include "ObjWriteRange.h"
#include "Settings.h"
#include "UserUnitScaling.h"
#include "VX5Objects.h"

using namespace vx5obj;

namespace {

// The catalogue's mark of a motor-integrated encoder in a motor's catalogue number.
constexpr const char* kIntegratedEncoderMark = "IEN";
// The motor model whose sin/cos sensor needs the sensor offset 1821: both fragments in its
// catalogue number.
constexpr const char* kSinCosOffsetModel[2] = {"0312", "SCX"};
constexpr int64_t kSinCosOffset = 1821;
constexpr int64_t kUnityRatio = 0x40004000;
constexpr int kTextNoTimeConstant = 13900;
constexpr int kTextNoMotor = 17406;
constexpr int kTextMotorWithoutResistance = 17407;
constexpr int kTextMotorWithoutInertia = 17408;
constexpr int kTextNoValidParameters = 17409;

// A text whose "%s" names something.
std::string WithName(int id, const std::string& name)
{
  std::string text = LoadText(id);
  // Replaces the first "%s" alone; a text without one comes back unchanged.
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, name);
  return text;
}

bool Bit(int64_t value, int bit)
{
  // The bit number must lie in 0 to 63. Bit(6, 1) is true, Bit(6, 0) is false.
  return ((static_cast<uint64_t>(value) >> bit) & 1u) != 0;
}

int64_t WithBit(int64_t value, int bit, bool on)
{
  const uint64_t mask = uint64_t{1} << bit;
  const uint64_t v = static_cast<uint64_t>(value);
  return static_cast<int64_t>(on ? (v | mask) : (v & ~mask));
}

bool HasBrakeLetter(const SMotor& motor)
{
  // One of the three capitals anywhere in the text is enough.
  return motor.Texts[6].find_first_of("GPS") != std::string::npos;
}

std::string NoDash(std::string text)
{
  // The write methods store "-" for an empty name; this turns it back into an empty one.
  return text == "-" ? std::string() : text;
}

// 2^bits lines per revolution of an absolute encoder; 31 bits and more (the drive's byte allows
// 255) count as the largest int32.
int32_t LinesOfBits(int32_t bits)
{
  // 17 bits give 131072 lines. The inner max keeps a negative count from becoming a negative
  // shift, and 31 would already overflow the signed shift.
  return bits >= 31 ? INT32_MAX : (int32_t{1} << std::max(bits, int32_t{0}));
}

// A limit for an INTEGER32 object: beyond its range it ends at the range's edge, so that a
// minimum never wraps above a maximum.
int64_t ToInteger32(double value)
{
  // Both tests are negated, so NaN is caught by the first and gives INT32_MIN instead of reaching
  // the cast, which truncates toward zero.
  if (!(value > static_cast<double>(INT32_MIN)))
    return INT32_MIN;
  if (!(value < static_cast<double>(INT32_MAX)))
    return INT32_MAX;
  return static_cast<int64_t>(value);
}

}  // namespace

// Inverse of GetSourceSelector. Selectors 4 to 6 name an encoder input, and the flags say whose
// encoder sits there, with opposite senses: bit 0 set gives the first input to the load, bit 1 set
// gives the second input to the motor. Selector 6 is therefore the motor's encoder with flags 2
// and the load's with flags 0.
int SourceFromSelector(int64_t selector, int64_t flags)
{
  switch (selector) {
    case 1:
    case 2:
      return eSignalSourceHall;
    case 3:
      return eSignalSourceEncoder;
    case 4:
    case 5:
      return Bit(flags, 0) ? eSignalSourceLoadEncoder : eSignalSourceEncoder;
    case 6:
      return Bit(flags, 1) ? eSignalSourceEncoder : eSignalSourceLoadEncoder;
    default:
      return eSignalSourceNone;
  }
}

CCfgDriveVX5::CCfgDriveVX5(IVX* device, ICfgDeviceAccess* access) : CCfgDrive(device, access)
{
  CheckCommutationSensor();
}

CCfgDriveVX5::~CCfgDriveVX5() = default;

// ---- reading

std::string CCfgDriveVX5::GetDriveCatalogNumber()
{
  return ReadObjectText(DriveCatalogNumber);
}

std::string CCfgDriveVX5::GetMotorCatalogNumber()
{
  return NoDash(ReadObjectText(MotorCatalogNumber));
}

SMotor CCfgDriveVX5::ReadMotor()
{
  // The objects hold scaled integers, and each factor here must stay the reciprocal of the one in
  // WriteMotor: a resistance object of 1200 becomes 1.2 and is written as 1200 again.
  SMotor motor;
  SMotorData& d = motor.Data;
  motor.Name = motor.CatalogNumber = GetMotorCatalogNumber();
  d.Values[eMvResistance] = static_cast<double>(ReadObjectValue(Resistance)) * 0.001;
  d.Values[eMvInductance] = d.Values[eMvInductance2] = static_cast<double>(ReadObjectValue(Inductance));
  d.Values[eMvTorqueConstant] = static_cast<double>(ReadObjectValue(TorqueConstant)) * 0.001;
  d.Values[eMvParam232A6] = static_cast<double>(ReadObjectValue(Param232A6));
  d.Values[eMvParam232A7] = static_cast<double>(ReadObjectValue(Param232A7));
  d.Values[eMvParam232A4] = static_cast<double>(ReadObjectValue(Param232A4)) * 0.001;
  d.Values[eMvParam232A5] = static_cast<double>(ReadObjectValue(Param232A5)) * 0.001;
  // A drive without encoder connector keeps 0.58 of the value (see WriteMotor): read it back
  // undone, so that reading and writing again leaves the drive's value as it was.
  if (!GetDevice()->HasEncoderConnector())
    d.Values[eMvParam232A5] /= 0.58;
  d.Values[eMvRatedCurrent] = static_cast<double>(ReadObjectValue(RatedCurrent)) * 0.001;
  d.MoreValues[eMmFrictionTorque] = static_cast<double>(ReadObjectValue(FrictionTorque)) * 0.000001;
  d.MoreValues[eMmViscousFriction] = static_cast<double>(ReadObjectValue(ViscousFriction)) * 0.000000001;
  // The linear flag goes first because it decides the scaling of voltage and inertia: a voltage
  // object of 2400 means 2400 for a linear motor and 24.0 otherwise.
  if (ReadObjectValue(LinearMotor) != 0) {
    d.Type = eMotorLinear;
    d.Values[eMvNominalVoltage] = static_cast<double>(ReadObjectValue(NominalVoltage));
  } else {
    // Mode 1 is what WriteMotor stores when there is neither block nor sine commutation, and it is
    // the sole mark of a brushed motor on the drive.
    d.Type = ReadObjectValue(CommutationMode) == 1 ? eMotorDc : eMotorBrushless;
    d.Values[eMvNominalVoltage] = static_cast<double>(ReadObjectValue(NominalVoltage)) / 100.0;
  }
  if (d.Type == eMotorLinear) {
    d.Values[eMvRotorInertia] = static_cast<double>(ReadObjectValue(RotorInertia));
    // For a linear motor the PolePairs field carries the pole pitch; the factor group, the
    // following error window and WriteMotor rely on that.
    d.PolePairs = static_cast<int32_t>(ReadObjectValue(PolePitch));
    d.Values[eMvEmfConstant] = d.Values[eMvTorqueConstant] * 2 / 2.449489742783178;
    // Without a positive EMF constant and a pole pitch there is nothing to divide by, and the
    // speed constant keeps its initial value.
    if (d.Values[eMvEmfConstant] > 0 && d.PolePairs != 0)
      d.Values[eMvSpeedConstant] = 60000.0 / (d.Values[eMvEmfConstant] * d.PolePairs);
  } else {
    d.Values[eMvRotorInertia] = static_cast<double>(ReadObjectValue(RotorInertia)) * 0.001;
    d.PolePairs = static_cast<int32_t>(ReadObjectValue(PolePairs));
    // The factor is 2 pi. A torque constant object of 50000 gives 50, an EMF constant of 314.16
    // and a speed constant of about 191.
    d.Values[eMvEmfConstant] = d.Values[eMvTorqueConstant] * 6.283185307179586;
    if (d.Values[eMvEmfConstant] > 0)
      d.Values[eMvSpeedConstant] = 60000.0 / d.Values[eMvEmfConstant];
  }
  return motor;
}

SGear CCfgDriveVX5::ReadGear()
{
  // Starts from the working copy's gear, so that fields the drive does not hold survive the
  // reading. A numerator or denominator of 0 or less becomes 1, which keeps later divisions valid.
  SGear gear = m_driveData.GetGear();
  gear.Numerator = ReadObjectValue(GearNumerator);
  if (gear.Numerator <= 0)
    gear.Numerator = 1;
  gear.Denominator = ReadObjectValue(GearDenominator);
  if (gear.Denominator <= 0)
    gear.Denominator = 1;
  gear.Name.clear();
  // A 1:1 ratio counts as no gear and stays nameless. A 43:10 gear without a name on the drive is
  // shown as text 1510 followed by "43:10".
  if (gear.Numerator > 1 || gear.Denominator > 1) {
    gear.Name = NoDash(ReadObjectText(GearName));
    if (gear.Name.empty()) {
      char ratio[64];
      std::snprintf(ratio, sizeof ratio, "%lld:%lld", static_cast<long long>(gear.Numerator),
                    static_cast<long long>(gear.Denominator));
      gear.Name = LoadText(1510) + " " + ratio;
    }
    // A colon in the motor's catalogue number marks a gear that belongs to the motor. The flag is
    // set here but not cleared, so a value from the working copy stays.
    if (GetMotorCatalogNumber().find(':') != std::string::npos)
      gear.PartOfMotor = true;
  }
  return gear;
}

SSensor CCfgDriveVX5::ReadSensor()
{
  SSensor sensor;
  // The drive has no object for the sensor type, so it is inferred from the first selector in the
  // range 1 to 3, asking commutation, velocity and position in turn. Selectors 4, 4 and 2
  // therefore still reveal a digital sensor: the encoder commutates, but the position comes from
  // the Hall sensors. When none fits, the record keeps its initial type.
  int64_t v = ReadObjectValue(CommutationSelector);
  if (v < 1 || v > 3) {
    v = ReadObjectValue(VelocitySelector);
    if (v < 1 || v > 3)
      v = ReadObjectValue(PositionSelector);
  }
  if (v == 2 || v == 3) {
    sensor.Type = eSensorDigital;
  } else if (v == 1) {
    // Selector 1 covers both analog kinds; WriteSensor sets bit 1 for sin/cos.
    sensor.Type = Bit(ReadObjectValue(SensorConfig), 1) ? eSensorSinCos : eSensorAnalog;
  }
  sensor.Optimized = Bit(ReadObjectValue(ConfigFlags), 4);
  return sensor;
}

SEncoder CCfgDriveVX5::ReadEncoder()
{
  SEncoder encoder;
  const int64_t a = ReadObjectValue(Encoder1Config);
  const int64_t b = ReadObjectValue(Encoder2Config);
  const int64_t f = ReadObjectValue(ConfigFlags);
  // Bit 0 marks an incremental encoder, bits 8 and 9 an absolute one. Bit 0 wins, so one input
  // never counts as both.
  const bool inc1 = Bit(a, 0);
  const bool abs1 = !inc1 && (Bit(a, 8) || Bit(a, 9));
  const bool inc2 = Bit(b, 0);

  enum { kNone, kFirst, kSecond, kAbsolute } choice = kNone;
  // Picks the motor's encoder; the load's must not be taken for it. With flag bit 0 the first
  // input serves the load, which leaves the second input or nothing. Otherwise an incremental
  // encoder on the first input goes first, then one on the second if flag bit 1 gives it to the
  // motor, and the absolute one last. Example: first input 0x100, second input 1 and flags 2
  // choose the second input.
  if ((inc1 || abs1) && Bit(f, 0))
    choice = inc2 ? kSecond : kNone;
  else if (inc1)
    choice = kFirst;
  else if (inc2 && Bit(f, 1))
    choice = kSecond;
  else if (abs1)
    choice = kAbsolute;

  if (choice == kFirst || choice == kSecond) {
    const bool first = choice == kFirst;
    const int64_t cfg = first ? a : b;
    encoder.Connector.type = first ? 3 : 4;
    if (Bit(cfg, 1)) {
      encoder.Type = eEncoderIncrementalIndex;
      encoder.IndexRisingEdge = Bit(cfg, 2);
    } else {
      encoder.Type = eEncoderIncremental;
    }
    // The object counts four increments per line: 2048 means 512 lines.
    encoder.LinesPerRevolution = static_cast<int32_t>(ReadObjectValue(first ? Encoder1Resolution : Encoder2Resolution) / 4);
  } else if (choice == kAbsolute) {
    encoder.Type = eEncoderAbsolute;
    // Bit 10 separates the two SSI variants; WriteAbsoluteEncoder sets it for Gray code.
    encoder.Protocol = Bit(a, 8) ? eAEProtocolBiss : static_cast<int32_t>(2 + (Bit(a, 10) ? 1 : 0));
    encoder.KindText = LoadText(2570);
    encoder.Connector.type = 3;
    // Singleturn bits are in the low byte, multiturn bits in the next one: 0x0C11 means 17 and 12.
    const int64_t s = ReadObjectValue(Encoder1Bits);
    encoder.SingleturnBits = static_cast<int32_t>(s & 0xFF);
    encoder.MultiturnBits = static_cast<int32_t>((s >> 8) & 0xFF);
    encoder.LinesPerRevolution = LinesOfBits(encoder.SingleturnBits);
  }
  if (encoder.Type != eEncoderNone) {
    encoder.Name = NoDash(ReadObjectText(EncoderName));
    if (encoder.Name.empty())
      encoder.Name = LoadText(1511);
    if (GetMotorCatalogNumber().find(kIntegratedEncoderMark) != std::string::npos)
      encoder.PartOfMotor = true;
  }
  return encoder;
}

SSignalSource CCfgDriveVX5::ReadSignalSource()
{
  // The flags as last read, without a drive access of their own.
  const int64_t flags = GetObject(ConfigFlags)->Value;
  SSignalSource source;
  source.VelocitySource = SourceFromSelector(ReadObjectValue(VelocitySelector), flags);
  source.PositionSource = SourceFromSelector(ReadObjectValue(PositionSelector), flags);
  return source;
}

int CCfgDriveVX5::ReadCommutation()
{
  // The same numbers as WriteMotor writes; its 1 reads back as no commutation.
  switch (ReadObjectValue(CommutationMode)) {
    case 2:
      return eCommutationBlock;
    case 3:
      return eCommutationSine;
    default:
      return eCommutationNone;
  }
}

std::vector<int> CCfgDriveVX5::GetCommutationSources()
{
  // Lists what the configured feedback can commutate; empty for a brushed motor, which needs none,
  // and for a motor without usable feedback. The two cases look alike, so callers have to check
  // the motor type as well.
  std::vector<int> list;
  if (m_driveData.GetMotor().Data.Type == eMotorDc)
    return list;
  const SSensor& sensor = m_driveData.GetSensor();
  const SEncoder& encoder = m_driveData.GetEncoder();
  if (sensor.Type == eSensorDigital) {
    list.push_back(eCommutationBlock);
    // Sine with digital Hall sensors needs an encoder on connector 3.
    if (encoder.Type != eEncoderNone && encoder.Connector.type == 3)
      list.push_back(eCommutationSine);
  }
  if (sensor.Type == eSensorAnalog || sensor.Type == eSensorSinCos)
    list.push_back(eCommutationSine);
  if (encoder.Type == eEncoderAbsolute)
    list.push_back(eCommutationSine);
  // A digital sensor together with an absolute encoder on connector 3 enters sine twice, hence the
  // removal of duplicates, which needs sorted input. The sorting also fixes the first entry, which
  // TakeAllowedCommutation uses as its replacement.
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

int CCfgDriveVX5::GetOption(int option)
{
  // Most answers follow from the motor type of the working copy, so they change with an edit
  // before anything is applied. Options 2 and 3 are left to the base class, and a number without a
  // case gives 1.
  const int mt = m_driveData.GetMotor().Data.Type;
  switch (option) {
    case 0:
    case 1:
      return mt != eMotorLinear ? 1 : 0;
    case 2:
    case 3:
      return CCfgDrive::GetOption(option);
    case 4:
      return mt == eMotorDc ? 2 : mt == eMotorLinear ? 0 : 1;
    case 5:
      return m_driveData.GetEncoder().Type == eEncoderAbsolute && IsFeatureAvailable(5) ? 1 : 0;
    case 6:
      return mt != eMotorDc ? 2 : 0;
    default:
      return 1;
  }
}

void CCfgDriveVX5::CheckCommutationSensor()
{
  // The brushed motor is excluded because its list is empty by design. For other motors an empty
  // list means that no commutation is possible, and the error stays until a later check finds one.
  if (m_driveData.GetMotor().Data.Type != eMotorDc && GetCommutationSources().empty())
    SetError({LoadText(2009), false});
  else
    ClearError();
}

// ---- group protocol

void CCfgDriveVX5::UpdateFromDevice()
{
  // The records go into the stored settings first and from there into the working copy, so that
  // both agree afterwards and DiscardChanges returns to what the drive holds.
  CDriveData* stored = GetDeviceSettings()->GetDriveData();
  stored->SetMotor(ReadMotor());
  stored->SetGear(ReadGear());
  stored->SetSensor(ReadSensor());
  stored->SetEncoder(ReadEncoder());
  // Has to follow the sensor and the encoder: their reading fetches the flags that
  // ReadSignalSource takes over without an access of its own.
  stored->SetSignalSource(ReadSignalSource());
  stored->SetCommutation(ReadCommutation());
  m_driveData.Merge(stored, true, true, true);
  // The merge takes the records over as a whole, without their own events.
  CheckCommutationSensor();
}

// The flag noted for motor and gear makes SetupControllerParameters reset the load. A gear has no
// influence on the possible commutations, so it needs no sensor check.
void CCfgDriveVX5::OnDataChanged(int event)
{
  switch (event) {
    case eNotifyMotorChanged:
      m_motorOrGearChanged = true;
      CheckCommutationSensor();
      break;
    case eNotifyGearChanged:
      m_motorOrGearChanged = true;
      break;
    case eNotifyFeedbackChanged:
      CheckCommutationSensor();
      break;
    default:
      break;
  }
}

void CCfgDriveVX5::BeginEdit()
{
  // DiscardChanges takes this registration back with the same arguments.
  m_driveData.Register(&CCfgGroup::OnDeviceEvent, this);
  GetDevice()->SetConfigModified(false);
  // Counts motor and gear changes from here on; an older one must not reset the load in the next
  // apply.
  m_motorOrGearChanged = false;
  CheckCommutationSensor();
}

// The commutation is settled before the check run, so that the check sees the same commutation as
// WriteToDevice. An exception from the check leaves the power stage as it was.
void CCfgDriveVX5::BeginApply()
{
  IVX* device = GetDevice();
  TakeAllowedCommutation();
  // Every value goes to its object only when all of them fit theirs: a product value that one
  // cannot hold ends the apply before the power stage or any object changes.
  CheckDriveSystem(WritesFullSystem());
  // Motor data never reach a drive whose power stage is still on.
  SwitchPowerStageOff();
  // Without an encoder connector, motor data are written in this mode alone, and the assignment is
  // on just for that; EndApply switches it off.
  if (!device->HasEncoderConnector() && hlp::settings::IsTvnMode())
    device->SetIdentityAssignment(true);
}

void CCfgDriveVX5::TakeAllowedCommutation()
{
  // The drive keeps its Hall sensors only in the selectors of the commutation and the sources: a
  // commutation the sensors rule out (a brushed motor's none, sine without its encoder) would
  // name no sensor there, and the sensors would read back as absent after the next start.
  if (m_driveData.GetMotor().Data.Type == eMotorDc)
    return;
  const std::vector<int> allowed = GetCommutationSources();
  // A commutation that the sensors allow is kept. An empty list changes nothing, since there is no
  // replacement to offer.
  if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), m_driveData.GetCommutation()) == allowed.end())
    m_driveData.SetCommutation(allowed.front());
}

bool CCfgDriveVX5::WritesFullSystem()
{
  // False leaves out WriteMotor and the absolute position limits; gear, encoder, sources, factors
  // and controller parameters are still written.
  return GetDevice()->HasEncoderConnector() || hlp::settings::IsTvnMode();
}

void CCfgDriveVX5::WriteToDevice()
{
  // An exception from the sequence skips the merge, so the stored drive data keep describing the
  // previous configuration, including the encoder that WriteEncoder has to switch off at the next
  // attempt.
  WriteDriveSystem(WritesFullSystem());
  GetDeviceSettings()->GetDriveData()->Merge(&m_driveData, true, true, true);
}

void CCfgDriveVX5::EndApply()
{
  // Does not ask for the mode again, so a mode that changed during the apply cannot leave the
  // assignment on.
  if (!GetDevice()->HasEncoderConnector())
    GetDevice()->SetIdentityAssignment(false);
}

void CCfgDriveVX5::DiscardChanges()
{
  // The reverse of the merge in WriteToDevice: the working copy goes back to the stored records.
  // The sensor check is repeated because the merge sends no events.
  m_driveData.Unregister(&CCfgGroup::OnDeviceEvent, this);
  m_driveData.Merge(GetDeviceSettings()->GetDriveData(), true, true, true);
  CheckCommutationSensor();
}

// ---- writing

void CCfgDriveVX5::CheckDriveSystem(bool full)
{
  // The destructor clears the flag even when a value fails its check. If the flag stayed set, the
  // next real write would check values and write nothing. A step added to WriteDriveSystem is
  // covered as long as it writes through Write or WriteText and guards changes of the settings
  // with m_checkOnly.
  struct SChecking {
    bool& Flag;
    explicit SChecking(bool& flag) : Flag(flag) { Flag = true; }
    ~SChecking() { Flag = false; }
  } checking(m_checkOnly);
  WriteDriveSystem(full);
}

void CCfgDriveVX5::Write(const SObjRef& ref, int64_t value)
{
  // The group's values are numbers of their objects' types, never bit patterns.
  if (m_checkOnly)
    CheckObjTypeValue(GetObject(ref), value);
  else
    WriteObjectValue(ref, value);
}

// Texts have no range to check, so the check run passes over them.
void CCfgDriveVX5::WriteText(const SObjRef& ref, const std::string& text)
{
  if (!m_checkOnly)
    WriteObjectText(ref, text);
}

void CCfgDriveVX5::WriteDriveSystem(bool full)
{
  // The stored encoder tells which input to switch off; the settings take the working copy only
  // after the whole sequence.
  CDriveData stored;
  // Taken in both runs before the first step, while the settings still hold the previous encoder.
  stored.Assign(GetDeviceSettings()->GetDriveData());
  if (full)
    WriteMotor();
  WriteGear();
  WriteEncoder(stored);
  WriteCommutationAndSources();
  WriteFactorGroup();
  WriteElectricalTimeConstant();
  SetupControllerParameters(m_motorOrGearChanged);
  const SEncoder& encoder = m_driveData.GetEncoder();
  // Without multiturn bits the formula in WriteAbsolutePositionLimits would give a negative range
  // (2^-1 - 1 = -0.5 turns), so a singleturn encoder gets no limits.
  if (full && encoder.Type == eEncoderAbsolute && encoder.MultiturnBits != 0)
    WriteAbsolutePositionLimits();
}

int CCfgDriveVX5::GetPeakCurrentFactor()
{
  // The later rule overrides the earlier one: 3 or 2 by the encoder connector, at most 2 with
  // digital Hall sensors as a source, and 1 for a brushed motor with a brake letter. A rated
  // current of 2000 thus allows a peak of 6000, 4000 or 2000 before the drive's own limit applies.
  int factor = GetDevice()->HasEncoderConnector() ? 3 : 2;
  const SSignalSource& source = m_driveData.GetSignalSource();
  if ((source.PositionSource == eSignalSourceHall || source.VelocitySource == eSignalSourceHall) &&
      m_driveData.GetSensor().Type == eSensorDigital)
    factor = 2;
  const SMotor& motor = m_driveData.GetMotor();
  if (motor.Data.Type == eMotorDc && HasBrakeLetter(motor))
    factor = 1;
  return factor;
}

void CCfgDriveVX5::WriteMotor()
{
  const SMotor& motor = m_driveData.GetMotor();
  const SMotorData& d = motor.Data;
  // An empty catalogue number means that no motor is configured: the drive gets the "-" and keeps
  // its other motor values.
  if (motor.CatalogNumber.empty()) {
    WriteText(MotorCatalogNumber, "-");
    return;
  }
  const bool encoderConnector = GetDevice()->HasEncoderConnector();
  WriteText(MotorCatalogNumber, motor.CatalogNumber);
  const int64_t rated = std::lround(1000 * d.Values[eMvRatedCurrent]);
  Write(RatedCurrent, rated);
  Write(StallCurrent, std::min(rated, ReadObjectValue(DriveCurrentLimit)));
  const int64_t peak = GetPeakCurrentFactor() * rated;
  const int64_t limited = std::min(peak, ReadObjectValue(DrivePeakLimit));
  Write(PeakCurrent, limited);
  // The limits are in thousandths of the rated current. Rated 2000 with factor 3 asks for 6000; a
  // drive limit of 5000 makes that 5000, the ratio 2500 and the settings' value 250. A rated
  // current of 0 gives 0 instead of a division by zero.
  const int64_t ratio = rated != 0 ? static_cast<int64_t>(1000.0 * static_cast<double>(limited) / static_cast<double>(rated)) : 0;
  Write(MaxCurrentPositive, ratio);
  Write(MaxCurrentNegative, ratio);
  // The settings are no drive object, so the check run must leave them alone.
  if (!m_checkOnly)
    GetDeviceSettings()->GetLimitsData()->SetMaxCurrent(static_cast<uint32_t>(ratio / 10));
  Write(TorqueConstant, std::lround(1000 * d.Values[eMvTorqueConstant]));
  Write(Inductance, std::lround(d.Values[eMvInductance]));
  // Both objects take the same inductance, just as ReadMotor fills both values from one object.
  Write(Inductance2, std::lround(d.Values[eMvInductance]));
  if (d.Type == eMotorLinear) {
    Write(PolePairs, 1);
    // Must stay ahead of WriteSensor, which comes later in the sequence and may set another
    // offset.
    Write(SensorOffset, 0);
    Write(RotorInertia, std::lround(d.Values[eMvRotorInertia]));
    Write(LinearMotor, 1);
    Write(PolePitch, d.PolePairs);
    Write(NominalVoltage, std::lround(d.Values[eMvNominalVoltage]));
  } else {
    Write(PolePairs, std::max(d.PolePairs, 1));
    Write(SensorOffset, 0);
    // An inertia of 0.0004 would round to 0 and read back as a motor without inertia; the lower
    // bound of 1 prevents that.
    Write(RotorInertia, std::max<int64_t>(std::lround(1000 * d.Values[eMvRotorInertia]), 1));
    Write(LinearMotor, 0);
    Write(NominalVoltage, std::lround(100 * d.Values[eMvNominalVoltage]));
  }
  Write(Resistance, std::lround(1000 * d.Values[eMvResistance]));
  Write(FrictionTorque, std::lround(1000000 * d.MoreValues[eMmFrictionTorque]));
  // With a factor of 1e9, values above about 2.147 no longer fit 32 bits, hence the 64-bit
  // rounding.
  Write(ViscousFriction, std::llround(1000000000 * d.MoreValues[eMmViscousFriction]));
  Write(Param232A4, std::lround(1000 * d.Values[eMvParam232A4]));
  double p5 = 1000 * d.Values[eMvParam232A5];
  // A value of 1.0 is written as 580 here, and ReadMotor turns 580 into 1.0 again.
  if (!encoderConnector)
    p5 *= 0.58;
  Write(Param232A5, std::lround(p5));
  Write(Param232A6, std::lround(d.Values[eMvParam232A6]));
  Write(Param232A7, std::lround(d.Values[eMvParam232A7]));
  int64_t mounting = encoderConnector ? 25 : 15;
  if (d.Type == eMotorDc && HasBrakeLetter(motor))
    mounting = 0;
  Write(ThermalMounting, mounting);
  const int commutation = m_driveData.GetCommutation();
  // ReadMotor takes a 1 for a brushed motor, so a brushless one needs block or sine here to be
  // recognised again.
  Write(CommutationMode, commutation == eCommutationBlock ? 2 : commutation == eCommutationSine ? 3 : 1);
}

void CCfgDriveVX5::WriteGear()
{
  const SGear& gear = m_driveData.GetGear();
  // Goes out for a 1:1 gear too, so that the ratio of a removed gear does not stay in the drive.
  Write(GearNumerator, gear.Numerator);
  Write(GearDenominator, gear.Denominator);
  WriteText(GearName, gear.Name.empty() ? std::string("-") : gear.Name);
}

void CCfgDriveVX5::WriteEncoder(const CDriveData& stored)
{
  if (m_driveData.GetSensor().Type != eSensorNone)
    WriteSensor();
  const SEncoder& old = stored.GetEncoder();
  // Switches off the input of the previous encoder before the new one is set up. Otherwise an
  // encoder moved from connector 3 to 4 would leave the first input enabled, and ReadEncoder would
  // find the old one.
  if (old.Type == eEncoderIncremental || old.Type == eEncoderIncrementalIndex) {
    if (old.Connector.type == 4) {
      Write(Encoder2Config, 0);
      Write(ConfigFlags, WithBit(ReadObjectValue(ConfigFlags), 1, false));
    } else if (old.Connector.type == 3) {
      Write(Encoder1Config, 0);
    }
  } else if (old.Type == eEncoderAbsolute) {
    Write(Encoder1Config, 0);
  }
  const SEncoder& encoder = m_driveData.GetEncoder();
  if (encoder.Type == eEncoderNone) {
    WriteText(EncoderName, "-");
    return;
  }
  const SExtEncoder& ext = GetDeviceSettings()->GetSysData()->GetExtEncoder();
  // The load's encoder may not share a connector with the motor's. The check run raises this
  // already, before the old input is really switched off.
  if (ext.Type != eEncoderNone && ext.Connector.type == encoder.Connector.type)
    throw std::runtime_error(LoadText(2010));
  if (encoder.Type == eEncoderIncremental || encoder.Type == eEncoderIncrementalIndex)
    WriteIncrementalEncoder();
  else if (encoder.Type == eEncoderAbsolute)
    WriteAbsoluteEncoder();
  WriteText(EncoderName, encoder.Name);
  if (GetObjectDictionary()->ObjectExistsByRef(Encoder2Options) && encoder.Connector.type == 4) {
    // Clears bits 0 and 1, and bit 2 as well for an encoder with index: 0xF becomes 0x8 with index
    // and 0xC without. The other bits keep the drive's setting.
    int64_t options = ReadObjectValue(Encoder2Options) & ~int64_t{3};
    if (encoder.Type == eEncoderIncrementalIndex)
      options &= ~int64_t{4};
    Write(Encoder2Options, options);
  }
}

void CCfgDriveVX5::WriteSensor()
{
  const SMotor& motor = m_driveData.GetMotor();
  const SSensor& sensor = m_driveData.GetSensor();
  const bool linear = motor.Data.Type == eMotorLinear;
  const bool sinCos = sensor.Type == eSensorSinCos;
  // A digital sensor keeps 0. Bits 0 and 7 stand for a linear motor and bit 1 for sin/cos, so a
  // linear motor with a sin/cos sensor gets 131.
  int64_t cfg = 0;
  if (sensor.Type == eSensorAnalog || sinCos)
    cfg = (linear ? 1 : 0) + (sinCos ? 2 : 0) + (linear ? 128 : 0);
  Write(SensorConfig, cfg);
  if (motor.Id > 0)
    Write(SensorAdjust, 0);
  // Reset first, so that no offset of a previous motor remains when the model test below fails.
  // WriteMotor's reset does not run in every apply.
  Write(SensorOffset, 0);
  if (sinCos && motor.CatalogNumber.find(kSinCosOffsetModel[0]) != std::string::npos &&
      motor.CatalogNumber.find(kSinCosOffsetModel[1]) != std::string::npos)
    Write(SensorOffset, kSinCosOffset);
  Write(ConfigFlags, WithBit(ReadObjectValue(ConfigFlags), 4, sensor.Optimized));
  IObjDictn* dictn = GetObjectDictionary();
  // The object may be absent or read-only, and a write would then fail. Its existence is tested
  // before its access rights are looked up.
  if (dictn->ObjectExistsByRef(TemperatureSensor) && !sinCos && (GetObject(TemperatureSensor)->Access & eObjAccessWrite))
    Write(TemperatureSensor, 0);
}

void CCfgDriveVX5::WriteIncrementalEncoder()
{
  const SEncoder& encoder = m_driveData.GetEncoder();
  // Gives 1 without index, 3 with index and 7 with index on the rising edge, the bits that
  // ReadEncoder takes apart.
  int64_t cfg = 1;
  if (encoder.Type == eEncoderIncrementalIndex)
    cfg = 3 + (encoder.IndexRisingEdge ? 4 : 0);
  // Widened before the multiplication, so that a huge line count reaches the type check instead of
  // overflowing: 512 lines give 2048.
  const int64_t counts = 4 * static_cast<int64_t>(encoder.LinesPerRevolution);
  // Read afresh, because WriteSensor and the removal of the old encoder may have changed bits that
  // must be kept.
  int64_t flags = ReadObjectValue(ConfigFlags);
  if (encoder.Connector.type == 4) {
    // The input is off while resolution and ratio change, and the configuration is written last to
    // enable it.
    Write(Encoder2Config, 0);
    Write(Encoder2Resolution, counts);
    Write(Encoder2Ratio, kUnityRatio);
    Write(Encoder2Config, cfg);
    flags = WithBit(flags, 1, true);
  } else if (encoder.Connector.type == 3) {
    Write(Encoder1Config, 0);
    Write(Encoder1Resolution, counts);
    Write(Encoder1Ratio, kUnityRatio);
    Write(Encoder1Config, cfg);
    // Bit 0 off gives the first input to the motor, as bit 1 on does for the second.
    flags = WithBit(flags, 0, false);
  }
  Write(ConfigFlags, flags);
}

void CCfgDriveVX5::WriteAbsoluteEncoder()
{
  const SEncoder& encoder = m_driveData.GetEncoder();
  Write(Encoder1Config, 0);
  // A multiturn encoder with Gray coded SSI ends at 0x1600; ReadEncoder gets the protocol back
  // from bits 8 to 10.
  int64_t cfg = encoder.MultiturnBits > 0 ? 0x1000 : 0;
  if (encoder.Protocol == eAEProtocolSsiGray)
    cfg += 0x600;
  else if (encoder.Protocol == eAEProtocolSsi)
    cfg += 0x200;
  else if (encoder.Protocol == eAEProtocolBiss)
    cfg += 0x100;
  // Each count has a byte of its own, the multiturn one above: a count beyond its byte would
  // spill into the other.
  for (const int32_t bits : {encoder.SingleturnBits, encoder.MultiturnBits})
    if (bits < 0 || bits > 255)
      throw ESetObjError::OutOfRange(GetObject(Encoder1Bits), Encoder1Bits.Index, Encoder1Bits.SubIndex, bits, 0,
                                     255);
  // 12 multiturn and 17 singleturn bits give 12 * 256 + 17 = 3089.
  Write(Encoder1Bits, static_cast<int64_t>(encoder.MultiturnBits) * 256 + encoder.SingleturnBits);
  Write(Encoder1Ratio, kUnityRatio);
  // Bit 0x800 goes in only when the object's high limit contains it, so a drive that does not
  // offer the bit is not asked for it.
  Write(Encoder1Config, cfg + (GetObject(Encoder1Config)->HighLimit & 0x800));
  Write(ConfigFlags, WithBit(ReadObjectValue(ConfigFlags), 0, false));
}

// Inverse of SourceFromSelector. Motor and load encoder share the numbers 4, 5 and 6, so the
// selector alone does not say whose encoder it is; the configuration flags do. A source without a
// matching device gives 0.
int CCfgDriveVX5::GetSourceSelector(int source)
{
  const auto encoderSelector = [](int32_t type, int connector) -> int {
    if (type == eEncoderIncremental || type == eEncoderIncrementalIndex)
      return connector == 3 ? 5 : connector == 4 ? 6 : 0;
    return type == eEncoderAbsolute ? 4 : 0;
  };
  switch (source) {
    case eSignalSourceHall:
      switch (m_driveData.GetSensor().Type) {
        case eSensorAnalog:
        case eSensorSinCos:
          return 1;
        case eSensorDigital:
          return 2;
        default:
          return 0;
      }
    case eSignalSourceEncoder:
      return encoderSelector(m_driveData.GetEncoder().Type, m_driveData.GetEncoder().Connector.type);
    case eSignalSourceLoadEncoder: {
      const SExtEncoder& ext = GetDeviceSettings()->GetSysData()->GetExtEncoder();
      return encoderSelector(ext.Type, ext.Connector.type);
    }
    default:
      return 0;
  }
}

void CCfgDriveVX5::WriteCommutationAndSources()
{
  const int commutation = m_driveData.GetCommutation();
  const int sensor = m_driveData.GetSensor().Type;
  int64_t selector = 0;
  if (commutation == eCommutationBlock) {
    selector = 2;
  } else if (commutation == eCommutationSine) {
    // A digital sensor is asked for before an absolute encoder, so with both present sine gets
    // selector 3. ReadSensor depends on that number to find the Hall sensors again.
    if (sensor == eSensorDigital)
      selector = 3;
    else if (sensor == eSensorAnalog || sensor == eSensorSinCos)
      selector = 1;
    else
      selector = m_driveData.GetEncoder().Type == eEncoderAbsolute ? 4 : 0;
  }
  Write(CommutationSelector, selector);
  Write(VelocitySelector, GetSourceSelector(m_driveData.GetSignalSource().VelocitySource));
  Write(PositionSelector, GetSourceSelector(m_driveData.GetSignalSource().PositionSource));
}

void CCfgDriveVX5::WriteFactorGroup()
{
  const SMotor& motor = m_driveData.GetMotor();
  const SGear& gear = m_driveData.GetGear();
  // Scales for the motor side in fixed units: micrometres and mm/s for a linear motor, increments
  // and rpm otherwise. The load transmission and the units in the settings play no part here.
  SFactorGroup factors;
  if (motor.Data.Type == eMotorLinear) {
    SUnits units;
    units.Reference = eUnitRefMotor;
    units.PositionUnit = eUnitMicrometre;
    units.VelocityUnit = eUnitMmPerSecond;
    factors.FeedConstant = LinearMotorFeed(motor.Data.PolePairs, eUnitMicrometre);
    factors.VelocityFactor = CalcVelocityFactor(static_cast<int32_t>(ReadObjectValue(VelocityIncrements)),
                                                factors.FeedConstant, {gear.Numerator, gear.Denominator}, units);
  } else {
    SUnits units;
    units.Reference = eUnitRefMotor;
    units.PositionUnit = eUnitInc;
    units.VelocityUnit = eUnitRpm;
    const auto position = static_cast<int32_t>(ReadObjectValue(PositionIncrements));
    const auto velocity = static_cast<int32_t>(ReadObjectValue(VelocityIncrements));
    factors = CalcFactorGroup({gear.Numerator, gear.Denominator}, SLoadTransmission{}, units, position, true, velocity, true);
  }
  WriteFactorGroupObjects(*this, factors, m_checkOnly);
}

void CCfgDriveVX5::WriteElectricalTimeConstant()
{
  const SMotor& motor = m_driveData.GetMotor();
  if (motor.CatalogNumber.empty())
    return;
  // Read from the drive, as it is no part of the motor record; the settings take it along in the
  // real run.
  const int64_t x = ReadObjectValue(ExtraInductance);
  if (!m_checkOnly)
    GetDeviceSettings()->GetSysData()->SetExtraInductance(static_cast<int32_t>(x));
  const double resistance = motor.Data.Values[eMvResistance];
  // An inductance of 100, an extra of 25 and a resistance of 0.5 give 150 / 0.5 * 0.01 = 3. The
  // division comes before the test: a zero resistance yields infinity or NaN, which the test below
  // rejects.
  const double constant = (motor.Data.Values[eMvInductance] + 2.0 * static_cast<double>(x)) / resistance * 0.01;
  // A motor without a resistance (or with an unusable one) has no time constant: nothing is
  // written rather than a value the division made up.
  if (!(resistance > 0.0) || !std::isfinite(constant) || constant < 0.0 ||
      constant > static_cast<double>(ElectricalTimeConstant.HighLimit))
    throw std::runtime_error(LoadText(kTextNoTimeConstant));
  Write(ElectricalTimeConstant, std::lround(constant));
}

void CCfgDriveVX5::SetupControllerParameters(bool motorOrGearChanged)
{
  CSysData* sys = GetDeviceSettings()->GetSysData();
  // A load found with another motor or gear no longer applies. It is cleared ahead of the
  // calculation below, which is handed the same settings.
  if (motorOrGearChanged) {
    Write(Load, 0);
    if (!m_checkOnly)
      sys->SetLoad(0.0);
  }
  const SMotor& motor = m_driveData.GetMotor();
  // The following error window is the position increments object, or 1000 times the pole pitch for
  // a linear motor. The position window is a hundredth of it but at least 1: 2048 gives 20, and 50
  // gives 1 instead of 0.
  int64_t w = ReadObjectValue(PositionIncrements);
  if (motor.Data.Type == eMotorLinear)
    w = 1000 * static_cast<int64_t>(motor.Data.PolePairs);
  Write(FollowingErrorWindow, w);
  Write(FollowingErrorTimeout, 48);
  Write(PositionWindow, std::max<int64_t>(w / 100, 1));
  Write(PositionWindowTime, 48);
  Write(VelocityWindow, 32);
  Write(VelocityWindowTime, 48);
  Write(VelocityThreshold, 32);
  Write(VelocityThresholdTime, 48);
  // The writer passed in is Write, so these values take part in the check run too.
  WriteControllerParameters(*this, m_driveData, *sys,
                            [this](const SObjRef& ref, int64_t value) { Write(ref, value); });
}

// For callers with a group of their own: values go straight to the objects, and m_checkOnly has no
// influence here.
void CCfgDriveVX5::WriteControllerParameters(CCfgGroup& group, CDriveData& drive, CSysData& sys)
{
  WriteControllerParameters(group, drive, sys,
                            [&group](const SObjRef& ref, int64_t value) { group.WriteObjectValue(ref, value); });
}

void CCfgDriveVX5::WriteControllerParameters(CCfgGroup& group, CDriveData& drive, CSysData& sys,
                                             const std::function<void(const SObjRef&, int64_t)>& write)
{
  IVX* device = group.GetDevice();
  // Stays at 1.0 when the device has no CANopen object or no factor group.
  double velocityFactor = 1.0;
  if (ICANopen* canopen = device->GetCANopen())
    if (CFactorGroup* factors = canopen->GetFactorGroup())
      velocityFactor = factors->GetVelocityFactor();
  SContParamsSet set;
  CContParamsVX5 calc(drive, sys);
  // A failed calculation throws before the first value is written, so no half set of parameters
  // results.
  if (!calc.Calculate(set, *group.GetObjectDictionary(), device->GetObject2407(), velocityFactor))
    throw std::runtime_error(ControllerParameterFailureText(drive));
  // Cuts toward zero: a product of 12.9 is written as 12.
  const auto trunc = [](double v) { return static_cast<int64_t>(v); };
  write(CurrentGain, set.Current.Gain);
  write(CurrentReset, set.Current.ResetTime);
  write(FluxGain, set.Flux.Gain);
  write(FluxReset, set.Flux.ResetTime);
  write(VelocityGain, trunc(set.Velocity.GainFactor * set.Velocity.Gain));
  write(VelocityReset, set.Velocity.ResetTime);
  write(VelocityFilter, set.Velocity.FilterTime);
  write(VelocityReset2, set.Velocity.ResetTime);
  write(PositionGain, trunc(set.Position.GainFactor * set.Position.Gain));
  write(ProfileVelocity, set.Profile.Velocity);
  // Calculated ramps may exceed what the object accepts; they end at its high limit instead of
  // failing the apply.
  write(ProfileAcceleration,
                         std::min<int64_t>(set.Profile.Acceleration, group.GetObject(ProfileAcceleration)->HighLimit));
  write(ProfileDeceleration,
                         std::min<int64_t>(set.Profile.Deceleration, group.GetObject(ProfileDeceleration)->HighLimit));
  const int64_t v = group.ReadObjectValue(VelocityIncrements);
  write(Option2349, v > 3999 ? 128 : 0);
  write(Option234A, v > 3999 ? 128 : 0);
  write(VelocityOption, 0);
  // Reads back the deceleration written above, including its limitation, so this line has to stay
  // behind that write.
  write(MaxAcceleration, group.ReadObjectValue(ProfileDeceleration));
  // The fresh defaults are no user tuning.
  write(ConfigFlags, group.ReadObjectValue(ConfigFlags) & ~int64_t{0xC});
}

std::string CCfgDriveVX5::ControllerParameterFailureText(const CDriveData& drive)
{
  // Text 2006 says that the parameters failed; the line below it says why, as far as the motor's
  // data show it.
  const SMotor& motor = drive.GetMotor();
  // The first reason that fits wins. The missing name is tested first because the next two texts
  // insert it, and the negated comparisons count NaN as missing.
  std::string reason;
  if (motor.Name.empty())
    reason = LoadText(kTextNoMotor);
  else if (!(motor.Data.Values[eMvResistance] > 0.0))
    reason = WithName(kTextMotorWithoutResistance, motor.Name);
  else if (!(motor.Data.Values[eMvRotorInertia] > 0.0))
    reason = WithName(kTextMotorWithoutInertia, motor.Name);
  else
    reason = LoadText(kTextNoValidParameters);
  return LoadText(2006) + "\n" + reason;
}

void CCfgDriveVX5::WriteAbsolutePositionLimits()
{
  const SEncoder& encoder = m_driveData.GetEncoder();
  // The encoder's range in increments; a 17 + 16 bit encoder already exceeds INTEGER32.
  const double n = std::trunc(std::ldexp(1.0, encoder.SingleturnBits) * (std::ldexp(1.0, encoder.MultiturnBits - 1) - 1));
  // Without a factor group the limits stay in increments.
  double f = 1.0;
  if (ICANopen* canopen = GetDevice()->GetCANopen())
    if (CFactorGroup* factors = canopen->GetFactorGroup())
      f = factors->GetPositionFactor();
  // With 17 and 12 bits, n is 131072 * 2047 = 268304384, so factor 1.0 gives that value with
  // either sign. A negative factor would swap the two, which min and max below put right.
  const int64_t low = ToInteger32(f * -n);
  const int64_t high = ToInteger32(f * n);
  // The maximum is raised to the top first, so that the new minimum cannot lie above a lower
  // maximum left from before.
  Write(SoftLimitMax, 0x7FFFFFFF);
  Write(SoftLimitMin, std::min(low, high));
  Write(SoftLimitMax, std::max(low, high));
}
