// A CAN bus for the driver stand-ins' seam: one end of a SOCK_SEQPACKET socket pair goes in
// place of an interface's AF_CAN socket, the test holds the other and reads and writes
// struct can_frame on it, as the other nodes of a real bus would.
#pragma once

#include <linux/can.h>
#include <linux/can/error.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CanInterfaces.h"
#include "HangGuard.h"

namespace cantest {

inline socketcan::SCanInterface Interface(const std::string& name, const std::string& driver, uint32_t bitrate,
                                          bool up = true) {
  socketcan::SCanInterface itf;
  itf.name = name;
  itf.driver = driver;
  itf.isVirtual = driver.empty();
  itf.device = itf.isVirtual ? "" : "/sys/devices/test/" + name;
  itf.product = driver;
  itf.bitrate = bitrate;
  itf.up = up;
  return itf;
}

class CSeamBus {
 public:
  // The stand-in's side goes to `add` (PcanSeamAdd or VciSeamAdd), which keeps a copy.
  // sendBuffer > 0 makes its transmit queue short (a handful of frames at the least size),
  // so that it runs full while the test reads nothing.
  CSeamBus(const socketcan::SCanInterface& itf,
           const std::function<void(const socketcan::SCanInterface&, int)>& add, int sendBuffer = 0) {
    int fds[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
      ADD_FAILURE() << "no socket pair";
      return;
    }
    if (sendBuffer > 0) setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    fd_ = fds[0];
    add(itf, fds[1]);
    close(fds[1]);
  }
  ~CSeamBus() { Hangup(); }
  CSeamBus(const CSeamBus&) = delete;
  CSeamBus& operator=(const CSeamBus&) = delete;

  bool Send(const can_frame& frame) { return send(fd_, &frame, sizeof frame, MSG_NOSIGNAL) == sizeof frame; }
  bool Send(uint32_t id, std::vector<uint8_t> data) {
    can_frame frame{};
    frame.can_id = id;
    frame.can_dlc = static_cast<uint8_t>(data.size());
    if (!data.empty()) std::memcpy(frame.data, data.data(), data.size());
    return Send(frame);
  }
  bool SendRaw(const void* bytes, size_t n) { return send(fd_, bytes, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n); }
  bool SendError(canid_t kind, uint8_t controller = 0) {
    can_frame frame{};
    frame.can_id = CAN_ERR_FLAG | kind;
    frame.can_dlc = CAN_ERR_DLC;
    frame.data[1] = controller;
    return Send(frame);
  }

  // The next frame the adapter sent; false after the time without one (by default only at the
  // hang guard: a frame that must come).
  bool Receive(can_frame& frame, int timeoutMs = ks::test::kHangGuardMs) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) != 1) return false;
    return recv(fd_, &frame, sizeof frame, 0) == sizeof frame;
  }
  bool Quiet(int timeoutMs = 100) {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, timeoutMs) == 0;
  }
  // The interface disappears: the stand-in's reads and writes fail from now on.
  void Hangup() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// Waits for the condition; false only at the hang guard.
inline bool Eventually(const std::function<bool()>& condition, int timeoutMs = ks::test::kHangGuardMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace cantest
