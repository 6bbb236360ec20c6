#include "EditorDialogs.h"

namespace editor {

namespace {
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

}  // namespace editor
