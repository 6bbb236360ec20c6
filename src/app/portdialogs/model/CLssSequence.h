#pragma once
// Giving one drive on a CAN port a new node number by LSS (CiA 305): switch the drive into
// configuration state (all slaves at once, or one addressed by family and serial number),
// configure and store the node id, switch back to waiting, then set the drive's EMCY and first
// four RPDO/TPDO COB-IDs to the defaults of the new node, each on or off as the drive had it.
// Blocking protocol calls: run it off the GUI thread. No widgets.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class IProt;

// A device family: the LSS address without the serial number.
struct SDeviceFamily
{
  std::string name;
  uint32_t vendorId = 0;
  uint32_t productCode = 0;
  uint32_t revisionNumber = 0;
};

// The built-in family "VX5.x" with the family's vendor id.
const std::vector<SDeviceFamily>& DefaultFamilies();
// The built-in families, then one per additional device of the settings, in their order.
std::vector<SDeviceFamily> GetDeviceFamilies();

enum class eSerialText
{
  Ok,
  Empty,
  Invalid,  // not digits only, or above 4294967295
};
// Serial numbers are unsigned 32-bit decimal numbers; leading and trailing blanks are ignored.
eSerialText ParseSerialNumber(const std::string& text, uint32_t& serial);

struct SLssRequest
{
  bool addressed = false;
  SDeviceFamily family;  // addressed only
  uint32_t serialNumber = 0;
  int node = 1;  // 1..127
};

enum class eLssResult
{
  Ok,              // node set and stored
  NotAddressed,    // no drive confirmed the address (or the global switch failed)
  NodeNotSet,      // configure or store refused (also: a drive already answers at that node)
  Cancelled,       // stopped before the node was configured; slaves back in waiting state
  CobIdsNotWritten,  // node set and stored, but the drive did not take every COB-ID (SCobIdOutcome)
};

// What the COB-ID writes left undone.
struct SCobIdOutcome
{
  // The objects that do not have their COB-ID for the new node, in order ("0x1400.01").
  std::vector<std::string> notWritten;
  // The object the drive had on and may keep off now: a write of it failed and its old value
  // could not be written back. Empty: none.
  std::string leftOff;
};

// cancelled is tested before each LSS step that can still be left; once the node id has been
// sent the sequence runs to its end. cobIds, when given, gets what the COB-ID writes left undone.
eLssResult RunLssSequence(IProt& prot, const SLssRequest& request, const std::atomic<bool>& cancelled,
                          SCobIdOutcome* cobIds = nullptr);

// The node-dependent COB-IDs of the drive at node set for that node: each is read, written
// invalid, and written valid again only when the drive had it valid (a PDO the drive keeps off
// stays off). An object the drive had on whose writes fail is put back as it was.
// The first failure ends the writes; what it left undone is in the outcome.
SCobIdOutcome WriteDefaultCobIds(IProt& prot, int node);
