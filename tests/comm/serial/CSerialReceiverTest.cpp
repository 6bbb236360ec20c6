/*
 * Feeds raw bytes to the serial receiver and checks the records it cuts from them, good or broken,
 * and where a finished record is routed. The receiver looks for a start byte, takes the length
 * from the next byte and hands a record to a callback once the telegram is complete, refused or
 * timed out. Time is passed in with the bytes, so the tests set the clock themselves. Bytes of an
 * unfinished telegram stay in the receiver between calls, so how a stream is split must not
 * matter.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CSerialReceiver.h"

namespace protocol {
namespace {

// Reads blank-separated hexadecimal numbers until the text ends or something else appears; each is
// cut to one byte.
std::vector<uint8_t> Hex(const std::string& text) {
    std::istringstream in(text);
    std::vector<uint8_t> bytes;
    unsigned value = 0;
    while (in >> std::hex >> value) {
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

std::vector<uint8_t> FrameBytes(const SSerialRecord& record) {
    return {record.frame.bytes.begin(), record.frame.bytes.begin() + record.frame.length};
}

// Start byte 0x53, length 7, node 1, command 1, three data bytes, CRC 0x42 and end byte 0x45
// ('E'). The length counts what follows it, so the whole frame has 7 + 2 = 9 bytes.
const std::vector<uint8_t> ReadRequest = Hex("53 07 01 01 00 10 00 42 45");

// Holds one receiver and the records it delivered, both kept over several Feed calls, so a
// telegram may be spread over calls with different times.
class SerialReceiver : public ::testing::Test {
protected:
    // Feeds the bytes at time now in pieces of the given size (0: one piece).
    void Feed(const std::vector<uint8_t>& bytes, size_t piece = 0, int64_t now = 1000) {
        if (piece == 0) {
            piece = bytes.size();
        }
        for (size_t pos = 0; pos < bytes.size(); pos += piece) {
            // The last piece may be shorter: ten bytes in pieces of four go in as 4, 4 and 2.
            const size_t count = std::min(piece, bytes.size() - pos);
            receiver_.Feed(bytes.data() + pos, count, now,
                           [this](const SSerialRecord& record) { records_.push_back(record); });
        }
    }

    CSerialReceiver receiver_;
    std::vector<SSerialRecord> records_;
};

TEST_F(SerialReceiver, StrayByteThenGoodTelegramInAnySplit) {
    std::vector<uint8_t> stream = {0x11};
    stream.insert(stream.end(), ReadRequest.begin(), ReadRequest.end());
    // One receiver serves all splits, so each round also relies on the previous one having left it
    // waiting for a start byte.
    for (size_t piece : {size_t{0}, size_t{1}, size_t{2}, size_t{4}, size_t{7}}) {
        records_.clear();
        Feed(stream, piece);
        ASSERT_EQ(records_.size(), 1u) << "piece " << piece;
        const SSerialTelegram& t = records_[0].telegram;
        EXPECT_EQ(t.status, SerialGood);
        EXPECT_EQ(t.node, 1);
        EXPECT_EQ(t.command, 1);
        EXPECT_EQ(t.dataLength, 3);
        EXPECT_EQ(t.lengthByte, 7);
        EXPECT_EQ(t.rawLength, 9);
        EXPECT_EQ(t.data[0], 0x00);
        EXPECT_EQ(t.data[1], 0x10);
        EXPECT_EQ(t.data[2], 0x00);
        EXPECT_EQ(FrameBytes(records_[0]), ReadRequest);
        EXPECT_TRUE(receiver_.IsWaiting());
    }
    // The stray 0x11 is skipped before each start byte without counting as a bad telegram.
    EXPECT_EQ(receiver_.BadTelegramCount(), 0);
}

TEST_F(SerialReceiver, TwoTelegramsInOneNotification) {
    std::vector<uint8_t> stream = ReadRequest;
    const std::vector<uint8_t> write = Hex("53 09 01 02 40 60 00 0F 00 25 45");
    stream.insert(stream.end(), write.begin(), write.end());
    // One call must deliver both records in order; stopping after the first would lose the second
    // or delay it until more bytes came.
    Feed(stream);
    ASSERT_EQ(records_.size(), 2u);
    EXPECT_EQ(records_[0].telegram.command, 1);
    EXPECT_EQ(records_[1].telegram.command, 2);
    EXPECT_EQ(records_[1].telegram.dataLength, 5);
    EXPECT_EQ(FrameBytes(records_[1]), write);
}

TEST_F(SerialReceiver, BrokenTelegrams) {
    struct Case {
        const char* name;
        const char* bytes;
        int32_t status;
        int32_t rawLength;
    };
    const Case cases[] = {
        {"crc changed", "53 07 01 01 00 10 00 43 45", SerialCrcMismatch, 9},
        {"end byte missing", "53 07 01 01 00 10 00 42 46", SerialIncomplete, 9},
        // The end position holds no 'E': no CRC check, even when the CRC would be wrong.
        {"both broken", "53 07 01 01 00 10 00 00 00", SerialIncomplete, 9},
    };
    for (const auto& c : cases) {
        // A receiver per case keeps the bad count at 1 and any leftover bytes out of the next
        // case.
        CSerialReceiver receiver;
        const std::vector<uint8_t> bytes = Hex(c.bytes);
        std::vector<SSerialRecord> records;
        receiver.Feed(bytes.data(), bytes.size(), 0, [&](const SSerialRecord& r) { records.push_back(r); });
        ASSERT_EQ(records.size(), 1u) << c.name;
        EXPECT_EQ(records[0].telegram.status, c.status) << c.name;
        EXPECT_EQ(records[0].telegram.rawLength, c.rawLength) << c.name;
        EXPECT_EQ(records[0].telegram.node, 1) << c.name;
        EXPECT_EQ(FrameBytes(records[0]), bytes) << c.name;
        EXPECT_EQ(receiver.BadTelegramCount(), 1) << c.name;
        // Both flags are true, yet the broken telegram goes to the event path: its status decides
        // before tracing is looked at.
        EXPECT_EQ(RouteSerialRecord(records[0].telegram, true, true), eSerialRoute::Event) << c.name;
    }
}

TEST_F(SerialReceiver, ShortestTelegramHasNoData) {
    // Length 4 covers node, command, CRC and end byte, the least a telegram can have.
    Feed(Hex("53 04 01 00 50 45"));
    ASSERT_EQ(records_.size(), 1u);
    EXPECT_EQ(records_[0].telegram.status, SerialGood);
    EXPECT_EQ(records_[0].telegram.dataLength, 0);
    EXPECT_EQ(records_[0].telegram.lengthByte, 4);
    EXPECT_EQ(records_[0].telegram.rawLength, 6);
}

TEST_F(SerialReceiver, LongestTelegramFillsTheRecord) {
    std::vector<uint8_t> data(SerialMaxDataBytes);
    for (size_t i = 0; i < data.size(); ++i) {
        // Length 63 is already out of range, so there are fewer than 64 data bytes. The values
        // therefore stay distinct, which reveals a misplaced byte, and none equals the start or
        // end byte.
        data[i] = static_cast<uint8_t>(0xC0 + i);
    }
    const SSerialFrame frame = BuildSerialFrame(7, 10, data.data(), data.size());
    // The whole array is fed, since the longest telegram leaves no unused bytes at its end.
    Feed({frame.bytes.begin(), frame.bytes.end()}, 1);
    ASSERT_EQ(records_.size(), 1u);
    const SSerialTelegram& t = records_[0].telegram;
    EXPECT_EQ(t.status, SerialGood);
    EXPECT_EQ(t.dataLength, SerialMaxDataBytes);
    EXPECT_EQ(t.rawLength, SerialFrameBytes);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), t.data.begin()));
}

// A length byte no telegram can have is refused at once and counted; the bytes that follow are
// searched for the next start byte.
TEST_F(SerialReceiver, LengthByteOutOfRangeIsRefused) {
    for (uint8_t length : {uint8_t{0}, uint8_t{1}, uint8_t{3}, uint8_t{63}, uint8_t{0xFF}}) {
        CSerialReceiver receiver;
        std::vector<SSerialRecord> records;
        const auto sink = [&](const SSerialRecord& r) { records.push_back(r); };
        // The six bytes after the refused length contain no 0x53. They are dropped without a
        // record or a count, and the good telegram behind them is still found.
        std::vector<uint8_t> bytes = {0x53, length, 0x01, 0x01, 0x00, 0x10, 0x00, 0x42};
        bytes.insert(bytes.end(), ReadRequest.begin(), ReadRequest.end());
        receiver.Feed(bytes.data(), bytes.size(), 0, sink);
        ASSERT_EQ(records.size(), 2u) << int{length};
        EXPECT_EQ(records[0].telegram.status, SerialIncomplete);
        // Only the start byte and the refused length byte belong to the record; nothing after them
        // is taken as node or command.
        EXPECT_EQ(records[0].telegram.rawLength, 2);
        EXPECT_EQ(records[0].telegram.dataLength, 0);
        EXPECT_EQ(records[0].telegram.lengthByte, length);
        EXPECT_EQ(FrameBytes(records[0]), (std::vector<uint8_t>{0x53, length}));
        EXPECT_EQ(records[1].telegram.status, SerialGood);
        EXPECT_EQ(receiver.BadTelegramCount(), 1);
    }
}

TEST_F(SerialReceiver, TimeoutNoticedByTheNextByte) {
    Feed(Hex("53 07 01"), 1, 1000);
    EXPECT_TRUE(records_.empty());
    // 250 ms of silence, then a new start byte.
    Feed({0x53}, 1, 1250);
    // No timer reports the silence; the record appears when the next byte arrives. Three bytes had
    // come, so the node is known and the command is still 0.
    ASSERT_EQ(records_.size(), 1u);
    const SSerialRecord& timedOut = records_[0];
    EXPECT_EQ(timedOut.telegram.status, SerialIncomplete);
    EXPECT_EQ(timedOut.telegram.rawLength, 3);
    EXPECT_EQ(timedOut.telegram.dataLength, 0);
    EXPECT_EQ(timedOut.telegram.node, 1);
    EXPECT_EQ(timedOut.telegram.command, 0);
    EXPECT_EQ(FrameBytes(timedOut), Hex("53 07 01"));
    EXPECT_EQ(receiver_.BadTelegramCount(), 1);
    // The second start byte began a new telegram.
    Feed(std::vector<uint8_t>(ReadRequest.begin() + 1, ReadRequest.end()), 1, 1300);
    ASSERT_EQ(records_.size(), 2u);
    EXPECT_EQ(records_[1].telegram.status, SerialGood);
}

TEST_F(SerialReceiver, TimeoutBoundary) {
    // Exactly 200 ms after the start byte is still in time.
    Feed(Hex("53 07 01 01 00"), 1, 0);
    Feed(Hex("10 00 42 45"), 1, 200);
    ASSERT_EQ(records_.size(), 1u);
    EXPECT_EQ(records_[0].telegram.status, SerialGood);

    // A byte after the time-out that is no start byte is dropped with the stale telegram.
    records_.clear();
    Feed(Hex("53 07 01 01 00"), 1, 1000);
    // 1201 - 1000 is 201 ms, one too many. The first byte, 0x10, reports the stale telegram with
    // its five bytes, and the three after it hold no start byte either, so the receiver ends up
    // waiting.
    Feed(Hex("10 00 42 45"), 1, 1201);
    ASSERT_EQ(records_.size(), 1u);
    EXPECT_EQ(records_[0].telegram.status, SerialIncomplete);
    EXPECT_EQ(records_[0].telegram.rawLength, 5);
    EXPECT_EQ(records_[0].telegram.command, 1);
    EXPECT_TRUE(receiver_.IsWaiting());
}

TEST(RouteSerialRecordTest, TraceDataOnlyForTracedNodesWithAHandler) {
    SSerialTelegram trace;
    trace.command = SerialTraceDataCommand;
    SSerialTelegram other;
    other.command = 1;
    struct Case {
        const SSerialTelegram* telegram;
        bool traced;
        bool handler;
        eSerialRoute route;
    };
    // Trace data needs its command, a traced node and a handler together. If one of them is
    // lacking, the telegram takes the ordinary answer path and is not lost.
    const Case cases[] = {
        {&trace, true, true, eSerialRoute::TraceData},
        {&trace, false, true, eSerialRoute::Answer},
        {&trace, true, false, eSerialRoute::Answer},
        {&other, true, true, eSerialRoute::Answer},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RouteSerialRecord(*c.telegram, c.traced, c.handler), c.route);
    }
}

}  // namespace
}  // namespace protocol
