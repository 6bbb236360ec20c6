#include "FraEditorRichEdit.h"

#include <QAction>
#include <QDateTime>
#include <QInputDialog>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QVBoxLayout>
#include <stdexcept>

#include "EditorDialogs.h"

TFrameEditorRichEdit::TFrameEditorRichEdit(QWidget* owner, const std::string& fileName)
    : TFrameEditor(owner, fileName, "")
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  RichEdit = new QPlainTextEdit(this);
  RichEdit->setObjectName(QStringLiteral("RichEdit"));
  RichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(RichEdit);
  auto* find = new QAction(QStringLiteral("Suchen"), RichEdit);
  find->setShortcut(QKeySequence::Find);
  find->setShortcutContext(Qt::WidgetShortcut);
  connect(find, &QAction::triggered, this, &TFrameEditorRichEdit::SearchFind);
  RichEdit->addAction(find);
  // A new text page counts as modified until it is saved or loaded.
  RichEdit->document()->setModified(true);
  RichEdit->moveCursor(QTextCursor::Start);
}

void TFrameEditorRichEdit::LoadFromFile(const std::string& fileName)
{
  std::string text;
  if (!editor::LoadSourceFile(fileName, text))
    throw std::runtime_error("cannot read " + fileName);
  RichEdit->setPlainText(QString::fromStdString(text));
  RichEdit->document()->setModified(false);
  DiskStamp.Take(fileName);
}

bool TFrameEditorRichEdit::SaveToFile(const std::string& fileName)
{
  if (fileName == FileName && DiskStamp.ChangedOnDisk(fileName)) {
    const auto answer = editor::Ask(
        this, QMessageBox::Warning,
        QStringLiteral("Die Datei '%1' wurde außerhalb des Editors geändert. Überschreiben?").arg(QString::fromStdString(fileName)),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
      return false;
  }
  try {
    editor::SaveSourceFile(fileName, RichEdit->toPlainText().toStdString(), false);
  } catch (const std::exception&) {
    return false;
  }
  DiskStamp.Take(fileName);
  RichEdit->document()->setModified(false);
  return true;
}

void TFrameEditorRichEdit::Print()
{
  QPrinter printer;
  printer.setDocName(QStringLiteral("TERVANI Kinetra Studio - History"));
  // The title goes onto a copy: the text itself stays as it was.
  QTextDocument doc;
  doc.setPlainText(QStringLiteral("TERVANI Kinetra Studio - History   ") +
                   QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + "\n\n" +
                   RichEdit->toPlainText());
  doc.print(&printer);
}

void TFrameEditorRichEdit::Activate()
{
  if (RichEdit->isVisible())
    RichEdit->setFocus();
}

bool TFrameEditorRichEdit::IsModified() { return RichEdit->document()->isModified(); }
void TFrameEditorRichEdit::Clear() { RichEdit->clear(); }
QWidget* TFrameEditorRichEdit::GetEditControl() { return RichEdit; }

void TFrameEditorRichEdit::SearchFind()
{
  bool ok = false;
  const QString text = QInputDialog::getText(this, QStringLiteral("Suchen"), QStringLiteral("Suchen nach:"),
                                             QLineEdit::Normal, RichEdit->textCursor().selectedText(), &ok);
  if (ok && !text.isEmpty() && !RichEdit->find(text))
    editor::Ask(this, QMessageBox::Warning, QStringLiteral("Der gesuchte Text konnte nicht gefunden werden!"));
}
