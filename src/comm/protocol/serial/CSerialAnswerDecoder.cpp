#include "CSerialAnswerDecoder.h"

#include <algorithm>
#include <string_view>

#include "AnswerText.h"
#include "HexText.h"
#include "Strbuilderprot.h"
#include "UploadLimits.h"

namespace protocol {

namespace {

// Commands of the serial telegram as the answer decoder sees them.
enum eSerialCommand : uint8_t {
    CmdValue = 1,
    CmdWriteAck = 2,
    CmdAbort = 3,
    CmdUploadFirst = 8,
    CmdUploadSegment = 9,
    CmdUploadLast = 10,
    CmdDownloadAccepted = 11,
    CmdDownloadSegmentAck = 12,
    CmdDownloadLastAck = 13,
};

// Commands that only the event path handles (boot-up, emergency, status word, trace, ...).
constexpr bool IsEventCommand(uint8_t command) {
    return command == 0 || command == 4 || command == 5 || command == 6 || command == 7;
}

// Index (2 bytes) and subindex lead every answer that names an object.
constexpr int32_t ObjectFieldBytes = 3;
// An abort answer: the object's fields and the four bytes of its code; the drive confirms the
// PC's abort with the fields alone.
constexpr int32_t AbortAnswerBytes = ObjectFieldBytes + 4;

// Whether an object answer of the command (no segment, no segment acknowledgement) answers
// the service. The drive may end every request with an abort; a read of a long value may come
// in segments; a block that fits its first telegram is acknowledged as a write.
bool AnswersService(eSerialService service, uint8_t command) {
    if (command == CmdAbort) return service != eSerialService::None;
    switch (service) {
        case eSerialService::Read:
            return command == CmdValue || command == CmdUploadFirst;
        case eSerialService::Write:
            return command == CmdWriteAck;
        case eSerialService::DownloadFirst:
            return command == CmdDownloadAccepted;
        case eSerialService::DownloadWhole:
            return command == CmdDownloadAccepted || command == CmdWriteAck;
        default:
            return false;
    }
}
// The first upload segment carries two further bytes before its payload.
constexpr int32_t UploadFirstFieldBytes = 5;
constexpr int32_t MaxSequenceErrorsAnswered = 2;
constexpr int32_t DataReadLength = -1;
const char* const Continuation = " \n...";

std::string ResultLine(int32_t result, const SSentTelegram& request, const std::string& value,
                       const std::string& hex) {
    const std::string& r = request.text;
    const bool dataRead = request.sdo.length == DataReadLength;
    switch (result) {
        case SerialAnswerComplete:
            if (!hex.empty()) {
                return r + " = " + value + " (0x" + hex + ")";
            }
            return r + CharacterAnswerTail(value, dataRead);
        case SerialAnswerAborted:
            return r + " = " + value;
        case SerialAnswerOtherNode:
            return "<Node " + value + ">";
        default:
            return r + " = ?";
    }
}

void Append(std::vector<uint8_t>& data, const uint8_t* bytes, int32_t count) {
    if (count > 0) {
        data.insert(data.end(), bytes, bytes + count);
    }
}

}  // namespace

std::string BuildReceiveText(const SSerialRecord& record) {
    std::string text = "Receive:";
    const int32_t count = std::clamp<int32_t>(record.frame.length, 0, SerialFrameBytes);
    for (int32_t i = 0; i < count; ++i) {
        text += ' ';
        text += hlp::ToHexStr(record.frame.bytes[i], 2);
    }
    return text;
}

SSerialFrame BuildRequestNextSegmentFrame(uint8_t node) {
    return BuildSerialFrame(node, CmdUploadSegment, nullptr, 0);
}

SSerialFrame BuildAckSegmentFrame(uint8_t node, uint8_t value, bool last) {
    return BuildSerialFrame(node, last ? CmdUploadLast : CmdUploadSegment, &value, 1);
}

int32_t CSerialAnswerDecoder::DecodeAnswer(const SSerialRecord& record, std::vector<uint8_t>& data,
                                           const SSentTelegram& request, uint32_t& abortCode, bool& done) {
    abortCode = 0;
    done = false;
    const SSerialTelegram& t = record.telegram;

    if (IsEventCommand(t.command)) {
        return NotForRequest(record);
    }
    switch (t.command) {
        case CmdUploadSegment:
        case CmdUploadLast:
            return DecodeSegment(record, data, request, abortCode, done);
        case CmdDownloadSegmentAck:
            if (t.dataLength < 1) {
                return Refuse(record);
            }
            // The closing segment is acknowledged as such; a segment's acknowledgement only
            // refuses it (sequence 0), it never completes the block.
            if (transfer_ != eTransfer::Download || t.node != transferNode_ ||
                !(service_ == eSerialService::DownloadSegment ||
                  (service_ == eSerialService::DownloadLast && t.data[0] == 0))) {
                return NotForRequest(record);
            }
            data.push_back(t.data[0]);
            return SerialAnswerAcknowledged;
        case CmdDownloadLastAck:
            if (t.dataLength < 1) {
                return Refuse(record);
            }
            if (transfer_ != eTransfer::Download || t.node != transferNode_ ||
                service_ != eSerialService::DownloadLast) {
                return NotForRequest(record);
            }
            if (t.data[0] == 0) {
                // Sequence 0 refuses the last segment: nothing was stored, the transfer goes on.
                data.push_back(0);
                return SerialAnswerAcknowledged;
            }
            transfer_ = eTransfer::None;
            receiveText_ += " " + BuildReceiveText(record);
            data.push_back(t.data[0]);
            done = true;
            // "OK Seq3": the sequence number follows without a blank.
            Complete(SerialAnswerComplete, request, "OK Seq" + ToDecStr(t.data[0]), "");
            return SerialAnswerComplete;
        default:
            return DecodeObjectAnswer(record, data, request, abortCode, done);
    }
}

int32_t CSerialAnswerDecoder::DecodeObjectAnswer(const SSerialRecord& record, std::vector<uint8_t>& data,
                                                 const SSentTelegram& request, uint32_t& abortCode, bool& done) {
    const SSerialTelegram& t = record.telegram;
    const int32_t n = t.dataLength;
    // Too short for its fixed fields: no index to compare, no count of value bytes.
    if (n < ObjectFieldBytes || (t.command == CmdUploadFirst && n < UploadFirstFieldBytes) ||
        (t.command == CmdAbort && n != ObjectFieldBytes && n != AbortAnswerBytes)) {
        return Refuse(record);
    }
    const int32_t index = t.data[0] | (t.data[1] << 8);
    if (index != request.sdo.index || t.data[2] != request.sdo.subIndex) {
        return NotForRequest(record);
    }
    // A command this decoder does not know ends the request below; a known one of another
    // service answers another request (an earlier one that timed out, say).
    const bool known = t.command <= CmdDownloadAccepted;
    if (known && !AnswersService(service_, t.command)) {
        return NotForRequest(record);
    }
    // The drive confirms only an abort: to any other request, an abort carries its code.
    if (t.command == CmdAbort && n == ObjectFieldBytes && service_ != eSerialService::Abort) {
        return NotForRequest(record);
    }
    receiveText_ += BuildReceiveText(record);

    if (t.node != request.sdo.node) {
        if (request.sdo.node != 0) {
            port_.PushEvent(record);
            return SerialAnswerOtherNode;
        }
        // A request to node 0 takes the first answer and learns who answered.
        data.push_back(t.node);
        done = true;
        Complete(SerialAnswerOtherNode, request, ToDecStr(t.node), "");
        return SerialAnswerOtherNode;
    }

    const uint8_t* payload = t.data.data() + ObjectFieldBytes;
    const int32_t count = n - ObjectFieldBytes;
    switch (t.command) {
        case CmdValue: {
            Append(data, payload, count);
            done = true;
            if (count <= 4) {
                uint32_t value = 0;
                for (int32_t i = count - 1; i >= 0; --i) {
                    value = (value << 8) | payload[i];
                }
                const auto signedValue = static_cast<int32_t>(value);
                Complete(SerialAnswerComplete, request, ToDecStr(signedValue),
                         count > 0 ? hlp::ToHexStr(signedValue, 2 * count) : "");
            } else {
                Complete(SerialAnswerComplete, request, AnswerCharacterText(payload, static_cast<std::size_t>(count)), "");
            }
            return SerialAnswerComplete;
        }
        case CmdWriteAck:
            done = true;
            Complete(SerialAnswerComplete, request, "OK", "");
            return SerialAnswerComplete;
        case CmdAbort:
            done = true;
            if (n == AbortAnswerBytes) {
                abortCode = static_cast<uint32_t>(payload[0]) | (static_cast<uint32_t>(payload[1]) << 8) |
                            (static_cast<uint32_t>(payload[2]) << 16) | (static_cast<uint32_t>(payload[3]) << 24);
                Complete(SerialAnswerAborted, request, BuildAbortText(-1, port_.AbortText(abortCode)), "");
                return SerialAnswerAborted;
            }
            // The drive confirms an abort that the PC sent.
            Complete(SerialAnswerComplete, request, BuildAbortText(-1, ""), "");
            return SerialAnswerComplete;
        case CmdUploadFirst:
            receiveText_ += Continuation;
            segmentCounter_ = 0;
            sequenceErrors_ = 0;
            data.clear();
            transfer_ = eTransfer::Upload;
            transferNode_ = t.node;
            Append(data, t.data.data() + UploadFirstFieldBytes, n - UploadFirstFieldBytes);
            if (port_.StopAsked()) {
                done = true;
                return Stop(request, abortCode);
            }
            port_.SendFrame(BuildRequestNextSegmentFrame(t.node));
            return SerialAnswerSegment;
        case CmdDownloadAccepted:
            transfer_ = eTransfer::Download;
            transferNode_ = t.node;
            receiveText_ += Continuation;
            return SerialAnswerAcknowledged;
        default:
            done = true;
            Complete(SerialAnswerUnexpected, request, "", "");
            return SerialAnswerUnexpected;
    }
}

int32_t CSerialAnswerDecoder::DecodeSegment(const SSerialRecord& record, std::vector<uint8_t>& data,
                                            const SSentTelegram& request, uint32_t& abortCode, bool& done) {
    const SSerialTelegram& t = record.telegram;
    if (t.dataLength < 1) {
        return Refuse(record);
    }
    if (transfer_ != eTransfer::Upload || t.node != transferNode_) {
        return NotForRequest(record);
    }
    const bool last = t.command == CmdUploadLast;
    if (last) {
        receiveText_ += " " + BuildReceiveText(record);
    }
    const int32_t expected = segmentCounter_ >= 255 ? 1 : segmentCounter_ + 1;
    segmentCounter_ = expected;
    const uint8_t sequence = t.data[0];

    if (sequence != expected) {
        // Expect the same segment again; after two refusals the PC stays silent.
        ++sequenceErrors_;
        --segmentCounter_;
        if (sequenceErrors_ <= MaxSequenceErrorsAnswered) {
            port_.SendFrame(BuildAckSegmentFrame(t.node, 0, last));
        }
        return last ? SerialAnswerBadLastSegment : SerialAnswerSegment;
    }

    if (data.size() + static_cast<std::size_t>(t.dataLength - 1) > kMaxUploadBytes) {
        // A drive that never sends its last segment would fill the memory and hold the port:
        // the upload ends here, and without an acknowledgement the drive sends no more.
        done = true;
        transfer_ = eTransfer::None;
        abortCode = kUploadTooLongAbort;
        Complete(SerialAnswerAborted, request, BuildAbortText(-1, port_.AbortText(abortCode)), "");
        return SerialAnswerAborted;
    }
    Append(data, t.data.data() + 1, t.dataLength - 1);
    if (!last) {
        sequenceErrors_ = 0;
        // A stop takes its turn before the next segment, not after the last one.
        if (port_.StopAsked()) {
            done = true;
            return Stop(request, abortCode);
        }
        port_.SendFrame(BuildAckSegmentFrame(t.node, sequence, false));
        return SerialAnswerSegment;
    }
    done = true;
    transfer_ = eTransfer::None;
    if (sequenceErrors_ <= MaxSequenceErrorsAnswered) {
        port_.SendFrame(BuildAckSegmentFrame(t.node, sequence, true));
    }
    Complete(SerialAnswerComplete, request, AnswerCharacterText(data.data(), data.size()), "");
    return SerialAnswerComplete;
}

int32_t CSerialAnswerDecoder::Stop(const SSentTelegram& request, uint32_t& abortCode) {
    transfer_ = eTransfer::None;
    abortCode = kTransferStoppedAbort;
    Complete(SerialAnswerAborted, request, BuildAbortText(-1, port_.AbortText(abortCode)), "");
    return SerialAnswerAborted;
}

void CSerialAnswerDecoder::BeginRequest(eSerialService service) {
    transfer_ = eTransfer::None;
    service_ = service;
    receiveText_.clear();
}

void CSerialAnswerDecoder::BeginSegment(bool last) {
    service_ = last ? eSerialService::DownloadLast : eSerialService::DownloadSegment;
}

int32_t CSerialAnswerDecoder::Refuse(const SSerialRecord& record) {
    refused_.fetch_add(1);
    return NotForRequest(record);
}

int32_t CSerialAnswerDecoder::NotForRequest(const SSerialRecord& record) {
    port_.PushEvent(record);
    return SerialAnswerNotForRequest;
}

void CSerialAnswerDecoder::Complete(int32_t result, const SSentTelegram& request, const std::string& valueText,
                                    const std::string& hexText) {
    SHistoryRecord history;
    history.kind = HistoryAnswer;
    history.text = ResultLine(result, request, valueText, hexText);
    history.frames = receiveText_;
    history.status = (result == SerialAnswerComplete || result == SerialAnswerOtherNode) ? HistoryOk : HistoryError;
    history.index = 0;
    history.subIndex = 0;
    port_.WriteHistory(history);
    receiveText_.clear();
}

}  // namespace protocol
