/*
 * Applies process-data mapping, node number, bit rates and interface flags to the drive and reads
 * the communication settings back. The stored copy in the device settings serves as the reference:
 * node number and bit rates are sent only where the working copy differs from it, so it is merged
 * last. Some of these changes affect the very connection in use, which is why bit rates take a
 * different path depending on the port the program is connected through.
 */
#include "CCfgOptionalVX5.h"

#include <stdexcept>

#include "CDeviceSettings.h"
#include "CPDOMapping.h"
#include "EObjError.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "INMT.h"
#include "IPort.h"
#include "ISys.h"
#include "VX5Objects.h"

namespace {

using namespace vx5obj;

constexpr SObjRef kNodeNumber{0x2400, 3, kU8, 1, 127};
constexpr SObjRef kCanBaudrate{0x2400, 1, kU8, 0, 9};
constexpr SObjRef kRs232Baudrate{0x2400, 2, kU8, 0, 3};
constexpr SObjRef kInterfaceOptions{0x2400, 4, kU32, 0, 492291};
constexpr SObjRef kRs232NetMode{0x2400, 5, kU8, 0, 255};
constexpr SObjRef kInputOption{0x2310, 5, kU8, 0, 3};

struct SFlagBit {
  bool SCommSettings::*Flag;
  int64_t Bit;
};
// The single table for both directions. The eight bits add up to 0x78303, which is 492291, the
// upper limit of kInterfaceOptions, so a value built from zero covers every bit within that limit.
constexpr SFlagBit kFlagBits[] = {
  {&SCommSettings::NmtRequired, 0x1},      {&SCommSettings::CanAsync, 0x2},
  {&SCommSettings::UsbEmcy, 0x100},        {&SCommSettings::UsbAsync, 0x200},
  {&SCommSettings::UsbBootupOff, 0x8000},  {&SCommSettings::Rs232Emcy, 0x10000},
  {&SCommSettings::Rs232Async, 0x20000},   {&SCommSettings::Rs232IgnoreCrc, 0x40000},
};
enum { kPortCan = 0, kPortRs232 = 1 };

INMT* Nmt(IVX* device)
{
  ICANopen* canopen = device->GetCANopen();
  return canopen ? canopen->GetNMT() : nullptr;
}

// Gives -1 without a device or port. That matches neither port constant, so the bit rates then go
// the way of a foreign interface, as plain object writes.
int PortType(IVX* device)
{
  IDevice* d = device->GetDevice();
  IPort* port = d ? d->GetPort() : nullptr;
  return port ? port->GetType() : -1;
}

}  // namespace

CCfgOptionalVX5::CCfgOptionalVX5(IVX* device, ICfgDeviceAccess* access) : CCfgOptional(device, access) {}

CCfgOptionalVX5::~CCfgOptionalVX5() = default;

void CCfgOptionalVX5::UpdateFromDevice()
{
  COptionalData* stored = GetDeviceSettings()->GetOptionalData();
  stored->SetCommSettings(ReadCommSettings());
  m_optionalData.Merge(stored, true, true, true);
}

void CCfgOptionalVX5::BeginEdit()
{
  m_optionalData.Register(&CCfgGroup::OnDeviceEvent, this);
  GetDevice()->SetConfigModified(false);
}

void CCfgOptionalVX5::BeginApply()
{
  // A new PDO mapping, node number or bit rate takes effect on an enabled drive at once: a
  // mapped set-point or the connection itself changes under a turning motor.
  SwitchPowerStageOff();
}

// A mapping that cannot be written ends the apply before node number and bit rates are touched.
// Without CANopen or a mapping object the step is skipped.
void CCfgOptionalVX5::WriteToDevice()
{
  ICANopen* canopen = GetDevice()->GetCANopen();
  CPDOMapping* mapping = canopen ? canopen->GetPDOMapping() : nullptr;
  if (mapping && !mapping->WriteMapping())
    throw ESetObjError(nullptr, 0, 0);
  WriteNodeNumber();
  WriteBaudrates();
  WriteInterfaceFlags();
  WriteIoSettings();
  GetDeviceSettings()->GetOptionalData()->Merge(&m_optionalData, true, true, true);
}

void CCfgOptionalVX5::DiscardChanges()
{
  m_optionalData.Unregister(&CCfgGroup::OnDeviceEvent, this);
  m_optionalData.Merge(GetDeviceSettings()->GetOptionalData(), true, true, true);
}

// Goes through the device's ChangeNodeNumber instead of writing kNodeNumber, and a refusal ends
// the apply before the bit rates.
void CCfgOptionalVX5::WriteNodeNumber()
{
  const int node = m_optionalData.GetCommSettings().NodeNumber;
  if (node == GetDeviceSettings()->GetOptionalData()->GetCommSettings().NodeNumber)
    return;
  if (!GetDevice()->ChangeNodeNumber(node))
    throw std::runtime_error(LoadText(1582));
}

// Changes are detected by index, while ChangeBaudrate takes the rate itself. The interface in use
// is switched through the device and then reconnected; one not in use only gets its object
// written.
void CCfgOptionalVX5::WriteBaudrates()
{
  const SCommSettings& w = m_optionalData.GetCommSettings();
  const SCommSettings& d = GetDeviceSettings()->GetOptionalData()->GetCommSettings();
  IVX* device = GetDevice();
  if (w.CanBaudrateIndex != d.CanBaudrateIndex) {
    if (PortType(device) == kPortCan) {
      if (!device->ChangeBaudrate(w.CanBaudrate, true))
        throw std::runtime_error(LoadText(1581));
      if (w.CanBaudrate != 0)
        device->GetDevice()->GetPort()->SetBaudrate(w.CanBaudrate);
      // Must come before WriteCanBaudrate, which already needs the link at the new rate.
      device->GetDevice()->Reconnect();
    }
    WriteCanBaudrate(w.CanBaudrateIndex);
  }
  if (w.Rs232BaudrateIndex != d.Rs232BaudrateIndex) {
    if (PortType(device) == kPortRs232) {
      if (!device->ChangeBaudrate(w.Rs232Baudrate, false))
        throw std::runtime_error(LoadText(1581));
      device->GetDevice()->Reconnect();
    } else {
      WriteObjectValue(kRs232Baudrate, w.Rs232BaudrateIndex);
    }
  }
}

// Writes all flags together, and only if one was changed. The settings are copied, so clearing the
// change mark on the working copy does not alter the values still used below.
void CCfgOptionalVX5::WriteInterfaceFlags()
{
  const SCommSettings w = m_optionalData.GetCommSettings();
  if (!w.FlagsChanged)
    return;
  int64_t v = 0;
  for (const SFlagBit& f : kFlagBits)
    if (w.*(f.Flag))
      v |= f.Bit;
  WriteObjectValue(kInterfaceOptions, v);
  WriteObjectValue(kRs232NetMode, w.Rs232NetMode ? 1 : 0);
  // Only once the drive has them: a refused write leaves the flags to the next apply.
  m_optionalData.ClearFlagsChanged();
  if (INMT* nmt = Nmt(GetDevice()))
    nmt->SetControlOutsideOperational(!w.NmtRequired);
  Notify(eNotifyStateChanged);
}

// Does nothing without a linked entry, without a new text or when the new value equals the present
// one. A new value of 1 is written as 3, others as 0.
void CCfgOptionalVX5::WriteIoSettings()
{
  SObjEntry* entry = GetLinkedEntry();
  if (!entry || entry->NewValueText.empty() || entry->NewValue == entry->Value)
    return;
  WriteObjectValue(kInputOption, entry->NewValue == 1 ? 3 : 0);
}

int CCfgOptionalVX5::ReadNodeNumber()
{
  return static_cast<int>(ReadObjectValue(kNodeNumber));
}

// MapIndex serves reading and writing alike, so it has to be its own inverse for an index to come
// back unchanged.
int CCfgOptionalVX5::ReadCanBaudrate()
{
  return GetDevice()->MapIndex(static_cast<int>(ReadObjectValue(kCanBaudrate)));
}

void CCfgOptionalVX5::WriteCanBaudrate(int index)
{
  WriteObjectValue(kCanBaudrate, GetDevice()->MapIndex(index));
}

// Reading has a side effect: the NMT object is set to match the drive's NmtRequired flag, just as
// after a write. FlagsChanged starts false because these values are the drive's own.
SCommSettings CCfgOptionalVX5::ReadCommSettings()
{
  SCommSettings s;
  s.CanBaudrateIndex = ReadCanBaudrate();
  s.Rs232BaudrateIndex = static_cast<int32_t>(ReadObjectValue(kRs232Baudrate));
  const int64_t v = ReadObjectValue(kInterfaceOptions);
  for (const SFlagBit& f : kFlagBits)
    s.*(f.Flag) = (v & f.Bit) != 0;
  if (INMT* nmt = Nmt(GetDevice()))
    nmt->SetControlOutsideOperational(!s.NmtRequired);
  s.Rs232NetMode = ReadObjectValue(kRs232NetMode) != 0;
  s.FlagsChanged = false;
  return s;
}
