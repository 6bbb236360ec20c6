#include "CAlgProc.h"

#include "ISys.h"

namespace {
constexpr int kTextSucceeded = 1575;
constexpr int kTextCancelled = 1576;
}  // namespace

CAlgProc::CAlgProc()
{
  Reset();
}

void CAlgProc::Reset()
{
  Running = false;
  Success = false;
  Progress = 0;
  Notify(eNotifyProcChanged);
  StatusText.clear();
  Notify(eNotifyProcChanged);
}

bool CAlgProc::Execute()
{
  Reset();
  Running = true;
  try {
    Success = DoExecute();
    // A run the user cancelled is never reported as a success, whatever the work answered.
    if (!Running)
      Success = false;
  } catch (...) {
    Running = false;
    Success = false;
    throw;
  }
  Progress = 100;
  Notify(eNotifyProcChanged);
  OnFinished();
  bool result = false;
  if (Success) {
    StatusText = GetSys().LoadText(kTextSucceeded);
    Notify(eNotifyProcChanged);
    result = Success;
  }
  Running = false;
  return result;
}

void CAlgProc::Cancel()
{
  if (!Running)
    return;
  Progress = 100;
  Notify(eNotifyProcChanged);
  OnFinished();
  StatusText = GetSys().LoadText(kTextCancelled);
  Notify(eNotifyProcChanged);
  Running = false;
  Success = false;
}

void CAlgProc::SetProgress(int percent)
{
  if (Running || percent == 0 || percent == 100)
    Progress = percent;
  Notify(eNotifyProcChanged);
}

void CAlgProc::AddProgress(int step)
{
  if (Running)
    Progress += step;
  Notify(eNotifyProcChanged);
}

void CAlgProc::SetStatusText(const std::string& text)
{
  if (&text != &StatusText)
    StatusText = text;
  Notify(eNotifyProcChanged);
}
