#include "Adapternetintf.h"

#include <stdexcept>

#include "IntfBinding.h"

using portmanager::BindExport;

CAdapterNETIntf::CAdapterNETIntf(const std::string& libraryPath, int portNumber, int channel)
    : module_(portmanager::LoadInterfaceLibrary(libraryPath)) {
  bool complete = true;
  BindExport(module_, "ksCreateIntf", createIntf_, complete);
  BindExport(module_, "ksDestroyIntf", destroyIntf_, complete);
  BindExport(module_, "ksIntfGetPortSetting", getPortSetting_, complete);
  getLastError_ = reinterpret_cast<decltype(getLastError_)>(module_.TrySymbol("ksIntfGetLastError"));
  BindExport(module_, "ksNetOpen", open_, complete);
  BindExport(module_, "ksNetClose", close_, complete);
  BindExport(module_, "ksNetSDORead", sdoRead_, complete);
  BindExport(module_, "ksNetSDOWrite", sdoWrite_, complete);
  if (!complete) portmanager::ThrowInterfaceInitError(libraryPath);
  handle_ = portmanager::CreateLibraryAdapter(createIntf_, portNumber, channel, libraryPath, getLastError_);
}

CAdapterNETIntf::~CAdapterNETIntf() {
  if (handle_ > 0) destroyIntf_(handle_);
}

void CAdapterNETIntf::SetDataCallback(DataCallback fn) {}
int CAdapterNETIntf::Open() { return open_(handle_); }
void CAdapterNETIntf::Close() { close_(handle_); }

void CAdapterNETIntf::GetPortSetting(std::string& kind, int* portNumber, int* channel) {
  portmanager::GetPortSettingText(getPortSetting_, handle_, kind, portNumber, channel);
}

int CAdapterNETIntf::SDORead(int node, int index, int subindex, int size, uint8_t* buffer, uint32_t* abortCode) {
  return sdoRead_(handle_, node, index, subindex, size, buffer, abortCode);
}

bool CAdapterNETIntf::SDOWrite(int node, int index, int subindex, int size, const uint8_t* data,
                               uint32_t* abortCode) {
  return (sdoWrite_(handle_, node, index, subindex, size, data, abortCode) & 0xFF) != 0;
}

std::string CAdapterNETIntf::LibraryError() const { return portmanager::ReadLibraryError(getLastError_); }
