#pragma once
// A file name typed into Qt's own file dialog as a user does: selectFile() leaves the name box
// alone once it has the focus, and the dialog then takes whatever the box held.
#include <QFileDialog>
#include <QLineEdit>
#include <QString>

// False when the dialog has no name box (a native dialog).
inline bool EnterFileName(QFileDialog* dialog, const QString& name)
{
  auto* box = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
  if (box == nullptr)
    return false;
  box->setText(name);
  static_cast<QDialog*>(dialog)->accept();
  return true;
}
