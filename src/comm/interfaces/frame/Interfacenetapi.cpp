// ksNet family: forwards each export to the IAdapterNET of its handle.
#include "IntfFrame.h"

namespace {
IAdapterNET* Net(int32_t handle) { return intf::FindAdapterAs<IAdapterNET>(handle); }
}  // namespace

extern "C" {

KS_INTF_EXPORT int32_t ksNetOpen(int32_t handle) {
  try {
    IAdapterNET* a = Net(handle);
    return a ? a->Open() : -3;
  } catch (...) {
    return -1;
  }
}

KS_INTF_EXPORT void ksNetClose(int32_t handle) {
  try {
    if (IAdapterNET* a = Net(handle)) a->Close();
  } catch (...) {
  }
}

KS_INTF_EXPORT int32_t ksNetSDORead(int32_t handle, int32_t node, int32_t index, int32_t subindex, int32_t size,
                                    uint8_t* buffer, uint32_t* abortCode) {
  try {
    IAdapterNET* a = Net(handle);
    return a ? a->SDORead(node, index, subindex, size, buffer, abortCode) : -1;
  } catch (...) {
    return -1;
  }
}

KS_INTF_EXPORT int32_t ksNetSDOWrite(int32_t handle, int32_t node, int32_t index, int32_t subindex, int32_t size,
                                     const uint8_t* data, uint32_t* abortCode) {
  try {
    IAdapterNET* a = Net(handle);
    return a && a->SDOWrite(node, index, subindex, size, data, abortCode) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
