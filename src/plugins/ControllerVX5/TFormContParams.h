#pragma once
// "Reglerparameter": the controller gains and profile parameters of the drive on four tabs,
// each a control bound to its drive object; an entered value goes to the drive at once. The
// values are read from the drive when the window is shown after it was closed (and the drive
// answers); the active tab is remembered. The groups of a tab flow side by side as far as the
// width allows and scroll where the window is too small; the window asks for room for its
// tallest group.

#include <memory>
#include <vector>

#include "CNotifier.h"
#include "IObjDictn.h"

#include "TFormDockable.h"

class CConfig;
class IVX;
class QCheckBox;
class QLabel;
class QScrollArea;
class QTabWidget;
class TFrameObjCombo;
class TFrameObjUpDown;

class TFormContParams : public TFormDockable
{
  Q_OBJECT

public:
  TFormContParams(QWidget* owner, IVX* controller);
  ~TFormContParams() override;

  QTabWidget* PageControl1;
  // Position
  QLabel* LabelContPos = nullptr;
  TFrameObjUpDown* FrameObjUpDownPosKp = nullptr;
  QLabel* LabelFFPos = nullptr;
  TFrameObjUpDown* FrameObjUpDownPosFeedFwdFac = nullptr;
  TFrameObjUpDown* FrameObjUpDownPosFeedFwdDelay = nullptr;
  QLabel* LabelGainSched = nullptr;
  TFrameObjUpDown* FrameObjUpDownPosGainSchedFac = nullptr;
  TFrameObjUpDown* FrameObjUpDownGainSchedKv = nullptr;
  // Geschwindigkeit
  QLabel* LabelContVel = nullptr;
  TFrameObjUpDown* FrameObjUpDownVelKp = nullptr;
  TFrameObjUpDown* FrameObjUpDownVelTn = nullptr;
  TFrameObjCombo* FrameObjComboTnOption = nullptr;
  QLabel* LabelFFVel = nullptr;
  TFrameObjUpDown* FrameObjUpDownVelFeedFwdFac = nullptr;
  TFrameObjUpDown* FrameObjUpDownVelFeedFwdDelay = nullptr;
  QLabel* LabelFilterAct = nullptr;
  TFrameObjUpDown* FrameObjUpDownVelFilterAct = nullptr;
  TFrameObjUpDown* FrameObjUpDownFilterDisp = nullptr;
  QLabel* LabelFilterTarget = nullptr;
  TFrameObjUpDown* FrameObjUpDownVelFilterTarget = nullptr;
  QCheckBox* CheckBoxFilterTarget = nullptr;
  // Strom
  QLabel* LabelContTorque = nullptr;
  TFrameObjUpDown* FrameObjUpDownTorqueKp = nullptr;
  TFrameObjUpDown* FrameObjUpDownTorqueTn = nullptr;
  QLabel* LabelContFlux = nullptr;
  TFrameObjUpDown* FrameObjUpDownFluxKp = nullptr;
  TFrameObjUpDown* FrameObjUpDownFluxTn = nullptr;
  // Profilparameter
  TFrameObjCombo* FrameObjComboProfType = nullptr;
  TFrameObjUpDown* FrameObjUpDownProfMaxSpeed = nullptr;
  TFrameObjUpDown* FrameObjUpDownProfVel = nullptr;
  TFrameObjUpDown* FrameObjUpDownProfAcc = nullptr;
  TFrameObjUpDown* FrameObjUpDownProfDec = nullptr;
  TFrameObjUpDown* FrameObjUpDownProfQSDec = nullptr;

  // The bindings; null before the window was first shown.
  CConfig* GetBindings() const { return Config.get(); }

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  struct SGroup
  {
    QWidget* Box;
    std::vector<QWidget*> Rows;  // in the order they are shown
  };

  static void OnNotify(void* context, eNotify event);
  void BuildGroups();
  void Bind();
  void AlignNames();
  void UpdateMinimumSize();

  IVX* Controller;
  std::unique_ptr<CConfig> Config;
  bool RefreshOnShow = true;
  QWidget* Tabs[4] = {};
  QScrollArea* Scrolls[4] = {};
  std::vector<SGroup> Groups;
};
