/*
 * Keeps the Optional group's item list and its pages in step, with process data present only when
 * the group reports CAN bit rates. UpdateItems decides the list, and CreateItemFrames repeats the
 * same test for the pages, so the two must keep the same order and condition.
 */
#include "TFrameCfgOptional.h"

#include "CCfgOptional.h"
#include "ISys.h"
#include "TFrameCfgCommParams.h"
#include "TFrameCfgIO.h"
#include "TFrameCfgProcessData.h"

TFrameCfgOptional::TFrameCfgOptional(QWidget* owner, CCfgOptional* group)
  : TFrameCfgContainer(owner, group), m_group(group),
    m_commParams(group), m_processData(group), m_io(group), m_errorHandling(group)
{
  setObjectName("FrameCfgOptional");
  m_commParams.SetInfo({24, LoadText(2727)});
  m_processData.SetInfo({23, LoadText(2725)});
  m_io.SetInfo({16, LoadText(2726)});
  m_errorHandling.SetInfo({25, LoadText(2728)});
  UpdateItems();
}

void TFrameCfgOptional::UpdateItems()
{
  // Process data travel over CAN: a drive whose node has no CAN bit rates has none; where it
  // has them, they come first.
  m_items.clear();
  if (m_group->HasCanBaudrates())
    m_items.push_back(&m_processData);
  m_items.insert(m_items.end(), {&m_io, &m_commParams, &m_errorHandling});
  m_pagedItems.assign(m_items.begin(), m_items.end());
}

void TFrameCfgOptional::CreateItemFrames()
{
  // The answer about CAN bit rates may differ from the one at construction, so the list is rebuilt
  // before the pages.
  UpdateItems();
  // Dropped first, so that a drive without CAN bit rates leaves no earlier page behind for
  // OnApplied.
  m_processDataPage = nullptr;
  if (m_group->HasCanBaudrates()) {
    m_processDataPage = new TFrameCfgProcessData(this, m_group, &m_processData);
    AddItemFrame(m_processDataPage);
  }
  AddItemFrame(new TFrameCfgIO(this, m_group, &m_io));
  AddItemFrame(new TFrameCfgCommParams(this, m_group, &m_commParams));
  AddItemFrame(new TFrameCfgErrorHandling(this, m_group, &m_errorHandling));
}

void TFrameCfgOptional::OnApplied()
{
  // The QPointer turns null by itself when the page is deleted, so an apply without the page does
  // nothing here.
  if (m_processDataPage)
    m_processDataPage->AfterApply();
}
