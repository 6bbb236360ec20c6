#pragma once
// Loading of plug-in libraries: load by absolute path with a message the user can act on, look
// up exports, call the ks factories and tear down in one fixed order:
//   LoadPlugin -> ksInitLib -> ksCreate..ksCreate4 -> (use) -> ksDestroy -> ksDeInitLib -> unload.
// The loader keeps no table: the host owns one module handle per library and passes it by
// reference. Every successful load needs its own FreePlugin or UnloadPlugin.
// Main thread only: failures are shown with ISys::ShowMessage.

#include <stdexcept>
#include <string>

#include "KsPluginApi.h"

// A loaded library; null when nothing is loaded.
using TPluginModule = void*;

// The file name of a library named in a data file: a plain name (letters, digits, '_', '-',
// '.'), with a ".dll" ending replaced by ".so" and ".so" added when it has no ending.
// Throws std::invalid_argument for anything else (folders, "..", blanks).
std::string PluginLibraryName(const std::string& name);

// Loads the library at an absolute path. Shows 1542 when no file is there and 1543 with the
// loader's reason when it cannot be loaded; then null. Never throws.
TPluginModule LoadPlugin(const std::string& path);
// Unloads when set and sets the handle to null; calls no export.
void FreePlugin(TPluginModule& module);

// The address of an export; throws std::runtime_error
// "Couldn't create API function "<name>"(<the loader's reason>)" when it is missing.
void* GetPluginProcAddress(TPluginModule module, const std::string& name);
template <class F>
F GetPluginProc(TPluginModule module, const std::string& name)
{
  return reinterpret_cast<F>(GetPluginProcAddress(module, name));
}

// Each calls its factory; a std::exception (missing export or thrown by the factory) is shown
// and gives null. Other exceptions pass through.
void* CallCreate(TPluginModule& module, QObject* owner);
void* CallCreate1(TPluginModule& module, QObject* owner, void* a, void* b);
void* CallCreate2(TPluginModule& module, QObject* owner, void* a, void* b, void* c);
void* CallCreate3(TPluginModule& module, QObject* owner, void* a);
void* CallCreate4(TPluginModule& module, QObject* owner, void* a);

// ksDestroy(object) when the library exports it (also for a null object).
void CallDestroy(TPluginModule module, void* object);
// The whole teardown: nothing for a null handle; else ksDestroy, ksDeInitLib(deInitArg) (each
// when exported), unload, handle null.
void UnloadPlugin(TPluginModule& module, void* object, void* deInitArg);

// The start-up every host uses: LoadPlugin, ksInitLib when exported, the factory. When the
// factory gives null the library is de-initialised (ksDeInitLib(owner), when ksInitLib ran and
// it is exported) and freed again. When ksInitLib throws, the error is shown, null is returned
// and the handle stays set: the host's UnloadPlugin frees the library.
// failure (may be null): empty when an object came; else why not, for the host to show where
// the object would have been: the first message shown, or text 17002 with the factory's name
// when the factory gave null without a word.
void* CreatePluginObject(const std::string& path, TPluginModule& module, QObject* owner,
                         std::string* failure = nullptr);
void* CreatePluginObject1(const std::string& path, TPluginModule& module, QObject* owner, void* a, void* b,
                          std::string* failure = nullptr);
void* CreatePluginObject2(const std::string& path, TPluginModule& module, QObject* owner, void* a, void* b, void* c,
                          std::string* failure = nullptr);
void* CreatePluginObject3(const std::string& path, TPluginModule& module, QObject* owner, void* a,
                          std::string* failure = nullptr);
void* CreatePluginObject4(const std::string& path, TPluginModule& module, QObject* owner, void* a,
                          std::string* failure = nullptr);
