#include "TFrameHoming.h"

#include <QLabel>
#include <QProgressBar>

#include "HlpVcl.h"

TFrameHoming::TFrameHoming(QWidget* parent, CAlgProcVX* procedure) : TFrameAlgProc(parent, procedure)
{
  setObjectName("FrameHoming");
  LabelInfoText->setText(QStringLiteral("Nach Abschluss des Homings wird die Istposition abgenullt"));
  // The pending hint's text label is the one with a text (the other one carries the icon).
  for (QLabel* label : PanelCfgPending->findChildren<QLabel*>())
    if (!label->text().isEmpty())
      label->setText(QStringLiteral("Vorliegende Änderungen werden vor dem Start übernommen"));
  LabelStatusOpt->setText(QStringLiteral("LabelStatusOpt"));
  resize(ScaleToDpi(466), ScaleToDpi(187));
}

void TFrameHoming::BeforeRun()
{
  // No measured progress: a busy indicator while the drive searches.
  ProgressBarOpt->setRange(0, 0);
}

void TFrameHoming::AfterRun(eAlgProcState)
{
  ProgressBarOpt->setRange(0, 100);
  ProgressBarOpt->setValue(100);
}
