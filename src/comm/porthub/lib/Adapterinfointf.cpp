#include "Adapterinfointf.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "IntfBinding.h"

namespace {
// A 256-byte text field up to its NUL; a library that wrote no NUL is cut at the field's end.
std::string FieldText(const char* field) { return std::string(field, strnlen(field, 256)); }
}  // namespace

using portmanager::BindExport;

CAdapterInfoIntf::CAdapterInfoIntf(const std::string& libraryPath)
    : libraryPath_(libraryPath), module_(portmanager::LoadInterfaceLibrary(libraryPath)) {
  bool complete = true;
  BindExport(module_, "ksIntfEnumPorts", enumPorts_, complete);
  BindExport(module_, "ksIntfFindPorts", findPorts_, complete);
  BindExport(module_, "ksIntfIsPortAvailable", isPortAvailable_, complete);
  if (!complete) portmanager::ThrowInterfaceInitError(libraryPath);
  getLastError_ = reinterpret_cast<decltype(getLastError_)>(module_.TrySymbol("ksIntfGetLastError"));
}

int CAdapterInfoIntf::CheckedCount(int count) const {
  // A count below 0 is a listing that failed, not an empty list: the user hears the library's reason.
  if (count >= 0) return count;
  const std::string why = portmanager::ReadLibraryError(getLastError_);
  throw portmanager::ELibraryFailure(portmanager::ePortFailure::PortListing, libraryPath_,
                                     "The ports of " + libraryPath_ + " cannot be listed" +
                                         (why.empty() ? "" : ": " + why),
                                     why);
}

void CAdapterInfoIntf::EnumPorts(std::vector<PortInfo>& ports) {
  ports.clear();
  PortInfoRecord records[kMaxRecords];
  // The library reports every port it has but writes no more than the room it was given.
  const int count = CheckedCount(enumPorts_(records, kMaxRecords));
  const int written = std::min(count, kMaxRecords);
  for (int i = 0; i < written; ++i) {
    ports.push_back({records[i].portNumber, records[i].channel, FieldText(records[i].text)});
  }
}

void CAdapterInfoIntf::FindPorts(std::vector<FoundPort>& found) {
  found.clear();
  FoundPortRecord records[kMaxRecords];
  const int count = CheckedCount(findPorts_(records, kMaxRecords));
  const int written = std::min(count, kMaxRecords);
  for (int i = 0; i < written; ++i) found.push_back({FieldText(records[i].first), FieldText(records[i].second)});
}

int CAdapterInfoIntf::IsPortAvailable(int portNumber, int channel) { return isPortAvailable_(portNumber, channel); }
