/*
 * Builds on the memo page to edit, check, download, run and debug one BASIC program of a drive,
 * together with its include files, shared includes and finished images. Text changes and caret
 * moves set CheckPending, and a repeating timer expands the includes, runs the checker and one
 * tick later draws the messages. Run, step and store take a program number from Executor, have the
 * page saved, build an image with BasicProgram and hand it over. The drive answers through
 * OnExecutorEvent, which keeps ExecutorState, the edit lock, the status panels and the line mark
 * in step. Source lines and program offsets are translated by the last build in BasicProgram, so
 * breakpoints and positions are valid only after one.
 */
#include "FraEditorBas.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <chrono>
#include <filesystem>

#include "CBasicLexer.h"
#include "EditorDialogs.h"
#include "EditorFiles.h"
#include "EditorNavigation.h"
#include "EditorProgram.h"
#include "HandlerGuard.h"
#include "IExecutor.h"
#include "InputColours.h"
#include "NumberInput.h"
#include "ISys.h"
#include "Settings.h"
#include "TCategoryPanel.h"
#include "WaitCursor.h"
#include "VirtualDrive.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The interval of the check timer. Checking and showing take separate ticks, so marks appear about
// two seconds after the last change.
constexpr int kCheckDelayMs = 1000;
constexpr int kTextHelpManual = 1250;
constexpr int kTextHelpManualTopic = 1251;
constexpr int kTextUnknownVariable = 13800;
constexpr int kTextVariableNotWritten = 17700;

// What a variable of a drive program holds.
constexpr int64_t kVariableMin = INT32_MIN;
// The bounds are kept in 64 bits so that a typed number can be compared before it is narrowed:
// 2147483648 still fits int64_t and is refused, where a direct 32-bit conversion could turn it
// into another value.
constexpr int64_t kVariableMax = INT32_MAX;

// A byte of a word that auto-correction looks at (keywords are ASCII).
bool IsWordByte(char c)
{
  // Counting '#' as part of a word makes a directive such as #include one word with its sign, so
  // it is looked up in the correction table as a whole.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '#';
}

// The widest caret position the status bar must show in full.
const QString kStatusPanelSample = QStringLiteral("Line: 99999  Col: 999  Pos: 999999");

}  // namespace

// The base constructor has already made the memo, splitter, tool bar, menus and status panels;
// this one hangs the BASIC parts onto them. Order matters inside: the lexer is created before it
// is set, and the side column exists before the code-block panel moves into it and before an image
// page hides it.
TFrameEditorBas::TFrameEditorBas(QWidget* owner, const std::string& fileName, const std::string& caption)
    : TFrameEditorAdvMemo(owner, fileName, caption), BasicProgram(std::make_unique<CBasicProgram>())
{
  // The same folder decides in IsSharedInclude which include files this page may not change.
  BasicProgram->includeFolder = hlp::settings::GetPaths()->Machine.Macros;
  Styler = new CBasicLexer(AdvMemo);
  AdvMemo->setLexer(Styler);
  AdvMemo->setFolding(QsciScintilla::BoxedTreeFoldStyle, 3);
  for (const QString& k : CBasicLexer::KeywordList())
    BasicProgram->AddKeyword(k.toStdString());

  // Mark and ClearMarks draw with this indicator number; the hover style is set to the same
  // squiggle so that a marked word does not change its look under the mouse.
  AdvMemo->indicatorDefine(QsciScintilla::SquiggleIndicator, kErrorIndicator);
  AdvMemo->setIndicatorForegroundColor(Qt::red, kErrorIndicator);
  AdvMemo->setIndicatorHoverStyle(QsciScintilla::SquiggleIndicator, kErrorIndicator);
  // The message of a marked word shows when the mouse rests on it.
  AdvMemo->SendScintilla(QsciScintilla::SCI_SETMOUSEDWELLTIME, 500);
  connect(AdvMemo, &QsciScintilla::SCN_DWELLSTART, this, [this](int position, int x, int y) {
    // The mouse can rest where no text position belongs to it; there is no message to look up
    // then.
    if (position < 0)
      return;
    int line = 0, index = 0;
    AdvMemo->lineIndexFromPosition(position, &line, &index);
    const QString text = MessageAt(line, index);
    if (!text.isEmpty())
      QToolTip::showText(AdvMemo->viewport()->mapToGlobal(QPoint(x, y)), text, AdvMemo);
  });
  connect(AdvMemo, &QsciScintilla::SCN_DWELLEND, this, [] { QToolTip::hideText(); });

  // Download and store: beside the run actions, before the "more" button.
  ActionDownloadProg = new QAction(QStringLiteral("Speichern im Gerät"), this);
  ActionDownloadProg->setObjectName(QStringLiteral("ActionDownloadProg"));
  ActionDownloadProg->setToolTip(QStringLiteral("Programm auf Antrieb hinunterladen und im Gerät speichern"));
  ActionDownloadProg->setEnabled(false);
  // The new action goes before the fifth one of the tool bar. With fewer than five actions
  // value(4) gives a null pointer, and insertAction then appends at the end.
  ToolBarExecute->insertAction(ToolBarExecute->actions().value(4), ActionDownloadProg);
  if (QWidget* button = ToolBarExecute->widgetForAction(ActionDownloadProg))
    button->setObjectName(QStringLiteral("ToolButtonProgDL"));
  connect(ActionDownloadProg, &QAction::triggered, this, [this] { RunGuarded([this] { ActionDownloadProgExecute(); }); });

  ActionHelpSyntaxCheck = new QAction(QStringLiteral("Automatische Syntaxprüfung"), this);
  ActionHelpSyntaxCheck->setToolTip(QStringLiteral("Syntaxüberprüfung aktivieren"));
  ActionHelpSyntaxCheck->setCheckable(true);
  ActionHelpSyntaxCheck->setChecked(true);
  connect(ActionHelpSyntaxCheck, &QAction::triggered, this, [this] { RunGuarded([this] { ActionHelpSyntaxCheckExecute(); }); });
  ActionHelpSpecial = new QAction(QStringLiteral("Programmierhandbuch"), this);
  connect(ActionHelpSpecial, &QAction::triggered, this, [this] { RunGuarded([this] { ActionHelpSpecialExecute(); }); });
  PopupMenuMore->addSeparator();
  PopupMenuMore->addAction(ActionHelpSyntaxCheck);
  PopupMenuMore->addSeparator();
  PopupMenuMore->addAction(ActionHelpSpecial);

  connect(ActionRun, &QAction::triggered, this, [this] { RunGuarded([this] { ActionRunExecute(); }); });
  connect(ActionSingleStep, &QAction::triggered, this, [this] { RunGuarded([this] { ActionSingleStepExecute(); }); });
  connect(ActionPause, &QAction::triggered, this, [this] { RunGuarded([this] { ActionPauseExecute(); }); });
  connect(ActionStop, &QAction::triggered, this, [this] { RunGuarded([this] { ActionStopExecute(); }); });
  // Lines count from 0 here, while BreakpointLine counts from 1; ToggleBreakpoint converts. Clicks
  // in margins other than 1 do nothing.
  connect(AdvMemo, &QsciScintilla::marginClicked, this, [this](int margin, int line, Qt::KeyboardModifiers) {
    if (margin == 1)
      RunGuarded([this, line] { ToggleBreakpoint(line); });
  });

  // The side column: call stack, program variables and the memo page's code blocks.
  CategoryPanelGroup1 = new QWidget(Splitter1);
  CategoryPanelGroup1->setObjectName(QStringLiteral("CategoryPanelGroup1"));
  auto* group = new QVBoxLayout(CategoryPanelGroup1);
  group->setContentsMargins(0, 0, 0, 0);
  group->setSpacing(0);
  CategoryPanelCallStack = new TCategoryPanel(QStringLiteral("Aufruf-Stack"), CategoryPanelGroup1);
  ListBoxCallStack = new QListWidget(CategoryPanelCallStack->BodyWidget());
  ListBoxCallStack->setObjectName(QStringLiteral("ListBoxCallStack"));
  CategoryPanelCallStack->Body()->addWidget(ListBoxCallStack);
  CategoryPanelCallStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  CategoryPanelCallStack->SetCollapsed(true);
  group->addWidget(CategoryPanelCallStack, 1);

  CategoryPanelWatch = new TCategoryPanel(QStringLiteral("Programmvariablen"), CategoryPanelGroup1);
  QWidget* watch = CategoryPanelWatch->BodyWidget();
  QVBoxLayout* watchLayout = CategoryPanelWatch->Body();
  auto* label1 = new QLabel(QStringLiteral("Variable"), watch);
  watchLayout->addWidget(label1);
  ComboBoxVar = new QComboBox(watch);
  ComboBoxVar->setObjectName(QStringLiteral("ComboBoxVar"));
  // The plain names a to z are offered until a build or a halt replaces them through
  // RefillVariables with the names the program really has.
  for (char c = 'a'; c <= 'z'; ++c)
    ComboBoxVar->addItem(QString(QChar(c)));
  // Adding the first item selects it. The selection is taken back so that no variable counts as
  // chosen before the user picks one.
  ComboBoxVar->setCurrentIndex(-1);
  label1->setBuddy(ComboBoxVar);
  watchLayout->addWidget(ComboBoxVar);
  auto* label2 = new QLabel(QStringLiteral("Wert"), watch);
  watchLayout->addWidget(label2);
  auto* valueRow = new QHBoxLayout;
  EditValue = new QLineEdit(watch);
  EditValue->setObjectName(QStringLiteral("EditValue"));
  EditValue->setEnabled(false);
  label2->setBuddy(EditValue);
  // The field's own button reads the value again.
  ButtonRead = EditValue->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QLineEdit::TrailingPosition);
  ButtonRead->setToolTip(QStringLiteral("Aktualisieren"));
  ButtonRead->setEnabled(false);
  ButtonChange = new QPushButton(QStringLiteral("Ändern"), watch);
  ButtonChange->setObjectName(QStringLiteral("ButtonChange"));
  ButtonChange->setEnabled(false);
  valueRow->addWidget(EditValue, 1);
  valueRow->addWidget(ButtonChange);
  watchLayout->addLayout(valueRow);
  // The variables take the room they need; the call stack and the code blocks the rest.
  CategoryPanelWatch->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  group->addWidget(CategoryPanelWatch, 0);

  // The memo page's code-block panel joins the column.
  CategoryPanelCodeList->setParent(CategoryPanelGroup1);
  CategoryPanelCodeList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  group->addWidget(CategoryPanelCodeList, 1);
  group->addStretch(0);
  Splitter1->addWidget(CategoryPanelGroup1);
  // Extra width goes to the first pane when the window grows; the side column keeps its start
  // width of about 30 average characters.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setSizes({600, fontMetrics().averageCharWidth() * 30});

  // An image is the drive's text: nothing to watch beside it, nothing to check in it.
  if (IsOutFile()) {
    // This hides the code blocks as well, since their panel has just become a child of the group.
    CategoryPanelGroup1->hide();
    ActionHelpSyntaxCheck->setChecked(false);
    ActionHelpSyntaxCheck->setEnabled(false);
  }

  // Qt emits activated only for a choice made by the user, not for setCurrentIndex. A refill of
  // the list therefore starts no read of its own, and PickVariable has to repeat these steps.
  connect(ComboBoxVar, &QComboBox::activated, this, [this] {
    RunGuarded([this] {
      ActionReloadVarExecute();
      EditValue->setEnabled(true);
      ButtonRead->setEnabled(true);
      ButtonChange->setEnabled(true);
    });
  });
  // Unlike activated, this signal also follows changes made by code, so the tip matches the entry
  // after a refill too.
  connect(ComboBoxVar, &QComboBox::currentIndexChanged, this,
          [this](int index) { ComboBoxVar->setToolTip(index >= 0 ? ComboBoxVar->currentText() : QString()); });
  ActionReloadVar = new QAction(this);
  ActionReloadVar->setToolTip(QStringLiteral("Anzeige der Programmvariablen aktualisieren"));
  ActionReloadVar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  // With this context the key works while the focus is in the page or one of its children, so
  // several open pages do not compete for Ctrl+R.
  ActionReloadVar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(ActionReloadVar);
  connect(ActionReloadVar, &QAction::triggered, this, [this] { RunGuarded([this] { ActionReloadVarExecute(); }); });
  connect(ButtonRead, &QAction::triggered, ActionReloadVar, &QAction::trigger);
  // The letter shortcuts belong to this page only, so they never take a key from another window.
  for (const QChar letter : VariableShortcutLetters()) {
    auto* pick = new QAction(this);
    // The letter is turned into its distance from 'A' and added to Key_A: 'D' gives 3 and thus
    // Key_D.
    pick->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_A + (letter.unicode() - 'A'))));
    pick->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(pick);
    connect(pick, &QAction::triggered, this, [this, letter] { RunGuarded([this, letter] { PickVariable(letter); }); });
    // The memo's own commands on these keys (line delete, line copy, upper case) would take them first.
    const int memoKey = Qt::CTRL | Qt::SHIFT | (Qt::Key_A + (letter.unicode() - 'A'));
    if (QsciCommand* command = AdvMemo->standardCommands()->boundTo(memoKey)) {
      // A memo command can have two keys. Just the one that collides is cleared, so the command
      // stays reachable by its other key.
      if (command->key() == memoKey)
        command->setKey(0);
      else
        command->setAlternateKey(0);
    }
  }
  connect(ButtonChange, &QPushButton::clicked, this, [this] { RunGuarded([this] { ActionWriteVarExecute(); }); });
  // Return goes through the button's own click, so a value can be written by keyboard just when
  // the button would allow it.
  connect(EditValue, &QLineEdit::returnPressed, this, [this] {
    if (ButtonChange->isEnabled())
      ButtonChange->click();
  });
  // textEdited comes from typing and not from setText. Values set by a read do not pass here,
  // which is why ActionReloadVarExecute takes the refusal away itself.
  connect(EditValue, &QLineEdit::textEdited, this, [this] { ShowValueRefusal(QString()); });
  connect(ListBoxCallStack, &QListWidget::itemActivated, this, [this] { RunGuarded([this] { ListBoxCallStackDblClick(); }); });

  ActionOpenFileAtCursor = new QAction(QStringLiteral("Datei am Cursor öffnen"), AdvMemo);
  connect(ActionOpenFileAtCursor, &QAction::triggered, this, [this] { RunGuarded([this] { ActionOpenFileAtCursorExecute(); }); });
  ActionGotoDefinition = new QAction(QStringLiteral("Gehe zu Definition"), AdvMemo);
  connect(ActionGotoDefinition, &QAction::triggered, this, [this] { RunGuarded([this] { ActionGotoDefinitionExecute(); }); });
  PopupMenuEdit->addSeparator();
  PopupMenuEdit->addAction(ActionOpenFileAtCursor);
  PopupMenuEdit->addAction(ActionGotoDefinition);

  // Keywords typed in mixed case are corrected as a word ends; a point offers completion; an
  // opening bracket after a known call shows its parameters.
  connect(AdvMemo, &QsciScintilla::SCN_CHARADDED, this, [this](int ch) { RunGuarded([this, ch] { AdvMemoCharAdded(ch); }); });
  // Scintilla sorts the list before it shows it, so CompletionEntries may append member names in
  // the order it finds them.
  AdvMemo->SendScintilla(QsciScintilla::SCI_AUTOCSETORDER, static_cast<unsigned long>(QsciScintilla::SC_ORDER_PERFORMSORT));
  AdvMemo->SendScintilla(QsciScintilla::SCI_CALLTIPSETBACK, QApplication::palette().color(QPalette::ToolTipBase));
  AdvMemo->SendScintilla(QsciScintilla::SCI_CALLTIPSETFORE, QColor(Qt::black));
  // Both lists begin with a filler at index 0. A real pair has index 1 or more, and
  // AutoCorrectWordBefore can treat 0 just like the -1 of a failed search.
  AutoCorrectOldValues = QStringList{QString()};
  AutoCorrectNewValues = QStringList{QString()};
  for (const QString& keyword : CBasicLexer::KeywordList())
    AddAutoCorrectPairs(keyword, AutoCorrectOldValues, AutoCorrectNewValues);

  TimerSyntaxCheck = new QTimer(this);
  // The timer repeats, because one tick starts a check and the following one shows its result.
  // TimerSyntaxCheckTimer stops it when nothing is pending.
  TimerSyntaxCheck->setInterval(kCheckDelayMs);
  connect(TimerSyntaxCheck, &QTimer::timeout, this, [this] { RunGuarded([this] { TimerSyntaxCheckTimer(); }); });
  // Keys stop and restart the check; a right click first puts the caret where it points.
  AdvMemo->installEventFilter(this);
  AdvMemo->viewport()->installEventFilter(this);
  // The panel is made wide enough for the longest position text, so the other panels do not shift
  // as the caret moves.
  StatusPanels[3]->setMinimumWidth(fontMetrics().horizontalAdvance(kStatusPanelSample));
  StatusBar1->show();
}

// Makes the spellings that arise when Shift is released too early, each paired with the keyword at
// the same index of the other list. DIM gives dim, Dim and DIm, one for each start i. A spelling
// such as dIm is not in the table and stays as typed.
void TFrameEditorBas::AddAutoCorrectPairs(const QString& keyword, QStringList& oldValues, QStringList& newValues)
{
  for (int i = 0; i < keyword.size(); ++i) {
    QString variant = keyword;
    for (int k = i; k < variant.size(); ++k)
      if (variant[k] >= 'A' && variant[k] <= 'Z')
        variant[k] = variant[k].toLower();
    oldValues.append(variant);
    newValues.append(keyword);
  }
}

void TFrameEditorBas::AdvMemoCharAdded(int ch)
{
  // A character outside ASCII does not end a word. The correction runs before the branches below,
  // so an opening bracket typed after a lower-case keyword finds the word already in capitals when
  // ShowParameterHint compares it.
  if (ch < 0x80 && !IsWordByte(static_cast<char>(ch)))
    AutoCorrectWordBefore(ch);
  if (ch == '.')
    ShowCompletion();
  else if (ch == '(')
    ShowParameterHint();
  else if (ch == ')')
    AdvMemo->SendScintilla(QsciScintilla::SCI_CALLTIPCANCEL);
}

// Replaces the word that the character ch has just ended with its keyword, if the table knows that
// spelling and it stands in code. Positions are bytes of the document, not columns.
void TFrameEditorBas::AutoCorrectWordBefore(int ch)
{
  if (AdvMemo->isReadOnly() || ch == '\r')
    return;  // a line break is corrected at its '\n'
  const long caret = AdvMemo->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  // The caret stands behind the character just typed, which is ASCII and so one byte long; the
  // word ends in front of it.
  long end = caret - 1;
  // After a line break the word is on the line above, and indentation may already have moved the
  // caret on the new line. The end is therefore taken from the line above, without its line-end
  // characters.
  if (ch == '\n') {
    const long line = AdvMemo->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, caret);
    if (line < 1)
      return;
    end = AdvMemo->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line - 1);
  }
  long begin = end;
  while (begin > 0 && IsWordByte(static_cast<char>(AdvMemo->SendScintilla(QsciScintilla::SCI_GETCHARAT, begin - 1))))
    --begin;
  // Two separators in a row, such as a second space, leave no word between them.
  if (begin == end)
    return;
  // Part of a longer word with letters of other scripts: not a keyword.
  if (begin > 0 && static_cast<unsigned char>(AdvMemo->SendScintilla(QsciScintilla::SCI_GETCHARAT, begin - 1)) >= 0x80)
    return;
  QByteArray word(static_cast<int>(end - begin), '\0');
  for (long p = begin; p < end; ++p)
    word[static_cast<int>(p - begin)] = static_cast<char>(AdvMemo->SendScintilla(QsciScintilla::SCI_GETCHARAT, p));
  // The search compares case and the whole word, so a word already in capitals normally finds no
  // pair and the text is left alone.
  const qsizetype at = AutoCorrectOldValues.indexOf(QString::fromLatin1(word));
  // The start of the word decides whether it is in a comment or string, since the character that
  // ended it may have a different style.
  if (at <= 0 || Styler->IsInCommentOrString(static_cast<int>(begin)))
    return;
  const QByteArray corrected = AutoCorrectNewValues[at].toLatin1();
  // Replacing through the target leaves the selection out of it. The corrected word differs in
  // case only and has the same length, so the caret position read at the start is still right
  // afterwards.
  AdvMemo->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, begin);
  AdvMemo->SendScintilla(QsciScintilla::SCI_SETTARGETEND, end);
  AdvMemo->SendScintilla(QsciScintilla::SCI_REPLACETARGET, corrected.size(), corrected.constData());
  AdvMemo->SendScintilla(QsciScintilla::SCI_GOTOPOS, caret);
}

// Gives the general completion list and, if the text left of the caret contains VX. in capitals,
// the defined members too. Include files are searched in ExpandedLines as the last expansion left
// them; the page's own lines are read live, so a definition just typed is offered at once.
QStringList TFrameEditorBas::CompletionEntries(const QString& token) const
{
  QStringList entries = CBasicLexer::CompletionList();
  if (!token.contains(QLatin1String("VX.")))
    return entries;
  std::vector<std::string> names;
  for (const QString& l : ExpandedLines.split('\n'))
    editor::AddDefinedMembers(l.toStdString(), names);
  for (int l = 0; l < AdvMemo->lines(); ++l)
    editor::AddDefinedMembers(AdvMemo->text(l).toStdString(), names);
  for (const auto& n : names)
    entries.append(Q(n));
  return entries;
}

void TFrameEditorBas::ShowCompletion()
{
  const long caret = AdvMemo->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  // Not in comments and strings, and a decimal point is no member access.
  if (caret < 2 || Styler->IsInCommentOrString(static_cast<int>(caret - 1)))
    return;
  // The point itself is at caret - 2 + 1, so this is the byte before it. In 3.14 it is the digit 3
  // and no list opens.
  const char before = static_cast<char>(AdvMemo->SendScintilla(QsciScintilla::SCI_GETCHARAT, caret - 2));
  if (before >= '0' && before <= '9')
    return;
  int line = 0, index = 0;
  AdvMemo->getCursorPosition(&line, &index);
  const QStringList entries = CompletionEntries(AdvMemo->text(line).left(index));
  const QByteArray list = entries.join(' ').toUtf8();
  // The 0 tells Scintilla that no character of an entry has been typed yet; the entries are
  // separated by spaces.
  AdvMemo->SendScintilla(QsciScintilla::SCI_AUTOCSHOW, static_cast<unsigned long>(0), list.constData());
}

// Looks for a known call directly before the bracket just typed and shows the first hint that
// fits. If none fits, nothing is shown.
void TFrameEditorBas::ShowParameterHint()
{
  const long caret = AdvMemo->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  if (caret < 2 || Styler->IsInCommentOrString(static_cast<int>(caret - 1)))
    return;
  int line = 0, index = 0;
  AdvMemo->getCursorPosition(&line, &index);
  // One column less than the caret leaves out the bracket, so the text ends with the name of the
  // call.
  const QString before = AdvMemo->text(line).left(index - 1);
  for (const QString& hint : CBasicLexer::ParameterHints()) {
    const QString name = hint.left(hint.indexOf('('));
    // The name must not be the tail of a longer one: for a hint named ABS, x = ABS fits and XABS
    // does not. The size test comes first because a name at the start of the line has no character
    // before it to look at.
    if (before.endsWith(name) && (before.size() == name.size() || !before[before.size() - name.size() - 1].isLetterOrNumber())) {
      const QByteArray text = hint.toUtf8();
      AdvMemo->SendScintilla(QsciScintilla::SCI_CALLTIPSHOW, static_cast<unsigned long>(caret), text.constData());
      return;
    }
  }
}

TFrameEditorBas::~TFrameEditorBas()
{
  // The tick uses BasicProgram, so the timer is stopped before the program is released.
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
  // The folders are compared as plain text, so both have to be written alike. Without a configured
  // folder no file counts as shared.
  return !macros.empty() && editor::FolderOf(FileName) == macros;
}

void TFrameEditorBas::InsertTemplate()
{
  AdvMemo->append(Q(editor::TemplateIncludeLines(hlp::settings::GetPaths()->Machine.Macros)) + QStringLiteral("\r\n"));
  // The caret goes to the tenth line, or to the last one if the text is shorter: with 4 lines
  // min(9, 3) gives index 3.
  AdvMemo->setCursorPosition(std::min(9, AdvMemo->lines() - 1), 0);
}

std::string TFrameEditorBas::GetCodeBlockVariant()
{
  // Language level 1 selects V1; other levels, and a page without an executor, take V2.
  return Executor && Executor->GetLanguageLevel() == 1 ? "V1" : "V2";
}

void TFrameEditorBas::SetText(const std::string& text)
{
  std::string out;
  BasicProgram->NormalizeText(text, out);
  TFrameEditorAdvMemo::SetText(out);
}

// Expands the includes and refreshes IncludeMessages, IncludedFiles and ExpandedLines in one go.
// Completion, go to definition and IncludesChanged read these later and rely on them coming from
// the same expansion.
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
  // The checker's messages come in through this callback; Deactivate unloads the checker again, so
  // each activation has to load it first.
  BasicProgram->LoadChecker([this](SBasicDiagnostic d) { AddCheckerMessage(d); });
  ExpandCurrent(GetText(), FileName);
  // A page locked by a run stays read-only when the user returns to it, and its check stays off
  // until the run ends.
  if (IsEditLocked()) {
    SetReadOnlyLook(true);
  } else {
    CheckEnabled = true;
    UpdateActions();
  }
  if (CheckEnabled && ActionHelpSyntaxCheck->isChecked())
    StartCheckTimer();
}

void TFrameEditorBas::StartCheckTimer()
{
  // Enabling a running timer does not restart it: a caret move without a key keeps the pace.
  if (!TimerSyntaxCheck->isActive())
    TimerSyntaxCheck->start();
  // Set even if the timer already runs, so a pass now showing its results is followed by another
  // one.
  CheckPending = true;
}

void TFrameEditorBas::Deactivate()
{
  // The timer is not stopped here. A tick that still comes finds CheckEnabled false and returns
  // before it reaches the checker.
  BasicProgram->UnloadChecker();
  CheckEnabled = false;
}

bool TFrameEditorBas::SaveToFile(const std::string& fileName)
{
  const bool ok = TFrameEditorAdvMemo::SaveToFile(fileName);
  if (ok) {
    // The new file name is passed on, because include paths are resolved against the file that
    // contains them and a save under another name may change them.
    ExpandCurrent(GetText(), fileName);
    // From now on the drive may hold an older program than the file; DownloadForRun records the
    // number as outdated because of this.
    SavedSinceDownload = true;
  }
  return ok;
}

void TFrameEditorBas::ExecutorChanged()
{
  TFrameEditorAdvMemo::ExecutorChanged();
  BreakpointLine = 0;
  ExecutorState = 0;
  // This switches Run and Step on without looking at the executor. UpdateActions at the end has to
  // follow, as it turns them off again for a missing drive, an include file or locked program
  // memory.
  SetRunning(false);
  LoadCodeBlocks();
  BasicProgram->SetLanguageLevel(Executor ? Executor->GetLanguageLevel() : 3);
  UpdateActions();
}

// Sets the read-only look and the run actions by kind of file: an image can be run but not edited,
// an include file cannot be run by itself, and a source needs just an executor.
void TFrameEditorBas::UpdateActions()
{
  SetReadOnlyLook(false);
  const bool hasExecutor = Executor != nullptr;
  const std::string ext = editor::FileTypeOf(FileName);
  if (ext == ".out") {
    SetReadOnlyLook(true);
    ActionRun->setEnabled(hasExecutor);
    ActionDownloadProg->setEnabled(hasExecutor);
  } else if (ext == ".bi") {
    if (IsSharedInclude())
      SetReadOnlyLook(true);
    ActionRun->setEnabled(false);
    ActionSingleStep->setEnabled(false);
    ActionDownloadProg->setEnabled(false);
  } else {
    ActionRun->setEnabled(hasExecutor);
    ActionSingleStep->setEnabled(hasExecutor);
    ActionDownloadProg->setEnabled(hasExecutor);
  }
  // Stands last so that it overrides whatever the file kind has enabled above.
  if (hasExecutor && Executor->IsProgramMemoryLocked()) {
    ActionRun->setEnabled(false);
    ActionSingleStep->setEnabled(false);
    ActionDownloadProg->setEnabled(false);
  }
}

// Moves the page into or out of run mode. Text editing, the run actions and the two navigation
// commands change together, and the old line mark goes in both directions. It does not touch
// CheckEnabled; callers that end a run set it themselves.
void TFrameEditorBas::SetRunning(bool running)
{
  ClearLineMark();
  SetEditLocked(running);
  RunMode = running;
  if (running) {
    // An image has no source lines to halt at. For a source, Pause is enabled only if BasicProgram
    // holds lines of a build.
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
      // An image stays read-only after its run, although the lock of the run has just been lifted.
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
  // From the file as saved: what is copied along is what the saved program includes.
  const auto own = editor::OwnIncludedFiles(*BasicProgram, FileName, BasicProgram->includeFolder, IncludeMessages);
  // The names are appended, so files the caller has already collected stay in the list.
  files.insert(files.end(), own.begin(), own.end());
}

bool TFrameEditorBas::RemoveFromDrive()
{
  if (!Executor)
    return false;
  std::string failure;
  const bool removed = editor::RemoveProgramOfFile(*Executor, FileName, failure);
  // The failure text is judged apart from the result, so a message is shown even if the operation
  // returns true.
  if (!failure.empty())
    editor::ShowError(this, Q(failure));
  return removed;
}

bool TFrameEditorBas::MoveToProgramSlot(int slot)
{
  // Slots count from 1; 0 and negative numbers are turned away before the drive is asked.
  if (slot < 1 || !Executor)
    return false;
  std::string failure;
  const bool moved = editor::MoveProgramToSlot(*Executor, FileName, slot, failure);
  if (!failure.empty())
    editor::ShowError(this, Q(failure));
  return moved;
}

// Turns the page's text into the bytes for the drive. An image file is converted directly; a
// source is compiled, its image is also written beside it and the variable list is renewed. A
// failed build returns an empty image, which the callers still hand to PrepareDownload, whose
// result then selects the error shown.
std::string TFrameEditorBas::BuildDownloadImage()
{
  if (IsOutFile())
    return editor::ImageOfImageText(GetText());
  std::string header;
  if (!GetCaption().empty())
    header = editor::HeaderNameOf(FileName, hlp::settings::GetPaths()->ProjectPath) + "," +
             QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
  editor::SBuildResult r = editor::BuildSourceImage(*BasicProgram, GetText(), FileName, header);
  // Taken over before the image is tested, since ShowDownloadError reads these messages when the
  // build has failed.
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
    RefillVariables(names);
  }
  return r.image;
}

// Replaces the names but keeps the user's choice if the same name still exists. Otherwise findText
// gives -1 and nothing is selected. The value field is emptied, because its number belonged to the
// old list; a caller that wants it filled reads the variable again.
void TFrameEditorBas::RefillVariables(const std::vector<std::string>& names)
{
  const QString selected = ComboBoxVar->currentIndex() >= 0 ? ComboBoxVar->currentText() : QString();
  ComboBoxVar->clear();
  EditValue->clear();
  for (const auto& n : names)
    ComboBoxVar->addItem(Q(n));
  ComboBoxVar->setCurrentIndex(
      selected.isEmpty() ? -1 : ComboBoxVar->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TFrameEditorBas::AddCheckerMessage(const SBasicDiagnostic& message)
{
  // Lines below 1 are dropped here, so readers of CheckerMessages can use line - 1 as a memo line
  // without testing it.
  if (message.kind == 0 || message.line < 1)
    return;
  std::lock_guard<std::mutex> lock(MessageMutex);
  CheckerMessages.push_back(message);
}

void TFrameEditorBas::AdvMemoChange()
{
  TFrameEditorAdvMemo::AdvMemoChange();
  // The check waits until typing stops: every change restarts the timer. With the automatic
  // check off the tick still follows the #INCLUDE lines.
  if (CheckEnabled) {
    CheckPending = true;
    TimerSyntaxCheck->start();
  }
}

void TFrameEditorBas::AdvMemoCursorChange()
{
  int line = 0, index = 0;
  AdvMemo->getCursorPosition(&line, &index);
  if (CheckEnabled) {
    SetStatusText(4, QString());
    bool shown = false;
    // Messages count lines from 1, the memo from 0. An include message on the caret's line takes
    // precedence, and the checker's messages are searched only if there is none.
    for (const auto& m : IncludeMessages)
      if (m.line == line + 1) {
        SetStatusText(4, Q(m.text) + " \"" + Q(m.file) + "\"");
        shown = true;
        break;
      }
    if (!shown) {
      std::lock_guard<std::mutex> lock(MessageMutex);
      for (const auto& m : CheckerMessages)
        if (m.line == line + 1) {
          SetStatusText(4, Q(m.text));
          break;
        }
    }
    StartCheckTimer();
  }
  // Pos counts the characters before the caret, each line above by its trimmed length and one.
  int pos = index;
  // With the lines "ab " and "cd" and the caret behind the c, index is 1 and the line above adds 2
  // + 1, so Pos is 4: the trailing space is not counted.
  for (int l = 0; l < line; ++l)
    pos += static_cast<int>(AdvMemo->text(l).trimmed().size()) + 1;
  SetStatusText(3, QStringLiteral("Line: %1  Col: %2  Pos: %3").arg(line + 1).arg(index + 1).arg(pos));
}

bool TFrameEditorBas::eventFilter(QObject* watched, QEvent* event)
{
  switch (event->type()) {
  case QEvent::KeyPress:
    TimerSyntaxCheck->stop();
    break;
  case QEvent::KeyRelease:
    // A key held down sends repeated releases; just the real one restarts the timer, so no check
    // begins while the key is down.
    if (!static_cast<QKeyEvent*>(event)->isAutoRepeat() && CheckEnabled)
      StartCheckTimer();
    break;
  case QEvent::MouseButtonPress: {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched != AdvMemo->viewport() || mouse->button() != Qt::RightButton)
      break;
    // The menu's "open file at cursor" and "go to definition" act on the clicked word; a
    // click into the selection keeps it for copying.
    const QPoint at = mouse->position().toPoint();
    const long position = AdvMemo->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()),
                                                 static_cast<long>(at.y()));
    const long from = AdvMemo->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const long to = AdvMemo->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    // With bytes 10 to 20 selected, a click at 15 keeps the selection, while one at 25 moves the
    // caret there and drops it. Equal ends mean that nothing is selected.
    if (position >= 0 && (from == to || position < from || position > to)) {
      int line = 0, index = 0;
      AdvMemo->lineIndexFromPosition(static_cast<int>(position), &line, &index);
      AdvMemo->setCursorPosition(line, index);
    }
    break;
  }
  default: break;
  }
  // The event is passed on and not consumed, so the memo still handles the key or opens its menu.
  return TFrameEditorAdvMemo::eventFilter(watched, event);
}

bool TFrameEditorBas::IsCheckTimerActive() const { return TimerSyntaxCheck->isActive(); }

void TFrameEditorBas::ClearMarks()
{
  // The range runs from the first character to the end of the last line; max keeps the line number
  // at 0 if the memo reports no lines. Marks is emptied along with it, otherwise tips would show
  // for words no longer underlined.
  AdvMemo->clearIndicatorRange(0, 0, std::max(AdvMemo->lines() - 1, 0),
                               AdvMemo->lineLength(std::max(AdvMemo->lines() - 1, 0)), kErrorIndicator);
  Marks.clear();
}

// Underlines a span on a line counted from 0 and remembers its text for MessageAt. Messages can be
// older than the text, so the span is cut to the line as it is now.
void TFrameEditorBas::Mark(int line, int column, int endColumn, const QString& text)
{
  if (line < 0 || line >= AdvMemo->lines())
    return;
  const int length = AdvMemo->lineLength(line);
  const int from = std::clamp(column, 0, std::max(length, 0));
  // A span without width becomes one character wide: columns 4 to 4 on a line of 10 give 4 to 5. A
  // column behind the end, say 12, gives 10 to 10 and nothing is underlined.
  const int to = std::clamp(endColumn > from ? endColumn : from + 1, from, std::max(length, from));
  AdvMemo->fillIndicatorRange(line, from, line, to, kErrorIndicator);
  Marks.push_back({line, from, to, text});
}

QString TFrameEditorBas::MessageAt(int line, int column) const
{
  // The end column counts as inside. Where marks overlap the first one wins, and include messages
  // are entered before those of the checker.
  for (const auto& m : Marks)
    if (m.line == line && column >= m.column && column <= m.endColumn)
      return m.text;
  return {};
}

// Works in two phases. A tick with CheckPending expands the text, runs the checker and sets
// CheckRunning; the next tick draws the collected messages. If the text changed in between, that
// same tick also starts a new pass; if not, the timer stops.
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
    // Held over the whole loop. Mark and SetStatusText do not take this mutex, so they can be
    // called under it.
    std::lock_guard<std::mutex> lock(MessageMutex);
    bool caretShown = false;
    for (const auto& m : CheckerMessages) {
      // Lines may have been deleted since the check; such a message has no place left to mark.
      if (m.line > AdvMemo->lines())
        continue;
      // A message from an included file has no line in this memo, so it goes to the status bar
      // instead of being underlined.
      if (!m.file.empty()) {
        SetStatusText(4, QStringLiteral("%1 (%2, Line %3)").arg(Q(m.text), Q(editor::ShortNameOf(m.file))).arg(m.line));
        continue;
      }
      // The first four columns, the width of "DIM " with its space, are skipped so that the name
      // is underlined: for DIM a at column 0 with length 5 the mark covers 4 to 5.
      const bool dim = AdvMemo->text(m.line - 1).contains(QLatin1String("DIM"));
      Mark(m.line - 1, dim ? m.column + 4 : m.column, m.column + m.length, Q(m.text));
      if (m.line - 1 == caretLine && !caretShown) {
        SetStatusText(4, Q(m.text));
        caretShown = true;
      }
    }
    // Panel 2 shows the size of the saved program's image, which no longer describes a changed
    // text.
    if (IsModified())
      SetStatusText(2, QString());
  }
  if (CheckPending) {
    CheckPending = false;
    if (ActionHelpSyntaxCheck->isChecked()) {
      {
        // The lock must end with this block. CheckSyntax calls AddCheckerMessage on the same
        // thread, and that locks MessageMutex again; a std::mutex cannot be taken twice by one
        // thread.
        std::lock_guard<std::mutex> lock(MessageMutex);
        CheckerMessages.clear();
      }
      // The checker reports through AddCheckerMessage on this thread, during the call.
      BasicProgram->CheckSyntax(ExpandCurrent(GetText(), FileName));
      CheckRunning = true;
    }
    // With the automatic check off, go to definition and completion still follow the includes.
    if (!CheckRunning && IncludesChanged())
      ExpandCurrent(GetText(), FileName);
    return;
  }
  TimerSyntaxCheck->stop();
}

void TFrameEditorBas::ActionHelpSyntaxCheckExecute()
{
  // The action has already changed its state when it triggers, so isChecked tells the new one.
  // Switching on needs nothing here; the next tick with a pending check does the work.
  if (ActionHelpSyntaxCheck->isChecked())
    return;
  ClearMarks();
  for (const auto& m : IncludeMessages)
    Mark(m.line - 1, m.column, m.column + m.length, Q(m.text));
  std::lock_guard<std::mutex> lock(MessageMutex);
  // Without this DownloadForRun would still ask about messages of a check that the user has
  // switched off.
  CheckerMessages.clear();
}

// Gives the file name behind the include statement, or an empty string if the line has none.
// Blanks, tabs and line ends around it go first, then the pair of quotes: a rest of "lib.bi" in
// quotes becomes lib.bi, and a name without quotes is returned as it stands.
QString TFrameEditorBas::IncludeNameOfLine(const QString& line)
{
  const qsizetype at = line.indexOf(QLatin1String(kIncludeStatement));
  if (at < 0)
    return {};
  QString name = line.mid(at + static_cast<qsizetype>(std::char_traits<char>::length(kIncludeStatement)));
  qsizetype b = 0, e = name.size();
  while (b < e && name[b].unicode() <= ' ')
    ++b;
  while (e > b && name[e - 1].unicode() <= ' ')
    --e;
  name = name.mid(b, e - b);
  const qsizetype open = name.indexOf('"');
  if (open >= 0) {
    name.remove(open, 1);
    // Removing the first quote moves the rest one place to the left, so the search for the second
    // one goes on at the same index.
    const qsizetype close = name.indexOf('"', open);
    if (close >= 0)
      name.remove(close, 1);
  }
  return name;
}

// Compares the include lines of the text with IncludedFiles in order, the first line with the
// first entry and so on. It lets the tick keep the expansion current without repeating it each
// time while the automatic check is off.
bool TFrameEditorBas::IncludesChanged()
{
  size_t k = 0;
  for (int l = 0; l < AdvMemo->lines(); ++l) {
    QString code = AdvMemo->text(l);
    // An apostrophe begins a comment, so an include that is commented out does not count.
    const qsizetype apostrophe = code.indexOf('\'');
    if (apostrophe >= 0)
      code.truncate(apostrophe);
    if (!code.contains(QLatin1String(kIncludeStatement)))
      continue;
    if (k >= IncludedFiles.size())
      return true;
    // The path the expansion would open now, so that a file that appears or goes counts too.
    if (BasicProgram->ResolveIncludePath(IncludeNameOfLine(code).toStdString(), FileName) != IncludedFiles[k])
      return true;
    ++k;
  }
  // Entries left over mean that an include line was removed: with two files known and one line
  // found, k is 1 and the result is true.
  return k < IncludedFiles.size();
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
constexpr int kTextNoFreeSlot = 15307;
constexpr int kTextRunWithoutSlot = 15308;
constexpr int kTextStopRefused = 16305;
constexpr int kTextRunRefused = 16306;
constexpr int kTextBreakpointNotSet = 16307;
constexpr int kTextBreakpointNotCleared = 16308;
constexpr int kTextStepRefused = 16309;
constexpr int kTextPauseRefused = 16310;
constexpr int kTextBreakpointStays = 16311;
// The executor's answer for a file without record when no slot is free.
constexpr int kNoFreeSlot = -10;
// Upper limit for the loops that step on until a line of the page's own file is reached, so a long
// stretch inside an include file cannot hold the window for longer.
constexpr int kStepLimitMs = 3000;

int64_t NowMs()
{
  // The steady clock does not jump when the system time is set, so the step limit stays a true
  // duration.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Turns the executor's answer into the number to be recorded for the file. Current program 3 stays
// 3; outdated it becomes -100 - 3 = -103, and an answer of -3 gives -103 as well. Values below -99
// are already in that form and pass unchanged. Other answers without a slot become 0.
int RecordedProgNr(int code, bool outdated)
{
  if (code < -99)
    return code;
  // No slot of its own (all are taken): the program is loaded for this run only, and no
  // record may send it into slot 1 at a later store.
  if (code == -10)
    return 0;
  if (code >= -8 && code <= -1)
    return code - 100;
  if (code <= 0)
    return 0;
  return outdated ? -100 - code : code;
}

}  // namespace

bool TFrameEditorBas::IsOwnProgram() { return Executor && Executor->IsCurrentProgramFile(FileName); }

// Finds the line of an offset in the page's own text. The result is 0 both for an unknown offset
// and for one inside an included file; a caller that passes file can tell them apart by the name.
int TFrameEditorBas::OwnLineOfOffset(int offset, std::string* file)
{
  std::string f;
  const int line = BasicProgram->GetLineOfOffset(offset, f);
  if (file)
    *file = f;
  return line >= 1 && f.empty() ? line : 0;
}

// Takes a program offset, where the base method takes a line. False means that the position is not
// in the page's own text, and the stepping loops use that to go on. The call stack is renewed in
// either case.
bool TFrameEditorBas::ShowExecutionPosition(int offset)
{
  ShowCallStack(true);
  const int line = OwnLineOfOffset(offset);
  if (line < 1)
    return false;
  // The mark is already there, so the variable list is not rebuilt; to a stepping loop this counts
  // as arrived.
  if (line == MarkedLine)
    return true;
  TFrameEditorAdvMemo::ShowExecutionPosition(line);
  SetStatusText(4, QString());
  // The variables of the halted line's scope, and the chosen one read anew.
  std::vector<std::string> names;
  BasicProgram->GetCompletionList(BasicProgram->GetSourceLineText(offset), names);
  RefillVariables(names);
  // Must follow the refill, which has emptied the value field. It reads the chosen variable again
  // if the new scope still has it.
  ActionReloadVarExecute();
  return true;
}

// Asks the executor for the file's number; callers make sure that there is an executor. The answer
// -10 has two meanings: with a message the drive did not answer and the download ends here,
// without one all slots are taken and the caller decides what to do.
bool TFrameEditorBas::ProgNrForDownload(int& code)
{
  std::string message;
  Executor->TakeMessage(message);  // left by an earlier step
  code = Executor->GetProgNrOfFile(FileName);
  // Emptied again so that only a message from this lookup can make it fail.
  message.clear();
  if (code == kNoFreeSlot)
    Executor->TakeMessage(message);
  if (message.empty())
    return true;
  editor::ShowError(this, Q(LoadText(kTextNoAnswer)));
  return false;
}

// Loads the program for a run without storing it. The user can back out at the question about
// slots, at saving or at the list of messages, and up to there nothing is sent. On success
// CheckEnabled stays false for the run; the end of the run, Stop or a refused start sets it again.
bool TFrameEditorBas::DownloadForRun()
{
  if (AdvMemo->lines() == 0 || !Executor) {
    editor::ShowError(this, Q(LoadText(kTextNoFile)));
    return false;
  }
  int code = 0;
  if (!ProgNrForDownload(code))
    return false;
  // Read before the save request below, because SaveToFile sets SavedSinceDownload and clears the
  // difference between an edited and an unchanged program. Edited text for slot 3 is recorded as
  // -103, since the slot keeps the older program.
  const int recorded = RecordedProgNr(code, IsModified() || SavedSinceDownload);
  if (code == kNoFreeSlot && editor::Ask(this, QMessageBox::Question, editor::TextOf(kTextRunWithoutSlot),
                                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return false;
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
    // Anything but Ignore stops the download and leads to the first message: a position in an
    // included file goes to the status bar, one in this page is selected.
    if (answer != QMessageBox::Ignore) {
      const SBasicDiagnostic& m = messages.front();
      if (!m.file.empty())
        SetStatusText(4, QStringLiteral("%1 (%2, Line %3)").arg(Q(m.text), Q(editor::ShortNameOf(m.file))).arg(m.line));
      else
        SelectSpan(m.line - 1, m.column, m.length);
      return false;
    }
  }
  BasicProgram->SetLanguageLevel(Executor->GetLanguageLevel());
  CWaitCursor wait;
  const int slot = Executor->SlotOfProgNr(code);
  // Keeps the timer's tick away from BasicProgram while it builds the image and while the run
  // needs its line table.
  CheckEnabled = false;
  const std::string image = BuildDownloadImage();
  const int result = Executor->PrepareDownload(slot, image);
  if (result != 0) {
    ShowDownloadError(result);
    return false;
  }
  // Recorded only after the drive has taken the image, so a failed download leaves the old record
  // as it was.
  Executor->SetFileProgNr(FileName, recorded);
  SavedSinceDownload = false;
  return true;
}

// Builds the program and stores it permanently in its slot. Unlike a run it needs a slot of its
// own, and it does not ask about checker messages; errors of the build still end it through
// ShowDownloadError.
bool TFrameEditorBas::DownloadProgram()
{
  if (AdvMemo->lines() == 0 || !Executor) {
    editor::ShowError(this, Q(LoadText(kTextNoFile)));
    return false;
  }
  int code = 0;
  if (!ProgNrForDownload(code))
    return false;
  // Every slot holds a program of another file: storing would replace one the user did not pick.
  if (code == kNoFreeSlot) {
    editor::ShowError(this, editor::TextOf(kTextNoFreeSlot));
    return false;
  }
  if (!OnSaveRequest || !OnSaveRequest(".bas"))
    return false;
  CWaitCursor wait;
  const int slot = Executor->SlotOfProgNr(code);
  CheckEnabled = false;
  const int result = Executor->PrepareDownload(slot, BuildDownloadImage());
  if (result != 0) {
    ShowDownloadError(result);
    return false;
  }
  const bool stored = Executor->StoreProgram(slot);
  // Nothing runs after a store: the page checks again from now on, whatever its outcome.
  CheckEnabled = true;
  if (!stored) {
    std::string why;
    Executor->TakeMessage(why);
    editor::ShowError(this, Q(LoadText(kTextStoreFailed)) + (why.empty() ? QString() : "\n\n" + Q(why)));
    return false;
  }
  // The slot now holds exactly this file, so the plain number is recorded and the file counts as
  // unchanged since then.
  Executor->SetFileProgNr(FileName, slot);
  SavedSinceDownload = false;
  return true;
}

// Shows why PrepareDownload failed and where. While it works, errors reported by events are
// ignored so that they cannot overwrite the text in the status bar. It also switches the check on
// again, which both download methods had turned off.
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
    // Without a compiler error the first include message explains the failure; it has a line in
    // the page, which is marked. A compiler error inside an included file is only named, as this
    // memo has no line for it.
    if (!BasicProgram->GetLastError(message, file, line)) {
      // The include expansion refused a file: the user learns which and why.
      QString reason;
      if (!IncludeMessages.empty()) {
        const SBasicDiagnostic& m = IncludeMessages.front();
        ShowErrorLine(m.line);
        SetStatusText(4, Q(m.text) + " \"" + Q(m.file) + "\"");
        reason = QStringLiteral("\n\nLine %1:\n").arg(m.line) + StatusText(4);
      }
      editor::ShowError(this, Q(LoadText(kTextSyntaxError)) + reason);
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

bool TFrameEditorBas::RefuseOnVirtualDrive()
{
  // Uses the executor without a test, so callers check it first. True means that the user has been
  // told and the action must not go on.
  if (!IsVirtualDrive(Executor->GetDevice()))
    return false;
  editor::Ask(this, QMessageBox::Warning, Q(LoadText(kTextVirtualDriveNoMotion)));
  return true;
}

// Starts the program or continues a halted one. The order is fixed: download, then breakpoint,
// then Run, because the offset of the breakpoint comes from the build just made. Run mode itself
// is set when the start is reported to OnExecutorEvent.
void TFrameEditorBas::ActionRunExecute()
{
  if (!Executor || RefuseOnVirtualDrive())
    return;
  const bool active = IsOwnProgram();
  // State 2 is Halted. Such a program goes on from where it stands; another download would replace
  // it.
  const bool continued = active && ExecutorState == 2;
  if (!continued && !DownloadForRun())
    return;
  // A halted program stays the page's run; a downloaded one that does not start lets the
  // check go on.
  const auto refuse = [&](int textId) {
    if (!continued)
      CheckEnabled = true;
    editor::ShowError(this, Q(LoadText(textId)));
  };
  // A run that would pass a breakpoint the user set, or halt at one the page no longer shows,
  // does not start.
  if (BreakpointLine >= 1) {
    // Sent at each start, as a breakpoint set while nothing ran exists only as a mark, and a new
    // build may have moved its offset.
    if (!Executor->SetBreakpoint(BasicProgram->GetOffsetOfLine(BreakpointLine))) {
      AdvMemo->markerDelete(BreakpointLine - 1, MarkerBreakpoint);
      BreakpointLine = 0;
      refuse(kTextBreakpointNotSet);
      return;
    }
  } else if (!Executor->ClearBreakpoint()) {
    refuse(kTextBreakpointNotCleared);
    return;
  }
  // Unconfirmed, the program may still have started: the drive's state events tell.
  if (!Executor->Run())
    refuse(kTextRunRefused);
}

// A halted program of this page is stepped on; in other cases it is downloaded first and stepped
// to its first visible line. One click can take several steps, because positions inside included
// files have no line here.
void TFrameEditorBas::ActionSingleStepExecute()
{
  if (!Executor || RefuseOnVirtualDrive())
    return;
  bool refused = false;
  if (IsOwnProgram() && ExecutorState == 2) {
    {
      CWaitCursor wait;
      const int64_t t0 = NowMs();
      for (;;) {
        const int position = Executor->SingleStep();
        // Asked directly, since the state event that normally updates the field may not arrive
        // while this loop runs. The loop ends when the program is no longer halted.
        ExecutorState = Executor->GetState();
        refused = position == -1;
        // ShowExecutionPosition comes last because it moves the mark and reads variables; it is
        // not called for a refused step or a program that has ended.
        if (refused || NowMs() > t0 + kStepLimitMs || ExecutorState != 2 || ShowExecutionPosition(position))
          break;
      }
      ActionPause->setEnabled(false);
      ActionReloadVarExecute();
    }
    if (refused)
      editor::ShowError(this, Q(LoadText(kTextStepRefused)));
    return;
  }
  if (!DownloadForRun())
    return;
  {
    CWaitCursor wait;
    const int64_t t0 = NowMs();
    for (;;) {
      const int position = Executor->SingleStep();
      refused = position == -1;
      if (refused || NowMs() > t0 + kStepLimitMs || ShowExecutionPosition(position))
        break;
    }
  }
  if (refused) {
    // DownloadForRun left the check off for a run that has not come about.
    CheckEnabled = true;
    editor::ShowError(this, Q(LoadText(kTextStepRefused)));
  }
}

void TFrameEditorBas::ActionPauseExecute()
{
  if (!IsOwnProgram())
    return;
  int position = -1;
  {
    CWaitCursor wait;
    const int64_t t0 = NowMs();
    position = Executor->Pause();
    if (position >= 0) {
      // A separate variable follows the extra steps out of an included file, so the message at the
      // end depends on whether the pause itself worked.
      int shown = position;
      while (shown != -1 && NowMs() <= t0 + kStepLimitMs) {
        if (ShowExecutionPosition(shown))
          break;
        shown = Executor->SingleStep();
      }
      ActionPause->setEnabled(false);
    }
    ActionReloadVarExecute();
  }
  if (position < 0)
    editor::ShowError(this, Q(LoadText(kTextPauseRefused)));
}

void TFrameEditorBas::ActionStopExecute()
{
  // An interpreter that never went idle may still command the drive: the page stays in run
  // mode with Stop at hand, and the user is told.
  if (Executor && !Executor->Stop()) {
    if (!RunMode)
      SetRunning(true);
    editor::ShowError(this, Q(LoadText(kTextStopRefused)));
    return;
  }
  // Also reached without an executor, so the page can always be brought out of run mode.
  SetRunning(false);
  CheckEnabled = true;
}

void TFrameEditorBas::ActionDownloadProgExecute()
{
  if (Executor)
    DownloadProgram();
}

void TFrameEditorBas::ActionHelpSpecialExecute()
{
  if (OnHelpRequest)
    OnHelpRequest(LoadText(kTextHelpManual) + LoadText(kTextHelpManualTopic));
}

// Sets or removes the page's single breakpoint; line counts from 0, BreakpointLine from 1 with 0
// for none. With no program of this page running or halted, only the mark is kept and
// ActionRunExecute sends it later.
void TFrameEditorBas::ToggleBreakpoint(int line)
{
  if (IsOutFile())
    return;
  const bool live = IsOwnProgram() && (ExecutorState == 1 || ExecutorState == 2);
  // The memo returns one bit per marker; MarkerBreakpoint is 3, so the bit tested is 8.
  if (AdvMemo->markersAtLine(line) & (1u << MarkerBreakpoint)) {
    // The drive still halts there: the mark stays with it.
    if (live && !Executor->ClearBreakpoint()) {
      editor::ShowError(this, Q(LoadText(kTextBreakpointStays)));
      return;
    }
    AdvMemo->markerDelete(line, MarkerBreakpoint);
    BreakpointLine = 0;
    return;
  }
  // A second breakpoint is not accepted until the first has been removed by a click on its line.
  if (BreakpointLine != 0)
    return;
  AdvMemo->markerAdd(line, MarkerBreakpoint);
  BreakpointLine = line + 1;
  // If the drive refuses, the mark is taken back, so the gutter does not promise a halt that will
  // not come.
  if (live && !Executor->SetBreakpoint(BasicProgram->GetOffsetOfLine(BreakpointLine))) {
    AdvMemo->markerDelete(line, MarkerBreakpoint);
    BreakpointLine = 0;
  }
}

bool TFrameEditorBas::ReadProgramVariable(const std::string& name, int32_t& value)
{
  const std::optional<int8_t> number = BasicProgram->GetVariableIndex("", name);
  // Tested from left to right: without an executor or a known name nothing is read, and value
  // stays untouched.
  return Executor && number && Executor->ReadVariable(*number, value);
}

// Brings the page up to date after a report from the drive. Most branches ask IsOwnProgram first,
// because the executor may be running the program of another file.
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
    // Only end reason 0 unlocks the page. After an error it stays in run mode, so that case 11 can
    // mark the line in the text that was running, until the user stops it.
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
    // Reached only with end reason 1, the one that has an error code with a text; 2 is the memory
    // error and others are shown as a number.
    const int code = Executor->GetRunErrorCode();
    SetStatusText(4, code >= 1 ? QStringLiteral("Error \"%1\"").arg(Q(CBasicProgram::GetErrorText(code)))
                               : QStringLiteral("Unknown Error"));
    std::string file;
    const int line = BasicProgram->GetLineOfOffset(Executor->GetPosition(), file);
    if (!file.empty())
      SetStatusText(4, StatusText(4) + QStringLiteral(" in %1, Line %2").arg(Q(editor::ShortNameOf(file))).arg(line));
    else if (line >= 1)
      SetStatusText(1, QStringLiteral("Line: %1").arg(line));
    // A page that is not locked may have been edited since, so its lines need not match the
    // program and no mark is set.
    if (!IsEditLocked())
      break;
    if (file.empty()) {
      if (line >= 1)
        ShowErrorLine(line);
    } else {
      // The error lies in an included file: mark the innermost call of the page's own text
      // that led there.
      for (int k = Executor->GetCallStackEntry(0); k >= 1; --k) {
        const int ret = Executor->GetCallStackEntry(k);
        if (ret == 0)
          break;
        // Entry 0 is the depth. With depth 3 and entries 3 and 2 inside include files, the line of
        // entry 1 is marked.
        const int own = OwnLineOfOffset(ret);
        if (own >= 1) {
          ShowErrorLine(own);
          break;
        }
      }
    }
    ShowCallStack(true);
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
      // The names are indexed by the state, so the range test must come before the access; an
      // unknown state is shown as its number.
      SetStatusText(0, ExecutorState >= 0 && ExecutorState <= 3
                           ? QStringLiteral("Status: %1").arg(QLatin1String(names[ExecutorState]))
                           : QStringLiteral("Status: %1").arg(ExecutorState));
      if (ExecutorState == 2) {
        ShowExecutionPosition(Executor->GetPosition());
        // Run mode had switched these two off; at a halt they are needed to continue or to step.
        ActionRun->setEnabled(true);
        ActionSingleStep->setEnabled(true);
      }
    } else {
      SetStatusText(0, QString());
    }
    // The image file belongs to the saved text, so its size is shown only if nothing was changed.
    // A missing file sets the error code instead of throwing, and the panel stays as it is.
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
    // RunActive is also set for programs of other files, hence the second test. The panel was
    // emptied before, so it stays blank while the program is inside an included file.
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
  // A local variable is listed as name, backslash, scope: i\CALC gives the name i and the scope
  // CALC, while a plain a has an empty scope.
  const size_t slash = text.find('\\');
  const std::string name = slash == std::string::npos ? text : text.substr(0, slash);
  const std::string scope = slash == std::string::npos ? std::string() : text.substr(slash + 1);
  const std::optional<int8_t> index = BasicProgram->GetVariableIndex(scope, name);
  if (!index) {
    // A name the program no longer declares has no number on the drive: never read or write
    // another variable in its place.
    QString message = Q(LoadText(kTextUnknownVariable));
    message.replace(QLatin1String("%s"), ComboBoxVar->currentText());
    editor::ShowError(const_cast<TFrameEditorBas*>(this), message);
    return false;
  }
  number = *index;
  return true;
}

void TFrameEditorBas::ActionReloadVarExecute()
{
  int8_t number = 0;
  // The tests before SelectedVariable keep its error dialog from appearing when nothing is
  // selected or no drive is there.
  if (ComboBoxVar->currentIndex() < 0 || !Executor || !SelectedVariable(number))
    return;
  int32_t value = 0;
  // If the read fails, the field keeps its content.
  if (Executor->ReadVariable(number, value)) {
    EditValue->setText(QString::number(value));
    ShowValueRefusal(QString());
  }
}

// Gives the letters whose Ctrl+Shift combination is not a standard key of the platform, so the
// result can differ between systems. The constructor makes one shortcut for each of them.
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
  // The whole entry has to match, so A finds the variable a but not one listed with a scope behind
  // it.
  const int index = ComboBoxVar->findText(QString(letter), Qt::MatchFixedString);  // case-insensitive
  if (index < 0)
    return;
  ComboBoxVar->setCurrentIndex(index);
  ActionReloadVarExecute();
  EditValue->setEnabled(true);
  ButtonRead->setEnabled(true);
  ButtonChange->setEnabled(true);
}

void TFrameEditorBas::ShowValueRefusal(const QString& reason)
{
  SetInputColour(EditValue, reason.isEmpty() ? QColor() : kInputInvalidColour);
  ShowRefusalTip(EditValue, reason, QString());
}

// Checks the typed text, writes it and reads the variable back. An invalid text is marked at the
// field and nothing is sent.
void TFrameEditorBas::ActionWriteVarExecute()
{
  int8_t number = 0;
  if (ComboBoxVar->currentIndex() < 0 || !Executor || !SelectedVariable(number))
    return;
  // A mistyped value is refused where it was typed: writing 0 or a cut number in its place
  // would set a speed or a position of the running program that nobody asked for.
  const std::string text = EditValue->text().toStdString();
  const std::string reason =
      RefusalText(CheckIntegerText(text, kVariableMin, kVariableMax), IntegerRangeText(kVariableMin, kVariableMax));
  ShowValueRefusal(Q(reason));
  int64_t typed = 0;
  if (!reason.empty() || !ParseInt64Text(text, typed))
    return;
  // The cast cannot cut the number, as the range check before has admitted only 32-bit values.
  if (!Executor->WriteVariable(number, static_cast<int32_t>(typed))) {
    QString message = Q(LoadText(kTextVariableNotWritten));
    message.replace(QLatin1String("%s"), ComboBoxVar->currentText());
    editor::ShowError(this, message);
  }
  // Read back after a failed write as well, so the field shows what the drive holds and not what
  // was typed.
  int32_t value = 0;
  if (Executor->ReadVariable(number, value))
    EditValue->setText(QString::number(value));
}

// Fills and opens the call stack, or empties and closes it. Entry 0 of the executor's stack is the
// depth, and entries 1 to depth are return offsets.
void TFrameEditorBas::ShowCallStack(bool show)
{
  ListBoxCallStack->clear();
  CategoryPanelCallStack->SetCollapsed(!show);
  if (!show || !Executor)
    return;
  const int depth = Executor->GetCallStackEntry(0);
  for (int k = 1; k <= depth; ++k) {
    const int ret = Executor->GetCallStackEntry(k);
    std::string file;
    const int line = BasicProgram->GetLineOfOffset(ret, file);
    // A return position in no known line shows its offset; it leads nowhere.
    ListBoxCallStack->addItem(line < 1 ? QStringLiteral("? (Offset %1)").arg(ret)
                                       : QStringLiteral("%1: Line %2").arg(Q(editor::ShortNameOf(file))).arg(line));
  }
}

void TFrameEditorBas::ListBoxCallStackDblClick()
{
  QListWidgetItem* item = ListBoxCallStack->currentItem();
  if (!item)
    return;
  // Only entries of the page's own file lead to a line.
  const QString t = item->text();
  // An entry of the page's own text has no file name and so starts with the colon; entries of
  // included files start with their name and unknown ones with a question mark.
  if (!t.startsWith(':'))
    return;
  const int line = t.mid(7).toInt();
  if (line > 0)
    MarkLine(line);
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
    // The line ends are cut off because the expanded text below is split without them, and
    // FindDefinition gets both lists in the same form.
    own.push_back(t.toStdString());
  }
  std::vector<std::string> expanded;
  for (const QString& l : ExpandedLines.split(QRegularExpression(QStringLiteral("\r?\n"))))
    expanded.push_back(l.toStdString());
  const editor::SDefinition d = editor::FindDefinition(own, expanded, IncludedFiles, WordAtCaret());
  if (!d.found)
    return;
  // A definition in this page is selected here. One in another file is passed on with its code for
  // the owner to open, and nothing happens if no handler is set.
  if (d.own)
    SelectSpan(d.line, 0, d.length);
  else if (!d.file.empty() && OnOpenFileRequest)
    OnOpenFileRequest(d.file, d.code);
}

void TFrameEditorBas::ActionOpenFileAtCursorExecute()
{
  if (!OnOpenFileRequest || IncludedFiles.empty())
    return;
  // The word can fit several included files; a request is made for each of them.
  for (const auto& path : editor::FilesAtCursor(IncludedFiles, WordAtCaret()))
    OnOpenFileRequest(path, "");
}
