#pragma once
// The set-point page of the Operation group: the controlled variable, where the set-point comes
// from (communication or a signal input at a connector), where motion profiles are computed with
// the interpolation rate and the recommended profile parameters, and the scaling of a set-point
// signal. Every choice goes at once into the group's working copy through the item's setters;
// the page is built from the data once and does not follow later changes of it.

#include <memory>

#include "TComboVector.h"
#include "TFrameCfgItem.h"

class CCfgControl;
class CCfgControlBinder;
class CCfgOperation;
class CNumberInputHandler;
class QComboBox;
class QLabel;
class QStackedWidget;
class TFrameSelConnector;
class TFrameValueList;
class TNumberBox;
struct SConnector;

class TFrameCfgControl : public TFrameCfgItem
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgControl(QWidget* owner, CCfgOperation* group, CCfgControl* item);
  ~TFrameCfgControl() override;

  void CardPanelOptionsCardChange();

  QWidget* StackPanel5;
  QComboBox* ComboBoxControlValue;
  QWidget* StackPanelSetpoint;
  QComboBox* ComboBoxSignal;
  QStackedWidget* CardPanelOptions;
  QWidget* CardCommunicationOptions;
  QWidget* StackPanelComMain;
  QWidget* StackPanelProfileSource;
  QComboBox* ComboBoxProfileSource;
  QWidget* StackPanelInterpolationRate;
  TNumberBox* NumberBoxInterpolationRate;
  QLabel* LabelInterpolationRateUnit;
  QWidget* StackPanelProfileParams;
  QLabel* LabelProfileParamsTitle;
  QWidget* CardSignalOptions;
  QWidget* StackPanelSignalMain;
  QWidget* StackPanelEncRes;
  TNumberBox* NumberBoxEncRes;
  QWidget* StackPanelGain;
  TNumberBox* NumberBoxGainNum;
  TNumberBox* NumberBoxGainDen;
  QWidget* StackPanelOffset;
  TNumberBox* NumberBoxOffset;
  QWidget* StackPanelMin;
  TNumberBox* NumberBoxLowerLimit;
  QWidget* StackPanelMax;
  TNumberBox* NumberBoxUpperLimit;

  TFrameSelConnector* GetConnectorFrame() const { return m_connectorFrame; }
  TFrameValueList* GetValueList() const { return m_valueList; }

private:
  void BuildForm();
  void OnControlValueChange(int value);
  void OnSetpointSourceChange(int source);
  void OnProfileSourceChange(int source);
  void OnConnectorChange(const SConnector& connector);
  void OnEncResApply();
  void OnGainNumApply();
  void OnGainDenApply();
  void OnOffsetApply();
  void OnLowerLimitApply();
  void OnUpperLimitApply();
  void LoadSetpointSources();
  void ShowSourceOptions(int source);
  void ShowSignalInputs(int source);
  void UpdateProfileSourceChoice();
  void ShowProfileParams(bool show);
  void RelayoutSignalCard();

  CCfgOperation* m_group;  // not owned
  CCfgControl* m_item;     // not owned
  TFrameSelConnector* m_connectorFrame = nullptr;  // child of the page
  TFrameValueList* m_valueList = nullptr;          // child of the page
  std::unique_ptr<TComboVector<int>> m_controlValues;
  std::unique_ptr<TComboVector<int>> m_setpointSources;
  std::unique_ptr<TComboVector<int>> m_profileSources;
  std::unique_ptr<CNumberInputHandler> m_encResInput;
  std::unique_ptr<CNumberInputHandler> m_gainNumInput;
  std::unique_ptr<CNumberInputHandler> m_gainDenInput;
  std::unique_ptr<CNumberInputHandler> m_offsetInput;
  std::unique_ptr<CNumberInputHandler> m_lowerLimitInput;
  std::unique_ptr<CNumberInputHandler> m_upperLimitInput;
  std::shared_ptr<CCfgControlBinder> m_binder;
};
