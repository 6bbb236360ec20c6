#pragma once
// The editor's message boxes go through one function, so that a test answers them instead of
// a user (the boxes are modal).
#include <QMessageBox>
#include <functional>

namespace editor {

using TAskFn = std::function<QMessageBox::StandardButton(QMessageBox::Icon, const QString&, QMessageBox::StandardButtons)>;

QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons = QMessageBox::Ok);
void ShowError(QWidget* parent, const QString& text);
// Replaces the boxes (tests); an empty function restores them.
void SetAskHook(TAskFn hook);

// The string table's text, with each "%s" replaced by arg.
QString TextOf(int id, const QString& arg = QString());
// Another program changed the file since the page read or wrote it: true when the user lets
// the page overwrite it.
bool AskOverwriteChangedFile(QWidget* parent, const std::string& path);
void ShowPrintFailed(QWidget* parent, const QString& printerName);

}  // namespace editor
