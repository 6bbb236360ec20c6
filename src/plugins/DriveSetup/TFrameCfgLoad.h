#pragma once
// The load page of the System group: the inertia (or mass) of the moved load with its unit,
// typed in or identified on the drive with "Automatisch identifizieren", which runs the load
// identification dialog of the configuration wizard (Plugin/SetupWizard.so) and takes its
// result over. The value goes into the group's working copy; the apply writes it.

#include <memory>

#include "TFrameCfgItem.h"
#include "eNotify.h"

class CCfgLoad;
class CCfgSystem;
class CNumberInputHandler;
class QLabel;
class QPushButton;
class TNumberBox;

class TFrameCfgLoad : public TFrameCfgItem
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgLoad(QWidget* owner, CCfgSystem* group, CCfgLoad* item);
  ~TFrameCfgLoad() override;

  void RefreshContent() override;

  // Loads the wizard, runs its dialog modally and keeps the load it identified; the library
  // goes again when the dialog is closed.
  void ButtonIdentifyClick();

  QLabel* LabelLoadCaption;
  TNumberBox* NumberBoxLoad;
  QLabel* LabelLoadUnit;
  QPushButton* ButtonIdentify;

private:
  void OnLoadApply();
  static void OnSysDataNotify(void* context, eNotify event);

  CCfgSystem* m_group;  // not owned
  CCfgLoad* m_item;     // not owned
  std::unique_ptr<CNumberInputHandler> m_loadInput;
};
