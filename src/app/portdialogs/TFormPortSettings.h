#pragma once
// "Porteigenschaften": moves a project port onto another physical port of its kind and changes
// its bit rate; with drives online on the port their rate changes too (one drive on a serial
// port; every online drive and then the bus's bit timing by LSS on CAN). Modal: exec() gives
// 1 (Accepted) when the port was rebound, reconnected or its rate changed, 0 (Rejected)
// otherwise. Opening ports and the LSS activation run off the GUI thread.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "CNodeFinder.h"

class CDevice;
class CNodePort;
class IPortManager;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class TBaudrateSelector;
class TNodeExplorerWin;
template <class T>
class TComboVector;

class TFormPortSettings : public QDialog
{
  Q_OBJECT
public:
  TFormPortSettings(QWidget* owner, TNodeExplorerWin* nodeExplorer, CNodePort* port);
  ~TFormPortSettings() override;

  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;
  QComboBox* ComboBoxPort;
  QToolButton* ButtonRefreshPorts;
  QLabel* LinkLabelHelpPort;
  QWidget* StackPanelBaudrate;
  QComboBox* ComboBoxBaudrate;
  QLabel* LabelBaud;

  void ButtonOkClick();
  void ButtonRefreshPortsClick() { RefreshPorts(); }
  bool IsPortFree() const { return PortFree; }

private:
  void RefreshPorts();
  bool ChangeDeviceBaudrates(const std::vector<CDevice*>& online);
  bool RebindPort(const CNodePort& selected);
  bool ActivateBusBitTiming(IProt* prot);
  // The port at the rate, open when open is true; false when it did not open (reason: why).
  bool SwitchPortRate(unsigned rate, bool open, std::string& reason);
  void SelectPortRate();

  TNodeExplorerWin* NodeExplorer;  // not owned
  IPortManager* PortManager;       // not owned
  CNodeFinder NodeFinder;
  CNodePort* Port;  // not owned; outlives the dialog
  std::unique_ptr<TComboVector<CNodePort>> PortCombo;
  std::unique_ptr<TBaudrateSelector> BaudrateSelector;
  bool PortFree = false;
};

// Shows the dialog modally for the port; true when the port changed (the caller refreshes).
bool ShowPortSettings(QWidget* owner, TNodeExplorerWin* nodeExplorer, CNodePort* port);
