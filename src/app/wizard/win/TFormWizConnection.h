#pragma once
// The connection wizard's window: search options on the left, found drives on the right. It
// only shows the model's state (CWizConnection) and hands the user's actions to it; the search
// runs in the background and never blocks the window. Closing stops the search first and
// closes one short tick later, so that no report of the search arrives at a closed window.

#include <QDialog>
#include <QIcon>
#include <QList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CWizConnection.h"

class CDevice;
class IGUI;
class IPortManager;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TBaudrateSelector;
class TNodeExplorerWin;
class TNumberBox;
class TRangeInputHandler;
template <class T>
class TComboVector;

class TFormWizConnection : public QDialog
{
  Q_OBJECT
public:
  // device null: drives are added; else that drive is reconnected. The first search has
  // started when the constructor returns. driveImages: the drive pictures of the catalogue's
  // picture column; may be empty.
  TFormWizConnection(QWidget* owner, IGUI* gui, TNodeExplorerWin* explorer, const QList<QIcon>& driveImages,
                     CDevice* device);
  ~TFormWizConnection() override;

  // The chosen drives after the window closed with result 1, in list order.
  std::vector<SFoundNode> GetCheckedNodes() const { return Model->GetCheckedNodes(); }
  CWizConnection& GetModel() { return *Model; }

  void done(int result) override;

  // Controls the tests reach by name as well.
  QComboBox* ComboBoxIntfType;
  QComboBox* ComboBoxPort;
  QComboBox* ComboBoxProtocol;
  QComboBox* ComboBoxBaudrate;
  QCheckBox* ToggleSwitchNetwork;
  TNumberBox* NumberBoxScanStart;
  TNumberBox* NumberBoxScanEnd;
  QTreeWidget* ListViewDevice;
  QPushButton* ButtonSearchDevices;
  QPushButton* ButtonAdd;
  QPushButton* ButtonLSS;
  QAction* ActionDeleteVirtualDevice;
  QToolButton* ToolButtonRefreshPorts;
  QToolButton* ToolButtonAddPort;
  QToolButton* ToolButtonEditPort;
  QToolButton* ToolButtonDeletePort;

private:
  void BuildWindow();
  void Render();
  void RenderLists();
  void RenderFound();
  QTreeWidgetItem* RowItem(int index) const;
  int SelectedRow() const;
  // The option changes that the combo wrappers and the range input hand in.
  void OnBaudrateChanged(unsigned rate);
  void OnScanRangeChanged();
  void ToggleSwitchNetworkClick(bool on);
  // "Aktualisieren", "Anhalten" or "Hinzufügen": one button, as the model's state says.
  void SearchButtonClicked();
  void ButtonLSSClick();
  void ListViewDeviceItemChecked(QTreeWidgetItem* item, int column);
  void ListViewDeviceSelectItem();
  void LinkLabelHelpPortLinkClick();
  void LinkLabelHelpDevLinkClick();
  // The close that done() delayed: the search has stopped meanwhile.
  void TimerCloseTimer();
  void AddPortClicked();
  void EditPortClicked();
  void DeletePortClicked();
  void ListContextMenu(const QPoint& at);
  void ShowHelp(int topic);
  IPortManager* PortManager() const;

  std::unique_ptr<CWizConnection> Model;
  IGUI* Gui;                      // not owned
  TNodeExplorerWin* NodeExplorer;  // not owned
  QList<QIcon> DriveImages;
  std::unique_ptr<TComboVector<int32_t>> IntfTypeCombo;
  std::unique_ptr<TComboVector<CNodePort>> PortCombo;
  std::unique_ptr<TComboVector<CNodeProtocol>> ProtocolCombo;
  std::unique_ptr<TBaudrateSelector> BaudrateSelector;
  std::unique_ptr<TRangeInputHandler> ScanRangeInput;
  uint64_t RenderedListsRevision = UINT64_MAX;
  std::vector<std::string> RenderedGroups;  // one per row, as last drawn
  bool RenderedGroupView = false;
  bool Closing = false;
  int SavedModalResult = 0;  // the result done() was given, while the window closes
  QTimer* TimerClose;

  QLabel* LabelFoundDevices;
  QWidget* StackPanelPortOptions;
  QWidget* StackPanelProtocol;
  QWidget* StackPanelSearchOptions;
  QWidget* StackPanelNetworkOption;
  QWidget* StackPanelBaudrate;
  QWidget* StackPanelScanRange;
  QLabel* LabelBaudUnit;
  QWidget* PanelPortError;
  QLabel* LabelPortError;
  QLabel* LinkLabelHelpPort;
  QLabel* LinkLabelHelpDev;
  QLabel* LabelInfo;
  QWidget* PanelUnconfiguredLSS;
  QWidget* PanelState;
  QProgressBar* ActivityIndicatorSearch;
  QLabel* LabelState;
};

// The wizard as the project pane opens it (its ConnectionWizard hook): modal over owner; true when
// closed with "Übernehmen" (or "Verbinden"), with the chosen drives in list order. Taking them
// into the project is the pane's part.
bool ExecuteConnectionWizard(QWidget* owner, IGUI* gui, TNodeExplorerWin* explorer, const QList<QIcon>& drivePictures,
                             CDevice* device, std::vector<SFoundNode>& chosen);
