// The node probe of the CAN transport: one SDO upload of 0x1000 to each node of a range at
// once, each with the transfer rules, history lines and timeout abort of a single read.
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "IProtNodeProbe.h"
#include "NodeNumber.h"
#include "ProtocolCAN.h"
#include "Strbuilderprot.h"

namespace protocol {

namespace {

// A full transmit queue empties within a frame time or two. A request that still finds no room
// after a few frame times, or that the adapter held that long itself (a bus where nobody
// acknowledges), ends the sending: the rest of the range is left to the node queries, which
// a stop gets through.
constexpr int64_t kFrameWireBits = 135;
constexpr int64_t kSendRetryFrames = 4;
constexpr auto kMinSendRetry = std::chrono::milliseconds(10);
constexpr auto kSendPause = std::chrono::microseconds(200);

std::chrono::microseconds SendRetryWindow(int32_t bitRate) {
  const int64_t rate = bitRate > 0 ? bitRate : kSdoSlowestBitRate;
  const std::chrono::microseconds frames(kSendRetryFrames * kFrameWireBits * 1000000 / rate);
  return std::max<std::chrono::microseconds>(frames, kMinSendRetry);
}

struct SProbe {
  SProbe(int node, std::vector<uint8_t>* data)
      : transfer(CSdoTransfer::ePhase::Upload, node, 0x1000, 0, data) {}
  CSdoTransfer transfer;
  SSentTelegram request;
  int32_t answer = eProbeNotAsked;
  bool open = false;  // sent and not yet answered
};

}  // namespace

std::vector<int32_t> CProtocolCAN::ProbeNodes(int first, int last) {
  std::vector<int32_t> answers(last >= first ? static_cast<size_t>(last - first + 1) : 0, eProbeNotAsked);
  const int from = std::max(first, kMinNodeNumber);
  const int to = std::min(last, kMaxNodeNumber);
  if (to < from) return answers;
  std::vector<std::vector<uint8_t>> data(static_cast<size_t>(to - from + 1));
  std::vector<std::unique_ptr<SProbe>> probes;
  probes.reserve(data.size());
  for (int node = from; node <= to; ++node)
    probes.push_back(std::make_unique<SProbe>(node, &data[static_cast<size_t>(node - from)]));
  int waiting = 0;
  const std::chrono::microseconds retryWindow = SendRetryWindow(GetLinkRate());
  BeginExchange();
  try {
    for (int node = from; node <= to; ++node) {
      SProbe& probe = *probes[static_cast<size_t>(node - from)];
      const CanFrame frame = sdo::InitiateUpload(node, 0x1000, 0);
      const auto giveUp = std::chrono::steady_clock::now() + retryWindow;
      bool sent = SendFrame(frame);
      while (!sent && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(kSendPause);
        sent = SendFrame(frame);
      }
      if (!sent) break;
      probe.request.kind = 0;
      probe.request.sdo.node = node;
      probe.request.sdo.index = 0x1000;
      probe.request.sdo.subIndex = 0;
      probe.request.sdo.length = 0;
      probe.request.text = BuildSdoText(probe.request.sdo, false);
      probe.request.frameText = TransmitFrameText(frame);
      LogSentTelegram(probe.request);
      probe.answer = eProbeSilent;
      probe.open = true;
      ++waiting;
    }
    // Each node has its whole timeout from when its request is on the bus: the adapter may still
    // hold all of them, and the answers share the bus. The wait ends then, or when every node
    // asked has answered.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(sdo::ProbeDeadlineMs(GetTimeout(), waiting, GetLinkRate()));
    while (waiting > 0 && WaitExchangeFrame(deadline)) {
      CanFrame frame{};
      while (PopExchangeFrame(frame)) {
        const int node = static_cast<int>(frame.cobId) - 0x580;
        SProbe* probe = node >= from && node <= to ? probes[static_cast<size_t>(node - from)].get() : nullptr;
        const int step = probe && probe->open ? probe->transfer.Handle(frame) : eSdoStepNotAnswer;
        switch (step) {
          case eTransferDone:
          case eTransferAborted:
          case eTransferUnexpected:
            WriteCompletion(probe->transfer, probe->request, step);
            break;
          case eSdoStepSegmentRequested:
            // The node is there; the node query reads 0x1000 again, so this transfer ends here.
            SendClientAbort(sdo::AbortTransfer(node, 0x1000, 0, kSdoAbortGeneral));
            WriteCompletion(probe->transfer, probe->request, eTransferAborted);
            break;
          case eSdoStepClientAbort:
            SendClientAbort(probe->transfer.Reply());
            WriteCompletion(probe->transfer, probe->request, eTransferAborted);
            break;
          default:
            QueueEventFrame(frame);
            continue;
        }
        probe->answer = eProbeAnswered;
        probe->open = false;
        --waiting;
      }
    }
    // Once the adapter refuses an abort, the others would wait for room in vain as well.
    bool aborting = true;
    for (const auto& probe : probes)
      if (probe->open) aborting = EndByTimeout(probe->transfer, aborting) && aborting;
  } catch (...) {
    EndExchangeToEvents();
    throw;
  }
  EndExchangeToEvents();
  for (int node = from; node <= to; ++node)
    answers[static_cast<size_t>(node - first)] = probes[static_cast<size_t>(node - from)]->answer;
  return answers;
}

}  // namespace protocol
