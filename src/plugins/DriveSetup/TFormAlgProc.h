#pragma once
// The modal dialog around one procedure page: it sizes itself to the page, docks it and keeps
// "Schließen" disabled while a run is in progress. Closing the window (title bar, Escape)
// during a run cancels the run first, so the procedure restores the drive and leaves the power
// stage off.

#include <QDialog>

#include "CAlgProc.h"

class QPushButton;
class QWidget;
class TFrameAlgProc;

class TFormAlgProc : public QDialog
{
  Q_OBJECT
public:
  // Takes the frame over as a child; the caller keeps the procedure.
  TFormAlgProc(QWidget* owner, TFrameAlgProc* frame);

  void reject() override;

  QWidget* PanelButtons;
  QPushButton* ButtonCancel;
  QWidget* PanelMain;

private:
  void OnChanged(eAlgProcState state);

  TFrameAlgProc* Frame;
};
