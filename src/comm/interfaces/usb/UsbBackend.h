#pragma once
// What the USB adapter needs of the USB library, and nothing more: listing the family's
// devices with their serial-number strings, opening one with its bulk IN stream running,
// synchronous bulk writes with a time limit, and a change notice when devices come and go.
// libusb-1.0 implements it (LibUsbBackend.cpp); tests put a double in its place.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SUsbDevice {
  std::string serialNumber;  // "" when it could not be read
};

// One open device: its interface claimed, its IN stream running until destruction.
class IUsbDeviceLink {
 public:
  // Cancels the stream and waits until no completion runs any more.
  virtual ~IUsbDeviceLink() = default;
  // Writes all bytes to the OUT pipe within the time limit: 0, else -1.
  virtual int Write(const uint8_t* data, int length, unsigned limitMs) = 0;
};

class IUsbBackend {
 public:
  // A completed IN transfer: status 0 with its bytes, or a transfer error (negative) without;
  // once kStreamEnded without bytes, when no transfer is left running: nothing more comes.
  using ReceiveFn = std::function<void(int status, const uint8_t* data, int length)>;
  static constexpr int kStreamEnded = 1;

  virtual ~IUsbBackend() = default;
  // Devices with the ids, in the library's order. False with a text when USB cannot be used.
  virtual bool List(uint16_t vid, uint16_t pid, std::vector<SUsbDevice>& devices, std::string& error) = 0;
  // Opens the device whose serial-number string is `serialNumber`. result: 0 opened,
  // -2 another program holds it, -1 any other failure (with a text).
  virtual std::unique_ptr<IUsbDeviceLink> Open(uint16_t vid, uint16_t pid, const std::string& serialNumber,
                                               ReceiveFn onReceive, int& result, std::string& error) = 0;
  // 0 the device can be opened, -2 another program holds it, -1 it is not there.
  virtual int Probe(uint16_t vid, uint16_t pid, const std::string& serialNumber) = 0;
  // Calls `changed` (on the library's thread) whenever a device with the ids arrives or
  // leaves. False when the platform has no such notice; the caller then lists periodically.
  virtual bool WatchChanges(uint16_t vid, uint16_t pid, std::function<void()> changed) = 0;
  virtual void StopWatching() = 0;
};

// The process's libusb backend.
std::shared_ptr<IUsbBackend> CreateLibUsbBackend();
