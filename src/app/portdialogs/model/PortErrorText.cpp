#include "PortErrorText.h"

#include "IPortManager.h"

std::string PortManagerError(IPortManager* manager) { return manager ? manager->GetLastError() : std::string(); }

std::string PortOpenError(IPortManager* manager, IProt* prot)
{
  return manager && prot ? manager->GetPortError(prot) : std::string();
}

std::string WithReason(const std::string& message, const std::string& reason)
{
  return reason.empty() ? message : message + "\n" + reason;
}
