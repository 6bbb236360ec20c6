#include "Adaptervx5usb.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "Registry.h"
#include "StringTable.h"

namespace {

constexpr const char* kSettingsKey = "\\Software\\Tervani\\Kinetra Studio\\7.0\\VX5Usb";
constexpr uint16_t kDefaultProductId = 0x0030;
#ifndef KS_USB_VENDOR_ID
#define KS_USB_VENDOR_ID 0
#endif
constexpr uint16_t kDefaultVendorId = KS_USB_VENDOR_ID;
constexpr size_t kSerialDigits = 8;
constexpr int kTextVendorIdNotSet = 15930;
constexpr const char* kPortPrefix = "TERVANI VX5 S/N";
// Without a native notice the watch lists the devices this often; with one, now and then to
// catch a notice that was missed.
constexpr auto kNativeRecheck = std::chrono::seconds(5);

// A number as text (decimal or 0x hex) or a double word; the default for anything else.
uint16_t ReadId(platform::eRootKey root, const char* name, uint16_t fallback) {
  try {
    platform::CRegistry reg(root);
    if (!reg.OpenKeyReadOnly(kSettingsKey) || !reg.ValueExists(name)) return fallback;
    int64_t value = -1;
    if (reg.GetDataType(name) == platform::rdInteger) {
      value = reg.ReadInteger(name);
    } else {
      const std::string text = reg.ReadString(name);
      size_t used = 0;
      value = std::stoll(text, &used, 0);
      if (used != text.size()) value = -1;
    }
    return value >= 0 && value <= 0xFFFF ? uint16_t(value) : fallback;
  } catch (...) {
    return fallback;
  }
}

}  // namespace

SUsbIds ReadUsbIdSettings() {
  SUsbIds ids;
  ids.vid = ReadId(platform::eRootKey::CurrentUser, "VendorId",
                   ReadId(platform::eRootKey::LocalMachine, "VendorId", kDefaultVendorId));
  ids.pid = ReadId(platform::eRootKey::CurrentUser, "ProductId",
                   ReadId(platform::eRootKey::LocalMachine, "ProductId", kDefaultProductId));
  return ids;
}

// ---- service ----

CUsbService::CUsbService(std::shared_ptr<IUsbBackend> backend, SUsbIds ids, std::chrono::milliseconds pollPeriod)
    : backend_(std::move(backend)), ids_(ids), pollPeriod_(pollPeriod) {}

CUsbService::~CUsbService() {
  {
    std::lock_guard lock(watchMutex_);
    stop_ = true;
  }
  watchSignal_.notify_all();
  if (watchThread_.joinable()) watchThread_.join();
  backend_->StopWatching();
}

bool CUsbService::Devices(std::vector<std::pair<uint32_t, std::string>>& devices, std::string& error) {
  devices.clear();
  if (ids_.vid == 0) {
    error = platform::LoadString(kTextVendorIdNotSet, {kSettingsKey + 1});
    return false;
  }
  std::vector<SUsbDevice> listed;
  if (!backend_->List(ids_.vid, ids_.pid, listed, error)) return false;
  for (const SUsbDevice& device : listed) {
    uint32_t value = 0;
    // A device without a serial value cannot be told apart from others: it is passed over.
    if (CAdapterVX5Usb::SerialValue(device.serialNumber, value)) devices.emplace_back(value, device.serialNumber);
  }
  return true;
}

void CUsbService::Register(CAdapterVX5Usb* adapter) {
  std::lock_guard lock(adaptersMutex_);
  adapters_.push_back(adapter);
  if (!watching_) StartWatch();
}

void CUsbService::Unregister(CAdapterVX5Usb* adapter) {
  std::lock_guard lock(adaptersMutex_);
  const auto it = std::find(adapters_.begin(), adapters_.end(), adapter);
  if (it != adapters_.end()) adapters_.erase(it);
}

void CUsbService::StartWatch() {
  watching_ = true;
  // What is there now is no news: only later changes are reported.
  std::vector<std::pair<uint32_t, std::string>> devices;
  std::string error;
  if (Devices(devices, error)) {
    for (const auto& device : devices) present_.insert(device.first);
  }
  const bool native = backend_->WatchChanges(ids_.vid, ids_.pid, [this] {
    {
      std::lock_guard lock(watchMutex_);
      changed_ = true;
    }
    watchSignal_.notify_all();
  });
  {
    std::lock_guard lock(watchMutex_);
    native_ = native;
  }
  watchThread_ = std::thread([this] { WatchLoop(); });
}

void CUsbService::WatchLoop() {
  std::unique_lock lock(watchMutex_);
  for (;;) {
    const auto period = native_ ? std::chrono::duration_cast<std::chrono::milliseconds>(kNativeRecheck) : pollPeriod_;
    watchSignal_.wait_for(lock, period, [this] { return stop_ || changed_ || streamEnded_; });
    if (stop_) return;
    changed_ = false;
    const bool ended = std::exchange(streamEnded_, false);
    lock.unlock();
    Rescan();
    if (ended) DeliverEndedStreams();
    lock.lock();
  }
}

void CUsbService::Rescan() {
  std::vector<std::pair<uint32_t, std::string>> devices;
  std::string error;
  // A listing that fails tells nothing about the devices: no event from it.
  if (!Devices(devices, error)) return;
  std::set<uint32_t> now;
  for (const auto& device : devices) now.insert(device.first);

  std::lock_guard lock(adaptersMutex_);
  std::vector<std::pair<bool, uint32_t>> events;
  for (const uint32_t value : now) {
    if (present_.count(value) == 0) events.emplace_back(true, value);
  }
  for (const uint32_t value : present_) {
    if (now.count(value) == 0) events.emplace_back(false, value);
  }
  present_ = std::move(now);
  for (const auto& [arrived, value] : events) {
    for (CAdapterVX5Usb* adapter : adapters_) {
      if (!adapter->Matches(value)) continue;
      // An unplug also ends the stream: one removal says both.
      if (!arrived) adapter->DropStreamEnded(value);
      adapter->HotPlug(arrived, value);
    }
  }
}

void CUsbService::StreamEnded() {
  {
    std::lock_guard lock(watchMutex_);
    streamEnded_ = true;
  }
  watchSignal_.notify_all();
}

void CUsbService::DeliverEndedStreams() {
  std::lock_guard lock(adaptersMutex_);
  for (CAdapterVX5Usb* adapter : adapters_) {
    uint32_t value = 0;
    if (adapter->TakeStreamEnded(value)) adapter->HotPlug(false, value);
  }
}

std::shared_ptr<CUsbService> DefaultUsbService() {
  // Adapters hold the service too, so it outlives the last of them also at unload.
  static std::mutex mutex;
  static std::shared_ptr<CUsbService> service;
  std::lock_guard lock(mutex);
  if (!service) service = std::make_shared<CUsbService>(CreateLibUsbBackend(), ReadUsbIdSettings());
  return service;
}

// ---- adapter ----

CAdapterVX5Usb::CAdapterVX5Usb(std::shared_ptr<CUsbService> service)
    : CAdapterUSB(0, 0), service_(std::move(service)), registered_(false) {}

CAdapterVX5Usb::CAdapterVX5Usb(std::shared_ptr<CUsbService> service, int32_t portNumber, int32_t secondValue,
                               ErrorSink errorSink)
    : CAdapterUSB(portNumber, 0), service_(std::move(service)), registered_(true), errorSink_(errorSink) {
  service_->Register(this);
}

CAdapterVX5Usb::~CAdapterVX5Usb() {
  if (registered_) service_->Unregister(this);
  Close();
}

bool CAdapterVX5Usb::SerialValue(const std::string& serialNumber, uint32_t& value) {
  if (serialNumber.size() < kSerialDigits) return false;
  const std::string tail = serialNumber.substr(serialNumber.size() - kSerialDigits);
  if (!std::isxdigit(static_cast<unsigned char>(tail[0]))) return false;
  uint32_t result = 0;
  for (const char c : tail) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) break;
    result = result * 16 + uint32_t(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
  }
  value = result;
  return true;
}

void CAdapterVX5Usb::SetLastError(const std::string& text) {
  {
    std::lock_guard lock(errorMutex_);
    lastError_ = text;
  }
  if (errorSink_ && !text.empty()) errorSink_(text);
}

std::string CAdapterVX5Usb::LastError() const {
  std::lock_guard lock(errorMutex_);
  return lastError_;
}

int CAdapterVX5Usb::Open() {
  std::lock_guard lock(linkMutex_);
  if (link_) return 0;
  std::vector<std::pair<uint32_t, std::string>> devices;
  std::string error;
  if (!service_->Devices(devices, error)) {
    SetLastError(error);
    return -1;
  }
  const auto device = std::find_if(devices.begin(), devices.end(), [this](const auto& d) { return Matches(d.first); });
  if (device == devices.end()) {
    SetLastError("No VX5 USB device with port number " + std::to_string(portNumber_));
    return -1;
  }
  int result = -1;
  const SUsbIds ids = service_->Ids();
  // Before the stream starts: it may end at once.
  openedValue_ = device->first;
  streamEnded_ = false;
  link_ = service_->Backend().Open(
      ids.vid, ids.pid, device->second,
      [this](int status, const uint8_t* data, int length) { TakeTransfer(status, data, length); }, result, error);
  if (!link_ || result != 0) {
    link_.reset();
    SetLastError(error);
    return result == -2 ? -2 : -1;
  }
  // Bytes left unread before a Close are still there after the next Open.
  SetLastError("");
  return 0;
}

void CAdapterVX5Usb::Close() {
  std::unique_ptr<IUsbDeviceLink> link;
  {
    std::lock_guard lock(linkMutex_);
    link = std::move(link_);
  }
  // Outside the lock: ending the stream waits for a completion that may be in TakeTransfer.
  link.reset();
}

void CAdapterVX5Usb::TakeTransfer(int status, const uint8_t* data, int length) {
  if (status == IUsbBackend::kStreamEnded) {
    // The port would stay open with nothing ever received: it goes offline, saying why.
    SetLastError("USB " + std::to_string(portNumber_) + ": the device stopped sending, the port goes offline");
    streamEnded_ = true;
    service_->StreamEnded();
    return;
  }
  if (status != 0 || length < 0 || (data == nullptr && length > 0)) {
    refused_.fetch_add(1);
    return;
  }
  const uint32_t dropped = ring_.Push(data, size_t(length));
  if (dropped != 0 && errorSink_) {
    errorSink_("USB " + std::to_string(portNumber_) + ": " + std::to_string(dropped) +
               " received bytes dropped, the receive buffer was full");
  }
  if (const DataCallback callback = dataCallback_) callback(portNumber_, secondValue_);
}

void CAdapterVX5Usb::HotPlug(bool arrived, uint32_t serialValue) {
  DeliverHotPlug(arrived, serialValue);
}

bool CAdapterVX5Usb::TakeStreamEnded(uint32_t& serialValue) {
  if (!streamEnded_.exchange(false)) return false;
  serialValue = openedValue_;
  return true;
}

void CAdapterVX5Usb::DropStreamEnded(uint32_t serialValue) {
  if (openedValue_ == serialValue) streamEnded_ = false;
}

int CAdapterVX5Usb::SetBaudrate(int baud) { return 0; }

int CAdapterVX5Usb::GetBaudrate() { return 0; }

int CAdapterVX5Usb::SendData(const uint8_t* data, int length) {
  if (length < 0 || (data == nullptr && length > 0)) return -1;
  std::lock_guard lock(linkMutex_);
  if (!link_) return -1;
  return link_->Write(data, length, kSendLimitMs) == 0 ? 0 : -1;
}

int CAdapterVX5Usb::ReadReceivedData(int maxCount, uint8_t* buffer) { return ring_.Read(maxCount, buffer); }

int CAdapterVX5Usb::GetBufCount(int which) { return which != 0 ? 0 : ring_.Count(); }

void CAdapterVX5Usb::SetXonXoff(bool on) {}

void CAdapterVX5Usb::EnumPorts(std::vector<PortInfo>& ports) {
  std::vector<std::pair<uint32_t, std::string>> devices;
  std::string error;
  // A list that cannot be made (no vendor id set, USB not usable) is no empty list: the reason
  // goes to the caller at every attempt.
  if (!service_->Devices(devices, error)) throw std::runtime_error(error);
  for (const auto& [value, serialNumber] : devices) {
    ports.push_back({int32_t(value), 0, std::string(kPortPrefix) + serialNumber});
  }
}

int CAdapterVX5Usb::IsPortAvailable(int portNumber, int channel) {
  // The port asked about, not the adapter's own (a temporary adapter has none).
  std::vector<std::pair<uint32_t, std::string>> devices;
  std::string error;
  if (!service_->Devices(devices, error)) {
    SetLastError(error);
    return -1;
  }
  for (const auto& [value, serialNumber] : devices) {
    if (portNumber == 0 || value == uint32_t(portNumber)) {
      const SUsbIds ids = service_->Ids();
      return service_->Backend().Probe(ids.vid, ids.pid, serialNumber);
    }
  }
  return -1;
}
