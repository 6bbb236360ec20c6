/*
 * Shows a plain text file in one QPlainTextEdit and links it to disk, printer and search dialog.
 * The constructor builds the field and its context menu, loading replaces the text, and saving
 * writes it back in the encoding it came in. The document's modified flag is the page's answer to
 * whether it needs saving; loading and saving clear it. DiskStamp is taken after each load and
 * save, so a later save can tell whether the file changed on disk in between.
 */
#include "FraEditorRichEdit.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QVBoxLayout>
#include <stdexcept>

#include "EditorDialogs.h"
#include "EditorFindDialog.h"
#include "HandlerGuard.h"

TFrameEditorRichEdit::TFrameEditorRichEdit(QWidget* owner, const std::string& fileName)
    : TFrameEditor(owner, fileName, "")
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  RichEdit = new QPlainTextEdit(this);
  RichEdit->setObjectName(QStringLiteral("RichEdit"));
  RichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(RichEdit);
  // The edit actions of the context menu (caption, hint, shortcut).
  auto editAction = [this](const QString& text, const QString& hint, const QKeySequence& key, auto fn) {
    auto* a = new QAction(text, RichEdit);
    a->setToolTip(hint);
    a->setShortcut(key);
    // With WidgetShortcut the keys work only while this text field has the focus, so several open
    // pages can use the same keys without Qt calling them ambiguous.
    a->setShortcutContext(Qt::WidgetShortcut);
    connect(a, &QAction::triggered, this, [fn] { RunGuarded(fn); });
    RichEdit->addAction(a);
    return a;
  };
  auto separator = [this] {
    auto* a = new QAction(RichEdit);
    a->setSeparator(true);
    RichEdit->addAction(a);
  };
  editAction(QStringLiteral("Rückgängig"), QStringLiteral("Letzte Aktion rückgängig machen"), QKeySequence::Undo,
             [this] { RichEdit->undo(); });
  separator();
  editAction(QStringLiteral("Ausschneiden"), QStringLiteral("Auswahl in die Zwischenablage verschieben"),
             QKeySequence::Cut, [this] { RichEdit->cut(); });
  editAction(QStringLiteral("Kopieren"), QStringLiteral("Auswahl in die Zwischenablage kopieren"), QKeySequence::Copy,
             [this] { RichEdit->copy(); });
  editAction(QStringLiteral("Einfügen"), QStringLiteral("Inhalt der Zwischenablage einfügen"), QKeySequence::Paste,
             [this] { RichEdit->paste(); });
  separator();
  editAction(QStringLiteral("Suchen"), QStringLiteral("Angegebenen Text suchen"), QKeySequence::Find,
             [this] { FindDialog()->ShowFind(); });
  editAction(QStringLiteral("Ersetzen"), QStringLiteral("Angegebenen Text durch neuen Text ersetzen"), QKeySequence(),
             [this] { FindDialog()->ShowReplace(); });
  separator();
  // These two actions come from the base class and are merely listed here; they belong to the
  // page, not to the text field.
  RichEdit->addAction(ActionPrint);
  RichEdit->addAction(FilePrintSetup1);
  RichEdit->setContextMenuPolicy(Qt::ActionsContextMenu);
  // A new text page counts as modified until it is saved or loaded.
  RichEdit->document()->setModified(true);
  RichEdit->moveCursor(QTextCursor::Start);
}

void TFrameEditorRichEdit::LoadFromFile(const std::string& fileName)
{
  std::string text;
  editor::eSourceEncoding encoding = editor::eSourceEncoding::Utf8;
  if (!editor::LoadSourceFile(fileName, text, &encoding))
    throw std::runtime_error("cannot read " + fileName);
  // Member state changes only after a successful read: when the throw above happens, text,
  // encoding and stamp are still those from before.
  Encoding = encoding;
  RichEdit->setPlainText(QString::fromStdString(text));
  RichEdit->document()->setModified(false);
  DiskStamp.Take(fileName);
}

bool TFrameEditorRichEdit::SaveToFile(const std::string& fileName)
{
  // The disk check applies when the page writes back to its own file. For another target the stamp
  // says nothing. False means nothing was written, because the user declined or the write failed.
  if (fileName == FileName && DiskStamp.ChangedOnDisk(fileName) && !editor::AskOverwriteChangedFile(this, fileName))
    return false;
  try {
    // SaveSourceFile returns the encoding to go on with, which the next save then uses.
    Encoding = editor::SaveSourceFile(fileName, RichEdit->toPlainText().toStdString(), Encoding);
  } catch (const std::exception&) {
    return false;
  }
  // The stamp must follow the write, or the next save would take the page's own write for a
  // foreign change.
  DiskStamp.Take(fileName);
  RichEdit->document()->setModified(false);
  return true;
}

void TFrameEditorRichEdit::Print()
{
  QPrinter& printer = GetPrinter();
  printer.setDocName(QStringLiteral("TERVANI Kinetra Studio - History"));
  // Margins of a tenth of the paper's width and a twentieth of its height.
  const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
  // On upright A4, 210 by 297 mm, this gives 21 mm left and right and 14.85 mm above and below.
  printer.setPageMargins(QMarginsF(paper.width() / 10, paper.height() / 20, paper.width() / 10, paper.height() / 20),
                         QPageLayout::Millimeter);
  // The title goes onto a copy: the text itself stays as it was.
  QTextDocument doc;
  doc.setDefaultFont(RichEdit->font());
  doc.setPlainText(QStringLiteral("TERVANI Kinetra Studio - History   ") +
                   QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + "\n\n" +
                   RichEdit->toPlainText());
  doc.print(&printer);
  if (printer.printerState() == QPrinter::Error)
    editor::ShowPrintFailed(this, printer.printerName());
}

void TFrameEditorRichEdit::Activate()
{
  if (RichEdit->isVisible())
    RichEdit->setFocus();
}

bool TFrameEditorRichEdit::IsModified() { return RichEdit->document()->isModified(); }
void TFrameEditorRichEdit::Clear() { RichEdit->clear(); }
QWidget* TFrameEditorRichEdit::GetEditControl() { return RichEdit; }

// Find and replace share this one dialog, so either action may be the one that creates it.
editor::TFindReplaceDialog* TFrameEditorRichEdit::FindDialog()
{
  if (!FindReplaceDialog)
    FindReplaceDialog = new editor::TFindReplaceDialog(this, editor::MakeSearchTarget(RichEdit));
  return FindReplaceDialog;
}
