#pragma once
// The tuning window as its host (the Tuning page of DriveSetup) sees it: what ksCreate3 of
// TuningWizard.so hands out and ksDestroy takes back.

#include <string>

class CCfgTuning;
class QWidget;

class __attribute__((visibility("default"))) ITuningWizard
{
public:
  virtual ~ITuningWizard() = default;
  // The window to embed: the host makes its content panel the window's parent.
  virtual QWidget* GetWindow() = 0;
  // Once, before anything else: reads the drive and binds the controls (the group is borrowed
  // and outlives the window). False when the drive gave no usable defaults.
  virtual bool Init(CCfgTuning* tuningGroup) = 0;
  // Writes the parameter set in force; the Tuning group's apply asks for it (event 40). False
  // when the drive did not take all of it: `failure` says which it holds and which not, and
  // the set does not count as applied.
  virtual bool ApplyParameters(std::string& failure) = 0;
};
