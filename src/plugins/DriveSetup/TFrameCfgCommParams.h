#pragma once
// The communication page of the Optional group: node number, CAN settings (bit rate, NMT,
// asynchronous messages, SYNC and EMCY identifiers, node guarding, heartbeat), EtherCAT, RS232
// and USB options. Node number, bit rates and options go into the group's working copy; the
// identifiers and times are drive objects bound to their fields. Sections the drive does not
// have are hidden. Nothing reaches the drive before the group is applied.

#include <memory>

#include "TComboVector.h"
#include "TFrameCfgItem.h"

class CCfgCommParams;
class CCfgControlBinder;
class CCfgOptional;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TFrameBaudrateSelector;
class TNumberBox;

class TFrameCfgCommParams : public TFrameCfgItem
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgCommParams(QWidget* owner, CCfgOptional* group, CCfgCommParams* item);
  ~TFrameCfgCommParams() override;

  QWidget* StackPanelNodeId;
  QComboBox* ComboBoxNodeNr;
  QWidget* StackPanelCAN;
  QCheckBox* CheckBoxCAN_NMT;
  QCheckBox* CheckBoxCAN_Async;
  QLineEdit* EditCobIdSync;
  QLineEdit* EditCobIdEmcy;
  TNumberBox* NumberBoxGuardTime;
  QLabel* LabelGuardTimeUnit;
  TNumberBox* NumberBoxLifetimeFactor;
  QLineEdit* EditConsumerHeartbeatTime;
  TNumberBox* NumberBoxProducerHeartBeatTime;
  QLabel* LabelProducerHeartbeatTimeUnit;
  QWidget* StackPanelET;
  QLineEdit* EditExplicitDeviceId;
  QCheckBox* CheckBoxET_NMT;
  QWidget* StackPanelRS232;
  QCheckBox* CheckBoxRS232_NetMode;
  QCheckBox* CheckBoxRS232_Emcy;
  QCheckBox* CheckBoxRS232_Async;
  QCheckBox* CheckBoxRS232_IgnoreCRC;
  QWidget* StackPanelUSB;
  QCheckBox* CheckBoxUSB_Emcy;
  QCheckBox* CheckBoxUSB_Async;
  QCheckBox* CheckBoxUSB_BootupMsg;

  // Null while their section is hidden.
  TFrameBaudrateSelector* GetCanSelector() const { return m_canSelector; }
  TFrameBaudrateSelector* GetRs232Selector() const { return m_rs232Selector; }

private:
  void BuildForm();
  void OnNodeNumberChanged(int node);
  void OnCanBaudrateChanged(int rate, int index);
  void OnRs232BaudrateChanged(int rate, int index);
  // Flag `index` (the order of the communication record) = the box's state, then all nine
  // flags are stored.
  void CheckBoxClick(int index, bool checked);
  bool ConfirmActivePortChange();

  CCfgCommParams* m_item;  // not owned
  CCfgOptional* m_group;   // not owned
  std::unique_ptr<TComboVector<int>> m_nodeList;
  TFrameBaudrateSelector* m_canSelector = nullptr;    // child of the page
  TFrameBaudrateSelector* m_rs232Selector = nullptr;  // child of the page
  std::shared_ptr<CCfgControlBinder> m_binder;
};
