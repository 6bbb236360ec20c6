#include "SdoTransfer.h"

#include <algorithm>

#include "CanFrameText.h"
#include "DecText.h"
#include "EngineText.h"
#include "Protocol.h"
#include "Strbuilderprot.h"

namespace protocol {
namespace sdo {
namespace {

// Node numbers reach here unchecked from C callers: the sum wraps instead of overflowing (the
// transport does not send such a frame).
uint32_t RequestId(int node) { return 0x600u + static_cast<uint32_t>(node); }

CanFrame Request(int node, uint8_t command, int index, int subIndex) {
  CanFrame frame{};
  frame.cobId = RequestId(node);
  frame.length = 8;
  frame.data[0] = command;
  frame.data[1] = static_cast<uint8_t>(index & 0xFF);
  frame.data[2] = static_cast<uint8_t>((index >> 8) & 0xFF);
  frame.data[3] = static_cast<uint8_t>(subIndex & 0xFF);
  return frame;
}

}  // namespace

CanFrame InitiateUpload(int node, int index, int subIndex) { return Request(node, 0x40, index, subIndex); }

CanFrame UploadSegment(int node, uint8_t toggle) {
  CanFrame frame{};
  frame.cobId = RequestId(node);
  frame.length = 8;
  frame.data[0] = static_cast<uint8_t>(0x60 | (toggle & 0x10));
  return frame;
}

CanFrame InitiateDownloadExpedited(int node, int index, int subIndex, const std::vector<uint8_t>& data) {
  static constexpr uint8_t kCommand[5] = {0x23, 0x2F, 0x2B, 0x27, 0x23};
  const size_t n = std::min<size_t>(data.size(), 4);
  CanFrame frame = Request(node, kCommand[data.size() <= 4 ? data.size() : 0], index, subIndex);
  std::copy_n(data.begin(), n, frame.data + 4);
  return frame;
}

CanFrame InitiateDownloadSegmented(int node, int index, int subIndex) { return Request(node, 0x20, index, subIndex); }

CanFrame DownloadSegment(int node, int k, const uint8_t* data, int n, bool last) {
  CanFrame frame{};
  frame.cobId = RequestId(node);
  frame.length = 8;
  uint8_t command = static_cast<uint8_t>((k % 2) << 4);
  if (last) command |= static_cast<uint8_t>(((7 - n) << 1) | 1);
  frame.data[0] = command;
  std::copy_n(data, n, frame.data + 1);
  return frame;
}

CanFrame AbortTransfer(int node, int index, int subIndex, uint32_t abortCode) {
  CanFrame frame = Request(node, 0x80, index, subIndex);
  for (int i = 0; i < 4; ++i) frame.data[4 + i] = static_cast<uint8_t>(abortCode >> (8 * i));
  return frame;
}

bool IsPlainText(const std::string& text) {
  bool zeroSeen = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<uint8_t>(text[i]);
    if ((b >= 0x01 && b <= 0x1F) || b >= 0x80) return false;
    if (b == 0 && i >= 1) zeroSeen = true;
    if (b >= 0x20 && b <= 0x7F && zeroSeen) return false;
  }
  return true;
}

int64_t UploadDeadlineMs(int timeoutMs, uint32_t bytes, int32_t bitRate) {
  const int64_t segments = (static_cast<int64_t>(bytes) + 6) / 7;
  const int32_t rate = bitRate > 0 ? bitRate : kSdoSlowestBitRate;
  return protocol::UploadDeadlineMs(timeoutMs, segments, SegmentAllowanceUs(kSdoSegmentWireBits, rate));
}

int64_t ProbeDeadlineMs(int timeoutMs, int nodes, int32_t bitRate) {
  const int64_t rate = bitRate > 0 ? bitRate : kSdoSlowestBitRate;
  const int64_t wireBits = std::max(nodes, 0) * kSdoSegmentWireBits;  // a request and its answer each
  return std::max(timeoutMs, 0) + (wireBits * 1000 + rate - 1) / rate;
}

}  // namespace sdo

CSdoTransfer::CSdoTransfer(ePhase phase, int node, int index, int subIndex, std::vector<uint8_t>* data,
                           bool segmented)
    : phase_(phase), node_(node), index_(index), subIndex_(subIndex), data_(data), segmented_(segmented) {}

CanFrame CSdoTransfer::TimeoutAbort() const { return sdo::AbortTransfer(node_, index_, subIndex_, kSdoAbortTimeout); }

int CSdoTransfer::Stop() { return ClientAbort(kSdoAbortGeneral); }

void CSdoTransfer::Accepted(const CanFrame& frame) {
  std::copy_n(frame.data, 8, lastAnswer_);
  hasLastAnswer_ = true;
}

int CSdoTransfer::HandleWrongToggle(const CanFrame& frame) {
  if (hasLastAnswer_ && std::equal(frame.data, frame.data + 8, lastAnswer_)) return eSdoStepRepeated;
  return ClientAbort(frame, kSdoAbortToggle);
}

int CSdoTransfer::ClientAbort(const CanFrame& frame, uint32_t code) {
  answerText_.append(" ").append(ReceivedFrameText(frame));
  return ClientAbort(code);
}

int CSdoTransfer::ClientAbort(uint32_t code) {
  abortCode_ = code;
  reply_ = sdo::AbortTransfer(node_, index_, subIndex_, code);
  valueText_ = BuildAbortText(-1, CProtocol::GetAbortText(code));
  return eSdoStepClientAbort;
}

void CSdoTransfer::SegmentSent(int k, bool last) {
  phase_ = ePhase::DownloadSegment;
  downloadToggle_ = static_cast<uint8_t>((k % 2) << 4);
  lastSegment_ = last;
}

int CSdoTransfer::HandleUploadSegment(const CanFrame& frame, uint8_t c) {
  if ((c & 0x10) != uploadToggle_) return HandleWrongToggle(frame);
  Accepted(frame);
  // A node that never sends its last segment would hold the port for good: no more segments
  // before the last are taken than the bound holds at 7 bytes each (CiA 301 fills them).
  if (!(c & 1) && ++uploadSegments_ > (UploadBound() + 6) / 7) return ClientAbort(frame, kSdoAbortTooLong);
  size_t n = 7 - ((c >> 1) & 7);
  {
    const size_t have = data_ ? data_->size() : 0;
    const size_t left = UploadBound() > have ? UploadBound() - have : 0;
    n = std::min(n, left);
  }
  if (data_) data_->insert(data_->end(), frame.data + 1, frame.data + 1 + n);
  if (c & 1) {
    answerText_.append(" ").append(ReceivedFrameText(frame));
    if (data_) {
      if (data_->size() <= 50) {
        valueText_.assign(data_->begin(), data_->end());
      } else {
        valueText_.assign(data_->begin(), data_->begin() + 50);
        valueText_ += "...";
      }
    }
    return eSdoStepDone;
  }
  uploadToggle_ = uploadToggle_ == 0 ? 0x10 : 0x00;
  reply_ = sdo::UploadSegment(node_, uploadToggle_);
  return eSdoStepSegmentRequested;
}

int CSdoTransfer::Handle(const CanFrame& frame) {
  if (static_cast<int64_t>(frame.cobId) - 0x580 != node_) return eSdoStepNotAnswer;
  const uint8_t c = frame.data[0];
  const uint8_t cs = c & 0xE0;

  // Segment answers carry no object address: they belong only to the phase that awaits them.
  if (cs == 0x00) {
    return phase_ == ePhase::UploadSegment ? HandleUploadSegment(frame, c) : eSdoStepNotAnswer;
  }
  if (cs == 0x20) {
    if (phase_ == ePhase::DownloadSegment) {
      if ((c & 0x10) != downloadToggle_) return HandleWrongToggle(frame);
      Accepted(frame);
      if (!lastSegment_) return eSdoStepAcknowledged;
      answerText_.append(" ").append(ReceivedFrameText(frame));
      valueText_ = "OK";
      return eSdoStepDone;
    }
    return phase_ == ePhase::Abort ? eSdoStepAcknowledged : eSdoStepNotAnswer;
  }

  // An abort from the node's answer COB-ID ends the transfer in progress whatever object it
  // names: the node serves one transfer on this channel, and servers that have no object at
  // hand (a segment error) name index and sub-index 0.
  const int index = frame.data[1] | frame.data[2] << 8;
  if (c != 0x80 && (index != index_ || frame.data[3] != subIndex_)) return eSdoStepNotAnswer;
  answerText_ += ReceivedFrameText(frame);

  if (c == 0x80) {
    abortCode_ = static_cast<uint32_t>(frame.data[4]) | static_cast<uint32_t>(frame.data[5]) << 8 |
                 static_cast<uint32_t>(frame.data[6]) << 16 | static_cast<uint32_t>(frame.data[7]) << 24;
    valueText_ = BuildAbortText(-1, CProtocol::GetAbortText(frame.data[4], frame.data[5], frame.data[6], frame.data[7]));
    return eSdoStepAborted;
  }
  if (cs == 0x40 && phase_ == ePhase::Upload) {
    if (c & 0x02) {
      const int m = (c & 0x01) ? 4 - ((c >> 2) & 3) : 4;
      uint32_t value = 0;
      for (int i = 0; i < m; ++i) value |= static_cast<uint32_t>(frame.data[4 + i]) << (8 * i);
      if (data_) data_->insert(data_->end(), frame.data + 4, frame.data + 4 + m);
      valueText_ = ToDecStr(static_cast<int32_t>(value));
      hexText_ = HexMin(value, 2 * m);
      expedited_ = true;
      return eSdoStepDone;
    }
    answerText_ += " \n...";
    uploadSize_ = (c & 0x01) ? (static_cast<uint32_t>(frame.data[4]) | static_cast<uint32_t>(frame.data[5]) << 8 |
                                static_cast<uint32_t>(frame.data[6]) << 16 | static_cast<uint32_t>(frame.data[7]) << 24)
                             : 0;
    uploadSegments_ = 0;
    if (uploadSize_ > kSdoMaxUploadBytes) return ClientAbort(kSdoAbortOutOfMemory);
    if (data_) data_->clear();
    Accepted(frame);
    uploadToggle_ = 0x00;
    phase_ = ePhase::UploadSegment;
    reply_ = sdo::UploadSegment(node_, 0x00);
    return eSdoStepSegmentRequested;
  }
  if (cs == 0x60 && (phase_ == ePhase::DownloadInit || phase_ == ePhase::Abort)) {
    if (phase_ == ePhase::DownloadInit && segmented_) {
      Accepted(frame);
      answerText_ += " \n...";
      return eSdoStepAcknowledged;
    }
    valueText_ = "OK";
    return eSdoStepDone;
  }
  // The server names our object but answers a different service (block transfer included).
  return eSdoStepUnexpected;
}

}  // namespace protocol
