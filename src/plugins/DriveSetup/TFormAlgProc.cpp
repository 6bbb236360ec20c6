/*
 * Places a procedure page above a button row and couples closing the dialog to the state of the
 * procedure. The page reports its state to OnChanged, which locks the button during a run, while
 * the button, Escape and the title bar all end in reject.
 */
#include "TFormAlgProc.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "HlpVcl.h"
#include "TFrameAlgProc.h"

// PanelButtons has to be declared before ButtonCancel, since members are initialised in
// declaration order and it is the button's parent.
TFormAlgProc::TFormAlgProc(QWidget* owner, TFrameAlgProc* frame)
  : QDialog(owner), PanelButtons(new QWidget(this)), ButtonCancel(new QPushButton(QStringLiteral("Schließen"), PanelButtons)),
    PanelMain(new QWidget(this)), Frame(frame)
{
  setObjectName("FormAlgProc");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  PanelButtons->setObjectName("PanelButtons");
  PanelMain->setObjectName("PanelMain");
  ButtonCancel->setObjectName("ButtonCancel");
  // In a QDialog an auto-default button would be pressed by Enter typed into a field of the page.
  ButtonCancel->setAutoDefault(false);
  const int margin = ScaleToDpi(8);
  const int padding = ScaleToDpi(12);
  ButtonCancel->setMinimumSize(ScaleToDpi(100), ScaleToDpi(32));

  auto* buttons = new QHBoxLayout(PanelButtons);
  buttons->setContentsMargins(0, margin, margin, margin);
  buttons->addStretch(1);
  buttons->addWidget(ButtonCancel);
  PanelButtons->setFixedHeight(ScaleToDpi(48));

  auto* main = new QVBoxLayout(PanelMain);
  main->setContentsMargins(padding, padding, padding, 0);
  main->addWidget(frame);

  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);
  form->addWidget(PanelMain, 1);
  form->addWidget(PanelButtons);

  // The frame's own size is already scaled; the side paddings are not added, as the page was
  // laid out for it.
  const QSize frameSize = frame->size().expandedTo(frame->sizeHint());
  resize(frameSize.width(), frameSize.height() + PanelButtons->height() + padding);

  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  frame->SetOnChanged([this](eAlgProcState state) { OnChanged(state); });
}

void TFormAlgProc::OnChanged(eAlgProcState state)
{
  ButtonCancel->setEnabled(state != eAlgProcStarted);
}

void TFormAlgProc::reject()
{
  if (Frame && Frame->IsRunning()) {
    // The dialog may be deleted while the cancelling runs, for instance together with its owner;
    // after that no member may be touched.
    QPointer<TFormAlgProc> self(this);
    Frame->ActionCancelExecute();
    if (!self)
      return;
  }
  QDialog::reject();
}
