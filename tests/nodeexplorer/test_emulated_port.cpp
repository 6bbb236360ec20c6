// A port node and its drive against an emulated drive: the installation's V-USB interface
// library and USB protocol library set up by the real port manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CDevice.h"
#include "CNodePort.h"
#include "E2eVirtualDevice.h"
#include "IProt.h"
#include "PortHub.h"

namespace {

constexpr uint32_t kSerial = 999900171;
constexpr int kNode = 4;

class EmulatedPort : public ::testing::Test
{
protected:
  void SetUp() override
  {
    e2e::ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kSerial, kNode, "USB,CAN", "VX5-CORS"}));
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    Portman = ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str());
    ASSERT_NE(Portman, nullptr);
    Port = std::make_unique<CNodePort>(portmanager::eIntfVUSB, "VUsbLink",
                                       PortInfo{int32_t(kSerial), 0, "virtual"});
    Port->SetProtocol("ProtoUsb");
  }
  void TearDown() override
  {
    Port.reset();
    ksDestroyPortman();
  }

  IPortManager* Portman = nullptr;
  std::unique_ptr<CNodePort> Port;
};

TEST_F(EmulatedPort, SetUpOpenAndCheckTheDrive)
{
  EXPECT_TRUE(Port->GetInterface().IsVirtual());
  int status = -1;
  ASSERT_TRUE(Port->SetupPort(Portman, &status));
  EXPECT_EQ(status, 0);
  ASSERT_NE(Port->GetProtocol(), nullptr);
  EXPECT_TRUE(Port->Open());
  EXPECT_TRUE(Port->IsOpen());

  auto* device = new CDevice("VX5-CORS", kSerial);
  Port->AddChild(device);
  device->SetNodeNumber(kNode);
  EXPECT_TRUE(device->CheckPresence());
  EXPECT_EQ(device->GetName(), "VX5-CORS");
  EXPECT_FALSE(device->GetFirmware().empty());
  device->Reconnect();
  EXPECT_TRUE(device->IsOnline());

  // Another drive's serial number at the same node is not this drive.
  auto* stranger = new CDevice("VX5-CORS", kSerial + 1);
  Port->AddChild(stranger);
  stranger->SetNodeNumber(kNode);
  EXPECT_FALSE(stranger->CheckPresence());

  Port->Close();
  EXPECT_FALSE(Port->IsOpen());
  EXPECT_FALSE(device->IsOnline());  // the port took its drives offline
}

// "Verbindung trennen": every drive of the port hears that it goes offline while the connection
// still carries what its page sends as it stops (the cockpit's halt and power-off), and only then
// is the port closed.
TEST_F(EmulatedPort, TheDrivesGoOfflineWhileThePortIsStillOpen)
{
  int status = -1;
  ASSERT_TRUE(Port->SetupPort(Portman, &status));
  ASSERT_TRUE(Port->Open());
  auto* device = new CDevice("VX5-CORS", kSerial);
  Port->AddChild(device);
  device->SetNodeNumber(kNode);
  device->Reconnect();
  ASSERT_TRUE(device->IsOnline());
  struct SSeen
  {
    CNodePort* Port;
    int Offline = 0;
    bool PortOpen = false;
    bool Answered = false;  // the drive answered a request sent from the notice
  } seen{Port.get()};
  auto onEvent = [](void* context, eNotify event) {
    auto* s = static_cast<SSeen*>(context);
    if (event != eNotifyOffline)
      return;
    ++s->Offline;
    s->PortOpen = s->Port->GetProtocol()->IsOpen();
    uint32_t statusword = 0, abortCode = 0;
    s->Answered = s->Port->GetProtocol()->GetObj(kNode, 0x6041, 0, &statusword, &abortCode) == 0;
  };
  device->Register(onEvent, &seen);
  Port->Close();
  device->Unregister(onEvent, &seen);
  EXPECT_EQ(seen.Offline, 1);
  EXPECT_TRUE(seen.PortOpen);
  EXPECT_TRUE(seen.Answered);
  EXPECT_FALSE(Port->IsOpen());
  EXPECT_FALSE(Port->GetProtocol()->IsOpen());
  EXPECT_FALSE(device->IsOnline());
}

TEST_F(EmulatedPort, RefusedSetupKeepsThePort)
{
  CNodePort missing(portmanager::eIntfVUSB, "NoSuchLink", PortInfo{1, 0, ""});
  int status = -1;
  EXPECT_FALSE(missing.SetupPort(Portman, &status));
  EXPECT_NE(status, 0);
  EXPECT_EQ(missing.GetProtocol(), nullptr);
}

}  // namespace
