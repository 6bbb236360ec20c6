// A full node scan (ids 1..127) of a V-USB port, with one and with 8 emulated drives set up,
// and the two costs it is made of: a node that answers and a node that times out. The time-out
// per missing node is the floor; the scan adds no waits of its own. And the same scan of a CAN
// port (PcanLink and ProtoCan behind the port manager, the driver stand-in's seam as the bus,
// one to eight emulated drives on it), where all nodes are asked at once: one SDO time-out, the
// node queries of the drives, and the LSS wait for unconfigured nodes before them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "CNodeFinder.h"
#include "CanInterfaces.h"
#include "EmuCanBridge.h"
#include "ISys.h"
#include "PCANBasic.h"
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
        << "\nInterfaces=USB,CAN\nFamily=0\nFactName=VX5-CORS\n";
  }
}

struct SScan
{
  std::atomic<int> Found{0};
  std::unique_ptr<CNodeFinder> Finder;
  CNodePort Port;
};

// The port manager of the installation and a finder that counts the drives it finds.
std::unique_ptr<SScan> MakeScan()
{
  const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
  IPortManager* pm = ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str());
  auto scan = std::make_unique<SScan>();
  SScan* s = scan.get();
  scan->Finder = std::make_unique<CNodeFinder>(
    pm, [s](CNodePort, protocol::SNode) { ++s->Found; }, [](CNodePort, eOpenPortResult) {}, [](std::string) {});
  return scan;
}

// Scans 1..127 of the port once per iteration; the drives found the last time.
int ScanFullRange(benchmark::State& state, SScan& scan)
{
  int found = 0;
  for (auto _ : state) {
    scan.Found = 0;
    scan.Finder->StartRangeScan(scan.Port, 1, 127);
    scan.Finder->WaitForScan();
    GetSys().Synchronize([] {});  // the found signals have arrived
    found = scan.Found;
  }
  return found;
}

std::unique_ptr<SScan> Prepare(benchmark::State& state, int drives)
{
  MakeDrives(drives);
  auto scan = MakeScan();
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
  const int found = ScanFullRange(state, *scan);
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

// The CAN bus: the seam's socket pair with the emulated drives on its far end, and the port
// PcanLink lists for it.
struct SCanBus
{
  explicit SCanBus(int drives)
  {
    PcanSeamClear();
    int fds[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0)
      return;
    Fd = fds[0];
    socketcan::SCanInterface itf;
    itf.name = "can0";
    itf.driver = "peak_usb";
    itf.device = "/sys/devices/bench/can0";
    itf.product = "USB";
    itf.serial = "HW4711";
    itf.bitrate = 500000;
    itf.up = true;
    PcanSeamAdd(itf, fds[1]);
    close(fds[1]);
    std::vector<uint32_t> serials;
    for (int i = 0; i < drives; ++i)
      serials.push_back(kFirstSerial + static_cast<uint32_t>(i));
    Bridge = std::make_unique<e2e::CEmuCanBridge>(Fd, serials);
  }
  ~SCanBus()
  {
    Bridge.reset();
    if (Fd >= 0)
      close(Fd);
    PcanSeamClear();
  }
  int Fd = -1;
  std::unique_ptr<e2e::CEmuCanBridge> Bridge;
};

void BM_FullNodeScanCan(benchmark::State& state)
{
  const int drives = static_cast<int>(state.range(0));
  MakeDrives(drives);
  SCanBus bus(drives);
  if (!bus.Bridge || !bus.Bridge->Missing().empty()) {
    state.SkipWithError("the emulated CAN bus is not there");
    return;
  }
  auto scan = MakeScan();
  for (CNodePort& port : scan->Finder->EnumeratePorts(portmanager::eIntfCAN))
    if (port.GetInterface().GetName() == "PcanLink" && port.GetInfo().find("0x51") != std::string::npos)
      scan->Port = port;
  scan->Port.SetProtocol("ProtoCan");
  scan->Port.SetBaudrate(500000);
  state.counters["answers"] = ScanFullRange(state, *scan);
  Finish(std::move(scan));
}
BENCHMARK(BM_FullNodeScanCan)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
