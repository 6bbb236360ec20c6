#pragma once
// The homing page of the Limits group: what the drive homes on and the method, as the drive and
// the assigned switches allow them, the offset, the search velocities, and for homing on a
// mechanical stop the torque (force) limit and the block detection delay. Every value goes
// into the group's working copy at once; "Homing durchführen" runs a homing with the chosen
// method in the procedure dialog, which applies pending changes first.

#include <memory>
#include <vector>

#include "CCfgHoming.h"
#include "TComboVector.h"
#include "TFrameCfgPage.h"

class CCfgLimits;
class CNumberInputHandler;
class QComboBox;
class QLabel;
class QPushButton;
class TNumberBox;

class TFrameCfgHoming : public TFrameCfgPage
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgHoming(QWidget* owner, CCfgLimits* group, CCfgHoming* item);
  ~TFrameCfgHoming() override;

  void RefreshContent() override;
  // The method chosen in the list; 0 without one.
  int GetSelectedMethod() const;

  void ButtonHomingClick();

  QComboBox* ComboBoxType;
  QComboBox* ComboBoxMethod;
  TNumberBox* NumberBoxOffset;
  QLabel* LabelOffsetUnit;
  QWidget* StackPanelSwitchVelocity;
  TNumberBox* NumberBoxSwitchVelocity;
  QLabel* LabelSwitchVelocityUnit;
  QWidget* StackPanelTargetVelocity;
  TNumberBox* NumberBoxTargetVelocity;
  QLabel* LabelTargetVelocityUnit;
  QWidget* StackPanelStop;
  QLabel* LabelTorqueCaption;
  TNumberBox* NumberBoxTorque;
  QLabel* LabelTorqueUnit;
  QLabel* LabelTorqueInfo;
  TNumberBox* NumberBoxDelay;
  QPushButton* ButtonHoming;

private:
  void BuildForm();
  void ShowMethods(int type, int method);
  void ShowValues();
  void UpdateVisibility(int type);
  void OnTypeChange(const int& type);
  void OnMethodChange(const int& method);

  CCfgLimits* m_group;  // not owned
  CCfgHoming* m_item;   // not owned
  std::vector<SHomingMethod> m_methods;  // of the chosen type, in the list's order
  std::unique_ptr<TComboVector<int>> m_types;
  std::unique_ptr<TComboVector<int>> m_methodList;
  std::unique_ptr<CNumberInputHandler> m_offsetInput;
  std::unique_ptr<CNumberInputHandler> m_switchVelocityInput;
  std::unique_ptr<CNumberInputHandler> m_targetVelocityInput;
  std::unique_ptr<CNumberInputHandler> m_torqueInput;
  std::unique_ptr<CNumberInputHandler> m_delayInput;
};
