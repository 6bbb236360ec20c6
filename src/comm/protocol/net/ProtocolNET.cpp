#include "ProtocolNET.h"

#include <algorithm>

#include "AnswerText.h"
#include "HexText.h"
#include "Strbuilderprot.h"

namespace protocol {
namespace {

constexpr int kValueReadBytes = 4;
// The largest object a data read returns.
constexpr int kDataReadBytes = 16384;
constexpr int kDeviceTypeIndex = 0x1000;

std::vector<uint8_t> AbortBytes(uint32_t code) {
  return {static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code >> 16),
          static_cast<uint8_t>(code >> 24)};
}

}  // namespace

CProtocolNET::CProtocolNET(IAdapterNET* adapter) : adapter_(adapter) {}

int CProtocolNET::Open() {
  if (!adapter_) return 1;
  const int result = adapter_->Open();
  if (result == -2) return 15;
  if (result != 0) return 1;
  std::string kind;
  int first = 0;
  int second = 0;
  adapter_->GetPortSetting(kind, &first, &second);
  WriteInfoLine(kind + ToDecStr(first) + " opened");
  return 0;
}

void CProtocolNET::Close() {
  if (!adapter_) return;
  adapter_->Close();
  WriteClosedLine(*adapter_);
}

int CProtocolNET::ReadObject(int node, int index, int subIndex, std::vector<uint8_t>* data, uint32_t* abortCode) {
  return Read(node, index, subIndex, *data, *abortCode, false);
}

int CProtocolNET::ReadObjectData(int node, int index, int subIndex, std::vector<uint8_t>* data,
                                 uint32_t* abortCode) {
  return Read(node, index, subIndex, *data, *abortCode, true);
}

int CProtocolNET::Read(int node, int index, int subIndex, std::vector<uint8_t>& data, uint32_t& abortCode,
                       bool dataRead) {
  if (!adapter_) return eTransferNotSent;
  currentNode_.store(node);
  SRequestRecord record;
  record.request.node = node;
  record.request.index = index;
  record.request.subIndex = subIndex;
  record.request.length = dataRead ? -1 : 0;
  record.text = BuildSdoText(record.request, false);
  WriteRequestLine(record);

  abortCode = 0;
  const int size = dataRead ? kDataReadBytes : kValueReadBytes;
  std::vector<uint8_t> buffer(static_cast<std::size_t>(size), 0);
  const int read = adapter_->SDORead(node, index, subIndex, size, buffer.data(), &abortCode);
  // A failure without an abort code is negative; 0 bytes without one is an empty object.
  if (read > 0 || (read == 0 && abortCode == 0)) {
    // The count comes from the interface library: never beyond the buffer.
    buffer.resize(static_cast<std::size_t>(std::min(read, size)));
    data.insert(data.end(), buffer.begin(), buffer.end());
    WriteAnswerLine(record, buffer, eTransferDone);
    return eTransferDone;
  }
  if (abortCode != 0) {
    WriteAnswerLine(record, AbortBytes(abortCode), eTransferAborted);
    return eTransferAborted;
  }
  WriteAnswerLine(record, {}, eTransferTimeout);
  return eTransferTimeout;
}

int CProtocolNET::WriteObject(int node, int index, int subIndex, const std::vector<uint8_t>* data,
                              uint32_t* abortCode) {
  // A write of no bytes would reach the drive as an empty write and count as done.
  if (!adapter_ || !data || data->empty()) return eTransferNotSent;
  const std::vector<uint8_t>& bytes = *data;
  currentNode_.store(node);
  SRequestRecord record;
  record.request.node = node;
  record.request.index = index;
  record.request.subIndex = subIndex;
  record.request.length = static_cast<int32_t>(bytes.size());
  std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof record.request.data), record.request.data);
  record.text = BuildSdoText(record.request, false);
  WriteRequestLine(record);

  *abortCode = 0;
  if (adapter_->SDOWrite(node, index, subIndex, static_cast<int>(bytes.size()), bytes.data(), abortCode)) {
    WriteAnswerLine(record, bytes, eTransferDone);
    return eTransferDone;
  }
  if (*abortCode != 0) {
    WriteAnswerLine(record, AbortBytes(*abortCode), eTransferAborted);
    return eTransferAborted;
  }
  WriteAnswerLine(record, {}, eTransferTimeout);
  return eTransferTimeout;
}

int CProtocolNET::WriteObjectData(int node, int index, int subIndex, const std::vector<uint8_t>* data,
                                  uint32_t* abortCode) {
  return WriteObject(node, index, subIndex, data, abortCode);
}

int CProtocolNET::DetectNodeId(bool) {
  const int last = currentNode_.load();
  if (last <= 0) return -1;
  std::vector<uint8_t> value;
  uint32_t abortCode = 0;
  return ReadObject(last, kDeviceTypeIndex, 0, &value, &abortCode) == eTransferDone ? last : -1;
}

void CProtocolNET::WriteRequestLine(const SRequestRecord& record) {
  SHistoryRecord history;
  history.kind = HistorySent;
  history.text = record.text;
  history.frames = record.dataText;
  history.status = HistoryOk;
  if (record.kind == 0) {
    history.index = record.request.index;
    history.subIndex = record.request.subIndex;
  }
  GetHistory()->Write(history);
}

void CProtocolNET::WriteAnswerLine(const SRequestRecord& record, const std::vector<uint8_t>& data, int result) {
  SHistoryRecord history;
  history.kind = HistoryAnswer;
  history.status = HistoryOk;
  const int32_t size = record.request.length;
  if (result == eTransferTimeout) {
    history.status = HistoryTimeout;
  } else if (result == eTransferAborted) {
    uint32_t code = 0;
    for (std::size_t i = 0; i < data.size() && i < 4; ++i) code |= static_cast<uint32_t>(data[i]) << (8 * i);
    history.text = record.text + " = " + BuildAbortText(-1, GetAbortText(code));
    history.status = HistoryError;
  } else if (size >= 4) {
    history.text = record.text + " = OK";
  } else if (size == 0) {
    const int count = static_cast<int>(std::min<std::size_t>(data.size(), 4));
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | data[static_cast<std::size_t>(i)];
    const auto signedValue = static_cast<int32_t>(value);
    history.text = record.text + " = " + ToDecStr(signedValue);
    if (count > 0) history.text += " (0x" + hlp::ToHexStr(signedValue, 2 * count) + ")";
  } else {
    // A data read, or a write of one to three bytes: the bytes as characters.
    history.text = record.text + CharacterAnswerTail(AnswerCharacterText(data.data(), data.size()), true);
  }
  GetHistory()->Write(history);
}

}  // namespace protocol
