// Decoding of frames received outside an exchange.
#include <gtest/gtest.h>

#include <limits>

#include "CanDecode.h"
#include "Protocol.h"
#include "ScriptedNode.h"
#include "Strbuilderprot.h"

using namespace protocol;
using protocol::test::MakeFrame;

namespace {

// One frame with the event and history record expected from it. The status is compared only where
// history is true.
struct SDecodeCase {
  const char* name;
  CanFrame frame;
  int currentNode;
  int kind;
  int id;
  int value;
  std::string text;
  bool history;
  int status;
};

// Under 0x705 the payload decides: no byte is a guarding request, a single 00 a boot-up, 00 FF a
// boot-up kept out of the history, and 00 00 just another frame. A state byte loses its top bit,
// so 0xFF gives 0x7F. Emergency codes have the low byte first: 10 81 is 0x8110.
TEST(CanDecode, ClassifiesFramesByCobIdAndLength) {
  // With node 5 current, its answer 0x585 is reported under the request's identifier 0x605; for
  // another current node it keeps 0x585. The largest int as current node would overflow if an
  // identifier base were simply added to it.
  const SDecodeCase cases[] = {
      {"emergency", MakeFrame(0x85, {0x10, 0x81, 0, 0, 0, 0, 0, 0}), -1, eProtEventEmcy, 5, 0x8110,
       CProtocol::GetEmcyText(0x8110), true, HistoryEmcy},
      {"sync is another frame", MakeFrame(0x80, {}), -1, eProtEventAsync, 0x80, 0, BuildIdText(0x80, "0x"), true,
       HistoryOk},
      {"boot-up", MakeFrame(0x705, {0x00}), -1, eProtEventBootup, 5, 0, BuildBootupText(5, ""), true, HistoryOk},
      {"pseudo boot-up", MakeFrame(0x705, {0x00, 0xFF}), -1, eProtEventBootup, 5, 0, BuildBootupText(5, ""), false,
       HistoryOk},
      {"two zero bytes are another frame", MakeFrame(0x705, {0x00, 0x00}), -1, eProtEventAsync, 0x705, 0,
       BuildIdText(0x705, "0x0000"), true, HistoryOk},
      {"guarding request", MakeFrame(0x705, {}), -1, eProtEventNmtRequest, 0, 0, BuildNmtText(5, -1), true, HistoryOk},
      {"heartbeat", MakeFrame(0x705, {0x05}), -1, eProtEventNmt, 5, 5, BuildHeartbeatText(5, 5), true, HistoryOk},
      {"toggle set", MakeFrame(0x705, {0xFF}), -1, eProtEventNmt, 5, 0x7F, BuildNmtText(5, 0x7F), true, HistoryOk},
      {"lss answer", MakeFrame(0x7E4, {0x5E, 5, 0, 0, 0, 0, 0, 0}), -1, eProtEventAsync, 0, 0, "0x000000000000055E",
       true, HistoryOk},
      {"lss one byte is error control of node 0xE4", MakeFrame(0x7E4, {0x05}), -1, eProtEventNmt, 0xE4, 5,
       BuildHeartbeatText(0xE4, 5), true, HistoryOk},
      {"sdo answer of the current node", MakeFrame(0x585, {0x43, 0x00, 0x10, 0x00}), 5, eProtEventAsync, 0x605, 0,
       BuildIdText(0x585, "0x00100043"), true, HistoryOk},
      {"sdo abort of the current node", MakeFrame(0x585, {0x80, 0x00, 0x10, 0x00, 0x11, 0x00, 0x09, 0x06}), 5,
       eProtEventAsync, 0x605, 0, BuildAbortText(0x585, CProtocol::GetAbortText(0x06090011)), true, HistoryError},
      {"sdo answer of another node", MakeFrame(0x585, {0x43}), 6, eProtEventAsync, 0x585, 0, BuildIdText(0x585, "0x43"),
       true, HistoryOk},
      {"current node beyond any COB-ID", MakeFrame(0x585, {0x43}), std::numeric_limits<int>::max(), eProtEventAsync,
       0x585, 0, BuildIdText(0x585, "0x43"), true, HistoryOk},
  };
  for (const auto& c : cases) {
    // A new list for each case, so no outstanding request carries over to the next.
    CGuardList guards;
    SProtEvent event;
    // Leftovers that have to be overwritten, also where the expected value is 0.
    event.text = "stale";
    event.value = 99;
    const SDecodedFrame decoded = DecodeCanFrame(c.frame, c.currentNode, guards, &event);
    EXPECT_EQ(decoded.kind, c.kind) << c.name;
    EXPECT_EQ(event.id, c.id) << c.name;
    EXPECT_EQ(event.value, c.value) << c.name;
    EXPECT_EQ(event.text, c.text) << c.name;
    EXPECT_EQ(decoded.writeHistory, c.history) << c.name;
    if (c.history) {
      EXPECT_EQ(decoded.record.kind, HistoryReceived) << c.name;
      EXPECT_EQ(decoded.record.status, c.status) << c.name;
    }
  }
}

TEST(CanDecode, EmergencyHistoryLineNamesTheCobId) {
  CGuardList guards;
  SProtEvent event;
  const auto decoded = DecodeCanFrame(MakeFrame(0x85, {0x10, 0x81}), -1, guards, &event);
  // The event names node 5, but the history line names the COB-ID 0x85. Two data bytes are enough
  // for the error code.
  EXPECT_EQ(decoded.record.text, BuildEmcyText(0x85, event.text));
  EXPECT_EQ(decoded.record.frames, "Id: 0x085   Receive-Data: 10 81");
}

TEST(CanDecode, GuardingAnswersAreToldFromHeartbeats) {
  CGuardList guards;
  SProtEvent event;
  guards.Find(0x705).pending = 1;  // one remote request sent
  DecodeCanFrame(MakeFrame(0x705, {0x05}), -1, guards, &event);
  EXPECT_EQ(event.text, BuildNmtText(5, 5));
  // 0x85 is state 5 with the toggle bit set, so the text is the same as for 0x05. With nothing
  // outstanding any more it is still told as a guarding answer, and pending stays at 0 instead of
  // going negative.
  DecodeCanFrame(MakeFrame(0x705, {0x85}), -1, guards, &event);
  EXPECT_EQ(event.text, BuildNmtText(5, 5));
  EXPECT_EQ(guards.Find(0x705).pending, 0);
  // A second toggle-clear answer in a row is a heartbeat, whatever is outstanding.
  guards.Find(0x705).pending = 2;
  DecodeCanFrame(MakeFrame(0x705, {0x05}), -1, guards, &event);
  DecodeCanFrame(MakeFrame(0x705, {0x05}), -1, guards, &event);
  EXPECT_EQ(event.text, BuildHeartbeatText(5, 5));
  // The heartbeat clears the whole count; two answers taken off one by one would not prove that,
  // but the text above shows the second was no answer.
  EXPECT_EQ(guards.Find(0x705).pending, 0);
  // A boot-up resets the entry.
  guards.Find(0x705).pending = 3;
  DecodeCanFrame(MakeFrame(0x705, {0x00}), -1, guards, &event);
  EXPECT_EQ(guards.Find(0x705).pending, 0);
  EXPECT_EQ(guards.Find(0x705).toggleClearSeen, 0);
}

TEST(CanDecode, NeverReadsBeyondEightBytes) {
  CGuardList guards;
  SProtEvent event;
  CanFrame frame = MakeFrame(0x181, {1, 2, 3, 4, 5, 6, 7, 8});
  frame.length = 15;  // a data-length code passed through by an adapter
  const auto decoded = DecodeCanFrame(frame, -1, guards, &event);
  // The event text shows the bytes as one number, with the first byte lowest, while the history
  // keeps the order in which they were received.
  EXPECT_EQ(event.text, BuildIdText(0x181, "0x0807060504030201"));
  EXPECT_EQ(decoded.record.frames, "Id: 0x181   Receive-Data: 01 02 03 04 05 06 07 08");
}

}  // namespace
