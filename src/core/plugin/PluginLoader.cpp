#include "PluginLoader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>

#include "ISys.h"
#include "SharedLibrary.h"
#include "TextUtil.h"

namespace {

constexpr int kTextFileNotFound = 1542;
constexpr int kTextCannotLoad = 1543;
constexpr int kTextNoObject = 17002;

bool IsPlainNameChar(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

bool EndsWithNoCase(const std::string& text, const std::string& end)
{
  return text.size() >= end.size() && platform::SameTextAscii(text.substr(text.size() - end.size()), end);
}

// The text's first "%s" filled with the path; nothing else of it is taken as a format.
std::string WithPath(int id, const std::string& path)
{
  std::string text = GetSys().LoadText(id);
  const auto at = text.find("%s");
  if (at != std::string::npos)
    text.replace(at, 2, path);
  return text;
}

// Shows the text; a host that asked why it got nothing keeps the first text of its start-up.
void Report(const std::string& text, unsigned type, std::string* failure)
{
  if (failure && failure->empty())
    *failure = text;
  GetSys().ShowMessage(text, type, eMsgOk);
}

void ShowError(const std::string& text, std::string* failure)
{
  Report(text, eMsgError, failure);
}

TPluginModule Load(const std::string& path, std::string* failure)
{
  std::string text;
  std::error_code ec;
  if (!path.empty() && path.front() == '/' && !std::filesystem::is_regular_file(path, ec)) {
    text = WithPath(kTextFileNotFound, path);
  } else {
    std::string reason;
    if (TPluginModule module = platform::LoadLibraryPath(path, &reason))
      return module;
    text = WithPath(kTextCannotLoad, path) + " (" + reason + ")";
  }
  ShowError(text, failure);
  return nullptr;
}

// The factory call of every wrapper: a std::exception is shown and gives null.
void* CallFactory(const std::function<void*()>& call, std::string* failure = nullptr)
{
  try {
    return call();
  } catch (const std::exception& e) {
    Report(e.what(), eMsgInformation, failure);
    return nullptr;
  }
}

// factory: the export that create calls, named when it gives nothing without saying why.
void* CreateObject(const std::string& path, TPluginModule& module, QObject* owner, const char* factory,
                   const std::function<void*()>& create, std::string* failure)
{
  if (failure)
    failure->clear();
  try {
    module = Load(path, failure);
    if (!module)
      return nullptr;
    auto init = reinterpret_cast<TKsInitLib>(platform::GetProcAddress(module, kKsInitLib, nullptr));
    if (init)
      init();
    void* object = CallFactory(create, failure);
    if (!object) {
      if (failure && failure->empty())
        *failure = WithPath(kTextNoObject, path) + " (" + factory + ")";
      // What ksInitLib set up (a plug-in's own ISys, shared engines) is taken down before the
      // code goes away; the owner is the one the factory got, as the host's unload passes it.
      if (init) {
        if (auto deInit = reinterpret_cast<TKsDeInitLib>(platform::GetProcAddress(module, kKsDeInitLib, nullptr)))
          deInit(owner);
      }
      FreePlugin(module);
    }
    return object;
  } catch (const std::exception& e) {
    ShowError(e.what(), failure);
    return nullptr;
  }
}

}  // namespace

std::string PluginLibraryName(const std::string& name)
{
  if (name.empty() || name == "." || name == ".." || !std::all_of(name.begin(), name.end(), IsPlainNameChar))
    throw std::invalid_argument("Invalid library name: '" + name + "'");
  if (EndsWithNoCase(name, ".dll"))
    return name.substr(0, name.size() - 4) + ".so";
  return name.find('.') == std::string::npos ? name + ".so" : name;
}

TPluginModule LoadPlugin(const std::string& path) { return Load(path, nullptr); }

void FreePlugin(TPluginModule& module)
{
  if (module)
    platform::FreeLibrary(module);
  module = nullptr;
}

void* GetPluginProcAddress(TPluginModule module, const std::string& name)
{
  std::string reason;
  if (void* address = platform::GetProcAddress(module, name.c_str(), &reason))
    return address;
  throw std::runtime_error("Couldn't create API function \"" + name + "\"(" + reason + ")");
}

void* CallCreate(TPluginModule& module, QObject* owner)
{
  return CallFactory([&] { return GetPluginProc<TKsCreate>(module, kKsCreate)(owner); });
}

void* CallCreate1(TPluginModule& module, QObject* owner, void* a, void* b)
{
  return CallFactory([&] { return GetPluginProc<TKsCreate1>(module, kKsCreate1)(owner, a, b); });
}

void* CallCreate2(TPluginModule& module, QObject* owner, void* a, void* b, void* c)
{
  return CallFactory([&] { return GetPluginProc<TKsCreate2>(module, kKsCreate2)(owner, a, b, c); });
}

void* CallCreate3(TPluginModule& module, QObject* owner, void* a)
{
  return CallFactory([&] { return GetPluginProc<TKsCreate3>(module, kKsCreate3)(owner, a); });
}

void* CallCreate4(TPluginModule& module, QObject* owner, void* a)
{
  return CallFactory([&] { return GetPluginProc<TKsCreate4>(module, kKsCreate4)(owner, a); });
}

void CallDestroy(TPluginModule module, void* object)
{
  if (auto destroy = reinterpret_cast<TKsDestroy>(platform::GetProcAddress(module, kKsDestroy, nullptr)))
    destroy(object);
}

void UnloadPlugin(TPluginModule& module, void* object, void* deInitArg)
{
  if (!module)
    return;
  CallDestroy(module, object);
  if (auto deInit = reinterpret_cast<TKsDeInitLib>(platform::GetProcAddress(module, kKsDeInitLib, nullptr)))
    deInit(deInitArg);
  FreePlugin(module);
}

void* CreatePluginObject(const std::string& path, TPluginModule& module, QObject* owner, std::string* failure)
{
  return CreateObject(path, module, owner, kKsCreate,
                      [&] { return GetPluginProc<TKsCreate>(module, kKsCreate)(owner); }, failure);
}

void* CreatePluginObject1(const std::string& path, TPluginModule& module, QObject* owner, void* a, void* b,
                          std::string* failure)
{
  return CreateObject(path, module, owner, kKsCreate1,
                      [&] { return GetPluginProc<TKsCreate1>(module, kKsCreate1)(owner, a, b); }, failure);
}

void* CreatePluginObject2(const std::string& path, TPluginModule& module, QObject* owner, void* a, void* b, void* c,
                          std::string* failure)
{
  return CreateObject(path, module, owner, kKsCreate2,
                      [&] { return GetPluginProc<TKsCreate2>(module, kKsCreate2)(owner, a, b, c); }, failure);
}

void* CreatePluginObject3(const std::string& path, TPluginModule& module, QObject* owner, void* a,
                          std::string* failure)
{
  return CreateObject(path, module, owner, kKsCreate3,
                      [&] { return GetPluginProc<TKsCreate3>(module, kKsCreate3)(owner, a); }, failure);
}

void* CreatePluginObject4(const std::string& path, TPluginModule& module, QObject* owner, void* a,
                          std::string* failure)
{
  return CreateObject(path, module, owner, kKsCreate4,
                      [&] { return GetPluginProc<TKsCreate4>(module, kKsCreate4)(owner, a); }, failure);
}
