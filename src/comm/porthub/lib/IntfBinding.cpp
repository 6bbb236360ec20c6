#include "IntfBinding.h"

#include <stdexcept>

namespace portmanager {

std::string InterfaceInitError(const std::string& libraryPath) {
  return "Init interface plugin failed: " + libraryPath;
}

void ThrowInterfaceInitError(const std::string& libraryPath) {
  throw ELibraryFailure(ePortFailure::InterfaceLibrary, libraryPath, InterfaceInitError(libraryPath));
}

platform::CSharedLibrary LoadInterfaceLibrary(const std::string& libraryPath) {
  try {
    return platform::CSharedLibrary(libraryPath);
  } catch (const platform::ELibraryError&) {
    ThrowInterfaceInitError(libraryPath);
  }
}

int32_t CreateLibraryAdapter(decltype(&ksCreateIntf) createIntf, int portNumber, int channel,
                             const std::string& libraryPath, decltype(&ksIntfGetLastError) getLastError) {
  int32_t handle = 0;
  try {
    handle = createIntf(portNumber, channel);
  } catch (...) {
    handle = 0;
  }
  if (handle <= 0) {
    const std::string reason = ReadLibraryError(getLastError);
    throw ELibraryFailure(ePortFailure::PortSetup, libraryPath,
                          InterfaceInitError(libraryPath) + (reason.empty() ? "" : ": " + reason), reason);
  }
  return handle;
}

std::string ReadLibraryError(decltype(&ksIntfGetLastError) getLastError) {
  if (!getLastError) return {};
  char text[512] = {};
  try {
    getLastError(text, static_cast<int32_t>(sizeof text));
  } catch (...) {
    return {};
  }
  text[sizeof text - 1] = '\0';
  return text;
}

void GetPortSettingText(decltype(&ksIntfGetPortSetting) getPortSetting, int32_t handle, std::string& kind,
                        int* portNumber, int* channel) {
  char buffer[256] = {};
  getPortSetting(handle, buffer, portNumber, channel);
  buffer[255] = '\0';
  kind = buffer;
}

}  // namespace portmanager
