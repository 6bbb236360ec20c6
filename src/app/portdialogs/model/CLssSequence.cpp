/*
 * Gives a drive its new node number over LSS and then moves the COB-IDs that depend on it.
 * RunLssSequence switches the bus to configuration state, sends the number, switches back to
 * waiting and hands over to WriteDefaultCobIds, which works through kCobIdObjects in table order.
 * The device families supply the identity for addressing a single drive, and ParseSerialNumber
 * turns typed text into the serial number that goes with it. The protocol calls block, and
 * cancellation is honoured only before the number is sent.
 */
#include "CLssSequence.h"

#include <cctype>
#include <cstdio>
#include <iterator>
#include <utility>

#include "IProt.h"
#include "ProtFamily.h"
#include "Settings.h"

namespace {

constexpr int kSwitchWaiting = 0;
constexpr int kSwitchConfiguration = 1;
constexpr int kSwitchSelective = 2;

constexpr uint32_t kLssProductCode = protocol::kFamilyLssProductCode;
constexpr uint32_t kLssRevision = protocol::kFamilyLssRevision;

// The node-dependent COB-IDs: object, sub-index, base identifier.
struct SCobIdObject
{
  int index;
  int subIndex;
  uint32_t base;
};
constexpr SCobIdObject kCobIdObjects[] = {
    {0x1014, 0, 0x080},                                                              // EMCY
    {0x1400, 1, 0x200}, {0x1401, 1, 0x300}, {0x1402, 1, 0x400}, {0x1403, 1, 0x500},  // RPDO1..4
    {0x1800, 1, 0x180}, {0x1801, 1, 0x280}, {0x1802, 1, 0x380}, {0x1803, 1, 0x480},  // TPDO1..4
};
constexpr uint32_t kCobIdInvalid = 0x80000000u;

std::string ObjectName(const SCobIdObject& object)
{
  char name[16];
  std::snprintf(name, sizeof name, "0x%04X.%02X", unsigned(object.index), unsigned(object.subIndex));
  return name;
}

}  // namespace

const std::vector<SDeviceFamily>& DefaultFamilies()
{
  static const std::vector<SDeviceFamily> families = {
      {"VX5.x", static_cast<uint32_t>(protocol::kFamilyVendorId), kLssProductCode, kLssRevision}};
  return families;
}

std::vector<SDeviceFamily> GetDeviceFamilies()
{
  // Works on a copy, so the shared built-in list stays unchanged. Additional devices differ from
  // it in name and vendor id only; product code and revision are the same.
  std::vector<SDeviceFamily> families = DefaultFamilies();
  std::vector<hlp::settings::SAdditionalDevice> additional;
  hlp::settings::GetAdditionalDevices(additional);
  for (const auto& device : additional)
    families.push_back({device.Device, static_cast<uint32_t>(device.VendorId), kLssProductCode, kLssRevision});
  return families;
}

// Writes serial only on Ok; otherwise the caller's value stays untouched. A blank between digits
// is Invalid, since only the ends are trimmed.
eSerialText ParseSerialNumber(const std::string& text, uint32_t& serial)
{
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return eSerialText::Empty;
  const size_t last = text.find_last_not_of(" \t");
  uint64_t value = 0;
  for (size_t i = first; i <= last; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!std::isdigit(c))
      return eSerialText::Invalid;
    value = value * 10 + (c - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is:
    // 4294967295 passes, 4294967296 is refused.
    if (value > UINT32_MAX)
      return eSerialText::Invalid;
  }
  serial = static_cast<uint32_t>(value);
  return eSerialText::Ok;
}

eLssResult RunLssSequence(IProt& prot, const SLssRequest& request, const std::atomic<bool>& cancelled,
                          SCobIdOutcome* cobIds)
{
  if (cancelled)
    return eLssResult::Cancelled;
  // The protocol's LSS call takes the 32-bit values as signed integers; the bits go out as they are.
  const int32_t switched =
      request.addressed
          ? prot.NetworkService(kSwitchSelective, static_cast<int32_t>(request.family.vendorId),
                                static_cast<int32_t>(request.family.productCode),
                                static_cast<int32_t>(request.family.revisionNumber),
                                static_cast<int32_t>(request.serialNumber))
          : prot.NetworkService(kSwitchConfiguration, 0, 0, 0, 0);
  if (switched != 0)
    return eLssResult::NotAddressed;
  // The switch has already succeeded here, so leaving now must first return the slaves to waiting
  // state.
  if (cancelled) {
    prot.NetworkService(kSwitchWaiting, 0, 0, 0, 0);
    return eLssResult::Cancelled;
  }
  const bool set = prot.LSSChangeNodeNr(request.node);
  // Sent whether or not the number was accepted, so that neither outcome leaves a slave in
  // configuration state.
  prot.NetworkService(kSwitchWaiting, 0, 0, 0, 0);
  if (!set)
    return eLssResult::NodeNotSet;
  SCobIdOutcome outcome = WriteDefaultCobIds(prot, request.node);
  // Taken before the move below, which may empty outcome.notWritten.
  const bool complete = outcome.notWritten.empty();
  if (cobIds)
    *cobIds = std::move(outcome);
  return complete ? eLssResult::Ok : eLssResult::CobIdsNotWritten;
}

SCobIdOutcome WriteDefaultCobIds(IProt& prot, int node)
{
  SCobIdOutcome outcome;
  const auto nodeBits = static_cast<uint32_t>(node);
  // Counts the objects finished so far. As the loop stops at the first failure, it is also the
  // index of the first unfinished one.
  size_t done = 0;
  for (const SCobIdObject& object : kCobIdObjects) {
    uint32_t old = 0;
    uint32_t abortCode = 0;
    if (prot.GetObj(node, object.index, object.subIndex, &old, &abortCode) != 0)
      break;
    // A COB-ID changes only while it is marked invalid; a PDO the drive keeps off stays off,
    // switched on it would act on the frames another master sends to the new number.
    const uint32_t cobId = object.base | nodeBits;
    const bool on = (old & kCobIdInvalid) == 0;
    // For node 5 and the first RPDO the drive gets 0x80000205 and then, if the object was on,
    // 0x205. An object that was off gets the first write only.
    const bool written = prot.SetObj(node, object.index, object.subIndex, cobId | kCobIdInvalid, 4, &abortCode) == 0 &&
                         (!on || prot.SetObj(node, object.index, object.subIndex, cobId, 4, &abortCode) == 0);
    if (!written) {
      // Even an unanswered write may have reached the drive: an object it had on is put back.
      if (on && prot.SetObj(node, object.index, object.subIndex, old, 4, &abortCode) != 0)
        outcome.leftOff = ObjectName(object);
      break;
    }
    ++done;
  }
  // Includes the object that failed: with done = 2 the list starts at 0x1401.01 and names seven
  // objects.
  for (size_t i = done; i < std::size(kCobIdObjects); ++i)
    outcome.notWritten.push_back(ObjectName(kCobIdObjects[i]));
  return outcome;
}
