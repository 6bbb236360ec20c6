// Feeds arbitrary byte streams, in arbitrary pieces and with arbitrary pauses, to the serial
// receive state machine, checks every record it hands on, decodes the good ones as answers and
// every one as an unsolicited telegram the way the transport's event path does.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <vector>

#include "CSerialAnswerDecoder.h"
#include "CSerialReceiver.h"
#include "ProtocolCOM.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckRecord(const protocol::SSerialRecord& record) {
    using namespace protocol;
    const SSerialFrame& frame = record.frame;
    const SSerialTelegram& t = record.telegram;
    Check(frame.length >= 1 && frame.length <= SerialFrameBytes);
    Check(t.rawLength == frame.length);
    Check(frame.bytes[0] == SerialStartByte);
    Check(t.dataLength <= SerialMaxDataBytes);
    if (t.status == SerialGood || t.status == SerialCrcMismatch) {
        Check(t.lengthByte >= SerialMinLengthByte && t.lengthByte <= SerialMaxLengthByte);
        Check(frame.length == t.lengthByte + 2);
        Check(frame.bytes[frame.length - 1] == SerialEndByte);
    }
    if (t.status == SerialGood) {
        // A good telegram is exactly what the sender frames for its node, command and data.
        const SSerialFrame again = BuildSerialFrame(t.node, t.command, t.data.data(), t.dataLength);
        Check(again.length == frame.length);
        for (int32_t i = 0; i < frame.length; ++i) {
            Check(again.bytes[i] == frame.bytes[i]);
        }
    } else {
        Check(t.status == SerialCrcMismatch || t.status == SerialIncomplete);
    }
}

}  // namespace

namespace protocol {
namespace {

// Discards what the decoder sends or logs; only the decoder's own reads are under test.
struct NullPort : ISerialAnswerPort {
    void PushEvent(const SSerialRecord&) override {}
    void SendFrame(const SSerialFrame& frame) override { Check(frame.length <= SerialFrameBytes); }
    void WriteHistory(const SHistoryRecord&) override {}
    std::string AbortText(uint32_t) override { return "abort"; }
    bool StopAsked() override { return false; }
};

// A link that never delivers: the transport is used only for its event decoding.
class NullAdapter : public IAdapterCOM {
public:
    void SetDataCallback(DataCallback) override {}
    int Open() override { return 0; }
    void Close() override {}
    void GetPortSetting(std::string& kind, int* a, int* b) override {
        kind = "COM";
        *a = -1;
        *b = -1;
    }
    void SetHotPlugCallback(HotPlugCallback) override {}
    int SetBaudrate(int) override { return 0; }
    int GetBaudrate() override { return 0; }
    int SendData(const uint8_t*, int) override { return 0; }
    int ReadReceivedData(int, uint8_t*) override { return 0; }
    int GetBufCount(int) override { return 0; }
    void SetXonXoff(bool) override {}
};

}  // namespace
}  // namespace protocol

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    protocol::CSerialReceiver receiver;
    int64_t now = 0;
    int32_t bad = 0;
    protocol::NullPort port;
    protocol::CSerialAnswerDecoder decoder(port);
    static protocol::NullAdapter adapter;
    static protocol::CProtocolCOM transport(&adapter);
    protocol::SSentTelegram request;
    request.sdo.node = input.ConsumeIntegral<uint8_t>();
    request.sdo.index = input.ConsumeIntegral<uint16_t>();
    request.sdo.subIndex = input.ConsumeIntegral<uint8_t>();
    request.sdo.length = input.ConsumeBool() ? -1 : 0;
    // Every service, the segments of a download included, waits for its answers.
    const auto service = static_cast<protocol::eSerialService>(
        input.ConsumeIntegralInRange<int>(0, static_cast<int>(protocol::eSerialService::Abort)));
    decoder.BeginRequest(service);
    if (service == protocol::eSerialService::DownloadSegment || service == protocol::eSerialService::DownloadLast) {
        decoder.BeginSegment(service == protocol::eSerialService::DownloadLast);
    }
    std::vector<uint8_t> answer;
    while (input.remaining_bytes() > 0) {
        now += input.ConsumeIntegralInRange<int64_t>(0, 300);
        const size_t piece = input.ConsumeIntegralInRange<size_t>(1, 80);
        const std::vector<uint8_t> bytes = input.ConsumeBytes<uint8_t>(piece);
        receiver.Feed(bytes.data(), bytes.size(), now, [&](const protocol::SSerialRecord& record) {
            CheckRecord(record);
            protocol::SProtEvent event;
            const int kind = transport.DecodeEvent(record, event);
            Check(kind == 0 || kind == 1 || kind == 3 || kind == 4 || kind == 10 || kind == 14);
            Check(event.id == record.telegram.node);
            if (record.telegram.status != protocol::SerialGood) {
                ++bad;
                return;
            }
            uint32_t abortCode = 0;
            bool done = false;
            decoder.DecodeAnswer(record, answer, request, abortCode, done);
            if (done) {
                answer.clear();
                decoder.BeginRequest(service);
            }
        });
    }
    Check(receiver.BadTelegramCount() == bad);
    return 0;
}
