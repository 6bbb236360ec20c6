#pragma once
// The C exports of a protocol library. No exception crosses them: a failure to build the
// protocol object gives null.

#include <cstdint>

#include "IAdapter.h"
#include "IProt.h"
#include "Prot.h"

namespace protocol {

enum class eAdapterCheck {
  Required,  // another kind of adapter is refused with null
  Optional,  // another kind of adapter leaves the object without a link; its accesses fail
};

template <class TProt, class TAdapter, eAdapterCheck check = eAdapterCheck::Required>
IProt* CreateProtObject(int32_t portId, IAdapter* adapter) noexcept {
  try {
    auto* link = dynamic_cast<TAdapter*>(adapter);
    if (!link && check == eAdapterCheck::Required) return nullptr;
    return new TProt(portId, link);
  } catch (...) {
    return nullptr;
  }
}

inline void DestroyProtObject(IProt* prot) noexcept {
  try {
    delete prot;
  } catch (...) {
  }
}

inline bool ProtRunsListenerHere(IProt* prot) noexcept {
  try {
    auto* own = dynamic_cast<CProt*>(prot);
    return own && own->RunsListenerOnThisThread();
  } catch (...) {
    return false;
  }
}

}  // namespace protocol

// Defines ksCreateProt, ksDestroyProt and ksProtOnListenerThread of a protocol library.
#define KS_PROTOCOL_LIBRARY_EXPORTS(...)                                                              \
  extern "C" __attribute__((visibility("default"))) IProt* ksCreateProt(int32_t portId, IAdapter* adapter) { \
    return protocol::CreateProtObject<__VA_ARGS__>(portId, adapter);                                  \
  }                                                                                                   \
  extern "C" __attribute__((visibility("default"))) void ksDestroyProt(IProt* prot) {                  \
    protocol::DestroyProtObject(prot);                                                                \
  }                                                                                                   \
  extern "C" __attribute__((visibility("default"))) bool ksProtOnListenerThread(IProt* prot) {         \
    return protocol::ProtRunsListenerHere(prot);                                                      \
  }
