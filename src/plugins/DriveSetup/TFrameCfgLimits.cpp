/*
 * Assembles the pages of the Limits group from items that are members of this container. The
 * constructor gives the items their infos and lists them, and CreateItemFrames builds the pages in
 * display order. The switches item is spread over three pages of one class, which differ in the
 * access functions handed to them, so PageOf has to map that item to one of the three.
 */
#include "TFrameCfgLimits.h"

#include "CCfgLimits.h"
#include "CLimitsData.h"
#include "ISys.h"
#include "TFrameCfgHoming.h"
#include "TFrameCfgMaxCurrent.h"
#include "TFrameCfgPosLimits.h"
#include "TFrameCfgSwitch.h"

TFrameCfgLimits::TFrameCfgLimits(QWidget* owner, CCfgLimits* group)
  : TFrameCfgContainer(owner, group), m_limitsGroup(group),
    m_maxCurrent(group), m_maxVelocity(group), m_switches(group), m_homing(group), m_posLimits(group)
{
  setObjectName("FrameCfgLimits");
  m_maxCurrent.SetInfo({14, LoadText(2713)});
  m_maxVelocity.SetInfo({15, LoadText(2714)});
  m_switches.SetInfo({16, LoadText(2715)});
  m_homing.SetInfo({17, LoadText(2719)});
  m_posLimits.SetInfo({18, LoadText(2720)});
  m_items = {&m_maxCurrent, &m_maxVelocity, &m_switches, &m_homing, &m_posLimits};
  m_pagedItems.assign(m_items.begin(), m_items.end());
}

void TFrameCfgLimits::CreateItemFrames()
{
  CLimitsData& data = m_limitsGroup->GetLimitsData();
  // Several inputs may be assigned to a limit switch, and the page gets the first. An empty list
  // returns false and leaves digIn untouched.
  const auto firstOf = [](const std::vector<SDigIn>& list, SDigIn& digIn) {
    if (list.empty())
      return false;
    digIn = list.front();
    return true;
  };
  CCfgNegativeLimitSwitch& negative = m_switches.GetNegativeLimitSwitch();
  CCfgPositiveLimitSwitch& positive = m_switches.GetPositiveLimitSwitch();
  CCfgHomeSwitch& home = m_switches.GetHomeSwitch();
  // This array, switchItems and switchNames are read with the same index and must keep the same
  // order. The functions capture the group's data and the switch items by reference, so both must
  // exist as long as a page can call them.
  const TFrameCfgSwitch::SAccess switches[] = {
    {[&data, firstOf](SDigIn& d) { return firstOf(data.GetNegativeLimitSwitches(), d); },
     [&negative](const SDigIn& d) { negative.SetDigIn(d); }, [&negative] { negative.ClearDigIn(); }},
    {[&data, firstOf](SDigIn& d) { return firstOf(data.GetPositiveLimitSwitches(), d); },
     [&positive](const SDigIn& d) { positive.SetDigIn(d); }, [&positive] { positive.ClearDigIn(); }},
    {[&data](SDigIn& d) {
       d = data.GetHomeSwitch();
       // The home switch is a single value, not a list; a connector number of 0 means that none is
       // assigned.
       return d.connector.number > 0;
     },
     [&home](const SDigIn& d) { home.SetDigIn(d); }, [&home] { home.ClearDigIn(); }}};
  CCfgItem* const switchItems[] = {&negative, &positive, &home};
  const char* const switchNames[] = {"FrameCfgNegativeLimitSwitch", "FrameCfgPositiveLimitSwitch", "FrameCfgHomeSwitch"};

  AddItemFrame(new TFrameCfgMaxCurrent(this, m_limitsGroup, &m_maxCurrent));
  AddItemFrame(new TFrameCfgMaxVelocity(this, m_limitsGroup, &m_maxVelocity));
  for (size_t i = 0; i < 3; ++i) {
    auto* page = new TFrameCfgSwitch(this, m_limitsGroup, switchItems[i], switches[i]);
    page->setObjectName(switchNames[i]);
    // The switch pages carry the icon of the item that sums them up.
    AddItemFrame(page, true);
    page->SetItemIcon(images ? images->GetIcon(m_switches.GetImageIndex()) : QIcon());
  }
  AddItemFrame(new TFrameCfgHoming(this, m_limitsGroup, &m_homing));
  AddItemFrame(new TFrameCfgPosLimits(this, m_limitsGroup, &m_posLimits), true);
}

TFrameCfgItem* TFrameCfgLimits::PageOf(const CCfgItem* item) const
{
  // The switches item has no page of its own, so the lookup goes on with its first sub-item.
  // GetItems must not be empty here.
  if (item == &m_switches)
    return TFrameCfgContainer::PageOf(m_switches.GetItems().front());
  return TFrameCfgContainer::PageOf(item);
}
