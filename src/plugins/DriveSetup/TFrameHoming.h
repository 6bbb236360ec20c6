#pragma once
// The homing page inside the procedure dialog: the procedure frame with the homing texts and
// an activity bar instead of measured progress.

#include "TFrameAlgProc.h"

class TFrameHoming : public TFrameAlgProc
{
  Q_OBJECT
public:
  // procedure is borrowed: it must outlive the frame.
  TFrameHoming(QWidget* parent, CAlgProcVX* procedure);

protected:
  void BeforeRun() override;
  void AfterRun(eAlgProcState state) override;
};
