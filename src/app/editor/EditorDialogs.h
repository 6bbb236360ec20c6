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

}  // namespace editor
