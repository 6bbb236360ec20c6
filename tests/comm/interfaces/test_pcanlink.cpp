// PcanLink as PortHub loads it, over the PCAN-Basic stand-in with a socket pair in place of
// the interface's CAN socket: listing, opening, frames both ways, lost frames, bus errors.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "CanLinkLib.h"
#include "CanSeamBus.h"
#include "PCANBasic.h"
#include "Portnum.h"
#include "Registry.h"

namespace {

using namespace cantest;

class PcanLinkOnSeam : public ::testing::Test {
 protected:
  void SetUp() override {
    PcanSeamClear();
    SCallbacks::Reset();
    // The interface's rate is in bit/s and the adapter's in kbit/s, so this one matches the
    // default of 500 in Create.
    bus_ = std::make_unique<CSeamBus>(Interface("can0", "peak_usb", 500000), PcanSeamAdd);
  }
  void TearDown() override {
    // The adapters go first, while the bus they are attached to still exists. lib_ is a member and
    // is unloaded only after this method has run.
    for (const int32_t handle : handles_) lib_.ksDestroyIntf(handle);
    bus_.reset();
    PcanSeamClear();
  }

  // An adapter on the seam's channel with the recording callbacks, not yet open.
  int32_t Create(int kbit = 500) {
    // Found by its channel text, since port numbers are given out at run time.
    const PortInfoRecord port = lib_.Port("Ch. 0x51");
    const int32_t handle = lib_.ksCreateIntf(port.portNumber, 0);
    // Recorded before anything can fail, so TearDown destroys it in every case. A test may also
    // destroy it earlier, because destroying a handle twice does nothing more.
    handles_.push_back(handle);
    lib_.ksCanSetDataCallback(handle, &SCallbacks::OnData);
    lib_.ksCanSetTraceDataCallback(handle, &SCallbacks::OnTrace);
    EXPECT_EQ(lib_.ksCanSetBaudrate(handle, kbit), 0);
    return handle;
  }
  int32_t Open() {
    const int32_t handle = Create();
    EXPECT_EQ(lib_.ksCanOpen(handle), 0) << lib_.LastError();
    return handle;
  }
  // Every frame the bus sent before this one has passed the receive thread.
  void Sync(int32_t handle) {
    // Taken before the marker is sent, because earlier calls in the same test have already raised
    // the count. The marker 0x7FF is traced and so stays out of the ring, where it would disturb
    // the frames a test reads back.
    const size_t before = SCallbacks::Traced();
    lib_.ksCanSetupTrace(handle, 0x7FF, 0, 1);
    ASSERT_TRUE(bus_->Send(0x7FF, {1}));
    ASSERT_TRUE(Eventually([&] { return SCallbacks::Traced() > before; }));
  }

  SCanLinkLib lib_{"PcanLink"};
  std::unique_ptr<CSeamBus> bus_;
  std::vector<int32_t> handles_;
};

TEST_F(PcanLinkOnSeam, ListsPeakChannelsByKindInNameOrder) {
  // Channel numbers run within a kind: the PCI card is 0x41, while can0 and can10 are the first
  // and second USB channels, 0x51 and 0x52. The other maker's interface and the virtual one are
  // left out.
  CSeamBus pci(Interface("can2", "peak_pci", 500000), PcanSeamAdd);
  CSeamBus second(Interface("can10", "peak_usb", 500000), PcanSeamAdd);
  CSeamBus other(Interface("can3", "gs_usb", 500000), PcanSeamAdd);  // another maker's
  CSeamBus virt(Interface("vcan0", "", 0), PcanSeamAdd);

  std::vector<std::string> texts;
  std::vector<int32_t> numbers;
  for (const PortInfoRecord& p : lib_.Ports()) {
    texts.push_back(p.text);
    numbers.push_back(p.portNumber);
    EXPECT_EQ(p.channel, 0);
    EXPECT_GT(p.portNumber, 0);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"PEAK-System peak_pci can2, Ch. 0x41", "PEAK-System peak_usb can0, Ch. 0x51",
                                             "PEAK-System peak_usb can10, Ch. 0x52"}));
  // Numbers stay with their channels.
  std::vector<int32_t> again;
  for (const PortInfoRecord& p : lib_.Ports()) again.push_back(p.portNumber);
  EXPECT_EQ(again, numbers);

  // From here on the virtual interface is listed too, as channel 0x801.
  OfferVirtualCan();
  EXPECT_EQ(lib_.Port("Ch. 0x801").text, std::string("PEAK-System virtual vcan0, Ch. 0x801"));
}

TEST_F(PcanLinkOnSeam, SentFramesReachTheBus) {
  const int32_t handle = Open();
  const uint8_t data[8] = {0x40, 0x00, 0x10, 0x00, 5, 6, 7, 8};
  struct {
    int cobId;
    int length;
    int result;
    // Only rows with result 0 expect a frame here. Length 255 turns into the RTR flag with a data
    // length of 0.
    canid_t onBus;  // with flags; 0: nothing reaches the bus
    uint8_t dlc;
  } cases[] = {
      {0x601, 8, 0, 0x601, 8},
      {0x601, 0, 0, 0x601, 0},
      {0x701, 255, 0, 0x701 | CAN_RTR_FLAG, 0},  // remote request
      {0x900, 8, -1, 0, 0},                      // beyond the protocol's identifiers
      {-1, 8, -1, 0, 0},                         // unsigned: not a 29-bit identifier
      {0x800, 8, -1, 0, 0},                      // no 11-bit identifier
      {0x601, 9, -1, 0, 0},                      // too long
      {0x601, 254, -1, 0, 0},
      {0x601, -1, -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.cobId << " length " << std::dec << c.length);
    EXPECT_EQ(lib_.ksCanSendData(handle, c.cobId, data, c.length), c.result);
    if (c.onBus == 0) {
      // A refused send must leave no frame behind, which the next row would otherwise receive as
      // its own.
      EXPECT_TRUE(bus_->Quiet(20));
      continue;
    }
    can_frame frame{};
    ASSERT_TRUE(bus_->Receive(frame));
    EXPECT_EQ(frame.can_id, c.onBus);
    EXPECT_EQ(frame.can_dlc, c.dlc);
    // A remote request carries no data to compare.
    if (!(c.onBus & CAN_RTR_FLAG)) {
      EXPECT_EQ(std::memcmp(frame.data, data, c.dlc), 0);
    }
  }
}

TEST_F(PcanLinkOnSeam, DataFramesReachTheRingOthersAreSkipped) {
  const int32_t handle = Open();
  ASSERT_TRUE(bus_->Send(0x581, {0x43, 0x00, 0x10, 0x00, 0x92, 0x01, 0x02, 0x00}));
  ASSERT_TRUE(bus_->Send(0x181 | CAN_RTR_FLAG, {}));    // remote request
  // Its low 11 bits equal those of the first frame, so a reader that ignored the flag would
  // deliver a second 0x581.
  ASSERT_TRUE(bus_->Send(0x581 | CAN_EFF_FLAG, {1}));   // 29-bit identifier
  ASSERT_TRUE(bus_->SendError(CAN_ERR_CRTL, CAN_ERR_CRTL_ACTIVE));
  ASSERT_TRUE(bus_->Send(0x705, {0x05}));
  Sync(handle);
  // One call for each frame that entered the ring. The three skipped frames and the traced marker
  // raise none.
  EXPECT_EQ(SCallbacks::data.load(), 2);
  const std::vector<CanFrame> frames = lib_.ReadAll(handle);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].cobId, 0x581u);
  EXPECT_EQ(frames[0].length, 8);
  EXPECT_EQ(frames[0].data[4], 0x92);
  EXPECT_EQ(frames[1].cobId, 0x705u);
  EXPECT_EQ(frames[1].length, 1);
  CanFrame untouched{};
  untouched.cobId = 77;
  // An empty ring leaves the caller's frame as it was.
  EXPECT_EQ(lib_.ksCanReadData(handle, &untouched), -1);
  EXPECT_EQ(untouched.cobId, 77u);
}

// As the protocol library reads: inside the data callback, on the receive thread.
SCanLinkLib* g_reader = nullptr;
// The callback has no argument for a context, so it finds the library and handle through globals.
// They must be set before the callback is installed.
int32_t g_readerHandle = 0;
std::vector<CanFrame> g_readInCallback;  // only the receive thread touches it until the test reads it

void ReadInCallback(int, int) {
  CanFrame frame{};
  while (g_reader->ksCanReadData(g_readerHandle, &frame) == 0) g_readInCallback.push_back(frame);
  // Raised only after the ring is drained, so a count of 600 means the last frame is already in
  // the vector.
  ++SCallbacks::data;
}

TEST_F(PcanLinkOnSeam, ReaderInTheCallbackGetsEveryFrameAcrossTheRingsEnd) {
  const int32_t handle = Open();
  g_reader = &lib_;
  g_readerHandle = handle;
  g_readInCallback.clear();
  // Takes the place of the counting callback from Create, which reads nothing and would let the
  // ring fill up.
  lib_.ksCanSetDataCallback(handle, &ReadInCallback);
  // The ring holds 101 frames, so 600 pass its end several times. The number is split over two
  // bytes: 300 is sent as 0x2C, 0x01 and read back as 0x2C + 0x100.
  for (int i = 0; i < 600; ++i) ASSERT_TRUE(bus_->Send(0x181, {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)}));
  ASSERT_TRUE(Eventually([] { return SCallbacks::data.load() == 600; }));
  EXPECT_EQ(lib_.ksCanBusError(handle), 0);  // nothing lost
  lib_.ksCanClose(handle);  // the receive thread has ended: its frames are ours to read
  ASSERT_EQ(g_readInCallback.size(), 600u);
  for (int i = 0; i < 600; ++i) EXPECT_EQ(g_readInCallback[i].data[0] | g_readInCallback[i].data[1] << 8, i);
}

TEST_F(PcanLinkOnSeam, FullRingDropsFramesAndReportsThem) {
  const int32_t handle = Open();
  lib_.ksCanSetupTrace(handle, 0x181, 0, 1);
  // Nobody reads during this loop. The ring keeps the oldest frames, 0 to 100, and the 49 from 101
  // to 149 are lost.
  for (int i = 0; i < 150; ++i) ASSERT_TRUE(bus_->Send(0x281, {static_cast<uint8_t>(i)}));
  ASSERT_TRUE(bus_->Send(0x181, {9}));  // traced also while the ring is full
  ASSERT_TRUE(Eventually([] { return SCallbacks::Traced() == 1; }));
  Sync(handle);

  const std::vector<CanFrame> frames = lib_.ReadAll(handle);
  ASSERT_EQ(frames.size(), 101u);
  EXPECT_EQ(frames.back().data[0], 100);
  // One report covers all 49 lost frames, and reading it clears it. The error text is still there
  // afterwards.
  EXPECT_EQ(lib_.ksCanBusError(handle), 1);  // the loss is reported once
  EXPECT_EQ(lib_.ksCanBusError(handle), 0);
  EXPECT_NE(lib_.LastError().find("frames lost"), std::string::npos) << lib_.LastError();

  // Room again: frames arrive as before.
  ASSERT_TRUE(bus_->Send(0x281, {0xAA}));
  Sync(handle);
  ASSERT_EQ(lib_.ReadAll(handle).size(), 1u);
}

TEST_F(PcanLinkOnSeam, BusStateFollowsErrorFrames) {
  const int32_t handle = Open();
  EXPECT_EQ(lib_.ksCanBusError(handle), 0);
  // Bus-off lasts until the restart frame below, however often it is asked for. Sync makes sure
  // the receive thread has seen the error frame first.
  ASSERT_TRUE(bus_->SendError(CAN_ERR_BUSOFF));
  Sync(handle);
  EXPECT_EQ(lib_.ksCanBusError(handle), 1);
  EXPECT_EQ(lib_.ksCanBusError(handle), 1);  // a state, not an event
  ASSERT_TRUE(bus_->SendError(CAN_ERR_RESTARTED));
  Sync(handle);
  EXPECT_EQ(lib_.ksCanBusError(handle), 0);

  // A damaged packet from the bus is refused and reported; the next frame still arrives.
  const uint8_t junk[5] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(bus_->SendRaw(junk, sizeof junk));
  ASSERT_TRUE(bus_->Send(0x181, {1}));
  Sync(handle);
  EXPECT_EQ(lib_.ReadAll(handle).size(), 1u);
  // Unlike bus-off this is a single event, so the second question already gets 0.
  EXPECT_EQ(lib_.ksCanBusError(handle), 1);
  EXPECT_EQ(lib_.ksCanBusError(handle), 0);
}

TEST_F(PcanLinkOnSeam, OpenNamesWhatAnAdministratorRuns) {
  // The first two rows set up the same mismatch and look for two parts of its message: what is
  // wrong, and the command that cures it.
  struct {
    uint32_t interfaceRate;
    bool up;
    int kbit;
    const char* says;
  } cases[] = {
      {250000, true, 500, "runs at 250 kbit/s, not at 500 kbit/s"},
      {250000, true, 500, "ip link set can0 type can bitrate 500000"},
      {500000, false, 500, "ip link set can0 up"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    bus_ = std::make_unique<CSeamBus>(Interface("can0", "peak_usb", c.interfaceRate, c.up), PcanSeamAdd);
    // Each round has its own adapter, since one that failed to open stays in handles_ until
    // TearDown.
    const int32_t handle = Create(c.kbit);
    EXPECT_EQ(lib_.ksCanOpen(handle), -1);
    EXPECT_NE(lib_.LastError().find(c.says), std::string::npos) << lib_.LastError();
    EXPECT_NE(lib_.LastError().find("CAN port"), std::string::npos);
    // The failed open must give the channel back, or this would answer -2.
    EXPECT_EQ(lib_.ksIntfIsPortAvailable(lib_.Port("Ch. 0x51").portNumber, 0), 0);  // nothing held
  }
  // The interface's own rate opens.
  bus_ = std::make_unique<CSeamBus>(Interface("can0", "peak_usb", 250000), PcanSeamAdd);
  EXPECT_EQ(lib_.ksCanOpen(Create(250)), 0);
}

TEST_F(PcanLinkOnSeam, AvailabilityFollowsThePortAsked) {
  const int32_t port = lib_.Port("Ch. 0x51").portNumber;
  EXPECT_EQ(lib_.ksIntfIsPortAvailable(port, 0), 0);
  const int32_t handle = Open();
  // Held by an adapter of this same library, the port still counts as in use.
  EXPECT_EQ(lib_.ksIntfIsPortAvailable(port, 0), -2);
  EXPECT_EQ(lib_.ksIntfIsPortAvailable(port + 1000, 0), -1);
  // A port stored with an ISA channel is never available.
  EXPECT_EQ(lib_.ksIntfIsPortAvailable(GetPortNumber("PcanLink", "0x21"), 0), -1);
  lib_.ksCanClose(handle);
  EXPECT_EQ(lib_.ksIntfIsPortAvailable(port, 0), 0);
}

TEST_F(PcanLinkOnSeam, SecondAdapterOnAHeldChannelLeavesItToTheFirst) {
  const int32_t first = Open();
  const int32_t second = Create();
  EXPECT_EQ(lib_.ksCanOpen(second), -1);
  EXPECT_NE(lib_.LastError().find("in use"), std::string::npos) << lib_.LastError();
  lib_.ksDestroyIntf(second);  // its Close must not release the first one's channel
  const uint8_t data[1] = {1};
  // The first adapter must still work in both directions, so a frame is sent here and another
  // received below.
  EXPECT_EQ(lib_.ksCanSendData(first, 0x201, data, 1), 0);
  can_frame frame{};
  EXPECT_TRUE(bus_->Receive(frame));
  ASSERT_TRUE(bus_->Send(0x181, {1}));
  Sync(first);
  EXPECT_EQ(lib_.ReadAll(first).size(), 1u);
}

TEST_F(PcanLinkOnSeam, UnreadFramesWaitForTheNextOpen) {
  const int32_t handle = Open();
  for (uint8_t i = 0; i < 3; ++i) ASSERT_TRUE(bus_->Send(0x181, {i}));
  // Waits until all three are in the ring. Nothing reads them, as the callback only counts.
  ASSERT_TRUE(Eventually([] { return SCallbacks::data.load() == 3; }));
  const auto start = std::chrono::steady_clock::now();
  lib_.ksCanClose(handle);  // gives the reader about a second
  // The bound lies a little under the second that the close waits, to allow for timer tolerance.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  ASSERT_EQ(lib_.ksCanOpen(handle), 0);
  const std::vector<CanFrame> frames = lib_.ReadAll(handle);
  // Closing and opening again keeps the ring's content, so all three frames are still there in
  // order.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[2].data[0], 2);
}

TEST_F(PcanLinkOnSeam, VanishedInterfaceFailsCleanly) {
  const int32_t handle = Open();
  bus_->Hangup();
  const uint8_t data[1] = {1};
  EXPECT_EQ(lib_.ksCanSendData(handle, 0x201, data, 1), -1);
  // The receive thread notices the loss in its own time, so the state is polled.
  EXPECT_TRUE(Eventually([&] { return lib_.ksCanBusError(handle) == 1; }));
  EXPECT_TRUE(lib_.ReadAll(handle).empty()) << "nothing for the close to wait for";
  lib_.ksCanClose(handle);
  EXPECT_EQ(lib_.ksIntfIsPortAvailable(lib_.Port("Ch. 0x51").portNumber, 0), 0) << "the close holds nothing";
}

TEST_F(PcanLinkOnSeam, AdapterMadeBeforeAnyListingFindsItsChannel) {
  // A fresh user hive: the constructor lists the channels once, which numbers them from 1.
  const int32_t handle = lib_.ksCreateIntf(1, 0);
  handles_.push_back(handle);
  // 0 stands for no rate set, and in that case the open takes the interface as it runs.
  EXPECT_EQ(lib_.ksCanGetBaudrate(handle), 0);
  ASSERT_EQ(lib_.ksCanOpen(handle), 0) << lib_.LastError();  // no rate set: the interface's own
  const uint8_t data[1] = {1};
  EXPECT_EQ(lib_.ksCanSendData(handle, 0x201, data, 1), 0);
  can_frame frame{};
  EXPECT_TRUE(bus_->Receive(frame));
  // Asked only at the end, because this listing would itself number the channels and hide a
  // constructor that had not.
  EXPECT_EQ(lib_.Port("Ch. 0x51").portNumber, 1);
}

TEST_F(PcanLinkOnSeam, PortWithoutChannelCannotOpen) {
  // Creation succeeds although no channel has this number, and the setting is kept. Only the open
  // fails.
  const int32_t handle = lib_.ksCreateIntf(4711, 3);
  handles_.push_back(handle);
  char kind[256] = {};
  int32_t port = 0;
  int32_t channel = 0;
  lib_.ksIntfGetPortSetting(handle, kind, &port, &channel);
  EXPECT_STREQ(kind, "CAN");
  EXPECT_EQ(port, 4711);
  EXPECT_EQ(channel, 3);
  EXPECT_EQ(lib_.ksCanOpen(handle), -1);
  EXPECT_NE(lib_.LastError().find("no PEAK CAN interface"), std::string::npos) << lib_.LastError();
  EXPECT_EQ(lib_.ksCanSetBaudrate(handle, 83), -3);
  EXPECT_EQ(lib_.ksCanGetBaudrate(handle), 0);
  // The rate is kept in the adapter, so it can be set and read back without a channel.
  EXPECT_EQ(lib_.ksCanSetBaudrate(handle, 125), 0);
  EXPECT_EQ(lib_.ksCanGetBaudrate(handle), 125);
}

}  // namespace
