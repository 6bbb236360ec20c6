// The VX5 update workflow against the scripted drive with its boot loader, through the real
// ProtoCan: the hand-picked file rules, status texts, finding the update in the firmware
// folder, checking a picked image or package, running the update, and the factory
// configuration restore that keeps its file until it has succeeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DownloadStarterVX5.h"
#include "E2eVirtualDevice.h"
#include "FailureSweep.h"
#include "FirmwareTestFiles.h"
#include "DeviceStub.h"
#include "ISys.h"
#include "ScriptedVX5Bootloader.h"
#include "ScriptedVX5Link.h"
#include "SilentPort.h"
#include "StringTable.h"

using namespace firmware;
using namespace firmware_test;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kSerial = 999900532;
constexpr int kNode = 6;

class CFirmwareDevice final : public CDeviceStub
{
public:
  explicit CFirmwareDevice(IPort* port) : CDeviceStub(port)
  {
    Serial = kSerial;
    Node = kNode;
    Firmware = "0110.05K03";
  }
  void SetNodeNumber(int32_t) override {}
  void Reconnect() override { ++Reconnects; }

  int Reconnects = 0;
};

Bytes Program(size_t size, uint8_t seed)
{
  Bytes out(size);
  for (size_t i = 0; i < size; ++i)
    out[i] = static_cast<uint8_t>(seed + i * 5);
  return out;
}

Bytes FirmwareBin(const std::string& text, const Bytes& program, const std::string& devices = "VX5-*")
{
  return Join({Record('V', 1, Le32(10)), Record('S', 1, Bytes(devices.begin(), devices.end())),
               Record('S', 2, Bytes{'H', 'W', '0', '1', '0', '0', '0'}),
               Record('S', 3, Bytes(text.begin(), text.end())), Record('S', 4, Le32(4)),
               Record('S', 6, Join({Le32(kLargeLayoutAddress), program}))});
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string ReadText(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every path below the folder, relative to it.
std::set<std::string> Listing(const fs::path& folder)
{
  std::set<std::string> names;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.insert(fs::relative(it->path(), folder).string());
  return names;
}

// The process's system services, with timers that never fire: the test thread plays the main
// thread here, so the dictionary's refresh timer must not run on the headless dispatcher.
class CStillTimer final : public ITimer
{
public:
  void SetEnabled(bool enabled) override { Enabled = enabled; }
  bool IsEnabled() const override { return Enabled; }
  void SetInterval(int) override {}
  void Restart() override {}
  bool Enabled = false;
};

class CStillSys final : public ISys
{
public:
  explicit CStillSys(ISys& inner) : Inner(inner) {}
  void Delay(unsigned ms, bool sleep) const override { Inner.Delay(ms, sleep); }
  bool ShowMessage(const std::string& text, unsigned type, unsigned buttons) const override
  {
    return Inner.ShowMessage(text, type, buttons);
  }
  std::unique_ptr<ITimer> CreateTimer(TSysCallback, void*, int) const override
  {
    return std::make_unique<CStillTimer>();
  }
  std::unique_ptr<IThread> CreateThread(TSysCallback c, void* x, int m) const override
  {
    return Inner.CreateThread(c, x, m);
  }
  bool IsMainThread() const override { return true; }
  using ISys::Queue;
  using ISys::Synchronize;
  void Queue(TSysCall call) const override { call(); }
  bool Synchronize(TSysCall call) const override
  {
    call();
    return true;
  }

private:
  ISys& Inner;
};

// ---- without a drive ----

TEST(DownloadStarter, StatusTextsAndEngineResults)
{
  EXPECT_EQ(MapDownloadResult(2), 2);
  EXPECT_EQ(MapDownloadResult(-17), 2);
  EXPECT_EQ(MapDownloadResult(-16), 19);
  EXPECT_EQ(MapDownloadResult(-6), 9);
  EXPECT_EQ(MapDownloadResult(1), 1);
  const std::string hinted = GetDownloadErrorText(1, true, "", "");
  EXPECT_EQ(hinted, platform::LoadString(12023) + " Unknown Error\n\n" + platform::LoadString(12024));
  EXPECT_EQ(GetDownloadErrorText(13, true, "", "605.0000.05"), "Konfigurationsdatei \"605.0000.05\" nicht verfügbar!");
  EXPECT_NE(GetDownloadErrorText(5, false, "RS232,CAN", "").find("Schnittstellen: RS232,CAN\n"), std::string::npos);
  // A drive that names no update interface is not shown an empty list.
  const std::string none = GetDownloadErrorText(5, false, "", "");
  EXPECT_EQ(none.find("Schnittstellen:"), std::string::npos) << none;
  EXPECT_NE(none.find("nennt keine Schnittstelle"), std::string::npos) << none;
}

TEST(DownloadStarter, FileNamePartsFromOutsideStayInTheirFolder)
{
  EXPECT_EQ(SanitizeFileNamePart("0110.05K03"), "0110.05K03");
  EXPECT_EQ(SanitizeFileNamePart("../../etc"), ".._.._etc");
  EXPECT_EQ(SanitizeFileNamePart(".."), "__");
  EXPECT_EQ(SanitizeFileNamePart("a\\b:c*?\n"), "a_b_c___");
}

// ---- against the scripted drive ----

class DownloadStarterVX5 : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Previous = &GetSys();
    Still = std::make_unique<CStillSys>(*Previous);
    SetSys(Still.get());
    ASSERT_NO_FATAL_FAILURE(Link.Open(kSerial, kNode));
    Boot = std::make_unique<e2e::CScriptedVX5Bootloader>(*Link.Drive, e2e::CScriptedVX5Bootloader::SIdentity{});
    Port = std::make_unique<CSilentPort>(Link.Prot);
    Device = std::make_unique<CFirmwareDevice>(Port.get());
    Root = fs::path(std::getenv("HOME")) / "fw";
    fs::remove_all(Root);
    Env.FirmwareFolder = (Root / "Firmware").string() + "/";
    Env.DcfFolder = (Root / "Firmware" / "DCF").string() + "/";
    Env.UserEdsFolder = (Root / "EDS").string() + "/";
    fs::create_directories(Env.FirmwareFolder);
    fs::create_directories(Env.UserEdsFolder);
  }
  void TearDown() override
  {
    Starter.reset();
    Boot.reset();
    Link.Close();
    SetSys(Previous);
  }
  TDownloadStarterVX5& Make()
  {
    Starter = std::make_unique<TDownloadStarterVX5>(Device.get(), Env, SAccessCodes{});
    Starter->MessageHandler = [this](eMessageKind kind, const std::string& text) {
      Messages.emplace_back(kind, text);
      return Answer;
    };
    Starter->SetCallbacks([this](const std::string& c) { Captions.push_back(c); }, [](int) {},
                          [this](const std::string& l) { Log.push_back(l); });
    return *Starter;
  }
  std::string FactoryFile() const { return Env.UserEdsFolder + "4711_Fact.xdc"; }

  ISys* Previous = nullptr;
  std::unique_ptr<CStillSys> Still;
  e2e::CScriptedVX5Link Link;
  std::unique_ptr<e2e::CScriptedVX5Bootloader> Boot;
  std::unique_ptr<CSilentPort> Port;
  std::unique_ptr<CFirmwareDevice> Device;
  std::unique_ptr<TDownloadStarterVX5> Starter;
  SStarterEnvironment Env;
  fs::path Root;
  bool Answer = false;
  std::vector<std::pair<eMessageKind, std::string>> Messages;
  std::vector<std::string> Captions;
  std::vector<std::string> Log;
};

TEST_F(DownloadStarterVX5, PickedFilesFollowTheHexRule)
{
  struct SCase {
    int Value;
    bool Maker;
    const char* Path;
    bool Accepted;
  };
  for (const SCase& c : {SCase{0, false, "/x/FW.BIX", true}, SCase{0, false, "/x/fw.hex", false},
                         SCase{0, true, "/x/fw.hex", true}, SCase{5, false, "/x/a.xdc", true},
                         SCase{0, false, "/x/a.bin", false}}) {
    Env.AllowHexDownloadValue = c.Value;
    Env.MakerMode = c.Maker;
    auto& s = Make();
    std::string message = "old";
    EXPECT_EQ(s.CheckFile(c.Path, message), c.Accepted) << c.Path;
    EXPECT_EQ(message.empty(), !c.Accepted) << c.Path;
  }
  Env.AllowHexDownloadValue = 1;
  auto& s = Make();
  std::string message;
  ASSERT_TRUE(s.CheckFile("/x/cfg.xdc", message));
  EXPECT_EQ(message, "Konfigurations-Datei \"cfg.xdc\" geladen");
  EXPECT_EQ(s.GetXdcFile(), "/x/cfg.xdc");
  ASSERT_TRUE(s.CheckFile("/x/FW.bix", message));
  EXPECT_EQ(s.GetXdcFile(), "");
}

TEST_F(DownloadStarterVX5, FoundUpdateRunsThroughTheBootLoader)
{
  const Bytes program = Program(1500, 2);
  WriteFile(Root / "Firmware" / "605.0110.05-L03-EK-1.bin", FirmwareBin("0110.05L03", program));
  WriteFile(Root / "Firmware" / "605.0120.01-A01-EK-1.bin", FirmwareBin("0120.01A01", Program(10, 1), "XX*"));
  auto& s = Make();
  int state = -1;
  std::string device, update;
  ASSERT_TRUE(s.CheckForUpdate(state, device, update)) << ::testing::PrintToString(Messages.size());
  EXPECT_EQ(state, 0);
  EXPECT_EQ(device, "0110.05K03");
  EXPECT_EQ(update, "0110.05L03");
  EXPECT_EQ(s.GetMode(), umBootloader);
  EXPECT_EQ(s.GetFactoryFile(), FactoryFile());

  Boot->SetNextAppFirmware("0110.05L03");
  EXPECT_EQ(s.Execute(), 0) << ::testing::PrintToString(Log);
  EXPECT_EQ(Device->Reconnects, 1);
  EXPECT_TRUE(Boot->Saved());
  EXPECT_TRUE(Messages.empty());
  const auto flash = Boot->Flash();
  ASSERT_EQ(flash.size(), program.size());
  EXPECT_EQ(flash.begin()->first, kLargeLayoutAddress);
}

TEST_F(DownloadStarterVX5, AnUpdateThatRestoresNothingKeepsTheFactoryFile)
{
  // Left by an earlier update that did not get to its restore: the drive's only copy.
  fs::copy_file(e2e::DefaultXdc(), FactoryFile());
  WriteFile(Root / "Firmware" / "605.0110.05-L03-EK-1.bin", FirmwareBin("0110.05L03", Program(1500, 2)));
  auto& s = Make();
  int state = -1;
  std::string device, update;
  ASSERT_TRUE(s.CheckForUpdate(state, device, update));
  ASSERT_EQ(s.GetMode(), umBootloader);
  Boot->SetNextAppFirmware("0110.05L03");
  EXPECT_EQ(s.Execute(), 0) << ::testing::PrintToString(Log);
  EXPECT_EQ(Boot->FactorySaves(), 0);
  EXPECT_TRUE(fs::exists(FactoryFile()));
  EXPECT_TRUE(s.HasFactoryDataFile());
}

TEST_F(DownloadStarterVX5, ADriveThatStaysAwayIsReportedWithTheHint)
{
  const std::string path = (Root / "pick.bin").string();
  WriteFile(path, FirmwareBin("0110.05K04", Program(1200, 7)));
  auto& s = Make();
  std::string device, version;
  bool downgrade = true;
  ASSERT_TRUE(s.CheckLoadedFile(path, device, version, downgrade));
  EXPECT_FALSE(downgrade);
  EXPECT_EQ(version, "0110.05K04");
  EXPECT_EQ(s.GetMode(), umBootloader);
  Boot->StayAwayAfterRestart(true);
  const int status = s.Execute();
  EXPECT_TRUE(status == 9 || status == 10) << status;
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].first, eMessageKind::Error);
  EXPECT_EQ(Messages[0].second.rfind(platform::LoadString(12023), 0), 0u) << Messages[0].second;
  EXPECT_TRUE(Boot->Flash().empty());
}

TEST_F(DownloadStarterVX5, IncompatibleImageIsRefusedUnlessTheMakerConfirms)
{
  const std::string path = (Root / "other.bin").string();
  WriteFile(path, FirmwareBin("0110.05K04", Program(100, 7), "XY*"));
  auto& s = Make();
  std::string device, version;
  bool downgrade = false;
  EXPECT_FALSE(s.CheckLoadedFile(path, device, version, downgrade));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].second, platform::LoadString(12043));

  Messages.clear();
  Env.MakerMode = true;
  Answer = true;
  auto& maker = Make();
  EXPECT_TRUE(maker.CheckLoadedFile(path, device, version, downgrade));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].first, eMessageKind::ConfirmYesNo);
  EXPECT_EQ(maker.GetMode(), umBootloader);
}

TEST_F(DownloadStarterVX5, FactoryRestoreKeepsItsFileUntilItSucceeded)
{
  fs::copy_file(e2e::DefaultXdc(), FactoryFile());
  auto& s = Make();
  EXPECT_TRUE(s.HasFactoryDataFile());
  int state = -1;
  std::string device, update;
  ASSERT_TRUE(s.CheckForUpdate(state, device, update));  // reads the serial number
  EXPECT_EQ(state, 2);

  Boot->RefuseFactorySave(true);
  EXPECT_FALSE(s.RestoreFactoryData());
  EXPECT_TRUE(fs::exists(FactoryFile()));
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages.back().second, platform::LoadString(12057));
  // The access is opened and always closed again.
  auto access = Boot->FactoryAccessWrites();
  ASSERT_GE(access.size(), 2u);
  EXPECT_EQ(access.front(), SAccessCodes{}.FactoryAccessCode);
  EXPECT_EQ(access.back(), 0u);

  Boot->RefuseFactorySave(false);
  EXPECT_TRUE(s.RestoreFactoryData());
  EXPECT_EQ(Boot->FactorySaves(), 1);
  EXPECT_FALSE(fs::exists(FactoryFile()));
  EXPECT_NE(std::find(Log.begin(), Log.end(), "Transmit factory settings"), Log.end());
  // The access code never shows in the communication history.
  protocol::SHistoryRecord record;
  while (Link.Prot->GetCommunicationHistory(record))
    EXPECT_NE(record.index, 0x2410) << record.text;
}

// The factory file is what the drive holds right after its factory settings were restored: a
// drive that refuses that restore still holds the user's settings, and they are never written as
// its factory data.
TEST_F(DownloadStarterVX5, AFactoryRestoreTheDriveRefusesWritesNoFactoryFile)
{
  // The drive's description, which the factory file is written from.
  fs::create_directories(Root / "Firmware" / "EDS");
  fs::copy_file(e2e::DefaultXdc(), Root / "Firmware" / "EDS" / "605.0110.05-K03.xdd");
  auto& s = Make();
  int state = -1;
  std::string device, update;
  ASSERT_TRUE(s.CheckForUpdate(state, device, update));  // reads the serial number
  ASSERT_FALSE(s.GetFactoryFile().empty());
  ASSERT_FALSE(fs::exists(s.GetFactoryFile()));
  int restores = 0;
  Link.Drive->OnWrite(0x1011, 1, [&restores](const std::vector<uint8_t>&) {
    ++restores;
    return e2e::SSdoReply::Refused(e2e::kAbortNotNow);
  });
  EXPECT_NE(s.SaveFactoryData(), 0);
  EXPECT_EQ(restores, 1);
  EXPECT_FALSE(fs::exists(s.GetFactoryFile())) << "the user's settings written as factory data";
  Link.Drive->RemoveHooks(0x1011, 1);
  // Taken, the restore gives the factory file.
  EXPECT_EQ(s.SaveFactoryData(), 0);
  EXPECT_TRUE(fs::exists(s.GetFactoryFile()));
}

void WriteFactoryFile(const std::string& path, int interpolationRate)
{
  const std::string text = FactoryFileText(ReadText(e2e::DefaultXdc()), interpolationRate);
  ASSERT_FALSE(text.empty());
  std::ofstream(path, std::ios::binary) << text;
}

// A factory value the drive refuses is no restore: the file stays, nothing is stored in the
// drive, and the user learns which value it is, not that there were none.
TEST_F(DownloadStarterVX5, AFactoryValueTheDriveRefusesKeepsTheFileAndIsNamed)
{
  ASSERT_NO_FATAL_FAILURE(WriteFactoryFile(FactoryFile(), 20));
  auto& s = Make();
  int state = -1;
  std::string device, update;
  ASSERT_TRUE(s.CheckForUpdate(state, device, update));  // reads the serial number
  Link.Drive->OnWrite(0x2332, 0, [](const std::vector<uint8_t>&) {
    return e2e::SSdoReply::Refused(e2e::kAbortValueRange);
  });
  const std::string refused = platform::LoadString(16600, {"\n0x2332.00 Interpolationsrate"});
  EXPECT_FALSE(s.RestoreFactoryData());
  EXPECT_TRUE(fs::exists(FactoryFile()));
  EXPECT_EQ(Boot->FactorySaves(), 0);
  ASSERT_EQ(Messages.size(), 1u) << Messages.front().second;
  EXPECT_EQ(Messages[0].first, eMessageKind::Error);
  EXPECT_EQ(Messages[0].second, platform::LoadString(12057) + "\n\n" + refused);
  ASSERT_FALSE(Boot->FactoryAccessWrites().empty());
  EXPECT_EQ(Boot->FactoryAccessWrites().back(), 0u) << "the factory access is closed again";

  // The update's restore fails alike, and says the same.
  Messages.clear();
  EXPECT_EQ(s.TransmitFactoryFile(), 16);
  s.ShowDownloadError(16, true);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].second.find(refused), std::string::npos) << Messages[0].second;
  EXPECT_TRUE(fs::exists(FactoryFile()));

  // Once the drive takes it, the file has served its purpose.
  Link.Drive->RemoveHooks(0x2332, 0);
  Messages.clear();
  EXPECT_TRUE(s.RestoreFactoryData());
  EXPECT_TRUE(Messages.empty()) << Messages.front().second;
  EXPECT_FALSE(fs::exists(FactoryFile()));
  EXPECT_EQ(Boot->FactorySaves(), 1);
  uint32_t value = 0;
  uint32_t abort = 0;
  ASSERT_EQ(Link.Prot->GetObj(kNode, 0x2332, 0, &value, &abort), 0);
  EXPECT_EQ(value, 20u);
}

// The factory settings restore with each of its writes refused, and each left unanswered: the
// file goes only when the drive holds every value and has stored them, the factory access is
// closed again, and a failure is said, never shown as a restore.
TEST_F(DownloadStarterVX5, FailureSweepOfTheFactoryRestore)
{
  e2e::CFailureSweep sweep(*Link.Drive);
  // The reads of the whole dictionary before the transfer are no step of it.
  sweep.Select = [](size_t, const e2e::SSweepRequest& q) { return q.Write; };
  bool restored = false;
  int saves = 0;
  sweep.Reset = [&] {
    Starter.reset();
    ASSERT_NO_FATAL_FAILURE(WriteFactoryFile(FactoryFile(), 20));
    uint32_t abort = 0;
    ASSERT_EQ(Link.Prot->SetObj(kNode, 0x2332, 0, 10, 2, &abort), 0);
    auto& s = Make();
    int state = -1;
    std::string device, update;
    ASSERT_TRUE(s.CheckForUpdate(state, device, update));  // reads the serial number
    Messages.clear();
    saves = Boot->FactorySaves();
    restored = false;
  };
  sweep.Run = [&](const e2e::SSweepCase&) { restored = Starter->RestoreFactoryData(); };
  sweep.Check = [&](const e2e::SSweepCase& c) {
    uint32_t value = 0;
    uint32_t abort = 0;
    ASSERT_EQ(Link.Prot->GetObj(kNode, 0x2332, 0, &value, &abort), 0);
    const auto access = Boot->FactoryAccessWrites();
    if (restored) {
      EXPECT_FALSE(fs::exists(FactoryFile()));
      EXPECT_EQ(value, 20u);
      EXPECT_EQ(Boot->FactorySaves(), saves + 1);
      EXPECT_TRUE(Messages.empty()) << Messages.front().second;
      ASSERT_FALSE(access.empty());
      EXPECT_EQ(access.back(), 0u) << "the factory access is closed";
    } else {
      EXPECT_NE(c.Kind, e2e::SSweepCase::Clean);
      EXPECT_TRUE(fs::exists(FactoryFile()));
      ASSERT_FALSE(Messages.empty());
      EXPECT_EQ(Messages.back().first, eMessageKind::Error);
      EXPECT_EQ(Messages.back().second.rfind(platform::LoadString(12057), 0), 0u) << Messages.back().second;
    }
  };
  sweep.SweepRequests();
  EXPECT_GT(sweep.Runs(), 4u);
}

// The update of a picked image as the dialog runs it, with the first request of each object
// refused: a result of 0 only with the image in the drive's flash and the drive back in its
// application; every failure told in a box.
TEST_F(DownloadStarterVX5, FailureSweepOfTheUpdate)
{
  const Bytes program = Program(1200, 7);
  const std::string path = (Root / "pick.bin").string();
  WriteFile(path, FirmwareBin("0110.05K04", program));
  e2e::CFailureSweep sweep(*Link.Drive);
  // Each failure costs a restart's boot-up wait: the first write of each object only (the
  // engine's own sweep fails its reads as well).
  sweep.LeaveUnanswered = false;
  sweep.MaxOccurrences = 1;
  sweep.Select = [](size_t, const e2e::SSweepRequest& q) { return q.Write; };
  int status = -1;
  sweep.Reset = [&] {
    Starter.reset();
    Boot.reset();
    Boot = std::make_unique<e2e::CScriptedVX5Bootloader>(*Link.Drive, e2e::CScriptedVX5Bootloader::SIdentity{});
    Boot->SetNextAppFirmware("0110.05K04");
    auto& s = Make();
    std::string device, version;
    bool downgrade = false;
    ASSERT_TRUE(s.CheckLoadedFile(path, device, version, downgrade));
    ASSERT_EQ(s.GetMode(), umBootloader);
    Messages.clear();
    status = -1;
  };
  sweep.Run = [&](const e2e::SSweepCase&) { status = Starter->Execute(); };
  sweep.Check = [&](const e2e::SSweepCase& c) {
    if (status == 0) {
      EXPECT_TRUE(Messages.empty()) << Messages.front().second;
      EXPECT_EQ(Boot->Mode(), e2e::CScriptedVX5Bootloader::Application);
      const auto flash = Boot->Flash();
      ASSERT_EQ(flash.size(), program.size());
      EXPECT_EQ(flash.begin()->first, kLargeLayoutAddress);
    } else {
      EXPECT_NE(c.Kind, e2e::SSweepCase::Clean) << status;
      ASSERT_FALSE(Messages.empty()) << status;
      EXPECT_EQ(Messages.back().first, eMessageKind::Error);
    }
  };
  sweep.SweepRequests();
}

// A configuration file picked earlier is not sent in place of the firmware that a later check
// found: the check starts over, and the download flashes the drive.
TEST_F(DownloadStarterVX5, APickedConfigurationGivesWayToALaterCheck)
{
  const Bytes program = Program(1500, 2);
  WriteFile(Root / "Firmware" / "605.0110.05-L03-EK-1.bin", FirmwareBin("0110.05L03", program));
  const std::string cfg = (Root / "cfg.xdc").string();
  fs::copy_file(e2e::DefaultXdc(), cfg);
  Env.AllowHexDownloadValue = 1;
  auto& s = Make();
  std::string message, device, version;
  bool downgrade = false;
  ASSERT_TRUE(s.CheckFile(cfg, message));
  ASSERT_TRUE(s.CheckLoadedFile(cfg, device, version, downgrade));
  EXPECT_EQ(s.GetXdcFile(), cfg);

  int state = -1;
  ASSERT_TRUE(s.CheckForUpdate(state, device, version));
  ASSERT_EQ(state, 0);
  EXPECT_EQ(s.GetXdcFile(), "");
  Boot->SetNextAppFirmware("0110.05L03");
  EXPECT_EQ(s.Execute(), 0) << ::testing::PrintToString(Log);
  EXPECT_EQ(Boot->Flash().size(), program.size());
  EXPECT_TRUE(Boot->FactoryAccessWrites().empty()) << "a configuration file was sent";
  EXPECT_TRUE(Messages.empty());

  // Only the configuration file that CheckFile accepted is taken.
  EXPECT_FALSE(s.CheckLoadedFile(cfg, device, version, downgrade));
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages.back().second, platform::LoadString(12060));
  EXPECT_EQ(s.GetXdcFile(), "");
}

// A package's configuration files and device descriptions reach the user's description folder
// only when the whole package fits the drive and every file can be written there; a drive's
// saved factory configuration is never replaced. A refused package leaves the folder as it was,
// says why, and never throws.
TEST_F(DownloadStarterVX5, PackageFilesAreTakenOnlyFromAFittingPackage)
{
  const std::string fits = SignedComment("Compatible=0110.05\r\nMinVersion=A\r\nMaxVersion=ZZ\r\n");
  const std::string otherLine = SignedComment("Compatible=0120.05\r\nMinVersion=A\r\nMaxVersion=ZZ\r\n");
  std::string forged = fits;
  forged.replace(forged.find("MaxVersion=ZZ"), 13, "MaxVersion=ZY");
  const std::string firmware = AsText(FirmwareBin("0110.05K04", Program(1200, 7)));
  const std::vector<SZipEntry> files = {{"fw.bin", firmware}, {"cfg.xdc", "<new/>"}, {"Devices/vx5.xdd", "<xdd/>"}};
  auto with = [&](std::vector<SZipEntry> more) {
    std::vector<SZipEntry> all = files;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  std::string deep;
  for (int i = 0; i < 3000; ++i)
    deep += "a/";
  const fs::path eds = Env.UserEdsFolder;
  const fs::path elsewhere = Root / "elsewhere";

  struct SCase {
    const char* Name;
    std::vector<SZipEntry> Entries;
    std::string Comment;
    std::function<void()> Prepare;
    std::string Says;  // part of the first message; empty: accepted
  };
  const std::vector<SCase> cases = {
      {"fits", files, fits, {}, ""},
      {"another firmware line", files, otherLine, {}, platform::LoadString(12026)},
      // A wrong key is named as such, never with requirements that the drive may well meet.
      {"forged key", files, forged, {}, platform::LoadString(12060) + "\n\n" + platform::LoadString(16602)},
      {"this drive's factory file", with({{"4711_Fact.xdc", "<forged/>"}}), fits, {}, "\"4711_Fact.xdc\""},
      {"another drive's factory file", with({{"815_FACT.XDC/x.xdd", "<forged/>"}}), fits, {}, "815_FACT.XDC"},
      // A package refused as a whole says so in the one box, in the program's language.
      {"file and folder of one name", with({{"m.xdd", "a"}, {"m.xdd/n.xdd", "b"}}), fits, {},
       platform::LoadString(12060) + "\n\n" + platform::LoadString(16604, {"m.xdd"})},
      {"name 3000 folders deep", with({{deep + "x.xdd", "a"}}), fits, {}, "länger als 1024 Byte"},
      {"name leaving the folder", with({{"../x.xdd", "a"}}), fits, {},
       platform::LoadString(12060) + "\n\n" + platform::LoadString(15635, {"../x.xdd"})},
      {"no firmware in it", {{"cfg.xdc", "<new/>"}}, fits, {},
       platform::LoadString(12060) + "\n\n" + platform::LoadString(15404)},
      {"a damaged firmware image", {{"fw.bin", "no image"}}, fits, {},
       platform::LoadString(12060) + "\n\n" + platform::LoadString(12048)},
      {"folder in the way", files, fits, [&] { fs::create_directories(eds / "Devices" / "vx5.xdd"); },
       platform::LoadString(14001).substr(0, 20)},
      {"link in the way", files, fits,
       [&] {
         fs::create_directories(elsewhere);
         std::ofstream(elsewhere / "target") << "keep";
         fs::create_symlink(elsewhere / "target", eds / "cfg.xdc");
       },
       platform::LoadString(14001).substr(0, 20)},
  };
  for (const SCase& c : cases) {
    fs::remove_all(eds);
    fs::remove_all(elsewhere);
    fs::create_directories(eds);
    std::ofstream(FactoryFile()) << "<factory/>";
    if (c.Prepare)
      c.Prepare();
    const std::set<std::string> before = Listing(eds);
    const std::string path = (Root / "package.bix").string();
    WriteZip(path, c.Entries, c.Comment);
    Messages.clear();
    auto& s = Make();
    std::string device, version;
    bool downgrade = false;
    bool accepted = false;
    EXPECT_NO_THROW(accepted = s.CheckLoadedFile(path, device, version, downgrade)) << c.Name;
    EXPECT_EQ(ReadText(FactoryFile()), "<factory/>") << c.Name;
    if (c.Says.empty()) {
      EXPECT_TRUE(accepted) << c.Name;
      EXPECT_TRUE(Messages.empty()) << c.Name;
      EXPECT_EQ(ReadText(eds / "cfg.xdc"), "<new/>") << c.Name;
      EXPECT_EQ(ReadText(eds / "Devices" / "vx5.xdd"), "<xdd/>") << c.Name;
      EXPECT_EQ(s.GetPackageConfigFiles(), std::vector<std::string>{"cfg.xdc"}) << c.Name;
      EXPECT_EQ(s.GetMode(), umBootloaderConfig) << c.Name;
      continue;
    }
    EXPECT_FALSE(accepted) << c.Name;
    EXPECT_EQ(Listing(eds), before) << c.Name;
    // One box, never a second one with only the download error.
    ASSERT_EQ(Messages.size(), 1u) << c.Name << ": " << Messages.back().second;
    EXPECT_EQ(Messages.front().first, eMessageKind::Error) << c.Name;
    EXPECT_NE(Messages.front().second.find(c.Says), std::string::npos) << c.Name << ": " << Messages.front().second;
    EXPECT_TRUE(s.GetPackageConfigFiles().empty()) << c.Name;
  }
  EXPECT_EQ(ReadText(elsewhere / "target"), "keep");

  // A file that is no package at all, or one cut short on the way, says so in the same one box.
  const fs::path junk = Root / "junk.bix";
  std::ofstream(junk) << "no archive";
  const fs::path cut = Root / "cut.bix";
  WriteZip(cut.string(), files, fits);
  fs::resize_file(cut, fs::file_size(cut) / 2);
  for (const auto& [file, says] : {std::pair{junk, 16606}, std::pair{cut, 16607}}) {
    Messages.clear();
    std::string device, version;
    bool downgrade = false;
    EXPECT_FALSE(Make().CheckLoadedFile(file.string(), device, version, downgrade));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].second, platform::LoadString(12060) + "\n\n" + platform::LoadString(says)) << file;
  }
}

// A package refused at the downgrade question leaves nothing behind: no question about the user's
// own description comes before it, and no file of the package reaches the folder.
TEST_F(DownloadStarterVX5, APackageRefusedAtTheDowngradeWritesNothing)
{
  const std::string fits = SignedComment("Compatible=0110.05\r\nMinVersion=A\r\nMaxVersion=ZZ\r\n");
  const std::string older = AsText(FirmwareBin("0110.05J03", Program(1200, 7)));
  const fs::path eds = Env.UserEdsFolder;
  const std::string path = (Root / "older.bix").string();
  WriteZip(path, {{"fw.bin", older}, {"cfg.xdc", "<new/>"}, {"Devices/vx5.xdd", "<xdd/>"}}, fits);
  for (const bool downgradeToo : {false, true}) {
    fs::remove_all(eds);
    fs::create_directories(eds / "Devices");
    std::ofstream(eds / "Devices" / "vx5.xdd") << "<mine/>";
    const std::set<std::string> before = Listing(eds);
    Messages.clear();
    auto& s = Make();
    // Yes to replacing the user's description, the downgrade as the case has it.
    s.MessageHandler = [&](eMessageKind kind, const std::string& text) {
      Messages.emplace_back(kind, text);
      return text == platform::LoadString(12018) ? downgradeToo : true;
    };
    std::string device, version;
    bool downgrade = false;
    EXPECT_EQ(s.CheckLoadedFile(path, device, version, downgrade), downgradeToo);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.front().second, platform::LoadString(12018)) << "the downgrade is asked first";
    if (!downgradeToo) {
      EXPECT_EQ(Messages.size(), 1u);
      EXPECT_EQ(Listing(eds), before);
      EXPECT_EQ(ReadText(eds / "Devices" / "vx5.xdd"), "<mine/>");
      EXPECT_TRUE(s.GetPackageConfigFiles().empty());
      continue;
    }
    EXPECT_TRUE(downgrade);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[1].second.find("Devices/vx5.xdd"), std::string::npos) << Messages[1].second;
    EXPECT_EQ(ReadText(eds / "Devices" / "vx5.xdd"), "<xdd/>");
    EXPECT_EQ(ReadText(eds / "cfg.xdc"), "<new/>");
    EXPECT_EQ(s.GetPackageConfigFiles(), std::vector<std::string>{"cfg.xdc"});
  }
}

// A package comes into the description folder whole or not at all; a user's own file of the
// same name stays unless the user lets the package replace it.
TEST_F(DownloadStarterVX5, APackageNeverReplacesAUsersFileUnasked)
{
  const std::string fits = SignedComment("Compatible=0110.05\r\nMinVersion=A\r\nMaxVersion=ZZ\r\n");
  const std::string firmware = AsText(FirmwareBin("0110.05K04", Program(1200, 7)));
  // A name that fits a folder but leaves no room for a temporary suffix.
  const std::string longName = std::string(250, 'x') + ".xdd";
  const fs::path eds = Env.UserEdsFolder;
  const std::string path = (Root / "package.bix").string();
  WriteZip(path, {{"fw.bin", firmware}, {"cfg.xdc", "<new/>"}, {"Devices/vx5.xdd", "<xdd/>"}, {longName, "<long/>"}},
           fits);
  for (const bool replace : {false, true}) {
    fs::remove_all(eds);
    fs::create_directories(eds / "Devices");
    std::ofstream(eds / "Devices" / "vx5.xdd") << "<mine/>";
    std::ofstream(eds / "cfg.xdc") << "<new/>";  // the same as the package's: nothing to ask
    Messages.clear();
    Answer = replace;
    auto& s = Make();
    std::string device, version;
    bool downgrade = false;
    ASSERT_TRUE(s.CheckLoadedFile(path, device, version, downgrade)) << ::testing::PrintToString(Messages.size());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, eMessageKind::ConfirmYesNo);
    EXPECT_NE(Messages[0].second.find("Devices/vx5.xdd"), std::string::npos) << Messages[0].second;
    EXPECT_EQ(ReadText(eds / "Devices" / "vx5.xdd"), replace ? "<xdd/>" : "<mine/>");
    EXPECT_EQ(ReadText(eds / longName), "<long/>");
    EXPECT_EQ(Listing(eds), (std::set<std::string>{"Devices", "Devices/vx5.xdd", "cfg.xdc", longName}))
        << "no scratch folder stays";
  }
}

// A picked image or Intel HEX file larger than any image is refused unread, even when it would
// read as one.
TEST_F(DownloadStarterVX5, OversizedPickedFilesAreRefused)
{
  // A valid image whose last record (of a kind nobody reads) takes it over the limit.
  WriteFile(Root / "huge.bin", Join({FirmwareBin("0110.05K04", Program(1200, 7)),
                                     Record('S', 9, Bytes(size_t{kMaxImageFileBytes}, 0))}));
  const fs::path hex = Root / "huge.hex";
  std::ofstream(hex) << ":00000001FF\n";
  fs::resize_file(hex, kMaxImageFileBytes + 1);
  auto& s = Make();
  for (const char* name : {"huge.bin", "huge.hex"}) {
    const fs::path path = Root / name;
    Messages.clear();
    std::string device, version;
    bool downgrade = false;
    EXPECT_FALSE(s.CheckLoadedFile(path.string(), device, version, downgrade)) << name;
    ASSERT_EQ(Messages.size(), 1u) << name;
    EXPECT_EQ(Messages[0].second, platform::LoadString(12048)) << name;
  }
}

}  // namespace
