#include "Commprot.h"

#include <stdexcept>

#include "IntfBinding.h"

namespace {
std::string InitError(const std::string& path, const std::string& reason = {}) {
  std::string text = "Init protocol plugin failed: " + path;
  if (!reason.empty()) text += " (" + reason + ")";
  return text;
}

[[noreturn]] void Fail(const std::string& path, const std::string& text, const std::string& reason = {}) {
  throw portmanager::ELibraryFailure(portmanager::ePortFailure::ProtocolLibrary, path, text, reason);
}
}  // namespace

CProtocolLibrary::CProtocolLibrary(const std::string& path, int portId, IAdapter* adapter) {
  try {
    module_ = platform::CSharedLibrary(path);
  } catch (const platform::ELibraryError&) {
    Fail(path, InitError(path));
  }
  createProt_ = reinterpret_cast<ksCreateProtFn>(module_.TrySymbol("ksCreateProt"));
  destroyProt_ = reinterpret_cast<ksDestroyProtFn>(module_.TrySymbol("ksDestroyProt"));
  if (!createProt_ || !destroyProt_) Fail(path, InitError(path));
  onListenerThread_ = reinterpret_cast<ksProtOnListenerThreadFn>(module_.TrySymbol("ksProtOnListenerThread"));

  // An exception from the factory is ended here, while its library is still loaded (its
  // type and message live there); the port set-up then fails like any other.
  std::string error;
  std::string reason;
  try {
    prot_ = createProt_(portId, adapter);
    if (!prot_) error = InitError(path, "no protocol object");
  } catch (const std::exception& e) {
    reason = e.what();
    error = "error setPort " + reason;
  } catch (...) {
    error = "error setPort unknown exception";
  }
  if (!prot_) Fail(path, error, reason);
}

CProtocolLibrary::~CProtocolLibrary() {
  destroyProt_(prot_);
  prot_ = nullptr;
}
