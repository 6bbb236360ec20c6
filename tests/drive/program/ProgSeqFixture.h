#pragma once
// The program sequences of a drive through the real stack: ProtoCan from the installation, the
// scripted VX5 drive with its program memory, the drive's CANopen object (terminal log
// captured) and a program folder of real files.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <mutex>
#include <initializer_list>
#include <string>
#include <tuple>
#include <thread>
#include <vector>

#include "CDeviceSettings.h"
#include "CProgFiles.h"
#include "CProgSeqVX5.h"
#include "FakeDrive.h"
#include "HangGuard.h"
#include "ScriptedVX5Link.h"
#include "ScriptedVX5Program.h"
#include "TestCANopen.h"
#include "TestSys.h"

class ProgSeqFixture : public ::testing::Test
{
protected:
  static constexpr int kNode = 6;

  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(Link.Open(999900091, kNode));
    if (ScriptedProgramMemory())
      Program = std::make_unique<e2e::CScriptedVX5Program>(*Link.Drive);
    Port = std::make_unique<CFakePort>(Link.Prot);
    Device = std::make_unique<CFakeDevice>(Port.get());
    Device->Node = kNode;
    Device->Modified = false;
    CANopen = std::make_unique<CTestCANopen>(Device.get(), &Sys);
    CANopen->GetTerminal()->SetLogHandler(&ProgSeqFixture::OnLog, this);
    std::string pattern = (std::filesystem::temp_directory_path() / "ks_progseq_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Folder = pattern + "/";
  }
  // False: the emulated drive's own objects answer the program memory, as on a virtual drive.
  virtual bool ScriptedProgramMemory() const { return true; }
  void TearDown() override
  {
    Seq.reset();
    CANopen.reset();
    Link.Close();
    std::filesystem::remove_all(Folder);
  }
  CProgSeqVX5& Make()
  {
    Seq = std::make_unique<CProgSeqVX5>(CANopen.get(), Device.get(), Settings.GetProgFiles(), Folder);
    Seq->Register(&ProgSeqFixture::OnEvent, this);
    return *Seq;
  }
  CProgFiles* Files() { return Settings.GetProgFiles(); }
  // The drive's program memory and the file list as new, each slot of programs (slot, start,
  // text) preloaded: a run of a failure sweep never sees what the one before left. The
  // sequences go first, then Make them again.
  void ResetPrograms(std::initializer_list<std::tuple<int, uint16_t, std::string>> programs)
  {
    Seq.reset();
    // The new model takes over every hook of the old one before that goes.
    Program = std::make_unique<e2e::CScriptedVX5Program>(*Link.Drive);
    for (const auto& [slot, start, text] : programs)
      Program->Preload(slot, start, text);
    Files()->DeleteChildren();
  }
  std::string WriteFile(const std::string& relative, const std::string& text)
  {
    const std::filesystem::path path = Folder + relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path.string();
  }
  static void OnLog(void* object, int, const std::string& text, const std::string& info)
  {
    auto* self = static_cast<ProgSeqFixture*>(object);
    const std::lock_guard<std::mutex> lock(self->LogLock);
    self->LogLines.push_back(text + " " + info);
  }
  static void OnEvent(void* context, eNotify event) { static_cast<ProgSeqFixture*>(context)->Events.push_back(event); }
  std::vector<std::string> Log()
  {
    const std::lock_guard<std::mutex> lock(LogLock);
    return LogLines;
  }
  // Fires the cyclic reader and runs what it hands to the main thread until cond holds; false
  // only at the hang guard.
  bool Cycle(const std::function<bool()>& cond)
  {
    return ks::test::PumpUntil(
      [&] {
        for (auto* timer : std::vector<CTestSys::CTimer*>(Sys.Timers))
          if (timer->Enabled)
            timer->Fire();
        Sys.RunQueued();
        return cond();
      },
      ks::test::Pause);
  }

  e2e::CScriptedVX5Link Link;
  std::unique_ptr<e2e::CScriptedVX5Program> Program;
  CTestSys Sys;
  std::unique_ptr<CFakePort> Port;
  std::unique_ptr<CFakeDevice> Device;
  std::unique_ptr<CTestCANopen> CANopen;
  CDeviceSettings Settings;
  std::string Folder;
  std::unique_ptr<CProgSeqVX5> Seq;
  std::vector<eNotify> Events;
  std::mutex LogLock;
  std::vector<std::string> LogLines;  // guarded by LogLock
};
