#pragma once
// The commutation page of the Drive group: sine or block commutation, as far as the motor and
// the feedback sensors allow. A change of motor or sensors resets the choice to the first type
// that is then allowed, and hides the page when there is none; a stored type that is not
// allowed is replaced by the one the page shows.

#include <memory>

#include "TComboVector.h"
#include "TFrameCfgItem.h"
#include "eNotify.h"

class CCfgCommutation;
class CCfgDrive;
class QComboBox;
class QLabel;

class TFrameCfgCommutation : public TFrameCfgItem
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgCommutation(QWidget* owner, CCfgDrive* group, CCfgCommutation* item);
  ~TFrameCfgCommutation() override;

  void RefreshContent() override;

  QWidget* StackPanelCommutation;
  QLabel* Label3;
  QComboBox* ComboBoxCommutationType;

private:
  void UpdateCommutationTypes();
  void OnCommutationTypeChange(const int& type);
  static void OnDriveDataNotify(void* context, eNotify event);
  void HandleDriveDataEvent(eNotify event);
  int SelectedType() const;

  CCfgDrive* m_group;         // not owned
  CCfgCommutation* m_item;    // not owned
  std::unique_ptr<TComboVector<int>> m_commutationTypes;
};
