#pragma once
// Decoding of a drive's answer telegrams against the request that waits for them, including
// segmented uploads and the acknowledgements of segmented downloads. Passive: what it sends,
// hands back to the event path or logs goes through ISerialAnswerPort, so the transport keeps
// the threads, queues and adapter.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "ProtRecords.h"
#include "SerialTelegram.h"

namespace protocol {

// Results of CSerialAnswerDecoder::DecodeAnswer.
enum eSerialAnswer : int32_t {
    SerialAnswerAcknowledged = 0,  // a download step was accepted
    SerialAnswerBadLastSegment = 1,
    SerialAnswerComplete = 3,
    SerialAnswerAborted = 4,
    SerialAnswerUnexpected = 5,
    SerialAnswerNotForRequest = 6,  // handed to the event path; keep waiting
    SerialAnswerSegment = 7,        // an upload segment was handled; restart the time-out
    SerialAnswerOtherNode = 11,
};

// What a request asks of the drive; the decoder takes only the answers of that service.
enum class eSerialService {
    None,             // no request waits
    Read,             // a value (or, for a long one, its first upload segment)
    Write,            // a write of up to four bytes
    DownloadFirst,    // the first telegram of a block that further segments complete
    DownloadWhole,    // the first telegram that carries the whole block
    DownloadSegment,  // a segment before the last
    DownloadLast,     // the closing segment
    Abort,            // the PC's abort
};

// What the decoder needs of the transport.
class ISerialAnswerPort {
public:
    virtual ~ISerialAnswerPort() = default;
    // Hands a telegram that answers nothing of this request to the event path.
    virtual void PushEvent(const SSerialRecord& record) = 0;
    // Sends a telegram; the result is not used.
    virtual void SendFrame(const SSerialFrame& frame) = 0;
    // Stores one record in the port's communication history.
    virtual void WriteHistory(const SHistoryRecord& record) = 0;
    // Text of an SDO abort code.
    virtual std::string AbortText(uint32_t code) = 0;
    // A stop is asked on the port (its close, an abort): no further segment is asked for.
    virtual bool StopAsked() = 0;
};

// "Receive: 53 07 01 ..." - every raw byte of the record.
std::string BuildReceiveText(const SSerialRecord& record);

// The PC's request for the next upload segment: 'S', 4, node, 9, CRC, 'E'.
SSerialFrame BuildRequestNextSegmentFrame(uint8_t node);
// The PC's acknowledgement of an upload segment: 'S', 5, node, 9 + last, value, CRC, 'E'.
// value 0 is a negative acknowledgement.
SSerialFrame BuildAckSegmentFrame(uint8_t node, uint8_t value, bool last);

// One per transport. Used only by the thread of the request that waits (one request per port
// at a time, under the engine's port lock), so it has no lock of its own.
class CSerialAnswerDecoder {
public:
    explicit CSerialAnswerDecoder(ISerialAnswerPort& port) : port_(port) {}

    // request: the waiting request (its sdo node, index, subIndex, length and its text).
    // Appends value bytes, segment data, sequence numbers or the answering node to data.
    // Sets done when the answer completes the request and then has written its history record.
    int32_t DecodeAnswer(const SSerialRecord& record, std::vector<uint8_t>& data, const SSentTelegram& request,
                         uint32_t& abortCode, bool& done);

    // A new request of the service starts: no segment or acknowledgement of an earlier transfer
    // is taken any more, and lines collected for an earlier request that never completed are
    // dropped. An answer of another service (a value to a write, a write's acknowledgement to
    // a read) answers nothing of it.
    void BeginRequest(eSerialService service);
    // The next segment of the running download goes out: only its acknowledgement is taken.
    void BeginSegment(bool last);

    // Ends the request's transfer for a stop on the port: its history record, the stop's abort
    // code, SerialAnswerAborted. The PC sends nothing more for it; the drive ends it by its own
    // time-out, as after a third sequence error.
    int32_t Stop(const SSentTelegram& request, uint32_t& abortCode);

    // The "Receive:" lines collected since the last completed answer.
    const std::string& ReceiveText() const { return receiveText_; }

    // Answers refused because they are shorter than their fixed fields. Read from any thread.
    int32_t RefusedCount() const { return refused_.load(); }

private:
    int32_t DecodeSegment(const SSerialRecord& record, std::vector<uint8_t>& data, const SSentTelegram& request,
                          uint32_t& abortCode, bool& done);
    int32_t DecodeObjectAnswer(const SSerialRecord& record, std::vector<uint8_t>& data,
                               const SSentTelegram& request, uint32_t& abortCode, bool& done);
    // Too short for its fixed fields: to the event path and counted.
    int32_t Refuse(const SSerialRecord& record);
    // Well formed but no answer to this request: to the event path.
    int32_t NotForRequest(const SSerialRecord& record);
    void Complete(int32_t result, const SSentTelegram& request, const std::string& valueText,
                  const std::string& hexText);

    ISerialAnswerPort& port_;
    int32_t segmentCounter_ = 0;  // last upload segment accepted; 1..255, then 1 again
    int32_t sequenceErrors_ = 0;  // consecutive sequence errors of the current upload
    std::string receiveText_;
    // The segmented transfer of the current request, set by the drive's first upload segment
    // or its acceptance of a download. Segments and acknowledgements count only from its node.
    enum class eTransfer { None, Upload, Download } transfer_ = eTransfer::None;
    uint8_t transferNode_ = 0;
    eSerialService service_ = eSerialService::None;
    std::atomic<int32_t> refused_{0};
};

}  // namespace protocol
