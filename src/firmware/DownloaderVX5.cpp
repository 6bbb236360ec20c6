#include "DownloaderVX5.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "Hlpstr.h"
#include "IPort.h"
#include "IProt.h"
#include "IniFile.h"
#include "IntelHex.h"
#include "PlainFile.h"
#include "StringTable.h"

namespace firmware {

namespace {

constexpr uint32_t kAbortNoObject = 0x06020000;
constexpr uint32_t kAbortWriteOnly = 0x06010001;
constexpr uint32_t kAbortTimedOut = 0x05040000;
constexpr uint32_t kRestartCommand = 0x0072;  // "r" and 0
constexpr size_t kBlockSize = 1024;
constexpr uint32_t kSmallBootloaderLimit = 0x8100;
constexpr uint32_t kOsCommandWaitMs = 4000;
constexpr int kAttempts = 3;

struct SErrorText {
  int Code;
  const char* Text;
};
constexpr SErrorText kErrorTexts[] = {
    {0, "Unknown Error"},
    {1, "Invalid Command"},
    {2, "Parameter Missing"},
    {3, "Invalid Address Parameter"},
    {4, "Invalid Length Parameter"},
    {5, "Flash Access Error"},
    {6, "EEPROM Access Error"},
    {7, "CRC not set"},
    {8, "No Reset performed"},
    {9, "CRC failure"},
    {-1, "Send Error"},
    {-2, "Device SDO Error"},
    {-3, "Timeout Error"},
    {-4, "Error loading Bootinjector"},
    {-5, "Bootloader Update Refused"},
};

std::vector<std::string> SplitComma(const std::string& list)
{
  std::vector<std::string> out;
  if (list.empty())
    return out;
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    out.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos)
      return out;
    start = comma + 1;
  }
}

std::string Prefix7(const std::string& text) { return text.substr(0, 7); }

}  // namespace

std::string GetBootloaderErrorText(int code)
{
  for (const auto& entry : kErrorTexts)
    if (entry.Code == code)
      return entry.Text;
  return {};
}

std::vector<uint8_t> MakeOsCommandFrame(uint16_t command, int32_t p1, int32_t p2)
{
  std::vector<uint8_t> frame{static_cast<uint8_t>(command & 0xFF), static_cast<uint8_t>(command >> 8)};
  if (p1 < 0)
    return frame;
  const auto u1 = static_cast<uint32_t>(p1);
  for (int i = 0; i < 4; ++i)
    frame.push_back(static_cast<uint8_t>(u1 >> (8 * i)));
  if (p2 < 0)
    return frame;
  const auto u2 = static_cast<uint32_t>(p2);
  frame.push_back(static_cast<uint8_t>(u2 & 0xFF));
  frame.push_back(static_cast<uint8_t>((u2 >> 8) & 0xFF));
  return frame;
}

TDownloaderVX5::TDownloaderVX5(IPort* port, int32_t nodeId, const SAccessCodes& codes)
    : TDownloaderBasis(port, nodeId),
      Codes(codes),
      Pause([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
{
}

// ---- helpers ----

IProt* TDownloaderVX5::Prot() { return Port->GetProtocol(); }

int TDownloaderVX5::PortType() { return Port->GetType(); }

int TDownloaderVX5::ConnectCheck()
{
  IProt* prot = Prot();
  int32_t rate = prot->GetBaudrate();
  return prot->Connect(&rate, false);
}

bool TDownloaderVX5::InBootloader()
{
  uint32_t value = 0;
  uint32_t abort = 0;
  return Prot()->GetObj(NodeId, 0x1F50, 0, &value, &abort) == 0;
}

void TDownloaderVX5::RestartWithoutWaiting()
{
  LogMessageHandler("Restart Drive");
  uint32_t abort = 0;
  Prot()->SetObj(NodeId, 0x1023, 1, kRestartCommand, 2, &abort);
}

void TDownloaderVX5::Caption(int stringId)
{
  ProgressCaptionHandler(stringId == 0 ? std::string() : platform::LoadString(stringId));
}

void TDownloaderVX5::HideHistory()
{
  if (HiddenDepth++ == 0)
    Prot()->WriteHistory(false);
}

void TDownloaderVX5::ShowHistory()
{
  if (HiddenDepth > 0 && --HiddenDepth == 0)
    Prot()->WriteHistory(true);
}

bool TDownloaderVX5::ReadText(uint16_t index, std::string& text)
{
  std::string value;
  uint32_t abort = 0;
  if (Prot()->GetStrObj(NodeId, index, 0, value, &abort) != 0)
    return false;
  text = value;
  return true;
}

bool TDownloaderVX5::ReadSoftwareVersion(std::string& text) { return ReadText(0x100A, text); }

bool TDownloaderVX5::ReadDeviceName(std::string& text) { return ReadText(0x1008, text); }

bool TDownloaderVX5::ReadHardwareVersion(std::string& text) { return ReadText(0x1009, text); }

// ---- images ----

bool TDownloaderVX5::HasBootloaderImage() { return !BootloaderImage.ProgramImage.empty(); }

int TDownloaderVX5::LoadFirmwareImage(std::span<const uint8_t> stream)
{
  return firmware::LoadFirmwareImage(stream, FirmwareImage, EepromImage, PackageFirmware);
}

int TDownloaderVX5::LoadBootloaderImage(std::span<const uint8_t> stream)
{
  return firmware::LoadBootloaderImage(stream, BootloaderImage);
}

int TDownloaderVX5::LoadFirmwareHexFile(std::span<const uint8_t> stream)
{
  return firmware::LoadFirmwareHexFile(stream, SHexTarget{FirmwareImage, EepromImage, EepromImageAddress},
                                       PackageFirmware, LogMessageHandler);
}

// ---- identity ----

int TDownloaderVX5::CheckPackage(int& comparison, bool& differs)
{
  comparison = 0;
  differs = false;
  if (FirmwareImage.FirmwarePrefix.empty())
    return 0;
  bool fits = false;
  if (FirmwareImage.FormatVersion == 10) {
    for (const auto& pattern : SplitComma(FirmwareImage.CompatibleDevices)) {
      if (MatchWildcard(pattern.c_str(), DeviceName.c_str())) {
        fits = true;
        break;
      }
    }
  } else {
    const std::string hw7 = HardwareVersion.size() >= 8 ? Prefix7(HardwareVersion) : std::string();
    for (const auto& entry : SplitComma(FirmwareImage.CompatibleHardware)) {
      if (entry == HardwareVersion || (!hw7.empty() && entry == hw7)) {
        fits = true;
        break;
      }
    }
  }
  if (!fits)
    return 1;
  if (FirmwareImage.FirmwarePrefix == DeviceFirmwarePrefix) {
    comparison = CompareVersion(FirmwareImage.FirmwareVersion, DeviceFirmwareVersion);
    if (comparison == 0 && FirmwareSubRevision > 0) {
      if (FirmwareImage.SubRevision > FirmwareSubRevision)
        comparison = 1;
      else if (FirmwareImage.SubRevision < FirmwareSubRevision)
        comparison = -1;
    }
    differs = FirmwareImage.Revision != FirmwareRevision;
  } else {
    comparison = 1;
    differs = FirmwareRevision > 0 && FirmwareImage.Revision != FirmwareRevision;
  }
  return 0;
}

int TDownloaderVX5::CheckDevice(bool& older)
{
  if (ConnectCheck() != NodeId)
    return -3;
  older = false;
  int comparison = 0;
  bool differs = false;
  const auto incompatible = [&] {
    LogMessageHandler("Device Name = " + DeviceName);
    LogMessageHandler("Packet Device Name = " + FirmwareImage.CompatibleDevices);
    LogMessageHandler("Error 'Firmware not compatible'");
    return -5;
  };
  if (InBootloader()) {
    DeviceFirmwarePrefix.clear();
    FirmwareRevision = 0;
    DeviceFirmware.clear();
    if (!ReadDeviceName(DeviceName)) {
      LogMessageHandler("Error reading Device Name");
      return -2;
    }
    ReadHardwareVersion(HardwareVersion);
    if (CheckPackage(comparison, differs) == 1)
      return incompatible();
  } else {
    if (!CheckBootloaderIdentity(true)) {
      LogMessageHandler("Error 'Actual Firmware is not updatable this way!'");
      return -7;
    }
    std::string text;
    if (!ReadSoftwareVersion(text)) {
      LogMessageHandler("Error reading Firmware Version");
      return -2;
    }
    DeviceFirmwarePrefix = Prefix7(text);
    DeviceFirmwareVersion = text.size() > 7 ? text.substr(7) : std::string();
    DeviceFirmware = text;
    if (!ReadDeviceName(DeviceName)) {
      LogMessageHandler("Error reading Device Name");
      return -2;
    }
    ReadHardwareVersion(HardwareVersion);
    uint32_t value = 0;
    uint32_t abort = 0;
    bool revisionRead = false;
    if (Prot()->GetObj(NodeId, 0x2406, 0, &value, &abort) == 0) {
      FirmwareRevision = static_cast<int32_t>(value);
      revisionRead = true;
    } else if (abort == kAbortNoObject) {
      FirmwareRevision = 0;
      revisionRead = true;
    }
    if (revisionRead) {
      abort = 0;
      if (Prot()->GetObj(NodeId, 0x2407, 0, &value, &abort) == 0)
        FirmwareSubRevision = static_cast<int32_t>(value);
      else if (abort == kAbortNoObject)
        FirmwareSubRevision = 0;
    }
    if (CheckPackage(comparison, differs) == 1)
      return incompatible();
    if (comparison < 0) {
      LogMessageHandler("Device Firmware = " + DeviceFirmware);
      LogMessageHandler("New Firmware = " + FirmwareImage.FirmwareText);
      LogMessageHandler("Warning 'New Firmware older'");
      older = true;
    }
  }
  return (differs || !EepromImage.empty()) ? 3 : 0;
}

int TDownloaderVX5::ReadDeviceFirmware(std::string& text)
{
  text.clear();
  bool older = false;
  const int r = CheckDevice(older);
  if (r < 0)
    return r;
  text = DeviceFirmware;
  return 0;
}

bool TDownloaderVX5::ComparePackageFirmware(std::string& version, bool& newer, bool& differs)
{
  newer = false;
  differs = false;
  version = FirmwareImage.FirmwareText;
  if (version.size() < 8)
    return false;
  if (!DeviceFirmwarePrefix.empty() && Prefix7(version) != DeviceFirmwarePrefix)
    return false;
  int comparison = 0;
  bool diff = false;
  if (CheckPackage(comparison, diff) != 0)
    return false;
  newer = comparison > 0;
  differs = diff;
  return true;
}

int TDownloaderVX5::CheckUpdateNeeded(bool& older, bool& needed)
{
  needed = false;
  const int r = CheckDevice(older);
  if (r == 3) {
    needed = true;
    return 0;
  }
  return r;
}

bool TDownloaderVX5::IsBootloaderCurrent()
{
  std::string text;
  if (!ReadSoftwareVersion(text)) {
    LogMessageHandler("Error reading Bootloader Version");
    return false;
  }
  LogMessageHandler("Device Bootloader Version = " + text);
  if (text.size() < 8)
    return false;
  return Prefix7(text) == BootloaderImage.FirmwarePrefix &&
         CompareVersion(text.substr(7), BootloaderImage.FirmwareVersion) == 0;
}

int TDownloaderVX5::EnterBootloaderMode()
{
  if (ConnectCheck() != NodeId)
    return -3;
  int comparison = 0;
  bool differs = false;
  uint32_t serial = 0;
  uint32_t abort = 0;
  if (InBootloader()) {
    LogMessageHandler("Bootloader Mode Enabled");
    if (Prot()->GetObj(NodeId, 0x1018, 4, &serial, &abort) != 0) {
      LogMessageHandler("Error reading serial number");
      return -2;
    }
    if (!ReadDeviceName(DeviceName)) {
      LogMessageHandler("Error reading Device Name");
      return -2;
    }
    LogMessageHandler("Device Name = " + DeviceName);
    LogMessageHandler("Device Serial Number = " + std::to_string(serial));
    if (CheckPackage(comparison, differs) != 0)
      LogMessageHandler("Warning 'Firmware may not be compatible'");
    uint32_t status = 0;
    abort = 0;
    if (Prot()->GetObj(NodeId, 0x2001, 0, &status, &abort) == 0 && (status & 0x2) != 0)
      LogMessageHandler("Bootinjector running");
    return 0;
  }
  if (!CheckBootloaderIdentity(false)) {
    LogMessageHandler("Error 'Actual Firmware is not updatable this way!'");
    return -7;
  }
  if (Prot()->GetObj(NodeId, 0x1018, 4, &serial, &abort) != 0) {
    LogMessageHandler("Error reading serial number");
    return -2;
  }
  std::string text;
  if (!ReadSoftwareVersion(text)) {
    LogMessageHandler("Error reading Firmware Version");
    return -2;
  }
  if (!ReadDeviceName(DeviceName)) {
    LogMessageHandler("Error reading Device Name");
    return -2;
  }
  LogMessageHandler("Device Name = " + DeviceName);
  LogMessageHandler("Device Serial Number = " + std::to_string(serial));
  LogMessageHandler("Device Firmware = " + text);
  if (CheckPackage(comparison, differs) != 0)
    LogMessageHandler("Warning 'Firmware may not be compatible'");
  LogMessageHandler("Enable Bootloader Mode");
  const int r = RestartDrive(0, 0);
  if (r == -6) {
    LogMessageHandler("Error 'Bootup failed'");
    return -6;
  }
  if (r != 0) {
    LogMessageHandler("Error activating Bootloader");
    return r;
  }
  if (InBootloader())
    return 0;
  LogMessageHandler("Error 'Not in Bootloader Mode'");
  return -8;
}

// ---- command channel ----

int TDownloaderVX5::SendOsCommand(uint16_t command, int32_t p1, int32_t p2, int32_t& errorCode)
{
  errorCode = 0;
  uint32_t abort = 0;
  if (Prot()->SetBufObj(NodeId, 0x1023, 1, MakeOsCommandFrame(command, p1, p2), &abort) != 0) {
    Prot()->AbortSDO(NodeId, 0x1023, 1, kAbortTimedOut);
    errorCode = -3;
    return 1;
  }
  return WaitOsCommand(errorCode);
}

int TDownloaderVX5::WaitOsCommand(int32_t& errorCode)
{
  errorCode = 0;
  uint32_t status = 255;
  const uint32_t deadline = TickCount() + kOsCommandWaitMs;
  for (;;) {
    uint32_t value = 0;
    uint32_t abort = 0;
    if (Prot()->GetObj(NodeId, 0x1023, 2, &value, &abort) != 0) {
      errorCode = abort == 0 ? -3 : 0;
    } else {
      status = value;
      if (status < 255)
        break;
    }
    // A drive that never answers the status read must not keep the
    // download waiting for ever: the deadline holds for failed polls too.
    if (static_cast<int32_t>(TickCount() - deadline) >= 0)
      break;
    Pause(10);
  }
  if (errorCode == -3)
    return 1;
  if (status == 0)
    return 0;
  if (status != 1 && status != 3)
    return 1;
  uint32_t reply = 0;
  uint32_t abort = 0;
  if (Prot()->GetObj(NodeId, 0x1023, 3, &reply, &abort) == 0) {
    errorCode = static_cast<int32_t>(reply);
  } else if (abort == 0) {
    errorCode = -3;
    return 1;
  }
  return status == 1 ? 0 : 1;
}

int TDownloaderVX5::DownloadImage(const std::vector<uint8_t>& image, uint32_t address, int32_t& errorCode)
{
  CHiddenHistory hidden(*this);
  errorCode = 0;
  const auto size = static_cast<int64_t>(image.size());
  int64_t position = 0;
  uint32_t block = 0;
  int state = 0;
  while (position < size) {
    ProgressPositionHandler(static_cast<int32_t>(position * 100 / size));
    const size_t n = std::min<size_t>(kBlockSize, image.size() - static_cast<size_t>(position));
    const std::vector<uint8_t> data(image.begin() + position, image.begin() + position + static_cast<int64_t>(n));
    position += static_cast<int64_t>(n);
    uint32_t abort = 0;
    if (Prot()->SetBufObj(NodeId, 0x1F50, 1, data, &abort) != 0) {
      if (abort == 0) {
        Prot()->AbortSDO(NodeId, 0x1F50, 1, kAbortTimedOut);
        errorCode = -3;
      } else {
        errorCode = -2;
      }
      state = -1;
      break;
    }
    Prot()->SetObjTimeout(5000);
    const int r = SendOsCommand(0x50, static_cast<int32_t>(address + block * kBlockSize), static_cast<int32_t>(n),
                                errorCode);
    Prot()->SetObjTimeout(0);
    if (r != 0) {
      state = 4;
      break;
    }
    ++block;
  }
  if (state != 0)
    return state;
  const uint16_t crc = Crc16(image.data(), image.size());
  int32_t deviceCrc = 0;
  if (CheckProgramCrc(crc, static_cast<uint32_t>(image.size()), deviceCrc) == 0)
    return 0;
  LogMessageHandler("Calculated Progr. CRC16 = " + std::to_string(static_cast<int>(crc)));
  LogMessageHandler("Device Progr. CRC16 = " + std::to_string(deviceCrc));
  return 5;
}

int TDownloaderVX5::CheckProgramCrc(uint16_t crc, uint32_t count, int32_t& deviceCrc)
{
  std::vector<uint8_t> frame{0x43, 0x00};
  for (int i = 0; i < 4; ++i)
    frame.push_back(static_cast<uint8_t>(count >> (8 * i)));
  frame.push_back(static_cast<uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  uint32_t abort = 0;
  if (Prot()->SetBufObj(NodeId, 0x1023, 1, frame, &abort) != 0)
    return 1;
  int32_t e = 0;
  const int r = WaitOsCommand(e);
  if (r == 0)
    deviceCrc = crc;
  else
    deviceCrc = (e & 0xFF) != 0 ? static_cast<int32_t>(static_cast<uint32_t>(e) >> 16) : 0;
  return r;
}

int TDownloaderVX5::DownloadEepromImage(int32_t& errorCode)
{
  CHiddenHistory hidden(*this);
  errorCode = 0;
  const auto size = static_cast<int64_t>(EepromImage.size());
  int64_t position = 0;
  uint32_t block = 0;
  while (position < size) {
    ProgressPositionHandler(static_cast<int32_t>(position * 100 / size));
    const size_t n = std::min<size_t>(kBlockSize, EepromImage.size() - static_cast<size_t>(position));
    const auto begin = EepromImage.begin() + position;
    position += static_cast<int64_t>(n);
    // The first block may start on a cell the boot loader refuses: it is
    // sent again from one byte further on, sixteen times at most.
    const size_t maxSkip = block == 0 ? 16 : 1;
    bool commandFailed = false;
    bool written = false;
    for (size_t skip = 0; skip < maxSkip && skip < n; ++skip) {
      const std::vector<uint8_t> data(begin + static_cast<int64_t>(skip), begin + static_cast<int64_t>(n));
      uint32_t abort = 0;
      if (Prot()->SetBufObj(NodeId, 0x1F50, 1, data, &abort) != 0) {
        if (commandFailed)
          return 6;
        if (abort == 0) {
          Prot()->AbortSDO(NodeId, 0x1F50, 1, kAbortTimedOut);
          errorCode = -3;
        } else {
          errorCode = -2;
        }
        return -1;
      }
      Prot()->SetObjTimeout(5000);
      const int r = SendOsCommand(0x44, static_cast<int32_t>(EepromImageAddress + block * kBlockSize + skip),
                                  static_cast<int32_t>(n - skip), errorCode);
      Prot()->SetObjTimeout(0);
      if (r == 0) {
        written = true;
        break;
      }
      commandFailed = true;
    }
    if (!written)
      return 6;
    ++block;
  }
  return 0;
}

void TDownloaderVX5::ReportDownloadError(int result, int errorCode)
{
  const std::string text = GetBootloaderErrorText(errorCode);
  if (result == 5)
    LogMessageHandler("Error CRC16 after Firmware Download");
  else if (result == 4)
    LogMessageHandler("Error programing Program Flash: " + text);
  else
    LogMessageHandler("Error Firmware Download: " + text);
}

// ---- restart ----

int TDownloaderVX5::RestartDrive(int kind, int extraWaitMs)
{
  IProt* prot = Prot();
  bool seen = false;
  uint32_t abort = 0;
  if (kind == 1) {
    seen = prot->ResetObjWaitBootup(NodeId, 0x1023, 1, kRestartCommand, 2, &abort, extraWaitMs) == 0;
  } else if (kind == 0) {
    int r = 0;
    {
      // The restart codes are the drive's secrets.
      CHiddenHistory hidden(*this);
      r = prot->ResetObjWaitBootup(NodeId, 0x2404, 0, Codes.RestartCode1, 2, &abort, extraWaitMs);
      if (r == -3) {
        abort = 0;
        r = prot->ResetObjWaitBootup(NodeId, 0x2404, 0, Codes.RestartCode2, 2, &abort, extraWaitMs);
      }
    }
    if (r == 0)
      seen = true;
    else if (r == -6)
      seen = false;
    else
      return -7;
  } else {
    seen = prot->ResetWaitBootup(NodeId, 0x81, extraWaitMs);
  }
  if (!prot->IsOpen())
    seen = prot->OpenCom() == 0;
  if (!seen) {
    const int type = PortType();
    if (type == 2) {
      for (int attempt = 0; attempt < 4; ++attempt) {
        int32_t rate = prot->GetBaudrate();
        if (prot->Connect(&rate, false) == NodeId) {
          Pause(100);
          return 0;
        }
        Pause(5000);
      }
      return -6;
    }
    if (type == 0) {
      const uint8_t lss[8] = {0x4C, 0, 0, 0, 0, 0, 0, 0};
      for (int i = 0; i < 24; ++i)
        prot->SendTelegram(0x7E5, lss, sizeof lss);
      int32_t rate = prot->GetBaudrate();
      seen = prot->Connect(&rate, false) == NodeId;
    }
  }
  if (!seen)
    return -6;
  Pause(100);
  return 0;
}

// ---- boot loader identity and update ----

bool TDownloaderVX5::CheckBootloaderIdentity(bool checkInterface)
{
  IProt* prot = Prot();
  std::string commandSet;
  uint32_t abort = 0;
  if (checkInterface && prot->GetStrObj(NodeId, 0x2405, 0, commandSet, &abort) == 0) {
    BootloaderInterfaces.clear();
    const bool usb = commandSet.find("USB") != std::string::npos;
    const bool usart = commandSet.find("USART") != std::string::npos;
    const bool can = commandSet.find("CAN") != std::string::npos;
    if (usb)
      BootloaderInterfaces.emplace_back("USB");
    if (usart)
      BootloaderInterfaces.emplace_back("RS232");
    if (can)
      BootloaderInterfaces.emplace_back("CAN");
    const char* needed = nullptr;
    bool present = false;
    switch (PortType()) {
      case 0: needed = "CAN"; present = can; break;
      case 1: needed = "USART"; present = usart; break;
      case 2: needed = "USB"; present = usb; break;
      default:
        LogMessageHandler("Error: Invalid CommandSet");
        return false;
    }
    if (!present) {
      LogMessageHandler("Bootloader = " + commandSet + " (not \"" + needed + "\"!)");
      return false;
    }
  }
  uint32_t value = 0;
  abort = 0;
  prot->GetObj(NodeId, 0x2404, 0, &value, &abort);
  if (abort == kAbortWriteOnly)
    return true;
  if (abort == kAbortNoObject)
    return false;
  LogMessageHandler("Error: Accessing TVID object");
  return false;
}

bool TDownloaderVX5::MatchesHardware(const std::string& list)
{
  const std::string& h = HardwareVersion;
  const std::string key = h.size() < 8 ? h : Prefix7(h);
  for (const auto& entry : SplitComma(list))
    if (entry == key)
      return true;
  return false;
}

bool TDownloaderVX5::BootloaderImageFitsHardware() { return MatchesHardware(BootloaderImage.CompatibleHardware); }

int TDownloaderVX5::GetImageLayout()
{
  if (FirmwareImage.ImageAddress == kSmallLayoutAddress)
    return 1;
  if (FirmwareImage.ImageAddress == kLargeLayoutAddress)
    return 0;
  return -1;
}

bool TDownloaderVX5::LoadBootInjector(uint32_t status, SFirmwareImage& injector)
{
  namespace fs = std::filesystem;
  std::string folder = BootloaderFolder;
  const std::string pattern = "605." + BootloaderImage.FirmwarePrefix + "*.bin";
  const uint32_t wanted = (status & 0x4) != 0 ? kLargeLayoutAddress : kSmallLayoutAddress;
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder.empty() ? "." : folder), ec);
  if (ec)
    return false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec)
      return false;
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.' || !it->is_regular_file(ec) || it->is_symlink(ec))
      continue;
    if (!MatchWildcard(pattern.c_str(), name.c_str()))
      continue;
    // As bounded as a picked firmware file: a huge file of that name is no boot injector.
    std::string text;
    std::string error;
    if (!platform::ReadPlainFile(it->path().string(), kMaxImageFileBytes, text, error))
      continue;
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    if (ReadFirmwareImage(bytes, injector) == 0 && MatchesHardware(injector.CompatibleHardware) &&
        injector.ImageAddress == wanted)
      return true;
  }
  injector = {};
  return false;
}

int TDownloaderVX5::UpdateBootloader(int32_t& errorCode)
{
  uint32_t status = 0;
  uint32_t abort = 0;
  if (Prot()->GetObj(NodeId, 0x2001, 0, &status, &abort) != 0)
    status = 0;
  if ((status & 0x4) == 0 && BootloaderImage.ProgramImage.size() > kSmallBootloaderLimit)
    return 1;
  SFirmwareImage injector;
  if (!LoadBootInjector(status, injector)) {
    errorCode = -4;
    return -1;
  }
  if (DownloadImage(injector.ProgramImage, injector.ImageAddress, errorCode) != 0)
    return -1;
  if (RestartDrive(1, 0) != 0) {
    errorCode = -5;
    return -1;
  }
  int r = 0;
  {
    CHiddenHistory hidden(*this);
    abort = 0;
    r = Prot()->SetObj(NodeId, 0x2001, 0, Codes.WriteGuardCode, 4, &abort);
  }
  if (r != 0) {
    errorCode = -5;
    return -1;
  }
  return DownloadImage(BootloaderImage.ProgramImage, BootloaderImage.ImageAddress, errorCode);
}

int TDownloaderVX5::GetConfigurationNumber(const std::string& iniFile)
{
  if (FirmwareImage.FormatVersion < 20)
    return 0;
  uint32_t value = 0;
  uint32_t abort = 0;
  if (Prot()->GetObj(NodeId, 0x2408, 0, &value, &abort) == 0 && value != 0)
    return static_cast<int>(value);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(iniFile, ec))
    return 0;
  std::string name;
  ReadDeviceName(name);
  try {
    const platform::CIniFile ini(iniFile);
    for (const auto& key : ini.ReadSection(kDeviceNamesSection))
      if (MatchWildcard(key.c_str(), name.c_str()))
        return ini.ReadInteger(kDeviceNamesSection, key, 0);
  } catch (const platform::EIniFileError&) {
    return 0;
  }
  return 0;
}

// ---- programming ----

bool TDownloaderVX5::ResetMotorName()
{
  uint32_t value = 0;
  uint32_t abort = 0;
  if (Prot()->GetObj(NodeId, 0x2328, 1, &value, &abort) != 0)
    return false;
  if (value == 1)
    return true;
  abort = 0;
  return Prot()->SetStrObj(NodeId, 0x6403, 0, "-", &abort) == 0;
}

int TDownloaderVX5::ProgramDevice(uint8_t mode, uint8_t flag)
{
  int32_t errorCode = 0;
  if (mode == 0) {
    Caption(12032);
    LogMessageHandler("Update Bootloader");
    const int r = UpdateBootloader(errorCode);
    if (r != 0) {
      ReportDownloadError(r, errorCode);
      return -1;
    }
    Caption(0);
    LogMessageHandler("Restart Drive");
    if (RestartDrive(1, 0) != 0) {
      LogMessageHandler("Warning 'Bootup failed'");
      return -6;
    }
    std::string version;
    if (ReadSoftwareVersion(version))
      LogMessageHandler("New Bootloader = " + version);
    return 0;
  }

  const auto layoutFits = [&] {
    uint32_t status = 0;
    uint32_t abort = 0;
    if (Prot()->GetObj(NodeId, 0x2001, 0, &status, &abort) != 0)
      status = 0;
    const bool large = (status & 0x4) != 0;
    return !((FirmwareImage.ImageAddress == kSmallLayoutAddress && large) ||
             (FirmwareImage.ImageAddress == kLargeLayoutAddress && !large));
  };
  // Three attempts, a second apart; the opening log line before each.
  const auto withRetries = [&](const std::string& line, const std::function<int()>& attempt) {
    for (int i = 0; i < kAttempts; ++i) {
      if (i > 0)
        Pause(1000);
      LogMessageHandler(line);
      if (attempt() == 0)
        return true;
    }
    return false;
  };

  bool written = false;
  bool dataPart = false;
  if (mode == 5 && !FirmwareImage.EepromData.empty()) {
    if (!layoutFits()) {
      RestartDrive(1, 0);
      return -16;
    }
    Caption(12033);
    const bool ok = withRetries("Update Data EEPROM", [&] {
      const int r = DownloadImage(FirmwareImage.EepromData, FirmwareImage.ImageAddress, errorCode);
      if (r != 0)
        ReportDownloadError(r, errorCode);
      return r;
    });
    if (!ok)
      return -1;
    Caption(0);
    LogMessageHandler("Restart Drive");
    if (RestartDrive(1, 5000) != 0) {
      if (PortType() != 1) {
        LogMessageHandler("Error 'Bootup failed'");
        return -6;
      }
      int32_t rate = Prot()->GetBaudrate();
      if (Prot()->Connect(&rate, true) <= 0) {
        LogMessageHandler("Error 'Connection failed'");
        return -3;
      }
      LogMessageHandler("Baudrate changed to " + std::to_string(rate) + " Baud");
    }
    written = true;
    dataPart = true;
  }

  if (mode != 3 && !FirmwareImage.ProgramImage.empty()) {
    if (!layoutFits()) {
      RestartDrive(1, 0);
      return -16;
    }
    Caption(12034);
    const std::string line =
        "Update Program Flash (" + std::to_string(FirmwareImage.ProgramImage.size() / 1024) + " kByte)";
    const bool ok = withRetries(line, [&] {
      const int r = DownloadImage(FirmwareImage.ProgramImage, FirmwareImage.ImageAddress, errorCode);
      if (r != 0)
        ReportDownloadError(r, errorCode);
      return r;
    });
    if (!ok)
      return -1;
    Caption(0);
    written = true;
  }

  // The HEX data-EEPROM image rides only where the .bin brought no data part.
  if ((mode == 3 || (mode == 5 && !dataPart)) && !EepromImage.empty()) {
    uint32_t size = 0;
    uint32_t abort = 0;
    if (Prot()->GetObj(NodeId, 0x2000, 0, &size, &abort) == 0) {
      LogMessageHandler("EEPROM Size = " + std::to_string(size >> 10) + " kByte");
      if (static_cast<uint32_t>(size - EepromImageAddress) < EepromImage.size()) {
        LogMessageHandler("Error: Size of data file too long! (" + std::to_string(EepromImage.size()) + " Byte)");
        RestartWithoutWaiting();
        return 1;
      }
    }
    Caption(12033);
    const std::string line = "Update Data EEPROM (" + std::to_string(EepromImage.size() / 1024) + " kByte)";
    const bool ok = withRetries(line, [&] {
      const int r = DownloadEepromImage(errorCode);
      if (r == 6)
        LogMessageHandler("Error programing Data EEPROM: " + GetBootloaderErrorText(errorCode));
      else if (r != 0)
        LogMessageHandler("Error Firmware Data Download: " + GetBootloaderErrorText(errorCode));
      return r;
    });
    if (!ok)
      return -1;
    Caption(0);
    written = true;
  }

  if (!written) {
    LogMessageHandler("No Download proceeded!");
    RestartWithoutWaiting();
    return 1;
  }
  if (flag == 0)
    return 0;
  LogMessageHandler("Restart Drive");
  if (RestartDrive(1, 0) != 0)
    LogMessageHandler("Warning 'Bootup failed'");
  if (InBootloader()) {
    LogMessageHandler("Warning 'Application not running'");
    return 1;
  }
  std::string version;
  if (!ReadSoftwareVersion(version)) {
    LogMessageHandler("Error reading Firmware Version");
    return 1;
  }
  LogMessageHandler("New Firmware = " + version);
  if (!CheckBootloaderIdentity(false)) {
    LogMessageHandler("Error 'New Firmware is not compatible to Bootloader!'");
    for (int i = 0; i < 3; ++i)
      if (RestartDrive(2, 0) == 0)
        break;
    return -5;
  }
  if (dataPart && !ResetMotorName())
    LogMessageHandler("Warning 'Reset motorname failed'");
  Prot()->SetObjTimeout(5000);
  uint32_t abort = 0;
  const int r = Prot()->SetObj(NodeId, 0x1010, 1, 0x65766173, 4, &abort);
  Prot()->SetObjTimeout(0);
  if (r != 0) {
    LogMessageHandler("Error 'SAVE failed'");
    return 1;
  }
  LogMessageHandler("SAVE Command Executed");
  return 0;
}

// ---- upload ----

int TDownloaderVX5::UploadFirmware(int kind, int32_t startAddress, int32_t length, std::vector<std::string>& target)
{
  uint16_t command = 0;
  if (kind == 3) {
    ProgressCaptionHandler("Uploading EEPROM Data");
    command = 0x64;
  } else if (kind == 1) {
    ProgressCaptionHandler("Uploading Program Flash");
    command = 0x70;
  } else {
    return -1;
  }
  UploadAddress = startAddress;
  const int32_t remainder = length > 0 ? length % 1024 : 0;
  const int32_t blocks = length > 0 ? length / 1024 + (remainder > 0 ? 1 : 0) : 0;
  std::vector<uint8_t> data;
  int state = 0;
  int32_t errorCode = 0;
  std::string blockFault;
  {
    CHiddenHistory hidden(*this);
    if (blocks <= 0) {
      state = 1;
    } else {
      for (int32_t k = 0; k < blocks; ++k) {
        ProgressPositionHandler(k * 100 / blocks);
        const int32_t size = (k == blocks - 1 && remainder > 0) ? remainder : 1024;
        if (SendOsCommand(command, startAddress + k * 1024, size, errorCode) != 0) {
          state = 7;
          break;
        }
        std::vector<uint8_t> block;
        uint32_t abort = 0;
        if (Prot()->GetBufObj(NodeId, 0x1F50, 1, block, &abort) != 0) {
          state = 7;
          break;
        }
        // A block of another length than asked for would shift every later byte to a wrong address.
        if (block.size() != static_cast<size_t>(size)) {
          state = 8;
          blockFault = "block " + std::to_string(k + 1) + " has " + std::to_string(block.size()) + " bytes instead of " +
                       std::to_string(size);
          break;
        }
        data.insert(data.end(), block.begin(), block.end());
      }
    }
  }
  ProgressCaptionHandler("");
  RestartWithoutWaiting();
  ProgressPositionHandler(100);
  if (state != 0) {
    const std::string text = state == 8 ? blockFault : GetBootloaderErrorText(errorCode);
    LogMessageHandler(state == 1 ? "Error upload firmware: " + text : "Error reading firmware: " + text);
    return state == 1 ? -15 : -14;
  }
  WriteUploadAsHex(data, target);
  LogMessageHandler("Upload successful finished!");
  return 0;
}

void TDownloaderVX5::WriteUploadAsHex(const std::vector<uint8_t>& data, std::vector<std::string>& target)
{
  CHexImage image;
  for (size_t i = 0; i < data.size(); ++i)
    image.Bytes[static_cast<uint32_t>(UploadAddress) + static_cast<uint32_t>(i)] = data[i];
  std::ostringstream out;
  WriteHexImage(out, image);
  target.clear();
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);)
    target.push_back(line);
}

}  // namespace firmware
