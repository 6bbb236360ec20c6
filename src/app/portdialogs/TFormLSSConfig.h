#pragma once
// "Knotennummer konfigurieren": gives one drive on a CAN port a new node number by LSS, either
// the only drive on the bus (all slaves are switched) or one addressed by device family and
// serial number. The LSS exchange runs off the GUI thread behind a progress box with a cancel
// button. exec(): 1 (Accepted) when a drive has the chosen node number now; errors are shown in
// the dialog, which stays open.

#include <QDialog>

#include <memory>
#include <vector>

#include "CLssSequence.h"

class CNodePort;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
template <class T>
class TComboVector;

class TFormLSSConfig : public QDialog
{
  Q_OBJECT
public:
  TFormLSSConfig(QWidget* owner, CNodePort* port, bool addressed);
  ~TFormLSSConfig() override;

  QLabel* LabelInfo;
  QWidget* StackPanelLSSAddress;
  QComboBox* ComboBoxFamily;
  QLineEdit* EditSerialNumber;
  QComboBox* ComboBoxNodeNo;
  QLabel* LabelError;
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;

  void ButtonOkClick();
  const std::vector<SDeviceFamily>& GetFamilies() const { return Families; }
  // The node number of the last successful run.
  int GetNodeNumber() const { return NodeNumber; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ShowError(int textId);

  CNodePort* Port;  // not owned; kept alive by the caller while the dialog is open
  std::unique_ptr<TComboVector<int>> NodeNoCombo;
  bool Addressed;
  std::vector<SDeviceFamily> Families;
  int NodeNumber = 0;
};

// Shows the dialog modally; true when a drive of the port now has the chosen node number.
bool ShowLssConfig(QWidget* owner, CNodePort* port, bool addressed);
