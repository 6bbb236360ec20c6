#pragma once
// Loading an interface library and binding its exports by name, shared by the four wrappers.

#include <stdexcept>
#include <string>

#include "IPortManager.h"
#include "SharedLibrary.h"
#include "ksIntfApi.h"

namespace portmanager {

// A failure of a library of the port manager: the technical text as what(), and which step
// failed with which library file and the library's own reason, for the port manager's last
// failure.
class ELibraryFailure : public std::runtime_error {
 public:
  ELibraryFailure(ePortFailure kind, const std::string& libraryPath, const std::string& text,
                  const std::string& reason = {})
      : std::runtime_error(text), Kind(kind), LibraryPath(libraryPath), Reason(reason) {}
  ePortFailure Kind;
  std::string LibraryPath;
  std::string Reason;
};

// "Init interface plugin failed: " followed by the path.
std::string InterfaceInitError(const std::string& libraryPath);
// That text as the failure of the library.
[[noreturn]] void ThrowInterfaceInitError(const std::string& libraryPath);

// Loads the library; a library that cannot be loaded gives the init error.
platform::CSharedLibrary LoadInterfaceLibrary(const std::string& libraryPath);

// Looks one export up; a missing one clears `complete` so that every lookup is still made.
template <class F>
void BindExport(const platform::CSharedLibrary& library, const char* name, F& fn, bool& complete) {
  fn = reinterpret_cast<F>(library.TrySymbol(name));
  if (!fn) complete = false;
}

// Calls ksCreateIntf. A library that creates no adapter (a handle of 0 or less, or an
// exception, which ends here while the library is still loaded) gives the init error.
// The library's own reason (getLastError, may be null) follows the init error.
int32_t CreateLibraryAdapter(decltype(&ksCreateIntf) createIntf, int portNumber, int channel,
                             const std::string& libraryPath, decltype(&ksIntfGetLastError) getLastError = nullptr);

// ksIntfGetLastError into a string; "" without the export or a text.
std::string ReadLibraryError(decltype(&ksIntfGetLastError) getLastError);

// ksIntfGetPortSetting into a string; a handle the library does not know gives "".
void GetPortSettingText(decltype(&ksIntfGetPortSetting) getPortSetting, int32_t handle, std::string& kind,
                        int* portNumber, int* channel);

}  // namespace portmanager
