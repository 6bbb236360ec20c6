#pragma once
// The download engine of the VX5 family: identity checks, the way into the
// boot loader, the boot loader's command channel (0x1023) and data object
// (0x1F50.1), restarts with re-detection, the boot-loader update and the
// memory upload. It reaches the drive only through SDO accesses of the port's
// protocol object and never shows a window.
//
// Threads: every operation runs on and blocks its caller's thread (the
// workflow's worker); the handlers are called there. Nothing is locked.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "AccessCodes.h"
#include "Downloaderbasis.h"
#include "FirmwareImage.h"

class IProt;

namespace firmware {

// Section of the configuration-number INI file.
inline constexpr const char* kDeviceNamesSection = "DeviceNames";

// Application start addresses of the two boot-loader layouts.
inline constexpr uint32_t kLargeLayoutAddress = 0x0800C100;
inline constexpr uint32_t kSmallLayoutAddress = 0x08008100;

// The text of a boot-loader error code (1..9 from the drive, negative ones
// from this side); empty for a code outside the table.
std::string GetBootloaderErrorText(int code);

// The 8-byte OS command frame, cut to 2 bytes when p1 is negative and to 6
// when p2 is negative.
std::vector<uint8_t> MakeOsCommandFrame(uint16_t command, int32_t p1, int32_t p2);

class TDownloaderVX5 : public TDownloaderBasis {
 public:
  TDownloaderVX5(IPort* port, int32_t nodeId, const SAccessCodes& codes = {});

  bool HasBootloaderImage() override;
  int LoadFirmwareImage(std::span<const uint8_t> stream) override;
  int ReadDeviceFirmware(std::string& text) override;
  bool ComparePackageFirmware(std::string& version, bool& newer, bool& differs) override;
  int CheckUpdateNeeded(bool& older, bool& needed) override;
  bool IsBootloaderCurrent() override;
  int EnterBootloaderMode() override;
  int ProgramDevice(uint8_t mode, uint8_t flag) override;
  int UploadFirmware(int kind, int32_t startAddress, int32_t length, std::vector<std::string>& target) override;
  int LoadFirmwareHexFile(std::span<const uint8_t> stream) override;
  int LoadBootloaderImage(std::span<const uint8_t> stream) override;
  int GetConfigurationNumber(const std::string& iniFile) override;
  bool BootloaderImageFitsHardware() override;
  int GetImageLayout() override;
  int RestartDrive(int kind, int extraWaitMs) override;

  // 0 fits, 3 an update is needed, negative codes for failures.
  int CheckDevice(bool& older);
  // 0 when FirmwareImage fits the drive's last identity, 1 when not.
  int CheckPackage(int& comparison, bool& differs);
  bool CheckBootloaderIdentity(bool checkInterface);
  int UpdateBootloader(int32_t& errorCode);
  bool LoadBootInjector(uint32_t status, SFirmwareImage& injector);
  bool MatchesHardware(const std::string& list);
  bool ReadDeviceName(std::string& text);
  bool ReadHardwareVersion(std::string& text);
  bool ReadSoftwareVersion(std::string& text);
  bool ResetMotorName();

  // The boot loader's command channel.
  int SendOsCommand(uint16_t command, int32_t p1, int32_t p2, int32_t& errorCode);
  int WaitOsCommand(int32_t& errorCode);
  int DownloadImage(const std::vector<uint8_t>& image, uint32_t address, int32_t& errorCode);
  int CheckProgramCrc(uint16_t crc, uint32_t count, int32_t& deviceCrc);
  int DownloadEepromImage(int32_t& errorCode);
  void ReportDownloadError(int result, int errorCode);
  void WriteUploadAsHex(const std::vector<uint8_t>& data, std::vector<std::string>& target);

  const SFirmwareImage& GetFirmwareImage() const { return FirmwareImage; }
  const SFirmwareImage& GetBootloaderImage() const { return BootloaderImage; }
  // Drops the boot-loader image, so a check for another drive or package
  // never writes one that an earlier check loaded.
  void ResetBootloaderImage() { BootloaderImage = {}; }
  const std::string& GetDeviceName() const { return DeviceName; }
  const std::string& GetHardwareVersion() const { return HardwareVersion; }

 protected:
  IProt* Prot();
  // Text object (sub 0) of the drive; false when it does not read.
  bool ReadText(uint16_t index, std::string& text);
  // The port type of the drive's port (0 CAN, 1 COM, 2 USB, 3 NET, 4 V-USB).
  int PortType();
  // Node number answering on the port's current rate, or below 1.
  int ConnectCheck();
  bool InBootloader();
  void RestartWithoutWaiting();
  void Caption(int stringId);
  void HideHistory();
  void ShowHistory();

 public:
  // Scoped and nesting: the port's history stays hidden until the outermost
  // ends, so an access code written inside a download never shows.
  class CHiddenHistory {
   public:
    explicit CHiddenHistory(TDownloaderVX5& engine) : Engine(engine) { Engine.HideHistory(); }
    ~CHiddenHistory() { Engine.ShowHistory(); }
    CHiddenHistory(const CHiddenHistory&) = delete;
    CHiddenHistory& operator=(const CHiddenHistory&) = delete;

   private:
    TDownloaderVX5& Engine;
  };
  const SAccessCodes& GetAccessCodes() const { return Codes; }

 protected:
  std::string DeviceName;
  std::string DeviceFirmwarePrefix;
  std::string DeviceFirmwareVersion;
  std::string HardwareVersion;
  int32_t FirmwareRevision = 0;
  int32_t FirmwareSubRevision = 0;
  int32_t UploadAddress = 0;
  uint32_t EepromImageAddress = 0;
  SFirmwareImage FirmwareImage;
  SFirmwareImage BootloaderImage;
  SAccessCodes Codes;  // never logged
  int HiddenDepth = 0;
  // Waits; tests replace it to let no real time pass.
  std::function<void(int ms)> Pause;
};

}  // namespace firmware
