#pragma once
// The page of the Tuning group: it embeds the controller tuning window of Plugin/TuningWizard.so.
// The library is loaded each time the page is shown and goes again when the page is hidden or
// destroyed, so every visit reads the drive anew and leaving the page stops a running test.
// When the group writes its settings during an apply (event 40), the window's parameters in
// force are written with them.

#include "PluginLoader.h"
#include "TFrameCfgItem.h"
#include "eNotify.h"

class CCfgItem;
class CCfgTuning;
class ITuningWizard;
class QLabel;

class TFrameCfgTuningWizard : public TFrameCfgItem
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgTuningWizard(QWidget* owner, CCfgTuning* group, CCfgItem* item);
  ~TFrameCfgTuningWizard() override;

  // The embedded window; null while none is loaded.
  ITuningWizard* GetWizard() const { return m_wizard; }
  void LoadWizard();
  void UnloadWizard();

  QWidget* PanelTuning;
  QLabel* LabelNotAvailable;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  static void OnGroupNotify(void* context, eNotify event);

  CCfgTuning* m_group;  // not owned
  TPluginModule m_module = nullptr;
  ITuningWizard* m_wizard = nullptr;  // made and destroyed by the library
  bool m_loading = false;        // the window is being made and reads the drive
  bool m_unloadPending = false;  // the page was left meanwhile
};
