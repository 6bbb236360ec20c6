#pragma once
// A network port of an interface library, driven through its ksNet exports. A network port
// has no data stream: the data callback is accepted and ignored.

#include <string>

#include "IAdapter.h"
#include "SharedLibrary.h"
#include "ksIntfApi.h"

class CAdapterNETIntf final : public IAdapterNET {
 public:
  // Throws std::runtime_error "Init interface plugin failed: <path>".
  CAdapterNETIntf(const std::string& libraryPath, int portNumber, int channel);
  ~CAdapterNETIntf() override;
  CAdapterNETIntf(const CAdapterNETIntf&) = delete;
  CAdapterNETIntf& operator=(const CAdapterNETIntf&) = delete;

  void SetDataCallback(DataCallback fn) override;
  int Open() override;
  void Close() override;
  void GetPortSetting(std::string& kind, int* portNumber, int* channel) override;
  // The library's last failure text (ksIntfGetLastError); "" when it has none or no such export.
  std::string LibraryError() const;
  int SDORead(int node, int index, int subindex, int size, uint8_t* buffer, uint32_t* abortCode) override;
  bool SDOWrite(int node, int index, int subindex, int size, const uint8_t* data, uint32_t* abortCode) override;

 private:
  // Written once in the constructor; read by any thread afterwards.
  platform::CSharedLibrary module_;
  decltype(&ksCreateIntf) createIntf_ = nullptr;
  decltype(&ksDestroyIntf) destroyIntf_ = nullptr;
  decltype(&ksIntfGetPortSetting) getPortSetting_ = nullptr;
  decltype(&ksIntfGetLastError) getLastError_ = nullptr;  // optional
  decltype(&ksNetOpen) open_ = nullptr;
  decltype(&ksNetClose) close_ = nullptr;
  decltype(&ksNetSDORead) sdoRead_ = nullptr;
  decltype(&ksNetSDOWrite) sdoWrite_ = nullptr;
  int32_t handle_ = 0;
};
