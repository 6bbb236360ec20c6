// Project archives and drive settings files from outside: the largest project we expect (32
// drives, each with its configuration file) and the largest drive folder (configuration,
// programs and recordings) exported and read again, and the worst archives seen, ZIP bombs
// and an entry 30000 folders deep, which must be refused at once. Each refusal runs a few
// times only: it is there to show a regression to seconds or a full disk.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DriveSettingsArchive.h"
#include "ProjectStore.h"
#include "Settings.h"

namespace {

namespace fs = std::filesystem;

// A private home with its projects folder, made once and removed at exit.
class CHome
{
public:
  CHome()
  {
    std::string pattern = (fs::temp_directory_path() / "ks_projects_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    Dir = pattern;
    fs::create_directories(Dir / "data");
    fs::create_directories(Dir / "config");
    fs::create_directories(Dir / "Projects");
    setenv("HOME", Dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (Dir / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (Dir / "config").c_str(), 1);
  }
  ~CHome()
  {
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  fs::path Dir;
};

const fs::path& Root()
{
  // The settings come second, so they are gone (and have written what they write at the
  // end) before the home is removed.
  static const CHome home;
  static const bool projects = [] {
    hlp::settings::GetPaths()->ProjectPath = (home.Dir / "Projects").string() + "/";
    return true;
  }();
  (void)projects;
  return home.Dir;
}

std::string Projects() { return hlp::settings::GetPaths()->ProjectPath; }

// An archive of the given entries, written as they are given.
void MakeZip(const fs::path& file, const std::vector<std::pair<std::string, const std::string*>>& entries)
{
  int err = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z)
    std::abort();
  for (const auto& [name, data] : entries) {
    zip_source_t* src = zip_source_buffer(z, data->data(), data->size(), 0);
    if (zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW) < 0)
      std::abort();
  }
  if (zip_close(z) != 0)
    std::abort();
}

// The drive configuration shipped with the program.
fs::path ShippedConfiguration()
{
  return fs::path(KS_TEST_DATA_DIR).parent_path().parent_path() / "data" / "devices" / "605.0150001-0100.xdc";
}

// Numbers as a recording holds them: they pack about as real data does.
std::string Recording(size_t bytes)
{
  std::string text;
  for (unsigned i = 0; text.size() < bytes; ++i)
    text += std::to_string(i * 2654435761u % 100000) + ";" + std::to_string(i) + "\n";
  return text;
}

// 32 drives, each with a drive configuration of the size the shipped one has.
const fs::path& LargestProjectArchive()
{
  static const fs::path archive = [] {
    const fs::path file = Root() / "Gross.kpr";
    const fs::path project = fs::path(Projects()) / "Gross";
    const fs::path xdc = ShippedConfiguration();
    fs::create_directories(project);
    std::ofstream(project / "DriveList.xml") << "<NodeExplorer Name=\"NodeExplorer\" Active=\"0\"/>\n";
    for (int i = 1; i <= 32; ++i) {
      const fs::path drive = project / "Drives" / ("Antrieb " + std::to_string(i));
      fs::create_directories(drive / "ProgSeq");
      fs::copy_file(xdc, drive / "DriveConfiguration.xdc");
      std::ofstream(drive / "DriveSettings.xml") << "<DeviceSettings/>\n";
      std::ofstream(drive / "ProgSeq" / "main.bas") << "print 1\n";
    }
    if (!ExportProject("Gross", file.string()))
      std::abort();
    RemoveProject("Gross");
    return file;
  }();
  return archive;
}

void BM_ImportLargestProject(benchmark::State& state)
{
  const fs::path& archive = LargestProjectArchive();
  for (auto _ : state) {
    if (!ImportProject(archive.string()))
      state.SkipWithError("not imported");
    state.PauseTiming();
    RemoveProject("Gross");
    state.ResumeTiming();
  }
  state.counters["MiB"] = static_cast<double>(fs::file_size(archive)) / (1 << 20);
}
BENCHMARK(BM_ImportLargestProject)->Unit(benchmark::kMillisecond);

void RefuseEach(benchmark::State& state, const fs::path& archive)
{
  for (auto _ : state) {
    try {
      ImportProject(archive.string());
      state.SkipWithError("imported");
    } catch (const EProjectStoreError&) {
    }
  }
  state.counters["KiB"] = static_cast<double>(fs::file_size(archive)) / 1024;
}

// 64 MiB of zeros in some 64 KiB: a thousand to one, as bombs pack.
void BM_RefuseZipBomb(benchmark::State& state)
{
  static const fs::path archive = [] {
    const fs::path file = Root() / "Bombe.kpr";
    const std::string list = "<NodeExplorer/>";
    const std::string zeros(64 << 20, '\0');
    MakeZip(file, {{"DriveList.xml", &list}, {"Drives/trace.bin", &zeros}});
    return file;
  }();
  RefuseEach(state, archive);
}
BENCHMARK(BM_RefuseZipBomb)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RefuseTreeTooDeep(benchmark::State& state)
{
  static const fs::path archive = [] {
    const fs::path file = Root() / "Tief.kpr";
    std::string name;
    for (int i = 0; i < 30000; ++i)
      name += "a/";
    name += "x.txt";
    const std::string list = "<NodeExplorer/>";
    const std::string data = "x";
    MakeZip(file, {{"DriveList.xml", &list}, {name, &data}});
    return file;
  }();
  RefuseEach(state, archive);
}
BENCHMARK(BM_RefuseTreeTooDeep)->Unit(benchmark::kMillisecond)->Iterations(3);

// A drive of its own project whose settings files are read back, as the settings import does.
std::string ImportDrive()
{
  const fs::path drive = fs::path(Projects()) / "Einstellungen" / "Drives" / "Antrieb 1";
  fs::create_directories(drive);
  return drive.string() + "/";
}

// The largest drive folder we expect: its configuration, settings, 50 program files and
// two recordings of 4 MiB.
const fs::path& LargestSettingsFile()
{
  static const fs::path archive = [] {
    const fs::path file = Root() / "Gross.dcx";
    const fs::path drive = Root() / "Quelle" / "Antrieb 1";
    fs::create_directories(drive / "ProgSeq");
    fs::create_directories(drive / "Trace");
    fs::copy_file(ShippedConfiguration(), drive / "DriveConfiguration.xdc");
    std::ofstream(drive / "DriveSettings.xml") << "<DeviceSettings/>\n";
    for (int i = 0; i < 50; ++i)
      std::ofstream(drive / "ProgSeq" / ("prog" + std::to_string(i) + ".bas")) << Recording(8 << 10);
    for (int i = 0; i < 2; ++i)
      std::ofstream(drive / "Trace" / ("trace" + std::to_string(i) + ".csv")) << Recording(4 << 20);
    ExportDriveSettings(drive.string() + "/", 5, file.string());
    return file;
  }();
  return archive;
}

void BM_ReadLargestSettingsFile(benchmark::State& state)
{
  const fs::path& archive = LargestSettingsFile();
  const std::string drive = ImportDrive();
  for (auto _ : state) {
    if (ReadSettingsArchive(archive.string(), drive).NodeNumber != 5)
      state.SkipWithError("not read");
    state.PauseTiming();
    if (!DeleteImportFolder(drive).empty())
      state.SkipWithError("not removed");
    state.ResumeTiming();
  }
  state.counters["MiB"] = static_cast<double>(fs::file_size(archive)) / (1 << 20);
}
BENCHMARK(BM_ReadLargestSettingsFile)->Unit(benchmark::kMillisecond);

// 64 MiB of zeros in a settings file of some 64 KiB.
void BM_RefuseSettingsBomb(benchmark::State& state)
{
  static const fs::path archive = [] {
    const fs::path file = Root() / "Bombe.dcx";
    const std::string xdc = "<x/>";
    const std::string zeros(64 << 20, '\0');
    MakeZip(file, {{"DriveConfiguration.xdc", &xdc}, {"Trace/trace.bin", &zeros}});
    return file;
  }();
  const std::string drive = ImportDrive();
  for (auto _ : state) {
    try {
      ReadSettingsArchive(archive.string(), drive);
      state.SkipWithError("read");
    } catch (const EDriveSettingsError&) {
    }
  }
  state.counters["KiB"] = static_cast<double>(fs::file_size(archive)) / 1024;
}
BENCHMARK(BM_RefuseSettingsBomb)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
