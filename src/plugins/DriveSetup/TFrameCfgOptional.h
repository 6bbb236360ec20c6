#pragma once
// The container of the Optional group: communication, process data, inputs and outputs, diagnosis.
// Items without a page of their own are listed by the overview with their value texts.

#include "CCfgCommParams.h"
#include "CCfgProcessData.h"
#include "TFrameCfgContainer.h"

class CCfgOptional;

class TFrameCfgOptional : public TFrameCfgContainer
{
  Q_OBJECT

public:
  // group is borrowed.
  TFrameCfgOptional(QWidget* owner, CCfgOptional* group);

  void CreateItemFrames() override;
  bool OpensFromHeader() override { return false; }

private:
  CCfgOptional* m_group;  // not owned
  CCfgCommParams m_commParams;
  CCfgProcessData m_processData;
  CCfgIO m_io;
  CCfgErrorHandling m_errorHandling;
};
