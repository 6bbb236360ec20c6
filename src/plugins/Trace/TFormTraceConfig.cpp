/*
 * Builds the trace settings dialog in code and moves values between its pages and a CTraceSettings
 * object. One set of pages serves all configurations: the tree picks a page, and the controls hold
 * the values of the active configuration until a node of another one is chosen. At that moment the
 * old values are checked and stored, the active configuration changes and the pages are loaded
 * again. done() runs the same check and store for OK and adds the general settings. Because
 * switching already writes into the settings object, cancelling relies on the caller having passed
 * a clone. User sources go their own way: they are loaded from a file at the start and saved by
 * the destructor.
 */
#include "TFormTraceConfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <exception>

#include "CMappingEditor.h"
#include "CNumberInputHandler.h"
#include "CTraceSettings.h"
#include "FormPlacement.h"
#include "HlpVcl.h"
#include "ISys.h"
#include "Settings.h"
#include "StringTable.h"
#include "TFormEditSource.h"
#include "TFrameMapping.h"
#include "TNumberBox.h"
#include "TSearchExtObj.h"
#include "TSettingsData.h"

namespace {

// The size is scaled from the widget's own font, so headings follow the user's font setting: 9 pt
// becomes 10.2 pt.
QLabel* Heading(const QString& text, QWidget* parent)
{
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 17.0 / 15.0);
  label->setFont(font);
  return label;
}

// A label over its control, as the pages stack them.
void AddGroup(QVBoxLayout* page, const QString& label, QWidget* control, const QString& unit = {})
{
  // The labels are created without a parent; they get one, and with it an owner, when the group is
  // added to a layout that belongs to a page.
  auto* group = new QVBoxLayout;
  group->setSpacing(5);
  group->addWidget(new QLabel(label));
  auto* row = new QHBoxLayout;
  row->addWidget(control);
  if (!unit.isEmpty())
    row->addWidget(new QLabel(unit));
  // The stretch takes the spare width, so the control keeps its natural size and the unit stays
  // right beside it.
  row->addStretch(1);
  group->addLayout(row);
  page->addLayout(group);
  page->addSpacing(12);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }
// Trims as well, so blanks around a typed number reach neither the field checks nor the stored
// pages.
std::string U(const QString& text) { return text.trimmed().toStdString(); }

}  // namespace

// The order of the steps matters: the controls must exist before anything fills them, the lists
// must be filled before rows are checked or object lists handed on, and BuildTree comes last
// because it loads the active configuration into the finished controls. The settings object is not
// owned and is changed in place. A negative PDO count is treated as 0.
TFormTraceConfig::TFormTraceConfig(QWidget* owner, int txPdoCount, const std::vector<SObjEntry*>& proposed,
                                   IObjDictn* dictionary, CTraceSettings* settings, bool makerMode)
  : QDialog(owner), FSettings(settings), FDictionary(dictionary), FProposedSources(proposed),
    FTxPdoCount(std::max(0, txPdoCount)), FMakerMode(makerMode)
{
  setObjectName(QStringLiteral("FormTraceConfig"));
  setWindowTitle(QStringLiteral("Trace-Einstellungen"));
  BuildForm();

  // BuildForm's handlers already hold the addresses of these check members. Assigning new values
  // into them keeps those connections working, whereas moving the checks elsewhere would leave the
  // handlers with stale pointers.
  FCheckBuffer = traceconfig::CFieldCheck(FDictionary, traceconfig::kRefBuffer);
  FCheckThreshold = traceconfig::CFieldCheck(FDictionary, traceconfig::kRefThreshold);
  FCheckDelay = traceconfig::CFieldCheck(FDictionary, traceconfig::kRefDelay);
  // This flag decides in three places: which mask checks get an object here, whether leaving a
  // mask field runs its check, and what StorePages is told when the controls are written back.
  FLogicAvailable = FSettings->GetAuxFlag();
  if (FLogicAvailable) {
    FCheckAndMask = traceconfig::CFieldCheck(FDictionary, traceconfig::kRefAndMask);
    FCheckOrMask = traceconfig::CFieldCheck(FDictionary, traceconfig::kRefOrMask);
  } else {
    // The drive offers no logic trigger: its mode and masks are shown as stored, not edited.
    ComboBoxTriggerMode->setEnabled(false);
    EditANDMask->setReadOnly(true);
    EditORMask->setReadOnly(true);
  }

  FTotalBufHandler = std::make_unique<CNumberInputHandler>(NumberBoxTotalBufSize, 0, true);
  // The same range, 1 to INT32_MAX, is applied again by the clamp in done(); change both together.
  FTotalBufHandler->SetIntegerRange(FSettings->GetTotBufSize(), 1, INT32_MAX);

  PrepareControls();
  BuildSourceLists();

  FrameMappingSrc->AddObjectList(FProposedSources, Q(platform::LoadString(3501)));
  FrameMappingSrc->AddObjectList(FAllSources, Q(platform::LoadString(3502)));
  if (FMakerMode) {
    FUserSourceView = FrameMappingSrc->AddObjectList(FUserSourcePointers, Q(platform::LoadString(3503)));
    RemoveCopyMgr(FUserSourceView);
    FUserSourceView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FUserSourceView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
      // The visible entries depend on the selection, so they are set anew just before each popup.
      // The position arrives in viewport coordinates, hence the mapping through viewport().
      PopupMenuSourcesPopup();
      PopupMenuSources->popup(FUserSourceView->viewport()->mapToGlobal(at));
    });
  }
  FrameMappingSrc->SetOnMappingChanged(&TFormTraceConfig::OnMappingChanged, this);
  const int pageIdx = hlp::settings::ReadInteger("Trace", "PageIdxObj", 0);
  // The remembered index can come from a session with another number of object lists, as the
  // user's list is added in maker mode alone; an index out of range leaves the frame's own choice.
  if (pageIdx >= 0 && pageIdx < FrameMappingSrc->PageControlObj->count())
    FrameMappingSrc->PageControlObj->setCurrentIndex(pageIdx);

  RadioButtonBufLin->setChecked(FSettings->GetTotBufIsLin());
  RadioButtonBufRing->setChecked(!FSettings->GetTotBufIsLin());
  const std::vector<int>& pdos = FSettings->GetTxPdos();
  // PDO numbers start at 1 and rows at 0. With four PDOs and {1, 3} stored, rows 0 and 2 are
  // checked. A stored number above the count has no row, so it is not in the list done() writes
  // back.
  for (int i = 0; i < CheckListBoxPdo->count(); ++i)
    CheckListBoxPdo->item(i)->setCheckState(std::find(pdos.begin(), pdos.end(), i + 1) != pdos.end() ? Qt::Checked
                                                                                                    : Qt::Unchecked);
  BuildTree();
}

// Both blocks catch std::exception because an exception leaving a destructor would end the
// program. The child widgets can still be read here, since Qt deletes them after this body has
// run.
TFormTraceConfig::~TFormTraceConfig()
{
  // The user's sources are kept whatever button closed the dialog. An unchanged list is not
  // written: records of the file that were left out as unreadable stay in it.
  try {
    // FUserSourcesKept goes back into the file along with the list, which is how records that
    // could not be read survive a change to the others.
    if (FUserSourcesChanged)
      SaveUserSources(UserSourcesPath(hlp::settings::GetPaths()->User.Database), FUserSources, FUserSourcesKept);
  } catch (const std::exception& e) {
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
  }
  try {
    hlp::settings::SaveFormPlacement("Trace", this);
    hlp::settings::WriteInteger("Trace", "PageIdxObj", FrameMappingSrc->PageControlObj->currentIndex());
  } catch (const std::exception&) {
    // The layout is simply not remembered.
  }
}

// Creates the widgets, the menu and the connections, but fills in no stored values. The check
// members and FLogicAvailable get their final values afterwards, so the handlers look at them when
// they run and not when they are connected.
void TFormTraceConfig::BuildForm()
{
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  main->addWidget(splitter, 1);

  TreeView1 = new QTreeWidget(splitter);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setFrameShape(QFrame::NoFrame);
  TreeView1->setMinimumWidth(fontMetrics().averageCharWidth() * 28);

  auto* panelMain = new QWidget(splitter);
  panelMain->setObjectName(QStringLiteral("PanelMain"));
  panelMain->setAutoFillBackground(true);
  panelMain->setBackgroundRole(QPalette::Base);
  auto* mainLayout = new QVBoxLayout(panelMain);
  mainLayout->setContentsMargins(12, 0, 12, 0);
  LabelTitle = new QLabel(panelMain);
  LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
  LabelTitle->setTextFormat(Qt::PlainText);  // names a configuration
  QFont titleFont = LabelTitle->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 20.0 / 15.0);
  LabelTitle->setFont(titleFont);
  LabelTitle->setMinimumHeight(LabelTitle->fontMetrics().height() * 2);
  mainLayout->addWidget(LabelTitle);
  auto* line = new QFrame(panelMain);
  line->setFrameShape(QFrame::HLine);
  mainLayout->addWidget(line);
  // A stacked widget has no tabs of its own: the tree, the trigger link and a failed buffer check
  // bring pages to the front.
  PageControl1 = new QStackedWidget(panelMain);
  mainLayout->addWidget(PageControl1, 1);
  splitter->setStretchFactor(1, 1);

  // Recorder
  TabSheetRec = new QWidget;
  TabSheetRec->setObjectName(QStringLiteral("TabSheetRec"));
  // The stack does not display the window titles of its pages. They serve as node texts in
  // BuildTree and as part of the heading in ShowPage, and LinkLabelTrigSrcLinkClick finds the data
  // source node by comparing its text with the title.
  TabSheetRec->setWindowTitle(QStringLiteral("Recorder"));
  auto* rec = new QVBoxLayout(TabSheetRec);
  EditBuffer = new QLineEdit(TabSheetRec);
  EditBuffer->setObjectName(QStringLiteral("EditBuffer"));
  // The validator filters characters and still lets an empty or far too large text through. The
  // limits are checked when the field is left and again in ValidateRecorderBuffer.
  EditBuffer->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditBuffer));
  AddGroup(rec, QStringLiteral("Puffergröße"), EditBuffer, QStringLiteral("Werte"));
  CheckBoxMaxRecBuf = new QCheckBox(QStringLiteral("Gesamten Gerätepuffer verwenden"), TabSheetRec);
  CheckBoxMaxRecBuf->setObjectName(QStringLiteral("CheckBoxMaxRecBuf"));
  rec->addWidget(CheckBoxMaxRecBuf);
  rec->addSpacing(12);
  ComboBoxSampletime = new QComboBox(TabSheetRec);
  ComboBoxSampletime->setObjectName(QStringLiteral("ComboBoxSampletime"));
  AddGroup(rec, QStringLiteral("Abtastintervall"), ComboBoxSampletime, QStringLiteral("x 0,1 ms"));
  rec->addSpacing(12);
  rec->addWidget(Heading(QStringLiteral("Triggereinstellungen"), TabSheetRec));
  LinkLabelTrigSrc = new QLabel(TabSheetRec);
  LinkLabelTrigSrc->setObjectName(QStringLiteral("LinkLabelTrigSrc"));
  LinkLabelTrigSrc->setToolTip(QStringLiteral("Triggerquelle einstellen"));
  LinkLabelTrigSrc->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  AddGroup(rec, QStringLiteral("Triggerquelle"), LinkLabelTrigSrc);
  ComboBoxTrigEdge = new QComboBox(TabSheetRec);
  ComboBoxTrigEdge->setObjectName(QStringLiteral("ComboBoxTrigEdge"));
  // The order is part of the data: the index is stored as the edge, 0 for rising and 1 for
  // falling.
  ComboBoxTrigEdge->addItems({QStringLiteral("Steigend"), QStringLiteral("Fallend")});
  AddGroup(rec, QStringLiteral("Flanke"), ComboBoxTrigEdge);
  // Both validators are shared by several fields, so the dialog owns them and not one of the
  // edits. They restrict characters, not the form: a lone minus sign or an x in the middle of a
  // mask gets past them and is left to the field checks.
  const auto* signedInt = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this);
  const auto* hex = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-fxX ]*")), this);
  EditTrigDelay = new QLineEdit(QStringLiteral("100"), TabSheetRec);
  EditTrigDelay->setObjectName(QStringLiteral("EditTrigDelay"));
  EditTrigDelay->setValidator(signedInt);
  AddGroup(rec, QStringLiteral("Verzögerung"), EditTrigDelay, QStringLiteral("Abtastpunkte"));
  ComboBoxTriggerMode = new QComboBox(TabSheetRec);
  ComboBoxTriggerMode->setObjectName(QStringLiteral("ComboBoxTriggerMode"));
  // Index 1 is the logic trigger, and the code that swaps the two panels below tests for exactly
  // that index. Inserting an entry before it would break those tests and the stored mode.
  ComboBoxTriggerMode->addItems({QStringLiteral("Schwellwerttrigger"), QStringLiteral("Logiktrigger")});
  AddGroup(rec, QStringLiteral("Triggermodus"), ComboBoxTriggerMode);
  StackPanelTrigThr = new QWidget(TabSheetRec);
  StackPanelTrigThr->setObjectName(QStringLiteral("StackPanelTrigThr"));
  auto* thr = new QVBoxLayout(StackPanelTrigThr);
  thr->setContentsMargins(0, 0, 0, 0);
  EditTrigThreshold = new QLineEdit(QStringLiteral("100"), StackPanelTrigThr);
  EditTrigThreshold->setObjectName(QStringLiteral("EditTrigThreshold"));
  EditTrigThreshold->setValidator(signedInt);
  AddGroup(thr, QStringLiteral("Schwellwert"), EditTrigThreshold);
  rec->addWidget(StackPanelTrigThr);
  StackPanelLogicTrigger = new QWidget(TabSheetRec);
  StackPanelLogicTrigger->setObjectName(QStringLiteral("StackPanelLogicTrigger"));
  auto* logic = new QVBoxLayout(StackPanelLogicTrigger);
  logic->setContentsMargins(0, 0, 0, 0);
  EditANDMask = new QLineEdit(QStringLiteral("0x0000"), StackPanelLogicTrigger);
  EditANDMask->setObjectName(QStringLiteral("EditANDMask"));
  EditANDMask->setValidator(hex);
  AddGroup(logic, QStringLiteral("AND Maske"), EditANDMask);
  EditORMask = new QLineEdit(QStringLiteral("0x0000"), StackPanelLogicTrigger);
  EditORMask->setObjectName(QStringLiteral("EditORMask"));
  EditORMask->setValidator(hex);
  AddGroup(logic, QStringLiteral("OR Maske"), EditORMask);
  rec->addWidget(StackPanelLogicTrigger);
  // Matches the first entry, which a combo box selects by itself when items are added; showing
  // both panels until the first load would be wrong.
  StackPanelLogicTrigger->hide();
  rec->addStretch(1);

  // Logger
  TabSheetLog = new QWidget;
  TabSheetLog->setObjectName(QStringLiteral("TabSheetLog"));
  TabSheetLog->setWindowTitle(QStringLiteral("Logger"));
  auto* log = new QVBoxLayout(TabSheetLog);
  log->addWidget(new QLabel(QStringLiteral("Abtastintervall"), TabSheetLog));
  // Radio buttons with the same parent exclude each other. This pair therefore needs a page
  // without other radio buttons, or a button group of its own.
  RadioButtonTimeBaseDevice = new QRadioButton(QStringLiteral("Schnellstmögliche Abtastung"), TabSheetLog);
  RadioButtonTimeBaseDevice->setObjectName(QStringLiteral("RadioButtonTimeBaseDevice"));
  RadioButtonTimeBaseDevice->setChecked(true);
  RadioButtonTimeBasePC = new QRadioButton(QStringLiteral("Festes Abtastintervall"), TabSheetLog);
  RadioButtonTimeBasePC->setObjectName(QStringLiteral("RadioButtonTimeBasePC"));
  log->addWidget(RadioButtonTimeBaseDevice);
  log->addWidget(RadioButtonTimeBasePC);
  auto* logTs = new QHBoxLayout;
  logTs->addSpacing(fontMetrics().averageCharWidth() * 3);
  ComboBoxLogSampleTime = new QComboBox(TabSheetLog);
  ComboBoxLogSampleTime->setObjectName(QStringLiteral("ComboBoxLogSampleTime"));
  logTs->addWidget(ComboBoxLogSampleTime);
  logTs->addWidget(new QLabel(QStringLiteral("ms"), TabSheetLog));
  logTs->addStretch(1);
  log->addLayout(logTs);
  log->addStretch(1);

  // Data sources
  TabSheetSrc = new QWidget;
  TabSheetSrc->setObjectName(QStringLiteral("TabSheetSrc"));
  TabSheetSrc->setWindowTitle(QStringLiteral("Datenquellen"));
  auto* src = new QVBoxLayout(TabSheetSrc);
  src->setContentsMargins(0, 0, 0, 0);
  FrameMappingSrc = new TFrameMapping(TabSheetSrc);
  FrameMappingSrc->setObjectName(QStringLiteral("FrameMappingSrc"));
  src->addWidget(FrameMappingSrc);

  // General
  TabSheetGeneral = new QWidget;
  TabSheetGeneral->setObjectName(QStringLiteral("TabSheetGeneral"));
  TabSheetGeneral->setWindowTitle(QStringLiteral("Allgemein"));
  auto* general = new QVBoxLayout(TabSheetGeneral);
  general->addWidget(Heading(QStringLiteral("Gesamtpuffer für Datenaufzeichnung (PC-Arbeitsspeicher)"), TabSheetGeneral));
  NumberBoxTotalBufSize = new TNumberBox(TabSheetGeneral);
  NumberBoxTotalBufSize->setObjectName(QStringLiteral("NumberBoxTotalBufSize"));
  AddGroup(general, QStringLiteral("Begrenzung"), NumberBoxTotalBufSize, QStringLiteral("Werte"));
  general->addWidget(new QLabel(QStringLiteral("Bei Erreichen der Begrenzung"), TabSheetGeneral));
  RadioButtonBufLin = new QRadioButton(QStringLiteral("Die Aufzeichnung beenden"), TabSheetGeneral);
  RadioButtonBufLin->setObjectName(QStringLiteral("RadioButtonBufLin"));
  RadioButtonBufRing = new QRadioButton(QStringLiteral("Ältere Daten löschen"), TabSheetGeneral);
  RadioButtonBufRing->setObjectName(QStringLiteral("RadioButtonBufRing"));
  general->addWidget(RadioButtonBufLin);
  general->addWidget(RadioButtonBufRing);
  general->addSpacing(24);
  // Heading and list share this panel so that PrepareControls can hide both at once for a drive
  // without TxPDOs.
  StackPanelPdo = new QWidget(TabSheetGeneral);
  StackPanelPdo->setObjectName(QStringLiteral("StackPanelPdo"));
  auto* pdo = new QVBoxLayout(StackPanelPdo);
  pdo->setContentsMargins(0, 0, 0, 0);
  pdo->addWidget(Heading(QStringLiteral("Für Logger freigegebene TxPDO"), StackPanelPdo));
  CheckListBoxPdo = new QListWidget(StackPanelPdo);
  CheckListBoxPdo->setObjectName(QStringLiteral("CheckListBoxPdo"));
  CheckListBoxPdo->setFlow(QListView::LeftToRight);
  CheckListBoxPdo->setWrapping(true);
  CheckListBoxPdo->setFrameShape(QFrame::NoFrame);
  pdo->addWidget(CheckListBoxPdo);
  general->addWidget(StackPanelPdo);
  general->addStretch(1);

  // The pages were created without a parent; adding them here hands them to the stack. The order
  // does not matter to the rest of the code, which addresses pages by pointer and not by index.
  for (QWidget* page : {TabSheetRec, TabSheetLog, TabSheetSrc, TabSheetGeneral})
    PageControl1->addWidget(page);

  // Buttons
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(8, 8, 8, 8);
  buttons->addStretch(1);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  main->addLayout(buttons);
  connect(ButtonOK, &QPushButton::clicked, this, [this] { done(1); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(2); });

  // User sources' menu
  PopupMenuSources = new QMenu(this);
  ActionDelSourceMenu = PopupMenuSources->addAction(QStringLiteral("Entfernen"));
  ActionEditSource = PopupMenuSources->addAction(QStringLiteral("Bearbeiten"));
  ActionViewSource = PopupMenuSources->addAction(QStringLiteral("Ansicht"));
  ActionNewSource = PopupMenuSources->addAction(QStringLiteral("Neue Quelle erstellen"));
  // One handler is enough for these actions, as the selection in the list decides between editing
  // and creating.
  for (QAction* a : {ActionEditSource, ActionViewSource, ActionNewSource})
    connect(a, &QAction::triggered, this, [this] { ActionNewSourceExecute(true); });
  connect(ActionDelSourceMenu, &QAction::triggered, this, [this] { ActionDelSourceMenuExecute(); });

  // Handlers
  connect(TreeView1, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* node, QTreeWidgetItem* previous) { TreeView1Change(node, previous); });
  connect(LinkLabelTrigSrc, &QLabel::linkActivated, this, [this] { LinkLabelTrigSrcLinkClick(); });
  // clicked is raised by the user and not by setChecked(), so loading a configuration does not
  // replace its stored buffer size with the computed maximum.
  connect(CheckBoxMaxRecBuf, &QCheckBox::clicked, this, [this] { CheckBoxMaxRecBufClick(); });
  connect(ComboBoxTriggerMode, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    StackPanelTrigThr->setVisible(index != 1);
    StackPanelLogicTrigger->setVisible(index == 1);
  });
  // A change raises toggled for both buttons. The handler reads the state instead of the signal's
  // argument, so either call gives the same result.
  for (QRadioButton* r : {RadioButtonTimeBaseDevice, RadioButtonTimeBasePC})
    connect(r, &QRadioButton::toggled, this,
            [this] { ComboBoxLogSampleTime->setEnabled(RadioButtonTimeBasePC->isChecked()); });
  // Leaving a number field with a text outside its object's type and limits puts the last
  // valid text back.
  const std::pair<QLineEdit*, traceconfig::CFieldCheck*> checks[] = {
    {EditBuffer, &FCheckBuffer}, {EditTrigThreshold, &FCheckThreshold}, {EditTrigDelay, &FCheckDelay},
    {EditANDMask, &FCheckAndMask}, {EditORMask, &FCheckOrMask}};
  // The pointers are copied into the handler because the array is gone once BuildForm returns; the
  // edits and checks they point to live as long as the dialog.
  for (const auto& [edit, check] : checks)
    connect(edit, &QLineEdit::editingFinished, this, [this, edit = edit, check = check] {
      // Without a logic trigger the two mask checks were given no object, so running them could
      // replace the stored text that is merely on display.
      if (edit == EditANDMask || edit == EditORMask) {
        if (!FLogicAvailable)
          return;
      }
      const QString shown = Q(check->Leave(U(edit->text())));
      // Setting an equal text would still move the cursor and drop the field's undo history.
      if (shown != edit->text())
        edit->setText(shown);
    });
}

void TFormTraceConfig::PrepareControls()
{
  // Entry i sits at index i - 1. With the unit "x 0,1 ms" the list covers 0.1 ms to 25.5 ms; "10"
  // at index 9 means 1 ms.
  for (int i = 1; i <= 255; ++i)
    ComboBoxSampletime->addItem(QString::number(i));
  for (int ms : traceconfig::LogSampleTimes())
    ComboBoxLogSampleTime->addItem(QString::number(ms));
  StackPanelPdo->setVisible(FTxPdoCount > 0);
  CheckListBoxPdo->clear();
  for (int i = 1; i <= FTxPdoCount; ++i) {
    auto* item = new QListWidgetItem(Q(platform::LoadString(3505)) + QString::number(i), CheckListBoxPdo);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // Sets the default size first, so that a stored placement can replace it.
  resize(880, 640);
  try {
    hlp::settings::LoadFormPlacement("Trace", this);
  } catch (const std::exception&) {
    // A damaged placement leaves the default size.
  }
}

// Fills the lists which the constructor then hands to the mapping frame. Without a dictionary the
// list of all sources stays empty.
void TFormTraceConfig::BuildSourceLists()
{
  if (FDictionary != nullptr)
    FAllSources = traceconfig::AllSources(*FDictionary);
  const std::string path = UserSourcesPath(hlp::settings::GetPaths()->User.Database);
  const std::vector<std::string> messages = LoadUserSources(path, FUserSources, &FUserSourcesKept);
  // The messages are joined with line breaks into one box; the sources that could be read are used
  // all the same.
  if (!messages.empty()) {
    std::string text;
    for (const std::string& m : messages)
      text += (text.empty() ? "" : "\n") + m;
    GetSys().ShowMessage(text, eMsgError, eMsgOk);
  }
  // A second list of plain pointers to the entries FUserSources owns. Adding and deleting a source
  // must change both. The entries live on the heap, so their addresses hold when the owning vector
  // grows.
  FUserSourcePointers.clear();
  for (const auto& source : FUserSources)
    FUserSourcePointers.push_back(source.get());
}

// The item carries a bare pointer while FNodeData owns the record, so the result is valid until
// BuildTree runs again. An item without data gives null, as does a null node.
TFormTraceConfig::STraceNodeData* TFormTraceConfig::NodeData(QTreeWidgetItem* node) const
{
  return node != nullptr ? static_cast<STraceNodeData*>(node->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

QTreeWidgetItem* TFormTraceConfig::ConfigNode(int config, int child) const
{
  // Top-level item 0 is the general page, so configuration 0 is item 1. ConfigNode(0, 2) gives the
  // recorder node of the first configuration, and a negative child gives the configuration's own
  // node. Indexes out of range give null.
  QTreeWidgetItem* top = TreeView1->topLevelItem(config + 1);
  if (top == nullptr || child < 0)
    return top;
  return top->child(child);
}

void TFormTraceConfig::BuildTree()
{
  // Keeps TreeView1Change from reacting while items and their records are replaced. The tree is
  // cleared before FNodeData so that no item is left pointing to a freed record.
  FSwitching = true;
  TreeView1->clear();
  FNodeData.clear();
  auto addNode = [this](QTreeWidgetItem* parent, const QString& text, CTraceConfig* config, QWidget* page) {
    auto* node = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
    node->setText(0, text);
    FNodeData.push_back(std::make_unique<STraceNodeData>(STraceNodeData{config, page}));
    node->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(FNodeData.back().get())));
    return node;
  };
  addNode(nullptr, TabSheetGeneral->windowTitle(), nullptr, TabSheetGeneral);
  CTraceConfig* active = FSettings->GetActiveConfig();
  QTreeWidgetItem* selected = nullptr;
  for (int i = 0; i < FSettings->GetConfigCount(); ++i) {
    CTraceConfig* config = FSettings->GetConfig(i);
    // The configuration's own node opens the data sources page, the same one as its first child.
    QTreeWidgetItem* top = addNode(nullptr, Q(config->GetDispName()), config, TabSheetSrc);
    addNode(top, TabSheetSrc->windowTitle(), config, TabSheetSrc);
    addNode(top, TabSheetLog->windowTitle(), config, TabSheetLog);
    addNode(top, TabSheetRec->windowTitle(), config, TabSheetRec);
    // Called in configuration order, because LoadConfigToPages later picks the page of
    // PageControlMap by the configuration's index.
    FrameMappingSrc->SetMapping(config->GetMappingList());
    top->setExpanded(config == active);
    if (config == active)
      selected = top;
  }
  FSwitching = false;
  // The load has to be explicit: the selection below does run TreeView1Change, but that loads
  // values only when the node belongs to a configuration other than the active one.
  LoadConfigToPages(active);
  if (selected != nullptr)
    TreeView1->setCurrentItem(selected);
}

void TFormTraceConfig::LoadConfigToPages(CTraceConfig* config)
{
  if (config == nullptr)
    return;
  FShown = traceconfig::LoadPages(*config);
  EditBuffer->setText(Q(FShown.Buffer));
  // Show() follows each text set by code, so that the check falls back to this configuration's
  // value and not to that of the previous one.
  FCheckBuffer.Show(FShown.Buffer);
  CheckBoxMaxRecBuf->setChecked(FShown.UseMaxBuf);
  EditBuffer->setEnabled(!FShown.UseMaxBuf);
  ComboBoxSampletime->setCurrentIndex(FShown.SampleTimeIndex);
  EditTrigThreshold->setText(Q(FShown.Threshold));
  FCheckThreshold.Show(FShown.Threshold);
  ComboBoxTrigEdge->setCurrentIndex(FShown.Edge);
  EditTrigDelay->setText(Q(FShown.Delay));
  FCheckDelay.Show(FShown.Delay);
  EditANDMask->setText(Q(FShown.AndMask));
  EditORMask->setText(Q(FShown.OrMask));
  FCheckAndMask.Show(FShown.AndMask);
  FCheckOrMask.Show(FShown.OrMask);
  ComboBoxTriggerMode->setCurrentIndex(FShown.TriggerMode);
  // Set directly as well, since the combo box raises no signal when the new configuration has the
  // same mode as the old one.
  StackPanelTrigThr->setVisible(FShown.TriggerMode != 1);
  StackPanelLogicTrigger->setVisible(FShown.TriggerMode == 1);
  RadioButtonBufRing->setChecked(!RadioButtonBufLin->isChecked());
  // Qt ignores unchecking the checked button of an exclusive pair. Whichever of these two lines
  // passes true makes the switch, so both are needed.
  RadioButtonTimeBasePC->setChecked(FShown.TimeBasePC);
  RadioButtonTimeBaseDevice->setChecked(!FShown.TimeBasePC);
  ComboBoxLogSampleTime->setCurrentIndex(FShown.LogSampleTimeIndex);
  ComboBoxLogSampleTime->setEnabled(RadioButtonTimeBasePC->isChecked());
  // The mapping frame shows this configuration's list again.
  for (int i = 0; i < FSettings->GetConfigCount(); ++i)
    if (FSettings->GetConfig(i) == config && i < FrameMappingSrc->PageControlMap->count()) {
      FrameMappingSrc->PageControlMap->setCurrentIndex(i);
      FrameMappingSrc->UpdateMapping(config->GetMappingList());
    }
  TabSheetRecShow();
}

// The counterpart of LoadConfigToPages: a value added to one of them has to be added to the other,
// or it is lost on the next switch.
traceconfig::SConfigPages TFormTraceConfig::PagesFromControls() const
{
  traceconfig::SConfigPages p;
  p.Buffer = U(EditBuffer->text());
  p.UseMaxBuf = CheckBoxMaxRecBuf->isChecked();
  p.SampleTimeIndex = ComboBoxSampletime->currentIndex();
  p.Threshold = U(EditTrigThreshold->text());
  // A combo box without a selection reports -1, which is stored as the first entry here.
  p.Edge = std::max(0, ComboBoxTrigEdge->currentIndex());
  p.Delay = U(EditTrigDelay->text());
  p.AndMask = U(EditANDMask->text());
  p.OrMask = U(EditORMask->text());
  p.TriggerMode = ComboBoxTriggerMode->currentIndex() == 1 ? 1 : 0;
  p.TimeBasePC = RadioButtonTimeBasePC->isChecked();
  p.LogSampleTimeIndex = std::max(0, ComboBoxLogSampleTime->currentIndex());
  return p;
}

void TFormTraceConfig::StoreControlsToConfig(CTraceConfig* config)
{
  if (config != nullptr)
    traceconfig::StorePages(PagesFromControls(), *config, FLogicAvailable);
}

bool TFormTraceConfig::ValidateRecorderBuffer() { return ValidateRecorderBuffer(FSettings->GetActiveConfig()); }

// The size comes from the edit field but the limit from the given configuration's channels, so
// this must be the configuration the controls currently show. False means the caller has to stay
// where it is: the recorder page is already in front and the user has been told the largest size.
bool TFormTraceConfig::ValidateRecorderBuffer(CTraceConfig* config)
{
  if (config == nullptr)
    return true;
  const int largest = traceconfig::LargestSampleSize(config->GetChannelMapping());
  int64_t n = 0;
  // A text that is no number cannot be checked: it does not pass.
  if (traceconfig::ReadInt(U(EditBuffer->text()), n) && traceconfig::BufferFits(n, largest))
    return true;
  PageControl1->setCurrentWidget(TabSheetRec);
  std::string text = platform::LoadString(3510);
  // With no channel mapped the largest size can be 0; 1 then stands in, so that a limit can still
  // be named.
  const std::string max = std::to_string(traceconfig::MaxRecorderBuffer(largest > 0 ? largest : 1));
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, max);
  GetSys().ShowMessage(text, eMsgError, eMsgOk);
  EditBuffer->setFocus();
  return false;
}

void TFormTraceConfig::FillMaxRecorderBuffer()
{
  CTraceConfig* config = FSettings->GetActiveConfig();
  const int largest = config != nullptr ? traceconfig::LargestSampleSize(config->GetChannelMapping()) : 0;
  // Without a mapped channel there is no sample size to compute from, and the text stays as it is.
  if (largest < 1)
    return;
  const std::string text = std::to_string(traceconfig::MaxRecorderBuffer(largest));
  EditBuffer->setText(Q(text));
  FCheckBuffer.Show(text);
}

void TFormTraceConfig::CheckBoxMaxRecBufClick()
{
  EditBuffer->setEnabled(!CheckBoxMaxRecBuf->isChecked());
  if (CheckBoxMaxRecBuf->isChecked())
    FillMaxRecorderBuffer();
}

// A plain callback that gets the form back through the context pointer registered in the
// constructor. The maximum depends on the largest sample among the channels, so a changed mapping
// can make the displayed size out of date.
void TFormTraceConfig::OnMappingChanged(void* self, int)
{
  auto* form = static_cast<TFormTraceConfig*>(self);
  if (form->CheckBoxMaxRecBuf->isChecked())
    form->FillMaxRecorderBuffer();
}

// Example: A is active and the user clicks the general page, then B's logger node. The first click
// just changes the page, as that node has no configuration. The second checks and stores A, makes
// B active and loads it, although the node left was the general one.
void TFormTraceConfig::TreeView1Change(QTreeWidgetItem* node, QTreeWidgetItem* previous)
{
  if (FSwitching || node == nullptr)
    return;
  STraceNodeData* to = NodeData(node);
  // The pages hold the active configuration's values, also while a page of no configuration
  // ("Allgemein") is in front: switching is decided against it, not against the node left.
  CTraceConfig* shown = FSettings->GetActiveConfig();
  if (to != nullptr && to->Config != nullptr && shown != nullptr && to->Config != shown) {
    // The configuration left is checked and stored first; a buffer that does not fit keeps
    // the selection where it was.
    if (!ValidateRecorderBuffer(shown)) {
      // Putting the selection back raises the same signal again; the flag stops that inner call.
      // Returning before ShowPage leaves the recorder page in front, where the check has put the
      // focus.
      FSwitching = true;
      TreeView1->setCurrentItem(previous);
      FSwitching = false;
      return;
    }
    // Must come before the load below, which overwrites the controls.
    StoreControlsToConfig(shown);
    FSettings->SetActiveConfig(to->Config);
    LoadConfigToPages(FSettings->GetActiveConfig());
  }
  ShowPage(node);
}

void TFormTraceConfig::ShowPage(QTreeWidgetItem* node)
{
  STraceNodeData* data = NodeData(node);
  if (data == nullptr || data->Page == nullptr)
    return;
  PageControl1->setCurrentWidget(data->Page);
  QString title = data->Page->windowTitle();
  if (data->Config != nullptr)
    title = Q(data->Config->GetDispName()) + QStringLiteral(" - ") + title;
  LabelTitle->setText(title);
  // The trigger source may have been changed on the data sources page since the link was last
  // written.
  if (data->Page == TabSheetRec)
    TabSheetRecShow();
}

void TFormTraceConfig::TabSheetRecShow()
{
  CTraceConfig* config = FSettings->GetActiveConfig();
  CMappingTrace* trigger = config != nullptr ? config->GetTriggerMapping() : nullptr;
  // The loaded string stays as the link text when no trigger source is mapped; otherwise the first
  // entry's name replaces it.
  QString text = Q(platform::LoadString(3504));
  if (trigger != nullptr && trigger->GetEntryCount() > 0 && trigger->GetEntry(0) != nullptr)
    text = Q(trigger->GetEntry(0)->GetObjEntry().Name);
  // The name is escaped because the label reads its text as HTML, where a "<" or "&" in a name
  // would spoil the link. The target "#" is a dummy: the handler ignores it.
  LinkLabelTrigSrc->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()));
}

void TFormTraceConfig::LinkLabelTrigSrcLinkClick()
{
  QTreeWidgetItem* current = TreeView1->currentItem();
  // Works from a page node as well as from the configuration's own node. The general node has no
  // children, so the loop finds nothing there.
  QTreeWidgetItem* parent = current != nullptr ? (current->parent() != nullptr ? current->parent() : current) : nullptr;
  for (int i = 0; parent != nullptr && i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == TabSheetSrc->windowTitle()) {
      TreeView1->setCurrentItem(parent->child(i));
      break;
    }
  // Needed even after the selection above: if the data source node was already current, for
  // instance after a failed buffer check brought the recorder page forward, no signal changes the
  // page.
  PageControl1->setCurrentWidget(TabSheetSrc);
}

void TFormTraceConfig::done(int result)
{
  if (result == 1) {
    CTraceConfig* config = FSettings->GetActiveConfig();
    // Returning without calling QDialog::done keeps the dialog open for a correction.
    if (!ValidateRecorderBuffer(config))
      return;
    StoreControlsToConfig(config);
    FSettings->SetTotBufSize(static_cast<int>(std::clamp<int64_t>(FTotalBufHandler->GetValueInt64(), 1, INT32_MAX)));
    FSettings->SetTotBufIsLin(RadioButtonBufLin->isChecked());
    std::vector<int> pdos;
    for (int i = 0; i < CheckListBoxPdo->count(); ++i)
      if (CheckListBoxPdo->item(i)->checkState() == Qt::Checked)
        pdos.push_back(i + 1);
    FSettings->SetTxPdos(pdos);
  }
  // Any result other than 1 becomes 2. Escape, which Qt reports as 0, thus looks the same to the
  // caller as the cancel button.
  QDialog::done(result == 1 ? 1 : 2);
}

void TFormTraceConfig::PopupMenuSourcesPopup()
{
  for (QAction* a : {ActionDelSourceMenu, ActionEditSource, ActionViewSource, ActionNewSource})
    a->setVisible(false);
  if (FUserSourceView == nullptr)
    return;
  // The current item alone is not enough, because it can remain after its selection has been
  // cleared. Without a selection the menu offers a new source; with one it offers removing and
  // editing.
  const bool selected = FUserSourceView->currentItem() != nullptr && FUserSourceView->currentItem()->isSelected();
  ActionNewSource->setVisible(!selected);
  ActionNewSource->setEnabled(true);
  ActionDelSourceMenu->setVisible(selected);
  ActionEditSource->setVisible(selected);
}

// The editor changes an entry in place, which the tree does not notice, so the texts are read from
// the entries again. This also gives a freshly added row its first texts.
void TFormTraceConfig::RefreshUserSourceItems()
{
  for (int i = 0; FUserSourceView != nullptr && i < FUserSourceView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = FUserSourceView->topLevelItem(i);
    if (const SObjEntry* entry = GetItemEntry(item)) {
      const std::vector<std::string> texts = CMappingEditor::ItemTexts(*entry);
      for (size_t c = 0; c < texts.size(); ++c)
        item->setText(int(c), Q(texts[c]));
    }
  }
}

// Edits the selected source when called from an action, and otherwise creates one. A new entry
// belongs to the local pointer until the editor is accepted, so cancelling discards it and leaves
// lists and file alone.
void TFormTraceConfig::ActionNewSourceExecute(bool fromAction)
{
  if (FUserSourceView == nullptr)
    return;
  QTreeWidgetItem* item = FUserSourceView->currentItem();
  SObjEntry* entry = fromAction && item != nullptr && item->isSelected() ? GetItemEntry(item) : nullptr;
  std::unique_ptr<SObjEntry> created;
  if (entry == nullptr) {
    created = std::make_unique<SObjEntry>();
    created->PdoMapping = true;
    entry = created.get();
  }
  TFormEditSource editor(this, entry);
  if (editor.exec() != QDialog::Accepted)
    return;
  FUserSourcesChanged = true;
  if (created) {
    auto* view = new QTreeWidgetItem(FUserSourceView);
    // The row and the pointer list take the plain address first; after the move below, created is
    // empty.
    SetItemEntry(view, created.get());
    FUserSourcePointers.push_back(created.get());
    FUserSources.push_back(std::move(created));
  }
  RefreshUserSourceItems();
}

void TFormTraceConfig::ActionDelSourceMenuExecute()
{
  if (FUserSourceView == nullptr)
    return;
  QTreeWidgetItem* item = FUserSourceView->currentItem();
  if (item == nullptr || !item->isSelected())
    return;
  const SObjEntry* entry = GetItemEntry(item);
  const int index = FUserSourceView->indexOfTopLevelItem(item);
  for (auto it = FUserSources.rbegin(); it != FUserSources.rend(); ++it)
    if (it->get() == entry) {
      // The plain pointer and the row go before the entry itself is freed, so neither outlives
      // what it refers to.
      std::erase(FUserSourcePointers, it->get());
      FUserSourcesChanged = true;
      // Taking the item out of the tree makes the caller its owner, hence the delete.
      delete FUserSourceView->takeTopLevelItem(index);
      // Turns the reverse iterator into a forward one to the same element. With three sources and
      // a match on the last, it is rbegin(): its base() would be end(), while next(it).base() is
      // the third element. The erase invalidates the iterator, so the loop must end here.
      FUserSources.erase(std::next(it).base());
      break;
    }
  const int count = FUserSourceView->topLevelItemCount();
  if (count > 0) {
    // Selects the row above the removed one: after row 2 it is row 1, and after row 0 the new row
    // 0. The removal can thus be repeated without selecting again.
    QTreeWidgetItem* next = FUserSourceView->topLevelItem(std::max(0, index - 1));
    FUserSourceView->setCurrentItem(next);
    next->setSelected(true);
  }
}
