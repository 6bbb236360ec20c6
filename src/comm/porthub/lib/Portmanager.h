#pragma once
// The port manager: loads an interface and a protocol library for each port and keeps the
// ports in a table under their port handles.

#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "Commprot.h"
#include "IAdapter.h"
#include "IPortManager.h"

namespace portmanager {

// The library file name of a name from a caller or a data file: plain names only (letters,
// digits, '_', '-', '.'), ".so" appended when the name has no extension, a trailing ".dll" (any
// case) turned into ".so". Throws
// std::invalid_argument for anything else.
std::string NormaliseLibraryName(const std::string& name);

// Sub-folder of a port type in the interface folder; null for an unknown type.
const char* InterfaceSubfolder(int portType);
// Sub-folder of a port type in the protocol folder (V-USB uses the USB protocol).
const char* ProtocolSubfolder(int portType);

// folder + file name; a file that is not there under its exact name is matched without
// regard to ASCII case, as the names in port descriptions were written for Windows.
std::string FindLibraryFile(const std::string& folder, const std::string& fileName);

}  // namespace portmanager

class CPortManager final : public IPortManager {
 public:
  CPortManager() = default;
  ~CPortManager() override;
  CPortManager(const CPortManager&) = delete;
  CPortManager& operator=(const CPortManager&) = delete;

  int EnumeratePorts(int portType, const std::string& interfaceLibrary, std::vector<PortInfo>* ports) override;
  int FindPorts(int portType, const std::string& interfaceLibrary, std::vector<FoundPort>* ports) override;
  bool IsPortAvailable(int portType, int portNumber, int channel, const std::string& interfaceLibrary) override;
  IProt* SetupPort(int portType, int portNumber, int channel, const std::string& interfaceLibrary,
                   const std::string& protocolLibrary, int* status) override;
  void FreePort(IProt* prot) override;

  // Each folder keeps or gets a final '/'; an empty one becomes "/", a relative one is
  // taken from the current folder.
  void SetFolders(const std::string& interfaceFolder, const std::string& protocolFolder);
  // The protocol object of a live port, else null. Safe on any thread, also while ports
  // are set up and freed.
  IProt* GetProtByHandle(int handle) const;
  // The message of the last error an operation caught ("" when the last one succeeded).
  std::string GetLastError() override;
  portmanager::SPortFailure GetLastFailure() override;
  std::string GetPortError(IProt* prot) override;

 private:
  struct PortTableEntry {
    int handle = 0;
    std::string interfaceLibrary;  // normalised, lower-cased
    int portNumber = 0;
    int channel = 0;
    std::unique_ptr<CProtocolLibrary> protocolLibrary;  // null once the port is freed
    std::unique_ptr<IAdapter> adapter;                  // destroyed after the protocol library
    std::function<std::string()> libraryError;          // reads the adapter's library; cleared with it
  };

  std::string InterfacePath(int portType, const std::string& fileName) const;
  // Loads the port type's interface library for one query under mutex_; a failure is kept
  // as the last error and gives fallback.
  template <class TResult, class TQuery>
  TResult QueryInterface(int portType, const std::string& interfaceLibrary, TResult fallback, TQuery query);
  // Releases a live entry: protocol object and library first, then the adapter. Caller
  // holds mutex_. From inside one of the port's own callbacks the entry leaves the table at
  // once and is released on another thread when the callback has returned.
  void Release(PortTableEntry& entry);
  static void Destroy(std::unique_ptr<CProtocolLibrary> library, std::unique_ptr<IAdapter> adapter);
  // Keeps the exception being handled as the last error and failure. Caller holds mutex_.
  void KeepFailure(int portType);
  void ClearFailure();

  // Serialises the operations, library loading and unloading included.
  mutable std::mutex mutex_;
  std::string interfaceFolder_;  // guarded by mutex_
  std::string protocolFolder_;   // guarded by mutex_
  std::string lastError_;        // guarded by mutex_
  portmanager::SPortFailure lastFailure_;  // guarded by mutex_
  // Changed only under mutex_ and, for lookups from other threads, also under tableMutex_.
  mutable std::shared_mutex tableMutex_;
  std::vector<PortTableEntry> table_;
};
