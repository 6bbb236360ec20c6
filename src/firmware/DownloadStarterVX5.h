#pragma once
// The update workflow of a VX5 drive: finds or checks the firmware for the
// drive, chooses how the update runs, runs it through its download engine,
// and saves and restores the drive's factory configuration around it.
//
// Threads: the checks on the user interface thread; Execute and
// RestoreFactoryData on the dialog's download task. Message boxes go through
// MessageHandler, which the dialog runs on its thread while this one waits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AccessCodes.h"
#include "DownloaderVX5.h"
#include "Downloadstarter.h"

namespace firmware {

class CPackageArchive;

// Texts of a package whose files cannot be taken ("%s": the entry, the reason).
inline constexpr int kTextPackageHasFactoryFile = 14000;
inline constexpr int kTextReplaceUserFile = 15310;
inline constexpr int kTextPackageNotExtracted = 14001;
inline constexpr int kTextPackageWithoutImage = 15404;
// A file that is no package, or one refused as a whole (links, names, sizes).
inline constexpr int kTextPackageUnreadable = 12048;

enum eUpdateMode : int32_t {
  umPlain = 0,
  umFactoryData = 1,
  umPackageConfig = 2,
  umBootloader = 3,
  umBootloaderConfig = 4,
};

class TDownloadStarterVX5 : public TDownloadStarter {
 public:
  TDownloadStarterVX5(IDevice* device, const SStarterEnvironment& environment, const SAccessCodes& codes);
  ~TDownloadStarterVX5() override;

  TDownloaderBasis* GetDownloader() override { return Downloader.get(); }
  bool CheckForUpdate(int& state, std::string& deviceFirmware, std::string& updateVersion) override;
  bool CheckLoadedFile(const std::string& path, std::string& deviceFirmware, std::string& fileVersion,
                       bool& downgrade) override;
  int Execute() override;
  int UploadToStream(int kind, int address, int length, std::ostream& stream) override;
  bool RestoreFactoryData() override;
  bool GetEsiFileName(std::string& name) override;
  bool HasFactoryDataFile() override;
  bool TransmitFactoryXDC(const std::string& file, eXdcMode mode) override;
  eMarkerRestore RestoreFactoryMarker() override;

  int BlModeDownload(bool withPackageConfiguration);
  void ReadFactoryMarker();
  int SaveFactoryData();
  bool StoreDefaultSettings(const std::string& file, const std::string& templateFile);
  int TransmitFactoryFile();
  int PrepareDeviceConfiguration(bool& factorySaved);
  int TransmitPackageConfiguration(bool factorySaved);
  bool SelectBootloaderImage(const std::string& versionText);
  bool LookUpConfigurationNumber();
  std::string FormatConfigurationName() const;
  // Checks that the package's configuration files and device descriptions can be written into
  // the user's description folder and sorts the configuration files; nothing is written yet.
  // Empty when they can, else the reason in words why the package's files cannot be taken
  // (nothing is written over a saved factory configuration).
  std::string PlanPackageFiles(const std::vector<std::string>& entries);
  // Writes the planned files, once every question about the package has been answered; empty
  // when done, else the reason in words (the folder is left as it was).
  std::string InstallPackageFiles(const CPackageArchive& archive);

  eUpdateMode GetMode() const { return Mode; }
  const std::string& GetFactoryFile() const { return FactoryFile; }
  const std::string& GetDeviceConfigFile() const { return DeviceConfigFile; }
  const std::vector<std::string>& GetPackageConfigFiles() const { return PackageConfigFiles; }
  TDownloaderVX5& Engine() { return *Downloader; }

 protected:
  IProt* Prot();
  void ResetCheck();
  // Reads whether the drive has the OS-command object, its version text and
  // its factory file name.
  void ReadIdentity();
  void DownloadStep(int& status);
  void ClosingCaption();
  // Opens or closes the drive's factory access; false when the drive did not take it.
  bool FactoryAccess(bool open);
  // Writes every value of the loaded file that is still pending; the objects the drive refused.
  std::vector<std::string> DownloadPendingValues();

  eUpdateMode Mode = umPlain;
  std::string DeviceConfigFile;
  std::string FactoryFile;
  bool FactoryRestored = false;  // this Execute wrote the factory file back into the drive
  int32_t ConfigurationNumber = 0;
  std::vector<std::string> PackageConfigFiles;
  std::vector<std::string> PackageFiles;  // the package's files PlanPackageFiles let through
  uint32_t FactoryMarker = 0;
  std::unique_ptr<TDownloaderVX5> Downloader;
  bool HasOsCommand = false;
  std::string VersionText;
};

}  // namespace firmware
