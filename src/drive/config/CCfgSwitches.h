#pragma once
// The limit-switch and home-switch items of the Limits group, and the "Schalter" item that holds
// the three and summarises them.

#include <vector>

#include "CCfgItem.h"
#include "SConnector.h"

class CCfgLimits;

// Only the first entry of a limit-switch list is edited; further entries stay as they are.
class CCfgNegativeLimitSwitch : public CCfgItem
{
public:
  explicit CCfgNegativeLimitSwitch(CCfgLimits* group);
  void SetDigIn(const SDigIn& digIn);
  void ClearDigIn();
  bool IsAvailable() override;
  std::string GetValueText() override;

private:
  CCfgLimits* m_group;  // not owned
};

class CCfgPositiveLimitSwitch : public CCfgItem
{
public:
  explicit CCfgPositiveLimitSwitch(CCfgLimits* group);
  void SetDigIn(const SDigIn& digIn);
  void ClearDigIn();
  bool IsAvailable() override;
  std::string GetValueText() override;

private:
  CCfgLimits* m_group;  // not owned
};

class CCfgHomeSwitch : public CCfgItem
{
public:
  explicit CCfgHomeSwitch(CCfgLimits* group);
  void SetDigIn(const SDigIn& digIn);
  void ClearDigIn();
  bool IsAvailable() override;
  std::string GetValueText() override;

private:
  CCfgLimits* m_group;  // not owned
};

class CCfgSwitches : public CCfgItem
{
public:
  explicit CCfgSwitches(CCfgLimits* group);
  virtual ~CCfgSwitches() = default;
  CCfgSwitches(const CCfgSwitches&) = delete;
  CCfgSwitches& operator=(const CCfgSwitches&) = delete;

  bool IsAvailable() override;
  // The available members as "title: input", or "-" when none is.
  std::string GetValueText() override;

  CCfgNegativeLimitSwitch& GetNegativeLimitSwitch() { return m_negative; }
  CCfgPositiveLimitSwitch& GetPositiveLimitSwitch() { return m_positive; }
  CCfgHomeSwitch& GetHomeSwitch() { return m_home; }
  const std::vector<CCfgItem*>& GetItems() const { return m_items; }

private:
  CCfgLimits* m_group;  // not owned
  CCfgNegativeLimitSwitch m_negative;
  CCfgPositiveLimitSwitch m_positive;
  CCfgHomeSwitch m_home;
  std::vector<CCfgItem*> m_items;  // the three members
};
