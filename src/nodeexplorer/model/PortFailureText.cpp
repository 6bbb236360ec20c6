#include "PortFailureText.h"

#include <cstdio>

#include "CNodePort.h"
#include "IPortManager.h"
#include "StringTable.h"

namespace {

using portmanager::ePortFailure;

constexpr int kTextInterfaceLibrary = 15900;
constexpr int kTextPortSetup = 15901;
constexpr int kTextPortListing = 15902;
constexpr int kTextProtocolLibrary = 15903;
constexpr int kTextOther = 15904;
constexpr int kTextOpenFailed = 15905;
constexpr int kTextDetails = 15906;

void ReportTechnical(const std::string& text)
{
  std::fprintf(stderr, "Port: %s\n", text.c_str());
}

std::string WithDetails(const std::string& text) { return text + " " + platform::LoadString(kTextDetails); }

int TextOf(ePortFailure kind)
{
  switch (kind) {
    case ePortFailure::InterfaceLibrary: return kTextInterfaceLibrary;
    case ePortFailure::PortSetup: return kTextPortSetup;
    case ePortFailure::PortListing: return kTextPortListing;
    case ePortFailure::ProtocolLibrary: return kTextProtocolLibrary;
    default: return kTextOther;
  }
}

}  // namespace

std::string PortFailureText(IPortManager* manager)
{
  if (!manager)
    return {};
  const portmanager::SPortFailure failure = manager->GetLastFailure();
  const std::string technical = manager->GetLastError();
  if (failure.Kind == ePortFailure::None && technical.empty())
    return {};
  ReportTechnical(technical);
  const std::string type = IntfTypeToString(failure.PortType);
  const int id = TextOf(failure.Kind);
  if (id == kTextOther || type.empty() || failure.LibraryFile.empty())
    return WithDetails(platform::LoadString(kTextOther));
  return WithDetails(platform::LoadString(id, {failure.LibraryFile, type}));
}

std::string PortOpenFailureText(IPortManager* manager, IProt* prot, int portType)
{
  const std::string reason = manager && prot ? manager->GetPortError(prot) : std::string();
  if (reason.empty())
    return {};
  ReportTechnical(reason);
  return WithDetails(platform::LoadString(kTextOpenFailed, {IntfTypeToString(portType)}));
}
