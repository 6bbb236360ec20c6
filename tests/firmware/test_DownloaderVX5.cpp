// The VX5 download engine against the scripted drive with its boot loader, through the real
// ProtoCan: identity checks, the way into the boot loader, block programming with its CRC
// check, restarts, the boot-loader update, the memory upload; and the decisions that need no
// drive on a silent port.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DownloaderVX5.h"
#include "FailureSweep.h"
#include "FirmwareTestFiles.h"
#include "IntelHex.h"
#include "ScriptedVX5Bootloader.h"
#include "ScriptedVX5Link.h"
#include "SilentPort.h"

using namespace firmware;
using namespace firmware_test;

namespace {

constexpr uint32_t kSerial = 999900531;
constexpr int kNode = 5;

// The engine with its fields reachable and no real pauses.
class CEngine final : public TDownloaderVX5
{
public:
  CEngine(IPort* port, int32_t node) : TDownloaderVX5(port, node)
  {
    Pause = [this](int ms) { Paused.push_back(ms); };
    LogMessageHandler = [this](const std::string& line) { Log.push_back(line); };
    ProgressPositionHandler = [this](int32_t p) { Progress.push_back(p); };
  }
  std::vector<std::string> Log;
  std::vector<int32_t> Progress;
  std::vector<int> Paused;

  void SetIdentity(std::string name, std::string hardware)
  {
    DeviceName = std::move(name);
    HardwareVersion = std::move(hardware);
  }
  void SetDeviceFirmware(const std::string& text, int32_t revision, int32_t subRevision)
  {
    DeviceFirmwarePrefix = text.substr(0, 7);
    DeviceFirmwareVersion = text.size() > 7 ? text.substr(7) : "";
    FirmwareRevision = revision;
    FirmwareSubRevision = subRevision;
  }
  void SetFirmware(SFirmwareImage image) { FirmwareImage = std::move(image); }
  void UseClock(uint32_t step)
  {
    TickCount = [this, step] { return Now += step; };
  }
  uint32_t Now = 0;
  bool Logged(const std::string& line) const { return std::find(Log.begin(), Log.end(), line) != Log.end(); }
  size_t Count(const std::string& line) const { return size_t(std::count(Log.begin(), Log.end(), line)); }
};

Bytes Program(size_t size, uint8_t seed)
{
  Bytes out(size);
  for (size_t i = 0; i < size; ++i)
    out[i] = static_cast<uint8_t>(seed + i * 7);
  return out;
}

// A .bin image for the scripted drive's hardware.
Bytes FirmwareBin(const std::string& text, const Bytes& program, uint32_t address = kLargeLayoutAddress,
                  int32_t revision = 4)
{
  return Join({Record('V', 1, Le32(10)), Record('S', 1, Bytes{'V', 'X', '5', '-', '*'}),
               Record('S', 2, Bytes{'H', 'W', '0', '1', '0', '0', '0'}),
               Record('S', 3, Bytes(text.begin(), text.end())), Record('S', 4, Le32(revision)),
               Record('S', 6, Join({Le32(address), program}))});
}

// ---- decisions without a drive ----

TEST(DownloaderVX5Rules, ErrorTextsAndCommandFrames)
{
  EXPECT_EQ(GetBootloaderErrorText(-4), "Error loading Bootinjector");
  EXPECT_EQ(GetBootloaderErrorText(9), "CRC failure");
  EXPECT_EQ(GetBootloaderErrorText(0), "Unknown Error");
  EXPECT_EQ(GetBootloaderErrorText(-6), "");
  EXPECT_EQ(GetBootloaderErrorText(10), "");

  EXPECT_EQ(MakeOsCommandFrame(0x50, 0x08001000, 1024),
            (std::vector<uint8_t>{0x50, 0, 0x00, 0x10, 0x00, 0x08, 0x00, 0x04}));
  EXPECT_EQ(MakeOsCommandFrame(0x72, -1, 5).size(), 2u);
  EXPECT_EQ(MakeOsCommandFrame(0x50, 7, -1).size(), 6u);
}

// The boot injector is looked for in the boot loader folder: a file of its name beyond the bound
// of any firmware file is not read.
TEST(DownloaderVX5Rules, TheBootInjectorComesOnlyFromFilesWithinTheBound)
{
  CSilentProt prot;
  CSilentPort port(&prot);
  CEngine engine(&port, kNode);
  engine.SetIdentity("VX5-CO", "HW01000");
  ASSERT_EQ(engine.LoadBootloaderImage(FirmwareBin("0999.01B02", Program(64, 2))), 0);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ks_inj_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine.SetBootloaderFolder(dir.string() + "/");
  const Bytes injector = FirmwareBin("0999.01B02", Program(64, 3), kSmallLayoutAddress);
  const std::filesystem::path file = dir / "605.0999.01-inject.bin";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(injector.data()), std::streamsize(injector.size()));
  SFirmwareImage found;
  EXPECT_TRUE(engine.LoadBootInjector(0, found));
  // Padded by a record nobody reads to one byte beyond the bound: still a valid image, so only
  // the bound keeps it out.
  {
    const Bytes big = Join({injector, Record('V', 9, Bytes(kMaxImageFileBytes + 1 - injector.size() - 8))});
    ASSERT_EQ(big.size(), kMaxImageFileBytes + 1);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(big.data()), std::streamsize(big.size()));
  }
  EXPECT_FALSE(engine.LoadBootInjector(0, found));
  std::filesystem::remove_all(dir);
}

TEST(DownloaderVX5Rules, HardwareListsMatchTheFirstSevenCharacters)
{
  CSilentProt prot;
  CSilentPort port(&prot);
  CEngine engine(&port, kNode);
  struct SCase {
    const char* Hardware;
    const char* List;
    bool Match;
  };
  for (const SCase& c : {SCase{"AB12345678", "AB12345", true}, SCase{"AB12345678", "AB1234", false},
                         SCase{"AB12345678", "ab12345", false}, SCase{"AB1", "AB1", true},
                         SCase{"AB1", "", false}, SCase{"AB1", "XY, AB1,AB1", true}}) {
    engine.SetIdentity("VX5-CO", c.Hardware);
    EXPECT_EQ(engine.MatchesHardware(c.List), c.Match) << c.Hardware << " in " << c.List;
  }
}

TEST(DownloaderVX5Rules, PackageFitAndVersionComparison)
{
  CSilentProt prot;
  CSilentPort port(&prot);
  CEngine engine(&port, kNode);
  SFirmwareImage image;
  image.FormatVersion = 10;
  image.CompatibleDevices = "A*,B?";
  image.FirmwarePrefix = "0110.05";
  image.FirmwareVersion = "K03";
  image.Revision = 3;
  image.SubRevision = 6;
  engine.SetFirmware(image);
  int comparison = 0;
  bool differs = false;
  for (auto [name, fits] : {std::pair{"ABC", true}, {"BC", true}, {"BCD", false}}) {
    engine.SetIdentity(name, "");
    EXPECT_EQ(engine.CheckPackage(comparison, differs), fits ? 0 : 1) << name;
  }
  engine.SetIdentity("ABC", "");
  struct SCase {
    const char* Device;
    int32_t Revision;
    int32_t SubRevision;
    int Comparison;
    bool Differs;
  };
  for (const SCase& c : {SCase{"0110.05K03", 0, 0, 0, true}, SCase{"0110.05K03", 3, 5, 1, false},
                         SCase{"0110.05K03", 3, 7, -1, false}, SCase{"0110.05L03", 3, 0, -1, false},
                         SCase{"0120.01A01", 0, 0, 1, false}, SCase{"0120.01A01", 2, 0, 1, true}}) {
    engine.SetDeviceFirmware(c.Device, c.Revision, c.SubRevision);
    ASSERT_EQ(engine.CheckPackage(comparison, differs), 0);
    EXPECT_EQ(comparison, c.Comparison) << c.Device << " sub " << c.SubRevision;
    EXPECT_EQ(differs, c.Differs) << c.Device << " rev " << c.Revision;
  }
}

// The status poll of a drive that never answers ends at the deadline instead of polling on.
TEST(DownloaderVX5Rules, CommandWaitEndsWhenTheStatusNeverAnswers)
{
  CSilentProt prot;
  CSilentPort port(&prot);
  CEngine engine(&port, kNode);
  engine.UseClock(100);
  int32_t error = 0;
  EXPECT_EQ(engine.WaitOsCommand(error), 1);
  EXPECT_EQ(error, -3);
  EXPECT_LE(engine.Paused.size(), 41u);
}

// ---- against the scripted drive ----

class DownloaderVX5 : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(Link.Open(kSerial, kNode));
    Boot = std::make_unique<e2e::CScriptedVX5Bootloader>(*Link.Drive, e2e::CScriptedVX5Bootloader::SIdentity{});
    Port = std::make_unique<CSilentPort>(Link.Prot);
    Engine = std::make_unique<CEngine>(Port.get(), kNode);
  }
  void TearDown() override
  {
    Engine.reset();
    Boot.reset();
    Link.Close();
  }
  std::vector<protocol::SHistoryRecord> History()
  {
    std::vector<protocol::SHistoryRecord> out;
    protocol::SHistoryRecord record;
    while (Link.Prot->GetCommunicationHistory(record))
      out.push_back(record);
    return out;
  }
  // Bytes of the flash from address on.
  Bytes FlashAt(uint32_t address, size_t size)
  {
    const auto flash = Boot->Flash();
    Bytes out;
    for (size_t i = 0; i < size; ++i) {
      const auto it = flash.find(address + uint32_t(i));
      if (it == flash.end())
        break;
      out.push_back(it->second);
    }
    return out;
  }

  e2e::CScriptedVX5Link Link;
  std::unique_ptr<e2e::CScriptedVX5Bootloader> Boot;
  std::unique_ptr<CSilentPort> Port;
  std::unique_ptr<CEngine> Engine;
};

TEST_F(DownloaderVX5, WholeUpdateWritesTheCheckedBytesAndStores)
{
  const Bytes program = Program(2500, 3);
  ASSERT_EQ(Engine->LoadFirmwareImage(FirmwareBin("0110.05K04", program)), 0);
  bool older = true;
  bool needed = false;
  ASSERT_EQ(Engine->CheckUpdateNeeded(older, needed), 0);
  EXPECT_FALSE(older);
  EXPECT_TRUE(needed);  // the drive has no revision, the image 4
  EXPECT_EQ(Engine->GetBootloaderInterfaces(), "RS232,CAN");
  std::string device, package;
  Engine->GetFirmwareTexts(device, package);
  EXPECT_EQ(device, "0110.05K03");
  EXPECT_EQ(package, "0110.05K04");

  History();  // what came before
  ASSERT_EQ(Engine->EnterBootloaderMode(), 0) << ::testing::PrintToString(Engine->Log);
  EXPECT_EQ(Boot->Mode(), e2e::CScriptedVX5Bootloader::Bootloader);
  // The restart code's write is hidden; only the presence check's read shows.
  bool hidden = false;
  for (const auto& record : History()) {
    hidden = hidden || record.text == "Hidden communication...";
    EXPECT_EQ(record.frames.find("Transmit-Data: 2B 04 24"), std::string::npos) << record.text;
  }
  EXPECT_TRUE(hidden);

  Boot->SetNextAppFirmware("0110.05K04");
  Engine->Progress.clear();
  ASSERT_EQ(Engine->Download(false, true), 0) << ::testing::PrintToString(Engine->Log);
  EXPECT_EQ(FlashAt(kLargeLayoutAddress, program.size() + 1), program);
  EXPECT_EQ(Engine->Progress, (std::vector<int32_t>{0, 0, 40, 81}));
  EXPECT_TRUE(Engine->Logged("Update Program Flash (2 kByte)"));
  EXPECT_TRUE(Engine->Logged("New Firmware = 0110.05K04"));
  EXPECT_TRUE(Engine->Logged("SAVE Command Executed"));
  EXPECT_TRUE(Boot->Saved());
  EXPECT_EQ(Boot->Mode(), e2e::CScriptedVX5Bootloader::Application);
  // Three program blocks at their addresses, then the CRC over all bytes, then the restart.
  const auto commands = Boot->Commands();
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[0], MakeOsCommandFrame(0x50, int32_t(kLargeLayoutAddress), 1024));
  EXPECT_EQ(commands[2], MakeOsCommandFrame(0x50, int32_t(kLargeLayoutAddress + 2048), 452));
  EXPECT_EQ(commands[3], MakeOsCommandFrame(0x43, 2500, Crc16(program.data(), program.size())));
  EXPECT_EQ(commands[4], (std::vector<uint8_t>{0x72, 0}));
}

TEST_F(DownloaderVX5, CrcFailureIsRetriedThenLeavesTheDriveInItsBootLoader)
{
  ASSERT_EQ(Engine->LoadFirmwareImage(FirmwareBin("0110.05K04", Program(1500, 1))), 0);
  Boot->SetMode(e2e::CScriptedVX5Bootloader::Bootloader);
  Boot->FailCrc(0x1234);
  EXPECT_EQ(Engine->Download(false, true), -1);
  EXPECT_EQ(Engine->Count("Error CRC16 after Firmware Download"), 3u);
  EXPECT_EQ(Engine->Count("Device Progr. CRC16 = 4660"), 3u);
  EXPECT_EQ(Engine->Paused, (std::vector<int>{1000, 1000}));
  EXPECT_FALSE(Engine->Logged("SAVE Command Executed"));
  // Ready for a retry: still in the boot loader, nothing stored.
  EXPECT_EQ(Boot->Mode(), e2e::CScriptedVX5Bootloader::Bootloader);
  EXPECT_FALSE(Boot->Saved());
  EXPECT_EQ(Boot->Restarts(), 0);
}

TEST_F(DownloaderVX5, ADriveThatDoesNotComeBackEndsTheUpdateBeforeAnyWrite)
{
  ASSERT_EQ(Engine->LoadFirmwareImage(FirmwareBin("0110.05K04", Program(1500, 1))), 0);
  Boot->StayAwayAfterRestart(true);
  const int r = Engine->EnterBootloaderMode();
  EXPECT_TRUE(r == -6 || r == -8) << r;
  EXPECT_TRUE(Engine->Logged("Error 'Bootup failed'") || Engine->Logged("Error 'Not in Bootloader Mode'"))
      << ::testing::PrintToString(Engine->Log);
  EXPECT_TRUE(Boot->Flash().empty());
  EXPECT_TRUE(Boot->Commands().empty());
}

// The restart into the boot loader and the update, every request of it refused or never
// answered: an update reported done is the new program stored and running in the drive.
TEST_F(DownloaderVX5, FailureSweepOfTheRestartAndUpdate)
{
  const Bytes program = Program(2500, 3);
  int entered = -1;
  int downloaded = -1;
  e2e::CFailureSweep sweep(*Link.Drive);
  // Each failure costs the boot-up wait of a restart: the first request of each object only.
  sweep.LeaveUnanswered = false;
  sweep.MaxOccurrences = 1;
  sweep.Reset = [&] {
    Engine.reset();
    Boot.reset();
    Boot = std::make_unique<e2e::CScriptedVX5Bootloader>(*Link.Drive, e2e::CScriptedVX5Bootloader::SIdentity{});
    Boot->SetNextAppFirmware("0110.05K04");
    Engine = std::make_unique<CEngine>(Port.get(), kNode);
    ASSERT_EQ(Engine->LoadFirmwareImage(FirmwareBin("0110.05K04", program)), 0);
    downloaded = -1;
  };
  sweep.Run = [&](const e2e::SSweepCase&) {
    entered = Engine->EnterBootloaderMode();
    if (entered == 0)
      downloaded = Engine->Download(false, true);
  };
  sweep.Check = [&](const e2e::SSweepCase& c) {
    // Anything but 0 is a result the update window names (a failure, or a second pass).
    if (entered == 0 && downloaded == 0) {
      EXPECT_TRUE(Boot->Saved());
      EXPECT_EQ(Boot->Mode(), e2e::CScriptedVX5Bootloader::Application);
      EXPECT_EQ(FlashAt(kLargeLayoutAddress, program.size() + 1), program);
    } else {
      EXPECT_NE(c.Kind, e2e::SSweepCase::Clean) << entered << ", " << downloaded;
    }
  };
  sweep.SweepRequests();
}

TEST_F(DownloaderVX5, UploadReadsTheFlashBackAsIntelHex)
{
  Boot->SetMode(e2e::CScriptedVX5Bootloader::Bootloader);
  const Bytes program = Program(2500, 9);
  int32_t error = 0;
  ASSERT_EQ(Engine->DownloadImage(program, 0x08010000, error), 0) << error;
  std::vector<std::string> hex{"old"};
  Engine->Progress.clear();
  ASSERT_EQ(Engine->UploadFirmware(1, 0x08010000, 2500, hex), 0);
  EXPECT_EQ(Engine->Progress, (std::vector<int32_t>{0, 33, 66, 100}));
  EXPECT_TRUE(Engine->Logged("Upload successful finished!"));
  std::stringstream text;
  for (const auto& line : hex)
    text << line << "\n";
  CHexImage image;
  ReadHexImage(text, image);
  ASSERT_EQ(image.Bytes.size(), program.size());
  EXPECT_EQ(image.Bytes.begin()->first, 0x08010000u);
  EXPECT_TRUE(std::equal(program.begin(), program.end(), image.Bytes.begin(),
                         [](uint8_t b, const auto& entry) { return b == entry.second; }));

  // A block of another length than asked for is no read-back: nothing is written out.
  for (const size_t length : {size_t{1000}, size_t{1025}}) {
    Boot->SetMode(e2e::CScriptedVX5Bootloader::Bootloader);
    Link.Drive->OnRead(0x1F50, 1, [length] { return e2e::SSdoReply::Value(std::vector<uint8_t>(length, 0xAA)); });
    hex = {"old"};
    EXPECT_EQ(Engine->UploadFirmware(1, 0x08010000, 2500, hex), -14) << length;
    EXPECT_EQ(hex, std::vector<std::string>{"old"}) << length;
    EXPECT_TRUE(Engine->Logged("Error reading firmware: block 1 has " + std::to_string(length) +
                               " bytes instead of 1024"))
        << ::testing::PrintToString(Engine->Log);
  }

  // Kind 2 is refused without touching the drive; a length of 0 reads nothing.
  EXPECT_EQ(Engine->UploadFirmware(2, 0, 100, hex), -1);
  Boot->SetMode(e2e::CScriptedVX5Bootloader::Bootloader);
  EXPECT_EQ(Engine->UploadFirmware(1, 0, 0, hex), -15);
  EXPECT_TRUE(Engine->Logged("Error upload firmware: Unknown Error"));
}

}  // namespace
