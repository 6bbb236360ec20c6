#pragma once
// The run-up identification: a drive procedure that saves and prepares the drive, runs run-up
// trials inside a movement corridor, evaluates each recording and plans the next trial until
// the evaluation is satisfied or ten evaluations were made, then puts the drive back. The load
// inertia it finds excludes the rotor. Main thread only; its waits let window messages run, so a
// cancel arrives through CAlgProc::Cancel while it waits.
//
// Every way out of a run (failure, exception, cancel, a drive that stops answering) ends with a
// halt and the power stage off: the procedure frame does both after the work and again when it
// finishes, and a cancel does them at once.

#include <cstdint>
#include <string>
#include <vector>

#include "CAlgProc.h"
#include "CStartupRecorder.h"
#include "IObjDictn.h"
#include "CSysIdentLib.h"
#include "InertiaIdentSetup.h"
#include "SIdentRecords.h"

class IRecorder;
class IUpdateElement;
struct SObjEntry;

// One evaluated trial of the latest run.
struct SIdentMeasurement {
  double loadInertia = 0.0;  // g cm^2, rotor excluded
  SIdentSignalData signalData;
  SSysData sysData;
  SEstData estData;
  SClassData classData;
  SIdentRecording recording;
};

// What the drive is handed for one trial.
struct STrialParams {
  int32_t demand = 0;      // per mille of the rated current, signed
  int32_t nLimit = 0;      // 1/min
  int32_t tLimit = 0;      // 100 us
  int32_t nIteration = 0;
  int32_t measFactor = 1;  // recorder divider
};

// Results of RunTrial.
enum eTrialResult : int
{
  eTrialOk = 0,
  eTrialRangeLeft = 2,
  eTrialFault = 3,
  eTrialCancelled = 4,
  eTrialRecorderStart = 5,
  eTrialRecorderRead = 6,
  eTrialModeRefused = 7,  // the drive did not take the run-up mode or the voltage mode after it
};

class CInertiaIdentV2 : public CAlgProcVX
{
public:
  CInertiaIdentV2(IVX* controller, IRecorder* recorder);
  ~CInertiaIdentV2() override;
  CInertiaIdentV2(const CInertiaIdentV2&) = delete;
  CInertiaIdentV2& operator=(const CInertiaIdentV2&) = delete;

  // A run with the default conditions for a movement range of whole motor revolutions either
  // side of the current position; the load inertia in g cm^2 on success.
  bool Identify(double& loadInertia, int movementRange);
  // A run with explicit conditions.
  bool Identify(double& loadInertia, const SIdentSettings& settings);
  // The latest successful result; false when the latest run gave none.
  bool GetResult(double& loadInertia) const;
  void GetSettings(SIdentSettings& settings) const { settings = Settings; }
  SIdentSettings CalcDefaultSettings(int movementRange);
  void CalcTorqueDemandLimits(double& min, double& max, double gearRatioNumerator);
  // The evaluated trials of the latest run, oldest first.
  const std::vector<SIdentMeasurement>& GetMeasurements() const { return Measurements; }
  std::string GetResultHint() const;
  int GetLibraryVersion(std::string& info) const { return SysIdent.GetVersion(info); }
  int32_t GetStartPosition() const { return StartPosition; }

  // The status text of a failed trial.
  static std::string FormatHex(unsigned value, int width);

protected:
  void ReadConfiguration() override;
  void Initialize() override;
  void RestoreConfiguration() override;
  bool Process() override;
  void OnBeforeFinish() override;

  int RunTrial(SIdentRecording& recording, const STrialParams& params);
  int DriveRunUp(const STrialParams& params);
  void WaitDriveReady(unsigned timeoutMs);
  void ReportTrialError(int code);
  static void OnStatusword(void* context, SObjEntry* entry);

private:
  int64_t Read(const SObjRef& ref);
  void Write(const SObjRef& ref, int64_t value);
  bool HasObserverObject();

  CStartupRecorder Recorder;
  SIdentSettings Settings;
  std::vector<SIdentMeasurement> Measurements;
  IUpdateElement* StatuswordWatch = nullptr;  // owned by the controller's updater until Unsubscribe
  int32_t StartPosition = 0;
  CSysIdentLib SysIdent;
  int32_t Saved[17] = {};
  double Result = 0.0;
  bool ResultValid = false;
  bool RangeLeft = false;
  // Values of the statusword may also arrive while the watch is switched off (reads by others
  // of the same object): only a trial with a corridor takes them.
  bool WatchArmed = false;
};
