/*
 * Moves the controlled value, set-point source, signal scaling and start-up options between the
 * drive's objects and two copies: the working one in m_operationData and the one held by the
 * device settings. UpdateFromDevice reads into the stored copy and merges it into the working one;
 * WriteToDevice sends the working copy and merges it back only once both writes have gone through.
 * A source code links the two directions: it sits in one of three selectors, and the selector that
 * holds it tells whether position, velocity or torque follows the input. ReadControl and
 * ReadSetpointScaling each look for it themselves, in the same order.
 */
#include "CCfgOperationVX5.h"

#include "CDeviceSettings.h"
#include "VX5Objects.h"

namespace {

using namespace vx5obj;

constexpr SObjRef kModesOfOperation{0x6060, 0, 2, -6, 10};
constexpr SObjRef kTorqueSelector{0x2331, 2, kU8, 0, 10};
constexpr SObjRef kVelocitySelector{0x2331, 3, kU8, 0, 10};
constexpr SObjRef kPositionSelector{0x2331, 4, kU8, 0, 10};
// Gain, offset and limits of one analog input. The second input's sub-indices lie 16 above the
// first's: 1, 2, 6 and 7 become 17, 18, 22 and 23.
struct SAnalogObjects {
  SObjRef Gain, Offset, Lower, Upper;
};
constexpr SAnalogObjects kAnalog1{{0x2313, 1, kI32, INT32_MIN, INT32_MAX}, {0x2313, 2, kI16, -32768, 32767},
                                  {0x2313, 6, kI16, -32768, 32767}, {0x2313, 7, kI16, -32768, 32767}};
constexpr SAnalogObjects kAnalog2{{0x2313, 17, kI32, INT32_MIN, INT32_MAX}, {0x2313, 18, kI16, -32768, 32767},
                                  {0x2313, 22, kI16, -32768, 32767}, {0x2313, 23, kI16, -32768, 32767}};
constexpr SObjRef kPwmInput{0x2317, 1, kU8, 0, 2};
constexpr SObjRef kPwmGain{0x2317, 4, kU32, 0, kU32Max};
constexpr SObjRef kPwmOffset{0x2317, 5, kI16, -32768, 32767};
constexpr SObjRef kEncoderPulseMode{0x2315, 1, kU16, 0, 40711};
constexpr SObjRef kEncoderPulseResolution{0x2315, 2, kU32, 0, 4194304};
constexpr SObjRef kEncoderPulseGain{0x2315, 4, kI32, INT32_MIN, INT32_MAX};
constexpr SObjRef kInputPulseMode{0x2316, 1, kU16, 0, 263};
constexpr SObjRef kInputPulseResolution{0x2316, 2, kU32, 0, kU32Max};
constexpr SObjRef kInputPulseGain{0x2316, 4, kI32, INT32_MIN, INT32_MAX};
constexpr SObjRef kSwitchInputs{0x2310, 15, kU8, 0, 255};
constexpr int kSwitchInputCount = 8;  // one bit each in 0x2310.15
constexpr SObjRef kOptions{0x233F, 0, kU16, 0, 33023};
constexpr SObjRef kSetpointFromInput{0x2346, 2, kU8, 0, 255};
constexpr int64_t kAutoEnableBit = 0x4;
constexpr int64_t kHoldPositionBit = 0x40;
constexpr int kCommunication = 13;
constexpr int kIdInput = 7;

}  // namespace

// Each half is cast to a signed type of its own width, so its top bit becomes the sign: size 2
// with 0xFF02 gives -1 and 2, size 4 with 0x00010002 gives 1 and 2. A size other than 2 is taken
// as two 16-bit halves.
void UnpackGain(int64_t value, int size, int64_t& numerator, int64_t& denominator)
{
  const auto v = static_cast<uint64_t>(value);
  if (size == 2) {
    numerator = static_cast<int8_t>((v >> 8) & 0xFF);
    denominator = static_cast<int8_t>(v & 0xFF);
  } else {
    numerator = static_cast<int16_t>((v >> 16) & 0xFFFF);
    denominator = static_cast<int16_t>(v & 0xFFFF);
  }
}

CCfgOperationVX5::CCfgOperationVX5(IVX* device, ICfgDeviceAccess* access) : CCfgOperation(device, access) {}

CCfgOperationVX5::~CCfgOperationVX5() = default;

void CCfgOperationVX5::UpdateFromDevice()
{
  COperationData* stored = GetDeviceSettings()->GetOperationData();
  stored->SetControl(ReadControl());
  stored->SetSignalScaling(ReadSetpointScaling());
  m_operationData.Merge(stored, true, true, true);
}

void CCfgOperationVX5::BeginEdit()
{
  m_operationData.Register(&CCfgGroup::OnDeviceEvent, this);
  GetDevice()->SetConfigModified(false);
}

void CCfgOperationVX5::BeginApply()
{
  // A new operating mode or set-point source would take effect at once on an enabled drive
  // (an analog input, say, that the motor starts to follow): written with the power stage off.
  SwitchPowerStageOff();
}

void CCfgOperationVX5::WriteToDevice()
{
  WriteControl();
  WriteOpMode();
  GetDeviceSettings()->GetOperationData()->Merge(&m_operationData, true, true, true);
}

// Ends the registration made in BeginEdit before the stored values come back, so the rollback
// itself cannot call this group.
void CCfgOperationVX5::DiscardChanges()
{
  m_operationData.Unregister(&CCfgGroup::OnDeviceEvent, this);
  m_operationData.Merge(GetDeviceSettings()->GetOperationData(), true, true, true);
}

// Sets up the input first, then the selectors, then the option bits. The source decides the code
// (1 or 2 analog, 7 PWM, 8 or 9 pulse inputs) and ControlValue the selector that gets it. A source
// outside the switch leaves the code at 0, so all three selectors end at 0, which ReadControl
// takes as communication.
void CCfgOperationVX5::WriteControl()
{
  const SControl& r = m_operationData.GetControl();
  const SSignalScaling& s = m_operationData.GetSignalScaling();
  // Numerator in the upper 16 bits, denominator in the lower. The mask keeps the sign bits of a
  // negative denominator out of the numerator: 3 and -2 give 0x0003FFFE.
  const int64_t packed = static_cast<int64_t>((static_cast<uint64_t>(s.GainNumerator) << 16) |
                                              (static_cast<uint64_t>(s.GainDenominator) & 0xFFFF));
  const int input = r.SetpointConnector.number;
  int64_t code = 0;
  switch (r.SetpointSource) {
    case eConnectorAnalog: {
      // An input number other than 2 means the first analog input, for the objects and for the
      // code alike.
      const SAnalogObjects& o = input == 2 ? kAnalog2 : kAnalog1;
      code = input == 2 ? 2 : 1;
      WriteObjectValue(o.Gain, packed);
      WriteObjectValue(o.Offset, s.Offset);
      WriteObjectValue(o.Lower, s.LowerLimit);
      WriteObjectValue(o.Upper, s.UpperLimit);
      break;
    }
    // With input 3 the mask below clears bit 2, so 0xFF in 0x2310.15 becomes 0xFB.
    case eConnectorPwm:
      WriteObjectValue(kPwmInput, input);
      WriteObjectValue(kPwmGain, packed);
      WriteObjectValue(kPwmOffset, s.Offset);
      // The input number comes from the drive (0x2317.1): only one of the inputs that
      // 0x2310.15 has a bit for can stop being a switch input.
      if (GetObjectDictionary()->ObjectExistsByRef(kSwitchInputs) && input >= 1 && input <= kSwitchInputCount)
        WriteObjectValue(kSwitchInputs, ReadObjectValue(kSwitchInputs) & ~(int64_t{1} << (input - 1)));
      code = 7;
      break;
    case eConnectorQuadrature:
    case eConnectorPulseDirection: {
      // 0x100 is the bit ReadControl tests to tell pulse/direction from quadrature. It matters for
      // code 9 only: the encoder connector (type 3) sets the mode back to 1 below, and code 8
      // reads back as quadrature.
      int64_t mode = r.SetpointSource == eConnectorPulseDirection ? 0x100 : 1;
      const SObjRef* objects[3];
      if (r.SetpointConnector.type == 3) {
        objects[0] = &kEncoderPulseMode;
        objects[1] = &kEncoderPulseResolution;
        objects[2] = &kEncoderPulseGain;
        mode = 1;
        code = 8;
      } else {
        objects[0] = &kInputPulseMode;
        objects[1] = &kInputPulseResolution;
        objects[2] = &kInputPulseGain;
        // These signals take the first two inputs away from the switches: 0xFF becomes 0xFC, and
        // the other six bits stay as they were.
        if (GetObjectDictionary()->ObjectExistsByRef(kSwitchInputs))
          WriteObjectValue(kSwitchInputs, ReadObjectValue(kSwitchInputs) & ~int64_t{3});
        code = 9;
      }
      WriteObjectValue(*objects[0], mode);
      WriteObjectValue(*objects[1], s.Resolution);
      WriteObjectValue(*objects[2], packed);
      break;
    }
    default:
      break;
  }
  // All three are cleared before one is set, so no selector keeps a code from an earlier
  // configuration. ReadControl stops at the first one that is not 0, and a leftover torque code
  // would hide a new velocity or position code.
  WriteObjectValue(kTorqueSelector, 0);
  WriteObjectValue(kVelocitySelector, 0);
  WriteObjectValue(kPositionSelector, 0);
  switch (r.ControlValue) {
    case 1:
      WriteObjectValue(kPositionSelector, code);
      break;
    case 2:
      WriteObjectValue(kVelocitySelector, code);
      break;
    case 3:
      WriteObjectValue(kTorqueSelector, code);
      break;
    default:
      break;
  }
  // Read, changed and written back, so the other bits of the object survive.
  int64_t v = ReadObjectValue(kOptions);
  v = r.AutoEnable ? (v | kAutoEnableBit) : (v & ~kAutoEnableBit);
  v = r.HoldPosition ? (v | kHoldPositionBit) : (v & ~kHoldPositionBit);
  WriteObjectValue(kOptions, v);
}

// The test for 10 and 11 uses the mode in the group's own numbering, before ToDeviceMode converts
// it for the drive.
void CCfgOperationVX5::WriteOpMode()
{
  const int mode = GetOpMode();
  WriteObjectValue(kModesOfOperation, GetDevice()->ToDeviceMode(mode));
  WriteObjectValue(kSetpointFromInput, mode == 10 || mode == 11 ? 1 : 0);
}

// Starts from the working copy, so what the drive does not tell keeps its value, such as the
// connector number for codes 8 and 9 or the profile source in an unlisted mode. The mode gives a
// first answer (7 means ControlValue 2 with ProfileSource 2); a selector in use then overrides
// ControlValue.
SControl CCfgOperationVX5::ReadControl()
{
  SControl r = m_operationData.GetControl();
  const int internal = GetDevice()->FromDeviceMode(static_cast<int>(ReadObjectValue(kModesOfOperation)));
  switch (internal) {
    case 1:
    case 6:
      r.ControlValue = 1;
      r.ProfileSource = internal == 1 ? 1 : 2;
      break;
    case 2:
    case 7:
      r.ControlValue = 2;
      r.ProfileSource = internal == 2 ? 1 : 2;
      break;
    case 8:
      r.ControlValue = 3;
      r.ProfileSource = 2;
      break;
    default:
      break;
  }
  // The assignments inside the conditions are intended: after the chain, code holds the first
  // selector value that is not 0, or 0 when none is in use.
  int64_t code = ReadObjectValue(kTorqueSelector);
  if (code != 0) {
    r.ControlValue = 3;
  } else if ((code = ReadObjectValue(kVelocitySelector)) != 0) {
    r.ControlValue = 2;
  } else if ((code = ReadObjectValue(kPositionSelector)) != 0) {
    r.ControlValue = 1;
  }
  switch (code) {
    case 0:
      r.SetpointSource = kCommunication;
      break;
    case 1:
    case 2:
      r.SetpointSource = eConnectorAnalog;
      r.SetpointConnector.type = kIdInput;
      r.SetpointConnector.number = static_cast<int>(code);
      break;
    case 7:
      r.SetpointSource = eConnectorPwm;
      r.SetpointConnector.type = kIdInput;
      r.SetpointConnector.number = static_cast<int>(ReadObjectValue(kPwmInput));
      break;
    case 8:
      r.SetpointSource = eConnectorQuadrature;
      r.SetpointConnector.type = 3;
      break;
    case 9:
      r.SetpointSource = (ReadObjectValue(kInputPulseMode) & 0x100) != 0 ? eConnectorPulseDirection : eConnectorQuadrature;
      r.SetpointConnector.type = 4;
      break;
    // A code not listed above is shown as communication, like 0.
    default:
      r.SetpointSource = kCommunication;
      break;
  }
  r.AutoEnable = (ReadObjectValue(kOptions) & kAutoEnableBit) != 0;
  r.HoldPosition = (ReadObjectValue(kOptions) & kHoldPositionBit) != 0;
  return r;
}

// Fills only the fields the active source has; the rest keep the defaults of a new SSignalScaling,
// unlike ReadControl, which starts from the working copy.
SSignalScaling CCfgOperationVX5::ReadSetpointScaling()
{
  SSignalScaling s;
  int64_t code = ReadObjectValue(kTorqueSelector);
  if (code == 0)
    code = ReadObjectValue(kVelocitySelector);
  if (code == 0)
    code = ReadObjectValue(kPositionSelector);
  // The width comes from the object's entry in the dictionary, because it decides whether the gain
  // splits into 8-bit or 16-bit halves.
  const auto gain = [&](const SObjRef& ref) {
    const int64_t v = ReadObjectValue(ref);
    UnpackGain(v, static_cast<int>(GetObject(ref)->Size), s.GainNumerator, s.GainDenominator);
  };
  switch (code) {
    case 1:
    case 2: {
      const SAnalogObjects& o = code == 2 ? kAnalog2 : kAnalog1;
      gain(o.Gain);
      s.Offset = static_cast<int32_t>(ReadObjectValue(o.Offset));
      s.LowerLimit = static_cast<int32_t>(ReadObjectValue(o.Lower));
      s.UpperLimit = static_cast<int32_t>(ReadObjectValue(o.Upper));
      break;
    }
    case 7:
      gain(kPwmGain);
      s.Offset = static_cast<int32_t>(ReadObjectValue(kPwmOffset));
      break;
    case 8:
      s.Resolution = static_cast<int32_t>(ReadObjectValue(kEncoderPulseResolution));
      gain(kEncoderPulseGain);
      break;
    case 9:
      s.Resolution = static_cast<int32_t>(ReadObjectValue(kInputPulseResolution));
      gain(kInputPulseGain);
      break;
    default:
      break;
  }
  return s;
}
