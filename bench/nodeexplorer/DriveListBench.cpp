// Opening a project's DriveList.xml of many drives, as the project pane does on the GUI
// thread: the file read into the node tree, and the tree taken down again when the project
// closes. Two shapes: one port with many drives of one type (the lookups by name and serial
// number), and many ports of one drive each (the lookups by port name). The sizes run up to the
// file bound of 32 MiB; opening must grow with the number of drives, not with its square.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "CNodeExplorer.h"
#include "ISys.h"

namespace {

namespace fs = std::filesystem;

class CBenchExplorer final : public CNodeExplorer
{
public:
  void LoadDevicePlugins(CDevice*) override {}
  void CheckDeviceFirmware() override {}
};

const fs::path& Folder()
{
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "ks_drivelist_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

struct SRemoveFolder
{
  ~SRemoveFolder()
  {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
  }
} g_removeFolder;

std::string Drive(int i)
{
  return "    <VX5CO Name=\"VX5-CO\" NodeNumber=\"" + std::to_string(1 + i % 127) + "\" SerialNumber=\"" +
         std::to_string(100000 + i) + "\" DriveName=\"Antrieb " + std::to_string(i + 1) +
         "\" DeviceMode=\"0\"/>\n";
}

// The project file of `drives` drives, on one port or on a port each; written once per shape.
const std::string& DriveList(int drives, bool portEach)
{
  static std::map<std::pair<int, bool>, std::string> files;
  std::string& file = files[{drives, portEach}];
  if (!file.empty())
    return file;
  file = (Folder() / ("DriveList-" + std::to_string(drives) + (portEach ? "-ports" : "-drives") + ".xml")).string();
  std::ofstream out(file, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NodeExplorer Name=\"NodeExplorer\">\n";
  if (!portEach)
    out << "  <CAN10 Name=\"CAN1-0\" PortNo=\"1\" Baudrate=\"1000000\" Interface=\"PcanLink\" Protocol=\"ProtoCan\">\n";
  for (int i = 0; i < drives; ++i) {
    if (portEach)
      out << "  <CAN" << i << " Name=\"CAN" << i + 1 << "-0\" PortNo=\"" << i + 1 << "\" Interface=\"PcanLink\">\n";
    out << Drive(i);
    if (portEach)
      out << "  </CAN" << i << ">\n";
  }
  if (!portEach)
    out << "  </CAN10>\n";
  out << "</NodeExplorer>\n";
  return file;
}

void Open(benchmark::State& state, bool portEach)
{
  const int drives = static_cast<int>(state.range(0));
  const std::string& file = DriveList(drives, portEach);
  for (auto _ : state) {
    CBenchExplorer explorer;
    if (!explorer.LoadFromFile(file) || explorer.GetDevices().size() != static_cast<size_t>(drives)) {
      state.SkipWithError(explorer.GetLastFileError().c_str());
      return;
    }
    explorer.Clear();
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(file));
  state.SetComplexityN(drives);
}

void BM_OpenDriveListOnePort(benchmark::State& state) { Open(state, false); }
void BM_OpenDriveListPortEach(benchmark::State& state) { Open(state, true); }

BENCHMARK(BM_OpenDriveListOnePort)
  ->RangeMultiplier(4)
  ->Range(2500, 160000)
  ->Arg(200000)
  ->Unit(benchmark::kMillisecond)
  ->Complexity();
BENCHMARK(BM_OpenDriveListPortEach)
  ->RangeMultiplier(4)
  ->Range(2500, 160000)
  ->Unit(benchmark::kMillisecond)
  ->Complexity();

}  // namespace
