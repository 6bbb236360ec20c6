#include "Adapteradscoe.h"

#include <algorithm>
#include <cstring>

#include "Connectionprofiles.h"
#include "ConvertToNumber.h"
#include "SplitString.h"

namespace {

// ADS error codes of a CoE SDO request and the SDO abort codes they stand for.
struct SAbortRow {
  uint32_t adsError;
  uint32_t abortCode;
};
constexpr SAbortRow kAbortTable[] = {
    {0x700, 0x08000000},  // general device error: general error
    {0x701, 0x06010000},  // service not supported: unsupported access to an object
    {0x703, 0x06020000},  // invalid index offset: object does not exist
    {0x704, 0x06010002},  // reading or writing not permitted: attempt to write a read-only object
    {0x705, 0x06070010},  // parameter size not correct: length of service parameter does not match
    {0x706, 0x06090030},  // invalid data values: value range of parameter exceeded
    {0x707, 0x08000022},  // device not ready: not possible in the present device state
    {0x708, 0x08000021},  // device busy: not possible because of local control
    {0x709, 0x08000020},  // invalid operating-system context: cannot be transferred to the application
    {0x70A, 0x05040005},  // insufficient memory: out of memory
    {0x70B, 0x06040043},  // invalid parameter values: general parameter incompatibility
};

// Six parts, each a number of 0 to 255 that makes one byte; false for any other count and
// for a part beyond a byte, which cut to its low bits would name another machine's target.
// Throws EConvertToNumError for a part that is no number.
bool ParseNetId(const std::string& text, ads::AmsNetId& netId) {
  const std::vector<std::string> parts = SplitString(text, '.');
  if (parts.size() != netId.b.size()) return false;
  ads::AmsNetId parsed{};
  for (size_t i = 0; i < parts.size(); ++i) {
    const int32_t value = ConvertToNumber(parts[i]);
    if (value < 0 || value > 0xFF) return false;
    parsed.b[i] = static_cast<uint8_t>(value);
  }
  netId = parsed;
  return true;
}

uint32_t IndexOffset(int index, int subindex) {
  return (static_cast<uint32_t>(index) << 16) + static_cast<uint32_t>(subindex);
}

}  // namespace

CAdapterAdsCoE::CAdapterAdsCoE() = default;

CAdapterAdsCoE::CAdapterAdsCoE(int32_t portNumber, int32_t channel, std::chrono::milliseconds timeout,
                               ErrorSink errorSink)
    : CAdapterNET(portNumber, channel), m_ErrorSink(errorSink), m_Connection(timeout) {
  SelectProfile();
}

CAdapterAdsCoE::~CAdapterAdsCoE() { Close(); }

void CAdapterAdsCoE::SelectProfile() {
  // Only the profile that holds this number: a port whose profile is gone has no target,
  // rather than one of another machine.
  if (m_PortNumber <= 0) return;
  std::vector<SConnectionProfile> profiles;
  std::vector<std::string> faults;
  CConnectionProfiles(InterfaceName).ReadInterfaceProfiles(profiles, &faults);
  const auto it = std::find_if(profiles.begin(), profiles.end(),
                               [this](const SConnectionProfile& p) { return p.NetPort == m_PortNumber; });
  if (it == profiles.end()) {
    // Two connections under this number: either could be meant, so neither is taken.
    for (const std::string& fault : faults)
      m_ProfileFault += (m_ProfileFault.empty() ? "" : "\n") + fault;
    return;
  }
  if (!ParseNetId(it->NetId, m_TargetNetId)) {
    m_TargetNetId.b[0] = 0;
    m_ProfileFault = "the NetId '" + it->NetId + "' of the connection '" + it->Name +
                     "' is no six numbers of 0 to 255; the connection is not used";
  }
  m_IpAddress = it->IpAddress;
  if (it->TcpPort > 0 && it->TcpPort <= 0xFFFF) m_TcpPort = static_cast<uint16_t>(it->TcpPort);
  if (!ParseNetId(it->LocalNetId, m_LocalNetId)) m_LocalNetId = {};
}

int CAdapterAdsCoE::Open() {
  m_Open = false;
  m_Connection.Close();
  if (!HasTarget()) {
    if (m_ErrorSink && !m_ProfileFault.empty())
      m_ErrorSink("NET " + std::to_string(m_PortNumber) + ": " + m_ProfileFault);
    return -1;
  }
  if (m_Connection.Connect(m_IpAddress, m_TcpPort, m_LocalNetId) != ads::kErrNone) return -1;
  // Open only when the target's router answers: a port that cannot reach it is not open.
  if (m_Connection.ReadDeviceInfo({m_TargetNetId, SystemServicePort}, nullptr, nullptr) != ads::kErrNone) {
    m_Connection.Close();
    return -1;
  }
  m_Open = true;
  return 0;
}

void CAdapterAdsCoE::Close() {
  // Only this adapter's own connection.
  if (m_Open.exchange(false)) m_Connection.Close();
}

uint32_t CAdapterAdsCoE::AbortCodeOf(uint32_t adsError) {
  for (const SAbortRow& row : kAbortTable)
    if (row.adsError == adsError) return row.abortCode;
  return 0;
}

int CAdapterAdsCoE::SDORead(int node, int index, int subindex, int size, uint8_t* buffer, uint32_t* abortCode) {
  uint32_t abort = 0;
  if (abortCode) *abortCode = 0;
  if (size < 0 || (buffer == nullptr && size > 0)) return -1;
  uint32_t read = 0;
  const uint32_t error = m_Connection.Read({m_TargetNetId, static_cast<uint16_t>(node)}, CoeSdoIndexGroup,
                                           IndexOffset(index, subindex), static_cast<uint32_t>(size), buffer, &read);
  if (error == ads::kErrNone) {
    if (read < static_cast<uint32_t>(size)) std::memset(buffer + read, 0, static_cast<size_t>(size) - read);
    return static_cast<int>(read);
  }
  abort = AbortCodeOf(error);
  if (abortCode) *abortCode = abort;
  // No abort code: the request failed on its way (no connection, no answer, a broken answer).
  return abort != 0 ? 0 : -1;
}

bool CAdapterAdsCoE::SDOWrite(int node, int index, int subindex, int size, const uint8_t* data,
                              uint32_t* abortCode) {
  if (abortCode) *abortCode = 0;
  if (size < 0 || (data == nullptr && size > 0)) return false;
  const uint32_t error = m_Connection.Write({m_TargetNetId, static_cast<uint16_t>(node)}, CoeSdoIndexGroup,
                                            IndexOffset(index, subindex), static_cast<uint32_t>(size), data);
  if (error == ads::kErrNone) return true;
  if (abortCode) *abortCode = AbortCodeOf(error);
  return false;
}

void CAdapterAdsCoE::EnumPorts(std::vector<PortInfo>& ports) {
  const CConnectionProfiles store(InterfaceName);
  std::vector<SConnectionProfile> profiles;
  store.ReadInterfaceProfiles(profiles);
  for (const SConnectionProfile& profile : profiles) {
    const int32_t number = profile.NetPort > 0 ? profile.NetPort : store.GetNetPort(profile.NetId);
    ports.push_back({number, 0, profile.Name});
  }
}

int CAdapterAdsCoE::IsPortAvailable(int portNumber, int channel) {
  std::vector<SConnectionProfile> profiles;
  CConnectionProfiles(InterfaceName).ReadInterfaceProfiles(profiles);
  const bool known = std::any_of(profiles.begin(), profiles.end(),
                                 [portNumber](const SConnectionProfile& p) { return p.NetPort == portNumber; });
  return known && portNumber > 0 ? 0 : -1;
}
