// "Verbindung trennen" on a CAN port while another thread reads a long object from the drive:
// the port node over the scripted drive behind the installation's ProtoCan.
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BusPortManager.h"
#include "CDevice.h"
#include "CNodePort.h"
#include "HangGuard.h"
#include "IPortManager.h"
#include "IProt.h"
#include "ScriptedVX5Link.h"

namespace {

constexpr uint32_t kSerial = 999900265;
constexpr int kNode = 5;
constexpr uint16_t kLongObject = 0x2FF0;  // a long value the drive sends in many segments
constexpr size_t kHeldAt = 21;            // the upload waits before its fourth segment

// What reached the drive, in its order: the upload's segments and the halt.
struct SWire
{
  void Add(std::string what)
  {
    const std::lock_guard<std::mutex> lock(Lock);
    Seen.push_back(std::move(what));
  }
  std::vector<std::string> Get()
  {
    const std::lock_guard<std::mutex> lock(Lock);
    return Seen;
  }
  std::mutex Lock;
  std::vector<std::string> Seen;  // guarded by Lock
};

// The window of the drive halts it when the drive goes offline (the cockpit does so), while an
// upload of unannounced size runs on another thread (the object browser's background read, a
// save): the halt is on the wire after the upload's segment under way, not after its end, and
// the upload is not taken for complete.
TEST(PortClose, TheHaltOfADriveGoingOfflineDoesNotWaitForTheUploadOfAnotherThread)
{
  e2e::CScriptedVX5Link link;
  ASSERT_NO_FATAL_FAILURE(link.Open(kSerial, kNode));
  e2e::CScriptedVX5& drive = *link.Drive;
  drive.Store(kLongObject, 1, std::vector<uint8_t>(350, 0x5A));
  drive.SetUploadSizeAnnounced(false);
  SWire wire;
  std::promise<void> held;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  drive.SetSegmentHook([&, released](uint16_t index, uint8_t, size_t offset) {
    if (index != kLongObject)
      return;
    wire.Add("segment " + std::to_string(offset));
    if (offset == kHeldAt) {
      held.set_value();
      // Released from the drive's offline notice; a close that never gets that far (it waits
      // for this upload itself) ends the hold at the hang guard, and the order below tells.
      if (released.wait_for(ks::test::kHangGuard) != std::future_status::ready)
        wire.Add("held until the hang guard");
    }
  });
  drive.OnWrite(0x6040, 0, [&](const std::vector<uint8_t>&) {
    wire.Add("halt");
    return e2e::SSdoReply::Passed();
  });

  CBusPortManager manager(link.Prot);
  CNodePort port(portmanager::eIntfCAN, "PcanLink", PortInfo{1, 0, "PCAN"});
  int status = -1;
  ASSERT_TRUE(port.SetupPort(&manager, &status, {}));
  ASSERT_TRUE(port.Open());
  auto* device = new CDevice("VX5-CO", kSerial);
  port.AddChild(device);
  device->SetNodeNumber(kNode);
  device->SetOnline(true);
  ASSERT_TRUE(device->IsOnline());

  int32_t uploadResult = 0;
  std::thread reader([&] {
    std::vector<uint8_t> data;
    uint32_t abortCode = 0;
    uploadResult = link.Prot->GetBufObj(kNode, kLongObject, 1, data, &abortCode);
  });
  held.get_future().wait();

  struct SWindow
  {
    IProt* Prot;
    std::promise<void>* Release;
    int32_t HaltResult = -99;
    bool PortOpen = false;
  } window{link.Prot, &release};
  auto onEvent = [](void* context, eNotify event) {
    if (event != eNotifyOffline)
      return;
    auto* w = static_cast<SWindow*>(context);
    w->PortOpen = w->Prot->IsOpen();
    w->Release->set_value();  // the drive sends the segment it held
    uint32_t abortCode = 0;
    w->HaltResult = w->Prot->SetObj(kNode, 0x6040, 0, 0x010F, 2, &abortCode);
  };
  device->Register(onEvent, &window);
  port.Close();
  device->Unregister(onEvent, &window);
  reader.join();

  EXPECT_TRUE(window.PortOpen);
  EXPECT_EQ(window.HaltResult, 0) << "the halt did not reach the drive";
  const std::vector<std::string> seen = wire.Get();
  const std::vector<std::string> expected{"segment 0", "segment 7", "segment 14", "segment 21", "halt"};
  EXPECT_EQ(seen, expected);
  EXPECT_NE(uploadResult, 0) << "the upload was not stopped, or its half counts as read";
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(link.Prot->IsOpen());
  EXPECT_FALSE(device->IsOnline());

  // Nothing of the stop stays on the port: opened again, a long upload runs to its end.
  drive.SetSegmentHook({});
  ASSERT_TRUE(port.Open());
  std::vector<uint8_t> data;
  uint32_t abortCode = 0;
  EXPECT_EQ(link.Prot->GetBufObj(kNode, kLongObject, 1, data, &abortCode), 0);
  EXPECT_EQ(data.size(), 350u);
}

}  // namespace
