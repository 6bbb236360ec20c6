#pragma once
// The window factory and destroy function behind a plug-in's C exports (ksCreate3, ksCreate4,
// ksDestroy): no exception leaves them. The module's TSysWin is installed with its first window
// and the module goes back to the headless ISys when the library is unloaded.

#include <functional>
#include <string>

// Builds the window with `make` (main thread). Where that throws: "<module>: <reason>" on
// stderr, `shown(reason)` in an error box when `shown` is given, and null. The host frees the
// library on null, so the box is the user's only place to read why.
void* MakePluginWindow(const char* module, const std::function<void*()>& make,
                       const std::function<std::string(const std::string& reason)>& shown = {});
// Runs `destroy`; a throw only goes to stderr.
void DestroyPluginWindow(const char* module, const std::function<void()>& destroy);
