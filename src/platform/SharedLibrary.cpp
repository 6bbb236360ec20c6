#include "SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace platform {
namespace {

// dlerror() keeps one message per thread; reading it right after the call
// that failed gives that call's reason.
std::string LastDlError() {
  const char* e = ::dlerror();
  return e ? std::string(e) : std::string("unknown error");
}

}  // namespace

void* LoadLibraryPath(const std::string& absolutePath, std::string* error) {
  if (absolutePath.empty() || absolutePath.front() != '/') {
    if (error) *error = "'" + absolutePath + "' is not an absolute path";
    return nullptr;
  }
  ::dlerror();
  void* h = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h && error) *error = LastDlError();
  return h;
}

void* GetProcAddress(void* handle, const char* name, std::string* error) {
  if (!handle) {
    if (error) *error = "no library loaded";
    return nullptr;
  }
  ::dlerror();
  void* p = ::dlsym(handle, name);
  if (!p && error) *error = LastDlError();
  return p;
}

void FreeLibrary(void* handle) {
  if (handle) ::dlclose(handle);
}

CSharedLibrary::CSharedLibrary(const std::string& absolutePath) : Path_(absolutePath) {
  std::string error;
  Handle_ = LoadLibraryPath(absolutePath, &error);
  if (!Handle_) throw ELibraryError("Cannot load '" + absolutePath + "': " + error);
}

CSharedLibrary::~CSharedLibrary() { Unload(); }

CSharedLibrary::CSharedLibrary(CSharedLibrary&& other) noexcept
    : Path_(std::move(other.Path_)), Handle_(std::exchange(other.Handle_, nullptr)) {}

CSharedLibrary& CSharedLibrary::operator=(CSharedLibrary&& other) noexcept {
  if (this != &other) {
    Unload();
    Path_ = std::move(other.Path_);
    Handle_ = std::exchange(other.Handle_, nullptr);
  }
  return *this;
}

void* CSharedLibrary::Symbol(const char* name) const {
  std::string error;
  void* p = GetProcAddress(Handle_, name, &error);
  if (!p) throw ELibraryError("Cannot find '" + std::string(name) + "' in '" + Path_ + "': " + error);
  return p;
}

void* CSharedLibrary::TrySymbol(const char* name) const noexcept {
  return Handle_ ? ::dlsym(Handle_, name) : nullptr;
}

void CSharedLibrary::Unload() {
  FreeLibrary(std::exchange(Handle_, nullptr));
}

}  // namespace platform
