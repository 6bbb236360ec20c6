#pragma once
// Folders of the tests' plug-ins (test interface and protocol libraries).
#include <dlfcn.h>

#include <string>

namespace porthubtest {

inline const std::string kPlugins = KS_TEST_PLUGIN_DIR;
inline const std::string kInterfaceFolder = kPlugins + "/Interface/";
inline const std::string kProtocolFolder = kPlugins + "/Protocol/";
inline const std::string kCanLink = kInterfaceFolder + "CAN/TestLinkCan.so";
inline const std::string kComLink = kInterfaceFolder + "COM/TestLinkCom.so";
inline const std::string kTestProt = kProtocolFolder + "CAN/TestProt.so";

// Whether the library is loaded in this process now.
inline bool IsLoaded(const std::string& path) {
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}

}  // namespace porthubtest
