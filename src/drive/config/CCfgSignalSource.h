#pragma once
// The feedback item of the Drive group: which sensor delivers the actual position and which the
// actual velocity.

#include "CCfgItem.h"
#include "CDriveData.h"

class CCfgDrive;

class CCfgSignalSource : public CCfgItem
{
public:
  explicit CCfgSignalSource(CCfgDrive* group);

  // "Hallsensoren", "Encoder", "Lastseitiger Encoder"; empty for any other value.
  static std::string GetSourceText(int source);
  // Stored as given; the group decides what is offered.
  void SetSignalSource(const SSignalSource& sources);

  bool IsAvailable() override;
  std::string GetValueText() override;

private:
  CCfgDrive* m_group;  // not owned
};
