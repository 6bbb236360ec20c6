#include "FraEditorBas.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <QApplication>
#include <chrono>
#include <filesystem>
#include <QStatusBar>
#include <QToolBar>
#include <QDateTime>
#include <QLocale>
#include <QTimer>
#include <QRegularExpression>
#include <QToolTip>

#include "CBasicLexer.h"
#include "EditorFiles.h"
#include "EditorNavigation.h"
#include "EditorProgram.h"
#include "IExecutor.h"
#include "EditorDialogs.h"
#include "ISys.h"
#include "Settings.h"
#include "WaitCursor.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
constexpr int kCheckDelayMs = 1000;
}  // namespace

TFrameEditorBas::TFrameEditorBas(QWidget* owner, const std::string& fileName, const std::string& caption)
    : TFrameEditorAdvMemo(owner, fileName, caption), BasicProgram(std::make_unique<CBasicProgram>())
{
  BasicProgram->includeFolder = hlp::settings::GetPaths()->Machine.Macros;
  Styler = new CBasicLexer(AdvMemo);
  AdvMemo->setLexer(Styler);
  AdvMemo->setFolding(QsciScintilla::BoxedTreeFoldStyle, 3);
  for (const QString& k : CBasicLexer::KeywordList())
    BasicProgram->AddKeyword(k.toStdString());

  AdvMemo->indicatorDefine(QsciScintilla::SquiggleIndicator, kErrorIndicator);
  AdvMemo->setIndicatorForegroundColor(Qt::red, kErrorIndicator);
  AdvMemo->setIndicatorHoverStyle(QsciScintilla::SquiggleIndicator, kErrorIndicator);
  // The message of a marked word shows when the mouse rests on it.
  AdvMemo->SendScintilla(QsciScintilla::SCI_SETMOUSEDWELLTIME, 500);
  connect(AdvMemo, &QsciScintilla::SCN_DWELLSTART, this, [this](int position, int x, int y) {
    if (position < 0)
      return;
    int line = 0, index = 0;
    AdvMemo->lineIndexFromPosition(position, &line, &index);
    const QString text = MessageAt(line, index);
    if (!text.isEmpty())
      QToolTip::showText(AdvMemo->viewport()->mapToGlobal(QPoint(x, y)), text, AdvMemo);
  });
  connect(AdvMemo, &QsciScintilla::SCN_DWELLEND, this, [] { QToolTip::hideText(); });

  ActionHelpSyntaxCheck = new QAction(QStringLiteral("Syntaxprüfung"), this);
  ActionHelpSyntaxCheck->setCheckable(true);
  ActionHelpSyntaxCheck->setChecked(true);
  connect(ActionHelpSyntaxCheck, &QAction::toggled, this, [this](bool on) {
    if (on)
      return;
    ClearMarks();
    for (const auto& m : IncludeMessages)
      Mark(m.line - 1, m.column, m.column + m.length, Q(m.text));
    std::lock_guard<std::mutex> lock(MessageMutex);
    CheckerMessages.clear();
  });
  ToolBarExecute->addAction(ActionHelpSyntaxCheck);

  connect(ActionRun, &QAction::triggered, this, &TFrameEditorBas::ActionRunExecute);
  connect(ActionSingleStep, &QAction::triggered, this, &TFrameEditorBas::ActionSingleStepExecute);
  connect(ActionPause, &QAction::triggered, this, &TFrameEditorBas::ActionPauseExecute);
  connect(ActionStop, &QAction::triggered, this, &TFrameEditorBas::ActionStopExecute);
  connect(AdvMemo, &QsciScintilla::marginClicked, this,
          [this](int margin, int line, Qt::KeyboardModifiers) {
            if (margin == 1)
              ToggleBreakpoint(line);
          });

  // Variables and call stack, beside the memo.
  auto* panel = new QWidget(AdvMemo->parentWidget());
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(2, 2, 2, 2);
  panelLayout->addWidget(new QLabel(QStringLiteral("Variablen"), panel));
  ComboBoxVar = new QComboBox(panel);
  ComboBoxVar->setObjectName(QStringLiteral("ComboBoxVar"));
  for (char c = 'a'; c <= 'z'; ++c)
    ComboBoxVar->addItem(QString(QChar(c)));
  ComboBoxVar->setCurrentIndex(-1);
  panelLayout->addWidget(ComboBoxVar);
  auto* valueRow = new QHBoxLayout;
  EditValue = new QLineEdit(panel);
  EditValue->setEnabled(false);
  ButtonChange = new QPushButton(QStringLiteral("Ändern"), panel);
  ButtonChange->setEnabled(false);
  valueRow->addWidget(EditValue, 1);
  valueRow->addWidget(ButtonChange);
  panelLayout->addLayout(valueRow);
  CategoryPanelCallStack = new QWidget(panel);
  auto* stackLayout = new QVBoxLayout(CategoryPanelCallStack);
  stackLayout->setContentsMargins(0, 0, 0, 0);
  stackLayout->addWidget(new QLabel(QStringLiteral("Aufrufliste"), CategoryPanelCallStack));
  ListCallStack = new QListWidget(CategoryPanelCallStack);
  stackLayout->addWidget(ListCallStack);
  CategoryPanelCallStack->hide();
  panelLayout->addWidget(CategoryPanelCallStack, 1);
  panelLayout->addStretch();
  if (auto* splitter = qobject_cast<QSplitter*>(AdvMemo->parentWidget()))
    splitter->addWidget(panel);
  connect(ComboBoxVar, &QComboBox::activated, this, [this] {
    EditValue->setEnabled(true);
    ButtonChange->setEnabled(true);
    ActionReloadVarExecute();
  });
  ActionReloadVar = new QAction(this);
  ActionReloadVar->setToolTip(QStringLiteral("Anzeige der Programmvariablen aktualisieren"));
  ActionReloadVar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  ActionReloadVar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(ActionReloadVar);
  connect(ActionReloadVar, &QAction::triggered, this, &TFrameEditorBas::ActionReloadVarExecute);
  // The letter shortcuts belong to this page only, so they never take a key from another window.
  for (const QChar letter : VariableShortcutLetters()) {
    auto* pick = new QAction(this);
    pick->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_A + (letter.unicode() - 'A'))));
    pick->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(pick);
    connect(pick, &QAction::triggered, this, [this, letter] { PickVariable(letter); });
    // The memo's own commands on these keys (line delete, line copy, upper case) would take them first.
    const int memoKey = Qt::CTRL | Qt::SHIFT | (Qt::Key_A + (letter.unicode() - 'A'));
    if (QsciCommand* command = AdvMemo->standardCommands()->boundTo(memoKey)) {
      if (command->key() == memoKey)
        command->setKey(0);
      else
        command->setAlternateKey(0);
    }
  }
  connect(ButtonChange, &QPushButton::clicked, this, &TFrameEditorBas::ActionWriteVarExecute);
  connect(EditValue, &QLineEdit::returnPressed, this, &TFrameEditorBas::ActionWriteVarExecute);
  connect(ListCallStack, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const QString t = item->text();
    if (t.startsWith(':')) {
      const int line = t.mid(7).toInt();
      if (line > 0)
        MarkLine(line);
    }
  });

  ActionOpenFileAtCursor = new QAction(QStringLiteral("Datei am Cursor öffnen"), AdvMemo);
  connect(ActionOpenFileAtCursor, &QAction::triggered, this, &TFrameEditorBas::ActionOpenFileAtCursorExecute);
  ActionGotoDefinition = new QAction(QStringLiteral("Gehe zu Definition"), AdvMemo);
  connect(ActionGotoDefinition, &QAction::triggered, this, &TFrameEditorBas::ActionGotoDefinitionExecute);
  auto* separator = new QAction(AdvMemo);
  separator->setSeparator(true);
  AdvMemo->addAction(separator);
  AdvMemo->addAction(ActionOpenFileAtCursor);
  AdvMemo->addAction(ActionGotoDefinition);

  // Completion after "VX.": the members the program and its includes define.
  connect(AdvMemo, &QsciScintilla::SCN_CHARADDED, this, [this](int ch) {
    if (ch != '.')
      return;
    int line = 0, index = 0;
    AdvMemo->getCursorPosition(&line, &index);
    const QString before = AdvMemo->text(line).left(index);
    if (!before.contains(QLatin1String("VX.")))
      return;
    std::vector<std::string> names;
    for (const QString& l : ExpandedLines.split('\n'))
      editor::AddDefinedMembers(l.toStdString(), names);
    for (int l = 0; l < AdvMemo->lines(); ++l)
      editor::AddDefinedMembers(AdvMemo->text(l).toStdString(), names);
    if (names.empty())
      return;
    std::string list;
    for (const auto& n : names)
      list += (list.empty() ? "" : " ") + n;
    AdvMemo->SendScintilla(QsciScintilla::SCI_AUTOCSHOW, static_cast<unsigned long>(0), list.c_str());
  });

  TimerSyntaxCheck = new QTimer(this);
  TimerSyntaxCheck->setInterval(kCheckDelayMs);
  connect(TimerSyntaxCheck, &QTimer::timeout, this, &TFrameEditorBas::TimerSyntaxCheckTimer);
  StatusBar1->show();
}

TFrameEditorBas::~TFrameEditorBas()
{
  TimerSyntaxCheck->stop();
  BasicProgram.reset();
}

void TFrameEditorBas::Initialize()
{
  TFrameEditorAdvMemo::Initialize();
  StatusBar1->show();
}

std::string TFrameEditorBas::GetFileType()
{
  return editor::IsBasicPageFile(FileName) ? std::string(".bas") : TFrameEditorAdvMemo::GetFileType();
}

bool TFrameEditorBas::IsOutFile() const { return editor::FileTypeOf(FileName) == ".out"; }

bool TFrameEditorBas::IsSharedInclude() const
{
  const std::string& macros = hlp::settings::GetPaths()->Machine.Macros;
  return !macros.empty() && editor::FolderOf(FileName) == macros;
}

void TFrameEditorBas::InsertTemplate()
{
  AdvMemo->append(Q(editor::TemplateIncludeLines(hlp::settings::GetPaths()->Machine.Macros)) + QStringLiteral("\r\n"));
  AdvMemo->setCursorPosition(std::min(9, AdvMemo->lines() - 1), 0);
}

std::string TFrameEditorBas::GetCodeBlockVariant()
{
  return Executor && Executor->GetLanguageLevel() == 1 ? "V1" : "V2";
}

void TFrameEditorBas::SetText(const std::string& text)
{
  std::string out;
  BasicProgram->NormalizeText(text, out);
  TFrameEditorAdvMemo::SetText(out);
}

std::string TFrameEditorBas::ExpandCurrent(const std::string& text, const std::string& fileName)
{
  std::string expanded = BasicProgram->ExpandIncludes(text, fileName, IncludeMessages);
  IncludedFiles = BasicProgram->includedFiles;
  ExpandedLines = Q(BasicProgram->includeText);
  return expanded;
}

void TFrameEditorBas::Activate()
{
  TFrameEditorAdvMemo::Activate();
  BasicProgram->LoadChecker([this](SBasicDiagnostic d) { AddCheckerMessage(d); });
  ExpandCurrent(GetText(), FileName);
  if (IsEditLocked()) {
    SetReadOnlyLook(true);
  } else {
    CheckEnabled = true;
    UpdateActions();
  }
  if (CheckEnabled && ActionHelpSyntaxCheck->isChecked()) {
    TimerSyntaxCheck->start();
    CheckPending = true;
  }
}

void TFrameEditorBas::Deactivate()
{
  BasicProgram->UnloadChecker();
  CheckEnabled = false;
}

bool TFrameEditorBas::SaveToFile(const std::string& fileName)
{
  const bool ok = TFrameEditorAdvMemo::SaveToFile(fileName);
  if (ok) {
    ExpandCurrent(GetText(), fileName);
    SavedSinceDownload = true;
  }
  return ok;
}

void TFrameEditorBas::ExecutorChanged()
{
  TFrameEditorAdvMemo::ExecutorChanged();
  BreakpointLine = 0;
  ExecutorState = 0;
  SetRunning(false);
  LoadCodeBlocks();
  BasicProgram->SetLanguageLevel(Executor ? Executor->GetLanguageLevel() : 3);
  UpdateActions();
}

void TFrameEditorBas::UpdateActions()
{
  SetReadOnlyLook(false);
  const bool hasExecutor = Executor != nullptr;
  const std::string ext = editor::FileTypeOf(FileName);
  if (ext == ".out") {
    SetReadOnlyLook(true);
    ActionRun->setEnabled(hasExecutor);
  } else if (ext == ".bi") {
    if (IsSharedInclude())
      SetReadOnlyLook(true);
    ActionRun->setEnabled(false);
    ActionSingleStep->setEnabled(false);
  } else {
    ActionRun->setEnabled(hasExecutor);
    ActionSingleStep->setEnabled(hasExecutor);
  }
  if (hasExecutor && Executor->IsProgramMemoryLocked()) {
    ActionRun->setEnabled(false);
    ActionSingleStep->setEnabled(false);
  }
}

void TFrameEditorBas::SetRunning(bool running)
{
  ClearLineMark();
  SetEditLocked(running);
  RunMode = running;
  if (running) {
    if (IsOutFile())
      ActionPause->setEnabled(false);
    else if (!BasicProgram->lines.empty())
      ActionPause->setEnabled(true);
    ActionRun->setEnabled(false);
    ActionSingleStep->setEnabled(false);
    ActionStop->setEnabled(true);
    ActionOpenFileAtCursor->setEnabled(false);
    ActionGotoDefinition->setEnabled(false);
  } else {
    if (IsOutFile()) {
      SetReadOnlyLook(true);
      ActionSingleStep->setEnabled(false);
    } else {
      ActionSingleStep->setEnabled(true);
      ActionPause->setEnabled(false);
    }
    ActionRun->setEnabled(true);
    ActionStop->setEnabled(false);
    ActionOpenFileAtCursor->setEnabled(true);
    ActionGotoDefinition->setEnabled(true);
    SetStatusText(1, QString());
    ShowCallStack(false);
  }
}

bool TFrameEditorBas::CanSave() { return !IsSharedInclude() && TFrameEditorAdvMemo::CanSave(); }

void TFrameEditorBas::GetIncludedFiles(std::vector<std::string>& files)
{
  std::vector<SBasicDiagnostic> messages;
  BasicProgram->ExpandIncludes("", FileName, messages);
  IncludeMessages = messages;
  const std::string& macros = hlp::settings::GetPaths()->Machine.Macros;
  for (const auto& f : BasicProgram->includedFiles)
    if (editor::FolderOf(f) != macros)
      files.push_back(f);
}

bool TFrameEditorBas::RemoveFromDrive() { return Executor && editor::RemoveProgramOfFile(*Executor, FileName); }

void TFrameEditorBas::MoveToProgramSlot(int slot)
{
  if (slot >= 1 && Executor)
    editor::MoveProgramToSlot(*Executor, FileName, slot);
}

std::string TFrameEditorBas::BuildDownloadImage()
{
  if (IsOutFile())
    return editor::ImageOfImageText(GetText());
  std::string header;
  if (!GetCaption().empty())
    header = editor::HeaderNameOf(FileName, hlp::settings::GetPaths()->ProjectPath) + "," +
             QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
  editor::SBuildResult r = editor::BuildSourceImage(*BasicProgram, GetText(), FileName, header);
  IncludeMessages = r.includeMessages;
  IncludedFiles = r.includedFiles;
  ExpandedLines = Q(r.includeText);
  if (!r.image.empty()) {
    try {
      editor::WriteImageFile(editor::ImageFileOf(FileName), r.image);
    } catch (const std::exception&) {
      // The image is in memory; a missing image file does not stop the download.
    }
    std::vector<std::string> names;
    BasicProgram->GetCompletionList("", names);
    const QString selected = ComboBoxVar->currentText();
    ComboBoxVar->clear();
    EditValue->clear();
    for (const auto& n : names)
      ComboBoxVar->addItem(Q(n));
    ComboBoxVar->setCurrentIndex(selected.isEmpty() ? -1 : ComboBoxVar->findText(selected));
  }
  return r.image;
}

void TFrameEditorBas::AddCheckerMessage(const SBasicDiagnostic& message)
{
  if (message.kind == 0 || message.line < 1)
    return;
  std::lock_guard<std::mutex> lock(MessageMutex);
  CheckerMessages.push_back(message);
}

void TFrameEditorBas::AdvMemoChange()
{
  TFrameEditorAdvMemo::AdvMemoChange();
  // The check waits until typing stops: every change restarts the timer.
  if (CheckEnabled && ActionHelpSyntaxCheck->isChecked()) {
    CheckPending = true;
    TimerSyntaxCheck->start();
  }
}

void TFrameEditorBas::AdvMemoCursorChange()
{
  int line = 0, index = 0;
  AdvMemo->getCursorPosition(&line, &index);
  SetStatusText(3, QStringLiteral("%1: %2").arg(line + 1).arg(index + 1));
}

bool TFrameEditorBas::IsCheckTimerActive() const { return TimerSyntaxCheck->isActive(); }

void TFrameEditorBas::ClearMarks()
{
  AdvMemo->clearIndicatorRange(0, 0, std::max(AdvMemo->lines() - 1, 0),
                               AdvMemo->lineLength(std::max(AdvMemo->lines() - 1, 0)), kErrorIndicator);
  Marks.clear();
}

void TFrameEditorBas::Mark(int line, int column, int endColumn, const QString& text)
{
  if (line < 0 || line >= AdvMemo->lines())
    return;
  const int length = AdvMemo->lineLength(line);
  const int from = std::clamp(column, 0, std::max(length, 0));
  const int to = std::clamp(endColumn > from ? endColumn : from + 1, from, std::max(length, from));
  AdvMemo->fillIndicatorRange(line, from, line, to, kErrorIndicator);
  Marks.push_back({line, from, to, text});
}

QString TFrameEditorBas::MessageAt(int line, int column) const
{
  for (const auto& m : Marks)
    if (m.line == line && column >= m.column && column <= m.endColumn)
      return m.text;
  return {};
}

void TFrameEditorBas::TimerSyntaxCheckTimer()
{
  if (!CheckEnabled)
    return;
  int caretLine = 0, caretIndex = 0;
  AdvMemo->getCursorPosition(&caretLine, &caretIndex);
  if (CheckRunning) {
    CheckRunning = false;
    ClearMarks();
    SetStatusText(4, QString());
    for (const auto& m : IncludeMessages) {
      Mark(m.line - 1, m.column, m.column + m.length, Q(m.text));
      if (m.line - 1 == caretLine)
        SetStatusText(4, Q(m.text) + " \"" + Q(m.file) + "\"");
    }
    std::lock_guard<std::mutex> lock(MessageMutex);
    bool caretShown = false;
    for (const auto& m : CheckerMessages) {
      if (m.line > AdvMemo->lines())
        continue;
      if (!m.file.empty()) {
        SetStatusText(4, QStringLiteral("%1 (%2, Line %3)").arg(Q(m.text), Q(editor::ShortNameOf(m.file))).arg(m.line));
        continue;
      }
      const bool dim = AdvMemo->text(m.line - 1).contains(QLatin1String("DIM"));
      Mark(m.line - 1, dim ? m.column + 4 : m.column, m.column + m.length, Q(m.text));
      if (m.line - 1 == caretLine && !caretShown) {
        SetStatusText(4, Q(m.text));
        caretShown = true;
      }
    }
    if (IsModified())
      SetStatusText(2, QString());
  }
  if (CheckPending) {
    CheckPending = false;
    if (ActionHelpSyntaxCheck->isChecked()) {
      {
        std::lock_guard<std::mutex> lock(MessageMutex);
        CheckerMessages.clear();
      }
      // The checker reports through AddCheckerMessage on this thread, during the call.
      BasicProgram->CheckSyntax(ExpandCurrent(GetText(), FileName));
      CheckRunning = true;
    }
    return;
  }
  TimerSyntaxCheck->stop();
}

// ---- run control ----

namespace {

constexpr int kTextSyntaxError = 1163;
constexpr int kTextMessagesPresent = 1170;
constexpr int kTextNoFile = 1174;
constexpr int kTextDownloadFailed = 1175;
constexpr int kTextTooLong = 1176;
constexpr int kTextStoreFailed = 1177;
constexpr int kTextNoAnswer = 1544;
constexpr int kStepLimitMs = 3000;

int64_t NowMs()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int RecordedProgNr(int code, bool outdated)
{
  if (code < -99)
    return code;
  if (code == -10)
    return -100;
  if (code >= -8 && code <= -1)
    return code - 100;
  if (code <= 0)
    return 0;
  return outdated ? -100 - code : code;
}

}  // namespace

bool TFrameEditorBas::IsOwnProgram() { return Executor && Executor->IsCurrentProgramFile(FileName); }

int TFrameEditorBas::OwnLineOfOffset(int offset, std::string* file)
{
  std::string f;
  const int line = BasicProgram->GetLineOfOffset(offset, f);
  if (file)
    *file = f;
  return line >= 1 && f.empty() ? line : 0;
}

bool TFrameEditorBas::ShowExecutionPosition(int offset)
{
  ShowCallStack(true);
  const int line = OwnLineOfOffset(offset);
  if (line < 1)
    return false;
  return TFrameEditorAdvMemo::ShowExecutionPosition(line);
}

bool TFrameEditorBas::DownloadForRun()
{
  if (AdvMemo->lines() == 0 || !Executor) {
    editor::ShowError(this, Q(LoadText(kTextNoFile)));
    return false;
  }
  const int code = Executor->GetProgNrOfFile(FileName);
  const int recorded = RecordedProgNr(code, IsModified() || SavedSinceDownload);
  if (!OnSaveRequest || !OnSaveRequest(".bas"))
    return false;
  // The messages are copied out: no lock is held while the user reads the question.
  std::vector<SBasicDiagnostic> messages;
  {
    std::lock_guard<std::mutex> lock(MessageMutex);
    messages = CheckerMessages;
  }
  if (!messages.empty()) {
    const auto answer = editor::Ask(this, QMessageBox::Warning,
                                    Q(LoadText(kTextMessagesPresent)) + " " + QString::number(messages.size()),
                                    QMessageBox::Ok | QMessageBox::Ignore);
    if (answer != QMessageBox::Ignore) {
      const SBasicDiagnostic& m = messages.front();
      if (!m.file.empty())
        SetStatusText(4, QStringLiteral("%1 (%2, Line %3)").arg(Q(m.text), Q(editor::ShortNameOf(m.file))).arg(m.line));
      else
        SelectSpan(m.line - 1, m.column, m.length);
      return false;
    }
  }
  if (!ConfirmForeignIncludes())
    return false;
  BasicProgram->SetLanguageLevel(Executor->GetLanguageLevel());
  CWaitCursor wait;
  const int slot = Executor->SlotOfProgNr(code);
  CheckEnabled = false;
  const std::string image = BuildDownloadImage();
  const int result = Executor->PrepareDownload(slot, image);
  if (result != 0) {
    ShowDownloadError(result);
    return false;
  }
  Executor->SetFileProgNr(FileName, recorded);
  SavedSinceDownload = false;
  return true;
}

bool TFrameEditorBas::DownloadProgram()
{
  if (AdvMemo->lines() == 0 || !Executor) {
    editor::ShowError(this, Q(LoadText(kTextNoFile)));
    return false;
  }
  const int code = Executor->GetProgNrOfFile(FileName);
  if (!OnSaveRequest || !OnSaveRequest(".bas"))
    return false;
  if (!ConfirmForeignIncludes())
    return false;
  CWaitCursor wait;
  const int slot = Executor->SlotOfProgNr(code);
  CheckEnabled = false;
  const int result = Executor->PrepareDownload(slot, BuildDownloadImage());
  if (result != 0) {
    ShowDownloadError(result);
    return false;
  }
  if (!Executor->StoreProgram(slot)) {
    editor::ShowError(this, Q(LoadText(kTextStoreFailed)));
    return false;
  }
  Executor->SetFileProgNr(FileName, slot);
  SavedSinceDownload = false;
  return true;
}

bool TFrameEditorBas::ConfirmForeignIncludes()
{
  // Expand from the text as it is now: the list names exactly what the image will hold.
  ExpandCurrent(GetText(), FileName);
  const auto foreign = editor::ForeignIncludes(IncludedFiles, FileName, BasicProgram->includeFolder);
  if (foreign.empty())
    return true;
  QString list;
  for (const auto& f : foreign)
    list += "\n" + Q(f);
  return editor::Ask(this, QMessageBox::Question,
                     QStringLiteral("Das Programm bindet Dateien außerhalb seines Ordners und des Include-Ordners ein:%1\n\nFortfahren?")
                         .arg(list),
                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TFrameEditorBas::ShowDownloadError(int result)
{
  SuppressErrors = true;
  switch (result) {
  case -6: {
    std::string text;
    Executor->TakeMessage(text);
    editor::ShowError(this, Q(LoadText(kTextTooLong)) + "\n\n" + Q(text));
    break;
  }
  case -2: editor::ShowError(this, Q(LoadText(kTextNoAnswer))); break;
  case -1: {
    std::string message, file;
    int line = 0;
    if (!BasicProgram->GetLastError(message, file, line)) {
      editor::ShowError(this, Q(LoadText(kTextSyntaxError)));
    } else if (!file.empty()) {
      const QString where = QStringLiteral("%1, Line %2").arg(Q(editor::ShortNameOf(file))).arg(line);
      SetStatusText(4, QStringLiteral("Error \"%1\" in %2").arg(Q(message), where));
      editor::ShowError(this, where + QStringLiteral(":\nError \"%1\"").arg(Q(message)));
    } else {
      ShowErrorLine(line);
      SetStatusText(4, QStringLiteral("Error \"%1\"").arg(Q(message)));
      editor::ShowError(this, QStringLiteral("Line %1:\n").arg(line) + StatusText(4));
    }
    break;
  }
  default: editor::ShowError(this, Q(LoadText(kTextDownloadFailed))); break;
  }
  CheckEnabled = true;
  SuppressErrors = false;
}

void TFrameEditorBas::ActionRunExecute()
{
  if (!Executor)
    return;
  const bool active = IsOwnProgram();
  if (!(active && ExecutorState == 2) && !DownloadForRun())
    return;
  if (BreakpointLine >= 1) {
    if (!Executor->SetBreakpoint(BasicProgram->GetOffsetOfLine(BreakpointLine))) {
      AdvMemo->markerDelete(BreakpointLine - 1, MarkerBreakpoint);
      BreakpointLine = 0;
    }
  } else {
    Executor->ClearBreakpoint();
  }
  Executor->Run();
}

void TFrameEditorBas::ActionSingleStepExecute()
{
  if (!Executor)
    return;
  if (IsOwnProgram() && ExecutorState == 2) {
    CWaitCursor wait;
    const int64_t t0 = NowMs();
    for (;;) {
      const int position = Executor->SingleStep();
      ExecutorState = Executor->GetState();
      if (position == -1 || NowMs() > t0 + kStepLimitMs || ExecutorState != 2 || ShowExecutionPosition(position))
        break;
    }
    ActionPause->setEnabled(false);
    return;
  }
  if (!DownloadForRun())
    return;
  CWaitCursor wait;
  const int64_t t0 = NowMs();
  for (;;) {
    const int position = Executor->SingleStep();
    if (position == -1 || NowMs() > t0 + kStepLimitMs || ShowExecutionPosition(position))
      break;
  }
}

void TFrameEditorBas::ActionPauseExecute()
{
  if (!IsOwnProgram())
    return;
  CWaitCursor wait;
  const int64_t t0 = NowMs();
  int position = Executor->Pause();
  if (position >= 0) {
    while (position != -1 && NowMs() <= t0 + kStepLimitMs) {
      if (ShowExecutionPosition(position))
        break;
      position = Executor->SingleStep();
    }
    ActionPause->setEnabled(false);
  }
}

void TFrameEditorBas::ActionStopExecute()
{
  if (Executor)
    Executor->Stop();
  SetRunning(false);
  CheckEnabled = true;
}

void TFrameEditorBas::ToggleBreakpoint(int line)
{
  if (IsOutFile())
    return;
  const bool live = IsOwnProgram() && (ExecutorState == 1 || ExecutorState == 2);
  if (AdvMemo->markersAtLine(line) & (1u << MarkerBreakpoint)) {
    if (live)
      Executor->ClearBreakpoint();
    AdvMemo->markerDelete(line, MarkerBreakpoint);
    BreakpointLine = 0;
    return;
  }
  if (BreakpointLine != 0)
    return;
  AdvMemo->markerAdd(line, MarkerBreakpoint);
  BreakpointLine = line + 1;
  if (live && !Executor->SetBreakpoint(BasicProgram->GetOffsetOfLine(BreakpointLine))) {
    AdvMemo->markerDelete(line, MarkerBreakpoint);
    BreakpointLine = 0;
  }
}

bool TFrameEditorBas::ReadProgramVariable(const std::string& name, int32_t& value)
{
  if (!Executor)
    return false;
  return Executor->ReadVariable(BasicProgram->GetVariableIndex("", name), value);
}

std::vector<std::string> TFrameEditorBas::ReadCallStackLines()
{
  std::vector<std::string> out;
  if (!Executor)
    return out;
  const int depth = Executor->GetCallStackEntry(0);
  for (int k = 1; k <= depth; ++k) {
    const int ret = Executor->GetCallStackEntry(k);
    if (ret == 0)
      break;
    std::string file;
    const int line = BasicProgram->GetLineOfOffset(ret, file);
    out.push_back(file.empty() ? std::to_string(line) : editor::ShortNameOf(file) + ":" + std::to_string(line));
  }
  return out;
}

void TFrameEditorBas::OnExecutorEvent(unsigned event)
{
  if (!Executor)
    return;
  switch (event) {
  case 9:
    if (IsOwnProgram())
      SetRunning(true);
    SetStatusText(4, QString());
    RunActive = true;
    break;
  case 10:
    if (IsOwnProgram() && Executor->GetEndReason() == 0) {
      SetRunning(false);
      CheckEnabled = true;
    }
    RunActive = false;
    break;
  case 11: {
    if (SuppressErrors)
      break;
    SetStatusText(4, QString());
    if (!IsOwnProgram())
      break;
    const int state = Executor->GetEndReason();
    if (state == 0)
      break;
    if (state == 2) {
      SetStatusText(4, QStringLiteral("Error: Memory"));
      break;
    }
    if (state != 1) {
      SetStatusText(4, QStringLiteral("Error: %1").arg(state));
      break;
    }
    const int code = Executor->GetRunErrorCode();
    SetStatusText(4, code >= 1 ? QStringLiteral("Error \"%1\"").arg(Q(CBasicProgram::GetErrorText(code)))
                               : QStringLiteral("Unknown Error"));
    std::string file;
    const int line = BasicProgram->GetLineOfOffset(Executor->GetPosition(), file);
    if (!file.empty())
      SetStatusText(4, StatusText(4) + QStringLiteral(" in %1, Line %2").arg(Q(editor::ShortNameOf(file))).arg(line));
    else if (line >= 1)
      SetStatusText(1, QStringLiteral("Line: %1").arg(line));
    if (IsEditLocked() && file.empty() && line >= 1)
      ShowErrorLine(line);
    break;
  }
  case 13:
    if (Executor->GetCurrentProgram() != 0)
      RaisePageEvent(13);
    else
      SetStatusText(0, QString());
    break;
  case 14: {
    ExecutorState = Executor->GetState();
    if (IsOwnProgram()) {
      static const char* const names[] = {"Idle", "Running", "Halted", "Processing"};
      SetStatusText(0, ExecutorState >= 0 && ExecutorState <= 3
                           ? QStringLiteral("Status: %1").arg(QLatin1String(names[ExecutorState]))
                           : QStringLiteral("Status: %1").arg(ExecutorState));
      if (ExecutorState == 2) {
        ShowExecutionPosition(Executor->GetPosition());
        ActionRun->setEnabled(true);
        ActionSingleStep->setEnabled(true);
      }
    } else {
      SetStatusText(0, QString());
    }
    if (!IsModified()) {
      const std::string image = IsOutFile() ? FileName : editor::ImageFileOf(FileName);
      std::error_code ec;
      const auto size = std::filesystem::file_size(image, ec);
      if (!ec)
        SetStatusText(2, QStringLiteral("Mem: %1 Byte").arg(size));
    }
    RaisePageEvent(14);
    break;
  }
  case 15: {
    SetStatusText(1, QString());
    if (RunActive && IsOwnProgram()) {
      const int line = OwnLineOfOffset(Executor->GetPosition());
      if (line >= 1)
        SetStatusText(1, QStringLiteral("Line: %1").arg(line));
    }
    break;
  }
  default: break;
  }
}

// ---- variables, call stack, navigation ----

bool TFrameEditorBas::SelectedVariable(int8_t& number) const
{
  if (ComboBoxVar->currentIndex() < 0)
    return false;
  const std::string text = ComboBoxVar->currentText().toStdString();
  const size_t slash = text.find('\\');
  const std::string name = slash == std::string::npos ? text : text.substr(0, slash);
  const std::string scope = slash == std::string::npos ? std::string() : text.substr(slash + 1);
  number = BasicProgram->GetVariableIndex(scope, name);
  return true;
}

void TFrameEditorBas::ActionReloadVarExecute()
{
  int8_t number = 0;
  if (!SelectedVariable(number) || !Executor)
    return;
  int32_t value = 0;
  if (Executor->ReadVariable(number, value))
    EditValue->setText(QString::number(value));
}

QString TFrameEditorBas::VariableShortcutLetters()
{
  QString letters;
  for (char c = 'A'; c <= 'Z'; ++c) {
    const QKeySequence key(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_A + (c - 'A')));
    bool standard = false;
    // The standard keys are numbered from 1; unknown numbers have no bindings.
    for (int k = 1; k <= 100 && !standard; ++k)
      standard = QKeySequence::keyBindings(static_cast<QKeySequence::StandardKey>(k)).contains(key);
    if (!standard)
      letters += QChar(c);
  }
  return letters;
}

void TFrameEditorBas::PickVariable(QChar letter)
{
  const int index = ComboBoxVar->findText(QString(letter), Qt::MatchFixedString);  // case-insensitive
  if (index < 0)
    return;
  ComboBoxVar->setCurrentIndex(index);
  ActionReloadVarExecute();
  EditValue->setEnabled(true);
  ButtonChange->setEnabled(true);
}

void TFrameEditorBas::ActionWriteVarExecute()
{
  int8_t number = 0;
  if (!SelectedVariable(number))
    return;
  bool ok = false;
  int32_t value = EditValue->text().toInt(&ok);
  if (!ok)
    value = 0;
  if (!Executor)
    return;
  Executor->WriteVariable(number, value);
  if (Executor->ReadVariable(number, value))
    EditValue->setText(QString::number(value));
}

void TFrameEditorBas::ShowCallStack(bool show)
{
  ListCallStack->clear();
  if (show && Executor) {
    const int depth = Executor->GetCallStackEntry(0);
    for (int k = depth; k >= 1; --k) {
      const int ret = Executor->GetCallStackEntry(k);
      if (ret == 0)
        break;
      std::string file;
      const int line = BasicProgram->GetLineOfOffset(ret, file);
      ListCallStack->addItem(file.empty() ? QStringLiteral(": Line %1").arg(line)
                                          : QStringLiteral("%1: Line %2").arg(Q(editor::ShortNameOf(file))).arg(line));
    }
  }
  CategoryPanelCallStack->setVisible(show && ListCallStack->count() > 0);
}

std::string TFrameEditorBas::WordAtCaret() const
{
  int line = 0, index = 0;
  AdvMemo->getCursorPosition(&line, &index);
  // The memo counts columns in bytes of the line's UTF-8.
  return editor::WordAt(AdvMemo->text(line).toStdString(), index);
}

void TFrameEditorBas::ActionGotoDefinitionExecute()
{
  std::vector<std::string> own;
  for (int l = 0; l < AdvMemo->lines(); ++l) {
    QString t = AdvMemo->text(l);
    while (t.endsWith('\n') || t.endsWith('\r'))
      t.chop(1);
    own.push_back(t.toStdString());
  }
  std::vector<std::string> expanded;
  for (const QString& l : ExpandedLines.split(QRegularExpression(QStringLiteral("\r?\n"))))
    expanded.push_back(l.toStdString());
  const editor::SDefinition d = editor::FindDefinition(own, expanded, IncludedFiles, WordAtCaret());
  if (!d.found)
    return;
  if (d.own)
    SelectSpan(d.line, 0, d.length);
  else if (!d.file.empty() && OnOpenFileRequest)
    OnOpenFileRequest(d.file, d.code);
}

void TFrameEditorBas::ActionOpenFileAtCursorExecute()
{
  if (!OnOpenFileRequest || IncludedFiles.empty())
    return;
  for (const auto& path : editor::FilesAtCursor(IncludedFiles, WordAtCaret()))
    OnOpenFileRequest(path, "");
}
