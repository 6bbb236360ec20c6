// Exports of the network protocol library.
#include "ProtProtoNet.h"

#define KS_EXPORT extern "C" __attribute__((visibility("default")))

KS_EXPORT IProt* ksCreateProt(int32_t portId, IAdapter* adapter) {
  // Another kind of adapter leaves the object without a link; its accesses then fail.
  try {
    return new protocol::CProtProtoNet(portId, dynamic_cast<IAdapterNET*>(adapter));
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
