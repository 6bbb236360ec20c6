#pragma once
// The homing page: a CiA 402 homing method, typed or picked from the drive's methods, and the
// start of homing with it; below it the actual position.

#include "TFrameCockpit.h"

class QLineEdit;

class TFrameCockpitHoming final : public TFrameCockpit
{
  Q_OBJECT

public:
  TFrameCockpitHoming(QWidget* owner, const SOperatingMode& mode, CCockpit* model, IVX* controller);

  void ButtonVal1Click() override;
  void ButtonSelectMethodClick();

  QLineEdit* EditMethod = nullptr;
  QPushButton* ButtonHoming = nullptr;

protected:
  void OnActivate(bool active) override;
  void OnInputEnabled(bool enabled) override;
};
