#pragma once
// The ADS network adapter: each object access of a network port is one CoE SDO request over
// ADS (index group 0xF302) to the target of the port's connection profile, with the drive's
// node number as AMS port. The adapter talks AMS/TCP to the target itself over a connection of
// its own, so closing one port never cuts another.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "AdsConnection.h"
#include "Adapternet.h"

class CAdapterAdsCoE : public CAdapterNET {
 public:
  static constexpr const char* InterfaceName = "AdsLink";
  static constexpr uint32_t CoeSdoIndexGroup = 0xF302;
  // The target's system service: it answers ReadDeviceInfo whenever the target's router runs.
  static constexpr uint16_t SystemServicePort = 10000;

  // Where the reason goes why a port cannot open (the library's error path).
  using ErrorSink = void (*)(const std::string& text);

  CAdapterAdsCoE();  // no port: lists ports and tests availability
  // Takes the target from the profile whose NetPort is portNumber; with none the adapter has
  // no target (a profile the file's checks refused counts as none, and Open tells errorSink
  // why). Throws EConvertToNumError for a NetId part that is no number.
  CAdapterAdsCoE(int32_t portNumber, int32_t channel,
                 std::chrono::milliseconds timeout = ads::kDefaultTimeout, ErrorSink errorSink = nullptr);
  ~CAdapterAdsCoE() override;
  CAdapterAdsCoE(const CAdapterAdsCoE&) = delete;
  CAdapterAdsCoE& operator=(const CAdapterAdsCoE&) = delete;

  int Open() override;
  void Close() override;
  int SDORead(int node, int index, int subindex, int size, uint8_t* buffer, uint32_t* abortCode) override;
  bool SDOWrite(int node, int index, int subindex, int size, const uint8_t* data, uint32_t* abortCode) override;

  void EnumPorts(std::vector<PortInfo>& ports) override;
  int IsPortAvailable(int portNumber, int channel) override;

  // The SDO abort code of an ADS error code; 0 for codes without one.
  static uint32_t AbortCodeOf(uint32_t adsError);

  const ads::AmsNetId& GetTargetNetId() const { return m_TargetNetId; }
  const std::string& GetTargetAddress() const { return m_IpAddress; }
  ads::SAmsCounters GetCounters() const { return m_Connection.Counters(); }

 private:
  void SelectProfile();
  bool HasTarget() const { return m_TargetNetId.b[0] != 0 && !m_IpAddress.empty(); }

  // Set once by the constructor.
  ErrorSink m_ErrorSink = nullptr;
  std::string m_ProfileFault;  // why the profile file gave this port no target
  ads::AmsNetId m_TargetNetId{};
  std::string m_IpAddress;
  uint16_t m_TcpPort = ads::kAmsTcpPort;
  ads::AmsNetId m_LocalNetId{};  // all zero: taken from the connection

  std::atomic<bool> m_Open{false};
  ads::CAdsConnection m_Connection;  // serialises its requests itself
};
