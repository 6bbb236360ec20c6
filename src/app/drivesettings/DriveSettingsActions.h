#pragma once
// The drive list's actions that move a drive's settings or files: taking settings over from
// another drive, importing and exporting a settings file (".dcx"), and removing a drive with
// the offer to save its compiled programs first. The drive list makes the drive of its menu
// row the active one before it calls the transfer, the import and the exports. Failures are
// shown; nothing reports success after a failed write.

#include <string>

class CDevice;
class QWidget;
class TNodeExplorerWin;

namespace drivesettings {

// "Einstellungen von anderem Antrieb übernehmen": the settings dialog over the project's other drives.
void TransferSettingsFromDrive(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer);

// "Einstellungen importieren": asks for a settings file, then the settings dialog over it.
void ImportSettings(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer);

// "Einstellungen exportieren": asks for the file (the drive name proposed), then ExportSettingsTo.
void ExportSettings(QWidget* owner, CDevice* device, TNodeExplorerWin* explorer);
// Has the drive's controller page write its configuration file, then writes the drive folder
// with its node number into `file`. False, with the failure shown, when nothing was written.
bool ExportSettingsTo(CDevice* device, TNodeExplorerWin* explorer, const std::string& file);

// "Löschen": asks whether the drive goes; when its program folder holds compiled programs,
// offers to save them into a ZIP file first (Yes asks for the file, No goes on without,
// Cancel keeps the drive). True when the caller is to remove the drive now; false keeps it
// (also when saving the programs was cancelled or failed).
bool QueryRemoveDrive(QWidget* owner, CDevice* device, TNodeExplorerWin* explorer);

// "Programmdateien exportieren": asks for a ZIP file (the drive name proposed) and writes the
// compiled programs of the drive's program folder into it. False when nothing was written (no
// program folder, cancelled, or the failure shown).
bool SaveProgramFiles(QWidget* owner, CDevice* device, TNodeExplorerWin* explorer);

// Takes the drive out of the project (plug-ins unloaded, folder deleted, project file saved)
// from the main thread's queue, so that the menu handler that asked for it and the drive list
// that the explorer's notifications destroy can finish first. A drive that left the project
// meanwhile is not touched. While a wait for a drive runs, the removal waits for its end.
void RemoveDriveLater(TNodeExplorerWin* explorer, CDevice* device);

}  // namespace drivesettings
