// TestLinkNet: an interface library of the NET family whose adapters answer SDO requests
// from the object store of a scripted drive (node 5).

#include <algorithm>
#include <atomic>
#include <cstring>

#include "IntfFrame.h"
#include "TestDrive.h"

namespace {

constexpr uint32_t kAbortNoObject = 0x06020000;
constexpr uint32_t kAbortNotOpen = 0x08000000;

// Private to this source file: objects written here are not seen by the CAN library's drive.
CTestDrive& Drive() {
  static CTestDrive drive(5);
  return drive;
}

// Calls the drive's object store directly; no CAN frames, segments or receive thread are involved.
class CTestLinkNet final : public IAdapterNET, public IAdapterInfo {
 public:
  explicit CTestLinkNet(int32_t portNumber) : portNumber_(portNumber) {}

  // Ignored, because each read returns its data directly and nothing arrives unasked.
  void SetDataCallback(DataCallback) override {}
  int Open() override {
    if (portNumber_ < 1 || portNumber_ > 2) return -1;
    open_ = true;
    return 0;
  }
  void Close() override { open_ = false; }
  void GetPortSetting(std::string& kind, int* portNumber, int* channel) override {
    kind = "NET";
    *portNumber = portNumber_;
    *channel = 0;  // the channel is not kept
  }

  // Returns the number of bytes copied. 0 can mean a failure or an empty object; abortCode, 0 on
  // success, tells them apart.
  int SDORead(int node, int index, int subindex, int size, uint8_t* buffer, uint32_t* abortCode) override {
    *abortCode = 0;
    if (!open_) {
      *abortCode = kAbortNotOpen;
      return 0;
    }
    std::vector<uint8_t> data;
    if (node != Drive().Node() || !Drive().GetObject(index, subindex, data)) {
      *abortCode = kAbortNoObject;
      return 0;
    }
    // A short buffer cuts the value without an abort: a 14-byte object read with size 4 returns 4.
    const size_t n = std::min(data.size(), static_cast<size_t>(std::max(size, 0)));
    std::memcpy(buffer, data.data(), n);
    return static_cast<int>(n);
  }

  bool SDOWrite(int node, int index, int subindex, int size, const uint8_t* data, uint32_t* abortCode) override {
    *abortCode = 0;
    if (!open_ || node != Drive().Node()) {
      *abortCode = open_ ? kAbortNoObject : kAbortNotOpen;
      return false;
    }
    // Creates the object if it is missing. The read-only rule for 0x1000 belongs to ProcessSdo and
    // does not apply on this path.
    Drive().SetObject(index, subindex, std::vector<uint8_t>(data, data + std::max(size, 0)));
    return true;
  }

  void EnumPorts(std::vector<PortInfo>& ports) override {
    ports.clear();
    ports.push_back({1, 0, "Profile A"});
    ports.push_back({2, 0, "Profile B"});
  }
  void FindPorts(std::vector<FoundPort>& found) override { found.clear(); }
  int IsPortAvailable(int portNumber, int) override { return portNumber == 1 || portNumber == 2 ? 0 : -1; }

 private:
  const int32_t portNumber_;
  std::atomic<bool> open_{false};
};

}  // namespace

namespace intf {
std::unique_ptr<IAdapter> CreateAdapter(int32_t portNumber, int32_t) {
  return std::make_unique<CTestLinkNet>(portNumber);
}
std::unique_ptr<IAdapterInfo> CreateInfoAdapter() { return std::make_unique<CTestLinkNet>(0); }
}  // namespace intf
