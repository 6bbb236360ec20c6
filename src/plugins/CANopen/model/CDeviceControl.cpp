#include "CDeviceControl.h"

#include <exception>

#include "EObjError.h"
#include "IObjUpdater.h"
#include "SObjEntry.h"

const SObjRef CDeviceControl::Controlword{0x6040, 0, eObjDataTypeUnsigned16, 0, 65535};
const SObjRef CDeviceControl::Statusword{0x6041, 0, eObjDataTypeUnsigned16, 0, 65535};
const SObjRef CDeviceControl::ModesOfOperation{0x6060, 0, eObjDataTypeInteger8, -6, 10};
const SObjRef CDeviceControl::HomingMethod{0x6098, 0, eObjDataTypeInteger8, -4, 37};

namespace {

// The CiA 402 state rows, first match wins. Fault leaves the flags as they were.
struct SStateRow
{
  int32_t Mask;
  int32_t Value;
  int32_t TextId;
  bool SetsFlags;
  bool Flags[6];
};

constexpr SStateRow kStateRows[] = {
  {0x4F, 0x40, 3074, true, {true, false, false, false, false, false}},  // Switch On Disabled
  {0x6F, 0x27, 3077, true, {true, false, true, true, true, true}},      // Operation Enabled
  {0x6F, 0x23, 3076, true, {true, false, true, true, true, true}},      // Switched On
  {0x6F, 0x21, 3075, true, {false, true, true, false, false, false}},   // Ready to Switch On
  {0x08, 0x08, 3078, false, {}},                                        // Fault
  {0x6F, 0x07, 3079, true, {true, false, true, true, true, true}},      // Quick Stop Active
};

// The controlword that keeps the drive in the state a statusword shows.
uint16_t BaseControlword(int32_t sw)
{
  if ((sw & 0x4F) == 0x40)
    return 0x00;
  switch (sw & 0x6F) {
    case 0x07: return 0x02;
    case 0x21: return 0x06;
    case 0x23: return 0x07;
    case 0x27: return 0x0F;
    default: return 0x00;
  }
}

}  // namespace

CDeviceControl::CDeviceControl(IObjDictn* dictionary, bool watchStatusword) : Dictionary(dictionary)
{
  if (watchStatusword) {
    SObjEntry* entry = Dictionary->GetOrAddObject(Statusword);
    Watcher = Dictionary->GetObjUpdater()->AddElement(&CDeviceControl::OnStatusword, this, {entry});
    Watcher->SetActive(true);
  }
}

CDeviceControl::~CDeviceControl()
{
  if (Watcher != nullptr)
    Dictionary->GetObjUpdater()->RemoveElement(Watcher);
}

void CDeviceControl::Reset()
{
  StatuswordValue = 0;
  ControlwordValue = 0;
  StateTextId = 3070;
}

void CDeviceControl::Register(TNotifyCallback fn, void* context)
{
  StatuswordValue = 0;
  CNotifier::Register(fn, context);
}

void CDeviceControl::OnStatusword(void* context, SObjEntry* entry)
{
  if (entry == nullptr || entry->Index != 0x6041)
    return;
  static_cast<CDeviceControl*>(context)->Decode(static_cast<int32_t>(entry->Value));
}

void CDeviceControl::Decode(int32_t statusword)
{
  if (statusword == StatuswordValue)
    return;
  StatuswordValue = statusword;
  for (const SStateRow& row : kStateRows) {
    if ((statusword & row.Mask) != row.Value)
      continue;
    StateTextId = row.TextId;
    if (row.SetsFlags)
      for (int i = 0; i < 6; ++i)
        Flags[i] = row.Flags[i];
    break;
  }
  Notify(eNotifyStateChanged);
}

bool CDeviceControl::WriteControlword(uint16_t value)
{
  ControlwordValue = value;
  LastAbortCode = 0;
  try {
    Dictionary->SetObjectByRef(Controlword, value);
    return true;
  } catch (const EObjError& error) {
    LastAbortCode = error.AbortCode;
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

bool CDeviceControl::Shutdown() { return WriteControlword((ControlwordValue & 0xFF78) | 0x0006); }
bool CDeviceControl::SwitchOn() { return WriteControlword((ControlwordValue & 0xFF70) | 0x0007); }
bool CDeviceControl::DisableVoltage() { return WriteControlword(ControlwordValue & 0xFF7D); }
bool CDeviceControl::QuickStop() { return WriteControlword((ControlwordValue & 0xFF79) | 0x0002); }
bool CDeviceControl::DisableOperation() { return WriteControlword((ControlwordValue & 0xFF70) | 0x0007); }
bool CDeviceControl::EnableOperation() { return WriteControlword((ControlwordValue & 0xFF70) | 0x000F); }

bool CDeviceControl::FaultReset()
{
  // The drive acts on the rising edge of bit 7.
  const uint16_t low = ControlwordValue & 0xFF7F;
  if (!WriteControlword(low))
    return false;
  return WriteControlword(low | 0x0080);
}

bool CDeviceControl::RefreshStatusword()
{
  // Zeroed so that an unchanged answer is decoded and reported again.
  const int32_t before = StatuswordValue;
  StatuswordValue = 0;
  try {
    Dictionary->GetObjectByRef(Statusword);
    return true;
  } catch (const std::exception&) {
    // Unread is unknown, not off: the drive may still have its power stage on.
    StatuswordValue = before;
    return false;
  }
}

bool CDeviceControl::RestoreDeviceState(int sw)
{
  if ((sw & 0x4F) == 0x40)
    return DisableVoltage();
  switch (sw & 0x6F) {
    case 0x07: return QuickStop();
    case 0x21: return Shutdown();
    case 0x23: return DisableOperation();
    case 0x27: return EnableOperation();
    default: return false;
  }
}

bool CDeviceControl::StartHoming(int method)
{
  int64_t mode = 6;
  bool switched = false;
  try {
    mode = static_cast<int8_t>(Dictionary->GetObjectByRef(ModesOfOperation));
    if (mode != 6) {
      switched = true;
      Dictionary->SetObjectByRef(ModesOfOperation, 6);
    }
    Dictionary->SetObjectByRef(HomingMethod, static_cast<int64_t>(method));
    const int32_t sw = static_cast<int32_t>(Dictionary->GetObjectByRef(Statusword));
    const uint16_t base = BaseControlword(sw);
    Dictionary->SetObjectByRef(Controlword, base);
    Dictionary->SetObjectByRef(Controlword, base | 0x10);
    switched = false;
    if (mode != 6)
      Dictionary->SetObjectByRef(ModesOfOperation, mode);
    return true;
  } catch (const std::exception&) {
    // A failed start must not leave the drive in homing mode: the previous mode goes back,
    // also when the switch itself timed out and may have reached the drive.
    if (switched) {
      try {
        Dictionary->SetObjectByRef(ModesOfOperation, mode);
      } catch (const std::exception&) {
      }
    }
    return false;
  }
}

bool CDeviceControl::IsHomingAttained()
{
  return (Dictionary->GetObjectByRef(Statusword) & 0x1000) != 0;
}
