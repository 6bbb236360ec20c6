#pragma once
// "Statusanzeige": the drive's CiA 402 statusword or the family's 32-bit device status word
// as a table of bits with LEDs, the mode of operation and the digital inputs and outputs.
// The values come from the dictionary's cyclic reader while the window is on view, so the
// page never waits for them; a value equal to the last one does not redraw.

#include <cstdint>

#include "SObjEntry.h"
#include "TFormDockable.h"

class IUpdateElement;
class IVX;
class QComboBox;
class QLabel;
class QStackedWidget;
class QTreeWidget;

class TFormDeviceState : public TFormDockable
{
  Q_OBJECT

public:
  TFormDeviceState(QWidget* owner, IVX* controller);
  ~TFormDeviceState() override;

  QComboBox* ComboBoxStatusword;
  QStackedWidget* CardPanelStatus;
  QTreeWidget* ListStatusword;
  QTreeWidget* ListDeviceStatus;
  QLabel* LabelMode;
  QLabel* LabelInputs;
  QLabel* LabelOutputs;

  // Whether bit n of the shown table is lit.
  bool IsBitLit(QTreeWidget* list, int bit) const;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  static void OnValue(void* context, SObjEntry* entry);
  void Value(SObjEntry* entry);
  void ShowBits(QTreeWidget* list, int64_t value);
  void Subscribe();

  IVX* Controller;
  IUpdateElement* Subscription = nullptr;
  int64_t Statusword = -1;
  int64_t DeviceStatus = -1;
  int64_t Mode = -1;
  int64_t Inputs = -1;
  int64_t Outputs = -1;
};
