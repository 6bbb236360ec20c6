// The CAN adapter base: trace list and message filter as every receive loop applies them.
#include <gtest/gtest.h>

#include <thread>

#include "Adaptercan.h"

namespace {

// The base's port calls get fixed answers, because these tests exercise only its trace list and
// message filter. ReceiveLoop does nothing, so each test plays the receive loop itself and calls
// IsTraceFrame and IsFiltered directly.
class CProbeAdapter final : public CAdapterCAN {
 public:
  using CAdapterCAN::CAdapterCAN;
  int Open() override { return 0; }
  void Close() override {}
  int SetBaudrate(int) override { return 0; }
  int SendData(int, const uint8_t*, int) override { return 0; }
  bool ReadData(CanFrame*) override { return false; }
  int GetBaudrate() override { return 0; }
  bool BusError() override { return false; }
  void ReceiveLoop() override {}
  void EnumPorts(std::vector<PortInfo>& ports) override { ports.clear(); }
  int IsPortAvailable(int, int) override { return -1; }

  // The filter struct points into ids, which lives only until this call returns, so the base must
  // copy what it wants to keep.
  void Filter(int node, bool byId, std::vector<int32_t> ids) {
    SMessageFilter f{node, byId, static_cast<int32_t>(ids.size()), ids.data()};
    SetupMessageFilter(&f);
  }
};

struct SFrame {
  int32_t cobId;
  int firstByte;
  bool dropped;
};

// Order matters: the filter remembers node states, so an equal frame can pass first and be dropped
// later. The byte is narrowed to int8_t as the call takes it: 0x85 arrives as -123.
void ExpectSequence(CProbeAdapter& a, const std::vector<SFrame>& frames) {
  for (size_t i = 0; i < frames.size(); ++i) {
    const SFrame& f = frames[i];
    EXPECT_EQ(a.IsFiltered(f.cobId, static_cast<int8_t>(f.firstByte)), f.dropped)
        << "frame " << i << " id 0x" << std::hex << f.cobId << " byte 0x" << f.firstByte;
  }
}

TEST(AdapterCan, PortSettingOfBothConstructors) {
  std::string kind;
  int port = -1;
  int channel = -1;
  CProbeAdapter plain;
  plain.GetPortSetting(kind, &port, &channel);
  EXPECT_EQ(kind, "CAN");
  EXPECT_EQ(port, 0);
  EXPECT_EQ(channel, 0);
  CProbeAdapter real(4, 2);
  real.GetPortSetting(kind, &port, &channel);
  EXPECT_EQ(port, 4);
  EXPECT_EQ(channel, 2);
}

TEST(AdapterCan, TraceListKeepsOneEntryAndMatchesByByte) {
  CProbeAdapter a;
  // Adding the entry twice must leave one. With a duplicate, the single removal further down would
  // leave a match behind.
  a.SetupTrace(0x181, 0, true);
  a.SetupTrace(0x181, 0, true);
  // An entry set up with byte 0 matches whatever the first byte is, here 7.
  EXPECT_TRUE(a.IsTraceFrame(0x181, 7));
  EXPECT_FALSE(a.IsTraceFrame(0x182, 7));
  a.SetupTrace(0x181, 5, false);  // no such entry: nothing removed
  EXPECT_TRUE(a.IsTraceFrame(0x181, 0));
  a.SetupTrace(0x181, 0, false);  // the one entry is gone
  EXPECT_FALSE(a.IsTraceFrame(0x181, 0));

  // A byte of 0x90 matches only when it was given in its negative form.
  a.SetupTrace(0x281, 0x90, true);
  // As an int 0x90 is 144, but narrowed to int8_t it is -112, so the two never compare equal.
  EXPECT_FALSE(a.IsTraceFrame(0x281, static_cast<int8_t>(0x90)));
  a.SetupTrace(0x281, -112, true);
  EXPECT_TRUE(a.IsTraceFrame(0x281, static_cast<int8_t>(0x90)));
  EXPECT_FALSE(a.IsTraceFrame(0x281, 0x10));
}

TEST(AdapterCan, FilterWithoutNode) {
  CProbeAdapter a;
  a.Filter(0, true, {});  // node 0: the id list is not consulted
  ExpectSequence(a, {{0x181, 1, false}, {0x705, 5, false}, {0x000, 1, false}});
  a.Filter(-1, false, {});
  // With node -1, frames at 0x700 plus a node number are dropped unless their byte is 0, the
  // boot-up. 0x77F is node 127, the top of that range.
  ExpectSequence(a, {{0x705, 5, true}, {0x705, 0, false}, {0x181, 5, false}, {0x77F, 0x7F, true}});
  a.Filter(-2, false, {});
  ExpectSequence(a, {{0x705, 5, false}});
}

TEST(AdapterCan, FollowedNodePassesStateChangesOnly) {
  CProbeAdapter a;
  a.Filter(5, false, {});
  // The first state passes because nothing is remembered yet. The whole byte is compared, so 0x05
  // and 0x85 count as different states.
  ExpectSequence(a, {{0x705, 0x7F, false},
                     {0x705, 0x7F, true},
                     {0x705, 0x7F, true},
                     {0x705, 0x05, false},
                     {0x705, 0x85, false},  // node-guarding answer with toggle bit
                     {0x705, 0x05, false},
                     {0x705, 0x05, true},
                     {0x705, 0x00, false},  // boot-up always passes
                     {0x706, 0x05, true},   // node 6 is not followed
                     {0x706, 0x00, false}});
}

TEST(AdapterCan, IdListWithFollowedNode) {
  CProbeAdapter a;
  a.Filter(5, true, {0x181});
  // Besides the listed 0x181, the followed node's SDO answer (0x580 + 5) and the LSS identifier
  // 0x7E5 pass. The NMT command 0x000 gets no such exception.
  ExpectSequence(a, {{0x181, 0, false}, {0x182, 0, true}, {0x585, 0, false}, {0x7E5, 0, false}, {0x000, 1, true}});
  a.Filter(5, true, {});
  ExpectSequence(a, {{0x181, 0, true}, {0x7E4, 0, false}});
}

TEST(AdapterCan, EarlierNodesStayFollowed) {
  CProbeAdapter a;
  a.Filter(5, false, {});
  ExpectSequence(a, {{0x705, 0x7F, false}});
  // Following node 7 must not clear what is remembered of node 5: its 0x7F is still a repeat,
  // while node 7's first one is new.
  a.Filter(7, false, {});
  ExpectSequence(a, {{0x705, 0x7F, true}, {0x707, 0x7F, false}, {0x707, 0x7F, true}});
}

TEST(AdapterCan, FilterCopiesIdsAndRejectsNegativeCount) {
  CProbeAdapter a;
  std::vector<int32_t> ids{0x181};
  SMessageFilter f{5, true, 1, ids.data()};
  a.SetupMessageFilter(&f);
  ids[0] = 0x182;  // the adapter kept its own copy
  ExpectSequence(a, {{0x181, 0, false}, {0x182, 0, true}});
  SMessageFilter negative{5, true, -3, ids.data()};
  // A negative count acts as an empty list: 0x182 now stands in ids[0] and is dropped all the
  // same.
  a.SetupMessageFilter(&negative);
  ExpectSequence(a, {{0x182, 0, true}});
}

// The setters run while the receive thread tests frames.
TEST(AdapterCan, SettersWhileReceiving) {
  CProbeAdapter a;
  std::atomic<bool> stop{false};
  std::thread receiver([&] {
    while (!stop) {
      a.IsTraceFrame(0x181, 0);
      a.IsFiltered(0x705, 0x05);
      a.IsFiltered(0x182, 0);
    }
  });
  for (int i = 0; i < 2000; ++i) {
    // Entries come and go under the reader: i = 0 adds 0x181 and i = 3 removes it. The id list
    // below changes between 0 and 4 entries, so its storage changes too.
    a.SetupTrace(0x181 + i % 3, 0, i % 2 == 0);
    a.Filter(i % 10, true, std::vector<int32_t>(static_cast<size_t>(i % 5), 0x181));
  }
  // The receiver loops until it sees this flag, so it must be set before the join, and the join
  // must come before the adapter goes out of scope.
  stop = true;
  receiver.join();
}

}  // namespace
