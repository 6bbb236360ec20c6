#include "FraEditorBas.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QStatusBar>
#include <QToolBar>
#include <QDateTime>
#include <QLocale>
#include <QTimer>
#include <QToolTip>

#include "CBasicLexer.h"
#include "EditorFiles.h"
#include "EditorProgram.h"
#include "IExecutor.h"
#include "Settings.h"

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
  AdvMemo->append(QStringLiteral("#INCLUDE \"MotionParameters.bi\"\t'right mouse click opens the file\r\n"
                                 "#INCLUDE \"MotionMacros.bi\"\t'right mouse click opens the file\r\n\r\n"));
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
    SetStatusText(1, QString());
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
