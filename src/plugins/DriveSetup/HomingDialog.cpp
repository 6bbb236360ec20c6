#include "HomingDialog.h"

#include <QPointer>

#include "CCfgGroup.h"
#include "CHoming.h"
#include "IVX.h"
#include "TFormAlgProc.h"
#include "TFrameCfgContainer.h"
#include "TFrameHoming.h"
#include "VirtualDrive.h"

void RunHomingDialog(QWidget* owner, CCfgGroup* limitsGroup, int method, const QString& caption)
{
  if (RefuseOnVirtualDrive(limitsGroup->GetDevice() != nullptr ? limitsGroup->GetDevice()->GetDevice() : nullptr))
    return;
  // A run holds the overview that shows the page: released meanwhile (the controller page
  // goes), the overview keeps the groups and their controller until the run has ended.
  CHoming homing(limitsGroup->GetDevice(), method);
  homing.SetRunHold([owner = QPointer<QWidget>(owner)] { return TFrameCfgContainer::HoldFor(owner.data()); });
  auto* frame = new TFrameHoming(owner, &homing);
  // The dialog is a child of the owner: should the owner go while the dialog runs, the dialog
  // goes with it, and the pointer tells.
  QPointer<TFormAlgProc> form = new TFormAlgProc(owner, frame);
  form->setWindowTitle(caption);
  form->exec();
  delete form.data();
}
