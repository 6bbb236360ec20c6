#include "Adaptercanintf.h"

#include <stdexcept>

#include "IntfBinding.h"

using portmanager::BindExport;

CAdapterCANIntf::CAdapterCANIntf(const std::string& libraryPath, int portNumber, int channel)
    : module_(portmanager::LoadInterfaceLibrary(libraryPath)) {
  bool complete = true;
  BindExport(module_, "ksCreateIntf", createIntf_, complete);
  BindExport(module_, "ksDestroyIntf", destroyIntf_, complete);
  BindExport(module_, "ksIntfGetPortSetting", getPortSetting_, complete);
  getLastError_ = reinterpret_cast<decltype(getLastError_)>(module_.TrySymbol("ksIntfGetLastError"));
  BindExport(module_, "ksCanSetDataCallback", setDataCallback_, complete);
  BindExport(module_, "ksCanSetTraceDataCallback", setTraceDataCallback_, complete);
  BindExport(module_, "ksCanSetBaudrate", setBaudrate_, complete);
  BindExport(module_, "ksCanGetBaudrate", getBaudrate_, complete);
  BindExport(module_, "ksCanOpen", open_, complete);
  BindExport(module_, "ksCanClose", close_, complete);
  BindExport(module_, "ksCanSendData", sendData_, complete);
  BindExport(module_, "ksCanReadData", readData_, complete);
  BindExport(module_, "ksCanSetupTrace", setupTrace_, complete);
  BindExport(module_, "ksCanSetupMessageFilter", setupMessageFilter_, complete);
  BindExport(module_, "ksCanBusError", busError_, complete);
  if (!complete) portmanager::ThrowInterfaceInitError(libraryPath);
  handle_ = portmanager::CreateLibraryAdapter(createIntf_, portNumber, channel, libraryPath, getLastError_);
}

CAdapterCANIntf::~CAdapterCANIntf() {
  if (handle_ > 0) destroyIntf_(handle_);
}

void CAdapterCANIntf::SetDataCallback(DataCallback fn) { setDataCallback_(handle_, fn); }
int CAdapterCANIntf::Open() { return open_(handle_); }
void CAdapterCANIntf::Close() { close_(handle_); }

void CAdapterCANIntf::GetPortSetting(std::string& kind, int* portNumber, int* channel) {
  portmanager::GetPortSettingText(getPortSetting_, handle_, kind, portNumber, channel);
}

void CAdapterCANIntf::SetTraceDataCallback(TraceDataCallback fn) { setTraceDataCallback_(handle_, fn); }
// Truncating division: 83333 bit/s reaches the library as 83 and is refused there.
int CAdapterCANIntf::SetBaudrate(int rate) { return setBaudrate_(handle_, rate / 1000); }
int CAdapterCANIntf::SendData(int cobId, const uint8_t* data, int length) {
  return sendData_(handle_, cobId, data, length);
}
bool CAdapterCANIntf::ReadData(CanFrame* frame) { return readData_(handle_, frame) == 0; }
void CAdapterCANIntf::SetupTrace(int cobId, int firstByte, bool add) {
  setupTrace_(handle_, cobId, firstByte, add ? 1 : 0);
}
void CAdapterCANIntf::SetupMessageFilter(const SMessageFilter* filter) { setupMessageFilter_(handle_, filter); }
int CAdapterCANIntf::GetBaudrate() { return getBaudrate_(handle_) * 1000; }
bool CAdapterCANIntf::BusError() { return (busError_(handle_) & 0xFF) != 0; }

std::string CAdapterCANIntf::LibraryError() const { return portmanager::ReadLibraryError(getLastError_); }
