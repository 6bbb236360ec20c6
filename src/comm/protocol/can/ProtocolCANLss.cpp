// LSS master, node-ID detection and receive filter of the CAN transport.
#include <chrono>

#include "DecText.h"
#include "LssFrames.h"
#include "NodeNumber.h"
#include "ProtocolCAN.h"

namespace protocol {

bool CProtocolCAN::WaitLssAnswer(int timeoutMs, int cobId, CanFrame* answer) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (!WaitExchangeFrame(deadline)) {
      SHistoryRecord record;
      record.kind = HistoryAnswer;
      record.status = HistoryTimeout;
      GetHistory()->Write(record);
      return false;
    }
    bool found = false;
    CanFrame frame{};
    while (PopExchangeFrame(frame)) {
      if (found || frame.cobId != static_cast<uint32_t>(cobId)) {
        // Answers of further slaves stay on the exchange queue for the next wait.
        if (found && frame.cobId == static_cast<uint32_t>(cobId)) {
          std::lock_guard lock(exchangeMutex_);
          exchangeQueue_.push_front(frame);
          break;
        }
        QueueEventFrame(frame);
        continue;
      }
      *answer = frame;
      found = true;
      SHistoryRecord record;
      record.kind = HistoryAnswer;
      if (cobId == lss::kAnswerId && frame.data[0] == lss::kInquireNodeId.cs) {
        record.text = std::string("<Node ") + ToDecStr(frame.data[1]) + ">";
      }
      record.frames = ReceivedFrameText(frame);
      record.status = HistoryOk;
      GetHistory()->Write(record);
    }
    if (found) return true;
  }
}

void CProtocolCAN::LssSend(const STelegram& request, const std::string& text) { SendRaw(&request, &text, false); }

bool CProtocolCAN::LssRequestAnswer(const STelegram& request, const std::string& text, CanFrame* answer) {
  int timeout;
  {
    std::lock_guard lock(timingMutex_);
    timeout = timings_.lssAnswerMs;
  }
  BeginExchange();
  bool ok = false;
  try {
    LssSend(request, text);
    ok = WaitLssAnswer(timeout, lss::kAnswerId, answer);
  } catch (...) {
    EndExchangeToEvents();
    throw;
  }
  EndExchangeToEvents();
  return ok;
}

bool CProtocolCAN::ReadUInt32Object(uint32_t* value) {
  std::vector<uint8_t> data;
  uint32_t abortCode = 0;
  if (ReadObject(currentNode_.load(), currentIndex_.load(), currentSubIndex_.load(), &data, &abortCode) !=
      eTransferDone) {
    return false;
  }
  uint32_t v = 0;
  for (size_t i = 0; i < data.size() && i < 4; ++i) v |= static_cast<uint32_t>(data[i]) << (8 * i);
  *value = v;
  return true;
}

int CProtocolCAN::DetectNodeId(bool viaLss) {
  if (!viaLss) {
    const int node = currentNode_.load();
    if (node < 1) return -1;
    std::vector<uint8_t> data;
    uint32_t abortCode = 0;
    return ReadObject(node, 0x1000, 0, &data, &abortCode) == eTransferDone ? node : -1;
  }
  LssSend(lss::Request(lss::kGlobalConfig), lss::kGlobalConfig.text);
  CanFrame answer{};
  int result = -1;
  if (LssRequestAnswer(lss::Request(lss::kInquireNodeId), lss::kInquireNodeId.text, &answer) &&
      answer.data[0] == lss::kInquireNodeId.cs) {
    result = answer.data[1];
  }
  LssSend(lss::Request(lss::kGlobalWaiting), lss::kGlobalWaiting.text);
  return result;
}

int CProtocolCAN::LssService(int service, uint32_t vendorId, uint32_t productCode, uint32_t revision,
                             uint32_t serialNumber) {
  switch (service) {
    case 0:
      LssSend(lss::Request(lss::kGlobalWaiting), lss::kGlobalWaiting.text);
      return 0;
    case 1:
      LssSend(lss::Request(lss::kGlobalConfig), lss::kGlobalConfig.text);
      return 0;
    case 2: {
      LssSend(lss::Request(lss::kSelectiveVendor, vendorId), lss::kSelectiveVendor.text);
      LssSend(lss::Request(lss::kSelectiveProduct, productCode), lss::kSelectiveProduct.text);
      LssSend(lss::Request(lss::kSelectiveRevision, revision), lss::kSelectiveRevision.text);
      CanFrame answer{};
      const bool ok = LssRequestAnswer(lss::Request(lss::kSelectiveSerial, serialNumber), lss::kSelectiveSerial.text,
                                       &answer);
      return ok && answer.data[0] == lss::kSelectiveAnswer ? 0 : -1;
    }
    case 3: {
      int timeout;
      {
        std::lock_guard lock(timingMutex_);
        timeout = timings_.lssAnswerMs;
      }
      uint8_t expected;
      BeginExchange();
      int count = 0;
      try {
        if (static_cast<int32_t>(vendorId) <= 0) {
          expected = lss::kNonConfiguredAnswer;
          LssSend(lss::Request(lss::kIdentifyNonConfigured), lss::kIdentifyNonConfigured.text);
        } else {
          expected = lss::kIdentifyAnswer;
          const uint32_t revLow = revision != 0 ? revision : 0;
          const uint32_t revHigh = revision != 0 ? revision : 0xFFFFFFFF;
          const uint32_t serLow = serialNumber != 0 ? serialNumber : 0;
          const uint32_t serHigh = serialNumber != 0 ? serialNumber : 0xFFFFFFFF;
          LssSend(lss::Request(lss::kIdentifyVendor, vendorId), lss::kIdentifyVendor.text);
          LssSend(lss::Request(lss::kIdentifyProduct, productCode), lss::kIdentifyProduct.text);
          LssSend(lss::Request(lss::kIdentifyRevisionLow, revLow), lss::kIdentifyRevisionLow.text);
          LssSend(lss::Request(lss::kIdentifyRevisionHigh, revHigh), lss::kIdentifyRevisionHigh.text);
          LssSend(lss::Request(lss::kIdentifySerialLow, serLow), lss::kIdentifySerialLow.text);
          LssSend(lss::Request(lss::kIdentifySerialHigh, serHigh), lss::kIdentifySerialHigh.text);
        }
        CanFrame answer{};
        while (WaitLssAnswer(timeout, lss::kAnswerId, &answer)) {
          if (answer.data[0] == expected) ++count;
        }
      } catch (...) {
        EndExchangeToEvents();
        throw;
      }
      EndExchangeToEvents();
      return count;
    }
    default:
      return -1;
  }
}

bool CProtocolCAN::LssConfigNodeId(int nodeId) {
  // The service carries one byte: anything else would configure another number (or none).
  if (!IsValidNodeNumber(nodeId) && nodeId != kNodeUnconfigured) return false;
  currentNode_.store(nodeId);
  currentIndex_.store(0x1000);
  currentSubIndex_.store(0);
  uint32_t value = 0;
  if (ReadUInt32Object(&value)) return false;
  CanFrame answer{};
  if (!LssRequestAnswer(lss::Request(lss::kConfigNodeId, static_cast<uint32_t>(nodeId)),
                        lss::kConfigNodeId.text, &answer) ||
      answer.data[0] != lss::kConfigNodeId.cs || answer.data[1] != 0) {
    return false;
  }
  if (!LssRequestAnswer(lss::Request(lss::kStoreConfig), lss::kStoreConfig.text, &answer) ||
      answer.data[0] != lss::kStoreConfig.cs || answer.data[1] != 0) {
    return false;
  }
  int settle;
  {
    std::lock_guard lock(timingMutex_);
    settle = timings_.lssSettleMs;
  }
  Sleep(settle);
  return true;
}

bool CProtocolCAN::LssConfigBitTiming(int bitRate, int mode) {
  int settle;
  {
    std::lock_guard lock(timingMutex_);
    settle = timings_.lssSettleMs;
  }
  if (mode < 2) {
    const int index = lss::BitTimingIndex(bitRate);
    if (index < 0) return false;
    auto configure = [&](int tableIndex, CanFrame* answer) {
      return LssRequestAnswer(lss::Request(lss::kConfigBitTiming, static_cast<uint32_t>(tableIndex) << 8),
                              lss::kConfigBitTiming.text, answer);
    };
    CanFrame answer{};
    if (!configure(index, &answer)) return false;
    if (answer.data[0] != lss::kConfigBitTiming.cs || answer.data[1] != 0) {
      if (index != 9) return false;
      if (!configure(255, &answer) || answer.data[0] != lss::kConfigBitTiming.cs || answer.data[1] != 0) {
        return false;
      }
    }
    const bool stored = LssRequestAnswer(lss::Request(lss::kStoreConfig), lss::kStoreConfig.text, &answer) &&
                        answer.data[0] == lss::kStoreConfig.cs && answer.data[1] == 0;
    if (mode <= 0 || !stored) return stored;
  }
  LssSend(lss::Request(lss::kActivateBitTiming, 100), lss::kActivateBitTiming.text);
  Sleep(settle);
  return true;
}

bool CProtocolCAN::LssInquireNodeId(int* nodeId) {
  CanFrame answer{};
  if (!LssRequestAnswer(lss::Request(lss::kInquireNodeId), lss::kInquireNodeId.text, &answer) ||
      answer.data[0] != lss::kInquireNodeId.cs) {
    return false;
  }
  if (nodeId) *nodeId = answer.data[1];
  currentNode_.store(answer.data[1]);
  return true;
}

void CProtocolCAN::SetupMessageFilter(int node, int mode, const std::vector<int>* ids) {
  std::vector<int32_t> list;
  if (ids) list.assign(ids->begin(), ids->end());
  if (mode > 0) {
    uint32_t value = 0;
    currentNode_.store(node);
    currentIndex_.store(0x1014);
    currentSubIndex_.store(0);
    if (ReadUInt32Object(&value)) list.push_back(static_cast<int32_t>(value));
    if (mode == 1) {
      // TPDO communication objects until the first that cannot be read (at most 512 exist).
      for (int index = 0x1800; index <= 0x19FF; ++index) {
        currentIndex_.store(index);
        currentSubIndex_.store(1);
        if (!ReadUInt32Object(&value)) break;
        list.push_back(static_cast<int32_t>(value));
      }
    }
  }
  SMessageFilter filter{};
  filter.node = node;
  filter.useIdList = mode != 0;
  if (mode > 0) {
    filter.count = static_cast<int32_t>(list.size());
    filter.ids = list.empty() ? nullptr : list.data();
  }
  adapter_->SetupMessageFilter(&filter);
}

}  // namespace protocol
