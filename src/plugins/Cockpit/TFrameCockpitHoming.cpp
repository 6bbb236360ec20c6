/*
 * Turns the base page into a homing page: a method field and a start button go on top, and the
 * inherited set-point and automatic-sending panels are hidden. The button and Return both run
 * ButtonVal1Click, which hands the field's text to the inherited SendTargetValue. The field is
 * filled from the drive when the page becomes active, or from the method dialog.
 */
#include "TFrameCockpitHoming.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "CockpitSizes.h"
#include "IVX.h"
#include "TFormHomingMethods.h"

TFrameCockpitHoming::TFrameCockpitHoming(QWidget* owner, const SOperatingMode& mode, CCockpit* model, IVX* controller)
  : TFrameCockpit(owner, mode, model, controller)
{
  auto* method = new QWidget(StackPanelMain);
  auto* layout = new QVBoxLayout(method);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(5);
  layout->addWidget(new QLabel(QStringLiteral("Homing-Methode"), method));
  auto* row = new QHBoxLayout;
  row->setSpacing(5);
  EditMethod = new QLineEdit(QStringLiteral("EditMethod"), method);
  EditMethod->setMinimumWidth(cockpit::TextWidth(this, 17));
  QAction* pick = EditMethod->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
  pick->setToolTip(QStringLiteral("Verfügbare Homing-Methoden"));
  ButtonHoming = new QPushButton(method);
  ButtonHoming->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  ButtonHoming->setMinimumSize(cockpit::ButtonSize(this));
  row->addWidget(EditMethod);
  row->addWidget(ButtonHoming);
  row->addStretch(1);
  layout->addLayout(row);
  // Index 0 puts the method block first, so the actual value, taken out and put back at index 1,
  // lands directly below it.
  MainLayout->insertWidget(0, method);
  // Method, actual position, then the (hidden) set-points and automatic sending.
  MainLayout->removeWidget(StackPanelActualValue);
  MainLayout->insertWidget(1, StackPanelActualValue);
  Label7->setText(QStringLiteral("Aktuelle Position"));
  // Hidden, not deleted: the inherited pointers to these panels and their controls stay valid.
  StackPanelTargetValues->hide();
  StackPanelSeq->hide();

  // The lambda calls the handler virtually, and RunHandler shows its exceptions and drops the call
  // once the window was released.
  connect(ButtonHoming, &QPushButton::clicked, this, [this] { RunHandler([this] { ButtonVal1Click(); }); });
  connect(EditMethod, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { ButtonVal1Click(); }); });
  connect(pick, &QAction::triggered, this, [this] { RunHandler([this] { ButtonSelectMethodClick(); }); });
}

void TFrameCockpitHoming::OnActivate(bool active)
{
  if (!active)
    return;
  int64_t value = 0;
  // A failed read leaves the field's text as it was.
  if (Controller->GetParameter(eParamHomingMethod, value))
    EditMethod->setText(QString::number(value));
}

void TFrameCockpitHoming::OnInputEnabled(bool enabled)
{
  EditMethod->setEnabled(enabled);
  ButtonHoming->setEnabled(enabled);
}

void TFrameCockpitHoming::ButtonVal1Click()
{
  // The homing case of CCockpit::SetTargetValue passes on only the value, so the two flags do not
  // matter there.
  SendTargetValue(EditMethod, EditMethod->text(), true, true);
}

void TFrameCockpitHoming::ButtonSelectMethodClick()
{
  bool ok = false;
  const qlonglong wide = EditMethod->text().trimmed().toLongLong(&ok, 10);
  // Preselects the typed method: " 35 " gives 35, while an empty field or "abc" gives 0.
  int32_t method = ok ? int32_t(uint32_t(uint64_t(wide))) : 0;
  TFormHomingMethods dialog(this, Controller, &method);
  // Accepting only fills the field; homing starts with a separate click or Return. Cancelling
  // leaves the text alone.
  if (dialog.exec() == QDialog::Accepted)
    EditMethod->setText(QString::number(method));
}
