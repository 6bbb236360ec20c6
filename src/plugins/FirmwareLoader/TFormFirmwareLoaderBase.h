#pragma once
// What a host calls on the firmware update dialog from FirmwareLoader.so: its setup after
// ksCreate1, then the modal run of the QDialog. Header only, so the host needs nothing of the
// library at link time; ksCreate1 returns this type.

#include <QDialog>

class IControllerPlugin;

class TFormFirmwareLoaderBase : public QDialog
{
public:
  using QDialog::QDialog;

  // Called once before the dialog is shown: the controller page that opened it, and whether
  // the update check runs at once (the picked-file button then stays hidden).
  virtual void Setup(IControllerPlugin* host, bool checkNow) = 0;
};
