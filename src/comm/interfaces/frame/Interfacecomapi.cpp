// ksCom family: forwards each export to the IAdapterCOM of its handle.
#include "IntfFrame.h"

namespace {
IAdapterCOM* Com(int32_t handle) { return intf::FindAdapterAs<IAdapterCOM>(handle); }
}  // namespace

extern "C" {

KS_INTF_EXPORT void ksComSetDataCallback(int32_t handle, DataCallback fn) {
  try {
    if (IAdapterCOM* a = Com(handle)) a->SetDataCallback(fn);
  } catch (...) {
  }
}

KS_INTF_EXPORT void ksComSetHotPlugCallback(int32_t handle, HotPlugCallback fn) {
  try {
    if (IAdapterCOM* a = Com(handle)) a->SetHotPlugCallback(fn);
  } catch (...) {
  }
}

KS_INTF_EXPORT int32_t ksComSetBaudrate(int32_t handle, int32_t baud) {
  try {
    IAdapterCOM* a = Com(handle);
    return a ? a->SetBaudrate(baud) : -3;
  } catch (...) {
    return -1;
  }
}

KS_INTF_EXPORT int32_t ksComGetBaudrate(int32_t handle) {
  try {
    IAdapterCOM* a = Com(handle);
    return a ? a->GetBaudrate() : 0;
  } catch (...) {
    return 0;
  }
}

KS_INTF_EXPORT int32_t ksComOpen(int32_t handle) {
  try {
    IAdapterCOM* a = Com(handle);
    return a ? a->Open() : -3;
  } catch (...) {
    return -1;
  }
}

KS_INTF_EXPORT void ksComClose(int32_t handle) {
  try {
    if (IAdapterCOM* a = Com(handle)) a->Close();
  } catch (...) {
  }
}

KS_INTF_EXPORT int32_t ksComSendData(int32_t handle, const uint8_t* data, int32_t length) {
  try {
    IAdapterCOM* a = Com(handle);
    return a ? a->SendData(data, length) : -3;
  } catch (...) {
    return -1;
  }
}

KS_INTF_EXPORT int32_t ksComReadReceivedData(int32_t handle, int32_t maxCount, uint8_t* buffer) {
  try {
    IAdapterCOM* a = Com(handle);
    return a ? a->ReadReceivedData(maxCount, buffer) : 0;
  } catch (...) {
    return 0;
  }
}

KS_INTF_EXPORT int32_t ksComGetBufCount(int32_t handle, int32_t which) {
  try {
    IAdapterCOM* a = Com(handle);
    return a ? a->GetBufCount(which) : 0;
  } catch (...) {
    return 0;
  }
}

KS_INTF_EXPORT void ksComSetXonXoff(int32_t handle, int32_t on) {
  try {
    // Only the low byte carries the truth value: 256 means off.
    if (IAdapterCOM* a = Com(handle)) a->SetXonXoff((on & 0xFF) != 0);
  } catch (...) {
  }
}

}  // extern "C"
