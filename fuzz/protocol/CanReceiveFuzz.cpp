// Arbitrary frames on the CAN receive path while a request waits for its answer. Each input
// is a list of 13-byte frames (COB-ID, length byte, 8 data bytes) that the node sends in
// answer to every request; an abort for the requested object closes each exchange, so no
// input waits for the SDO timeout.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "FakeCanAdapter.h"
#include "ProtProtoCan.h"

using namespace protocol;
using namespace protocol::test;

namespace {

struct SHarness {
  std::mutex mutex;
  std::vector<CanFrame> frames;  // guarded by mutex
  int index = 0x2000;            // guarded by mutex
  std::unique_ptr<CFakeCanAdapter> adapter;
  std::unique_ptr<CProtProtoCan> prot;

  SHarness() {
    adapter = std::make_unique<CFakeCanAdapter>(21, 0, true);
    adapter->Node().override = [this](const CanFrame& request) -> std::optional<std::vector<CanFrame>> {
      if (request.cobId != 0x605) return std::nullopt;
      std::lock_guard lock(mutex);
      std::vector<CanFrame> answers = frames;
      answers.push_back(MakeFrame(0x585, {0x80, static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8), 0,
                                          0x00, 0x00, 0x04, 0x05}));
      return answers;
    };
    prot = std::make_unique<CProtProtoCan>(1, adapter.get());
    SCanTimings timings;
    timings.openDelayMs = 0;
    timings.autoBaudMs = 0;
    timings.lssAnswerMs = 0;
    prot->CanTransport()->SetTimings(timings);
    prot->SetBaudrate(500000);
    prot->OpenCom();
  }
};

SHarness& Harness() {
  static SHarness* harness = new SHarness();  // lives for the whole run
  return *harness;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SHarness& h = Harness();
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  std::vector<CanFrame> frames;
  for (size_t offset = 1; offset + 13 <= size && frames.size() < 64; offset += 13) {
    CanFrame frame{};
    uint32_t cobId = 0;
    std::memcpy(&cobId, data + offset, 4);
    frame.cobId = (mode & 0x80) ? cobId : (cobId & 0x7FF);
    frame.length = data[offset + 4];
    std::memcpy(frame.data, data + offset + 5, 8);
    frames.push_back(frame);
  }
  const int index = 0x2000 + (mode & 0x0F);
  {
    std::lock_guard lock(h.mutex);
    h.frames = frames;
    h.index = index;
  }
  uint32_t value = 0;
  uint32_t abortCode = 0;
  std::string text;
  std::vector<uint8_t> bytes;
  switch ((mode >> 4) & 0x7) {
    case 0:
      h.prot->GetObj(5, index, 0, &value, &abortCode);
      break;
    case 1:
      h.prot->GetStrObj(5, index, 0, text, &abortCode);
      break;
    case 2:
      h.prot->SetObj(5, index, 0, 0x12345678, 4, &abortCode);
      break;
    case 3:
      h.prot->SetBufObj(5, index, 0, std::vector<uint8_t>(20, 0x55), &abortCode);
      break;
    case 4:
      h.prot->AbortSDO(5, index, 0, 0x08000000);
      break;
    default:
      // Outside any exchange: straight to the event path.
      for (const auto& frame : frames) h.adapter->Inject(frame);
      h.adapter->WaitIdle();
      break;
  }
  SHistoryRecord record;
  while (h.prot->GetCommunicationHistory(record)) {
  }
  return 0;
}
