#pragma once
// Giving one drive on a CAN port a new node number by LSS (CiA 305): switch the drive into
// configuration state (all slaves at once, or one addressed by family and serial number),
// configure and store the node id, switch back to waiting, then set the drive's EMCY and first
// four RPDO/TPDO COB-IDs to the defaults of the new node. Blocking protocol calls: run it off
// the GUI thread. No widgets.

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
};

// cancelled is tested before each LSS step that can still be left; once the node id has been
// sent the sequence runs to its end.
eLssResult RunLssSequence(IProt& prot, const SLssRequest& request, const std::atomic<bool>& cancelled);

// The eighteen COB-ID writes (each first invalid, then valid) to the drive at node; false at
// the first refused write, the rest stay unwritten.
bool WriteDefaultCobIds(IProt& prot, int node);
