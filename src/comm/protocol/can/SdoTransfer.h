#pragma once
// The SDO client's decisions, without threads or clocks: which frames a transfer sends and
// what each received frame means for the transfer in progress.

#include <cstdint>
#include <string>
#include <vector>

#include "IAdapter.h"
#include "UploadLimits.h"

namespace protocol {

// Outcome of one received frame. The values that end a transfer are eTransferResult values.
enum eSdoStep : int {
  eSdoStepAcknowledged = 0,      // a download step was acknowledged; the transfer goes on
  eSdoStepDone = 3,              // finished
  eSdoStepAborted = 4,           // finished by the server's abort
  eSdoStepUnexpected = 5,        // finished: the server named the object with a specifier that does not fit
  eSdoStepNotAnswer = 6,         // not an answer of this transfer; hand it on to the event path
  eSdoStepSegmentRequested = 7,  // the next upload segment must be requested (see Reply)
  eSdoStepRepeated = 9,          // the previous segment or acknowledge again, identical; dropped
  eSdoStepClientAbort = 10,      // finished: the client aborts (send Reply(), result eTransferAborted
                                 // with AbortCode()), e.g. a toggle bit not alternated
};

// Abort codes the client sends (CiA 301).
constexpr uint32_t kSdoAbortToggle = 0x05030000;      // toggle bit not alternated
constexpr uint32_t kSdoAbortTimeout = 0x05040000;     // SDO protocol timed out
constexpr uint32_t kSdoAbortOutOfMemory = 0x05040005;  // more than the client takes
constexpr uint32_t kSdoAbortTooLong = kUploadTooLongAbort;  // length of service parameter too high
constexpr uint32_t kSdoAbortGeneral = 0x08000000;  // general error: a stop, a probe given up

// The most bytes a segmented upload delivers: the size a node indicates, or this bound when it
// indicates none. A larger indicated size is refused.
constexpr uint32_t kSdoMaxUploadBytes = kMaxUploadBytes;
// One segment exchange on the bus: two frames of eight data bytes, stuff bits and frame space
// included.
constexpr int64_t kSdoSegmentWireBits = 2 * 135;
// The rate an upload's deadline assumes while the port's bit rate is not known: the slowest.
constexpr int32_t kSdoSlowestBitRate = 10000;

namespace sdo {
CanFrame InitiateUpload(int node, int index, int subIndex);
CanFrame UploadSegment(int node, uint8_t toggle);
// 1 to 4 bytes; more than 4 are cut, none sends command 0x23 with zero data.
CanFrame InitiateDownloadExpedited(int node, int index, int subIndex, const std::vector<uint8_t>& data);
CanFrame InitiateDownloadSegmented(int node, int index, int subIndex);
// Segment k carrying n (1 to 7) bytes from data; last marks the final segment.
CanFrame DownloadSegment(int node, int k, const uint8_t* data, int n, bool last);
CanFrame AbortTransfer(int node, int index, int subIndex, uint32_t abortCode);
// True when the text is shown as it is in a history line (no control or 8-bit bytes, and no
// text after an embedded zero).
bool IsPlainText(const std::string& text);
// The longest a whole segmented upload of at most `bytes` bytes may take on a bus of `bitRate`
// bit/s (0: not known), however often the node keeps answering within the SDO timeout.
int64_t UploadDeadlineMs(int timeoutMs, uint32_t bytes, int32_t bitRate);
// How long after its last request went to the adapter a probe of `nodes` nodes waits for their
// answers on a bus of `bitRate` bit/s (0: not known): the adapter may still hold every request,
// and the bus carries each request and its answer one after the other before the last node's
// timeout begins.
int64_t ProbeDeadlineMs(int timeoutMs, int nodes, int32_t bitRate);
}  // namespace sdo

class CSdoTransfer {
 public:
  enum class ePhase { Upload, UploadSegment, DownloadInit, DownloadSegment, Abort };

  // data receives the bytes of an upload (may be null for downloads and aborts).
  CSdoTransfer(ePhase phase, int node, int index, int subIndex, std::vector<uint8_t>* data, bool segmented = false);

  int Handle(const CanFrame& frame);

  // Segmented download: segment k is about to go out.
  void SegmentSent(int k, bool last);

  // The abort the client sends when the transfer times out: 0x05040000 for its object.
  CanFrame TimeoutAbort() const;
  // A stop on the port between two segments: the client ends the transfer (eSdoStepClientAbort,
  // send Reply(), result eTransferAborted with AbortCode() 0x08000000).
  int Stop();

  // The most bytes this upload takes (see kSdoMaxUploadBytes).
  uint32_t UploadBound() const { return uploadSize_ != 0 ? uploadSize_ : kSdoMaxUploadBytes; }
  const CanFrame& Reply() const { return reply_; }
  uint32_t AbortCode() const { return abortCode_; }
  bool Expedited() const { return expedited_; }
  ePhase Phase() const { return phase_; }
  const std::string& ValueText() const { return valueText_; }
  const std::string& HexText() const { return hexText_; }
  // Receive texts of the transfer's answers.
  std::string& AnswerText() { return answerText_; }

 private:
  int HandleUploadSegment(const CanFrame& frame, uint8_t c);
  // A segment or acknowledge whose toggle bit is not the expected one: a repeat when it is the
  // previous answer again, byte for byte; otherwise the client aborts with 0x05030000.
  int HandleWrongToggle(const CanFrame& frame);
  // End the transfer with the client's abort of the given code (the first also logs the frame).
  int ClientAbort(const CanFrame& frame, uint32_t code);
  int ClientAbort(uint32_t code);
  void Accepted(const CanFrame& frame);

  ePhase phase_;
  int node_;
  int index_;
  int subIndex_;
  std::vector<uint8_t>* data_;
  bool segmented_;
  uint32_t uploadSize_ = 0;
  uint8_t uploadToggle_ = 0;
  uint32_t uploadSegments_ = 0;  // segments taken that were not the last
  uint8_t downloadToggle_ = 0;
  bool lastSegment_ = false;
  bool expedited_ = false;
  uint32_t abortCode_ = 0;
  bool hasLastAnswer_ = false;
  uint8_t lastAnswer_[8] = {};  // data of the last answer the transfer took
  CanFrame reply_{};
  std::string answerText_;
  std::string valueText_;
  std::string hexText_;
};

}  // namespace protocol
