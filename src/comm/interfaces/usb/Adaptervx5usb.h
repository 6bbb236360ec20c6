#pragma once
// Adapter of the VX5Usb library: one USB device of the controller family as a byte stream.
// The port number is the device's serial value (the last eight characters of its serial-number
// string, read as hexadecimal); 0 takes the first device of the family. The bulk IN stream
// fills a ring that the protocol library empties; bytes that find the ring full and failed
// transfers are counted, never written over unread bytes. Plug events come from one
// process-wide watch and reach each matching adapter once per event.

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ByteReceiveRing.h"
#include "Adapterusb.h"
#include "UsbBackend.h"

// The family's USB identity: settings "VendorId" and "ProductId" of the key
// "Software\Tervani\Kinetra Studio\7.0\VX5Usb", the user's over the machine's.
struct SUsbIds {
  uint16_t vid = 0;
  uint16_t pid = 0;
};
SUsbIds ReadUsbIdSettings();

class CAdapterVX5Usb;

// The backend, the ids and the plug watch shared by the adapters of one process.
class CUsbService {
 public:
  CUsbService(std::shared_ptr<IUsbBackend> backend, SUsbIds ids,
              std::chrono::milliseconds pollPeriod = std::chrono::milliseconds(1000));
  ~CUsbService();
  CUsbService(const CUsbService&) = delete;
  CUsbService& operator=(const CUsbService&) = delete;

  IUsbBackend& Backend() { return *backend_; }
  SUsbIds Ids() const { return ids_; }

  // The family's devices that have a serial value: (serial value, serial-number string) in
  // list order. False with a text when USB cannot be used.
  bool Devices(std::vector<std::pair<uint32_t, std::string>>& devices, std::string& error);

  // Adapters with a port number receive plug events while registered; the first starts the watch.
  void Register(CAdapterVX5Usb* adapter);
  void Unregister(CAdapterVX5Usb* adapter);

  // Lists the devices and reports what came and went since the last look.
  void Rescan();
  // An adapter's stream has stopped for good: the watch takes the port offline as for an
  // unplug, from its own thread (the stream's thread cannot close the port it runs for).
  void StreamEnded();
  // Delivers the removal to each adapter whose stream has ended.
  void DeliverEndedStreams();

 private:
  void StartWatch();  // under adaptersMutex_
  void WatchLoop();

  const std::shared_ptr<IUsbBackend> backend_;
  const SUsbIds ids_;
  const std::chrono::milliseconds pollPeriod_;

  // Serialises the registry, the present set and the delivery of plug events, so that no
  // event reaches an adapter that has left the registry.
  std::mutex adaptersMutex_;
  std::vector<CAdapterVX5Usb*> adapters_;  // guarded by adaptersMutex_
  std::set<uint32_t> present_;             // guarded by adaptersMutex_
  bool watching_ = false;                  // guarded by adaptersMutex_

  std::mutex watchMutex_;
  std::condition_variable watchSignal_;
  bool changed_ = false;      // guarded by watchMutex_
  bool streamEnded_ = false;  // guarded by watchMutex_
  bool stop_ = false;         // guarded by watchMutex_
  bool native_ = false;   // guarded by watchMutex_: the backend reports changes itself
  std::thread watchThread_;
};

// The service of the process over libusb, made on first use.
std::shared_ptr<CUsbService> DefaultUsbService();

class CAdapterVX5Usb : public CAdapterUSB {
 public:
  static constexpr int kRingSize = 2048;  // holds kRingSize - 1 unread bytes
  static constexpr unsigned kSendLimitMs = 100;
  using ErrorSink = void (*)(const std::string& text);

  explicit CAdapterVX5Usb(std::shared_ptr<CUsbService> service);  // lists and tests only
  CAdapterVX5Usb(std::shared_ptr<CUsbService> service, int32_t portNumber, int32_t secondValue,
                 ErrorSink errorSink = nullptr);
  ~CAdapterVX5Usb() override;
  CAdapterVX5Usb(const CAdapterVX5Usb&) = delete;
  CAdapterVX5Usb& operator=(const CAdapterVX5Usb&) = delete;

  int Open() override;
  void Close() override;
  int SetBaudrate(int baud) override;
  int GetBaudrate() override;
  int SendData(const uint8_t* data, int length) override;
  int ReadReceivedData(int maxCount, uint8_t* buffer) override;
  int GetBufCount(int which) override;
  void SetXonXoff(bool on) override;

  void EnumPorts(std::vector<PortInfo>& ports) override;
  int IsPortAvailable(int portNumber, int channel) override;

  // The serial value of a serial-number string; false when it has none.
  static bool SerialValue(const std::string& serialNumber, uint32_t& value);

  bool Matches(uint32_t serialValue) const { return portNumber_ == 0 || uint32_t(portNumber_) == serialValue; }
  uint32_t OverrunCount() const { return ring_.Overruns(); }
  uint32_t RefusedTransfers() const { return refused_.load(); }
  std::string LastError() const;

  // The receive path: one completed IN transfer, or the end of the stream.
  void TakeTransfer(int status, const uint8_t* data, int length);
  // From the service's watch, under its lock.
  void HotPlug(bool arrived, uint32_t serialValue);
  // True once after the stream of the open device has ended, with the device's serial value.
  bool TakeStreamEnded(uint32_t& serialValue);
  // The device left: its removal also tells of the stream's end.
  void DropStreamEnded(uint32_t serialValue);

 private:
  void SetLastError(const std::string& text);

  const std::shared_ptr<CUsbService> service_;
  const bool registered_;
  const ErrorSink errorSink_ = nullptr;

  std::mutex linkMutex_;                 // Open, Close and SendData
  std::unique_ptr<IUsbDeviceLink> link_;  // guarded by linkMutex_
  std::atomic<uint32_t> openedValue_{0};  // serial value of the device opened last
  std::atomic<bool> streamEnded_{false};  // its stream ended; the watch has not told it yet

  // Single producer (the stream's completions), single consumer (ReadReceivedData).
  TByteReceiveRing<kRingSize> ring_;
  std::atomic<uint32_t> refused_{0};

  mutable std::mutex errorMutex_;
  std::string lastError_;  // guarded by errorMutex_
};
