#pragma once
// The VX5 controller page: the program sequences of the drive with their start and stop
// actions and their download from the drive's "ProgSeq" folder, the tool windows (device
// state, maintenance, controller parameters), the factory-settings hint with its unlock,
// and the host actions.

#include <QPointer>

#include <string>
#include <vector>

#include "TFormControllerBase.h"

class QLabel;
class QPushButton;
class TFormContParams;
class TFormDeviceState;
class TFormMaintenance;
class TFormDockable;
class TFrameHintBar;

class TFormController : public TFormControllerBase
{
  Q_OBJECT

public:
  TFormController(QWidget* owner, std::shared_ptr<CController> controller, IGUI* gui);
  ~TFormController() override;

  QMenu* GetProgSeqMenu() override { return PopupMenuProgSeq; }
  void UpdateDeviceFolder() override;
  void CreateToolWindows() override;
  void ReleaseToolWindows() override;
  int DownloadPendingProgram() override;
  void ExecuteHostAction(int action) override;
  bool ImportDriveSettings(const std::string& driveFolder) override;

  // The drive's program folder: a file copied in without losing one of the same name, the
  // folder filled from the drive's programs, the editor's drive-file list rebuilt.
  bool ImportProgramFile(const std::string& path);
  void ImportDrivePrograms();
  void UpdateDriveFileList();

  // Downloads the compiled program file (its name without ".out") into the slot; false after
  // a message when the name, the file or the drive refuses.
  bool DownloadProgram(const std::string& fileName, int slot);
  const std::string& GetProgSeqFolder() const { return ProgSeqFolder; }
  // The measurement procedures in their modal dialogs (host actions 0 and 1).
  void ActionHallAdaptExecute();
  void ActionEncCompExecute();
  // Revisions 1 to 2821 of the drive's firmware (0: not read) are too old for this workbench.
  static bool IsFirmwareOutdated(uint32_t revision);


  QAction* ActionProgSeqStart;
  QAction* ActionProgSeqStop;
  QAction* ActionDeviceState;
  QAction* ActionContParams;
  QAction* ActionHallAdapt;
  QAction* ActionEncComp;
  QMenu* PopupMenuProgSeq;
  // Shown in the main window, which may delete them first when it closes.
  QPointer<TFrameHintBar> FrameHintBarOldFW;
  QPointer<TFrameHintBar> FrameHintBarFactorySettings;
  QPointer<QPushButton> ButtonResetFactoryMarker;
  QLabel* LabelDrive;
  QLabel* LabelState;

protected:
  void OnNotify(eNotify event) override;

private:
  static void OnControllerNotify(void* context, eNotify event);
  // Sets ProgSeqFolder from the device; true when the folder had to be made.
  bool OpenProgSeqFolder();
  // The drive's settings file with its program list; a file that could not be written is told
  // once the current call has ended (the page may be on its way out). The list in memory stays
  // as it is either way. True when the file holds it (or the drive has no folder for one).
  bool SaveDeviceSettings();
  // The same without a word: the text to tell in `failure` when it could not be written.
  bool WriteDeviceSettings(std::string& failure);
  // After the drive's program table changed: entries without a file go, the rest is saved.
  void CheckProgramFileList();
  void UpdateProgSeqActions();
  // The tool windows that exist, in the order the main window gets them.
  std::vector<TFormDockable*> ToolWindows() const;
  // A hint bar goes to the bottom of the main window's content, or back to the page, hidden.
  bool IsHintBarShown(const TFrameHintBar* bar) const;
  void ShowHintBar(TFrameHintBar* bar);
  void WithdrawHintBar(TFrameHintBar* bar);
  void UpdateStateLabel();
  bool RequestProgramMemoryKey(uint32_t& key, bool& erase, bool& lockMode);

  std::string ProgSeqFolder;
  // Docked into the main window, which may delete them first when it closes.
  QPointer<TFormDeviceState> FormDeviceState;
  QPointer<TFormMaintenance> FormMaintenance;
  QPointer<TFormContParams> FormContParams;
  bool WindowsAdded = false;
};
