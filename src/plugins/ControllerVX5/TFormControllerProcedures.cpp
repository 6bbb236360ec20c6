// The controller page's measurement procedures: Hall sensor adaptation and encoder
// compensation, each in the modal procedure dialog; the recorder library is loaded for the
// encoder compensation's run only.
#include <QAction>

#include <exception>
#include <memory>

#include "CCfgDrive.h"
#include "CController.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CEncCompensation.h"
#include "CHallAdaptRZ.h"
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

namespace {
const SObjRef kRefTuningFlags{0x2605, 0, eObjDataTypeUnsigned32, 0, 4294967295LL};
constexpr int64_t kHallAdapted = 0x10;
}  // namespace

void TFormController::ActionHallAdaptExecute()
{
  if (!Controller->CheckOnline(true))
    return;
  try {
    CDriveData* data = Controller->GetDeviceSettings()->GetDriveData();
    // The Drive group's working copy holds the motor as the user configured it.
    const CDriveData& working = CfgDrive ? CfgDrive->GetDriveData() : *data;
    const bool linear = working.GetMotor().Data.Type == eMotorLinear;
    std::unique_ptr<CAlgProcVX> procedure;
    if (linear)
      procedure = std::make_unique<CHallAdaptRZ>(Controller.get());
    else
      procedure = std::make_unique<CHallAdaptBL>(Controller.get());
    {
      auto* frame = new TFrameHallAdapt(nullptr, linear, procedure.get());
      TFormAlgProc form(this, frame);
      form.setWindowTitle(ActionHallAdapt->text());
      form.exec();
    }
    if (!procedure->IsSuccessful())
      return;
    SSensor sensor = data->GetSensor();
    sensor.Optimized = true;
    data->SetSensor(sensor);
    if (CfgDrive)
      CfgDrive->GetDriveData().Merge(data, true, true, true);
    IObjDictn* dictn = Controller->GetObjDictn();
    dictn->SetObjectByRef(kRefTuningFlags, dictn->GetObjectByRef(kRefTuningFlags) | kHallAdapted);
  } catch (...) {
    // A drive that went away while the results were written: the window is gone, nothing more.
  }
}

void TFormController::ActionEncCompExecute()
{
  if (!Controller->CheckOnline(true))
    return;
  TPluginModule module = nullptr;
  const std::string path = hlp::settings::GetPaths()->Plugin.Root + "Recorder.so";
  auto* frame = static_cast<IFrameRecorder*>(CreatePluginObject(path, module, this));
  if (!frame) {
    GetSys().ShowMessage("Couldn't load Recorder!", eMsgInformation, eMsgOk);
    UnloadPlugin(module, nullptr, this);
    return;
  }
  // The recorder frame only carries the engine here; the page shows its own controls.
  frame->hide();
  ITraceData* trace = Controller->GetTraceData();
  trace->AddListener(&IFrameRecorder::PushSampleEntry, frame);
  IRecorder* recorder = frame->GetRecorder();
  recorder->SetSampleCallback(&TraceDataPoll, trace);
  try {
    CEncCompensation procedure(Controller.get(), recorder);
    auto* page = new TFrameEncComp(nullptr, &procedure);
    TFormAlgProc form(this, page);
    form.setWindowTitle(ActionEncComp->text());
    form.exec();
  } catch (const std::exception& e) {
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
  }
  trace->RemoveListener(&IFrameRecorder::PushSampleEntry, frame);
  recorder->SetSampleCallback(nullptr, nullptr);
  UnloadPlugin(module, nullptr, this);
}
