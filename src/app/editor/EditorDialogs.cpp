/*
 * Shows the editor's message boxes and builds their texts from numbered strings. ShowError and the
 * helpers for the overwrite question and the failed print all end in Ask, which passes the request
 * to the hook held in one static function object, or runs a modal box when that hook is empty.
 */
#include "EditorDialogs.h"

#include "ISys.h"

namespace editor {

namespace {
constexpr int kTextChangedOutside = 15300;
constexpr int kTextPrintFailed = 15301;

TAskFn& Hook()
{
  static TAskFn hook;
  return hook;
}
}  // namespace

QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons)
{
  if (Hook())
    return Hook()(icon, text, buttons);
  QMessageBox box(icon, QStringLiteral("Kinetra Studio"), text, buttons, parent);
  box.setTextFormat(Qt::PlainText);  // file names and checker messages, as written
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void ShowError(QWidget* parent, const QString& text) { Ask(parent, QMessageBox::Critical, text); }

void SetAskHook(TAskFn hook) { Hook() = std::move(hook); }

QString TextOf(int id, const QString& arg)
{
  QString text = QString::fromStdString(LoadText(id));
  // A null arg leaves "%s" in the text as it is; an empty but non-null arg removes it.
  if (!arg.isNull())
    text.replace(QLatin1String("%s"), arg);
  return text;
}

bool AskOverwriteChangedFile(QWidget* parent, const std::string& path)
{
  return Ask(parent, QMessageBox::Warning, TextOf(kTextChangedOutside, QString::fromStdString(path)),
             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void ShowPrintFailed(QWidget* parent, const QString& printerName)
{
  ShowError(parent, TextOf(kTextPrintFailed, printerName));
}

}  // namespace editor
