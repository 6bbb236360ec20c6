// The LSS node-number sequence through the installation's CAN protocol library against an
// emulated drive's LSS slave and SDO server; only the bus between them is stood in for.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <iterator>
#include <set>
#include <vector>
#include <memory>
#include <string>

#include "CLssSequence.h"
#include "E2eVirtualDevice.h"
#include "EmuCanAdapter.h"
#include "IProt.h"
#include "ProtFamily.h"
#include "ScriptedLssProt.h"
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
  // RPDO4 and TPDO4 are off on the emulated drive: off at the new number too.
  EXPECT_EQ(ObjectAt(10, 0x1403, 1), 0x80000500u + 10);
  EXPECT_EQ(ObjectAt(10, 0x1800, 1), 0x180u + 10);
  EXPECT_EQ(ObjectAt(10, 0x1803, 1), 0x80000480u + 10);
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

// A drive that keeps some of its PDOs off: they stay off under the new number, where they would
// act on the frames another master sends to that number.
TEST_F(LssOnEmulator, APdoTheDriveHadOffStaysOffAtTheNewNode)
{
  uint32_t abortCode = 0;
  ASSERT_EQ(Prot->SetObj(kNode, 0x1400, 1, 0x80000200u + kNode, 4, &abortCode), 0);
  ASSERT_EQ(Prot->SetObj(kNode, 0x1801, 1, 0x80000280u + kNode, 4, &abortCode), 0);
  ASSERT_EQ(Prot->SetObj(kNode, 0x1800, 1, 0x180u + kNode, 4, &abortCode), 0);
  SLssRequest request;
  request.node = 10;
  ASSERT_EQ(RunLssSequence(*Prot, request, NotCancelled), eLssResult::Ok);
  EXPECT_EQ(ObjectAt(10, 0x1400, 1), 0x80000200u + 10);
  EXPECT_EQ(ObjectAt(10, 0x1801, 1), 0x80000280u + 10);
  EXPECT_EQ(ObjectAt(10, 0x1800, 1), 0x180u + 10);
}

// The sequence's decisions on a drive in memory (CScriptedLssProt): node 3 with the CiA 301
// defaults, RPDO2 to 4 and TPDO2 to 4 off.
class LssSequence : public ::testing::Test
{
protected:
  struct SObject
  {
    int Index;
    int SubIndex;
    uint32_t Base;
    bool Off;
  };
  static constexpr SObject kObjects[] = {
      {0x1014, 0, 0x080, false}, {0x1400, 1, 0x200, false}, {0x1401, 1, 0x300, true},
      {0x1402, 1, 0x400, true},  {0x1403, 1, 0x500, true},  {0x1800, 1, 0x180, false},
      {0x1801, 1, 0x280, true},  {0x1802, 1, 0x380, true},  {0x1803, 1, 0x480, true},
  };
  static constexpr uint32_t kOff = 0x80000000u;
  static constexpr int kOld = 3;
  static constexpr int kNew = 10;

  void SetUp() override { Reset(); }
  void Reset()
  {
    Drive = std::make_unique<CScriptedLssProt>(nullptr, kOld);
    Drive->Serial = kSerial;
    for (const SObject& o : kObjects)
      Drive->Objects[{o.Index, o.SubIndex}] = Value(o, kOld);
  }
  static uint32_t Value(const SObject& o, int node) { return (o.Base + uint32_t(node)) | (o.Off ? kOff : 0); }
  static std::string Name(const SObject& o)
  {
    char name[16];
    std::snprintf(name, sizeof name, "0x%04X.%02X", unsigned(o.Index), unsigned(o.SubIndex));
    return name;
  }
  static std::vector<std::string> NamesFrom(size_t first)
  {
    std::vector<std::string> names;
    for (size_t i = first; i < std::size(kObjects); ++i)
      names.push_back(Name(kObjects[i]));
    return names;
  }
  eLssResult Run(SCobIdOutcome& outcome, bool addressed = false)
  {
    SLssRequest request;
    request.addressed = addressed;
    request.family = DefaultFamilies().front();
    request.serialNumber = kSerial;
    request.node = kNew;
    return RunLssSequence(*Drive, request, NotCancelled, &outcome);
  }

  std::unique_ptr<CScriptedLssProt> Drive;
  std::atomic<bool> NotCancelled{false};
};

// The node is set, then a COB-ID fails: the result says so and names every object that does not
// have its COB-ID for the new node; the object that failed half-way is put back as it was, or
// named as possibly off when that fails too.
TEST_F(LssSequence, ACobIdTheDriveDoesNotTakeIsNamedWithEveryObjectAfterIt)
{
  using F = CScriptedLssProt::eFault;
  struct SCase
  {
    const char* What;
    size_t Object;  // in kObjects
    std::vector<F> Writes;  // of that object, from its first: the invalid one, the new one, the old one back
    bool ReadRefused;
    std::string LeftOff;
  };
  const SCase cases[] = {
      {"RPDO1's new value refused, put back", 1, {F::None, F::Refuse}, false, ""},
      {"RPDO1's new value and its old one refused", 1, {F::None, F::Refuse, F::Refuse}, false, "0x1400.01"},
      {"RPDO1's invalid value unanswered, put back", 1, {F::Unanswered}, false, ""},
      {"RPDO1's new value unanswered, not put back", 1, {F::None, F::Unanswered, F::Unanswered}, false, "0x1400.01"},
      {"TPDO2 cannot be read", 6, {}, true, ""},
      {"TPDO3, off, refuses its invalid value", 7, {F::Refuse}, false, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.What);
    Reset();
    const SObject& failing = kObjects[c.Object];
    Drive->WriteFaults[{failing.Index, failing.SubIndex}] = c.Writes;
    if (c.ReadRefused)
      Drive->ReadRefused.insert({failing.Index, failing.SubIndex});
    SCobIdOutcome outcome;
    EXPECT_EQ(Run(outcome), eLssResult::CobIdsNotWritten);
    EXPECT_EQ(Drive->Node, kNew);
    EXPECT_FALSE(Drive->Configuring);
    EXPECT_EQ(outcome.notWritten, NamesFrom(c.Object));
    EXPECT_EQ(outcome.leftOff, c.LeftOff);
    for (size_t i = 0; i < c.Object; ++i)
      EXPECT_EQ(Drive->Object(kObjects[i].Index, kObjects[i].SubIndex), Value(kObjects[i], kNew)) << Name(kObjects[i]);
    if (c.LeftOff.empty()) {
      EXPECT_EQ(Drive->Object(failing.Index, failing.SubIndex) & kOff, failing.Off ? kOff : 0) << "on or off as it was";
      if (!failing.Off) {
        EXPECT_EQ(Drive->Object(failing.Index, failing.SubIndex), Value(failing, kOld)) << "put back";
      }
    }
    for (size_t i = c.Object + 1; i < std::size(kObjects); ++i)
      EXPECT_EQ(Drive->Object(kObjects[i].Index, kObjects[i].SubIndex), Value(kObjects[i], kOld)) << Name(kObjects[i]);
  }
}

// Every call of the sequence refused, then unanswered, in turn, in both modes: only a run in
// which every object has its new COB-ID with bit 31 as the drive had it is Ok; a drive switched
// into configuration is always switched back; before the node is set nothing else changes; after
// it every object without its new COB-ID is named, and none is on or off other than the drive
// had it unless it is named as left off.
TEST_F(LssSequence, FailureSweepTellsWhatTheDriveDidNotTake)
{
  for (const bool addressed : {false, true}) {
    SCOPED_TRACE(addressed ? "addressed" : "single drive");
    Reset();
    SCobIdOutcome clean;
    ASSERT_EQ(Run(clean, addressed), eLssResult::Ok);
    const size_t calls = Drive->GetCalls().size();
    for (size_t failAt = 0; failAt < calls; ++failAt) {
      for (const auto fault : {CScriptedLssProt::eFault::Refuse, CScriptedLssProt::eFault::Unanswered}) {
        Reset();
        Drive->FailAt = failAt;
        Drive->Fault = fault;
        SCobIdOutcome outcome;
        const eLssResult result = Run(outcome, addressed);
        const auto k = Drive->GetCalls().at(failAt);
        SCOPED_TRACE("call " + std::to_string(failAt) + " (" + std::to_string(int(k.Kind)) + ", " +
                     std::to_string(k.Argument) + ")" + (fault == CScriptedLssProt::eFault::Refuse ? " refused" : " unanswered"));
        // A switch back to waiting that the bus does not take leaves the drive in configuration
        // state; it answers SDO and NMT there as before.
        const bool waitingSwitchFailed = k.Kind == CScriptedLssProt::eCall::Switch && k.Argument == 0;
        EXPECT_TRUE(!Drive->Configuring || waitingSwitchFailed) << "left in configuration state";
        if (Drive->Node == kOld) {
          EXPECT_TRUE(result == eLssResult::NotAddressed || result == eLssResult::NodeNotSet) << int(result);
          for (const SObject& o : kObjects)
            EXPECT_EQ(Drive->Object(o.Index, o.SubIndex), Value(o, kOld)) << Name(o);
          continue;
        }
        ASSERT_EQ(Drive->Node, kNew);
        const std::set<std::string> named(outcome.notWritten.begin(), outcome.notWritten.end());
        EXPECT_EQ(result == eLssResult::Ok, named.empty());
        for (const SObject& o : kObjects) {
          const uint32_t now = Drive->Object(o.Index, o.SubIndex);
          if (!named.count(Name(o))) {
            EXPECT_EQ(now, Value(o, kNew)) << Name(o) << " not named";
          } else if (outcome.leftOff != Name(o)) {
            EXPECT_EQ(now & kOff, o.Off ? kOff : 0) << Name(o) << " switched on or off unsaid";
          }
        }
      }
    }
  }
}

}  // namespace
