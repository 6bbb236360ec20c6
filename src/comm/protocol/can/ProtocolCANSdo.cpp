// SDO client of the CAN transport: expedited and segmented upload and download, abort.
#include <algorithm>
#include <chrono>

#include "ProtocolCAN.h"
#include "Strbuilderprot.h"

namespace protocol {

bool CProtocolCAN::SendFrame(const CanFrame& frame) {
  // A frame the adapter does not take shows up as a timeout; so does one whose id a wild node
  // number pushed past the adapter's range.
  if (frame.cobId > kMaxCobId) return false;
  return adapter_->SendData(static_cast<int>(frame.cobId), frame.data, 8) == 0;
}

void CProtocolCAN::WriteTimeout() {
  SHistoryRecord record;
  record.kind = HistoryAnswer;
  record.status = HistoryTimeout;
  GetHistory()->Write(record);
}

bool CProtocolCAN::SendClientAbort(const CanFrame& abort) {
  // Logged as SendAbort logs its request, then sent; the node does not answer it.
  SSentTelegram request;
  request.kind = -1;
  request.sdo.node = static_cast<int32_t>(abort.cobId - 0x600u);
  request.sdo.index = abort.data[1] | abort.data[2] << 8;
  request.sdo.subIndex = abort.data[3];
  request.sdo.length = 4;
  std::copy_n(abort.data + 4, 4, request.sdo.data);
  request.text = BuildSdoText(request.sdo, false);
  request.frameText = TransmitFrameText(abort);
  LogSentTelegram(request);
  return SendFrame(abort);
}

bool CProtocolCAN::EndByTimeout(CSdoTransfer& transfer, bool sendAbort) {
  WriteTimeout();
  transfer.AnswerText().clear();
  // The node may still be inside the transfer: CiA 301 has the client abort it. The abort
  // transfer itself is not confirmed, so its own timeout sends nothing.
  if (!sendAbort || transfer.Phase() == CSdoTransfer::ePhase::Abort) return true;
  return SendClientAbort(transfer.TimeoutAbort());
}

void CProtocolCAN::WriteCompletion(CSdoTransfer& transfer, const SSentTelegram& request, int result) {
  SHistoryRecord record;
  record.kind = HistoryAnswer;
  record.frames.swap(transfer.AnswerText());
  const std::string& value = transfer.ValueText();
  if (result == eTransferDone) {
    record.status = HistoryOk;
    if (transfer.Expedited()) {
      record.text = request.text + " = " + value + " (0x" + transfer.HexText() + ")";
    } else if (request.sdo.length == -1 && !value.empty() && !sdo::IsPlainText(value)) {
      record.text = request.text + " = ...";
    } else {
      // A segmented upload's bytes come straight from the drive: NULs, line breaks and 8-bit
      // bytes would cut or split the line where it is shown or exported.
      record.text = request.text + " = " +
                    ToVisibleText(reinterpret_cast<const uint8_t*>(value.data()), value.size());
    }
  } else {
    record.status = HistoryError;
    record.text = request.text + " = " + value;
  }
  GetHistory()->Write(record);
}

int CProtocolCAN::WaitUpload(CSdoTransfer& transfer, const SSentTelegram& request, uint32_t* abortCode) {
  const auto begun = std::chrono::steady_clock::now();
  auto start = begun;
  for (;;) {
    // Every segment gets the SDO timeout afresh, the whole upload no more than its deadline:
    // the caller and the port's access lock are free again in bounded time.
    const int timeoutMs = GetTimeout();
    const auto overall = begun + std::chrono::milliseconds(sdo::UploadDeadlineMs(timeoutMs, transfer.UploadBound(), GetLinkRate()));
    const auto deadline = std::min(start + std::chrono::milliseconds(timeoutMs), overall);
    if (!WaitExchangeFrame(deadline)) {
      EndByTimeout(transfer);
      return eTransferTimeout;
    }
    int finished = -1;
    CanFrame frame{};
    while (PopExchangeFrame(frame)) {
      if (finished >= 0) {
        QueueEventFrame(frame);
        continue;
      }
      if (abortCode) *abortCode = 0;
      int step = transfer.Handle(frame);
      // A stop on the port takes its turn before the next segment, not after the last.
      if (step == eSdoStepSegmentRequested && IsStopAsked()) step = transfer.Stop();
      switch (step) {
        case eSdoStepSegmentRequested:
          SendFrame(transfer.Reply());
          start = std::chrono::steady_clock::now();
          break;
        case eSdoStepClientAbort:
          SendClientAbort(transfer.Reply());
          finished = eTransferAborted;
          if (abortCode) *abortCode = transfer.AbortCode();
          WriteCompletion(transfer, request, eTransferAborted);
          break;
        case eTransferDone:
        case eTransferAborted:
        case eTransferUnexpected:
          finished = step;
          if (step == eTransferAborted && abortCode) *abortCode = transfer.AbortCode();
          WriteCompletion(transfer, request, step);
          break;
        default:
          QueueEventFrame(frame);
          break;
      }
    }
    if (finished >= 0) return finished;
    if (std::chrono::steady_clock::now() >= overall) {
      EndByTimeout(transfer);
      return eTransferTimeout;
    }
  }
}

int CProtocolCAN::WaitDownload(CSdoTransfer& transfer, const SSentTelegram& request, uint32_t* abortCode) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const auto deadline = start + std::chrono::milliseconds(GetTimeout());
    if (!WaitExchangeFrame(deadline)) {
      EndByTimeout(transfer);
      return eTransferTimeout;
    }
    int outcome = -1;
    CanFrame frame{};
    while (PopExchangeFrame(frame)) {
      if (outcome >= 0) {
        QueueEventFrame(frame);
        continue;
      }
      if (abortCode) *abortCode = 0;
      const int step = transfer.Handle(frame);
      switch (step) {
        case eSdoStepAcknowledged:
          outcome = eTransferAcknowledged;
          break;
        case eSdoStepClientAbort:
          SendClientAbort(transfer.Reply());
          outcome = eTransferAborted;
          if (abortCode) *abortCode = transfer.AbortCode();
          WriteCompletion(transfer, request, eTransferAborted);
          break;
        case eTransferDone:
        case eTransferAborted:
        case eTransferUnexpected:
          outcome = step;
          if (step == eTransferAborted && abortCode) *abortCode = transfer.AbortCode();
          WriteCompletion(transfer, request, step);
          break;
        default:
          QueueEventFrame(frame);
          break;
      }
    }
    if (outcome >= 0) return outcome;
  }
}

int CProtocolCAN::ReadObjectImpl(int node, int index, int subIndex, std::vector<uint8_t>* data, uint32_t* abortCode,
                                 bool dataRead) {
  const CanFrame first = sdo::InitiateUpload(node, index, subIndex);
  currentNode_.store(node);
  SSentTelegram request;
  request.kind = 0;
  request.sdo.node = node;
  request.sdo.index = index;
  request.sdo.subIndex = subIndex;
  request.sdo.length = dataRead ? -1 : 0;
  request.text = BuildSdoText(request.sdo, false);
  request.frameText = TransmitFrameText(first);
  LogSentTelegram(request);
  CSdoTransfer transfer(CSdoTransfer::ePhase::Upload, node, index, subIndex, data);
  BeginExchange();
  int result;
  try {
    SendFrame(first);
    result = WaitUpload(transfer, request, abortCode);
  } catch (...) {
    EndExchangeToEvents();
    throw;
  }
  EndExchangeToEvents();
  return result;
}

int CProtocolCAN::ReadObject(int node, int index, int subIndex, std::vector<uint8_t>* data, uint32_t* abortCode) {
  return ReadObjectImpl(node, index, subIndex, data, abortCode, false);
}

int CProtocolCAN::ReadObjectData(int node, int index, int subIndex, std::vector<uint8_t>* data,
                                 uint32_t* abortCode) {
  return ReadObjectImpl(node, index, subIndex, data, abortCode, true);
}

int CProtocolCAN::WriteObject(int node, int index, int subIndex, const std::vector<uint8_t>* data,
                              uint32_t* abortCode) {
  // An expedited download carries 1 to 4 bytes; nothing is sent for none (it would go out as
  // four zero bytes).
  if (!data || data->empty()) return eTransferNotSent;
  const std::vector<uint8_t>& bytes = *data;
  const CanFrame first = sdo::InitiateDownloadExpedited(node, index, subIndex, bytes);
  currentNode_.store(node);
  SSentTelegram request;
  request.kind = 0;
  request.sdo.node = node;
  request.sdo.index = index;
  request.sdo.subIndex = subIndex;
  // The bytes that go out are described; nothing beyond the given ones is read.
  const size_t given = std::min<size_t>(bytes.size(), 4);
  request.sdo.length = static_cast<int32_t>(given);
  std::copy_n(bytes.begin(), given, request.sdo.data);
  request.text = BuildSdoText(request.sdo, false);
  request.frameText = TransmitFrameText(first);
  LogSentTelegram(request);
  CSdoTransfer transfer(CSdoTransfer::ePhase::DownloadInit, node, index, subIndex, nullptr);
  BeginExchange();
  int result;
  try {
    SendFrame(first);
    result = WaitDownload(transfer, request, abortCode);
  } catch (...) {
    EndExchangeToEvents();
    throw;
  }
  EndExchangeToEvents();
  if (result == eTransferDone) NotifySendCmd(&request.text);
  return result;
}

int CProtocolCAN::WriteObjectData(int node, int index, int subIndex, const std::vector<uint8_t>* data,
                                  uint32_t* abortCode) {
  if (!data || data->empty()) return eTransferNotSent;
  const int s = static_cast<int>(data->size());
  const CanFrame first = sdo::InitiateDownloadSegmented(node, index, subIndex);
  SSentTelegram request;
  request.kind = 0;
  request.sdo.node = node;
  request.sdo.index = index;
  request.sdo.subIndex = subIndex;
  request.sdo.length = s;
  request.sdo.SetDataPointer(data->data());
  request.text = BuildSdoText(request.sdo, true);
  request.frameText = TransmitFrameText(first) + " ...";
  LogSentTelegram(request);
  CSdoTransfer transfer(CSdoTransfer::ePhase::DownloadInit, node, index, subIndex, nullptr, true);
  BeginExchange();
  int result;
  try {
    SendFrame(first);
    result = WaitDownload(transfer, request, abortCode);
    int k = 0;
    int offset = 0;
    while (result == eTransferAcknowledged && offset < s) {
      if (IsStopAsked()) {
        transfer.Stop();
        SendClientAbort(transfer.Reply());
        if (abortCode) *abortCode = transfer.AbortCode();
        WriteCompletion(transfer, request, eTransferAborted);
        result = eTransferAborted;
        break;
      }
      const int remaining = s - offset;
      const bool last = remaining <= 7;
      const int n = last ? remaining : 7;
      transfer.SegmentSent(k, last);
      SendFrame(sdo::DownloadSegment(node, k, data->data() + offset, n, last));
      result = WaitDownload(transfer, request, abortCode);
      if (result != eTransferAcknowledged && result != eTransferDone) break;
      ++k;
      offset += n;
    }
  } catch (...) {
    EndExchangeToEvents();
    throw;
  }
  EndExchangeToEvents();
  if (result == eTransferDone) NotifySendCmd(&request.text);
  return result;
}

int CProtocolCAN::SendAbort(int node, int index, int subIndex, uint32_t abortCode) {
  const CanFrame first = sdo::AbortTransfer(node, index, subIndex, abortCode);
  currentNode_.store(node);
  SSentTelegram request;
  request.kind = -1;
  request.sdo.node = node;
  request.sdo.index = index;
  request.sdo.subIndex = subIndex;
  request.sdo.length = 4;
  for (int i = 0; i < 4; ++i) request.sdo.data[i] = static_cast<uint8_t>(abortCode >> (8 * i));
  request.text = BuildSdoText(request.sdo, false);
  request.frameText = TransmitFrameText(first);
  LogSentTelegram(request);
  CSdoTransfer transfer(CSdoTransfer::ePhase::Abort, node, index, subIndex, nullptr);
  uint32_t scratch = 0;
  BeginExchange();
  int result;
  try {
    SendFrame(first);
    result = WaitDownload(transfer, request, &scratch);
  } catch (...) {
    EndExchangeToEvents();
    throw;
  }
  EndExchangeToEvents();
  return result;
}

}  // namespace protocol
