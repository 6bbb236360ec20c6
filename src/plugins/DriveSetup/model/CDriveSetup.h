#pragma once
// The drive configuration file of one drive and the transfers behind the overview's plug-in
// operations: "DriveConfiguration.xdc" of the drive folder written from the drive and applied
// to it, values taken over from another drive or a file, the factory settings with a reset and
// the wait for the drive's boot-up, and the datasheet address of a product. Main thread; the
// slow parts (whole-dictionary transfers, the boot-up wait) run through the runner, which the
// window gives a worker thread and a progress box.

#include <functional>
#include <string>
#include <vector>

class CObjDictn;
class IDevice;
class IObjDictn;
class IVX;
class TDriveSystemsDB;

enum eRestoreResult : int
{
  eRestoreDone = 0,
  eRestoreRefused = 1,    // the drive refused the restore command
  eRestoreNoBootup = 2,   // the drive did not come back after the reset
  eRestoreNotSaved = 3,   // restored and back, but the configuration file was not written
  eRestoreNotReset = 4,   // the reset did not reach the drive, which still runs its old values
};

class CDriveSetup
{
public:
  // Runs the work and returns when it has ended; its exception reaches the caller.
  using TRunner = std::function<void(const std::function<void()>& work)>;

  static constexpr const char* kConfigurationFile = "DriveConfiguration.xdc";

  // device is borrowed and outlives the object.
  explicit CDriveSetup(IVX* device);

  // Without one the work runs in place.
  void SetRunner(TRunner runner) { m_runner = std::move(runner); }

  // The drive folder's configuration file; empty when the drive has no folder.
  std::string GetConfigurationFile() const;

  // Reads the drive's objects while it is online (the values held otherwise) and writes the file
  // beside the old one, then renames it over it.
  bool SaveConfigurationFile();
  // The file's, another drive's or a file's values written to the drive (see DownloadStaged).
  bool ApplyConfigurationFile();
  bool ImportValues(IObjDictn* source);
  bool ImportConfiguration(const std::string& configFile);
  eRestoreResult RestoreFactorySettings();
  // The first documentation address of the product that is a web address.
  std::string GetDatasheetLink(TDriveSystemsDB* database, const std::string& name) const;

  // What the last failed operation has to say; names the objects the drive did not take.
  const std::string& GetError() const { return m_error; }

  // http or https with a host, nothing that a shell or a browser would read otherwise.
  static bool IsWebAddress(const std::string& address);
  // Characters that may not stand in an address (blanks in document file names, for one) as %XX.
  static std::string EncodeAddress(const std::string& address);

private:
  struct SStaged
  {
    int Index;
    int SubIndex;
    int64_t Value;
    std::string Text;
  };
  // Makes the values pending in the drive's dictionary and writes them; the objects that did not
  // reach the drive go into the error text. Only with the power stage off, and never the drive's
  // command objects (IsDriveCommandObject): nothing of a configuration moves the motor.
  bool DownloadStaged(const std::vector<SStaged>& values);
  // Empty when the statusword shows the power stage off; else why nothing may be written.
  std::string CheckPowerStageOff();
  void Run(const std::function<void()>& work);
  IObjDictn* Dictn() const;
  CObjDictn* LockableDictn() const;

  IVX* m_device;  // not owned
  TRunner m_runner;
  std::string m_error;
};
