#pragma once
// The drive's maintenance window: its error state, live while the window is on view.

#include "TFormDockable.h"

class IVX;
class TFrameErrorState;

class TFormMaintenance : public TFormDockable
{
  Q_OBJECT

public:
  TFormMaintenance(QWidget* owner, IVX* controller);

  TFrameErrorState* FrameErrorState;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};
