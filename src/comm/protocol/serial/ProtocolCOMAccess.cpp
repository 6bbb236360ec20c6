// Object access over the serial telegram: requests, the answer waits, segmented downloads,
// aborts, raw telegrams and the node inquiry.
#include <algorithm>
#include <chrono>

#include "ProtocolCOM.h"
#include "Strbuilderprot.h"
#include "UploadLimits.h"

namespace protocol {
namespace {

enum eRequestCommand : uint8_t {
  CmdRead = 0x01,
  CmdWrite = 0x02,
  CmdAbort = 0x03,
  CmdReadData = 0x08,
  CmdDownloadFirst = 0x0B,
  CmdDownloadSegment = 0x0C,
  CmdDownloadLast = 0x0D,
};

// Index, subindex and the two-byte block size lead the first telegram of a download.
constexpr int kFirstFieldBytes = 5;
constexpr int kFirstBlockBytes = SerialMaxDataBytes - kFirstFieldBytes;  // 53
constexpr int kSegmentBlockBytes = SerialMaxDataBytes - 1;              // 57, after the sequence
constexpr int kMaxValueBytes = 4;
// The first telegram announces the block size in two bytes.
constexpr std::size_t kMaxBlockBytes = 0xFFFF;
constexpr int kSegmentRepeats = 3;
constexpr int kMaxRawId = 254;
constexpr int kMaxRawLength = 59;
constexpr int kDeviceTypeIndex = 0x1000;
// An upload segment on the line: the drive's telegram and the PC's acknowledgement, ten bits a
// byte.
constexpr int64_t kSegmentWireBits = (SerialFrameBytes + 7) * 10;
// Division rounded up, so a partly filled segment counts as one: 57 bytes need one segment, 58
// bytes need two.
constexpr int64_t kMaxUploadSegments = (kMaxUploadBytes + kSegmentBlockBytes - 1) / kSegmentBlockBytes;
// The rate an upload's deadline assumes while the port's rate is not known: the slowest.
constexpr int32_t kSlowestBitRate = 9600;

// Clears the awaited-answer mark on every way out of a request.
class CAnswerAwaited {
 public:
  // While the mark is set, good telegrams go to the answer queue; otherwise PushAnswer passes them
  // to the event path.
  explicit CAnswerAwaited(std::atomic<bool>& flag) : flag_(flag) { flag_.store(true); }
  ~CAnswerAwaited() { flag_.store(false); }
  // A copy would clear the mark in its destructor while the request still waits.
  CAnswerAwaited(const CAnswerAwaited&) = delete;
  CAnswerAwaited& operator=(const CAnswerAwaited&) = delete;

 private:
  std::atomic<bool>& flag_;
};

// The index goes out low byte first: 0x1000 with subindex 0 becomes 00 10 00.
std::vector<uint8_t> ObjectFields(int index, int subIndex) {
  return {static_cast<uint8_t>(index & 0xFF), static_cast<uint8_t>((index >> 8) & 0xFF),
          static_cast<uint8_t>(subIndex & 0xFF)};
}

SSentTelegram ObjectRequest(int node, int index, int subIndex, int32_t length) {
  SSentTelegram request;
  // Kind 0 marks an object access: only then does the send history record index and subindex.
  request.kind = 0;
  request.sdo.node = node;
  request.sdo.index = index;
  request.sdo.subIndex = subIndex;
  request.sdo.length = length;
  return request;
}

}  // namespace

void CProtocolCOM::SendRequest(const SSerialFrame& frame, const SSentTelegram& request, eSerialService service) {
  // The order matters. The decoder must know the new service before an answer can be decoded, and
  // the mark must be set before the frame leaves, since the answer arrives on the adapter's
  // thread. The history entry comes first so that the request stands before its answer.
  decoder_.BeginRequest(service);
  WriteSendHistory(request);
  answerAwaited_.store(true);
  // A telegram that did not leave shows as a time-out.
  SendFrame(frame);
}

int CProtocolCOM::ReadObject(int node, int index, int subIndex, std::vector<uint8_t>* data, uint32_t* abortCode) {
  return ReadImpl(node, index, subIndex, *data, *abortCode, false);
}

int CProtocolCOM::ReadObjectData(int node, int index, int subIndex, std::vector<uint8_t>* data,
                                 uint32_t* abortCode) {
  return ReadImpl(node, index, subIndex, *data, *abortCode, true);
}

int CProtocolCOM::ReadImpl(int node, int index, int subIndex, std::vector<uint8_t>& data, uint32_t& abortCode,
                           bool dataRead) {
  const std::vector<uint8_t> fields = ObjectFields(index, subIndex);
  const SSerialFrame frame =
      BuildSerialFrame(static_cast<uint8_t>(node), dataRead ? CmdReadData : CmdRead, fields.data(), fields.size());
  // The inquiry for the last addressed node asks the node stored here.
  currentNode_.store(node);
  SSentTelegram request = ObjectRequest(node, index, subIndex, dataRead ? -1 : 0);
  request.text = BuildSdoText(request.sdo, false);
  request.frameText = BuildTransmitText(frame);
  CAnswerAwaited awaited(answerAwaited_);
  SendRequest(frame, request, eSerialService::Read);
  return WaitReadAnswer(data, request, abortCode);
}

int CProtocolCOM::WriteObject(int node, int index, int subIndex, const std::vector<uint8_t>* data,
                              uint32_t* abortCode) {
  const std::vector<uint8_t>& value = *data;
  // An expedited write carries one to four bytes. Other sizes return before anything is sent or
  // logged, and the limit also bounds the copy into the request below.
  if (value.empty() || value.size() > kMaxValueBytes) return eTransferNotSent;
  std::vector<uint8_t> payload = ObjectFields(index, subIndex);
  payload.insert(payload.end(), value.begin(), value.end());
  const SSerialFrame frame = BuildSerialFrame(static_cast<uint8_t>(node), CmdWrite, payload.data(), payload.size());
  currentNode_.store(node);
  SSentTelegram request = ObjectRequest(node, index, subIndex, static_cast<int32_t>(value.size()));
  std::copy(value.begin(), value.end(), request.sdo.data);
  request.text = BuildSdoText(request.sdo, false);
  request.frameText = BuildTransmitText(frame);
  int result;
  {
    // The scope ends the awaited mark before the notification runs, so telegrams that arrive
    // during the callback take the event path.
    CAnswerAwaited awaited(answerAwaited_);
    SendRequest(frame, request, eSerialService::Write);
    int sequence = 0;
    result = WaitWriteAnswer(sequence, request, *abortCode);
  }
  if (result == eTransferDone) NotifySendCmd(&request.text);
  return result;
}

int CProtocolCOM::WriteObjectData(int node, int index, int subIndex, const std::vector<uint8_t>* data,
                                  uint32_t* abortCode) {
  const std::vector<uint8_t>& block = *data;
  // The size field of the first telegram cannot announce a larger block.
  if (block.empty() || block.size() > kMaxBlockBytes) return eTransferNotSent;
  const int count = static_cast<int>(block.size());
  // A block of 200 bytes leaves as 53 bytes here, then segments of 57, 57 and 33.
  const int carried = std::min(count, kFirstBlockBytes);
  std::vector<uint8_t> payload = ObjectFields(index, subIndex);
  // The whole block's size, not the part carried here, low byte first: 300 bytes give 2C 01.
  payload.push_back(static_cast<uint8_t>(count & 0xFF));
  payload.push_back(static_cast<uint8_t>((count >> 8) & 0xFF));
  payload.insert(payload.end(), block.begin(), block.begin() + carried);
  const SSerialFrame frame =
      BuildSerialFrame(static_cast<uint8_t>(node), CmdDownloadFirst, payload.data(), payload.size());
  SSentTelegram request = ObjectRequest(node, index, subIndex, count);
  request.sdo.SetDataPointer(block.data());
  request.text = BuildSdoText(request.sdo, true);
  // The dots stand for the segments, which get no send history entries of their own.
  request.frameText = BuildTransmitText(frame) + " ...";
  int result;
  {
    CAnswerAwaited awaited(answerAwaited_);
    SendRequest(frame, request, carried == count ? eSerialService::DownloadWhole : eSerialService::DownloadFirst);
    int sequence = 0;
    result = WaitWriteAnswer(sequence, request, *abortCode);
    // Only an acknowledged first telegram leads to segments; any other result goes back to the
    // caller as it is.
    if (result == eTransferAcknowledged) result = DownloadSegments(node, block, carried, request, *abortCode);
  }
  if (result == eTransferDone) NotifySendCmd(&request.text);
  return result;
}

int CProtocolCOM::DownloadSegments(int node, const std::vector<uint8_t>& block, int offset,
                                   const SSentTelegram& request, uint32_t& abortCode) {
  const int count = static_cast<int>(block.size());
  int sequence = 0;
  int result = eTransferAcknowledged;
  // At least one segment follows an accepted first telegram, if only the empty closing one.
  do {
    // Numbers run from 1 to 255 and then start at 1 again. Zero is left out because an
    // acknowledgement of 0 means refusal.
    sequence = sequence >= 255 ? 1 : sequence + 1;
    const int remaining = count - offset;
    // A remainder of exactly 57 bytes is already the closing segment, so a block of 110 bytes
    // needs one segment after its first 53. A block of 53 bytes or less has remainder 0 and gets
    // an empty closing segment.
    const bool last = remaining <= kSegmentBlockBytes;
    const int carried = std::min(remaining, kSegmentBlockBytes);
    // Counts repeats of this segment only. With the first send that makes four tries; the fourth
    // refusal ends the download with 9.
    int repeats = 0;
    for (;;) {
      // A stop on the port ends the block before its next segment: the block never completes.
      if (IsStopAsked()) return decoder_.Stop(request, abortCode);
      SendSegment(node, sequence, block.data() + offset, carried, last);
      // A value above 0 asks WaitWriteAnswer to replace it with the number the drive acknowledged.
      int acknowledged = sequence;
      result = WaitWriteAnswer(acknowledged, request, abortCode);
      if (result != eTransferAcknowledged && result != eTransferDone) return result;
      if (acknowledged != 0) {
        // An acknowledgement of another segment is not repeated: the two sides no longer agree on
        // the position, so the download ends.
        if (acknowledged != sequence) return 9;
        break;
      }
      // Refused: the same segment again, at most three times.
      if (repeats == kSegmentRepeats) return 9;
      ++repeats;
    }
    offset += carried;
  } while (offset < count);
  return result;
}

void CProtocolCOM::SendSegment(int node, int sequence, const uint8_t* bytes, int count, bool last) {
  // Must precede the frame, so that the decoder already expects this segment's acknowledgement.
  // Repeats pass here again.
  decoder_.BeginSegment(last);
  std::vector<uint8_t> payload;
  payload.reserve(static_cast<std::size_t>(count) + 1);
  payload.push_back(static_cast<uint8_t>(sequence));
  payload.insert(payload.end(), bytes, bytes + count);
  SendFrame(BuildSerialFrame(static_cast<uint8_t>(node), last ? CmdDownloadLast : CmdDownloadSegment,
                             payload.data(), payload.size()));
}

int CProtocolCOM::SendAbort(int node, int index, int subIndex, uint32_t abortCode) {
  std::vector<uint8_t> payload = ObjectFields(index, subIndex);
  // Low byte first: 0x08000020 goes out as 20 00 00 08.
  for (int i = 0; i < 4; ++i) payload.push_back(static_cast<uint8_t>(abortCode >> (8 * i)));
  const SSerialFrame frame = BuildSerialFrame(static_cast<uint8_t>(node), CmdAbort, payload.data(), payload.size());
  currentNode_.store(node);
  SSentTelegram request = ObjectRequest(node, index, subIndex, 4);
  request.kind = -1;
  // Skips the three index and subindex bytes and keeps the four code bytes.
  std::copy(payload.begin() + 3, payload.end(), request.sdo.data);
  request.text = BuildSdoText(request.sdo, false);
  request.frameText = BuildTransmitText(frame);
  CAnswerAwaited awaited(answerAwaited_);
  SendRequest(frame, request, eSerialService::Abort);
  int sequence = 0;
  // The wait may overwrite its code argument; this copy takes that value and is dropped.
  uint32_t drivesCode = abortCode;
  return WaitWriteAnswer(sequence, request, drivesCode);
}

bool CProtocolCOM::SendRaw(const STelegram* telegram, const std::string* text, bool) {
  if (telegram->id > kMaxRawId || telegram->length > kMaxRawLength) return false;
  // The first data byte of the telegram is the command, so the longest raw telegram of 59 bytes
  // carries 58 data bytes. Lengths 0 and 1 both send a bare command.
  const int carried = telegram->length > 1 ? telegram->length - 1 : 0;
  const uint8_t command = telegram->data[0];
  const SSerialFrame frame = BuildSerialFrame(static_cast<uint8_t>(telegram->id), command, telegram->data + 1,
                                              static_cast<std::size_t>(carried));
  // Nothing waits for an answer here: a telegram that did not leave the PC (a restart, say)
  // must not count as sent.
  if (adapter_->SendData(frame.bytes.data(), frame.length) != 0) return false;
  SSentTelegram entry;
  // Command 0 is logged as -1, commands 1 to 3 as object accesses, and higher ones under their own
  // number.
  entry.kind = command == 0 ? -1 : (command <= 3 ? 0 : command);
  entry.sdo.node = telegram->id;
  entry.sdo.length = telegram->length;
  entry.text = text ? *text : std::string();
  entry.frameText = BuildTransmitText(frame);
  WriteSendHistory(entry);
  return true;
}

int CProtocolCOM::DetectNodeId(bool global) {
  const int last = currentNode_.load();
  // No drive has been addressed yet, so there is none to ask again.
  if (!global && last <= 0) return -1;
  const int node = global ? 0 : last;
  std::vector<uint8_t> value;
  uint32_t abortCode = 0;
  // The read serves as a probe: what counts is who answers, not the value.
  const int result = ReadObject(node, kDeviceTypeIndex, 0, &value, &abortCode);
  if (result == eTransferDone) return currentNode_.load();
  // For an answer from another node the decoder puts that node's number into the data. This is the
  // usual way a request to node 0 learns which drive is there.
  if (result == SerialAnswerOtherNode) return value.empty() ? -1 : value[0];
  return -1;
}

// ---- answer waits ----

int CProtocolCOM::WaitReadAnswer(std::vector<uint8_t>& data, const SSentTelegram& request, uint32_t& abortCode) {
  return WaitAnswer(data, request, abortCode, false);
}

int CProtocolCOM::WaitWriteAnswer(int& sequence, const SSentTelegram& request, uint32_t& abortCode) {
  // Collects the sequence numbers from the acknowledgements; the last one is handed back. A caller
  // that passes 0 gets its value back unchanged.
  std::vector<uint8_t> own;
  const int result = WaitAnswer(own, request, abortCode, true);
  // Every answer to a segment names the sequence it takes, the closing one included.
  if ((result == eTransferAcknowledged || result == eTransferDone) && sequence > 0) sequence = own.empty() ? 0 : own.back();
  return result;
}

int CProtocolCOM::WaitAnswer(std::vector<uint8_t>& data, const SSentTelegram& request, uint32_t& abortCode,
                             bool writeWait) {
  using Clock = std::chrono::steady_clock;
  // Two clocks run: begun stays fixed and limits the whole wait, while start moves with each
  // upload segment.
  const auto begun = Clock::now();
  auto start = begun;
  int result = eTransferNotSent;
  bool done = false;
  for (;;) {
    // Every upload segment gets the time-out afresh, the whole upload no more than its deadline:
    // a drive that keeps sending segments would otherwise hold the caller and the port.
    const int timeoutMs = GetTimeout();
    const int32_t rate = GetLinkRate() > 0 ? GetLinkRate() : kSlowestBitRate;
    const auto overall = begun + std::chrono::milliseconds(UploadDeadlineMs(
                                     timeoutMs, kMaxUploadSegments, SegmentAllowanceUs(kSegmentWireBits, rate)));
    {
      std::unique_lock lock(answerMutex_);
      const auto deadline = std::min(start + std::chrono::milliseconds(timeoutMs), overall);
      // The condition is tested before sleeping, so an answer queued before this wait began is
      // taken at once, and a wake-up without an answer does not end the wait.
      if (!answerSignal_.wait_until(lock, deadline, [&] { return !answerQueue_.empty(); })) break;
    }
    SSerialRecord record;
    // The lock is released by now: TakeAnswer locks the same mutex itself, and the adapter's
    // thread can queue more while an answer is decoded.
    while (TakeAnswer(record)) {
      // Telegrams behind the completing answer go to the event path, so they are not left in the
      // queue for the next request.
      if (done) {
        PushEvent(record);
        continue;
      }
      result = decoder_.DecodeAnswer(record, data, request, abortCode, done);
      // With a time-out of 500 ms and a segment handled at 300 ms, the next one may take until 800
      // ms, unless the overall deadline comes first.
      if (result == SerialAnswerSegment && !writeWait) start = Clock::now();
      // The decoder reports an accepted download step without setting done, since the block is
      // unfinished; for the write wait that step is the end.
      if (writeWait && !done && result == eTransferAcknowledged) done = true;
    }
    // Otherwise the loop waits on with start unchanged, so telegrams that answer nothing of this
    // request do not prolong the time-out.
    if (done) return result;
    // Needed besides the timed wait, which succeeds even past its deadline when an answer is
    // already queued.
    if (Clock::now() >= overall) break;
  }
  // Completed answers get their history record from the decoder; only the time-out is recorded
  // here.
  SHistoryRecord timeout;
  timeout.kind = HistoryAnswer;
  timeout.status = HistoryTimeout;
  GetHistory()->Write(timeout);
  return eTransferTimeout;
}

}  // namespace protocol
