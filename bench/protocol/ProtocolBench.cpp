// Expedited SDO reads through IProt::GetObj over the in-memory adapter, and the cost of one
// history write.
#include <benchmark/benchmark.h>

#include <memory>

#include "FakeCanAdapter.h"
#include "HistoryBuffer.h"
#include "ProtProtoCan.h"

using namespace protocol;
using namespace protocol::test;

namespace {

void GetObjReads(benchmark::State& state, bool inlineAnswers) {
  auto adapter = std::make_unique<CFakeCanAdapter>(inlineAnswers ? 11 : 12, 0, inlineAnswers);
  adapter->Node().objects[{0x6064, 0}] = {0x78, 0x56, 0x34, 0x12};
  auto prot = std::make_unique<CProtProtoCan>(1, adapter.get());
  SCanTimings timings;
  timings.openDelayMs = 0;
  timings.autoBaudMs = 0;
  prot->CanTransport()->SetTimings(timings);
  prot->SetBaudrate(500000);
  if (prot->OpenCom() != 0) state.SkipWithError("open failed");
  IProt* iprot = prot.get();
  uint32_t value = 0;
  uint32_t abortCode = 0;
  for (auto _ : state) {
    if (iprot->GetObj(5, 0x6064, 0, &value, &abortCode) != 0) {
      state.SkipWithError("read failed");
      break;
    }
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
  prot.reset();
  adapter.reset();
}

// The node answers on the sending thread: the engine's own cost per read.
void BM_GetObjExpeditedInline(benchmark::State& state) { GetObjReads(state, true); }
BENCHMARK(BM_GetObjExpeditedInline)->UseRealTime();

// The node answers from the adapter's receive thread, as a real interface library does.
void BM_GetObjExpeditedReceiveThread(benchmark::State& state) { GetObjReads(state, false); }
BENCHMARK(BM_GetObjExpeditedReceiveThread)->UseRealTime();

void BM_HistoryWrite(benchmark::State& state) {
  CHistoryBuffer history;
  SHistoryRecord record;
  record.kind = HistoryAnswer;
  record.status = HistoryOk;
  record.text = "5 GOBJ 6064.00 = 305419896 (0x12345678)";
  record.frames = "Id: 0x585   Receive-Data: 43 64 60 00 78 56 34 12";
  for (auto _ : state) history.Write(record);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HistoryWrite);

}  // namespace
