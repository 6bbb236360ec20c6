#pragma once
// The Hall sensor adaptation page in the procedure dialog: the run's conditions for the kind of
// motor; the run is the procedure frame's.

#include "TFrameAlgProc.h"

class TFrameHallAdapt : public TFrameAlgProc
{
  Q_OBJECT
public:
  // procedure is borrowed: it must outlive the frame.
  TFrameHallAdapt(QWidget* owner, bool linear, CAlgProcVX* procedure);

  QWidget* Panel1;
  QWidget* PanelStrokePos;
  QWidget* PanelMotionRange;
};
