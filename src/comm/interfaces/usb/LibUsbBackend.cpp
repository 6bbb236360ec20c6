// The USB backend over libusb-1.0: one context and one event thread per process.
#include <libusb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "StringTable.h"
#include "UsbBackend.h"
#include "UsbInStream.h"

namespace {

// This is a bInterfaceNumber, not an index: it is what gets claimed and released, and FindPipes
// looks for an interface with this number.
constexpr int kInterface = 1;
constexpr int kTransferSize = 64;
// Eight transfers of 64 bytes are queued together, so up to 512 bytes can arrive while a
// completion is still being handled.
constexpr int kTransfers = 8;

constexpr int kTextNoAccess = 15931;

std::string UsbError(int code) { return libusb_strerror(code); }

// Without access the user needs the udev rule of the installation; other reasons as libusb gives them.
std::string DeviceError(const std::string& serialNumber, const std::string& what, int code) {
  if (code == LIBUSB_ERROR_ACCESS) return platform::LoadString(kTextNoAccess, {serialNumber});
  return "The VX5 USB device " + serialNumber + " " + what + ": " + UsbError(code);
}

// Owns a device list.
class CDeviceList {
 public:
  // On failure the count is a negative libusb error and devices_ stays null, so loops up to
  // Count() run zero times and the destructor frees nothing.
  explicit CDeviceList(libusb_context* context) { count_ = libusb_get_device_list(context, &devices_); }
  ~CDeviceList() {
    // The 1 also drops the list's reference on each device. An opened handle holds its own
    // reference, so it outlives the list it was found in.
    if (devices_) libusb_free_device_list(devices_, 1);
  }
  CDeviceList(const CDeviceList&) = delete;
  CDeviceList& operator=(const CDeviceList&) = delete;
  ssize_t Count() const { return count_; }
  libusb_device* operator[](ssize_t i) const { return devices_[i]; }

 private:
  libusb_device** devices_ = nullptr;
  ssize_t count_ = 0;
};

// The descriptor is read without opening the device, so the ids match even where the user has no
// access to it.
bool HasIds(libusb_device* device, uint16_t vid, uint16_t pid) {
  libusb_device_descriptor descriptor{};
  return libusb_get_device_descriptor(device, &descriptor) == 0 && descriptor.idVendor == vid &&
         descriptor.idProduct == pid;
}

// The serial-number string of an opened device; "" when it has none or it cannot be read.
std::string SerialNumber(libusb_device_handle* handle) {
  libusb_device_descriptor descriptor{};
  if (libusb_get_device_descriptor(libusb_get_device(handle), &descriptor) != 0 || descriptor.iSerialNumber == 0)
    return {};
  unsigned char text[256] = {};
  // A negative result is a libusb error and gives the same empty string as a device whose serial
  // index is 0.
  const int n = libusb_get_string_descriptor_ascii(handle, descriptor.iSerialNumber, text, sizeof text - 1);
  return n > 0 ? std::string(reinterpret_cast<const char*>(text), size_t(n)) : std::string();
}

class CLibUsbBackend;

// Decides whether a transfer goes on: the stream resubmits after Completed, TimedOut and Overflow,
// and after Stall once the halt is cleared. The default covers a general error and a device that
// is gone. Such a transfer is not resubmitted, and when the last one running ends this way the
// receiver gets kStreamEnded.
eInTransfer Kind(libusb_transfer_status status) {
  switch (status) {
    case LIBUSB_TRANSFER_COMPLETED:
      return eInTransfer::Completed;
    case LIBUSB_TRANSFER_TIMED_OUT:
      return eInTransfer::TimedOut;
    case LIBUSB_TRANSFER_OVERFLOW:
      return eInTransfer::Overflow;
    case LIBUSB_TRANSFER_STALL:
      return eInTransfer::Stall;
    case LIBUSB_TRANSFER_CANCELLED:
      return eInTransfer::Cancelled;
    default:
      return eInTransfer::Failed;
  }
}

// Owns the opened handle, the claimed interface, the transfers and their buffers. Completions
// arrive on the backend's event thread and pass through stream_ to the receive function, while
// Write runs on the caller's thread. The transfers point back to this object, so it must stay at
// one address.
class CLibUsbLink : public IUsbDeviceLink {
 public:
  CLibUsbLink(libusb_device_handle* handle, uint8_t inPipe, uint8_t outPipe, IUsbBackend::ReceiveFn onReceive)
      : handle_(handle),
        inPipe_(inPipe),
        outPipe_(outPipe),
        // The halt is cleared on the event thread: on Linux libusb_clear_halt is one ioctl and
        // needs no event handling of its own.
        stream_({[](void* transfer) { return libusb_submit_transfer(static_cast<libusb_transfer*>(transfer)) == 0; },
                 [this] { return libusb_clear_halt(handle_, inPipe_) == 0; }, std::move(onReceive)}) {}

  ~CLibUsbLink() override {
    // Cancelling is asynchronous: libusb still completes each transfer on the event thread, and
    // Stop waits for that. Freeing a transfer or closing the handle earlier would pull them from
    // under a running completion. The event thread must therefore still run here, and the link
    // must not be destroyed from a completion, which would wait for itself.
    stream_.Stop([this] {
      for (libusb_transfer* transfer : transfers_) libusb_cancel_transfer(transfer);
    });
    for (libusb_transfer* transfer : transfers_) libusb_free_transfer(transfer);
    libusb_release_interface(handle_, kInterface);
    libusb_close(handle_);
  }

  bool Start() {
    for (int i = 0; i < kTransfers; ++i) {
      libusb_transfer* transfer = libusb_alloc_transfer(0);
      if (!transfer) return false;
      // Stored before anything is submitted, so the destructor frees what was allocated even if a
      // later allocation fails. If the fourth fails, three are freed and Stop returns at once
      // because none is in flight.
      transfers_.push_back(transfer);
      // Each transfer has its own buffer, as several are pending at once. The final 0 means no
      // timeout: a silent device leaves the transfers waiting.
      libusb_fill_bulk_transfer(transfer, handle_, inPipe_, buffers_[size_t(i)], kTransferSize, &CLibUsbLink::Done,
                                this, 0);
    }
    return stream_.Start(std::vector<void*>(transfers_.begin(), transfers_.end()));
  }

  int Write(const uint8_t* data, int length, unsigned limitMs) override {
    int done = 0;
    const int result = libusb_bulk_transfer(handle_, outPipe_, const_cast<uint8_t*>(data), length, &done, limitMs);
    // A short write counts as failure: if 64 of 100 bytes went out before the limit, the result is
    // -1 although the device has received those 64.
    return result == 0 && done == length ? 0 : -1;
  }

 private:
  static void LIBUSB_CALL Done(libusb_transfer* transfer) {
    // The raw status travels along with the kind because the stream reports a failure as its
    // negative: an overflow, status 6, reaches the receiver as -6 without bytes.
    static_cast<CLibUsbLink*>(transfer->user_data)
        ->stream_.Completed(transfer, Kind(transfer->status), int(transfer->status), transfer->buffer,
                            transfer->actual_length);
  }

  libusb_device_handle* const handle_;
  const uint8_t inPipe_;
  const uint8_t outPipe_;
  std::vector<libusb_transfer*> transfers_;
  uint8_t buffers_[kTransfers][kTransferSize] = {};
  CUsbInStream stream_;
};

// One libusb context serves listing, opening and the plug watch. The event thread starts with the
// first opened link or the watch, and delivers both transfer completions and plug notices. Links
// must be destroyed before the backend, since their destructors wait for completions that only
// this thread delivers.
class CLibUsbBackend : public IUsbBackend {
 public:
  CLibUsbBackend() {
    const int result = libusb_init(&context_);
    if (result != 0) {
      // The null context marks USB as unusable: List and OpenDevice then return initError_, and
      // WatchChanges returns false.
      context_ = nullptr;
      initError_ = "Error initializing wrapper library: " + UsbError(result);
    }
  }

  ~CLibUsbBackend() override {
    StopWatching();
    stop_ = true;
    // The thread uses context_, so it has to end before libusb_exit. It sees stop_ after its
    // current wait, which lasts about 100 ms at most.
    if (events_.joinable()) events_.join();
    if (context_) libusb_exit(context_);
  }

  bool List(uint16_t vid, uint16_t pid, std::vector<SUsbDevice>& devices, std::string& error) override {
    if (!context_) {
      error = initError_;
      return false;
    }
    CDeviceList list(context_);
    if (list.Count() < 0) {
      error = "Listing the USB devices failed: " + UsbError(int(list.Count()));
      return false;
    }
    for (ssize_t i = 0; i < list.Count(); ++i) {
      if (!HasIds(list[i], vid, pid)) continue;
      libusb_device_handle* handle = nullptr;
      SUsbDevice device;
      // Without access (no udev rule) the serial number cannot be read: listed without it.
      if (libusb_open(list[i], &handle) == 0) {
        device.serialNumber = SerialNumber(handle);
        libusb_close(handle);
      }
      devices.push_back(device);
    }
    return true;
  }

  std::unique_ptr<IUsbDeviceLink> Open(uint16_t vid, uint16_t pid, const std::string& serialNumber,
                                       ReceiveFn onReceive, int& result, std::string& error) override {
    result = -1;
    libusb_device_handle* handle = OpenDevice(vid, pid, serialNumber, error);
    if (!handle) return nullptr;
    // libusb detaches a kernel driver when the interface is claimed and attaches it again on
    // release. The result is ignored: where this is not supported, the claim itself decides.
    libusb_set_auto_detach_kernel_driver(handle, 1);
    const int claimed = libusb_claim_interface(handle, kInterface);
    if (claimed != 0) {
      libusb_close(handle);
      result = claimed == LIBUSB_ERROR_BUSY ? -2 : -1;
      error = DeviceError(serialNumber, "cannot be used", claimed);
      return nullptr;
    }
    // Address 0 belongs to the control endpoint and is never a bulk pipe, so it can stand for "not
    // found".
    uint8_t inPipe = 0;
    uint8_t outPipe = 0;
    FindPipes(handle, inPipe, outPipe);
    if (inPipe == 0 || outPipe == 0) {
      libusb_release_interface(handle, kInterface);
      libusb_close(handle);
      error = "The VX5 USB device " + serialNumber + " has no bulk pipes";
      return nullptr;
    }
    // Must precede link->Start(): if only some submits succeed, the link's destructor waits for
    // their cancelled completions, which need a running event thread.
    StartEvents();
    // From here the link owns the handle. A failed Start needs no cleanup, as destroying the link
    // releases the interface and closes the handle; result is still -1.
    auto link = std::make_unique<CLibUsbLink>(handle, inPipe, outPipe, std::move(onReceive));
    if (!link->Start()) {
      error = "The VX5 USB device " + serialNumber + " does not receive";
      return nullptr;
    }
    result = 0;
    return link;
  }

  // Claims the interface for a moment, because opening alone succeeds even when another program
  // holds it. The error text is dropped, so a missing device and one without access both give -1.
  int Probe(uint16_t vid, uint16_t pid, const std::string& serialNumber) override {
    std::string error;
    libusb_device_handle* handle = OpenDevice(vid, pid, serialNumber, error);
    if (!handle) return -1;
    libusb_set_auto_detach_kernel_driver(handle, 1);
    const int claimed = libusb_claim_interface(handle, kInterface);
    if (claimed == 0) libusb_release_interface(handle, kInterface);
    libusb_close(handle);
    return claimed == 0 ? 0 : (claimed == LIBUSB_ERROR_BUSY ? -2 : -1);
  }

  bool WatchChanges(uint16_t vid, uint16_t pid, std::function<void()> changed) override {
    if (!context_ || !libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) return false;
    std::lock_guard lock(watchMutex_);
    // A second call keeps the first callback and ignores the new one until StopWatching.
    if (watching_) return true;
    changed_ = std::move(changed);
    // Without the enumerate flag, devices already plugged in are not announced, so the caller has
    // to list them itself.
    const int result = libusb_hotplug_register_callback(
        context_, libusb_hotplug_event(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
        libusb_hotplug_flag(0), vid, pid, LIBUSB_HOTPLUG_MATCH_ANY, &CLibUsbBackend::OnHotPlug, this, &hotPlug_);
    if (result != 0) return false;
    watching_ = true;
    StartEvents();
    return true;
  }

  void StopWatching() override {
    std::lock_guard lock(watchMutex_);
    if (!watching_) return;
    libusb_hotplug_deregister_callback(context_, hotPlug_);
    watching_ = false;
  }

 private:
  static int LIBUSB_CALL OnHotPlug(libusb_context*, libusb_device*, libusb_hotplug_event, void* self) {
    // Only a notice: the watch lists the devices on its own thread.
    auto* backend = static_cast<CLibUsbBackend*>(self);
    if (backend->changed_) backend->changed_();
    // A nonzero value would make libusb remove the callback after this event.
    return 0;
  }

  // Serial numbers can only be read from an open device, so each device with the ids is opened in
  // turn and closed again unless its string is equal. The caller owns the returned handle.
  libusb_device_handle* OpenDevice(uint16_t vid, uint16_t pid, const std::string& serialNumber, std::string& error) {
    if (!context_) {
      error = initError_;
      return nullptr;
    }
    CDeviceList list(context_);
    int lastError = LIBUSB_ERROR_NOT_FOUND;
    for (ssize_t i = 0; i < list.Count(); ++i) {
      if (!HasIds(list[i], vid, pid)) continue;
      libusb_device_handle* handle = nullptr;
      lastError = libusb_open(list[i], &handle);
      if (lastError != 0) continue;
      if (SerialNumber(handle) == serialNumber) return handle;
      libusb_close(handle);
    }
    error = DeviceError(serialNumber, "cannot be opened", lastError);
    return nullptr;
  }

  // Takes the bulk endpoints from the first alternate setting of kInterface in the active
  // configuration. A pipe that is not found leaves its argument unchanged. With several in one
  // direction, the last wins.
  static void FindPipes(libusb_device_handle* handle, uint8_t& inPipe, uint8_t& outPipe) {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(libusb_get_device(handle), &config) != 0) return;
    for (int i = 0; i < config->bNumInterfaces; ++i) {
      const libusb_interface& interface = config->interface[i];
      if (interface.num_altsetting < 1 || interface.altsetting[0].bInterfaceNumber != kInterface) continue;
      const libusb_interface_descriptor& setting = interface.altsetting[0];
      for (int e = 0; e < setting.bNumEndpoints; ++e) {
        const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
        if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK) continue;
        // The top bit of the address gives the direction: 0x81 is an IN pipe, 0x01 an OUT pipe.
        if (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) {
          inPipe = endpoint.bEndpointAddress;
        } else {
          outPipe = endpoint.bEndpointAddress;
        }
      }
    }
    libusb_free_config_descriptor(config);
  }

  // Open and WatchChanges may call this from different threads; the lock and the joinable test
  // keep it to one event thread, which runs until the destructor.
  void StartEvents() {
    std::lock_guard lock(eventsMutex_);
    if (events_.joinable()) return;
    events_ = std::thread([this] {
      while (!stop_) {
        timeval limit{0, 100000};
        libusb_handle_events_timeout_completed(context_, &limit, nullptr);
      }
    });
  }

  libusb_context* context_ = nullptr;
  std::string initError_;
  std::mutex eventsMutex_;
  std::thread events_;  // guarded by eventsMutex_ until it runs
  std::atomic<bool> stop_{false};
  std::mutex watchMutex_;
  bool watching_ = false;                          // guarded by watchMutex_
  libusb_hotplug_callback_handle hotPlug_ = 0;     // guarded by watchMutex_
  std::function<void()> changed_;                  // set before the callback is registered
};

}  // namespace

// Each call makes a backend with its own context and event thread, so one result has to be shared
// by all users.
std::shared_ptr<IUsbBackend> CreateLibUsbBackend() { return std::make_shared<CLibUsbBackend>(); }
