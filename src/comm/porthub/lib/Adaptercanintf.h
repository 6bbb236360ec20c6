#pragma once
// A CAN port of an interface library, driven through its ksCan exports. Rates are bit/s
// here and kbit/s at the library.

#include <string>

#include "IAdapter.h"
#include "SharedLibrary.h"
#include "ksIntfApi.h"

class CAdapterCANIntf final : public IAdapterCAN {
 public:
  // Loads the library, binds every export and creates the library's adapter for the port.
  // Throws std::runtime_error "Init interface plugin failed: <path>".
  CAdapterCANIntf(const std::string& libraryPath, int portNumber, int channel);
  ~CAdapterCANIntf() override;
  CAdapterCANIntf(const CAdapterCANIntf&) = delete;
  CAdapterCANIntf& operator=(const CAdapterCANIntf&) = delete;

  void SetDataCallback(DataCallback fn) override;
  int Open() override;
  void Close() override;
  void GetPortSetting(std::string& kind, int* portNumber, int* channel) override;
  // The library's last failure text (ksIntfGetLastError); "" when it has none or no such export.
  std::string LibraryError() const;
  void SetTraceDataCallback(TraceDataCallback fn) override;
  int SetBaudrate(int rate) override;
  int SendData(int cobId, const uint8_t* data, int length) override;
  bool ReadData(CanFrame* frame) override;
  void SetupTrace(int cobId, int firstByte, bool add) override;
  void SetupMessageFilter(const SMessageFilter* filter) override;
  int GetBaudrate() override;
  bool BusError() override;

 private:
  // Written once in the constructor; read by any thread afterwards.
  platform::CSharedLibrary module_;
  decltype(&ksCreateIntf) createIntf_ = nullptr;
  decltype(&ksDestroyIntf) destroyIntf_ = nullptr;
  decltype(&ksIntfGetPortSetting) getPortSetting_ = nullptr;
  decltype(&ksIntfGetLastError) getLastError_ = nullptr;  // optional
  decltype(&ksCanSetDataCallback) setDataCallback_ = nullptr;
  decltype(&ksCanSetTraceDataCallback) setTraceDataCallback_ = nullptr;
  decltype(&ksCanSetBaudrate) setBaudrate_ = nullptr;
  decltype(&ksCanGetBaudrate) getBaudrate_ = nullptr;
  decltype(&ksCanOpen) open_ = nullptr;
  decltype(&ksCanClose) close_ = nullptr;
  decltype(&ksCanSendData) sendData_ = nullptr;
  decltype(&ksCanReadData) readData_ = nullptr;
  decltype(&ksCanSetupTrace) setupTrace_ = nullptr;
  decltype(&ksCanSetupMessageFilter) setupMessageFilter_ = nullptr;
  decltype(&ksCanBusError) busError_ = nullptr;
  int32_t handle_ = 0;
};
