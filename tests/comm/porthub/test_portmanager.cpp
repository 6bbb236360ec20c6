// The port manager over the test interface and protocol libraries.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "PortHubTestPaths.h"
#include "Portmanager.h"
#include "SharedLibrary.h"

using namespace porthubtest;
using portmanager::NormaliseLibraryName;

namespace {

// Without a dot a name gains ".so", and a ".dll" ending in whatever case is swapped for it, so
// "a.b.Dll" gives "a.b.so". Other names with a dot stay as they are: "lib.v2" gains nothing, and
// "x.dlls" and "x.sodll" show that the ending has to match exactly. The rest of the name keeps its
// case, as in "PCANLINK.so".
TEST(LibraryName, PlainNamesGetAnExtension) {
  struct SCase {
    const char* name;
    const char* expected;
  };
  for (const SCase& c : {SCase{"a", "a.so"}, SCase{"abc", "abc.so"}, SCase{"PcanLink", "PcanLink.so"},
                         SCase{"ProtoCan.so", "ProtoCan.so"}, SCase{"Test_Link-2.so", "Test_Link-2.so"},
                         SCase{"lib.v2", "lib.v2"}, SCase{"SerialLink.dll", "SerialLink.so"},
                         SCase{"PCANLINK.DLL", "PCANLINK.so"}, SCase{"a.b.Dll", "a.b.so"},
                         SCase{"x.dlls", "x.dlls"}, SCase{"x.sodll", "x.sodll"}}) {
    EXPECT_EQ(NormaliseLibraryName(c.name), c.expected) << c.name;
  }
}

// A name has to stay inside the plugin folder, so separators of either style, dot names and the
// empty name throw instead of being repaired. Blanks, semicolons and letters outside ASCII are
// refused too. SetupPort turns such a refusal into status 3 with "Invalid library name", as
// FailedSetupsLeaveNothing checks.
TEST(LibraryName, AnythingElseIsRefused) {
  for (const char* name : {"", ".", "..", "../CAN/TestProt", "/tmp/x.so", "sub/x", "a\\b", "a b", "x;rm", "ä.so"}) {
    EXPECT_THROW(NormaliseLibraryName(name), std::invalid_argument) << name;
  }
}

// GoogleTest builds a new fixture object for each test, so every test begins with an empty manager
// whose first handle is 1.
class PortManager : public ::testing::Test {
 protected:
  void SetUp() override { manager.SetFolders(kInterfaceFolder, kProtocolFolder); }
  // Tests that look only at the returned pointer leave status out, and the result code then goes
  // to a local variable. The port returned belongs to the manager: it ends with FreePort or with
  // the manager itself.
  IProt* Setup(int type, int port, int channel, const std::string& intf, const std::string& prot,
               int* status = nullptr) {
    int ignored = -1;
    return manager.SetupPort(type, port, channel, intf, prot, status ? status : &ignored);
  }
  // Destroyed after the test body has returned, which frees the ports a test leaves behind.
  CPortManager manager;
};

// A handle that outlives its port must find nothing, not a stranger's port. Here 1 and 2 are given
// out, 1 is freed, and the next setup of the very same port gets 3, while looking up 1 still gives
// null.
TEST_F(PortManager, HandlesCountUpAndAreNeverReused) {
  IProt* first = Setup(0, 1, 0, "TestLinkCan", "TestProt");
  ASSERT_NE(first, nullptr) << manager.GetLastError();
  EXPECT_EQ(first->GetPortId(), 1);
  IProt* second = Setup(0, 3, 0, "TestLinkCan", "TestProt");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetPortId(), 2);
  manager.FreePort(first);
  EXPECT_EQ(manager.GetProtByHandle(1), nullptr);
  EXPECT_EQ(manager.GetProtByHandle(2), second);
  IProt* third = Setup(0, 1, 0, "TestLinkCan", "TestProt");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetPortId(), 3);
  EXPECT_EQ(manager.GetProtByHandle(1), nullptr);
}

// An existing entry is found by type, port, channel and interface name, the name compared without
// regard to case or to a ".so" or ".dll" ending. "NoSuchProt" could not be loaded, so a successful
// call with it shows that the existing port was returned before a protocol library was looked for.
TEST_F(PortManager, SamePortIsReusedWhateverTheCaseOfTheName) {
  int status = -1;
  IProt* first = Setup(0, 1, 0, "TESTLINKCAN", "TestProt", &status);
  ASSERT_NE(first, nullptr) << manager.GetLastError();
  EXPECT_EQ(status, 0);
  // The protocol library takes no part in the comparison.
  EXPECT_EQ(Setup(0, 1, 0, "testlinkcan.so", "NoSuchProt", &status), first);
  EXPECT_EQ(status, 0);
  // A name written on Windows finds the same library.
  EXPECT_EQ(Setup(0, 1, 0, "testlinkcan.dll", "NoSuchProt", &status), first);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(manager.GetProtByHandle(2), nullptr);  // no second entry
  // The channel is part of the comparison, so channel 1 makes a new port. It gets handle 2,
  // because the two reusing calls above took no number.
  IProt* otherChannel = Setup(0, 1, 1, "TestLinkCan", "TestProt");
  ASSERT_NE(otherChannel, nullptr);
  EXPECT_NE(otherChannel, first);
  EXPECT_EQ(otherChannel->GetPortId(), 2);
}

TEST_F(PortManager, WindowsLibraryNamesLoadTheLinuxLibraries) {
  IProt* prot = Setup(1, 2, 0, "TestLinkCom.dll", "TestProt.DLL");
  ASSERT_NE(prot, nullptr) << manager.GetLastError();
  EXPECT_TRUE(IsLoaded(kComLink));
  std::vector<PortInfo> ports;
  EXPECT_EQ(manager.EnumeratePorts(1, "TestLinkCom.dll", &ports), 0);
  EXPECT_EQ(ports.size(), 5u);
}

// Type 4 takes its two libraries from folders of different names: the interface from "V-USB", the
// protocol from "USB". Freeing the only port that uses them unloads both.
TEST_F(PortManager, VirtualUsbUsesItsInterfaceFolderAndTheUsbProtocols) {
  IProt* prot = Setup(4, 1, 0, "TestLinkVUsb", "TestProt");
  ASSERT_NE(prot, nullptr) << manager.GetLastError();
  EXPECT_TRUE(IsLoaded(kInterfaceFolder + "V-USB/TestLinkVUsb.so"));
  EXPECT_TRUE(IsLoaded(kProtocolFolder + "USB/TestProt.so"));
  manager.FreePort(prot);
  EXPECT_FALSE(IsLoaded(kInterfaceFolder + "V-USB/TestLinkVUsb.so"));
  EXPECT_FALSE(IsLoaded(kProtocolFolder + "USB/TestProt.so"));
}

// Each port type gets the wrapper of its kind (TestProt reports the kind it was given).
TEST_F(PortManager, EachTypeGetsTheWrapperOfItsKind) {
  struct SCase {
    int type;
    const char* intf;
  };
  for (const SCase& c : {SCase{0, "TestLinkCan"}, SCase{1, "TestLinkCom"}, SCase{3, "TestLinkNet"},
                         SCase{4, "TestLinkVUsb"}}) {
    SCOPED_TRACE(c.intf);
    IProt* prot = Setup(c.type, 1, 0, c.intf, "TestProt");
    ASSERT_NE(prot, nullptr) << manager.GetLastError();
    EXPECT_EQ(prot->OpenCom(), 0);
    // The CAN rate list is the CAN wrapper's business: only a CAN port converts to kbit/s.
    EXPECT_EQ(prot->SetBaudrate(125000), false);  // open
    // The rate can be changed only on a closed port, so the same call is made again after closing.
    // Types 0, 1 and 4 then accept 125000, and type 3 still refuses it.
    prot->CloseCom();
    EXPECT_EQ(prot->SetBaudrate(125000), c.type != 3);
    manager.FreePort(prot);
  }
}

// The rows fail at different steps of a setup: the type, the names, the interface library, its
// adapter, the protocol library and its factory. Wherever it stops, the caller gets null and
// status 3, and the start of the message tells the step.
TEST_F(PortManager, FailedSetupsLeaveNothing) {
  struct SCase {
    int type;
    int port;
    const char* intf;
    const char* prot;
    const char* error;  // start of the message
  };
  const SCase cases[] = {
      {0, 1, "NoSuchLink", "TestProt", "Init interface plugin failed: "},
      {0, 68, "TestLinkCan", "TestProt", "Init interface plugin failed: "},  // the library makes no adapter
      {0, 1, "TestLinkCan", "NoSuchProt", "Init protocol plugin failed: "},
      {0, 1, "TestLinkCan", "TestProtNoDestroy", "Init protocol plugin failed: "},
      {0, 66, "TestLinkCan", "TestProt", "Init protocol plugin failed: "},  // factory gives null
      {0, 67, "TestLinkCan", "TestProt", "error setPort TestProt refuses port 67"},  // factory throws
      {1, 1, "TestLinkCan", "TestProt", "Init interface plugin failed: "},  // not in the COM folder
      {5, 1, "TestLinkCan", "TestProt", "Invalid port type"},
      {0, 1, "../CAN/TestLinkCan", "TestProt", "Invalid library name"},
      {0, 1, "TestLinkCan", "/tmp/TestProt.so", "Invalid library name"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.intf) + " / " + c.prot);
    // Reset for each row, so that the 3 expected below has to come from this call.
    int status = -1;
    EXPECT_EQ(Setup(c.type, c.port, 0, c.intf, c.prot, &status), nullptr);
    EXPECT_EQ(status, 3);
    // rfind with position 0 can match only at the start, which makes this a prefix test. The rest
    // of the message, such as a path, is left open.
    EXPECT_EQ(manager.GetLastError().rfind(c.error, 0), 0u) << manager.GetLastError();
    // Checked after every row, because a library loaded before the failing step has to be unloaded
    // again.
    EXPECT_FALSE(IsLoaded(kCanLink));
    EXPECT_FALSE(IsLoaded(kTestProt));
  }
  IProt* prot = Setup(0, 1, 0, "TestLinkCan", "TestProt");  // the first entry after the failures
  ASSERT_NE(prot, nullptr);
  // Failed setups use up no handle: after ten of them the next port still gets 1.
  EXPECT_EQ(prot->GetPortId(), 1);
}

// The reason read from the library after a failed adapter is that adapter's, not the one a
// listing left there before.
TEST_F(PortManager, FailedAdapterGivesItsOwnReason) {
  platform::CSharedLibrary link(kComLink);  // keeps the library's last error between the calls
  link.Function<void (*)(int32_t, int32_t)>("ksTestComSetListing")(5, 1);
  std::vector<PortInfo> ports;
  EXPECT_NE(manager.EnumeratePorts(1, "TestLinkCom", &ports), 0);
  // Listing works again from here, but the library may still hold the text of the failed listing.
  // The setup of port 68 must report its own text instead.
  link.Function<void (*)(int32_t, int32_t)>("ksTestComSetListing")(5, 0);
  EXPECT_EQ(Setup(1, 68, 0, "TestLinkCom", "TestProt"), nullptr);
  // The failure record holds the library's bare reason, while the full message puts the failed
  // step and the library's path in front of it.
  EXPECT_EQ(manager.GetLastFailure().Reason, "TestLinkCom cannot serve port 68") << manager.GetLastError();
  EXPECT_EQ(manager.GetLastError(), "Init interface plugin failed: " + kComLink + ": TestLinkCom cannot serve port 68");
}

// The result is true only for a port that exists and is in use elsewhere. False therefore covers a
// free port, an absent one and a library that cannot be loaded. The query also lets go of the
// library it loaded.
TEST_F(PortManager, AvailableMeansHeldByAnotherUser) {
  EXPECT_FALSE(manager.IsPortAvailable(1, 3, 0, "TestLinkCom"));  // free
  EXPECT_TRUE(manager.IsPortAvailable(1, 4, 0, "TestLinkCom"));   // held elsewhere
  EXPECT_FALSE(manager.IsPortAvailable(1, 9, 0, "TestLinkCom"));  // absent
  EXPECT_FALSE(manager.IsPortAvailable(1, 4, 0, "NoSuchLink"));
  EXPECT_FALSE(IsLoaded(kComLink));
}

TEST_F(PortManager, EnumerateAndFind) {
  // The stale entry shows that the result replaces the caller's list and is not appended to it.
  std::vector<PortInfo> ports{{9, 9, "old"}};
  EXPECT_EQ(manager.EnumeratePorts(1, "TestLinkCom", &ports), 0);
  ASSERT_EQ(ports.size(), 5u);
  EXPECT_EQ(ports[4].text, "TestLinkCom COM5");
  // A failed listing returns 6 and empties the list, so the five ports from the call before do not
  // linger. A port type that does not exist gives the same code.
  EXPECT_EQ(manager.EnumeratePorts(1, "NoSuchLink", &ports), 6);
  EXPECT_TRUE(ports.empty());
  EXPECT_EQ(manager.EnumeratePorts(9, "TestLinkCom", &ports), 6);
  std::vector<FoundPort> found{{"a", "b"}};
  // Finding nothing is a success: the code is 0 and the stale entry is gone.
  EXPECT_EQ(manager.FindPorts(0, "TestLinkCan", &found), 0);
  EXPECT_TRUE(found.empty());
  EXPECT_FALSE(IsLoaded(kCanLink));
}

TEST_F(PortManager, ListingTakesOnlyTheRecordsTheLibraryWrote) {
  platform::CSharedLibrary link(kComLink);  // keeps the listing settings between the calls
  auto setListing = link.Function<void (*)(int32_t, int32_t)>("ksTestComSetListing");
  setListing(150, 0);
  std::vector<PortInfo> ports;
  EXPECT_EQ(manager.EnumeratePorts(1, "TestLinkCom", &ports), 0);
  // The test library is set to 150 ports, but one listing holds at most 100. The last entry, index
  // 99, must be a properly filled COM100.
  ASSERT_EQ(ports.size(), 100u);
  EXPECT_EQ(ports[99].text, "TestLinkCom COM100");
  // A library whose listing fails reports a negative count: a failed call with the library's
  // reason, at every attempt, not an empty list.
  setListing(5, 1);
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(manager.EnumeratePorts(1, "TestLinkCom", &ports), 6);
    EXPECT_TRUE(ports.empty());
    EXPECT_NE(manager.GetLastError().find("cannot be listed: listing failed"), std::string::npos)
        << manager.GetLastError();
  }
  setListing(5, 0);
  EXPECT_EQ(manager.EnumeratePorts(1, "TestLinkCom", &ports), 0);
  // A successful call clears the message of the failure before it.
  EXPECT_EQ(manager.GetLastError(), "");
}

// The listing takes and releases the same library that the port is using. Its release must not end
// the port's own hold, so the port is opened afterwards to run code from that library.
TEST_F(PortManager, EnumeratingKeepsALivePortsLibraryLoaded) {
  IProt* prot = Setup(0, 1, 0, "TestLinkCan", "TestProt");
  ASSERT_NE(prot, nullptr);
  std::vector<PortInfo> ports;
  EXPECT_EQ(manager.EnumeratePorts(0, "TestLinkCan", &ports), 0);
  EXPECT_TRUE(IsLoaded(kCanLink));
  EXPECT_EQ(prot->OpenCom(), 0);
  EXPECT_TRUE(prot->IsOpen());
}

TEST_F(PortManager, FreePortIgnoresForeignAndFreedObjects) {
  IProt* prot = Setup(0, 1, 0, "TestLinkCan", "TestProt");
  ASSERT_NE(prot, nullptr);
  manager.FreePort(nullptr);
  // This address is no IProt at all, so FreePort may only compare it with its entries and must not
  // call through it. The same holds for the second free of prot below, whose object is already
  // gone.
  manager.FreePort(reinterpret_cast<IProt*>(&manager));
  EXPECT_EQ(manager.GetProtByHandle(1), prot);
  manager.FreePort(prot);
  manager.FreePort(prot);
  EXPECT_FALSE(IsLoaded(kTestProt));
  EXPECT_FALSE(IsLoaded(kCanLink));
}

TEST_F(PortManager, FoldersGetAFinalSeparatorAndApplyToLaterSetups) {
  // One folder comes without the final separator and one with it, and both have to work.
  manager.SetFolders(kPlugins + "/Interface", kPlugins + "/Protocol/");
  ASSERT_NE(Setup(0, 1, 0, "TestLinkCan", "TestProt"), nullptr) << manager.GetLastError();
  // Relative folders are taken from the current folder.
  const std::string relative = std::filesystem::relative(kPlugins, std::filesystem::current_path()).string();
  manager.SetFolders(relative + "/Interface", relative + "/Protocol");
  // Each setup in this test names a port and channel not used before. A repeated one would return
  // the existing entry without looking at the new folders.
  ASSERT_NE(Setup(0, 3, 1, "TestLinkCan", "TestProt"), nullptr) << manager.GetLastError();
  manager.SetFolders("/nonexistent", "/nonexistent");
  int status = -1;
  EXPECT_EQ(Setup(0, 3, 0, "TestLinkCan", "TestProt", &status), nullptr);
  // The path shows how the file name is built: the folder, the added separator, the subfolder of
  // the port type and the library name in lower case.
  EXPECT_EQ(manager.GetLastError(), "Init interface plugin failed: /nonexistent/CAN/testlinkcan.so");
  EXPECT_NE(manager.GetProtByHandle(1), nullptr);  // the earlier port stays
}

TEST_F(PortManager, DestructionFreesLivePorts) {
  {
    // A manager of its own, because the checks have to run after its destructor. The port is left
    // open on purpose, so the destructor has to deal with a running port.
    CPortManager local;
    local.SetFolders(kInterfaceFolder, kProtocolFolder);
    int status = 0;
    IProt* prot = local.SetupPort(0, 1, 0, "TestLinkCan", "TestProt", &status);
    ASSERT_NE(prot, nullptr);
    EXPECT_EQ(prot->OpenCom(), 0);
  }
  EXPECT_FALSE(IsLoaded(kTestProt));
  EXPECT_FALSE(IsLoaded(kCanLink));
}

// Frames keep arriving while the port is freed: the receive thread must be stopped before
// the protocol library it calls is unloaded.
TEST_F(PortManager, FreeingAnOpenPortUnderTraffic) {
  // The traffic thread goes on calling inject after FreePort has dropped the port's hold on the
  // library. Without this extra hold the function could be unloaded under it.
  platform::CSharedLibrary link(kCanLink);  // keeps the interface library for the injector
  auto inject = link.Function<void (*)(int32_t, int32_t, const uint8_t*, int32_t)>("ksTestCanInject");
  // Whether a frame meets the release is a matter of timing, so the race is run 20 times.
  for (int round = 0; round < 20; ++round) {
    IProt* prot = Setup(0, 1, 0, "TestLinkCan", "TestProt");
    ASSERT_NE(prot, nullptr);
    ASSERT_EQ(prot->OpenCom(), 0);
    std::atomic<bool> stop{false};
    std::thread traffic([&] {
      const uint8_t bootup = 0;
      while (!stop) inject(1, 0x705, &bootup, 1);
    });
    std::this_thread::yield();
    // The port is freed before stop is set, so that frames still arrive during the release. The
    // join has to come before the end of the round, as the thread uses the local stop by
    // reference.
    manager.FreePort(prot);
    stop = true;
    traffic.join();
  }
}

// Handle lookups of the protocol C API run on other threads while ports are set up and freed.
TEST_F(PortManager, LookupsWhilePortsComeAndGo) {
  // The first port gets handle 1 and lives through the whole test, so each lookup of 1 must return
  // this pointer, whatever happens to the other entries.
  IProt* stable = Setup(0, 1, 0, "TestLinkCan", "TestProt");
  ASSERT_NE(stable, nullptr);
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::thread reader([&] {
    while (!stop) {
      if (manager.GetProtByHandle(1) != stable) ++wrong;
      // Looks up a handle that is not in use: the 30 rounds below give out only 2 to 31.
      manager.GetProtByHandle(1000);
    }
  });
  for (int i = 0; i < 30; ++i) {
    IProt* prot = Setup(0, 3, 0, "TestLinkCan", "TestProt");
    ASSERT_NE(prot, nullptr);
    // Freeing in each round makes the next setup of port 3 build a new entry instead of returning
    // the old one, so the table keeps changing under the reader.
    manager.FreePort(prot);
  }
  stop = true;
  reader.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
