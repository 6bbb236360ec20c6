// The controller page's measurement procedures: Hall sensor adaptation and encoder
// compensation, each in the modal procedure dialog; the recorder library is loaded for the
// encoder compensation's run only.
#include <QAction>
#include <QPointer>

#include <exception>
#include <memory>

#include "CCfgDrive.h"
#include "CController.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CEncCompensation.h"
#include "CHallAdaptRZ.h"
#include "EObjError.h"
#include "IFrameRecorder.h"
#include "ISys.h"
#include "ITraceData.h"
#include "PluginLoader.h"
#include "TFormAlgProc.h"
#include "TFormController.h"
#include "TFrameEncComp.h"
#include "TFrameHallAdapt.h"
#include "Settings.h"
#include "TSettingsData.h"
#include "VirtualDrive.h"

namespace {
const SObjRef kRefTuningFlags{0x2605, 0, eObjDataTypeUnsigned32, 0, 4294967295LL};
constexpr int64_t kHallAdapted = 0x10;
constexpr int kTextHallFlagFailed = 15002;

// The dialog is a child of the page: should the page go while the procedure waits for the
// drive, the dialog goes with it, and the pointer tells.
void RunProcedureDialog(QWidget* page, TFrameAlgProc* frame, const QString& caption)
{
  QPointer<TFormAlgProc> form = new TFormAlgProc(page, frame);
  form->setWindowTitle(caption);
  form->exec();
  delete form.data();
}
}  // namespace

void TFormController::ActionHallAdaptExecute()
{
  // The run waits for the drive while events run, and the page may go meanwhile: the
  // controller stays until the run's results are written, the page is touched only while
  // it is there.
  const QPointer<TFormController> alive(this);
  const std::shared_ptr<CController> controller = Controller;
  if (RefuseOnVirtualDrive(controller->GetDevice()) || !controller->CheckOnline(true) || !alive)
    return;
  try {
    CDriveData* data = controller->GetDeviceSettings()->GetDriveData();
    // The Drive group's working copy holds the motor as the user configured it.
    const CDriveData& working = CfgDrive ? CfgDrive->GetDriveData() : *data;
    const bool linear = working.GetMotor().Data.Type == eMotorLinear;
    std::unique_ptr<CAlgProcVX> procedure;
    if (linear)
      procedure = std::make_unique<CHallAdaptRZ>(controller.get());
    else
      procedure = std::make_unique<CHallAdaptBL>(controller.get());
    RunProcedureDialog(this, new TFrameHallAdapt(nullptr, linear, procedure.get()), ActionHallAdapt->text());
    if (!procedure->IsSuccessful())
      return;
    // The adaptation counts as done once the drive has recorded it: its flag first, the
    // sensor record after. A drive that refuses the flag is named, and nothing is marked.
    IObjDictn* dictn = controller->GetObjDictn();
    try {
      dictn->SetObjectByRef(kRefTuningFlags, dictn->GetObjectByRef(kRefTuningFlags) | kHallAdapted);
    } catch (const EObjError& e) {
      GetSys().ShowMessage(GetSys().LoadText(kTextHallFlagFailed) + "\n" + dictn->GetErrorText(e), eMsgError, eMsgOk);
      return;
    }
    SSensor sensor = data->GetSensor();
    sensor.Optimized = true;
    data->SetSensor(sensor);
    if (alive && CfgDrive)
      CfgDrive->GetDriveData().Merge(data, true, true, true);
  } catch (...) {
    // A drive that went away while the results were written: the window is gone, nothing more.
  }
}

void TFormController::ActionEncCompExecute()
{
  // As for the Hall adaptation: the page may go during the run. The recorder frame has an
  // owner of its own, so the samples of the rest of the run still reach a live frame.
  const QPointer<TFormController> alive(this);
  const std::shared_ptr<CController> controller = Controller;
  if (RefuseOnVirtualDrive(controller->GetDevice()) || !controller->CheckOnline(true) || !alive)
    return;
  QWidget recorderOwner;
  TPluginModule module = nullptr;
  const std::string path = hlp::settings::GetPaths()->Plugin.Root + "Recorder.so";
  auto* frame = static_cast<IFrameRecorder*>(CreatePluginObject(path, module, &recorderOwner));
  if (!frame) {
    GetSys().ShowMessage("Couldn't load Recorder!", eMsgInformation, eMsgOk);
    UnloadPlugin(module, nullptr, &recorderOwner);
    return;
  }
  // The recorder frame only carries the engine here; the page shows its own controls.
  frame->hide();
  ITraceData* trace = controller->GetTraceData();
  trace->AddListener(&IFrameRecorder::PushSampleEntry, frame);
  IRecorder* recorder = frame->GetRecorder();
  recorder->SetSampleCallback(&TraceDataPoll, trace);
  try {
    CEncCompensation procedure(controller.get(), recorder);
    RunProcedureDialog(this, new TFrameEncComp(nullptr, &procedure), ActionEncComp->text());
  } catch (const std::exception& e) {
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
  }
  trace->RemoveListener(&IFrameRecorder::PushSampleEntry, frame);
  recorder->SetSampleCallback(nullptr, nullptr);
  UnloadPlugin(module, nullptr, &recorderOwner);
}
