/*
 * Feeds the serial answer decoder with telegrams and checks its return code, the data and abort
 * code it hands back, and what it asks of its port. Each answer is built as a frame, cut into a
 * record by the real receiver and decoded against a request. The port records events, sent frames
 * and history lines, which tells an answer taken for the request from one passed on. The decoder
 * keeps state between calls: BeginRequest names the service whose answers count, and BeginSegment
 * says which acknowledgement of a download is due. An upload needs no such call, since its first
 * segment opens the transfer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSerialAnswerDecoder.h"
#include "CSerialReceiver.h"
#include "UploadLimits.h"

namespace protocol {
namespace {

using Bytes = std::vector<uint8_t>;

// The transport side of the decoder, recording what the decoder asks of it.
struct RecordingPort : ISerialAnswerPort {
    // Receives the telegrams that did not answer the request, those of another node included. An
    // empty list after a decode therefore means the request took the answer.
    void PushEvent(const SSerialRecord& record) override { events.push_back(record); }
    void SendFrame(const SSerialFrame& frame) override {
        // Cuts the fixed array to the frame's length, so that comparisons do not see the unused
        // bytes behind the end byte.
        sent.emplace_back(frame.bytes.begin(), frame.bytes.begin() + frame.length);
    }
    void WriteHistory(const SHistoryRecord& record) override { history.push_back(record); }
    std::string AbortText(uint32_t code) override {
        return "Object does not exist (Abort Code = 0x" + std::to_string(code) + ")";
    }
    // The decoder asks this when an upload segment arrives. A test sets stop between two segments,
    // and it holds until it is cleared or the port is replaced.
    bool StopAsked() override { return stop; }

    bool stop = false;

    // These lists grow over successive decodes. A test that looks at one step only clears them
    // first or assigns a new port.
    std::vector<SSerialRecord> events;
    std::vector<Bytes> sent;
    std::vector<SHistoryRecord> history;
};

// A received answer, framed and cut by the real receive path.
SSerialRecord Answer(uint8_t node, uint8_t command, const Bytes& data) {
    const SSerialFrame frame = BuildSerialFrame(node, command, data.data(), data.size());
    CSerialReceiver receiver;
    std::optional<SSerialRecord> record;
    for (int32_t i = 0; i < frame.length; ++i) {
        // Each byte overwrites the previous result, so only a record returned for the frame's last
        // byte survives the loop. A receiver that reported earlier or later would fail the check
        // below.
        record = receiver.Feed(frame.bytes[i], 0);
    }
    EXPECT_TRUE(record.has_value());
    return *record;
}

// An answer naming object 0x2001.01 followed by the given bytes.
SSerialRecord ObjectAnswer(uint8_t node, uint8_t command, const Bytes& payload) {
    // The index travels low byte first: 0x01, 0x20 is 0x2001, and the third byte is the subindex.
    // These are the object fields Request() asks for, so the answer matches it unless a test
    // changes the node.
    Bytes data = {0x01, 0x20, 0x01};
    data.insert(data.end(), payload.begin(), payload.end());
    return Answer(node, command, data);
}

// The length tells the kinds of read apart: 0 reads a value, -1 reads data, and the result line is
// formatted accordingly. The text is what that line starts with, so the default gives "R = ...".
SSentTelegram Request(int32_t node, int32_t length, const std::string& text = "R") {
    SSentTelegram request;
    request.sdo.node = node;
    request.sdo.index = 0x2001;
    request.sdo.subIndex = 1;
    request.sdo.length = length;
    request.text = text;
    return request;
}

// Cuts a built frame the way SendFrame does, so that both sides of a comparison hold only the
// telegram's own bytes.
Bytes Frame(const SSerialFrame& frame) { return {frame.bytes.begin(), frame.bytes.begin() + frame.length}; }

// Keeps one decoder with its port and outputs for the length of a test. The outputs are not reset
// between Decode calls, so a transfer of several telegrams gathers its bytes in data_, and a test
// that starts over must clear what it compares.
class SerialAnswerDecoder : public ::testing::Test {
protected:
    // A read waits unless a test begins another request.
    void SetUp() override { decoder_.BeginRequest(eSerialService::Read); }

    int32_t Decode(const SSerialRecord& record, const SSentTelegram& request) {
        return decoder_.DecodeAnswer(record, data_, request, abortCode_, done_);
    }

    // Stands before decoder_, which is constructed with it, because members are built in
    // declaration order. Assigning a fresh RecordingPort replaces the contents in place, so the
    // decoder goes on reporting to this same object.
    RecordingPort port_;
    CSerialAnswerDecoder decoder_{port_};
    Bytes data_;
    uint32_t abortCode_ = 0;
    bool done_ = false;
};

TEST(SerialAnswerTextTest, ReceiveText) {
    // Three data bytes make the length byte 7: node, command, data, CRC and end byte. The text
    // shows the whole frame, start byte and CRC included, and an empty record leaves just the
    // prefix without a trailing blank.
    const SSerialRecord record = Answer(1, 1, {0x00, 0x10, 0x00});
    EXPECT_EQ(BuildReceiveText(record), "Receive: 53 07 01 01 00 10 00 42 45");
    SSerialRecord empty;
    EXPECT_EQ(BuildReceiveText(empty), "Receive:");
}

TEST(SerialAnswerTextTest, SegmentTelegramsOfThePc) {
    // Asking for the next segment is command 9 without data (length 4). An acknowledgement adds
    // the sequence number as one data byte (length 5), and the closing one differs by its command
    // 10.
    EXPECT_EQ(Frame(BuildRequestNextSegmentFrame(1)), (Bytes{0x53, 0x04, 0x01, 0x09, 0x59, 0x45}));
    EXPECT_EQ(Frame(BuildAckSegmentFrame(1, 3, false)), (Bytes{0x53, 0x05, 0x01, 0x09, 0x03, 0xA4, 0x45}));
    EXPECT_EQ(Frame(BuildAckSegmentFrame(1, 3, true)), (Bytes{0x53, 0x05, 0x01, 0x0A, 0x03, 0xF2, 0x45}));
}

TEST_F(SerialAnswerDecoder, ValueAnswerIsLoggedWithItsReceiveLine) {
    const SSerialRecord record = ObjectAnswer(1, 1, {0x34, 0x12});
    EXPECT_EQ(Decode(record, Request(1, 0, "1 GOBJ 2001.01")), SerialAnswerComplete);
    EXPECT_TRUE(done_);
    // The object's three bytes are stripped, leaving the value low byte first: 0x34, 0x12 is
    // 0x1234, or 4660.
    EXPECT_EQ(data_, (Bytes{0x34, 0x12}));
    ASSERT_EQ(port_.history.size(), 1u);
    const SHistoryRecord& h = port_.history[0];
    EXPECT_EQ(h.kind, HistoryAnswer);
    EXPECT_EQ(h.text, "1 GOBJ 2001.01 = 4660 (0x1234)");
    EXPECT_EQ(h.frames, BuildReceiveText(record));
    EXPECT_EQ(h.status, HistoryOk);
    // The record's object fields stay 0 although the request named 0x2001.01; here the object
    // appears only in the text.
    EXPECT_EQ(h.index, 0);
    EXPECT_EQ(h.subIndex, 0);
    // Completing the request moved the receive line into the history record, so nothing is left
    // over for the next one.
    EXPECT_TRUE(decoder_.ReceiveText().empty());
}

TEST(SerialAnswerValueTest, ResultLines) {
    // Fifty characters are shown in full and the fifty-first turns the rest into "...". The extra
    // 'y' lies just past that limit and must not appear.
    const Bytes letters50(50, 'x');
    Bytes letters51 = letters50;
    letters51.push_back('y');
    struct Case {
        const char* name;
        int32_t length;  // the request's: -1 data read
        Bytes payload;
        std::string line;
    };
    // Up to four bytes are a number, low byte first: 0x41, 0x42 gives 0x4241, or 16961. Four bytes
    // read as signed, two as unsigned, hence -1 against 65535. From five bytes on the line shows
    // characters. A data read drops trailing NULs and shows only "..." if an unprintable byte
    // remains, while a value read keeps its length and puts a dot for each such byte.
    const Case cases[] = {
        {"four bytes FF", 0, {0xFF, 0xFF, 0xFF, 0xFF}, "R = -1 (0xFFFFFFFF)"},
        {"two bytes FF", 0, {0xFF, 0xFF}, "R = 65535 (0xFFFF)"},
        {"no value bytes", 0, {}, "R = 0"},
        {"fifty characters", 0, letters50, "R = " + std::string(50, 'x')},
        {"fifty-one characters", 0, letters51, "R = " + std::string(50, 'x') + "..."},
        {"text with NUL padding", -1, {'A', 'B', 'C', 0, 0}, "R = ABC"},
        {"text with inner NUL", -1, {'A', 'B', 0, 'C', 0}, "R = ..."},
        {"text with 0xE4", -1, {'G', 'r', 0xE4, 'n', 'e'}, "R = ..."},
        {"text with a control byte", -1, {'A', 'B', 'C', 'D', 0x0A}, "R = ..."},
        // Four bytes or fewer are a number, also for a data read.
        {"short data read", -1, {0x41, 0x42}, "R = 16961 (0x4241)"},
        // A value read shows the characters, unprintable ones as dots.
        {"value read with NUL", 0, {'A', 'B', 0, 'C', 0}, "R = AB.C."},
        {"value read with 0xE4", 0, {'G', 'r', 0xE4, 'n', 'e'}, "R = Gr.ne"},
    };
    for (const auto& c : cases) {
        // A new port and decoder per case keep the history at one entry and let no state pass from
        // one case to the next.
        RecordingPort port;
        CSerialAnswerDecoder decoder(port);
        decoder.BeginRequest(eSerialService::Read);
        Bytes data;
        // Starts at a value other than 0, so the check below proves that a successful answer
        // clears the code rather than leaving it alone.
        uint32_t abortCode = 7;
        bool done = false;
        EXPECT_EQ(decoder.DecodeAnswer(ObjectAnswer(1, 1, c.payload), data, Request(1, c.length), abortCode, done),
                  SerialAnswerComplete)
            << c.name;
        EXPECT_TRUE(done) << c.name;
        EXPECT_EQ(abortCode, 0u) << c.name;
        EXPECT_EQ(data, c.payload) << c.name;
        ASSERT_EQ(port.history.size(), 1u) << c.name;
        EXPECT_EQ(port.history[0].text, c.line) << c.name;
    }
}

TEST_F(SerialAnswerDecoder, TelegramsThatAnswerNothingGoToTheEventPath) {
    const SSentTelegram request = Request(1, 0);
    // The fixed fields differ by command. A first segment needs the object and two more bytes, so
    // four data bytes are one short, and commands 9, 10, 12 and 13 need at least their sequence
    // byte. The two answers for another object are long enough and do not count as bad.
    const SSerialRecord cases[] = {
        ObjectAnswer(1, 0, {}),                      // boot-up
        ObjectAnswer(1, 4, {0x00, 0x10}),            // emergency
        ObjectAnswer(1, 5, {}), ObjectAnswer(1, 6, {}), ObjectAnswer(1, 7, {}),
        Answer(1, 1, {0x01, 0x20, 0x02, 0x05}),      // other subindex
        Answer(1, 1, {0x02, 0x20, 0x01, 0x05}),      // other index
        // Shorter than their fixed fields.
        Answer(1, 1, {0x01, 0x20}),
        Answer(1, 3, {}),
        ObjectAnswer(1, 8, {0x00}),                  // first segment without its two extra bytes
        Answer(1, 9, {}), Answer(1, 10, {}), Answer(1, 12, {}), Answer(1, 13, {}),
    };
    for (const auto& record : cases) {
        EXPECT_EQ(Decode(record, request), SerialAnswerNotForRequest) << int{record.telegram.command};
        EXPECT_FALSE(done_);
    }
    // Neither the port nor the decoder is reset in the loop, so the events and the refused count
    // are totals over the whole table.
    EXPECT_EQ(port_.events.size(), std::size(cases));
    // The seven that are too short for their fixed fields count as bad telegrams.
    EXPECT_EQ(decoder_.RefusedCount(), 7);
    EXPECT_TRUE(port_.history.empty());
    EXPECT_TRUE(port_.sent.empty());
    EXPECT_TRUE(data_.empty());
    EXPECT_TRUE(decoder_.ReceiveText().empty());
}

TEST_F(SerialAnswerDecoder, AnswerFromAnotherNode) {
    // The addressed node was 1: keep waiting, the line stays for the next completed answer.
    const SSerialRecord other = ObjectAnswer(2, 1, {0x05});
    // The result alone does not say whether the request is over: a request to node 0 gets the same
    // code with done set. A caller has to look at done as well.
    EXPECT_EQ(Decode(other, Request(1, 0)), SerialAnswerOtherNode);
    EXPECT_FALSE(done_);
    EXPECT_EQ(port_.events.size(), 1u);
    EXPECT_EQ(decoder_.ReceiveText(), BuildReceiveText(other));

    const SSerialRecord own = ObjectAnswer(1, 1, {});
    EXPECT_EQ(Decode(own, Request(1, 0)), SerialAnswerComplete);
    ASSERT_EQ(port_.history.size(), 1u);
    EXPECT_EQ(port_.history[0].text, "R = 0");
    // Both receive lines stand in the record, in order of arrival and without a separator. The
    // answer without value bytes counts as 0.
    EXPECT_EQ(port_.history[0].frames, BuildReceiveText(other) + BuildReceiveText(own));
}

TEST_F(SerialAnswerDecoder, RequestToNodeZeroLearnsTheNode) {
    // With node 0 any node may answer. Node 5 does, and the data becomes its number, 5, instead of
    // the value byte 1 it sent.
    EXPECT_EQ(Decode(ObjectAnswer(5, 1, {0x01}), Request(0, 0)), SerialAnswerOtherNode);
    EXPECT_TRUE(done_);
    EXPECT_EQ(data_, (Bytes{5}));
    ASSERT_EQ(port_.history.size(), 1u);
    EXPECT_EQ(port_.history[0].text, "<Node 5>");
    EXPECT_EQ(port_.history[0].status, HistoryOk);
}

TEST_F(SerialAnswerDecoder, AbortAnswers) {
    // For the PC's own abort the answer naming only the object is the confirmation, so it
    // completes with code 0. The same command followed by four code bytes reports an abort by the
    // drive.
    decoder_.BeginRequest(eSerialService::Abort);
    EXPECT_EQ(Decode(ObjectAnswer(1, 3, {}), Request(1, 4)), SerialAnswerComplete);
    EXPECT_EQ(abortCode_, 0u);
    ASSERT_EQ(port_.history.size(), 1u);
    EXPECT_EQ(port_.history[0].text, "R = Abort OK");
    EXPECT_EQ(port_.history[0].status, HistoryOk);

    decoder_.BeginRequest(eSerialService::Read);
    // The code travels low byte first: 00 00 02 06 is 0x06020000. The port was not replaced since
    // the first half, so this record is the second in the history.
    EXPECT_EQ(Decode(ObjectAnswer(1, 3, {0x00, 0x00, 0x02, 0x06}), Request(1, 0)), SerialAnswerAborted);
    EXPECT_TRUE(done_);
    EXPECT_EQ(abortCode_, 0x06020000u);
    ASSERT_EQ(port_.history.size(), 2u);
    EXPECT_EQ(port_.history[1].text,
              "R = Request aborted: Object does not exist (Abort Code = 0x" + std::to_string(0x06020000) + ")");
    EXPECT_EQ(port_.history[1].status, HistoryError);
}

// An answer of another service than the request's answers nothing of it: a value does not
// confirm a write, a write's acknowledgement brings no value, and an abort without its code
// (the drive's confirmation of the PC's abort) or cut short ends no request. Each goes to the
// event path, and the request waits on for its own answer.
TEST_F(SerialAnswerDecoder, AnswersOfAnotherServiceAnswerNothing) {
    using S = eSerialService;
    struct SCase {
        const char* name;
        S service;
        SSerialRecord record;
        bool refused;  // too short or too long for its fields
    };
    // An abort is well formed with three data bytes (the object alone) or seven (object and code).
    // Six and eight fit neither form, so they count as refused whatever the service. The other
    // rows are well formed and merely belong to another service, which leaves the count as it was.
    const SCase cases[] = {
        {"value to a write", S::Write, ObjectAnswer(1, 1, {0x05, 0x00}), false},
        {"first upload segment to a write", S::Write, ObjectAnswer(1, 8, {0x3C, 0x00, 'a'}), false},
        {"download accepted to a write", S::Write, ObjectAnswer(1, 11, {}), false},
        {"write acknowledged to a read", S::Read, ObjectAnswer(1, 2, {}), false},
        {"download accepted to a read", S::Read, ObjectAnswer(1, 11, {}), false},
        {"write acknowledged to a block's first part", S::DownloadFirst, ObjectAnswer(1, 2, {}), false},
        {"value to a block", S::DownloadWhole, ObjectAnswer(1, 1, {1}), false},
        {"value to the PC's abort", S::Abort, ObjectAnswer(1, 1, {1}), false},
        {"abort confirmed to a write", S::Write, ObjectAnswer(1, 3, {}), false},
        {"abort confirmed to a read", S::Read, ObjectAnswer(1, 3, {}), false},
        {"abort of six bytes to a write", S::Write, ObjectAnswer(1, 3, {0x00, 0x00, 0x04}), true},
        {"abort of eight bytes to a read", S::Read, ObjectAnswer(1, 3, {0, 0, 0x02, 0x06, 0}), true},
        {"abort of six bytes to the PC's abort", S::Abort, ObjectAnswer(1, 3, {0x00, 0x00, 0x04}), true},
        {"any answer while no request waits", S::None, ObjectAnswer(1, 1, {1}), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        port_ = RecordingPort{};
        decoder_.BeginRequest(c.service);
        // Taken after BeginRequest, so the difference covers this one decode even though the
        // decoder is shared by all cases.
        const int32_t refused = decoder_.RefusedCount();
        EXPECT_EQ(Decode(c.record, Request(1, 2)), SerialAnswerNotForRequest);
        EXPECT_FALSE(done_);
        EXPECT_EQ(port_.events.size(), 1u);
        EXPECT_TRUE(port_.history.empty());
        EXPECT_EQ(decoder_.RefusedCount() - refused, c.refused ? 1 : 0);
    }
}

// What each service takes: its own answer, and the drive's abort with its code.
TEST_F(SerialAnswerDecoder, EachServiceTakesItsAnswersAndTheDrivesAbort) {
    using S = eSerialService;
    struct SCase {
        const char* name;
        S service;
        SSerialRecord record;
        int32_t result;
    };
    const SSerialRecord abort = ObjectAnswer(1, 3, {0x00, 0x00, 0x02, 0x06});
    // The two download services differ on purpose: a block's first part takes only command 11,
    // while a whole block may be accepted for segments (11, acknowledged) or written at once (2,
    // complete). The drive's abort with its code ends each of the services listed here.
    const SCase cases[] = {
        {"value to a read", S::Read, ObjectAnswer(1, 1, {7}), SerialAnswerComplete},
        {"first upload segment to a read", S::Read, ObjectAnswer(1, 8, {0x3C, 0x00, 'a'}), SerialAnswerSegment},
        {"acknowledged write", S::Write, ObjectAnswer(1, 2, {}), SerialAnswerComplete},
        {"accepted block", S::DownloadFirst, ObjectAnswer(1, 11, {}), SerialAnswerAcknowledged},
        {"whole block accepted for segments", S::DownloadWhole, ObjectAnswer(1, 11, {}), SerialAnswerAcknowledged},
        {"whole block written", S::DownloadWhole, ObjectAnswer(1, 2, {}), SerialAnswerComplete},
        {"confirmed abort", S::Abort, ObjectAnswer(1, 3, {}), SerialAnswerComplete},
        {"abort of a read", S::Read, abort, SerialAnswerAborted},
        {"abort of a write", S::Write, abort, SerialAnswerAborted},
        {"abort of a block", S::DownloadFirst, abort, SerialAnswerAborted},
        {"abort of a whole block", S::DownloadWhole, abort, SerialAnswerAborted},
        {"abort of the PC's abort", S::Abort, abort, SerialAnswerAborted},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        port_ = RecordingPort{};
        decoder_.BeginRequest(c.service);
        EXPECT_EQ(Decode(c.record, Request(1, 2)), c.result);
        // An answer taken for the request must not be reported a second time as an event.
        EXPECT_TRUE(port_.events.empty());
    }
}

// A segment of a block is acknowledged as one, the closing segment as the closing one: an
// intermediate acknowledgement never completes the block, except as the refusal (sequence 0)
// that asks for the closing segment again.
TEST_F(SerialAnswerDecoder, OnlyTheClosingAcknowledgementCompletesABlock) {
    const SSentTelegram request = Request(1, 80);
    decoder_.BeginRequest(eSerialService::DownloadFirst);
    // Command 11 opens the download. Until then acknowledgements of segments would belong to no
    // transfer.
    ASSERT_EQ(Decode(ObjectAnswer(1, 11, {}), request), SerialAnswerAcknowledged);
    decoder_.BeginSegment(false);
    EXPECT_EQ(Decode(Answer(1, 13, {1}), request), SerialAnswerNotForRequest);
    EXPECT_EQ(Decode(Answer(1, 12, {1}), request), SerialAnswerAcknowledged);
    // From here the closing segment is awaited, so command 12 with sequence 2 goes to the event
    // path although the transfer runs.
    decoder_.BeginSegment(true);
    EXPECT_EQ(Decode(Answer(1, 12, {2}), request), SerialAnswerNotForRequest);
    EXPECT_FALSE(done_);
    EXPECT_EQ(Decode(Answer(1, 12, {0}), request), SerialAnswerAcknowledged);  // refused: again
    EXPECT_FALSE(done_);
    EXPECT_TRUE(port_.history.empty());
    // No BeginSegment comes between the refusal and this answer: the closing segment is still the
    // one awaited, so its acknowledgement completes the block.
    EXPECT_EQ(Decode(Answer(1, 13, {2}), request), SerialAnswerComplete);
    EXPECT_TRUE(done_);
    // Just the two misplaced acknowledgements became events; the refusal with sequence 0 was
    // taken.
    EXPECT_EQ(port_.events.size(), 2u);
}

TEST_F(SerialAnswerDecoder, UnknownCommandEndsTheRequest) {
    // Unlike the unsolicited commands 4 to 7, which pass by as events, a command the decoder does
    // not know ends the request with an error record.
    EXPECT_EQ(Decode(ObjectAnswer(1, 14, {0x01}), Request(1, 0)), SerialAnswerUnexpected);
    EXPECT_TRUE(done_);
    ASSERT_EQ(port_.history.size(), 1u);
    EXPECT_EQ(port_.history[0].text, "R = ?");
    EXPECT_EQ(port_.history[0].status, HistoryError);
}

TEST_F(SerialAnswerDecoder, SegmentedDownloadAcknowledgements) {
    const SSentTelegram request = Request(3, 30);
    decoder_.BeginRequest(eSerialService::DownloadFirst);
    const SSerialRecord accepted = ObjectAnswer(3, 11, {});
    // This answer opens the transfer and ties it to node 3, which is why the telegrams of node 9
    // below are not taken even though their commands fit.
    EXPECT_EQ(Decode(accepted, request), SerialAnswerAcknowledged);
    EXPECT_FALSE(done_);
    decoder_.BeginSegment(false);
    // Only the node whose transfer runs acknowledges its segments.
    EXPECT_EQ(Decode(Answer(9, 12, {0x01}), request), SerialAnswerNotForRequest);
    EXPECT_EQ(Decode(Answer(9, 13, {0x01}), request), SerialAnswerNotForRequest);
    EXPECT_EQ(port_.events.size(), 2u);
    EXPECT_EQ(Decode(Answer(3, 12, {0x01}), request), SerialAnswerAcknowledged);
    EXPECT_FALSE(done_);
    EXPECT_TRUE(port_.history.empty());
    decoder_.BeginSegment(true);
    const SSerialRecord last = Answer(3, 13, {0x03});
    EXPECT_EQ(Decode(last, request), SerialAnswerComplete);
    EXPECT_TRUE(done_);
    // The data gathers the sequence bytes of the acknowledgements taken: 1 from the intermediate
    // one and 3 from the closing one. Those of node 9 left nothing, and the 3 is also the number
    // in the result line.
    EXPECT_EQ(data_, (Bytes{0x01, 0x03}));
    ASSERT_EQ(port_.history.size(), 1u);
    EXPECT_EQ(port_.history[0].text, "R = OK Seq3");
    // Only the first and the last receive line of a transfer are kept, joined by a mark; the line
    // of the acknowledgement with sequence 1 is left out.
    EXPECT_EQ(port_.history[0].frames, BuildReceiveText(accepted) + " \n... " + BuildReceiveText(last));
}

TEST_F(SerialAnswerDecoder, SegmentedUpload) {
    const SSentTelegram request = Request(1, -1);
    // Behind the object come two extra bytes, then the first data. This segment carries no
    // sequence number, so numbering starts at 1 with the next telegram.
    const SSerialRecord first = ObjectAnswer(1, 8, {0x00, 0x00, 'a', 'b'});
    EXPECT_EQ(Decode(first, request), SerialAnswerSegment);
    EXPECT_EQ(Decode(Answer(1, 9, {1, 'c'}), request), SerialAnswerSegment);
    EXPECT_EQ(Decode(Answer(1, 9, {2, 'd', 'e'}), request), SerialAnswerSegment);
    EXPECT_FALSE(done_);
    const SSerialRecord last = Answer(1, 10, {3, 'f'});
    EXPECT_EQ(Decode(last, request), SerialAnswerComplete);
    EXPECT_TRUE(done_);

    EXPECT_EQ(data_, (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
    // One frame answers each segment: the first draws the request for the next, the numbered ones
    // an acknowledgement repeating their number, and the last one the closing form.
    const std::vector<Bytes> expectedSent = {
        Frame(BuildRequestNextSegmentFrame(1)), Frame(BuildAckSegmentFrame(1, 1, false)),
        Frame(BuildAckSegmentFrame(1, 2, false)), Frame(BuildAckSegmentFrame(1, 3, true))};
    EXPECT_EQ(port_.sent, expectedSent);
    ASSERT_EQ(port_.history.size(), 1u);
    EXPECT_EQ(port_.history[0].text, "R = abcdef");
    EXPECT_EQ(port_.history[0].frames, BuildReceiveText(first) + " \n... " + BuildReceiveText(last));
}

// A stop asked on the port ends an upload at the segment that arrives next, the first one
// included: no further segment is asked for, the request ends as aborted with its record. The
// last segment still completes it: nothing more would be asked for anyway.
TEST_F(SerialAnswerDecoder, AStopEndsTheUploadBeforeItsNextSegment) {
    const SSentTelegram request = Request(1, -1);
    struct SCase {
        // This is also the position in records of the segment that meets the stop. For 2, the
        // first segment and segment 1 are decoded normally, then the segment numbered 2 ends the
        // upload.
        int stopAfter;  // segments decoded before the stop is asked
        bool lastNext;  // the segment after the stop is the last one
    } cases[] = {{0, false}, {2, false}, {3, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.stopAfter);
        // Drops the transfer the previous case may have left, so the first segment opens a new one
        // with the numbering back at 1.
        decoder_.BeginRequest(eSerialService::Read);
        port_ = RecordingPort{};
        data_.clear();
        std::vector<SSerialRecord> records = {ObjectAnswer(1, 8, {0, 0, 'a'}), Answer(1, 9, {1, 'b'}),
                                              Answer(1, 9, {2, 'c'}), Answer(1, c.lastNext ? 10 : 9, {3, 'd'})};
        for (int i = 0; i < c.stopAfter; ++i) ASSERT_EQ(Decode(records[i], request), SerialAnswerSegment);
        // Noted before the stop, so that the comparison below shows the arriving segment drew no
        // frame, neither an acknowledgement nor a refusal.
        const size_t sent = port_.sent.size();
        port_.stop = true;
        const int32_t result = Decode(records[c.stopAfter], request);
        EXPECT_TRUE(done_);
        ASSERT_EQ(port_.history.size(), 1u);
        if (c.lastNext) {
            EXPECT_EQ(result, SerialAnswerComplete);
            EXPECT_EQ(abortCode_, 0u);
            continue;
        }
        EXPECT_EQ(result, SerialAnswerAborted);
        EXPECT_EQ(abortCode_, kTransferStoppedAbort);
        EXPECT_EQ(port_.sent.size(), sent) << "a segment asked for after the stop";
        EXPECT_EQ(port_.history[0].status, HistoryError);
        // A segment after the stop belongs to no transfer any more.
        port_.stop = false;
        // With the stop withdrawn, only the ended transfer can be the reason this segment is
        // turned away.
        EXPECT_EQ(Decode(Answer(1, 9, {4, 'e'}), request), SerialAnswerNotForRequest);
    }
}

TEST_F(SerialAnswerDecoder, RepeatedSegmentIsRefusedOnce) {
    const SSentTelegram request = Request(1, -1);
    Decode(ObjectAnswer(1, 8, {0, 0}), request);
    Decode(Answer(1, 9, {1, 'a'}), request);
    Decode(Answer(1, 9, {2, 'b'}), request);
    port_.sent.clear();
    // Sequence 3 is expected, so the second 2 is answered with sequence 0, the refusal. Its byte
    // is not appended and the expected number does not move, which is why 3 completes the upload
    // with a single 'b'.
    EXPECT_EQ(Decode(Answer(1, 9, {2, 'b'}), request), SerialAnswerSegment);
    EXPECT_EQ(port_.sent, (std::vector<Bytes>{Frame(BuildAckSegmentFrame(1, 0, false))}));
    EXPECT_EQ(Decode(Answer(1, 10, {3, 'c'}), request), SerialAnswerComplete);
    EXPECT_EQ(data_, (Bytes{'a', 'b', 'c'}));
}

TEST_F(SerialAnswerDecoder, ThirdSequenceErrorIsNotAnswered) {
    const SSentTelegram request = Request(1, -1);
    Decode(ObjectAnswer(1, 8, {0, 0}), request);
    port_.sent.clear();
    EXPECT_EQ(Decode(Answer(1, 9, {5}), request), SerialAnswerSegment);
    EXPECT_EQ(Decode(Answer(1, 9, {6}), request), SerialAnswerSegment);
    // Two wrong numbers were each answered with a refusal. The third, here in a last segment, gets
    // no frame and a result of its own, and done stays false so that the caller decides what
    // follows.
    EXPECT_EQ(Decode(Answer(1, 10, {7}), request), SerialAnswerBadLastSegment);
    EXPECT_FALSE(done_);
    const std::vector<Bytes> naks = {Frame(BuildAckSegmentFrame(1, 0, false)), Frame(BuildAckSegmentFrame(1, 0, false))};
    EXPECT_EQ(port_.sent, naks);
    // Segment 1 is still the one expected.
    EXPECT_EQ(Decode(Answer(1, 9, {1, 'x'}), request), SerialAnswerSegment);
    EXPECT_EQ(port_.sent.back(), Frame(BuildAckSegmentFrame(1, 1, false)));
}

TEST_F(SerialAnswerDecoder, SegmentNumbersWrapAfter255) {
    const SSentTelegram request = Request(1, -1);
    Decode(ObjectAnswer(1, 8, {0, 0}), request);
    for (int seq = 1; seq <= 255; ++seq) {
        ASSERT_EQ(Decode(Answer(1, 9, {static_cast<uint8_t>(seq)}), request), SerialAnswerSegment);
    }
    port_.sent.clear();
    // After 255 comes 1, not 0, because sequence 0 in an acknowledgement means refusal.
    EXPECT_EQ(Decode(Answer(1, 9, {1}), request), SerialAnswerSegment);
    EXPECT_EQ(port_.sent, (std::vector<Bytes>{Frame(BuildAckSegmentFrame(1, 1, false))}));
}

// Segments and acknowledgements belong to the transfer of the request in progress: without
// one, from another node, or left over from an earlier request, they answer nothing.
TEST_F(SerialAnswerDecoder, SegmentsOutsideTheirTransferAreNotTaken) {
    const SSentTelegram request = Request(1, -1);
    // These are well formed and would be taken inside a matching transfer. Here no first segment
    // and no accepted download came before them.
    const SSerialRecord strays[] = {Answer(1, 9, {1, 'a'}), Answer(1, 10, {1, 'a'}), Answer(1, 12, {1}),
                                    Answer(1, 13, {1})};
    for (const auto& record : strays) {
        EXPECT_EQ(Decode(record, request), SerialAnswerNotForRequest) << int{record.telegram.command};
    }
    EXPECT_TRUE(port_.sent.empty());

    Decode(ObjectAnswer(1, 8, {0, 0}), request);
    port_.sent.clear();
    // Node 1 runs the upload, so a last segment from node 2 must neither complete it nor draw a
    // refusal that would disturb the transfer.
    EXPECT_EQ(Decode(Answer(2, 10, {1, 'x'}), request), SerialAnswerNotForRequest);
    EXPECT_EQ(Decode(Answer(1, 12, {1}), request), SerialAnswerNotForRequest);  // upload, not download
    EXPECT_TRUE(port_.sent.empty());
    EXPECT_FALSE(done_);

    // The next request does not take the old upload's segments.
    decoder_.BeginRequest(eSerialService::Read);
    EXPECT_EQ(Decode(Answer(1, 10, {1, 'x'}), request), SerialAnswerNotForRequest);
    EXPECT_TRUE(port_.history.empty());
    // Four strays before the upload, two during it and one after the new request make seven
    // events. None is malformed, so the refused count stays 0.
    EXPECT_EQ(port_.events.size(), std::size(strays) + 3);
    EXPECT_EQ(decoder_.RefusedCount(), 0);
}

TEST_F(SerialAnswerDecoder, LinesOfAnUnfinishedRequestDoNotReachTheNext) {
    const SSerialRecord other = ObjectAnswer(2, 1, {0x05});
    EXPECT_EQ(Decode(other, Request(1, 0)), SerialAnswerOtherNode);
    EXPECT_FALSE(decoder_.ReceiveText().empty());
    // Beginning a request discards the receive lines gathered so far. Without that, the line of
    // node 2 would stand in front of the write's own in the history.
    decoder_.BeginRequest(eSerialService::Write);  // the first request timed out
    const SSerialRecord own = ObjectAnswer(1, 2, {});
    EXPECT_EQ(Decode(own, Request(1, 1)), SerialAnswerComplete);
    ASSERT_EQ(port_.history.size(), 1u);
    EXPECT_EQ(port_.history[0].frames, BuildReceiveText(own));
}

TEST_F(SerialAnswerDecoder, LongUploadShowsFiftyCharacters) {
    const SSentTelegram request = Request(1, -1);
    Decode(ObjectAnswer(1, 8, {0, 0}), request);
    // Its first byte is taken as the sequence, 'q' where 1 is expected, so none of its characters
    // reach the text.
    Decode(Answer(1, 9, Bytes(50, 'q')), request);  // sequence 'q' is wrong: refused
    Bytes segment(1, 1);
    segment.insert(segment.end(), 40, 'a');
    Decode(Answer(1, 9, segment), request);
    segment[0] = 2;
    // Two segments of 40 characters make 80, of which the line shows fifty and "...". They are cut
    // in two because one telegram cannot hold that many data bytes.
    EXPECT_EQ(Decode(Answer(1, 10, segment), request), SerialAnswerComplete);
    ASSERT_EQ(port_.history.size(), 1u);
    EXPECT_EQ(port_.history[0].text, "R = " + std::string(50, 'a') + "...");
}

}  // namespace
}  // namespace protocol
