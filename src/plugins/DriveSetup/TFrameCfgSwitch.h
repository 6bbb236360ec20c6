#pragma once
// A switch page of the Limits group: whether the lower limit switch, the upper limit switch or
// the home switch is wired (the page's switch), and to which digital input with which active
// level. Switched on or with another input chosen, the page stores the input through the
// switch item; switched off, it clears it.

#include <functional>

#include "SConnector.h"
#include "TFrameCfgPage.h"

class CCfgLimits;
class TFrameSelDigIn;

class TFrameCfgSwitch : public TFrameCfgPage
{
  Q_OBJECT
public:
  // How the page reaches its switch item: the assignment (false when none), its set and clear.
  struct SAccess {
    std::function<bool(SDigIn&)> Get;
    std::function<void(const SDigIn&)> Set;
    std::function<void()> Clear;
  };

  // group and item are borrowed and outlive the page.
  TFrameCfgSwitch(QWidget* owner, CCfgLimits* group, CCfgItem* item, SAccess access);
  ~TFrameCfgSwitch() override;

  void RefreshContent() override;
  void OnSwitch(bool on) override;

  TFrameSelDigIn* FrameSelDigIn;

private:
  SAccess m_access;
};
