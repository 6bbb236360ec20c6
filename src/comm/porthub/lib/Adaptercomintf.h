#pragma once
// A byte-stream port (COM, USB, V-USB) of an interface library, driven through its ksCom
// exports. Rates are bit/s on both sides.

#include <string>

#include "IAdapter.h"
#include "SharedLibrary.h"
#include "ksIntfApi.h"

class CAdapterCOMIntf final : public IAdapterCOM {
 public:
  // Throws std::runtime_error "Init interface plugin failed: <path>".
  CAdapterCOMIntf(const std::string& libraryPath, int portNumber, int channel);
  ~CAdapterCOMIntf() override;
  CAdapterCOMIntf(const CAdapterCOMIntf&) = delete;
  CAdapterCOMIntf& operator=(const CAdapterCOMIntf&) = delete;

  void SetDataCallback(DataCallback fn) override;
  int Open() override;
  void Close() override;
  void GetPortSetting(std::string& kind, int* portNumber, int* channel) override;
  // The library's last failure text (ksIntfGetLastError); "" when it has none or no such export.
  std::string LibraryError() const;
  void SetHotPlugCallback(HotPlugCallback fn) override;
  int SetBaudrate(int baud) override;
  int GetBaudrate() override;
  int SendData(const uint8_t* data, int length) override;
  int ReadReceivedData(int maxCount, uint8_t* buffer) override;
  int GetBufCount(int which) override;
  void SetXonXoff(bool on) override;

 private:
  // Written once in the constructor; read by any thread afterwards.
  platform::CSharedLibrary module_;
  decltype(&ksCreateIntf) createIntf_ = nullptr;
  decltype(&ksDestroyIntf) destroyIntf_ = nullptr;
  decltype(&ksIntfGetPortSetting) getPortSetting_ = nullptr;
  decltype(&ksIntfGetLastError) getLastError_ = nullptr;  // optional
  decltype(&ksComSetDataCallback) setDataCallback_ = nullptr;
  decltype(&ksComSetHotPlugCallback) setHotPlugCallback_ = nullptr;
  decltype(&ksComSetBaudrate) setBaudrate_ = nullptr;
  decltype(&ksComGetBaudrate) getBaudrate_ = nullptr;
  decltype(&ksComOpen) open_ = nullptr;
  decltype(&ksComClose) close_ = nullptr;
  decltype(&ksComSendData) sendData_ = nullptr;
  decltype(&ksComReadReceivedData) readReceivedData_ = nullptr;
  decltype(&ksComGetBufCount) getBufCount_ = nullptr;
  decltype(&ksComSetXonXoff) setXonXoff_ = nullptr;
  int32_t handle_ = 0;
};
