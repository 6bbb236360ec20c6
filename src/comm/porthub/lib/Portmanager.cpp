#include "Portmanager.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "Adaptercanintf.h"
#include "Adaptercomintf.h"
#include "Adapterinfointf.h"
#include "Adapternetintf.h"
#include "DeferredReleases.h"
#include "IntfBinding.h"

namespace portmanager {
namespace {

constexpr const char* kSubfolders[] = {"CAN", "COM", "USB", "NET", "V-USB"};

// 0 done, 6 an error was caught.
constexpr int kListDone = 0;
constexpr int kListFailed = 6;
constexpr int kSetupDone = 0;
constexpr int kSetupFailed = 3;

bool IsPlainNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Libraries are loaded by absolute path only: a relative folder is taken from the current one.
std::string WithFinalSlash(std::string folder) {
  if (!folder.empty() && folder.front() != '/') {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (!ec) folder = absolute.string();
  }
  if (!folder.empty() && folder.back() == '\\') folder.back() = '/';
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string NormaliseLibraryName(const std::string& name) {
  // Names come from port descriptions and outside callers: nothing that can lead the load
  // out of the port type's folder.
  if (name.empty() || name == "." || name == ".." || !std::all_of(name.begin(), name.end(), IsPlainNameChar)) {
    throw std::invalid_argument("Invalid library name: '" + name + "'");
  }
  // Names written on Windows name the library with ".dll"; here it is the ".so" beside it.
  constexpr std::string_view kWindowsSuffix = ".dll";
  if (name.size() > kWindowsSuffix.size() &&
      LowerAscii(name.substr(name.size() - kWindowsSuffix.size())) == kWindowsSuffix) {
    return name.substr(0, name.size() - kWindowsSuffix.size()) + ".so";
  }
  return name.find('.') == std::string::npos ? name + ".so" : name;
}

const char* InterfaceSubfolder(int portType) {
  return portType >= 0 && portType <= 4 ? kSubfolders[portType] : nullptr;
}

const char* ProtocolSubfolder(int portType) {
  return portType == portmanager::eIntfVUSB ? kSubfolders[portmanager::eIntfUSB] : InterfaceSubfolder(portType);
}

std::string FindLibraryFile(const std::string& folder, const std::string& fileName) {
  const std::string exact = folder + fileName;
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  const std::string wanted = LowerAscii(fileName);
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string candidate = entry.path().filename().string();
    if (LowerAscii(candidate) == wanted) return folder + candidate;
  }
  return exact;
}

}  // namespace portmanager

using namespace portmanager;

CPortManager::~CPortManager() {
  {
    std::lock_guard lock(mutex_);
    for (PortTableEntry& entry : table_) {
      if (entry.protocolLibrary) Release(entry);
    }
  }
  // Outside the lock: a callback that freed its port may still call in before it returns.
  portmanager::DeferredReleases().Finish();
}

void CPortManager::SetFolders(const std::string& interfaceFolder, const std::string& protocolFolder) {
  std::lock_guard lock(mutex_);
  interfaceFolder_ = WithFinalSlash(interfaceFolder);
  protocolFolder_ = WithFinalSlash(protocolFolder);
}

std::string CPortManager::InterfacePath(int portType, const std::string& fileName) const {
  const char* subfolder = InterfaceSubfolder(portType);
  if (!subfolder) throw std::invalid_argument("Invalid port type: " + std::to_string(portType));
  return FindLibraryFile(interfaceFolder_ + subfolder + "/", fileName);
}

template <class TResult, class TQuery>
TResult CPortManager::QueryInterface(int portType, const std::string& interfaceLibrary, TResult fallback,
                                     TQuery query) {
  std::lock_guard lock(mutex_);
  // Declared before the handler, so that an exception from the library ends while the
  // library is still loaded.
  std::unique_ptr<CAdapterInfoIntf> info;
  try {
    info = std::make_unique<CAdapterInfoIntf>(InterfacePath(portType, NormaliseLibraryName(interfaceLibrary)));
    TResult result = query(*info);
    ClearFailure();
    return result;
  } catch (...) {
    KeepFailure(portType);
  }
  return fallback;
}

int CPortManager::EnumeratePorts(int portType, const std::string& interfaceLibrary, std::vector<PortInfo>* ports) {
  ports->clear();
  return QueryInterface(portType, interfaceLibrary, kListFailed, [&](CAdapterInfoIntf& info) {
    std::vector<PortInfo> found;
    info.EnumPorts(found);
    ports->insert(ports->end(), found.begin(), found.end());
    return kListDone;
  });
}

int CPortManager::FindPorts(int portType, const std::string& interfaceLibrary, std::vector<FoundPort>* ports) {
  ports->clear();
  return QueryInterface(portType, interfaceLibrary, kListFailed, [&](CAdapterInfoIntf& info) {
    std::vector<FoundPort> found;
    info.FindPorts(found);
    ports->insert(ports->end(), found.begin(), found.end());
    return kListDone;
  });
}

bool CPortManager::IsPortAvailable(int portType, int portNumber, int channel, const std::string& interfaceLibrary) {
  return QueryInterface(portType, interfaceLibrary, false, [&](CAdapterInfoIntf& info) {
    // True only for a port that is there but held by another user.
    return info.IsPortAvailable(portNumber, channel) == -2;
  });
}

IProt* CPortManager::SetupPort(int portType, int portNumber, int channel, const std::string& interfaceLibrary,
                               const std::string& protocolLibrary, int* status) {
  int ignoredStatus = 0;
  if (!status) status = &ignoredStatus;
  std::lock_guard lock(mutex_);
  *status = kSetupFailed;
  std::unique_ptr<IAdapter> adapter;
  try {
    const std::string interfaceName = LowerAscii(NormaliseLibraryName(interfaceLibrary));
    const std::string protocolName = NormaliseLibraryName(protocolLibrary);

    for (const PortTableEntry& entry : table_) {
      if (entry.protocolLibrary && entry.portNumber == portNumber && entry.interfaceLibrary == interfaceName &&
          entry.channel == channel) {
        *status = kSetupDone;
        ClearFailure();
        return entry.protocolLibrary->GetProt();
      }
    }

    const std::string interfacePath = InterfacePath(portType, interfaceName);
    std::function<std::string()> libraryError;
    switch (portType) {
      case eIntfCAN: {
        auto can = std::make_unique<CAdapterCANIntf>(interfacePath, portNumber, channel);
        libraryError = [raw = can.get()] { return raw->LibraryError(); };
        adapter = std::move(can);
        break;
      }
      case eIntfNET: {
        auto net = std::make_unique<CAdapterNETIntf>(interfacePath, portNumber, channel);
        libraryError = [raw = net.get()] { return raw->LibraryError(); };
        adapter = std::move(net);
        break;
      }
      default: {  // COM, USB and V-USB are byte streams
        auto com = std::make_unique<CAdapterCOMIntf>(interfacePath, portNumber, channel);
        libraryError = [raw = com.get()] { return raw->LibraryError(); };
        adapter = std::move(com);
        break;
      }
    }

    const std::string protocolPath =
        FindLibraryFile(protocolFolder_ + ProtocolSubfolder(portType) + "/", protocolName);
    const int handle = static_cast<int>(table_.size()) + 1;
    auto library = std::make_unique<CProtocolLibrary>(protocolPath, handle, adapter.get());
    IProt* prot = library->GetProt();

    PortTableEntry entry;
    entry.handle = handle;
    entry.interfaceLibrary = interfaceName;
    entry.portNumber = portNumber;
    entry.channel = channel;
    entry.protocolLibrary = std::move(library);
    entry.adapter = std::move(adapter);
    entry.libraryError = std::move(libraryError);
    {
      std::unique_lock tableLock(tableMutex_);
      table_.push_back(std::move(entry));
    }
    *status = kSetupDone;
    ClearFailure();
    return prot;
  } catch (...) {
    KeepFailure(portType);
  }
  return nullptr;  // an adapter already made is destroyed here, and its library unloaded
}

void CPortManager::FreePort(IProt* prot) {
  std::lock_guard lock(mutex_);
  for (PortTableEntry& entry : table_) {
    if (entry.protocolLibrary && entry.protocolLibrary->GetProt() == prot) {
      Release(entry);
      return;
    }
  }
}

void CPortManager::Release(PortTableEntry& entry) {
  std::unique_ptr<CProtocolLibrary> library;
  std::unique_ptr<IAdapter> adapter;
  {
    // Out of the table first, so that no lookup hands out an object being destroyed.
    std::unique_lock tableLock(tableMutex_);
    library = std::move(entry.protocolLibrary);
    adapter = std::move(entry.adapter);
    entry.libraryError = nullptr;
  }
  if (library && library->RunsListenerOnThisThread()) {
    portmanager::DeferredReleases().Add([library = std::move(library), adapter = std::move(adapter)]() mutable {
      Destroy(std::move(library), std::move(adapter));
    });
    return;
  }
  Destroy(std::move(library), std::move(adapter));
}

void CPortManager::Destroy(std::unique_ptr<CProtocolLibrary> library, std::unique_ptr<IAdapter> adapter) {
  // The adapter's threads call straight into the protocol library: stop them and forget the
  // callbacks before that library is unloaded.
  if (adapter) {
    adapter->Close();
    adapter->SetDataCallback(nullptr);
    if (auto* can = dynamic_cast<IAdapterCAN*>(adapter.get())) can->SetTraceDataCallback(nullptr);
    if (auto* com = dynamic_cast<IAdapterCOM*>(adapter.get())) com->SetHotPlugCallback(nullptr);
  }
  library.reset();  // the protocol object and its threads end before the adapter they use
  adapter.reset();
}

IProt* CPortManager::GetProtByHandle(int handle) const {
  std::shared_lock tableLock(tableMutex_);
  for (const PortTableEntry& entry : table_) {
    if (entry.handle == handle && entry.protocolLibrary) return entry.protocolLibrary->GetProt();
  }
  return nullptr;
}

std::string CPortManager::GetLastError() {
  std::lock_guard lock(mutex_);
  return lastError_;
}

SPortFailure CPortManager::GetLastFailure() {
  std::lock_guard lock(mutex_);
  return lastFailure_;
}

void CPortManager::KeepFailure(int portType) {
  lastFailure_ = SPortFailure{ePortFailure::Other, portType, {}, {}};
  try {
    throw;
  } catch (const ELibraryFailure& e) {
    lastError_ = e.what();
    lastFailure_.Kind = e.Kind;
    lastFailure_.LibraryFile = std::filesystem::path(e.LibraryPath).filename().string();
    lastFailure_.Reason = e.Reason;
  } catch (const std::exception& e) {
    lastError_ = e.what();
  } catch (...) {
    lastError_ = "unknown exception";
  }
}

void CPortManager::ClearFailure() {
  lastError_.clear();
  lastFailure_ = {};
}

std::string CPortManager::GetPortError(IProt* prot) {
  std::lock_guard lock(mutex_);
  for (const PortTableEntry& entry : table_) {
    if (entry.protocolLibrary && entry.protocolLibrary->GetProt() == prot)
      return entry.libraryError ? entry.libraryError() : std::string();
  }
  return {};
}
