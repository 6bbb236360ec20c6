#pragma once
// The update workflow of one drive as the update dialog drives it, and its
// family-independent base: folders, the hand-picked file rules, the drive's
// object dictionary with its device description, the engine's handlers,
// engine results mapped to workflow status codes and their texts.
//
// Threads: the constructor runs on the user interface thread, the checks on a
// background step of the dialog, Execute, RestoreFactoryData and what follows
// them (RestoreFactoryMarker, GetEsiFileName) on the dialog's download task.
// The members carry no lock: the dialog never runs two operations at the same
// time, and each starts after the one before has ended.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

class IDevice;
class CObjDictn;

namespace firmware {

class TDownloaderBasis;

// The message boxes the workflow shows; the dialog runs them on the user
// interface thread and answers true for Yes, Ignore or OK.
enum class eMessageKind {
  Error,         // OK
  Warning,       // OK
  Information,   // OK
  ConfirmYesNo,  // Yes, No
  CancelIgnore,  // Cancel, Ignore
};
using MessageFn = std::function<bool(eMessageKind kind, const std::string& text)>;

// What became of the value the drive held before the update (its program memory's key).
enum class eMarkerRestore {
  Restored,   // stored again, or there was none to keep
  NotTaken,   // the drive refused the value; the settings are stored
  NotStored,  // the drive refused the store: not restarted, it keeps the settings in its working values only
  NeitherTaken,  // NotStored, and the value refused too
  DriveAway,  // the drive gave no sign of life after its restart
};

enum eXdcMode : int32_t {
  xdcConfiguration = 0,
  xdcFactoryWrite = 1,
  xdcFactoryRestore = 2,
};

class IDownloadStarter {
 public:
  virtual ~IDownloadStarter() = default;
  virtual void SetCallbacks(std::function<void(const std::string&)> progressCaption,
                            std::function<void(int)> progressPosition,
                            std::function<void(const std::string&)> logMessage) = 0;
  virtual void SetOptions(int dataOption, int factoryDataOption) = 0;
  virtual bool IsSettingsTransferPending() = 0;
  virtual bool HasDeviceConfiguration() = 0;
  virtual std::string GetFileFilter() = 0;
  virtual bool CheckFile(const std::string& path, std::string& message) = 0;
  virtual TDownloaderBasis* GetDownloader() = 0;
  virtual bool CheckForUpdate(int& code, std::string& deviceFirmware, std::string& updateVersion) = 0;
  virtual bool CheckLoadedFile(const std::string& path, std::string& deviceFirmware, std::string& fileVersion,
                               bool& downgrade) = 0;
  virtual int Execute() = 0;
  virtual int UploadToStream(int kind, int address, int length, std::ostream& stream) = 0;
  virtual bool RestoreFactoryData() = 0;
  virtual bool GetEsiFileName(std::string& name) = 0;
  virtual bool HasFactoryDataFile() = 0;
  virtual bool TransmitFactoryXDC(const std::string& file, eXdcMode mode) = 0;
  // Writes back the value the drive held before the update, stores the drive's values (the
  // settings written back with them), then restarts the drive and waits for its boot-up
  // (seconds): the download task's thread, never the window's. A refused store restarts nothing.
  virtual eMarkerRestore RestoreFactoryMarker() = 0;
};

// What the base reads of its surroundings; the defaults come from the
// settings layer, tests give their own.
struct SStarterEnvironment {
  std::string FirmwareFolder;  // machine data "Firmware/", with trailing separator
  std::string DcfFolder;
  std::string UserEdsFolder;
  bool MakerMode = false;  // from the machine hive only
  int AllowHexDownloadValue = 0;
  // The environment of the installation: settings folders, maker mode and
  // "Downloader"/"AllowHexDownload".
  static SStarterEnvironment FromSettings();
};

// The text of a workflow status code; `interfaces` fills status 5, the
// configuration file name statuses 13 and 17.
// Text 12046 with the interfaces over which the drive takes an update; a text of its own when
// the drive names none.
std::string UnsupportedInterfaceText(const std::string& interfaces);
std::string GetDownloadErrorText(int status, bool withHint, const std::string& interfaces,
                                 const std::string& configurationFileName);

// The workflow status code of a download-engine result.
int MapDownloadResult(int engineResult);

// A text that came from a drive or a package, made safe to be part of a file
// or folder name: no separators, no "..", no control or reserved characters.
std::string SanitizeFileNamePart(const std::string& text);

class TDownloadStarter : public IDownloadStarter {
 public:
  TDownloadStarter(IDevice* device, const SStarterEnvironment& environment);
  ~TDownloadStarter() override;

  void SetCallbacks(std::function<void(const std::string&)> progressCaption, std::function<void(int)> progressPosition,
                    std::function<void(const std::string&)> logMessage) override;
  void SetOptions(int dataOption, int factoryDataOption) override;
  bool IsSettingsTransferPending() override { return SettingsTransferPending; }
  bool HasDeviceConfiguration() override { return DeviceConfigurationKnown; }
  std::string GetFileFilter() override;
  bool CheckFile(const std::string& path, std::string& message) override;

  bool LoadDeviceDescription();
  // text, followed by the values the drive refused in the last transfer of a configuration file
  // (none: text as it is).
  std::string WithRefusedValues(const std::string& text) const;
  int MapDownloadResult(int engineResult) { return firmware::MapDownloadResult(engineResult); }
  // Shows the status's message through ErrorMessageHandler and returns when it is closed.
  void ShowDownloadError(int status, bool withHint);

  // Shows one message box and returns its answer when it is closed; the
  // dialog sets it and runs the box on the user interface thread. Unset, every
  // question is answered No.
  MessageFn MessageHandler;

  bool Message(eMessageKind kind, const std::string& text) { return MessageHandler && MessageHandler(kind, text); }
  bool AllowsHexDownload() const { return AllowHexDownload; }
  const std::string& GetXdcFile() const { return XdcFile; }
  CObjDictn* GetObjDictn() const { return ObjDictn.get(); }

 protected:
  // Looks for the drive again (it restarted): on the main thread, since the drive object tells
  // the project pane and the windows that watch it. The workflow's thread waits meanwhile.
  void ReconnectDevice();

  bool AllowHexDownload = false;
  IDevice* Device;  // not owned
  std::unique_ptr<CObjDictn> ObjDictn;
  std::string FirmwareFolder;
  std::string DcfFolder;
  std::string UserEdsFolder;
  std::string BlFolder;
  std::string BlInjectorFolder;
  int32_t NodeNumber = 0;
  bool MakerMode = false;
  bool SettingsTransferPending = false;
  bool DeviceConfigurationKnown = false;
  int32_t DataOption = -1;
  int32_t FactoryDataOption = -1;
  std::string ConfigurationFileName;
  std::string XdcFile;
  // The objects (one a line, each after a line break) whose values the drive refused in the last
  // transfer of a configuration file; empty when it took them all.
  std::string RefusedValues;
};

// A list of the objects whose values a drive refused ("%s": the objects, one a line), and the
// line that ends a long one.
inline constexpr int kTextRefusedValues = 16600;
inline constexpr int kTextMoreRefusedValues = 16601;

}  // namespace firmware
