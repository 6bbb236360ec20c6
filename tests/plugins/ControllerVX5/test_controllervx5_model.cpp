// The error registers as the error state frame shows them, and the download of a compiled
// program file, without a drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CProgFiles.h"
#include "DeviceManual.h"
#include "DriveProgramFiles.h"
#include "ErrorState.h"
#include "IExecutor.h"
#include "ProgramImage.h"
#include "TestSys.h"

namespace {

using namespace errorstate;

class ErrorStateTest : public ::testing::Test
{
protected:
  void SetUp() override { SetSys(&Sys); }
  void TearDown() override { SetSys(nullptr); }
  CTestSys Sys;
};

TEST_F(ErrorStateTest, OverviewRowsFollowRegisterAndMask)
{
  const auto clear = BuildOverview(0, 0xFFFF);
  ASSERT_EQ(clear.size(), 1U);
  EXPECT_EQ(clear[0].State, eRowOk);
  EXPECT_EQ(clear[0].Text, Sys.LoadText(2011));

  // Bits 1 (error by the mask), 4 (warning) and 15 (no text of its own).
  const auto rows = BuildOverview(0x8012, 0x0002);
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[0].Text, Sys.LoadText(2251));
  EXPECT_EQ(rows[0].State, eRowError);
  EXPECT_EQ(rows[1].Text, Sys.LoadText(2254));
  EXPECT_EQ(rows[1].State, eRowWarning);
  EXPECT_EQ(rows[2].Text, Sys.LoadTextFmt1(2265, 15));
  EXPECT_EQ(rows[2].State, eRowWarning);
}

TEST_F(ErrorStateTest, RegisterBitTables)
{
  EXPECT_EQ(ErrorRegisterBits().size(), 15U);
  const auto cia = CiaErrorRegisterBits();
  ASSERT_EQ(cia.size(), 7U);
  EXPECT_EQ(cia.back().Bit, 7);
  for (const auto& bit : cia)
    EXPECT_NE(bit.Bit, 6);
}

TEST_F(ErrorStateTest, ErrorFieldRowsActiveOncePerRegisterBit)
{
  struct SCase
  {
    std::vector<uint16_t> Codes;
    uint16_t Register;
    uint16_t Mask;
    std::vector<int> States;
  };
  const SCase cases[] = {
    // 0x3210 is bit 2: the newest row claims it, the older one with the same code is past.
    {{0x3210, 0x3210}, 0x0004, 0x0004, {eRowError, eRowPast}},
    // Bit set but not in the mask: a warning.
    {{0x2310}, 0x0010, 0x0000, {eRowWarning}},
    // Register clear: everything is history; unknown codes always are.
    {{0x3210, 0x1234}, 0x0000, 0xFFFF, {eRowPast, eRowPast}},
    // Four codes share bit 11; only the newest is active.
    {{0x8130, 0x8110, 0x7300}, 0x0840, 0x0800, {eRowError, eRowPast, eRowWarning}},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(ErrorFieldStates(c.Codes, c.Register, c.Mask), c.States);
  EXPECT_EQ(EmcyCodeErrorBit(0x84FF), 13);
  EXPECT_EQ(EmcyCodeErrorBit(0x0000), -1);
  EXPECT_EQ(FallbackErrorText(0x8a1), "Error 0x08A1");
}

class CFakeExecutor final : public IExecutor
{
public:
  std::string GetSourceExtension() override { return ".bas"; }
  int PrepareDownload(int slot, const std::string& image) override
  {
    Prepared.emplace_back(slot, image);
    if (PrepareResult != 0)
      Message = "too big";
    return PrepareResult;
  }
  bool Run() override { return true; }
  int Pause() override { return 0; }
  int SingleStep() override { return 0; }
  bool Stop() override { return true; }
  bool StoreProgram(int slot) override
  {
    Stored.push_back(slot);
    return StoreResult;
  }
  int ReadProgramTable() override { return 0; }
  bool GetProgramText(int, std::string&, std::string&) override { return false; }
  bool SelectProgram(int) override { return true; }
  bool IsSlotFree(int) override { return false; }
  bool DeleteProgram() override { return true; }
  void ClearProgramMemory() override {}
  bool SetBreakpoint(int) override { return true; }
  bool ClearBreakpoint() override { return true; }
  bool ReadVariable(int, int32_t&) override { return false; }
  bool WriteVariable(int, int32_t) override { return false; }
  void TakeMessage(std::string& text) override { text = std::move(Message); }
  int GetCallStackEntry(int) override { return 0; }
  void Register(TNotifyCallback, void*) override {}
  void Unregister(TNotifyCallback, void*) override {}
  int GetCurrentProgram() override { return 0; }
  int GetPosition() override { return 0; }
  int GetState() override { return 0; }
  int GetEndReason() override { return 3; }
  int GetRunErrorCode() override { return 0; }
  int GetLanguageLevel() override { return 1; }
  void SetFileProgNr(const std::string&, int) override {}
  int GetProgNrOfFile(const std::string&) override { return -10; }
  int SlotOfProgNr(int) override { return 0; }
  void ValidateProgramFiles() override {}
  bool IsCurrentProgramFile(const std::string&) override { return false; }
  int GetRequiredMemory(int& max) override { return max = 0; }
  bool LockProgramMemory() override { return true; }
  void UnlockProgramMemory() override {}
  bool IsProgramMemoryLocked() override { return false; }
  int GetAutoStartProgram() override { return 0; }
  bool SetAutoStartProgram(const std::string&) override { return true; }
  IDevice* GetDevice() override { return nullptr; }

  int PrepareResult = 0;
  bool StoreResult = true;
  std::string Message;
  std::vector<std::pair<int, std::string>> Prepared;
  std::vector<int> Stored;
};

class ProgramImageTest : public ErrorStateTest
{
protected:
  void SetUp() override
  {
    ErrorStateTest::SetUp();
    Folder = std::filesystem::temp_directory_path() / ("progseq_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder);
    std::ofstream(Folder / "Axis.bas.out", std::ios::binary) << "'Axis.bas,2026-01-01\n10 END\n";
  }
  void TearDown() override
  {
    std::filesystem::remove_all(Folder);
    ErrorStateTest::TearDown();
  }
  std::filesystem::path Folder;
  CFakeExecutor Executor;
};

TEST_F(ProgramImageTest, ImageOfAPlainNameIsPreparedAndStored)
{
  std::string error;
  ASSERT_TRUE(progimage::DownloadImage(Executor, Folder.string(), "Axis.bas", 3, error)) << error;
  ASSERT_EQ(Executor.Prepared.size(), 1U);
  EXPECT_EQ(Executor.Prepared[0].first, 3);
  EXPECT_EQ(Executor.Prepared[0].second, "'Axis.bas,2026-01-01\n10 END\n");
  EXPECT_EQ(Executor.Stored, std::vector<int>{3});
}

TEST_F(ProgramImageTest, NamesThatLeaveTheFolderNeverReachTheDrive)
{
  std::ofstream(Folder.parent_path() / "outside.out") << "x";
  for (const char* name : {"../outside", "sub/Axis.bas", "/etc/passwd", "", ".."}) {
    std::string error;
    EXPECT_FALSE(progimage::DownloadImage(Executor, Folder.string(), name, 1, error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  std::filesystem::remove(Folder.parent_path() / "outside.out");
  EXPECT_TRUE(Executor.Prepared.empty());
}

TEST_F(ProgramImageTest, MissingFileAndRefusalsAreReported)
{
  std::string error;
  EXPECT_FALSE(progimage::DownloadImage(Executor, Folder.string(), "Missing.bas", 1, error));
  EXPECT_NE(error.find("Missing.bas.out"), std::string::npos) << error;

  Executor.PrepareResult = -6;
  EXPECT_FALSE(progimage::DownloadImage(Executor, Folder.string(), "Axis.bas", 1, error));
  EXPECT_EQ(error, "too big");
  EXPECT_TRUE(Executor.Stored.empty());

  Executor.PrepareResult = 0;
  Executor.StoreResult = false;
  EXPECT_FALSE(progimage::DownloadImage(Executor, Folder.string(), "Axis.bas", 1, error));
  EXPECT_FALSE(error.empty());
}

// The program folder without a drive: copies that keep what was there, the editor's list.
class ProgramFolderTest : public ErrorStateTest
{
protected:
  void SetUp() override
  {
    ErrorStateTest::SetUp();
    Root = std::filesystem::temp_directory_path() / ("progfolder_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Root);
    std::filesystem::create_directories(Root / "ProgSeq");
    std::filesystem::create_directories(Root / "elsewhere");
    Folder = (Root / "ProgSeq").string();
  }
  void TearDown() override
  {
    std::filesystem::remove_all(Root);
    ErrorStateTest::TearDown();
  }
  void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string Read(const std::filesystem::path& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path Root;
  std::string Folder;
};

TEST_F(ProgramFolderTest, AnImportedFileNeverReplacesOneOfTheSameName)
{
  Write(Root / "ProgSeq" / "Prog.bas", "old");
  Write(Root / "ProgSeq" / "Prog.bas - copy1", "older");
  Write(Root / "elsewhere" / "Prog.bas", "new");
  EXPECT_TRUE(progfiles::ImportProgramFile(Folder, (Root / "elsewhere" / "Prog.bas").string()));
  EXPECT_EQ(Read(Root / "ProgSeq" / "Prog.bas"), "new");
  EXPECT_EQ(Read(Root / "ProgSeq" / "Prog.bas - copy1"), "older");
  EXPECT_EQ(Read(Root / "ProgSeq" / "Prog.bas - copy2"), "old");
  // A file of the folder itself stays as it is.
  EXPECT_TRUE(progfiles::ImportProgramFile(Folder, Folder + "/Prog.bas"));
  EXPECT_FALSE(std::filesystem::exists(Root / "ProgSeq" / "Prog.bas - copy3"));
  // A source that is not there: false, nothing renamed.
  EXPECT_FALSE(progfiles::ImportProgramFile(Folder, (Root / "elsewhere" / "Missing.bas").string()));
}

TEST_F(ProgramFolderTest, DriveFileListKinds)
{
  for (const char* name :
       {"A.bas", "A.bas.out", "B.out", "notes.doc", "C.bi", "D.txt", "E.bas", "E.bas.out", "F.bas.out"})
    Write(Root / "ProgSeq" / name, "x");
  CProgFiles files;
  files.GetOrAddProg(2)->SetFileName("A.bas");
  files.GetOrAddProg(2)->SetProgNr(2);
  // A stored program whose source is gone shows by its image.
  files.GetOrAddProg(4)->SetFileName("F.bas");
  files.GetOrAddProg(4)->SetProgNr(-104);
  std::vector<std::tuple<int, std::string, int>> got;
  for (const auto& f : progfiles::ListDriveFiles(Folder, files))
    got.emplace_back(f.Kind, f.Name, f.Number);
  std::sort(got.begin(), got.end());
  const std::vector<std::tuple<int, std::string, int>> expected = {
    {0, "A.bas", 2}, {0, "F.bas.out", -104}, {1, "E.bas", 0}, {2, "C.bi", 0}, {3, "B.out", 0}, {4, "D.txt", 0},
    {5, "notes.doc", 0}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(progfiles::MemoryPercent(0, 0), 0);
  EXPECT_EQ(progfiles::MemoryPercent(8064, 16127), 50);
  EXPECT_EQ(progfiles::MemoryPercent(16127, 16127), 100);
}

TEST(ProgramFolder, RawFileNameIsRelativeToTheProjectPath)
{
  EXPECT_EQ(progfiles::RawFileName("/home/u/Projects/", "/home/u/Projects/Demo/Drives/X/ProgSeq", "A.bas"),
            "Demo\\Drives\\X\\ProgSeq\\A.bas");
  EXPECT_EQ(progfiles::RawFileName("/home/u/Projects", "/home/u/Projects/ProgSeq", "A.bas"), "ProgSeq\\A.bas");
  // A drive folder outside the project path, or one that only starts with the same letters.
  EXPECT_EQ(progfiles::RawFileName("/home/u/Projects", "/tmp/X/ProgSeq", "A.bas"), "");
  EXPECT_EQ(progfiles::RawFileName("/home/u/Projects", "/home/u/Projects2/ProgSeq", "A.bas"), "");
  EXPECT_EQ(progfiles::RawFileName("", "/home/u/ProgSeq", "A.bas"), "");
}

// The manual's address by model name and key, with base addresses in the string table.
class CManualSys final : public ISys
{
public:
  void Delay(unsigned, bool) const override {}
  std::string LoadText(int id) const override
  {
    for (int base : {1800, 1804, 1808, 1811, 1814, 1817})
      if (id == base)
        return "https://m/" + std::to_string(id) + "/";
    return Inner.LoadText(id);
  }
  std::string LoadTextFmt1(int id, int) const override { return LoadText(id); }
  std::string LoadTextFmt2(int id, int, int) const override { return LoadText(id); }
  bool ShowMessage(const std::string&, unsigned, unsigned) const override { return false; }
  double GetTimeMs() const override { return 0; }
  std::unique_ptr<ITimer> CreateTimer(TSysCallback cb, void* ctx, int ms) const override
  {
    return Inner.CreateTimer(cb, ctx, ms);
  }
  std::unique_ptr<IThread> CreateThread(TSysCallback cb, void* ctx, int mode) const override
  {
    return Inner.CreateThread(cb, ctx, mode);
  }
  bool IsMainThread() const override { return true; }
  using ISys::Queue;
  using ISys::Synchronize;
  void Queue(TSysCall call) const override { Inner.Queue(std::move(call)); }
  bool Synchronize(TSysCall call) const override { return Inner.Synchronize(std::move(call)); }

  CTestSys Inner;
};

TEST(DeviceManual, ModelNameChoosesTheManualAndTheKeyThePage)
{
  CManualSys sys;
  SetSys(&sys);
  struct SCase {
    const char* Name;
    int Key;
    int Base, Page;
  } cases[] = {
    {"Antrieb VX330-48", 1, 1800, 1802}, {"VX320", 2, 1800, 1803}, {"VX320 an VX120", 1, 1800, 1802},
    {"VX310", 2, 1804, 1807},            {"VX140", 2, 1814, 1816}, {"VX120", 1, 1811, 1813},
    {"VXR 2", 2, 1808, 1810},            {"IVX 6", 1, 1817, 1819}, {"VX330", 0, 1800, 1802},
    {"vx330", 1, 0, 0},                  {"Fremdgerät", 1, 0, 0},
  };
  for (const SCase& c : cases) {
    const std::string expected = c.Base ? sys.LoadText(c.Base) + sys.LoadText(c.Page) : std::string();
    EXPECT_EQ(devicemanual::GetDeviceManualUrl(c.Key, c.Name), expected) << c.Name << " " << c.Key;
  }
  SetSys(nullptr);
  // Without a base address no page path alone.
  CTestSys plain;
  SetSys(&plain);
  if (plain.LoadText(1800).empty()) {
    EXPECT_EQ(devicemanual::GetDeviceManualUrl(1, "VX330"), "");
  }
  SetSys(nullptr);
}

}  // namespace

#include <memory>

#include "CObjDictn.h"
#include "CTraceSettings.h"
#include "FakeDrive.h"
#include "TraceDefaults.h"

namespace {

// The default trace configurations a new drive gets, and what stored ones keep.
class TraceDefaultsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Device = std::make_unique<CFakeDevice>(nullptr);
    Dictn = std::make_unique<CObjDictn>(Device.get(), &Sys);
    ASSERT_TRUE(Dictn->LoadDescription(std::string(KS_SOURCE_DIR) + "/data/devices/605.0150001-0100.xdc"));
  }
  std::vector<int> Channels(CTraceConfig* config)
  {
    std::vector<int> out;
    for (unsigned i = 0; i < config->GetChannelMapping()->GetEntryCount(); ++i)
      out.push_back(config->GetChannelMapping()->GetSource(i)->GetObjEntry().Index);
    return out;
  }

  CTestSys Sys;
  std::unique_ptr<CFakeDevice> Device;
  std::unique_ptr<CObjDictn> Dictn;
  std::vector<SObjEntry*> Proposed;
};

TEST_F(TraceDefaultsTest, NewDriveGetsFourConfigurationsWithTheFamilysChannels)
{
  CTraceSettings settings;
  tracedefaults::InitTraceSettings(settings, Dictn.get(), 4, 4, 1, {}, Proposed);
  ASSERT_EQ(settings.GetConfigCount(), 4);
  EXPECT_EQ(settings.GetConfig(3)->GetDispName(), "Konfiguration 4");
  EXPECT_EQ(Channels(settings.GetConfig(0)), (std::vector<int>{0x6064, 0x606C, 0x6078}));
  // The channels are named as the drive's description names their objects: in German.
  std::vector<std::string> names;
  for (unsigned i = 0; i < settings.GetConfig(0)->GetChannelMapping()->GetEntryCount(); ++i)
    names.push_back(settings.GetConfig(0)->GetChannelMapping()->GetSource(i)->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Istposition", "Istgeschwindigkeit", "Iststrom"}));
  EXPECT_EQ(settings.GetConfig(0)->GetRecorder()->GetRecBuf(), 512) << "4-byte channels";
  EXPECT_EQ(settings.GetConfig(0)->GetTriggerMapping()->GetEntryCount(), 0u);
  EXPECT_EQ(settings.GetConfig(2)->GetTriggerMapping()->GetSource(0)->GetObjEntry().Index, 0x60FF);
  EXPECT_EQ(settings.GetConfig(3)->GetRecorder()->GetRecBuf(), 1024) << "2-byte channels";
  EXPECT_TRUE(settings.GetAuxFlag()) << "the drive has the logic trigger's masks";
  ASSERT_FALSE(Proposed.empty());
  EXPECT_EQ(Proposed.front()->Index, 0x6062);

  // Stored configurations named in another language are named again; their channels stay.
  settings.GetConfig(0)->SetDispName("Configuration 1");
  settings.GetConfig(0)->GetChannelMapping()->DeleteChildren();
  tracedefaults::InitTraceSettings(settings, Dictn.get(), 4, 4, 1, {}, Proposed);
  EXPECT_EQ(settings.GetConfig(0)->GetDispName(), "Konfiguration 1");
  EXPECT_EQ(settings.GetConfig(0)->GetChannelMapping()->GetDispName(), "Quellenauswahl");
  EXPECT_TRUE(Channels(settings.GetConfig(0)).empty());

  // Settings of an older version start again.
  CTraceSettings old;
  old.AddChild(new CTraceConfig("Alt"));
  tracedefaults::InitTraceSettings(old, nullptr, 4, 4, 1, {}, Proposed);
  ASSERT_EQ(old.GetConfigCount(), 4);
  EXPECT_EQ(old.GetConfig(0)->GetDispName(), "Konfiguration 1");
  EXPECT_TRUE(Proposed.empty()) << "no CANopen services, no proposed objects";
  EXPECT_FALSE(old.GetAuxFlag());
}

}  // namespace
