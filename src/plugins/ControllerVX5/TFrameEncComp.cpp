/*
 * Adds condition notes and table handling to the procedure frame it derives from. Import checks a
 * file completely before it writes the table and then switches the compensation on; export reads
 * the table into a member first and saves that copy. The buttons lead through two actions to a
 * file chooser and from there to the Accept methods. BeforeRun and AfterRun lock and release all
 * of this around a run, and the export and reset buttons show only while a table counts as active.
 */
#include "TFrameEncComp.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

#include "AtomicFile.h"
#include "CEncCompensation.h"
#include "EncCompTableFile.h"
#include "HlpVcl.h"
#include "ISys.h"
#include "IVX.h"
#include "ProcedureInfoPanel.h"
#include "WaitCursor.h"

namespace {
constexpr int kTextBadFile = 2025;
constexpr int kTextValueRange = 15003;
constexpr int kTextNotSwitchedOn = 16800;
constexpr int kTextNotSwitchedOff = 17110;
const QString kFilter = QStringLiteral("Comma-separated values (*.csv)");
}  // namespace

// The base frame works on the same procedure; the pointer kept here has the derived type that the
// table calls need.
TFrameEncComp::TFrameEncComp(QWidget* owner, CEncCompensation* procedure)
  : TFrameAlgProc(owner, procedure), Procedure(procedure)
{
  setObjectName("FrameEncComp");
  LabelInfoText->setText(
    QStringLiteral("Durch die Optimierung der Gebersignale können Drehzahlschwankungen reduziert werden. "));
  auto* stack = qobject_cast<QVBoxLayout*>(layout());
  // The base frame must already have put PanelCfgPending into its vertical layout. Each insert at
  // this same index pushes the earlier ones down, so the notes read Panel2, Panel1, Panel3 from
  // the top.
  const int at = stack->indexOf(PanelCfgPending);
  stack->insertWidget(at, MakeProcedureInfoPanel(this, "Panel3", QStringLiteral("Der Bewegungsbereich darf nicht eingeschränkt sein")));
  stack->insertWidget(at, MakeProcedureInfoPanel(this, "Panel1", QStringLiteral("Der Antrieb muss sich im Leerlauf befinden (keine Last)")));
  stack->insertWidget(at, MakeProcedureInfoPanel(this, "Panel2", QStringLiteral("Der Geber muss motorseitig montiert sein")));

  Label2 = new QLabel(QStringLiteral("Kompensationswerte"), this);
  Label2->setObjectName("Label2");
  auto* row = new QWidget(this);
  auto* buttons = new QHBoxLayout(row);
  buttons->setContentsMargins(0, 0, 0, 0);
  const auto makeButton = [&](const char* name, const QString& text, QStyle::StandardPixmap icon) {
    auto* b = new QPushButton(style()->standardIcon(icon), text, row);
    b->setObjectName(name);
    b->setMinimumSize(ScaleToDpi(175), ScaleToDpi(32));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  ButtonLoadFromFile = makeButton("ButtonLoadFromFile", QStringLiteral("Importieren"), QStyle::SP_DialogOpenButton);
  ButtonExport = makeButton("ButtonExport", QStringLiteral("Exportieren"), QStyle::SP_DialogSaveButton);
  ButtonResetTable = makeButton("ButtonResetTable", QStringLiteral("Zurücksetzen"), QStyle::SP_DialogResetButton);
  buttons->addStretch(1);
  // Below the start button and the status, above the closing stretch.
  stack->insertWidget(stack->count() - 1, Label2);
  stack->insertWidget(stack->count() - 1, row);

  FileOpen1 = new QAction(QStringLiteral("Ö&ffnen"), this);
  FileOpen1->setObjectName("FileOpen1");
  FileOpen1->setToolTip(QStringLiteral("Vorhandene Datei öffnen"));
  FileOpen1->setShortcut(QKeySequence::Open);
  // A shortcut works only once its action belongs to a widget.
  addAction(FileOpen1);
  FileSaveAs1 = new QAction(QStringLiteral("Speichern &unter"), this);
  FileSaveAs1->setObjectName("FileSaveAs1");
  FileSaveAs1->setToolTip(QStringLiteral("Aktive Datei unter einem neuen Namen speichern"));

  ChooseFile = [this](bool save) {
    if (save)
      return QFileDialog::getSaveFileName(this, FileSaveAs1->toolTip(), QString(), kFilter);
    return QFileDialog::getOpenFileName(this, FileOpen1->toolTip(), QString(), kFilter);
  };
  // Adds the ending only when the name has no dot: curve becomes curve.csv, while curve.txt stays.
  // An empty name, which means cancelled, stays empty for the check that follows.
  const auto withSuffix = [](QString name) {
    if (!name.isEmpty() && !name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) && !name.contains('.'))
      name += QStringLiteral(".csv");
    return name;
  };
  connect(FileOpen1, &QAction::triggered, this, [this] {
    // ChooseFile may be replaced, even by an empty function; that counts as cancelled.
    const QString name = ChooseFile ? ChooseFile(false) : QString();
    if (!name.isEmpty())
      FileOpen1Accept(name);
  });
  connect(FileSaveAs1, &QAction::triggered, this, [this, withSuffix] {
    const QString name = withSuffix(ChooseFile ? ChooseFile(true) : QString());
    if (!name.isEmpty())
      FileSaveAs1Accept(name);
  });
  connect(ButtonLoadFromFile, &QPushButton::clicked, this, &TFrameEncComp::ButtonLoadFromFileClick);
  connect(ButtonExport, &QPushButton::clicked, this, &TFrameEncComp::ButtonExportClick);
  connect(ButtonResetTable, &QPushButton::clicked, this, &TFrameEncComp::ButtonResetTableClick);

  ShowTableButtons(Procedure && Procedure->HasActiveTable());
  resize(ScaleToDpi(672), ScaleToDpi(325));
}

TFrameEncComp::~TFrameEncComp() = default;

// The import button is left out: a table can be loaded whether or not the drive already has one.
void TFrameEncComp::ShowTableButtons(bool show)
{
  ButtonExport->setVisible(show);
  ButtonResetTable->setVisible(show);
}

void TFrameEncComp::SetTableButtonsEnabled(bool enabled)
{
  ButtonExport->setEnabled(enabled);
  ButtonResetTable->setEnabled(enabled);
  ButtonLoadFromFile->setEnabled(enabled);
  // Their shortcuts too: an import during a run would write the table under the turning motor.
  FileOpen1->setEnabled(enabled);
  FileSaveAs1->setEnabled(enabled);
}

void TFrameEncComp::BeforeRun() { SetTableButtonsEnabled(false); }

void TFrameEncComp::AfterRun(eAlgProcState state)
{
  // Released whatever the outcome, or a failed run would leave the page locked. Only a run that
  // succeeded leaves a table to export or reset.
  SetTableButtonsEnabled(true);
  ShowTableButtons(state == eAlgProcSucceeded);
}

void TFrameEncComp::ButtonResetTableClick()
{
  if (!Procedure || Procedure->IsRunning())
    return;
  CWaitCursor wait;
  IVX* controller = Procedure->GetController();
  // Object logging is off for both steps and on again before the message box waits for the user.
  controller->SetObjectLogging(false);
  // Both steps, even when the first fails: a table without the enable bit does nothing. A
  // refused entry is told by the clear; a compensation the drive keeps on is told here.
  const bool cleared = Procedure->ClearTable();
  const bool off = Procedure->DisableCompensation();
  ResetView();
  ShowTableButtons(Procedure->HasActiveTable());
  controller->SetObjectLogging(true);
  if (!off) {
    // The message waits for the user: the window may go meanwhile.
    const QPointer<TFrameEncComp> self(this);
    GetSys().ShowMessage(GetSys().LoadText(kTextNotSwitchedOff), eMsgError, eMsgOk);
    // Once the frame is gone no member may be touched, and NotifyChanged below would do so.
    if (!self)
      return;
  }
  // A cleared table with the compensation still on counts as failed.
  NotifyChanged(cleared && off ? eAlgProcSucceeded : eAlgProcFailed);
}

void TFrameEncComp::ButtonExportClick()
{
  // Table is filled before the file is asked for, and FileSaveAs1Accept writes exactly that copy.
  // When the read fails, no dialog opens.
  if (Procedure && !Procedure->IsRunning() && Procedure->ReadTable(Table))
    FileSaveAs1->trigger();
}

void TFrameEncComp::ButtonLoadFromFileClick() { FileOpen1->trigger(); }

void TFrameEncComp::FileSaveAs1Accept(const QString& fileName)
{
  // An exception must not leave a handler called by Qt, so a failed write ends as a message.
  try {
    platform::WriteFileAtomic(fileName.toStdString(), enccomp::FormatTableFile(Table));
  } catch (const std::exception& e) {
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
  }
}

void TFrameEncComp::FileOpen1Accept(const QString& fileName)
{
  // The disabled controls do not cover a direct call, nor a run started while the file was being
  // chosen.
  if (!Procedure || Procedure->IsRunning())
    return;
  std::vector<int> values;
  std::string text;
  // The order matters: parsing needs the text, and the size check needs the parsed values. A
  // readable file with the wrong number of values is refused here too, before anything is written.
  if (!enccomp::ReadTableFile(fileName.toStdString(), text) || !enccomp::ParseTableFile(text, values) ||
      static_cast<int>(values.size()) != Procedure->GetTableSize()) {
    GetSys().ShowMessage(GetSys().LoadText(kTextBadFile), eMsgError, eMsgOk);
    return;
  }
  // A number the drive's 16-bit entries cannot hold would arrive as another one.
  if (const int bad = enccomp::FindValueOutOfRange(values); bad >= 0) {
    // bad is an index from zero, negative when all values fit, while the message counts from one:
    // bad = 4 is reported as entry 5.
    GetSys().ShowMessage(GetSys().LoadTextFmt2(kTextValueRange, values[static_cast<size_t>(bad)], bad + 1), eMsgError,
                         eMsgOk);
    return;
  }
  if (!Procedure->WriteTable(values)) {
    // The write said why; the table in the drive is cleared and its compensation off.
    ShowTableButtons(Procedure->HasActiveTable());
    return;
  }
  // Switched on only after the whole table was written, so the compensation is not enabled here on
  // a table whose write failed.
  if (!Procedure->EnableCompensation()) {
    // The table was written but is not in effect, so the page offers no export or reset and
    // reports no success.
    ShowTableButtons(false);
    GetSys().ShowMessage(GetSys().LoadText(kTextNotSwitchedOn), eMsgError, eMsgOk);
    return;
  }
  ShowTableButtons(true);
  NotifyChanged(eAlgProcSucceeded);
}
