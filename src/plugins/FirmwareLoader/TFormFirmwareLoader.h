#pragma once
// The firmware update dialog of one drive: the update check, a picked file and the download
// with its progress, log and result. Every check and the download belong to the update
// workflow, which the dialog owns. A check runs as a background step; the download, with the
// settings transfer and the drive's restart after it, runs on a thread of its own, and its
// reports and the host's steps reach the GUI thread through blocking hand-offs.
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Downloadstarter.h"
#include "ISys.h"
#include "TFormFirmwareLoaderBase.h"

class IControllerPlugin;
class IDevice;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

// The file dialog's filter for the workflow's filter text: "description|patterns" pairs, the
// patterns separated by ';' ("Bin Firmware-Dateien (*.bin;*.bix)|*.bin;*.bix"). Qt reads the
// patterns from the parentheses and splits them at blanks, so each entry becomes
// "description (*.bin *.bix)"; entries are joined with ";;".
QString ToQtFileFilter(const std::string& filter);

class TFormFirmwareLoader : public TFormFirmwareLoaderBase
{
  Q_OBJECT

public:
  // The VX5 workflow for the drive, with the installation's settings. Throws
  // std::runtime_error("Init Firmware Loader failed!") for a drive that is no catalogue product.
  TFormFirmwareLoader(QWidget* owner, IDevice* device);
  // With a given workflow (tests).
  TFormFirmwareLoader(QWidget* owner, IDevice* device, std::unique_ptr<firmware::TDownloadStarter> starter);
  ~TFormFirmwareLoader() override;

  void Setup(IControllerPlugin* host, bool checkNow) override;

  // Picks the file to check; the file-open dialog by default (tests give their own).
  std::function<std::string(const QString& filter)> PickFile;
  // Shows one message box and answers it; a QMessageBox by default (tests give their own).
  firmware::MessageFn ShowBox;

  // The buttons' handlers; their clicks run them guarded (an error shows in a message box).
  void ButtonCheckForUpdateClick();
  void ButtonLoadFirmwareFileClick();
  void ButtonDownloadClick();
  bool IsRunning() const { return m_Running; }
  // A download runs, or a check waits for the drive or the file.
  bool IsBusy() const { return m_Running || m_Stepping; }
  int GetDialogResult() const { return m_DialogResult; }

  // Report handlers: any thread; each returns when the window shows the report.
  void OnProgressCaption(const std::string& text);
  void OnProgressPosition(int position);
  void OnLogMessage(const std::string& text);

protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  void Build();
  void ResetControls(bool clearResults);
  void ClearUpdateInfo();
  void PrepareDownload();
  // What a run ended with, handed from its task to the GUI thread.
  struct SRunEnd {
    int Code = 2;            // the workflow's status
    int FailureText = 0;     // after status 0: the text of a settings transfer that failed, or 0
    std::string EsiFileName; // after status 0: the device description the user has to load
  };
  // Runs a check of the workflow on a thread of its own and returns when it has ended (its error
  // passed on); the window keeps serving events meanwhile.
  void RunStep(const std::function<void()>& step);
  void StartDownloadTask();
  // The task's thread: the user's settings back into the updated drive. The host's steps run on
  // the GUI thread, the drive's restart is waited for here.
  void TransferSettingsBack(SRunEnd& end);
  void FinishDownload(const SRunEnd& end);
  void RunOnGui(const std::function<void()>& fn);
  void WaitForTasks(bool all);
  bool Box(firmware::eMessageKind kind, const std::string& text);

  IDevice* Device; // not owned
  std::unique_ptr<firmware::TDownloadStarter> Starter;
  IControllerPlugin* Host = nullptr; // not owned
  bool ConfigurationOnly = false;    // read by the task while running; the GUI thread leaves it then
  std::vector<std::future<void>> Tasks; // GUI thread only
  int m_DialogResult = 2;
  bool m_Running = false; // GUI thread only
  bool m_Stepping = false; // GUI thread only: a check runs in RunStep
  // A run waits for the drive: it may not be removed, nor the program closed, until the run ends.
  std::optional<CWaitScope> m_RunWait;  // GUI thread only

  QPushButton* ButtonCheckForUpdate = nullptr;
  QPushButton* ButtonLoadFirmwareFile = nullptr;
  QLabel* LabelUpdateInfo = nullptr;
  QLabel* LabelDownloadWarning = nullptr;
  QPushButton* ButtonDownload = nullptr;
  QWidget* PanelWarning = nullptr;
  QLabel* LabelDownloadInfo = nullptr;
  QLabel* LabelProgressCaption = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLabel* LabelDownloadFinishedET = nullptr;
  QLabel* LinkLabelESIFiles = nullptr;
  QPushButton* ButtonClose = nullptr;
  QTimer* TimerDoNotSwitchOff = nullptr;
};
