/*
 * Searches and replaces text through one dialog that serves two kinds of editor widget. The dialog
 * talks only to an ISearchTarget, and the two adapters here map that interface to QsciScintilla
 * and QPlainTextEdit. The widget's own selection is the shared state: a successful search selects
 * the match, Replace and ReplaceAll overwrite that selection, and the next search starts behind
 * it. Searches run forward to the end of the text without wrapping round, which is also what lets
 * ReplaceAll come to an end.
 */
#include "EditorFindDialog.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "EditorDialogs.h"
#include "HandlerGuard.h"
#include "ISys.h"

namespace editor {

namespace {

constexpr int kTextNotFound = 1150;

// Keeps no search state of its own: each search takes its start from the memo's selection or
// cursor, so a click into the text between two searches moves the starting point.
class CMemoTarget : public ISearchTarget
{
public:
  explicit CMemoTarget(QsciScintilla* memo) : Memo(memo) {}
  bool FindNext(const QString& text, bool matchCase, bool wholeWord) override
  {
    int line = 0, index = 0;
    if (Memo->hasSelectedText()) {
      int lineFrom = 0, indexFrom = 0;
      // Only the end of the selection is kept, in line and index. Starting at its beginning would
      // find the selected match again.
      Memo->getSelection(&lineFrom, &indexFrom, &line, &index);
    } else {
      Memo->getCursorPosition(&line, &index);
    }
    // In order, the flags after the text are: no regular expression, case, whole word, no wrap,
    // forward. With wrapping on, ReplaceAll could go on for ever when the replacement holds the
    // searched text.
    return Memo->findFirst(text, false, matchCase, wholeWord, false, true, line, index, true);
  }
  bool FindFromStart(const QString& text, bool matchCase, bool wholeWord) override
  {
    return Memo->findFirst(text, false, matchCase, wholeWord, false, true, 0, 0, true);
  }
  bool SelectionMatches(const QString& text, bool matchCase) const override
  {
    return Memo->hasSelectedText() &&
           Memo->selectedText().compare(text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
  }
  void ReplaceSelection(const QString& with) override { Memo->replaceSelectedText(with); }
  QString SelectedText() const override { return Memo->selectedText(); }
  bool IsReadOnly() const override { return Memo->isReadOnly(); }
  void BeginUndo() override { Memo->beginUndoAction(); }
  void EndUndo() override { Memo->endUndoAction(); }

private:
  QsciScintilla* Memo;
};

class CPlainTextTarget : public ISearchTarget
{
public:
  explicit CPlainTextTarget(QPlainTextEdit* edit) : Edit(edit) {}
  bool FindNext(const QString& text, bool matchCase, bool wholeWord) override
  {
    // The document starts after a selection by itself.
    return Select(Edit->document()->find(text, Edit->textCursor(), Flags(matchCase, wholeWord)));
  }
  bool FindFromStart(const QString& text, bool matchCase, bool wholeWord) override
  {
    return Select(Edit->document()->find(text, 0, Flags(matchCase, wholeWord)));
  }
  bool SelectionMatches(const QString& text, bool matchCase) const override
  {
    const QTextCursor c = Edit->textCursor();
    return c.hasSelection() &&
           c.selectedText().compare(text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
  }
  void ReplaceSelection(const QString& with) override
  {
    QTextCursor c = Edit->textCursor();
    // insertText removes the selection first, so an empty replacement deletes the match.
    c.insertText(with);
    // textCursor() gives a copy, so the moved cursor must be set back; the next search then starts
    // behind the inserted text.
    Edit->setTextCursor(c);
  }
  QString SelectedText() const override { return Edit->textCursor().selectedText(); }
  bool IsReadOnly() const override { return Edit->isReadOnly(); }
  void BeginUndo() override
  {
    // Kept as a member because the edit block must be ended after the cursors used in between have
    // come and gone. BeginUndo and EndUndo must be called in pairs.
    Undo = Edit->textCursor();
    Undo.beginEditBlock();
  }
  void EndUndo() override { Undo.endEditBlock(); }

private:
  static QTextDocument::FindFlags Flags(bool matchCase, bool wholeWord)
  {
    QTextDocument::FindFlags f;
    if (matchCase)
      f |= QTextDocument::FindCaseSensitively;
    if (wholeWord)
      f |= QTextDocument::FindWholeWords;
    return f;
  }
  bool Select(const QTextCursor& found)
  {
    // A null cursor means no match; the old selection then stays as it is.
    if (found.isNull())
      return false;
    Edit->setTextCursor(found);
    Edit->ensureCursorVisible();
    return true;
  }

  // Not owned: the edit must outlive its use by the dialog.
  QPlainTextEdit* Edit;
  QTextCursor Undo;
};

}  // namespace

std::unique_ptr<ISearchTarget> MakeSearchTarget(QsciScintilla* memo) { return std::make_unique<CMemoTarget>(memo); }
std::unique_ptr<ISearchTarget> MakeSearchTarget(QPlainTextEdit* edit)
{
  return std::make_unique<CPlainTextTarget>(edit);
}

// Takes over the target, which every button handler uses without a null test, so it must not be
// null.
TFindReplaceDialog::TFindReplaceDialog(QWidget* parent, std::unique_ptr<ISearchTarget> target)
    : QDialog(parent), Target(std::move(target))
{
  setObjectName(QStringLiteral("FindReplaceDialog"));
  auto* grid = new QGridLayout;
  EditFind = new QLineEdit(this);
  EditReplace = new QLineEdit(this);
  auto* labelFind = new QLabel(QStringLiteral("&Suchen nach:"), this);
  labelFind->setBuddy(EditFind);
  LabelReplace = new QLabel(QStringLiteral("E&rsetzen durch:"), this);
  LabelReplace->setBuddy(EditReplace);
  grid->addWidget(labelFind, 0, 0);
  grid->addWidget(EditFind, 0, 1);
  grid->addWidget(LabelReplace, 1, 0);
  grid->addWidget(EditReplace, 1, 1);
  CheckMatchCase = new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung beachten"), this);
  CheckWholeWord = new QCheckBox(QStringLiteral("Nur ganzes &Wort"), this);
  grid->addWidget(CheckMatchCase, 2, 0, 1, 2);
  grid->addWidget(CheckWholeWord, 3, 0, 1, 2);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QVBoxLayout;
  auto button = [&](const QString& text) {
    auto* b = new QPushButton(text, this);
    // Buttons in a dialog are auto-default at first, and one that has the focus would take Enter
    // from "Weitersuchen".
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  ButtonFindNext = button(QStringLiteral("&Weitersuchen"));
  ButtonFindNext->setDefault(true);  // Enter finds the next match
  ButtonReplace = button(QStringLiteral("&Ersetzen"));
  ButtonReplaceAll = button(QStringLiteral("&Alle ersetzen"));
  ButtonClose = button(QStringLiteral("Schließen"));
  buttons->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);

  connect(ButtonFindNext, &QPushButton::clicked, this, [this] { RunGuarded([this] { FindNext(); }); });
  connect(ButtonReplace, &QPushButton::clicked, this, [this] { RunGuarded([this] { Replace(); }); });
  connect(ButtonReplaceAll, &QPushButton::clicked, this, [this] { RunGuarded([this] { ReplaceAll(); }); });
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(EditFind, &QLineEdit::textChanged, this, &TFindReplaceDialog::UpdateButtons);
}

TFindReplaceDialog::~TFindReplaceDialog() = default;

void TFindReplaceDialog::ShowFind() { ShowMode(false); }
void TFindReplaceDialog::ShowReplace() { ShowMode(true); }

void TFindReplaceDialog::ShowMode(bool replace)
{
  ReplaceMode = replace;
  setWindowTitle(replace ? QStringLiteral("Ersetzen") : QStringLiteral("Suchen"));
  LabelReplace->setVisible(replace);
  EditReplace->setVisible(replace);
  ButtonReplace->setVisible(replace);
  ButtonReplaceAll->setVisible(replace);
  const QString selected = Target->SelectedText();
  // A selection within one line becomes the search text; a longer one is left out, as the field
  // holds a single line. QPlainTextEdit marks line breaks in a selection with the paragraph
  // separator, not with '\n'.
  if (!selected.isEmpty() && !selected.contains(QChar('\n')) && !selected.contains(QChar('\r')) &&
      !selected.contains(QChar::ParagraphSeparator))
    EditFind->setText(selected);
  // Called directly as well, because setText with unchanged text sends no signal and the text may
  // have become read-only since the dialog was last shown.
  UpdateButtons();
  adjustSize();
  show();
  raise();
  activateWindow();
  EditFind->setFocus();
  EditFind->selectAll();
}

void TFindReplaceDialog::UpdateButtons()
{
  const bool any = !EditFind->text().isEmpty();
  ButtonFindNext->setEnabled(any);
  // A locked or read-only text is searched, never changed.
  ButtonReplace->setEnabled(any && !Target->IsReadOnly());
  ButtonReplaceAll->setEnabled(any && !Target->IsReadOnly());
}

bool TFindReplaceDialog::FindNext()
{
  const QString text = EditFind->text();
  if (text.isEmpty())
    return false;
  if (Target->FindNext(text, CheckMatchCase->isChecked(), CheckWholeWord->isChecked()))
    return true;
  NotFound();
  return false;
}

bool TFindReplaceDialog::Replace()
{
  const QString text = EditFind->text();
  if (text.isEmpty() || Target->IsReadOnly())
    return false;
  // Replaces only what is already selected and matches. With "ab ab" and the cursor at the start,
  // the first click just selects the first "ab" and returns false; the second replaces it, selects
  // the next and returns true. The result tells of the replacement, even when the search after it
  // finds nothing.
  bool replaced = false;
  if (Target->SelectionMatches(text, CheckMatchCase->isChecked())) {
    Target->ReplaceSelection(EditReplace->text());
    replaced = true;
  }
  FindNext();
  return replaced;
}

int TFindReplaceDialog::ReplaceAll()
{
  const QString text = EditFind->text();
  // The tests are repeated here since the method can be called without the button, whose enabled
  // state may be older than the read-only state.
  if (text.isEmpty() || Target->IsReadOnly())
    return 0;
  const bool matchCase = CheckMatchCase->isChecked();
  const bool wholeWord = CheckWholeWord->isChecked();
  int count = 0;
  // Groups all replacements into one undo step. Replacing "a" by "aa" in "aba" gives "aaba", then
  // goes on at index 2, finds the "a" at 3 and ends with "aabaa" and a count of 2.
  Target->BeginUndo();
  // Each search starts behind the last replacement, so a replacement that holds the searched
  // text is not replaced again.
  for (bool found = Target->FindFromStart(text, matchCase, wholeWord); found;
       found = Target->FindNext(text, matchCase, wholeWord)) {
    Target->ReplaceSelection(EditReplace->text());
    ++count;
  }
  // Closed before the message below, so that no undo group stays open while the modal box waits.
  Target->EndUndo();
  if (count == 0)
    NotFound();
  return count;
}

void TFindReplaceDialog::NotFound()
{
  Ask(this, QMessageBox::Information, QString::fromStdString(LoadText(kTextNotFound)));
}

}  // namespace editor
