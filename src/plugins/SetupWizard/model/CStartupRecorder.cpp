/*
 * Has the drive trace four signals of a run-up and converts the raw samples to SI units. The
 * constructor fixes the channels and the trigger source; Start adds divider and edge, configures
 * the trace and then starts the engine. The engine's event sets DataReady, on which Read waits
 * before it stops both sides and drains the samples. When Read gives up waiting it leaves engine
 * and trace running, so Stop has to follow.
 */
#include "CStartupRecorder.h"

#include <cmath>
#include <numbers>

#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CFactorGroup.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "IRecorder.h"
#include "ISys.h"
#include "IVX.h"
#include "InertiaIdentSetup.h"

namespace {

constexpr SObjRef kCurrentActual{0x6078, 0, eObjDataTypeInteger16, -32768, 32767};
constexpr SObjRef kVelocity{0x2360, 5, eObjDataTypeInteger16, -32768, 32767};
constexpr SObjRef kTorqueDemand{0x6074, 0, eObjDataTypeInteger16, -32768, 32767};
constexpr SObjRef kPositionActual{0x6064, 0, eObjDataTypeInteger32, INT32_MIN, INT32_MAX};
constexpr SObjRef kEncoderIncrements{0x608F, 1, eObjDataTypeUnsigned32, 0, UINT32_MAX};

constexpr int kBufferBytes = 2048;
constexpr int kRecordingKind = 2;  // the engine keeps what the trace data pushes, no own polling
constexpr double kTimeBase = 0.1;
constexpr int kPollMs = 100;
constexpr int kEventBufferRead = 2;

// Index above, subindex in the low 8 bits: 0x2360 with subindex 5 gives 0x236005.
int32_t KeyOf(const SObjRef& ref) { return static_cast<int32_t>(ref.Index) << 8 | ref.SubIndex; }

}  // namespace

CStartupRecorder::CStartupRecorder(IVX* controller, IRecorder* recorder) : Controller(controller), Recorder(recorder)
{
  if (Recorder)
    Recorder->RegisterObserver(&CStartupRecorder::OnRecorderEvent, this);
  // This order fixes the meaning of values[0] to values[3] in Read.
  const SObjRef* refs[4] = {&kCurrentActual, &kVelocity, &kTorqueDemand, &kPositionActual};
  int widest = 0;
  for (int k = 0; k < 4; ++k) {
    Channels.Key[k] = KeyOf(*refs[k]);
    Channels.Size[k] = ObjDataTypeSize(refs[k]->DataType);
    Channels.Tag[k] = 0;
    widest = std::max(widest, Channels.Size[k]);
  }
  // The widest channel decides: the 4-byte position gives 2048 / 4 = 512 samples.
  SampleCount = kBufferBytes / widest;
  Channels.Command = 0;
  IDevice* device = Controller ? Controller->GetDevice() : nullptr;
  Channels.Id = device ? device->GetNodeNumber() : 0;
  Channels.UsePdos = 0;
  Channels.Mode = 1;
  Channels.Samples = SampleCount;
  Channels.Interval = 1;
  Trigger.TrigMode = 1;
  Trigger.SourceKey = KeyOf(kTorqueDemand);
  Trigger.SourceTag = 0;
  Trigger.Threshold = 0;
  Trigger.Edge = 0;
  Trigger.Delay = 0;
  Trigger.LogicTrigger = false;
}

CStartupRecorder::~CStartupRecorder()
{
  if (Recorder)
    Recorder->UnregisterObserver(&CStartupRecorder::OnRecorderEvent, this);
}

void CStartupRecorder::OnRecorderEvent(void* context, int event)
{
  if (event == kEventBufferRead)
    static_cast<CStartupRecorder*>(context)->DataReady = true;
}

// Divider 4 gives 512 x 4 x 0.1 = 204.8, cut to 204, plus 2000 = 2204 ms.
int CStartupRecorder::GetReadLimitMs(int divider) const
{
  return static_cast<int>(std::trunc(SampleCount * divider * 0.1)) + 2000;
}

bool CStartupRecorder::Start(int divider, bool positiveDemand)
{
  Recorder->Reset();
  // A flag left from the previous recording would end the next wait at once, so it is cleared
  // before the engine starts.
  DataReady = false;
  Channels.Command = 1;
  Divider = divider;
  Channels.Interval = divider;
  Trigger.Edge = positiveDemand ? 1 : 0;
  if (!Controller->GetTraceData()->Configure(Channels, Trigger))
    return false;
  Recorder->Start(SampleCount, divider, kTimeBase, kRecordingKind, false);
  return true;
}

void CStartupRecorder::SwitchTraceOff()
{
  const STraceRequest none{};
  const STraceTrigger noTrigger{};
  Controller->GetTraceData()->Configure(none, noTrigger);
}

// Without data at entry it waits in steps of 100 ms. The limit and keepWaiting are tested before
// DataReady, so a keepWaiting that turns false wins over a buffer arriving in the same step.
bool CStartupRecorder::Read(SIdentRecording& recording, int32_t startPosition, const std::function<bool()>& keepWaiting)
{
  if (!DataReady) {
    const int limit = GetReadLimitMs(Divider);
    int waited = 0;
    do {
      GetSys().Delay(kPollMs, false);
      waited += kPollMs;
      Recorder->Poll(0);
      if (waited >= limit || (keepWaiting && !keepWaiting()))
        return false;
    } while (!DataReady);
  }
  // Both are off before the object accesses below, which may throw.
  Recorder->Stop();
  SwitchTraceOff();

  // Only the four vectors are refilled; sampleTime keeps what the caller put there.
  recording.current.clear();
  recording.speed.clear();
  recording.demand.clear();
  recording.position.clear();
  const double ratedCurrent =
      Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Data.Values[kMotorRatedCurrent];
  const auto encoderIncrements = static_cast<double>(Controller->GetObjDictn()->GetObjectByRef(kEncoderIncrements));
  CFactorGroup* factors = Controller->GetCANopen()->GetFactorGroup();
  constexpr double kPi = std::numbers::pi;
  int32_t values[4] = {};
  int timeStep = 0;
  while (Recorder->PopSample(values, timeStep)) {
    const double positionFactor = factors->GetPositionFactor();
    // The cast restores the sign of a 16-bit value: 65336 becomes -200, which at a rated current
    // of 2 A is -0.4 A.
    recording.current.push_back(ratedCurrent * static_cast<int16_t>(values[0]) / 1000.0);
    recording.speed.push_back(kPi * (2.0 * static_cast<int16_t>(values[1])) / 60.0);
    recording.demand.push_back(ratedCurrent * static_cast<int16_t>(values[2]) / 1000.0);
    // The subtraction runs in 64 bits, as two 32-bit positions can lie further apart than 32 bits
    // hold.
    const auto travel = static_cast<double>(static_cast<int64_t>(values[3]) - startPosition);
    recording.position.push_back(travel / positionFactor / encoderIncrements * 2.0 * kPi);
  }
  return static_cast<int>(recording.speed.size()) == SampleCount;
}

void CStartupRecorder::Stop()
{
  Recorder->Stop();
  SwitchTraceOff();
}
