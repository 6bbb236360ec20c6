#pragma once
// The container of the Optional group: communication, process data (on drives with CAN bit
// rates), inputs and outputs, diagnosis, each on its page.

#include <QPointer>

#include "CCfgCommParams.h"
#include "CCfgProcessData.h"
#include "TFrameCfgContainer.h"

class CCfgOptional;
class TFrameCfgProcessData;

class TFrameCfgOptional : public TFrameCfgContainer
{
  Q_OBJECT

public:
  // group is borrowed.
  TFrameCfgOptional(QWidget* owner, CCfgOptional* group);

  void CreateItemFrames() override;
  void UpdateItems() override;
  void OnApplied() override;
  bool OpensFromHeader() override { return false; }

private:
  CCfgOptional* m_group;  // not owned
  CCfgCommParams m_commParams;
  CCfgProcessData m_processData;
  CCfgIO m_io;
  CCfgErrorHandling m_errorHandling;
  // The page while it is shown; the groups brought in line are applied without their pages.
  QPointer<TFrameCfgProcessData> m_processDataPage;
};
