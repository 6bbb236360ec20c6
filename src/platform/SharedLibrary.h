#pragma once
// Run-time loaded libraries: dlopen(RTLD_NOW | RTLD_LOCAL) by absolute path
// only (a bare name would be looked up in the system's library path), dlsym,
// dlclose. Errors carry the loader's own text.
#include <stdexcept>
#include <string>

namespace platform {

class __attribute__((visibility("default"))) ELibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The raw functions, for code that keeps module handles itself. On failure
// they return null and put the reason into `error` (when given).
void* LoadLibraryPath(const std::string& absolutePath, std::string* error);
void* GetProcAddress(void* handle, const char* name, std::string* error);
void FreeLibrary(void* handle);

// Owns one loaded library.
class CSharedLibrary {
 public:
  CSharedLibrary() = default;
  // Throws ELibraryError.
  explicit CSharedLibrary(const std::string& absolutePath);
  ~CSharedLibrary();
  CSharedLibrary(CSharedLibrary&& other) noexcept;
  CSharedLibrary& operator=(CSharedLibrary&& other) noexcept;
  CSharedLibrary(const CSharedLibrary&) = delete;
  CSharedLibrary& operator=(const CSharedLibrary&) = delete;

  bool IsLoaded() const { return Handle_ != nullptr; }
  const std::string& Path() const { return Path_; }
  void* Handle() const { return Handle_; }

  // Throws ELibraryError naming the library and the symbol.
  void* Symbol(const char* name) const;
  // Null when the library lacks the symbol.
  void* TrySymbol(const char* name) const noexcept;
  template <class F>
  F Function(const char* name) const {
    return reinterpret_cast<F>(Symbol(name));
  }

  void Unload();

 private:
  std::string Path_;
  void* Handle_ = nullptr;
};

}  // namespace platform
