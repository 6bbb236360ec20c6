// The interface library frame and its port-kind families, driven as PortHub drives them:
// the test interface libraries loaded at run time and called through their exports only.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "HangGuard.h"
#include "SharedLibrary.h"
#include "ksIntfApi.h"

namespace {

const std::string kPlugins = KS_TEST_PLUGIN_DIR;

// The exports of one loaded interface library.
struct SIntfLib {
  explicit SIntfLib(const std::string& path) : lib(path) {}
  // Must stay the first member. Members are initialised in declaration order, and the function
  // pointers below are looked up in this library.
  platform::CSharedLibrary lib;
  template <class F>
  F Fn(const char* name) const {
    return lib.Function<F>(name);
  }
// Declares a member with the export's own name and the type the API header gives it, and looks it
// up by that name. The leading :: is needed because inside the struct the plain name means the
// member.
#define KS_FN(name) decltype(&::name) name = Fn<decltype(&::name)>(#name)
  KS_FN(ksCreateIntf);
  KS_FN(ksDestroyIntf);
  KS_FN(ksIntfGetPortSetting);
  KS_FN(ksIntfEnumPorts);
  KS_FN(ksIntfFindPorts);
  KS_FN(ksIntfIsPortAvailable);
  KS_FN(ksIntfGetLastError);
#undef KS_FN
  std::string LastError() const {
    char text[256] = {};
    ksIntfGetLastError(text, sizeof text);
    return text;
  }
};

// The base constructor has loaded the library before these members look up their exports.
struct SCanLib : SIntfLib {
  SCanLib() : SIntfLib(kPlugins + "/Interface/CAN/TestLinkCan.so") {}
#define KS_FN(name) decltype(&::name) name = Fn<decltype(&::name)>(#name)
  KS_FN(ksCanSetDataCallback);
  KS_FN(ksCanSetTraceDataCallback);
  KS_FN(ksCanSetBaudrate);
  KS_FN(ksCanGetBaudrate);
  KS_FN(ksCanOpen);
  KS_FN(ksCanClose);
  KS_FN(ksCanSendData);
  KS_FN(ksCanReadData);
  KS_FN(ksCanSetupTrace);
  KS_FN(ksCanSetupMessageFilter);
  KS_FN(ksCanBusError);
#undef KS_FN
  using Inject = void (*)(int32_t, int32_t, const uint8_t*, int32_t);
  // The signature is written by hand and the lookup goes by name only, so the compiler cannot
  // notice a mismatch. Change it together with the export in the test library.
  Inject inject = Fn<Inject>("ksTestCanInject");
};

struct SComLib : SIntfLib {
  SComLib() : SIntfLib(kPlugins + "/Interface/COM/TestLinkCom.so") {}
#define KS_FN(name) decltype(&::name) name = Fn<decltype(&::name)>(#name)
  KS_FN(ksComSetDataCallback);
  KS_FN(ksComSetHotPlugCallback);
  KS_FN(ksComSetBaudrate);
  KS_FN(ksComGetBaudrate);
  KS_FN(ksComOpen);
  KS_FN(ksComClose);
  KS_FN(ksComSendData);
  KS_FN(ksComReadReceivedData);
  KS_FN(ksComGetBufCount);
  KS_FN(ksComSetXonXoff);
#undef KS_FN
  using XonXoff = int32_t (*)(int32_t);
  XonXoff xonXoff = Fn<XonXoff>("ksTestComXonXoff");
  using SetListing = void (*)(int32_t, int32_t);
  // The first argument is the number of ports listed, and a second argument of 1 makes the listing
  // fail.
  SetListing setListing = Fn<SetListing>("ksTestComSetListing");
};

struct SNetLib : SIntfLib {
  SNetLib() : SIntfLib(kPlugins + "/Interface/NET/TestLinkNet.so") {}
#define KS_FN(name) decltype(&::name) name = Fn<decltype(&::name)>(#name)
  KS_FN(ksNetOpen);
  KS_FN(ksNetClose);
  KS_FN(ksNetSDORead);
  KS_FN(ksNetSDOWrite);
#undef KS_FN
};

// Received-data notifications of the adapters, counted per port.
std::mutex g_mutex;
std::condition_variable g_wake;
int g_dataCalls = 0;  // guarded by g_mutex
int g_traceCalls = 0;
CanFrame g_traced{};

// The count changes under the mutex that WaitFor holds while it tests its condition, so a wake-up
// cannot fall between that test and the sleep.
void OnData(int, int) {
  std::lock_guard lock(g_mutex);
  ++g_dataCalls;
  g_wake.notify_all();
}

void OnTrace(int, int, const CanFrame* frame) {
  std::lock_guard lock(g_mutex);
  ++g_traceCalls;
  // Copied, because the test looks at the frame after the callback has returned.
  g_traced = *frame;
  g_wake.notify_all();
}

// The condition runs with g_mutex held and must not lock it again. When the time limit passes
// first, the result is the condition's last value, so a missing frame fails the test instead of
// hanging it.
bool WaitFor(const std::function<bool()>& done) {
  std::unique_lock lock(g_mutex);
  return g_wake.wait_for(lock, ks::test::kHangGuard, done);
}

class IntfFrame : public ::testing::Test {
 protected:
  // The counters are globals that outlive a test, while the tests compare them with absolute
  // values such as g_dataCalls == 1.
  void SetUp() override {
    std::lock_guard lock(g_mutex);
    g_dataCalls = 0;
    g_traceCalls = 0;
  }
};

TEST_F(IntfFrame, HandlesCountFromOneAndAreNeverReused) {
  SCanLib can;
  EXPECT_EQ(can.ksCreateIntf(1, 0), 1);
  can.ksDestroyIntf(1);
  EXPECT_EQ(can.ksCreateIntf(1, 0), 2);
  // A bad handle reads as rate 0, whereas calls that return a status answer -3.
  EXPECT_EQ(can.ksCanGetBaudrate(1), 0);  // handle 1 stays bad
  EXPECT_EQ(can.ksCanOpen(1), -3);
  can.ksDestroyIntf(2);
  can.ksDestroyIntf(2);  // twice: destroyed once
  EXPECT_EQ(can.ksCanOpen(2), -3);
}

// An adapter that cannot be made ends inside the library and takes no table entry.
TEST_F(IntfFrame, FailedCreationTakesNoHandle) {
  SCanLib can;
  // Port 68 is one the test library refuses. The refusals before and between the good calls use up
  // no number, so those still get 1 and 2.
  EXPECT_EQ(can.ksCreateIntf(68, 0), 0);
  EXPECT_EQ(can.ksCreateIntf(1, 0), 1);
  EXPECT_EQ(can.ksCreateIntf(68, 0), 0);
  EXPECT_EQ(can.ksCreateIntf(1, 0), 2);
}

// The caller asks why after a 0: the answer is this adapter's failure, not what another port
// of the library reported before it.
TEST_F(IntfFrame, FailedCreationTellsItsOwnReason) {
  SComLib com;
  com.setListing(5, 1);
  // A null array is fine with room for 0 records. The call is here to leave an older error text
  // behind, which the failed creations below must replace.
  EXPECT_EQ(com.ksIntfEnumPorts(nullptr, 0), -1);
  com.setListing(5, 0);
  EXPECT_EQ(com.LastError(), "listing failed");
  EXPECT_EQ(com.ksCreateIntf(68, 0), 0);
  EXPECT_EQ(com.LastError(), "TestLinkCom cannot serve port 68");
  // Port 69 fails with a general text. If a failed creation left the text alone, the reason for
  // port 68 would still be standing here.
  EXPECT_EQ(com.ksCreateIntf(69, 0), 0);
  EXPECT_EQ(com.LastError(), "the adapter cannot be made");
}

TEST_F(IntfFrame, ReloadStartsAnEmptyTable) {
  const std::string path = kPlugins + "/Interface/CAN/TestLinkCan.so";
  {
    SCanLib can;
    EXPECT_EQ(can.ksCreateIntf(1, 0), 1);
    EXPECT_EQ(can.ksCreateIntf(1, 0), 2);
  }  // unloaded with the adapters still in it: they are destroyed with the table
  // RTLD_NOLOAD loads nothing and only asks whether the library is still resident. If it were, the
  // next load would share the old table and hand out 3 instead of 1.
  EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  SCanLib again;
  EXPECT_EQ(again.ksCreateIntf(1, 0), 1);
}

TEST_F(IntfFrame, BadHandlesLeaveOutputsUntouched) {
  SCanLib can;
  SComLib com;
  const int live = can.ksCreateIntf(1, 0);
  can.ksDestroyIntf(live);
  // The failure value, a negative number, one beyond the table, and one that was valid until
  // destroyed. No adapter is ever made in the COM library here, so all four are bad there as well.
  for (int32_t handle : {0, -1, 99, live}) {
    SCOPED_TRACE(handle);
    char kind[256] = "unchanged";
    int32_t port = 7;
    int32_t channel = 8;
    can.ksIntfGetPortSetting(handle, kind, &port, &channel);
    EXPECT_STREQ(kind, "unchanged");
    EXPECT_EQ(port, 7);
    EXPECT_EQ(channel, 8);
    can.ksDestroyIntf(handle);

    EXPECT_EQ(can.ksCanSetBaudrate(handle, 500), -3);
    EXPECT_EQ(can.ksCanGetBaudrate(handle), 0);
    EXPECT_EQ(can.ksCanOpen(handle), -3);
    // The null data with length 255 is a valid remote request, so only the handle can be the cause
    // of the -3.
    EXPECT_EQ(can.ksCanSendData(handle, 0x601, nullptr, 255), -3);
    CanFrame frame{};
    frame.cobId = 0x123;
    EXPECT_EQ(can.ksCanReadData(handle, &frame), -3);
    EXPECT_EQ(frame.cobId, 0x123u);
    EXPECT_EQ(can.ksCanBusError(handle), 0);
    // These calls return nothing, so the check is that they come back at all with a bad handle.
    can.ksCanClose(handle);
    can.ksCanSetupTrace(handle, 0x181, 0, 1);
    can.ksCanSetDataCallback(handle, &OnData);

    EXPECT_EQ(com.ksComOpen(handle), -3);
    EXPECT_EQ(com.ksComSetBaudrate(handle, 9600), -3);
    EXPECT_EQ(com.ksComGetBaudrate(handle), 0);
    EXPECT_EQ(com.ksComSendData(handle, reinterpret_cast<const uint8_t*>("x"), 1), -3);
    uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(com.ksComReadReceivedData(handle, 4, buffer), 0);
    EXPECT_EQ(buffer[0], 9);
    EXPECT_EQ(com.ksComGetBufCount(handle, 0), 0);
  }
}

TEST_F(IntfFrame, PortSettingReportsCreationValues) {
  SCanLib can;
  SComLib com;
  char kind[256];
  int32_t port = 0;
  int32_t channel = 0;
  can.ksIntfGetPortSetting(can.ksCreateIntf(4, 2), kind, &port, &channel);
  EXPECT_STREQ(kind, "CAN");
  EXPECT_EQ(port, 4);
  EXPECT_EQ(channel, 2);
  com.ksIntfGetPortSetting(com.ksCreateIntf(3, 0), kind, &port, &channel);  // whether or not the port exists
  EXPECT_STREQ(kind, "COM");
  EXPECT_EQ(port, 3);
  EXPECT_EQ(channel, 0);
}

TEST_F(IntfFrame, EnumPortsCountsAllAndWritesMax) {
  SCanLib can;
  PortInfoRecord records[3];
  // The fill pattern makes a record that was not written recognisable: its port number reads
  // 0x55555555.
  std::memset(records, 0x55, sizeof records);
  // The result is the number of ports there are, not the number written, so a caller can ask with
  // 0 first and size its array from the answer.
  EXPECT_EQ(can.ksIntfEnumPorts(records, 0), 3);
  EXPECT_EQ(records[0].portNumber, 0x55555555);  // nothing written

  EXPECT_EQ(can.ksIntfEnumPorts(records, 2), 3);
  EXPECT_EQ(records[0].portNumber, 1);
  EXPECT_STREQ(records[1].text, "TestLinkCan port 2");
  EXPECT_EQ(records[2].portNumber, 0x55555555);

  EXPECT_EQ(can.ksIntfEnumPorts(records, 3), 3);
  EXPECT_EQ(strnlen(records[2].text, 256), 255u);  // a 300-byte text: 255 bytes and a NUL
  EXPECT_EQ(records[2].text[254], 'x');
}

TEST_F(IntfFrame, ListingErrorsStayInsideTheLibrary) {
  SComLib com;
  com.setListing(5, 1);
  PortInfoRecord records[1];
  // A failed listing is told by -1, which no count can be. The failure does not stick: the next
  // call reports 5 ports, though there is room for one.
  EXPECT_EQ(com.ksIntfEnumPorts(records, 1), -1);
  com.setListing(5, 0);
  EXPECT_EQ(com.ksIntfEnumPorts(records, 1), 5);
}

TEST_F(IntfFrame, FindPortsReportsNothing) {
  SCanLib can;
  FoundPortRecord record;
  std::memset(&record, 0x55, sizeof record);
  // Zero ports found, and the record keeps its fill pattern.
  EXPECT_EQ(can.ksIntfFindPorts(&record, 1), 0);
  EXPECT_EQ(record.first[0], 0x55);
}

TEST_F(IntfFrame, AvailabilityPassesThrough) {
  SCanLib can;
  // 0 means free, -2 in use and -1 no such port.
  EXPECT_EQ(can.ksIntfIsPortAvailable(1, 0), 0);
  EXPECT_EQ(can.ksIntfIsPortAvailable(2, 0), -2);
  EXPECT_EQ(can.ksIntfIsPortAvailable(9, 0), -1);
}

TEST_F(IntfFrame, CanRatesAreKbit) {
  SCanLib can;
  const int h = can.ksCreateIntf(1, 0);
  EXPECT_EQ(can.ksCanSetBaudrate(h, 500), 0);
  EXPECT_EQ(can.ksCanGetBaudrate(h), 500);
  // A rate the adapter does not offer is refused and the earlier 500 stays in force.
  EXPECT_EQ(can.ksCanSetBaudrate(h, 83), -3);
  EXPECT_EQ(can.ksCanGetBaudrate(h), 500);
}

TEST_F(IntfFrame, CanFramesReachTheRingOrTheTraceCallback) {
  SCanLib can;
  const int h = can.ksCreateIntf(1, 0);
  // Both callbacks are in place before the port opens, so no frame can arrive unnoticed.
  can.ksCanSetTraceDataCallback(h, &OnTrace);
  can.ksCanSetDataCallback(h, &OnData);
  ASSERT_EQ(can.ksCanOpen(h), 0);

  CanFrame frame{};
  // -1 is an empty ring, not a bad handle, which would be -3.
  EXPECT_EQ(can.ksCanReadData(h, &frame), -1);

  // An SDO upload of 0x1018/4 from the scripted drive (node 5).
  const uint8_t upload[8] = {0x40, 0x18, 0x10, 0x04};
  // The request goes to 0x600 + 5 and the answer comes from 0x580 + 5. The index travels low byte
  // first, 0x18 0x10. Command 0x43 announces four data bytes, and 12345 is 0x3039, so data[4] is
  // 0x39 and data[5] is 0x30.
  ASSERT_EQ(can.ksCanSendData(h, 0x605, upload, 8), 0);
  ASSERT_TRUE(WaitFor([] { return g_dataCalls == 1; }));
  ASSERT_EQ(can.ksCanReadData(h, &frame), 0);
  EXPECT_EQ(frame.cobId, 0x585u);
  EXPECT_EQ(frame.data[0], 0x43);
  EXPECT_EQ(frame.data[4] | (frame.data[5] << 8), 12345);

  // A traced identifier goes to the trace callback only; 256 switches the entry off.
  can.ksCanSetupTrace(h, 0x181, 0, 1);
  const uint8_t pdo[2] = {1, 2};
  can.inject(1, 0x181, pdo, 2);
  ASSERT_TRUE(WaitFor([] { return g_traceCalls == 1; }));
  EXPECT_EQ(g_traced.cobId, 0x181u);
  EXPECT_EQ(can.ksCanReadData(h, &frame), -1);
  // As an int 256 is not zero, but its low byte is 0, and that byte decides.
  can.ksCanSetupTrace(h, 0x181, 0, 256);
  can.inject(1, 0x181, pdo, 2);
  // The count moves from 1 to 2 with this frame, which also shows that the traced one before it
  // raised no data callback.
  ASSERT_TRUE(WaitFor([] { return g_dataCalls == 2; }));
  EXPECT_EQ(can.ksCanReadData(h, &frame), 0);

  // The filter applies before the ring: node -1 drops heartbeats but not boot-ups.
  SMessageFilter filter{-1, false, 0, nullptr};
  can.ksCanSetupMessageFilter(h, &filter);
  const uint8_t state = 5;
  const uint8_t bootup = 0;
  can.inject(1, 0x705, &state, 1);
  // Sent after the heartbeat, so once the boot-up is counted the heartbeat has been handled too.
  // Had it passed, the read below would return its 5 first.
  can.inject(1, 0x705, &bootup, 1);
  ASSERT_TRUE(WaitFor([] { return g_dataCalls == 3; }));
  ASSERT_EQ(can.ksCanReadData(h, &frame), 0);
  EXPECT_EQ(frame.data[0], 0);
  EXPECT_EQ(can.ksCanReadData(h, &frame), -1);

  // A remote frame: no data bytes.
  EXPECT_EQ(can.ksCanSendData(h, 0x705, nullptr, 255), 0);
  EXPECT_EQ(can.ksCanSendData(h, 0x705, upload, 9), -1);
  can.ksCanClose(h);
  // The handle is still good after a close, so the answer is -1 for a closed port and not -3.
  EXPECT_EQ(can.ksCanSendData(h, 0x605, upload, 8), -1);
}

TEST_F(IntfFrame, ComBytesLoopBackAndXonXoffUsesTheLowByte) {
  SComLib com;
  const int h = com.ksCreateIntf(3, 0);
  com.ksComSetDataCallback(h, &OnData);
  EXPECT_EQ(com.ksComSetBaudrate(h, 115200), 0);
  EXPECT_EQ(com.ksComGetBaudrate(h), 115200);
  ASSERT_EQ(com.ksComOpen(h), 0);
  const uint8_t telegram[5] = {0x02, 3, 5, 0x10, 0x03};
  ASSERT_EQ(com.ksComSendData(h, telegram, 5), 0);
  ASSERT_TRUE(WaitFor([] { return g_dataCalls >= 1; }));
  EXPECT_EQ(com.ksComGetBufCount(h, 0), 5);
  EXPECT_EQ(com.ksComGetBufCount(h, 1), 0);
  uint8_t buffer[8] = {};
  // Takes 0x02, 3 and 5 and leaves two bytes, so the next read asks for 8 and gets 2.
  EXPECT_EQ(com.ksComReadReceivedData(h, 3, buffer), 3);  // count before the buffer
  EXPECT_EQ(buffer[2], 5);
  EXPECT_EQ(com.ksComReadReceivedData(h, 8, buffer), 2);
  EXPECT_EQ(buffer[1], 0x03);

  com.ksComSetXonXoff(h, 1);
  EXPECT_EQ(com.xonXoff(3), 1);
  // Switched on first, so the 0 shows that this call had an effect: 256 has a low byte of 0.
  com.ksComSetXonXoff(h, 256);
  EXPECT_EQ(com.xonXoff(3), 0);

  EXPECT_EQ(com.ksComOpen(com.ksCreateIntf(4, 0)), -2);  // held by another user
}

TEST_F(IntfFrame, NetSdoAccessAndBadHandles) {
  SNetLib net;
  const int h = net.ksCreateIntf(2, 7);
  char kind[256];
  int32_t port = 0;
  int32_t channel = -1;
  net.ksIntfGetPortSetting(h, kind, &port, &channel);
  EXPECT_STREQ(kind, "NET");
  EXPECT_EQ(port, 2);
  EXPECT_EQ(channel, 0);  // not kept

  uint8_t buffer[8] = {};
  uint32_t abort = 0x1234;
  // A read returns its byte count, so a bad handle needs -1 to differ from the 0 of an aborted
  // transfer. A write has only success or not, and a bad handle is plain 0.
  EXPECT_EQ(net.ksNetSDORead(h + 1, 5, 0x1018, 4, 8, buffer, &abort), -1);
  EXPECT_EQ(abort, 0x1234u);  // a bad handle leaves the caller's value
  EXPECT_EQ(net.ksNetSDOWrite(h + 1, 5, 0x2000, 0, 1, buffer, &abort), 0);
  EXPECT_EQ(abort, 0x1234u);
  EXPECT_EQ(net.ksNetOpen(h + 1), -3);

  ASSERT_EQ(net.ksNetOpen(h), 0);
  EXPECT_EQ(net.ksNetSDORead(h, 5, 0x1018, 4, 8, buffer, &abort), 4);
  EXPECT_EQ(buffer[0] | (buffer[1] << 8), 12345);
  const uint8_t value[2] = {0x34, 0x12};
  // Only the low byte of the result is compared.
  EXPECT_EQ(net.ksNetSDOWrite(h, 5, 0x2003, 0, 2, value, &abort) & 0xFF, 1);
  EXPECT_EQ(net.ksNetSDORead(h, 5, 0x2003, 0, 8, buffer, &abort), 2);
  // The drive has no object 0x3000. The read returns no bytes and the reason comes through abort:
  // 0x06020000 is the CANopen code for an object that does not exist.
  EXPECT_EQ(net.ksNetSDORead(h, 5, 0x3000, 0, 8, buffer, &abort), 0);
  EXPECT_EQ(abort, 0x06020000u);
  net.ksNetClose(h);
}

// Port-kind calls on one port while other ports are created and destroyed.
TEST_F(IntfFrame, LookupsWhileTheTableGrows) {
  SCanLib can;
  const int h = can.ksCreateIntf(1, 0);
  ASSERT_EQ(can.ksCanSetBaudrate(h, 250), 0);
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::thread reader([&] {
    while (!stop) {
      // A lookup that missed the entry while the table was changing would return 0, the answer for
      // a bad handle, and be counted.
      if (can.ksCanGetBaudrate(h) != 250) ++wrong;
    }
  });
  // Numbers are not reused, so these rounds hand out 2 to 501 and the table keeps growing although
  // each adapter is destroyed at once.
  for (int i = 0; i < 500; ++i) can.ksDestroyIntf(can.ksCreateIntf(1, 0));
  stop = true;
  reader.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
