// The LSS node-number sequence through the installation's CAN protocol library against an
// emulated drive's LSS slave and SDO server; only the bus between them is stood in for.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "CLssSequence.h"
#include "E2eVirtualDevice.h"
#include "EmuCanAdapter.h"
#include "IProt.h"
#include "ProtFamily.h"
#include "SharedLibrary.h"

namespace {

using namespace e2e;

// Above 2^31: the serial number only an unsigned conversion can address.
constexpr uint32_t kSerial = 3000000017u;
constexpr int kNode = 3;

TEST(LssSerialNumber, TextsAreUnsigned32BitDecimals)
{
  struct
  {
    const char* text;
    eSerialText result;
    uint32_t serial;
  } const cases[] = {
      {"", eSerialText::Empty, 0},
      {"   ", eSerialText::Empty, 0},
      {"0", eSerialText::Ok, 0},
      {"2147483647", eSerialText::Ok, 2147483647u},
      {"2147483648", eSerialText::Ok, 2147483648u},
      {" 4294967295 ", eSerialText::Ok, 4294967295u},
      {"4294967296", eSerialText::Invalid, 0},
      {"99999999999999999999999", eSerialText::Invalid, 0},
      {"-1", eSerialText::Invalid, 0},
      {"12a", eSerialText::Invalid, 0},
      {"0x10", eSerialText::Invalid, 0},
      {"1 2", eSerialText::Invalid, 0},
  };
  for (const auto& c : cases) {
    uint32_t serial = 0;
    EXPECT_EQ(ParseSerialNumber(c.text, serial), c.result) << '"' << c.text << '"';
    if (c.result == eSerialText::Ok) {
      EXPECT_EQ(serial, c.serial) << c.text;
    }
  }
}

TEST(LssFamilies, BuiltInFamilyCarriesTheProtocolsVendorId)
{
  const auto& families = DefaultFamilies();
  ASSERT_EQ(families.size(), 1u);
  EXPECT_EQ(families[0].name, "VX5.x");
  EXPECT_EQ(families[0].vendorId, static_cast<uint32_t>(protocol::kFamilyVendorId));
  EXPECT_EQ(families[0].productCode, 0x30u);
  EXPECT_EQ(families[0].revisionNumber, 0x00010000u);
  // No additional devices in the test home: the built-in family only.
  EXPECT_EQ(GetDeviceFamilies().size(), 1u);
}

class LssOnEmulator : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({kSerial, kNode, "CAN", "VX5-CO"}));
    Library = platform::CSharedLibrary(std::string(KS_DIST_DIR) + "/Plugin/Protocol/CAN/ProtoCan.so");
    Create = Library.Function<ksCreateProtFn>("ksCreateProt");
    Destroy = Library.Function<ksDestroyProtFn>("ksDestroyProt");
    Adapter = std::make_unique<CEmuCanAdapter>(kSerial, 1, 0);
    Prot = Create(11, Adapter.get());
    ASSERT_NE(Prot, nullptr);
    ASSERT_TRUE(Prot->SetBaudrate(500000));
    ASSERT_EQ(Prot->OpenCom(), 0);
  }
  void TearDown() override
  {
    if (Adapter) {
      Adapter->Close();
      Adapter->SetDataCallback(nullptr);
      Adapter->SetTraceDataCallback(nullptr);
    }
    if (Prot)
      Destroy(Prot);
    Adapter.reset();
  }

  // The drive's serial number as read at the node; 0 when nothing answers there.
  uint32_t SerialAt(int node)
  {
    uint32_t value = 0, abortCode = 0;
    return Prot->GetObj(node, 0x1018, 4, &value, &abortCode) == 0 ? value : 0;
  }
  uint32_t ObjectAt(int node, int index, int subIndex)
  {
    uint32_t value = 0, abortCode = 0;
    EXPECT_EQ(Prot->GetObj(node, index, subIndex, &value, &abortCode), 0) << std::hex << index;
    return value;
  }

  SLssRequest Addressed(uint32_t serial, int node)
  {
    SLssRequest request;
    request.addressed = true;
    request.family = DefaultFamilies().front();
    request.serialNumber = serial;
    request.node = node;
    return request;
  }

  platform::CSharedLibrary Library;
  ksCreateProtFn Create = nullptr;
  ksDestroyProtFn Destroy = nullptr;
  std::unique_ptr<CEmuCanAdapter> Adapter;
  IProt* Prot = nullptr;
  std::atomic<bool> NotCancelled{false};
};

TEST_F(LssOnEmulator, SingleDriveGetsTheNodeAndDefaultCobIds)
{
  ASSERT_EQ(SerialAt(kNode), kSerial);
  SLssRequest request;
  request.node = 10;
  ASSERT_EQ(RunLssSequence(*Prot, request, NotCancelled), eLssResult::Ok);

  EXPECT_EQ(SerialAt(10), kSerial);
  EXPECT_EQ(SerialAt(kNode), 0u);
  EXPECT_EQ(ObjectAt(10, 0x1014, 0), 0x80u + 10);
  EXPECT_EQ(ObjectAt(10, 0x1400, 1), 0x200u + 10);
  EXPECT_EQ(ObjectAt(10, 0x1403, 1), 0x500u + 10);
  EXPECT_EQ(ObjectAt(10, 0x1800, 1), 0x180u + 10);
  EXPECT_EQ(ObjectAt(10, 0x1803, 1), 0x480u + 10);
}

TEST_F(LssOnEmulator, AddressedBySerialNumberAbove2To31)
{
  ASSERT_EQ(RunLssSequence(*Prot, Addressed(kSerial, 42), NotCancelled), eLssResult::Ok);
  EXPECT_EQ(SerialAt(42), kSerial);
}

TEST_F(LssOnEmulator, WrongSerialNumberAddressesNoDriveAndChangesNothing)
{
  EXPECT_EQ(RunLssSequence(*Prot, Addressed(kSerial + 1, 42), NotCancelled), eLssResult::NotAddressed);
  EXPECT_EQ(SerialAt(42), 0u);
  EXPECT_EQ(SerialAt(kNode), kSerial);
}

TEST_F(LssOnEmulator, TakenNodeNumberIsRefusedAndTheDriveLeftWaiting)
{
  // The drive itself answers at that number, so it counts as taken.
  SLssRequest request;
  request.node = kNode;
  EXPECT_EQ(RunLssSequence(*Prot, request, NotCancelled), eLssResult::NodeNotSet);
  // Back in waiting state: a selective switch reaches it again.
  EXPECT_EQ(RunLssSequence(*Prot, Addressed(kSerial, 20), NotCancelled), eLssResult::Ok);
  EXPECT_EQ(SerialAt(20), kSerial);
}

TEST_F(LssOnEmulator, CancelledBeforeTheStartSendsNothing)
{
  const int sent = Adapter->SentCount(0x7E5);
  std::atomic<bool> cancelled{true};
  SLssRequest request;
  request.node = 9;
  EXPECT_EQ(RunLssSequence(*Prot, request, cancelled), eLssResult::Cancelled);
  EXPECT_EQ(Adapter->SentCount(0x7E5), sent);
  EXPECT_EQ(SerialAt(kNode), kSerial);
}

}  // namespace
