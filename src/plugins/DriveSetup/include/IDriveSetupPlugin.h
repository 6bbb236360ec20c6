#pragma once
// The configuration overview of a drive as the controller page sees it: what DriveSetup's
// ksCreateCfgOverview returns, a dockable window that the page hands to the main window. Slot
// order is part of the contract with the controller plug-ins: append nothing in between,
// reorder nothing.

#include <string>

#include "TFormDockable.h"

class CCfgDrive;
class CCfgLimits;
class CCfgOperation;
class CCfgOptional;
class CCfgSystem;
class CCfgTuning;
class IGUI;
class IObjDictn;

class __attribute__((visibility("default"))) IDriveSetupPlugin : public TFormDockable
{
public:
  using TFormDockable::TFormDockable;

  // Reads the drive's objects and writes "DriveConfiguration.xdc" of the drive folder; an
  // error box (1553) when that fails.
  virtual bool SaveConfigurationFile() = 0;
  // Writes the values of the drive folder's "DriveConfiguration.xdc" to the drive.
  virtual bool ApplyConfigurationFile() = 0;
  // Takes the values of another drive's dictionary over and writes them to the drive.
  virtual bool ImportValues(IObjDictn* source) = 0;
  // The same for the values of a configuration file (".xdc").
  virtual bool ImportConfiguration(const std::string& configFile) = 0;
  // Factory settings of the application parameters, a reset of the node and everything read
  // again; false (with a message) when the drive refused or did not come back.
  virtual bool RestoreFactorySettings() = 0;
  // The datasheet address of a product; only http and https addresses, else empty.
  virtual std::string GetDatasheetLink(const std::string& name) = 0;
};

// The page for the six groups of one drive (none may be null; owner and gui may be). Null
// when it cannot be made. The groups are borrowed and must outlive the page.
extern "C" __attribute__((visibility("default"))) IDriveSetupPlugin*
ksCreateCfgOverview(QWidget* owner, IGUI* gui, CCfgDrive* drive, CCfgSystem* system, CCfgLimits* limits,
                    CCfgTuning* tuning, CCfgOperation* operation, CCfgOptional* optional);
// Destroys a page made by ksCreateCfgOverview; null and unknown pointers are ignored. A page
// whose step still waits for the drive is hidden and goes when that step has ended (a QPointer
// tells when): until then the groups must stay.
extern "C" __attribute__((visibility("default"))) void ksDestroyCfgOverview(IDriveSetupPlugin* overview);
