#pragma once
// The signal assignment page of the Drive group: which sensor delivers the actual position and
// which the actual velocity, among those the drive system has. When motor or sensors change
// and a chosen source is no longer there, the preferred one of the remaining takes its place.

#include <memory>

#include "TComboVector.h"
#include "TFrameCfgItem.h"
#include "eNotify.h"

class CCfgDrive;
class CCfgSignalSource;
class QComboBox;
class QLabel;

class TFrameCfgSignalSource : public TFrameCfgItem
{
  Q_OBJECT
public:
  // item and group are borrowed and outlive the page.
  TFrameCfgSignalSource(QWidget* owner, CCfgSignalSource* item, CCfgDrive* group);
  ~TFrameCfgSignalSource() override;

  void RefreshContent() override;

  QLabel* LabelPositionSource;
  QComboBox* ComboBoxPositionSource;
  QLabel* LabelVelocitySource;
  QComboBox* ComboBoxVelocitySource;

private:
  void OnSourceChange();
  // The stored sources, each replaced by the preferred offered one where it is not offered.
  void KeepSourcesOffered();
  static void OnDriveDataNotify(void* context, eNotify event);

  CCfgSignalSource* m_item;  // not owned
  CCfgDrive* m_group;        // not owned
  std::unique_ptr<TComboVector<int>> m_positionSources;
  std::unique_ptr<TComboVector<int>> m_velocitySources;
};
