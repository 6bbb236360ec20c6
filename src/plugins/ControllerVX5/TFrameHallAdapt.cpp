/*
 * Builds the page once, in the constructor: the procedure frame supplies the layout and the text
 * label, and condition panels are added above its PanelCfgPending. The kind of motor decides which
 * of two of them shows.
 */
#include "TFrameHallAdapt.h"

#include <QLabel>
#include <QVBoxLayout>

#include "HlpVcl.h"
#include "ProcedureInfoPanel.h"

TFrameHallAdapt::TFrameHallAdapt(QWidget* owner, bool linear, CAlgProcVX* procedure)
  : TFrameAlgProc(owner, procedure)
{
  setObjectName("FrameHallAdapt");
  LabelInfoText->setText(QStringLiteral("Um die Steuerung optimal an den angeschlossenen Motor anzupassen, ist eine "
                                        "Optimierung der Hallsensorsignale notwendig."));
  Panel1 = MakeProcedureInfoPanel(this, "Panel1", QStringLiteral("Der Antrieb muss sich im Leerlauf befinden (keine Last)"));
  PanelStrokePos =
    MakeProcedureInfoPanel(this, "PanelStrokePos", QStringLiteral("Der Läuferstab muss mittig ausgerichtet sein"));
  PanelMotionRange = MakeProcedureInfoPanel(this, "PanelMotionRange",
                                            QStringLiteral("Der Bewegungsbereich darf nicht eingeschränkt sein"));
  auto* stack = qobject_cast<QVBoxLayout*>(layout());
  const int at = stack->indexOf(PanelCfgPending);
  // All three go in at the same index, each pushing the earlier ones down, so the page reads
  // Panel1, PanelStrokePos, PanelMotionRange, PanelCfgPending.
  stack->insertWidget(at, PanelMotionRange);
  stack->insertWidget(at, PanelStrokePos);
  stack->insertWidget(at, Panel1);
  PanelStrokePos->setVisible(linear);
  // isVisibleTo, because isVisible stays false until the page itself is shown.
  PanelMotionRange->setVisible(!PanelStrokePos->isVisibleTo(this));
  resize(ScaleToDpi(537), ScaleToDpi(278));
}
