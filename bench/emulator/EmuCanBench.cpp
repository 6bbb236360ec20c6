// ProtoCan against an emulated drive in one process: expedited SDO reads through IProt::GetObj
// over a CAN adapter whose peer is the drive emulator's frame-exchange manager ("CAN"), the
// road of a virtual port (host -> drive worker -> manager worker -> host). The node that answers
// inline (ProtocolBench, BM_GetObjExpeditedInline) is the engine's own cost per read.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "EmuApi.h"
#include "EmuData.h"
#include "EmuFiles.h"
#include "IAdapter.h"
#include "ProtProtoCan.h"

using namespace protocol;
namespace fs = std::filesystem;

namespace {

// A CAN adapter whose bus is one emulated drive. Answers come on the manager's worker thread
// and are handed on to the data callback there, as an interface library's receive thread does.
class CEmuCanAdapter : public IAdapterCAN {
 public:
  explicit CEmuCanAdapter(uint32_t serial) : mgr_(CreateEmuMgr("CAN", &CEmuCanAdapter::OnAnswers, this, serial)) {}
  ~CEmuCanAdapter() override { DeInitLib(mgr_); }

  void SetDataCallback(DataCallback fn) override { callback_.store(fn); }
  int Open() override { return mgr_ && mgr_->Open() ? 0 : -1; }
  void Close() override {}
  void GetPortSetting(std::string& kind, int* portNumber, int* channel) override {
    kind = "CAN";
    *portNumber = 31;
    *channel = 0;
  }
  void SetTraceDataCallback(TraceDataCallback) override {}
  int SetBaudrate(int) override { return 0; }
  int SendData(int cobId, const uint8_t* data, int length) override {
    SEmuFrame frame;
    frame.Id = static_cast<uint32_t>(cobId);
    if (length > 0 && length <= 8) frame.Data.assign(data, data + length);
    mgr_->Send(&frame);
    return 0;
  }
  bool ReadData(CanFrame* frame) override {
    std::lock_guard lock(mutex_);
    if (rx_.empty()) return false;
    *frame = rx_.front();
    rx_.pop_front();
    return true;
  }
  void SetupTrace(int, int, bool) override {}
  void SetupMessageFilter(const SMessageFilter*) override {}
  int GetBaudrate() override { return 500000; }
  bool BusError() override { return false; }

 private:
  static void OnAnswers(void* context) {
    auto* self = static_cast<CEmuCanAdapter*>(context);
    SEmuFrame answer;
    while (self->mgr_->Receive(&answer)) {
      CanFrame frame{};
      frame.cobId = answer.Id;
      frame.length = static_cast<uint8_t>(std::min<size_t>(answer.Data.size(), 8));
      std::copy_n(answer.Data.begin(), frame.length, frame.data);
      {
        std::lock_guard lock(self->mutex_);
        self->rx_.push_back(frame);
      }
      if (DataCallback fn = self->callback_.load()) fn(31, 0);
    }
  }

  IEmuMgr* const mgr_;
  std::atomic<DataCallback> callback_{nullptr};
  std::mutex mutex_;
  std::deque<CanFrame> rx_;
};

// Voluntary context switches of all threads of the process: each hand-over of a frame to a
// sleeping thread costs one.
long VoluntarySwitches() {
  long total = 0;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/self/task", error)) {
    std::ifstream in(task.path() / "status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stol(line.substr(24));
    }
  }
  return total;
}

// A private settings tree with one virtual drive on "CAN", node 1.
uint32_t MakeVirtualDrive() {
  static const uint32_t serial = [] {
    std::string pattern = (fs::temp_directory_path() / "ks_emucan_bench_XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    fs::create_directories(root / "data");
    fs::create_directories(root / "config");
    fs::create_directories(root / "machine" / "Preset" / "Default");
    std::ofstream(root / "HKLM.reg") << "Windows Registry Editor Version 5.00\n\n"
                                        "[HKEY_LOCAL_MACHINE\\Software\\Tervani\\Kinetra Studio\\7.0]\n"
                                        "\"Language\"=\"DE\"\n"
                                        "\"AppDataDir\"=\""
                                     << (root / "machine").string() << "/\"\n";
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("KS_REGISTRY_HKLM", (root / "HKLM.reg").c_str(), 1);
    setenv("KS_REGISTRY_HKCU", (root / "HKCU.reg").c_str(), 1);
    CEmuData record;
    record.DeviceName = "VX5-CORS";
    record.FactName = "VX5-CORS";
    record.NodeId = 1;
    record.Family = 0;
    record.Interfaces = {"CAN"};
    record.FilePath = KS_SOURCE_DIR "/data/devices/605.0150001-0100.xdc";
    std::string reason;
    return CreateVirtualDevice(record, reason) ? record.SN : 0;
  }();
  return serial;
}

void BM_GetObjExpeditedEmulatedNode(benchmark::State& state) {
  const uint32_t serial = MakeVirtualDrive();
  if (serial == 0) {
    state.SkipWithError("no virtual drive");
    return;
  }
  auto adapter = std::make_unique<CEmuCanAdapter>(serial);
  auto prot = std::make_unique<CProtProtoCan>(1, adapter.get());
  SCanTimings timings;
  timings.openDelayMs = 0;
  timings.autoBaudMs = 0;
  prot->CanTransport()->SetTimings(timings);
  prot->SetBaudrate(500000);
  if (prot->OpenCom() != 0) {
    state.SkipWithError("open failed");
    return;
  }
  IProt* iprot = prot.get();
  uint32_t value = 0;
  uint32_t abortCode = 0;
  const long switchesBefore = VoluntarySwitches();
  for (auto _ : state) {
    if (iprot->GetObj(1, 0x1000, 0, &value, &abortCode) != 0) {
      state.SkipWithError("read failed");
      break;
    }
    benchmark::DoNotOptimize(value);
  }
  const long switches = VoluntarySwitches() - switchesBefore;
  state.SetItemsProcessed(state.iterations());
  state.counters["sleeps_per_read"] =
      benchmark::Counter(static_cast<double>(switches) / static_cast<double>(std::max<int64_t>(state.iterations(), 1)));
  prot.reset();
  adapter.reset();
}
BENCHMARK(BM_GetObjExpeditedEmulatedNode)->UseRealTime();

}  // namespace
