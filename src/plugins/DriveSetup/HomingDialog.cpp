#include "HomingDialog.h"

#include <QPointer>

#include "CCfgGroup.h"
#include "CHoming.h"
#include "IVX.h"
#include "TFormAlgProc.h"
#include "TFrameHoming.h"
#include "VirtualDrive.h"

void RunHomingDialog(QWidget* owner, CCfgGroup* limitsGroup, int method, const QString& caption)
{
  if (RefuseOnVirtualDrive(limitsGroup->GetDevice() != nullptr ? limitsGroup->GetDevice()->GetDevice() : nullptr))
    return;
  CHoming homing(limitsGroup->GetDevice(), method);
  auto* frame = new TFrameHoming(owner, &homing);
  // The dialog is a child of the owner: should the owner go while the dialog runs, the dialog
  // goes with it, and the pointer tells.
  QPointer<TFormAlgProc> form = new TFormAlgProc(owner, frame);
  form->setWindowTitle(caption);
  form->exec();
  delete form.data();
}
