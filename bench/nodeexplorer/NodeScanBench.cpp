// A full node scan (ids 1..127) of a V-USB port, with one and with 8 emulated drives set up,
// and the two costs it is made of: a node that answers and a node that times out. The time-out
// per missing node is the floor; the scan adds no waits of its own.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "CNodeFinder.h"
#include "ISys.h"
#include "PortHub.h"
#include "Settings.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFirstSerial = 999900301;

// A private home and n virtual drives reachable over "USB", node numbers 1..n. Done once:
// the settings are read on first use.
void MakeDrives(int count)
{
  static const fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "ks_nodescan_bench_XXXXXX").string();
    fs::path dir = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "config");
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("KS_INSTALL_DIR", KS_DIST_DIR, 1);
    return dir;
  }();
  (void)root;
  const fs::path folder = hlp::settings::GetPaths()->User.OfflineDevices;
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  const fs::path xdc = fs::path(KS_DIST_DIR) / "share" / "Preset" / "Default" / "605.0150001-0100.xdc";
  std::ofstream ini(folder / "DeviceInfo.ini");
  for (int i = 0; i < count; ++i) {
    const std::string file = std::to_string(kFirstSerial + i) + ".xdc";
    fs::copy_file(xdc, folder / file, fs::copy_options::overwrite_existing, ec);
    ini << "[" << file << "]\nDeviceName=VX5-CORS\nSN=" << kFirstSerial + i << "\nNodeId=" << i + 1
        << "\nInterfaces=USB\nFamily=0\nFactName=VX5-CORS\n";
  }
}

struct SScan
{
  std::atomic<int> Found{0};
  std::unique_ptr<CNodeFinder> Finder;
  CNodePort Port;
};

std::unique_ptr<SScan> Prepare(benchmark::State& state, int drives)
{
  MakeDrives(drives);
  const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
  IPortManager* pm = ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str());
  auto scan = std::make_unique<SScan>();
  SScan* s = scan.get();
  scan->Finder = std::make_unique<CNodeFinder>(
    pm, [s](CNodePort, protocol::SNode) { ++s->Found; }, [](CNodePort, eOpenPortResult) {}, [](std::string) {});
  scan->Port = CNodePort(portmanager::eIntfVUSB, "VUsbLink", PortInfo{int32_t(kFirstSerial), 0, ""});
  scan->Port.SetProtocol("ProtoUsb");
  if (scan->Finder->OpenPort(scan->Port) != OpenOk) {
    state.SkipWithError("the V-USB port does not open");
    return nullptr;
  }
  return scan;
}

void Finish(std::unique_ptr<SScan> scan)
{
  scan.reset();
  ksDestroyPortman();
}

void BM_FullNodeScanVUsb(benchmark::State& state)
{
  auto scan = Prepare(state, static_cast<int>(state.range(0)));
  if (!scan)
    return;
  int found = 0;
  for (auto _ : state) {
    scan->Found = 0;
    scan->Finder->StartRangeScan(scan->Port, 1, 127);
    scan->Finder->WaitForScan();
    GetSys().Synchronize([] {});  // the found signals have arrived
    found = scan->Found;
  }
  state.counters["answers"] = found;
  state.counters["timeouts"] = 127 - found;
  Finish(std::move(scan));
}
BENCHMARK(BM_FullNodeScanVUsb)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One node query: arg 1 asks the drive's own node, arg 0 a node nobody has.
void BM_OneNodeVUsb(benchmark::State& state)
{
  auto scan = Prepare(state, 1);
  if (!scan)
    return;
  const int node = state.range(0) ? 1 : 50;
  for (auto _ : state) {
    protocol::SNode record{-1, 0, "", "", "", 0};
    benchmark::DoNotOptimize(scan->Port.GetProtocol()->ScanNode(node, record));
  }
  Finish(std::move(scan));
}
BENCHMARK(BM_OneNodeVUsb)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
