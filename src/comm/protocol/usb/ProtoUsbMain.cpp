// Exports of the USB protocol library.
#include "ProtProtoUsb.h"

#define KS_EXPORT extern "C" __attribute__((visibility("default")))

KS_EXPORT IProt* ksCreateProt(int32_t portId, IAdapter* adapter) {
  // A protocol object without a serial adapter cannot work: refused with null.
  try {
    auto* com = dynamic_cast<IAdapterCOM*>(adapter);
    if (!com) return nullptr;
    return new protocol::CProtProtoUsb(portId, com);
  } catch (...) {
    return nullptr;
  }
}

KS_EXPORT void ksDestroyProt(IProt* prot) {
  try {
    delete prot;
  } catch (...) {
  }
}
