#pragma once
// "Last automatisch identifizieren": runs the run-up identification within a movement range
// the user chooses, converts the identified inertia to the load side and hands it back. Loads
// the Recorder plug-in for its lifetime; its recording engine records the trials. While a run
// goes on only "Abbrechen" is active; closing the window, destroying it or losing the drive
// cancels the run, which halts the drive and switches its power stage off. A dialog destroyed
// while its run is still on the stack leaves the identification and the recorder to the run,
// which frees them when it returns.

#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>

#include "CNotifier.h"
#include "ISetupWizard.h"
#include "PluginLoader.h"

class CInertiaIdentV2;
class IFrameRecorder;
class IRecorder;
class IVX;
class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class TNumberBox;

class TFormSetupWizard final : public QDialog, public ISetupWizard
{
  Q_OBJECT

public:
  // Throws when the recorder cannot be loaded ("Couldn't load recorder!") or the drive cannot
  // be asked; nothing is left loaded then.
  TFormSetupWizard(QWidget* owner, IVX* controller);
  ~TFormSetupWizard() override;

  // ISetupWizard
  int ShowModal() override;
  void SetIdentificationParams(const std::string& loadUnit, const std::string& positionUnit,
                               double positionFactor) override;
  long double GetIdentifiedLoad() override;

  void ActionInertiaIdentExecute();
  void ActionIdentCancelExecute();
  void ButtonAdjustDriveClick();
  // "Erweiterte Identifikation" (maker mode): the advanced window on this dialog's identification.
  void LinkLabelInertiaIdentAdvancedLinkClick();
  // The advanced window while it is open.
  QDialog* GetAdvancedWindow() const { return AdvancedWindow; }
  static void OnIdentEvent(void* context, eNotify event);
  // Whole motor revolutions for a range value.
  static int RangeToRevolutions(double rangeValue, double positionFactor);
  // Half-way values go to the even tenth.
  static double RoundToTenth(double value);

  CInertiaIdentV2* GetIdentification() const { return InertiaIdent.get(); }
  // Keeps the identification and the recorder it records with alive for a run.
  std::shared_ptr<CInertiaIdentV2> ShareIdentification() const { return InertiaIdent; }
  double GetPositionFactor() const { return PositionFactor; }

  QLabel* LabelWatchPosInfo = nullptr;
  QWidget* StackPanelPosRange = nullptr;
  TNumberBox* NumberBoxPosRange = nullptr;
  QLabel* LabelPosUnit = nullptr;
  QPushButton* ButtonAdjustDrive = nullptr;
  QWidget* PanelStrokePos = nullptr;
  QWidget* PanelCfgPending = nullptr;
  QWidget* PanelFWUpdateNeeded = nullptr;
  QPushButton* ButtonInertiaIdent = nullptr;
  QAction* ActionInertiaIdent = nullptr;
  QAction* ActionIdentCancel = nullptr;
  QWidget* PanelStatus = nullptr;
  QLabel* LabelStatusSysIdent = nullptr;
  QProgressBar* ProgressBarSysIdent = nullptr;
  QWidget* StackPanelResult = nullptr;
  QLabel* LabelLoad = nullptr;
  QLabel* LabelLoadUnit = nullptr;
  QLabel* LabelIdentResWarning = nullptr;
  QPushButton* ButtonApply = nullptr;
  QPushButton* ButtonCancel = nullptr;
  QLabel* LinkLabelInertiaIdentAdvanced = nullptr;
  QWidget* PanelRecParent = nullptr;

  // Escape and the close box: a run is cancelled first.
  void reject() override;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildForm();
  void BindButton(QAction* action);
  void SetProgressError(bool error);

  struct SRunParts;
  IVX* Controller;  // not owned
  // The identification and the recorder library; shared with a run in progress.
  std::shared_ptr<SRunParts> Parts;
  std::shared_ptr<CInertiaIdentV2> InertiaIdent;
  double PositionFactor = 1.0;
  double IdentifiedLoad = 0.0;
  QAction* BoundAction = nullptr;
  QPointer<QDialog> AdvancedWindow;
  bool Registered = false;
  bool Aligning = false;  // the alignment dialog is being prepared or open
};
