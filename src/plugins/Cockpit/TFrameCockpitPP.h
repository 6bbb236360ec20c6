#pragma once
// The profile-position page: beside each set-point a choice of absolute or relative target,
// kept in the settings from one cockpit window to the next.

#include <memory>

#include "TComboVector.h"
#include "TFrameCockpit.h"

class TFrameCockpitPP final : public TFrameCockpit
{
  Q_OBJECT

public:
  TFrameCockpitPP(QWidget* owner, const SOperatingMode& mode, CCockpit* model, IVX* controller);
  ~TFrameCockpitPP() override;

  void ButtonVal1Click() override;
  void ButtonVal2Click() override;

  QComboBox* ComboBoxVal1 = nullptr;
  QComboBox* ComboBoxVal2 = nullptr;

protected:
  void OnInputEnabled(bool enabled) override;

private:
  std::unique_ptr<TComboVector<eTargetValueType>> ComboVal1;
  std::unique_ptr<TComboVector<eTargetValueType>> ComboVal2;
};
