#include "TFormMaintenance.h"

#include <QVBoxLayout>

#include "TFrameErrorState.h"
#include "ePageId.h"

// The maintenance page's own window: its document, without a panel header.
TFormMaintenance::TFormMaintenance(QWidget* owner, IVX* controller) : TFormDockable(owner, 2, ePageMaintenance, true)
{
  setObjectName("FormMaintenance");
  setWindowTitle("Wartung");
  auto* layout = new QVBoxLayout(this);
  FrameErrorState = new TFrameErrorState(this, controller);
  layout->addWidget(FrameErrorState);
}

void TFormMaintenance::showEvent(QShowEvent* event)
{
  TFormDockable::showEvent(event);
  FrameErrorState->SetActive(true);
}

void TFormMaintenance::hideEvent(QHideEvent* event)
{
  FrameErrorState->SetActive(false);
  TFormDockable::hideEvent(event);
}
