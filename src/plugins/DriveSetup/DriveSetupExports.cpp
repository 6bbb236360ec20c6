// The exports of DriveSetup: the configuration overview of one drive, for the controller page.
#include <QWidget>

#include <exception>
#include <mutex>
#include <set>

#include "IDriveSetupPlugin.h"
#include "InstallSysWin.h"
#include "TFormCfgOverview.h"

namespace {

// The overviews this library made that still exist: a pointer it did not make, or one whose
// window its owner has already taken down, is never deleted. Main thread only, like the
// overviews themselves.
std::set<const QObject*>& LiveOverviews()
{
  static std::set<const QObject*> overviews;
  return overviews;
}

}  // namespace

// No exception leaves the library: an overview that cannot be built is reported as none.
extern "C" __attribute__((visibility("default"))) IDriveSetupPlugin*
ksCreateCfgOverview(QWidget* owner, IGUI* gui, CCfgDrive* drive, CCfgSystem* system, CCfgLimits* limits,
                    CCfgTuning* tuning, CCfgOperation* operation, CCfgOptional* optional)
{
  if (!drive || !system || !limits || !tuning || !operation || !optional)
    return nullptr;
  try {
    // The library has its own ISys: windows and message boxes need the one with the event loop.
    if (LiveOverviews().empty())
      InstallSysWin();
    IDriveSetupPlugin* overview = new TFormCfgOverview(owner, gui, drive, system, limits, tuning, operation, optional);
    LiveOverviews().insert(overview);
    QObject::connect(overview, &QObject::destroyed, overview, [](QObject* gone) {
      LiveOverviews().erase(gone);
      if (LiveOverviews().empty())
        UninstallSysWin();
    });
    return overview;
  } catch (const std::exception&) {
  } catch (...) {
  }
  if (LiveOverviews().empty())
    UninstallSysWin();
  return nullptr;
}

extern "C" __attribute__((visibility("default"))) void ksDestroyCfgOverview(IDriveSetupPlugin* overview)
{
  // An upcast only: nothing of an unknown pointer is read before it is found in the list.
  if (!overview || LiveOverviews().count(static_cast<const QObject*>(overview)) == 0)
    return;
  try {
    // Every live overview is one of ours; one still busy with the drive goes when it is done.
    static_cast<TFormCfgOverview*>(overview)->Release();
  } catch (...) {
  }
}
