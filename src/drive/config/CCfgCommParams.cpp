#include "CCfgCommParams.h"

#include "CCfgOptional.h"
#include "ICfgDeviceAccess.h"
#include "IDevice.h"
#include "IPort.h"

namespace {

constexpr int kPortCan = 0;
constexpr int kPortRs232 = 1;

std::vector<int> ToInts(const std::vector<int32_t>& rates)
{
  return {rates.begin(), rates.end()};
}

}  // namespace

CCfgCommParams::CCfgCommParams(CCfgOptional* group) : m_group(group) {}

bool CCfgCommParams::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgCommParams::GetValueText()
{
  return " ";
}

const SCommSettings* CCfgCommParams::GetCommSettings()
{
  return &m_group->GetOptionalData().GetCommSettings();
}

IVX* CCfgCommParams::GetDevice()
{
  return m_group->GetDevice();
}

IDevice* CCfgCommParams::Device()
{
  ICfgDeviceAccess* access = m_group->GetAccess();
  return access ? access->GetDevice() : nullptr;
}

std::vector<int> CCfgCommParams::GetCanBaudrates()
{
  IDevice* device = Device();
  return device ? ToInts(device->GetCanBaudrates()) : std::vector<int>();
}

std::vector<int> CCfgCommParams::GetRs232Baudrates()
{
  IDevice* device = Device();
  return device ? ToInts(device->GetSerialBaudrates()) : std::vector<int>();
}

int CCfgCommParams::GetNodeId()
{
  IDevice* device = Device();
  return device ? device->GetNodeNumber() : 0;
}

int CCfgCommParams::GetEmcyCobId(int nodeId)
{
  return nodeId + 0x80;
}

bool CCfgCommParams::PortRate(int type, int& rate)
{
  IDevice* device = Device();
  IPort* port = device ? device->GetPort() : nullptr;
  if (!port || port->GetType() != type)
    return false;
  IProt* prot = port->GetProtocol();
  if (!prot)
    return false;
  rate = prot->GetBaudrate();
  return true;
}

bool CCfgCommParams::IsActiveCanBaudrateChange(int newBaudrate)
{
  int rate = 0;
  return PortRate(kPortCan, rate) && newBaudrate != 0 && newBaudrate != rate;
}

bool CCfgCommParams::IsActiveRs232BaudrateChange(int newBaudrate)
{
  int rate = 0;
  return PortRate(kPortRs232, rate) && newBaudrate != rate;
}

CCfgErrorHandling::CCfgErrorHandling(CCfgOptional* group) : m_group(group) {}

bool CCfgErrorHandling::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgErrorHandling::GetValueText()
{
  return " ";
}

CCfgIO::CCfgIO(CCfgOptional* group) : m_group(group) {}

bool CCfgIO::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgIO::GetValueText()
{
  return " ";
}
