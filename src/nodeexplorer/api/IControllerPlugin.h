#pragma once
// The controller page as the host sees it: what the controller plug-in's ksCreate2 returns.
// Controller plug-ins are built against this slot order: append nothing in between,
// reorder nothing.

#include <cstdint>
#include <string>

#include "SDeviceStrings.h"

class IObjDictn;
class QMenu;

class __attribute__((visibility("default"))) IControllerPlugin
{
public:
  virtual ~IControllerPlugin() = default;

  virtual QMenu* GetDeviceControlMenu() = 0;
  virtual QMenu* GetProgSeqMenu() = 0;
  virtual QMenu* GetErrorMenu() = 0;
  // The page's drive became / stopped being the active drive.
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  // Saves the drive's project data (configuration and settings).
  virtual void Save() = 0;
  // Writes "DriveConfiguration.xdc" of the drive folder from the drive.
  virtual bool SaveDriveConfiguration() = 0;
  // Applies the project's configuration file of the drive to the drive.
  virtual bool ApplyDriveConfiguration() = 0;
  // The datasheet link of a product; empty when none is known.
  virtual std::string GetDocumentLink(const std::string& productName) = 0;
  // Reads "DriveSettings.xml" of the folder into the drive.
  virtual bool ImportDriveSettings(const std::string& driveFolder) = 0;
  // Takes the drive's current folder from the device.
  virtual void UpdateDeviceFolder() = 0;
  virtual bool ChangeNodeNumber(int32_t node) = 0;
  // folder: the drive folder + "ProgSeq"; true when it holds a program file other than a
  // compiled image (".out" in any case): what is worth exporting before the drive goes.
  virtual bool GetProgramFolder(std::string& folder) = 0;
  // Takes the values of another drive's dictionary over into this drive's configuration and
  // downloads them to the drive; false on failure.
  virtual bool TakeOverSettings(IObjDictn* source) = 0;
  // The same for the values of a configuration file (".xdc"); false when the file does not
  // exist or the transfer fails.
  virtual bool ImportSettingsFile(const std::string& configFile) = 0;
  // Switches the drive to the bit rate (bit/s); true when the drive took it. A page that
  // cannot change rates refuses.
  virtual bool ChangeBaudrate(uint32_t /*bitRate*/, bool /*save*/) { return false; }
  // The texts the drive keeps for its user; a page whose drive keeps none writes nothing
  // (false) and reads empty texts. Dictionary errors reach the caller.
  virtual bool WriteDeviceStrings(const SDeviceStrings& /*strings*/) { return false; }
  virtual SDeviceStrings ReadDeviceStrings() { return {}; }
};
