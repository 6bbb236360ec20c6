// ksCan family: forwards each export to the IAdapterCAN of its handle. Rates pass in kbit/s
// as they are; PortHub's wrapper converts.
#include "IntfFrame.h"

namespace {
IAdapterCAN* Can(int32_t handle) { return intf::FindAdapterAs<IAdapterCAN>(handle); }
}  // namespace

extern "C" {

KS_INTF_EXPORT void ksCanSetDataCallback(int32_t handle, DataCallback fn) {
  try {
    if (IAdapterCAN* a = Can(handle)) a->SetDataCallback(fn);
  } catch (...) {
  }
}

KS_INTF_EXPORT void ksCanSetTraceDataCallback(int32_t handle, TraceDataCallback fn) {
  try {
    if (IAdapterCAN* a = Can(handle)) a->SetTraceDataCallback(fn);
  } catch (...) {
  }
}

KS_INTF_EXPORT int32_t ksCanSetBaudrate(int32_t handle, int32_t kbit) {
  try {
    IAdapterCAN* a = Can(handle);
    return a ? a->SetBaudrate(kbit) : -3;
  } catch (...) {
    return -3;
  }
}

KS_INTF_EXPORT int32_t ksCanGetBaudrate(int32_t handle) {
  try {
    IAdapterCAN* a = Can(handle);
    return a ? a->GetBaudrate() : 0;
  } catch (...) {
    return 0;
  }
}

KS_INTF_EXPORT int32_t ksCanOpen(int32_t handle) {
  try {
    IAdapterCAN* a = Can(handle);
    return a ? a->Open() : -3;
  } catch (...) {
    return -1;
  }
}

KS_INTF_EXPORT void ksCanClose(int32_t handle) {
  try {
    if (IAdapterCAN* a = Can(handle)) a->Close();
  } catch (...) {
  }
}

KS_INTF_EXPORT int32_t ksCanSendData(int32_t handle, int32_t cobId, const uint8_t* data, int32_t length) {
  try {
    IAdapterCAN* a = Can(handle);
    return a ? a->SendData(cobId, data, length) : -3;
  } catch (...) {
    return -1;
  }
}

KS_INTF_EXPORT int32_t ksCanReadData(int32_t handle, CanFrame* frame) {
  try {
    IAdapterCAN* a = Can(handle);
    if (!a) return -3;
    return a->ReadData(frame) ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

KS_INTF_EXPORT void ksCanSetupTrace(int32_t handle, int32_t cobId, int32_t firstByte, int32_t add) {
  try {
    // Only the low byte carries the truth value: 256 means off.
    if (IAdapterCAN* a = Can(handle)) a->SetupTrace(cobId, firstByte, (add & 0xFF) != 0);
  } catch (...) {
  }
}

KS_INTF_EXPORT void ksCanSetupMessageFilter(int32_t handle, const SMessageFilter* filter) {
  try {
    if (IAdapterCAN* a = Can(handle)) a->SetupMessageFilter(filter);
  } catch (...) {
  }
}

KS_INTF_EXPORT int32_t ksCanBusError(int32_t handle) {
  try {
    IAdapterCAN* a = Can(handle);
    return a && a->BusError() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
