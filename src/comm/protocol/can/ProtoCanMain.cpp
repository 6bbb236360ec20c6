// Exports of the CAN protocol library.
#include "ProtProtoCan.h"

#define KS_EXPORT extern "C" __attribute__((visibility("default")))

KS_EXPORT IProt* ksCreateProt(int32_t portId, IAdapter* adapter) {
  // A protocol object without a CAN adapter cannot work: refused with null.
  try {
    auto* can = dynamic_cast<IAdapterCAN*>(adapter);
    if (!can) return nullptr;
    return new protocol::CProtProtoCan(portId, can);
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
