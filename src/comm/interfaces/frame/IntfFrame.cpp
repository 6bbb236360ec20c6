#include "IntfFrame.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

namespace intf {
namespace {

// Adapters by handle - 1. Entries are emptied, never removed, so handles are never reused.
// Port-kind calls run on the protocol library's threads while ports are created and
// destroyed on others, so every access to the table goes through the lock; the adapter
// itself is called outside it.
class CAdapterTable {
 public:
  int32_t Add(std::unique_ptr<IAdapter> adapter) {
    std::lock_guard lock(mutex_);
    adapters_.push_back(std::move(adapter));
    return static_cast<int32_t>(adapters_.size());
  }

  IAdapter* Find(int32_t handle) {
    std::lock_guard lock(mutex_);
    if (handle <= 0 || static_cast<size_t>(handle) > adapters_.size()) return nullptr;
    return adapters_[static_cast<size_t>(handle) - 1].get();
  }

  // Takes the adapter out of the table; the caller destroys it outside the lock, since its
  // destructor may wait for a receive thread that is inside a callback.
  std::unique_ptr<IAdapter> Take(int32_t handle) {
    std::lock_guard lock(mutex_);
    if (handle <= 0 || static_cast<size_t>(handle) > adapters_.size()) return nullptr;
    return std::move(adapters_[static_cast<size_t>(handle) - 1]);
  }

 private:
  std::mutex mutex_;
  std::deque<std::unique_ptr<IAdapter>> adapters_;  // guarded by mutex_
};

CAdapterTable& Table() {
  // Adapters still in the table when the library is unloaded are destroyed with it, so no
  // receive thread outlives the code it runs.
  static CAdapterTable table;
  return table;
}

std::mutex g_lastErrorMutex;
std::string g_lastError;  // guarded by g_lastErrorMutex

}  // namespace

void SetLastError(const std::string& text) {
  std::lock_guard lock(g_lastErrorMutex);
  g_lastError = text;
}

IAdapter* FindAdapter(int32_t handle) { return Table().Find(handle); }

void CopyText256(const std::string& text, char* field) {
  const size_t n = text.size() < 255 ? text.size() : 255;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace intf

// The exports catch everything: an exception must not cross into a C caller.

extern "C" KS_INTF_EXPORT int32_t ksCreateIntf(int32_t portNumber, int32_t channel) {
  // The caller reads ksIntfGetLastError after a 0: it must say why this adapter failed, not
  // what another port reported before.
  try {
    return intf::Table().Add(intf::CreateAdapter(portNumber, channel));
  } catch (const std::exception& e) {
    intf::SetLastError(e.what());
    return 0;
  } catch (...) {
    intf::SetLastError("the adapter cannot be made");
    return 0;
  }
}

extern "C" KS_INTF_EXPORT void ksDestroyIntf(int32_t handle) {
  try {
    intf::Table().Take(handle).reset();
  } catch (...) {
  }
}

extern "C" KS_INTF_EXPORT void ksIntfGetPortSetting(int32_t handle, char* kind, int32_t* portNumber,
                                                    int32_t* channel) {
  try {
    IAdapter* adapter = intf::FindAdapter(handle);
    if (!adapter) return;
    std::string text;
    int port = 0;
    int chan = 0;
    adapter->GetPortSetting(text, &port, &chan);
    *portNumber = port;
    *channel = chan;
    intf::CopyText256(text, kind);
  } catch (...) {
  }
}

extern "C" KS_INTF_EXPORT int32_t ksIntfEnumPorts(PortInfoRecord* records, int32_t max) {
  try {
    std::vector<PortInfo> ports;
    intf::CreateInfoAdapter()->EnumPorts(ports);
    for (size_t i = 0; i < ports.size() && static_cast<int64_t>(i) < max; ++i) {
      records[i].portNumber = ports[i].portNumber;
      records[i].channel = ports[i].channel;
      intf::CopyText256(ports[i].text, records[i].text);
    }
    return static_cast<int32_t>(ports.size());
  } catch (const std::exception& e) {
    // The caller asks ksIntfGetLastError why the list failed.
    intf::SetLastError(e.what());
    return -1;
  } catch (...) {
    intf::SetLastError("the ports cannot be listed");
    return -1;
  }
}

extern "C" KS_INTF_EXPORT int32_t ksIntfFindPorts(FoundPortRecord* records, int32_t max) {
  // No interface library of this system finds devices this way.
  return 0;
}

extern "C" KS_INTF_EXPORT int32_t ksIntfIsPortAvailable(int32_t portNumber, int32_t channel) {
  try {
    return intf::CreateInfoAdapter()->IsPortAvailable(portNumber, channel);
  } catch (...) {
    return -1;
  }
}

extern "C" KS_INTF_EXPORT int32_t ksIntfGetLastError(char* text, int32_t size) {
  try {
    std::string copy;
    {
      std::lock_guard lock(intf::g_lastErrorMutex);
      copy = intf::g_lastError;
    }
    if (text && size > 0) {
      const size_t n = std::min(copy.size(), static_cast<size_t>(size) - 1);
      std::memcpy(text, copy.data(), n);
      text[n] = '\0';
    }
    return static_cast<int32_t>(copy.size());
  } catch (...) {
    return 0;
  }
}
