#pragma once
// "Statusanzeige": the live state of one drive on four tabs: the CiA 402 statusword or the
// family's 32-bit device status word as tables of bits with LEDs, the digital and analog inputs
// and outputs (an output is toggled from its button), the supply voltages and temperatures, and
// the safe-torque-off state with its reset. Each tab has its own binder whose objects the
// dictionary's cyclic reader reads while the tab is on view and the drive answered when the
// window was shown; one value handler turns every value into LEDs and texts. Values equal to
// the last of the STO state and the inputs cost nothing.

#include <cstdint>
#include <map>
#include <memory>

#include "SObjEntry.h"
#include "TFormDockable.h"

class IUpdateElement;
class IVX;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TFrameDevStateOst;
class TGridPanel;
class TObjHandlerWin;

class TFormDeviceState : public TFormDockable
{
  Q_OBJECT

public:
  TFormDeviceState(QWidget* owner, IVX* controller);
  ~TFormDeviceState() override;

  QTabWidget* PageControlMain;
  QWidget* TabSheetStatusword;
  QWidget* TabSheetIO;
  QWidget* TabSheetMonitor;
  QWidget* TabSheetSafety;

  QComboBox* ComboBoxStatusword;
  QLabel* LabelStatusword;
  QStackedWidget* CardPanelStatusword;
  QWidget* CardStatuswordCiA;
  QWidget* CardStatuswordTvn;
  TGridPanel* GridPanelStatusword1;
  TGridPanel* GridPanelStatusword2;
  QLabel* LabelStatuswordBit10;
  QLabel* LabelStatuswordBit12;
  QLabel* LabelStatuswordBit13;
  TFrameDevStateOst* FrameDevStateOst;

  TGridPanel* GridPanelDigIn;
  QLabel* LabelLogStateVal;
  QLabel* LabelPhyStateVal;
  TGridPanel* GridPanelDigOut;
  QToolButton* ButtonDigOut1;
  QLabel* LabelOutState;
  TGridPanel* GridPanelAnIn;
  QLabel* LabelAnIn1Value;
  QLabel* LabelAnIn2Value;

  QLabel* LabelVoltMotor;
  QLabel* LabelVoltMotorRaw;
  QLabel* LabelVoltDevice;
  QLabel* LabelVoltDeviceRaw;
  QLabel* LabelTempCPU;
  QLabel* LabelTempCPUUnit;
  QLabel* LabelTempPowerStage;
  QLabel* LabelTempPowerStageUnit;
  QLabel* LabelTempWinding;
  QLabel* LabelTempWindingUnit;

  QLabel* LabelStoStateName;
  QWidget* ImageLedStoNoError;
  QWidget* ImageLedStoStatus;
  QLabel* LabelStoStatus;
  QLabel* LabelStoValue;
  QPushButton* ButtonStoReset;

  // The binder of a tab; null for a tab without one.
  TObjHandlerWin* GetTabHandler(QWidget* tab) const;
  bool IsPolling() const { return Polling; }

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void BuildStatuswordTab();
  void BuildIOTab();
  void BuildMonitorTab();
  void BuildSafetyTab();
  void BindStatuswordTab();
  void BindIOTab();
  void BindMonitorTab();
  void BindSafetyTab();
  // Binds the statusword label to the object of the card shown.
  void BindStatuswordLabel();
  // Clones the last data column `count` times before the trailing value column.
  void AddGridColumns(TGridPanel* grid, int count, const QString& baseText, int firstNumber);
  void RebuildAnalogInputColumns(int count);
  void ApplyEnableMask(TGridPanel* grid, int64_t mask);
  void RedrawInputRows();
  void ShowBitLeds(TGridPanel* grid, int64_t value);
  void ShowBitsAlongRow(TGridPanel* grid, int row, int64_t value);
  void ShowStoState(int64_t value);
  void ShowModeTexts();
  void ResetTabCaches();

  void PageControlMainChange(int index);
  void ComboBoxStatuswordSelect(int index);
  void ButtonDigOutClick(QToolButton* button);
  void ButtonStoResetClick();

  static void OnObjectValue(void* context, SObjEntry* entry);
  void ObjectValue(SObjEntry* entry);

  IVX* Controller;
  // One binder per tab sheet that has objects; destroying the map deletes them.
  std::map<QWidget*, std::unique_ptr<TObjHandlerWin>> Handlers;
  IUpdateElement* Subscription = nullptr;
  bool Polling = false;
  bool FirstShowPending = true;
  int ShownTab = -1;  // the tab a change leaves
  int DigitalInputs = 0;
  int AnalogInputColumns = 0;
  // Caches compared with the full value; -1 redraws with the next value.
  int32_t StoCache = -1;
  int32_t LogicalCache = -1;
  int32_t PhysicalCache = -1;
  int32_t EnableMask = 0xFFFF;
  int StoredMode = 0;  // in the controller's numbering
  bool ModeKnown = false;  // a mode other than the stored one arrived
};
