#pragma once
// Port discovery of an interface library for the length of one port-manager call.

#include <string>
#include <vector>

#include "IAdapter.h"
#include "SharedLibrary.h"
#include "ksIntfApi.h"

class CAdapterInfoIntf final : public IAdapterInfo {
 public:
  // Throws std::runtime_error "Init interface plugin failed: <path>".
  explicit CAdapterInfoIntf(const std::string& libraryPath);
  ~CAdapterInfoIntf() override = default;
  CAdapterInfoIntf(const CAdapterInfoIntf&) = delete;
  CAdapterInfoIntf& operator=(const CAdapterInfoIntf&) = delete;

  // Room for this many records per call.
  static constexpr int kMaxRecords = 100;

  // A library that reports a failure (a negative count) gives std::runtime_error with its
  // ksIntfGetLastError text.
  void EnumPorts(std::vector<PortInfo>& ports) override;
  void FindPorts(std::vector<FoundPort>& found) override;
  int IsPortAvailable(int portNumber, int channel) override;

 private:
  // The count itself, or std::runtime_error with the library's reason for one below 0.
  int CheckedCount(int count) const;

  const std::string libraryPath_;
  platform::CSharedLibrary module_;
  decltype(&ksIntfGetLastError) getLastError_ = nullptr;  // optional
  decltype(&ksIntfEnumPorts) enumPorts_ = nullptr;
  decltype(&ksIntfFindPorts) findPorts_ = nullptr;
  decltype(&ksIntfIsPortAvailable) isPortAvailable_ = nullptr;
};
