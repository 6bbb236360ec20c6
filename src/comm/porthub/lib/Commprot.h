#pragma once
// One protocol library loaded for one port, with the protocol object it made.

#include <string>

#include "IProt.h"
#include "SharedLibrary.h"

class IAdapter;

class CProtocolLibrary {
 public:
  // Loads the library and creates the protocol object for (portId, adapter). The adapter
  // stays the caller's and must outlive this object. Throws std::runtime_error
  // "Init protocol plugin failed: <path>" when the library cannot be loaded, lacks an
  // export, or creates no protocol object, and "error setPort <message>" when its factory
  // throws; nothing stays loaded then.
  CProtocolLibrary(const std::string& path, int portId, IAdapter* adapter);
  // Destroys the protocol object through the library, then unloads it.
  ~CProtocolLibrary();
  CProtocolLibrary(const CProtocolLibrary&) = delete;
  CProtocolLibrary& operator=(const CProtocolLibrary&) = delete;

  IProt* GetProt() const { return prot_; }
  // True while the calling thread runs one of the protocol object's listeners (always false
  // for a library that cannot tell): destroying this object there would wait for itself.
  bool RunsListenerOnThisThread() const { return onListenerThread_ && onListenerThread_(prot_); }

 private:
  platform::CSharedLibrary module_;
  ksCreateProtFn createProt_ = nullptr;
  ksDestroyProtFn destroyProt_ = nullptr;
  ksProtOnListenerThreadFn onListenerThread_ = nullptr;  // optional export
  IProt* prot_ = nullptr;  // owned; released through destroyProt_
};
