// One of the installation's CAN interface libraries (PcanLink, VciLink), loaded as PortHub
// loads it and driven through its exports only, with callbacks that record what arrives.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "CanInterfaces.h"
#include "Registry.h"
#include "SharedLibrary.h"
#include "ksIntfApi.h"

namespace cantest {

struct SCanLinkLib {
  explicit SCanLinkLib(const std::string& name)
      : lib(std::string(KS_DIST_DIR) + "/Plugin/Interface/CAN/" + name + ".so") {}
  platform::CSharedLibrary lib;
  template <class F>
  F Fn(const char* name) const {
    return lib.Function<F>(name);
  }
#define KS_FN(name) decltype(&::name) name = Fn<decltype(&::name)>(#name)
  KS_FN(ksCreateIntf);
  KS_FN(ksDestroyIntf);
  KS_FN(ksIntfGetPortSetting);
  KS_FN(ksIntfEnumPorts);
  KS_FN(ksIntfIsPortAvailable);
  KS_FN(ksIntfGetLastError);
  KS_FN(ksCanSetDataCallback);
  KS_FN(ksCanSetTraceDataCallback);
  KS_FN(ksCanSetBaudrate);
  KS_FN(ksCanGetBaudrate);
  KS_FN(ksCanOpen);
  KS_FN(ksCanClose);
  KS_FN(ksCanSendData);
  KS_FN(ksCanReadData);
  KS_FN(ksCanSetupTrace);
  KS_FN(ksCanSetupMessageFilter);
  KS_FN(ksCanBusError);
#undef KS_FN

  std::vector<PortInfoRecord> Ports() const {
    std::vector<PortInfoRecord> ports(16);
    const int32_t n = ksIntfEnumPorts(ports.data(), static_cast<int32_t>(ports.size()));
    ports.resize(n > 0 ? static_cast<size_t>(std::min<int32_t>(n, 16)) : 0);
    return ports;
  }
  // The port whose text ends with the suffix, else a failure.
  PortInfoRecord Port(const std::string& suffix) const {
    for (const PortInfoRecord& p : Ports()) {
      const std::string text = p.text;
      if (text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return p;
      }
    }
    ADD_FAILURE() << "no port " << suffix;
    return PortInfoRecord{};
  }
  std::string LastError() const {
    char text[512] = {};
    ksIntfGetLastError(text, sizeof text);
    return text;
  }
  // Every frame waiting in the adapter's ring.
  std::vector<CanFrame> ReadAll(int32_t handle) const {
    std::vector<CanFrame> frames;
    CanFrame frame{};
    while (ksCanReadData(handle, &frame) == 0) frames.push_back(frame);
    return frames;
  }
};

// What the callbacks saw; plain functions cannot carry a context.
struct SCallbacks {
  static inline std::atomic<int> data{0};
  static inline std::mutex mutex;
  static inline std::vector<CanFrame> traced;  // guarded by mutex

  static void OnData(int, int) { ++data; }
  static void OnTrace(int, int, const CanFrame* frame) {
    std::lock_guard lock(mutex);
    traced.push_back(*frame);
  }
  static size_t Traced() {
    std::lock_guard lock(mutex);
    return traced.size();
  }
  static void Reset() {
    data = 0;
    std::lock_guard lock(mutex);
    traced.clear();
  }
};

// The machine setting that offers virtual CAN interfaces, in a machine hive of the test.
inline void OfferVirtualCan() {
  const std::string hive = std::string(std::getenv("HOME")) + "/HKLM.reg";
  setenv("KS_REGISTRY_HKLM", hive.c_str(), 1);
  platform::CRegHiveFile(hive, "HKEY_LOCAL_MACHINE").Modify([](platform::SRegHive& h) {
    platform::CRegKey* key = &h.Root;
    for (const char* part : {"Software", "Tervani", "Kinetra Studio", "InterfaceCAN"}) key = &key->AddKey(part);
    platform::SRegValue value;
    value.Name = socketcan::kVirtualCanValue;
    value.Type = platform::rdInteger;
    value.Bytes = {1, 0, 0, 0};
    key->Values.push_back(value);
    return true;
  });
}

}  // namespace cantest
