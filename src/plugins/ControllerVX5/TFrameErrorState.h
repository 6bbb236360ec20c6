#pragma once
// The error state of one drive: the active errors and warnings of the family's error register
// 0x2320 (errors by the mask 0x2321.02), the bit tables of 0x2320 and of the CiA register
// 0x1001, the pre-defined error field 0x1003, and the fault panel with its reset while the
// drive is in the fault state. Values arrive from the dictionary's cyclic reader on the main
// thread; nothing here waits for the drive except the user's reset and clear.

#include <QWidget>

#include <cstdint>
#include <vector>

#include "CNotifier.h"
#include "SObjEntry.h"

class IUpdateElement;
class IVX;
class QAbstractItemView;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TFrameErrorState : public QWidget
{
  Q_OBJECT

public:
  TFrameErrorState(QWidget* owner, IVX* controller);
  ~TFrameErrorState() override;

  void SetActive(bool active);
  bool IsActive() const { return Active; }

  // Page 0: the errors and warnings, as an overview or as the register bits (two cards);
  // page 1: the drive's error history.
  QTabWidget* PageControlMain;
  QStackedWidget* CardPanelErrors;
  QWidget* CardOverview;
  QWidget* CardDetails;
  QListWidget* ListViewErrorOverview;
  QLabel* LinkLabelShowDetails;
  // Two groups: the family's register (group 0) and the CiA register (group 1), a row per bit.
  QTreeWidget* ListViewErrorDetails;
  QLabel* LinkLabelShowOverview;
  QListWidget* ListViewErrorField;
  QPushButton* ButtonClearErrorField;
  QWidget* PanelFaultState;
  QPushButton* ButtonFaultReset;

private:
  static void OnObjectValue(void* context, SObjEntry* entry);
  static void OnDeviceEvent(void* context, eNotify event);
  void ObjectValue(SObjEntry* entry);
  void Resubscribe();
  void ResetCaches();
  std::vector<QAbstractItemView*> CopyLists() const;
  void ShowFaultPanel();
  // Offline: the page drops what it read and says why it shows nothing.
  void ShowNotConnected();
  void RebuildOverview();
  void RebuildErrorField(int count);
  void RefreshErrorFieldStates();
  void ShowRegisterBits(int group, int64_t value);
  std::string ErrorCodeText(uint16_t code);
  void ButtonFaultResetClick();
  void ButtonClearErrorFieldClick();

  IVX* Controller;
  IUpdateElement* MainSubscription = nullptr;
  IUpdateElement* MaskSubscription = nullptr;
  IUpdateElement* FieldSubscription = nullptr;
  int64_t FieldCount = -1;
  int64_t CiaRegister = -1;
  int64_t Register = -1;
  int64_t Mask = -1;
  std::vector<int64_t> FieldValues;
  bool Active = false;
  bool DeviceRegistered = false;
};
