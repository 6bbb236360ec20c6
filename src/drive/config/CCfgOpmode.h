#pragma once
// The operating-mode item of the Operation group and the two state items of the Tuning group.

#include "CCfgItem.h"

class CCfgOperation;
class CCfgTuning;

// The operating mode that the set-point choice stands for, and two options of the control record.
class CCfgOpmode : public CCfgItem
{
public:
  explicit CCfgOpmode(CCfgOperation* group);

  bool IsAvailable() override;
  std::string GetValueText() override;
  std::string GetOpmodeText();
  void SetAutoEnable(bool on);
  void SetHoldPosition(bool on);

private:
  CCfgOperation* m_group;  // not owned
};

// "Optimiert" once the controller parameters differ from the standard ones, else "Standard".
class CCfgContParams : public CCfgItem
{
public:
  explicit CCfgContParams(CCfgTuning* group);
  virtual ~CCfgContParams() = default;
  CCfgContParams(const CCfgContParams&) = default;
  CCfgContParams& operator=(const CCfgContParams&) = default;

  bool IsAvailable() override;
  std::string GetValueText() override;

private:
  CCfgTuning* m_group;  // not owned
};

// The same for the profile parameters.
class CCfgProfileParams : public CCfgItem
{
public:
  explicit CCfgProfileParams(CCfgTuning* group);
  virtual ~CCfgProfileParams() = default;
  CCfgProfileParams(const CCfgProfileParams&) = default;
  CCfgProfileParams& operator=(const CCfgProfileParams&) = default;

  bool IsAvailable() override;
  std::string GetValueText() override;

private:
  CCfgTuning* m_group;  // not owned
};
