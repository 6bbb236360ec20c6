#pragma once
// The process-data page of the Optional group: the drive's receive PDOs (mapped from its
// dictionary's receive-mappable objects and the six dummy objects that fill gaps) and its
// transmit PDOs, each edited in a mapping editor. Every change is made in the drive's PDO
// mapping at once and counts as a change of the group, which writes the changed PDOs when it is
// applied. A drive that never had the default mapping is shown it when the group opens, before
// the user edits, as a change of the group; after a successful apply the page shows what the
// drive holds. Edits not applied are dropped when the page goes.

#include "TFrameCfgPage.h"

class CCfgOptional;
class CCfgProcessData;
class CPDOMapping;
class TFrameMapping;

class TFrameCfgProcessData : public TFrameCfgPage
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgProcessData(QWidget* owner, CCfgOptional* group, CCfgProcessData* item);
  ~TFrameCfgProcessData() override;

  // After the group was applied: both trees as the drive holds them.
  void AfterApply();
  // The group opened: the default mapping where the drive never had it offered.
  void RefreshContent() override;

  TFrameMapping* FrameMappingRx;
  TFrameMapping* FrameMappingTx;

private:
  static void OnMappingChanged(void* context, int reason);

  CCfgOptional* m_group;      // not owned
  CCfgProcessData* m_item;    // not owned
  CPDOMapping* m_mapping;     // the CANopen services'; null without them
};
