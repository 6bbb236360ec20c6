#include "Adaptercomintf.h"

#include <stdexcept>

#include "IntfBinding.h"

using portmanager::BindExport;

CAdapterCOMIntf::CAdapterCOMIntf(const std::string& libraryPath, int portNumber, int channel)
    : module_(portmanager::LoadInterfaceLibrary(libraryPath)) {
  bool complete = true;
  BindExport(module_, "ksCreateIntf", createIntf_, complete);
  BindExport(module_, "ksDestroyIntf", destroyIntf_, complete);
  BindExport(module_, "ksIntfGetPortSetting", getPortSetting_, complete);
  getLastError_ = reinterpret_cast<decltype(getLastError_)>(module_.TrySymbol("ksIntfGetLastError"));
  BindExport(module_, "ksComSetDataCallback", setDataCallback_, complete);
  BindExport(module_, "ksComSetHotPlugCallback", setHotPlugCallback_, complete);
  BindExport(module_, "ksComSetBaudrate", setBaudrate_, complete);
  BindExport(module_, "ksComGetBaudrate", getBaudrate_, complete);
  BindExport(module_, "ksComOpen", open_, complete);
  BindExport(module_, "ksComClose", close_, complete);
  BindExport(module_, "ksComSendData", sendData_, complete);
  BindExport(module_, "ksComReadReceivedData", readReceivedData_, complete);
  BindExport(module_, "ksComGetBufCount", getBufCount_, complete);
  BindExport(module_, "ksComSetXonXoff", setXonXoff_, complete);
  if (!complete) portmanager::ThrowInterfaceInitError(libraryPath);
  handle_ = portmanager::CreateLibraryAdapter(createIntf_, portNumber, channel, libraryPath, getLastError_);
}

CAdapterCOMIntf::~CAdapterCOMIntf() {
  if (handle_ > 0) destroyIntf_(handle_);
}

void CAdapterCOMIntf::SetDataCallback(DataCallback fn) { setDataCallback_(handle_, fn); }
int CAdapterCOMIntf::Open() { return open_(handle_); }
void CAdapterCOMIntf::Close() { close_(handle_); }

void CAdapterCOMIntf::GetPortSetting(std::string& kind, int* portNumber, int* channel) {
  portmanager::GetPortSettingText(getPortSetting_, handle_, kind, portNumber, channel);
}

void CAdapterCOMIntf::SetHotPlugCallback(HotPlugCallback fn) { setHotPlugCallback_(handle_, fn); }
int CAdapterCOMIntf::SetBaudrate(int baud) { return setBaudrate_(handle_, baud); }
int CAdapterCOMIntf::GetBaudrate() { return getBaudrate_(handle_); }
int CAdapterCOMIntf::SendData(const uint8_t* data, int length) { return sendData_(handle_, data, length); }
int CAdapterCOMIntf::ReadReceivedData(int maxCount, uint8_t* buffer) {
  return readReceivedData_(handle_, maxCount, buffer);
}
int CAdapterCOMIntf::GetBufCount(int which) { return getBufCount_(handle_, which); }
void CAdapterCOMIntf::SetXonXoff(bool on) { setXonXoff_(handle_, on ? 1 : 0); }

std::string CAdapterCOMIntf::LibraryError() const { return portmanager::ReadLibraryError(getLastError_); }
