#pragma once
// The modal dialog "Trace-Einstellungen": for the active configuration of a clone of the
// drive's trace settings the recorder (buffer, sample interval, trigger), the logger (time
// base, interval) and the data sources (mapping frame); for all configurations the PC buffer,
// its behaviour at the limit and the TxPDOs the logger may use. It also keeps the user's own
// trace sources, offered for editing in maker mode only, and writes them back when it goes.
// It never talks to the drive; the caller merges the clone on OK (1) and drops it otherwise.

#include <QDialog>

#include <memory>
#include <vector>

#include "TraceConfigEdit.h"
#include "UserTraceSources.h"

class CNumberInputHandler;
class CTraceConfig;
class CTraceSettings;
class IObjDictn;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TFrameMapping;
class TNumberBox;
struct SObjEntry;

class TFormTraceConfig : public QDialog
{
  Q_OBJECT

public:
  // settings: the clone the dialog edits in place (borrowed); proposed entries and the
  // dictionary are borrowed. makerMode offers the user's own sources for editing.
  TFormTraceConfig(QWidget* owner, int txPdoCount, const std::vector<SObjEntry*>& proposed, IObjDictn* dictionary,
                   CTraceSettings* settings, bool makerMode);
  ~TFormTraceConfig() override;

  // OK closes only when the recorder page holds a buffer that fits; it stores the pages first.
  void done(int result) override;

  // Handlers, public for the window's tests.
  void LinkLabelTrigSrcLinkClick();
  void CheckBoxMaxRecBufClick();
  void ActionNewSourceExecute(bool fromAction);
  void ActionDelSourceMenuExecute();
  void PopupMenuSourcesPopup();
  bool ValidateRecorderBuffer();
  QTreeWidget* GetUserSourceView() const { return FUserSourceView; }
  const TUserSources& GetUserSources() const { return FUserSources; }
  // The tree node of a configuration's page ("Datenquellen", "Logger", "Recorder").
  QTreeWidgetItem* ConfigNode(int config, int child = -1) const;

  QTreeWidget* TreeView1 = nullptr;
  QLabel* LabelTitle = nullptr;
  QStackedWidget* PageControl1 = nullptr;
  QWidget* TabSheetRec = nullptr;
  QWidget* TabSheetLog = nullptr;
  QWidget* TabSheetSrc = nullptr;
  QWidget* TabSheetGeneral = nullptr;
  QLineEdit* EditBuffer = nullptr;
  QCheckBox* CheckBoxMaxRecBuf = nullptr;
  QComboBox* ComboBoxSampletime = nullptr;
  QLabel* LinkLabelTrigSrc = nullptr;
  QComboBox* ComboBoxTrigEdge = nullptr;
  QLineEdit* EditTrigDelay = nullptr;
  QComboBox* ComboBoxTriggerMode = nullptr;
  QWidget* StackPanelTrigThr = nullptr;
  QLineEdit* EditTrigThreshold = nullptr;
  QWidget* StackPanelLogicTrigger = nullptr;
  QLineEdit* EditANDMask = nullptr;
  QLineEdit* EditORMask = nullptr;
  QRadioButton* RadioButtonTimeBaseDevice = nullptr;
  QRadioButton* RadioButtonTimeBasePC = nullptr;
  QComboBox* ComboBoxLogSampleTime = nullptr;
  TFrameMapping* FrameMappingSrc = nullptr;
  TNumberBox* NumberBoxTotalBufSize = nullptr;
  QRadioButton* RadioButtonBufLin = nullptr;
  QRadioButton* RadioButtonBufRing = nullptr;
  QWidget* StackPanelPdo = nullptr;
  QListWidget* CheckListBoxPdo = nullptr;
  QMenu* PopupMenuSources = nullptr;
  QAction* ActionDelSourceMenu = nullptr;
  QAction* ActionEditSource = nullptr;
  QAction* ActionViewSource = nullptr;
  QAction* ActionNewSource = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

private:
  struct STraceNodeData
  {
    CTraceConfig* Config = nullptr;
    QWidget* Page = nullptr;
  };

  void BuildForm();
  void PrepareControls();
  void BuildSourceLists();
  void BuildTree();
  void LoadConfigToPages(CTraceConfig* config);
  traceconfig::SConfigPages PagesFromControls() const;
  void StoreControlsToConfig(CTraceConfig* config);
  bool ValidateRecorderBuffer(CTraceConfig* config);
  void FillMaxRecorderBuffer();
  void ShowPage(QTreeWidgetItem* node);
  void TreeView1Change(QTreeWidgetItem* node, QTreeWidgetItem* previous);
  void TabSheetRecShow();
  void RefreshUserSourceItems();
  static void OnMappingChanged(void* self, int reason);
  STraceNodeData* NodeData(QTreeWidgetItem* node) const;

  CTraceSettings* FSettings;
  IObjDictn* FDictionary;
  std::vector<SObjEntry*> FProposedSources;
  int FTxPdoCount;
  bool FMakerMode;
  std::vector<SObjEntry*> FAllSources;
  TUserSources FUserSources;
  SUserSourcesKept FUserSourcesKept;  // what the file held beyond FUserSources
  std::vector<SObjEntry*> FUserSourcePointers;
  QTreeWidget* FUserSourceView = nullptr;
  std::unique_ptr<CNumberInputHandler> FTotalBufHandler;
  std::vector<std::unique_ptr<STraceNodeData>> FNodeData;
  traceconfig::SConfigPages FShown;  // what the pages showed when loaded (mask texts)
  // The number fields check against copies of the drive's objects, never its cached values.
  traceconfig::CFieldCheck FCheckBuffer, FCheckThreshold, FCheckDelay, FCheckAndMask, FCheckOrMask;
  bool FLogicAvailable = false;
  bool FSwitching = false;
  bool FUserSourcesChanged = false;  // the file is written only when the list changed
};
