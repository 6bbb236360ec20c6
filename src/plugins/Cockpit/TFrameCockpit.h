#pragma once
// One page of the cockpit window: two set-points with their send buttons, the watched actual
// value with its unit and the automatic sending. The profile-position and homing pages derive
// from it. Main thread only.

#include <QWidget>

#include <functional>
#include <memory>

#include "CCockpitSequence.h"
#include "OperatingModes.h"

class CCockpit;
class CHandlerHold;
class CNumberInputHandler;
class IVX;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class TNumberBox;

class TFrameCockpit : public QWidget
{
  Q_OBJECT

public:
  TFrameCockpit(QWidget* owner, const SOperatingMode& mode, CCockpit* model, IVX* controller);
  ~TFrameCockpit() override;

  // The window's hold on its destruction, which the page's handlers count in (the window
  // gives its own; until then the page has one of its own).
  void SetHold(std::shared_ptr<CHandlerHold> hold);
  void SetActive(bool active);
  void SetInputEnabled(bool enabled);
  void StopSequence();
  bool IsSequenceRunning() const { return Sequence.IsRunning(); }
  const SOperatingMode& GetOperatingMode() const { return OperatingMode; }

  // The send handlers of the two buttons; the automatic sending goes through them too.
  virtual void ButtonVal1Click();
  virtual void ButtonVal2Click();
  void ActionSeqStartExecute();

  static void OnNotify(void* context, eNotify event);

  // Published for the window's tests and for derived pages.
  QWidget* StackPanelMain = nullptr;
  QVBoxLayout* MainLayout = nullptr;
  QWidget* StackPanelTargetValues = nullptr;
  QHBoxLayout* RowVal1 = nullptr;
  QHBoxLayout* RowVal2 = nullptr;
  TNumberBox* NumberBoxVal1 = nullptr;
  TNumberBox* NumberBoxVal2 = nullptr;
  QLabel* LabelUnitVal1 = nullptr;
  QLabel* LabelUnitVal2 = nullptr;
  QPushButton* ButtonVal1 = nullptr;
  QPushButton* ButtonVal2 = nullptr;
  QWidget* StackPanelActualValue = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* LabelActualVal = nullptr;
  QLabel* LabelUnitActualValue = nullptr;
  QWidget* StackPanelSeq = nullptr;
  QComboBox* ComboBoxSeqMode = nullptr;
  QPushButton* ButtonSeq = nullptr;
  QComboBox* ComboBoxSeq = nullptr;
  QTimer* TimerSeq = nullptr;

protected:
  virtual void OnActivate(bool active) {}
  virtual void OnInputEnabled(bool enabled) {}
  virtual void UpdateUnits();
  // Sends the edit's text; a text that is no 32-bit integer is shown as an error.
  void SendTargetValue(QWidget* edit, const QString& text, bool absolute, bool immediately);

  // Runs a handler of the page's controls as one of the window's: counted while it waits,
  // its exceptions shown, nothing once the window was released.
  void RunHandler(const std::function<void()>& body);

  std::shared_ptr<CHandlerHold> Hold;
  IVX* Controller;
  CCockpit* CockpitModel;
  SOperatingMode OperatingMode;

private:
  void OnSequenceStopped();

  std::unique_ptr<CNumberInputHandler> InputVal1;
  std::unique_ptr<CNumberInputHandler> InputVal2;
  CCockpitSequence Sequence;
};
